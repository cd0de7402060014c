#pragma once
// The controls with which dialogs take a controller I/O address: a label,
// the address edit, the "I/O" button that opens the I/O browser, an
// optional index-register combo box, an optional data-type combo box and
// an optional I/O name edit, all bound to one I/O value. The group parses
// what the user typed through the controller driver when the address edit
// loses the focus, keeps the data-type list in step with the address,
// colours the button by controller, validates with the driver's own error
// text and stores the value back. It can also drive a set of scaling
// controls from the data type (hexadecimal types are never scaled).
//
// The dialog owns every window and the value; the group only points at
// them. The dialog calls Init in its control initialisation, forwards
// every WM_COMMAND to OnCommand, calls ValidateWithFocus from its
// validation and UpdateData(1) from its apply.

#include "platform/ui/Controls.h"

#include <cstdint>

class DIOValue;
class PLCDriver;

// The address edit of a group.
class CIOEdit : public CEdit {
    DECLARE_DYNAMIC(CIOEdit)
};

// The "I/O" button: painted in the colour of its controller.
class CIOButton : public CButton {
    DECLARE_DYNAMIC(CIOButton)
public:
    CIOButton();

    // Slot 8 (the internal driver) paints green, slot 2 navy, others as a
    // plain button.
    void SetDriverIndex(int slot);
    // The caption's string (0: the window text).
    void SetTextId(UINT id) { m_textId = id; }
    int GetColorIndex() const { return m_colorIndex; }
    int GetFrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(int width) { m_frameWidth = width; }

    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // Draws the button as it is now (enabled state, focus, pressed) into a
    // bitmap of its size.
    void DrawInto(class CBitmap& bitmap);

    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    UINT currentState() const;

    UINT m_textId = 581;
    int m_frameWidth;
    int m_colorIndex = 0;
};

// The bindings of a property page that hold a group's scaling values: they
// are loaded before and stored after a data-type change.
class IOScalingBindings {
public:
    virtual ~IOScalingBindings() = default;
    virtual void LoadScalingBindings() = 0;
    virtual void StoreScalingBindings() = 0;
};

class CIOControls {
public:
    // The two hexadecimal data types, never scaled.
    static constexpr uint32_t kHex16 = 0x1000;
    static constexpr uint32_t kHex32 = 0x2000;

    CIOControls() = default;
    CIOControls(const CIOControls& other);
    CIOControls& operator=(const CIOControls& other);

    // Binds the controls (any but the edit may be null) and the value; fills
    // the index combo and the data-type combo, colours the button and limits
    // the texts.
    void Attach(CWnd* label, CIOEdit* edit, CWnd* button, CComboBox* indexCombo, CComboBox* typeCombo, CWnd* nameEdit,
                DIOValue* value);
    // Attach, then shows the value.
    void Init(CWnd* label, CIOEdit* edit, CWnd* button, CComboBox* indexCombo, CComboBox* typeCombo, CWnd* nameEdit,
              DIOValue* value);

    struct ScalingControls {
        CWnd* offsetEdit = nullptr;
        CWnd* gainEdit = nullptr;
        CWnd* third = nullptr; // disabled for the hexadecimal types
        CWnd* decimalsEdit = nullptr;
        CWnd* widthEdit = nullptr;
        CWnd* minimumEdit = nullptr;
        CWnd* maximumEdit = nullptr;
        int useDatatypeInfo = 0;
        CWnd* scaledMinimum = nullptr;
        CWnd* scaledMaximum = nullptr;
        double* gain = nullptr;
        double* offset = nullptr;
        double* minimum = nullptr;
        double* maximum = nullptr;
        IOScalingBindings* page = nullptr;
        CWnd* pageWindow = nullptr;
    };
    void SetExtraControls(const ScalingControls& scaling) { m_scaling = scaling; }
    const ScalingControls& GetExtraControls() const { return m_scaling; }

    // save 0: the value into the controls; 1: the controls into the value
    // (the value refuses nothing here: Validate judges). 0 without a value.
    int UpdateData(int save);
    void Enable(int enable);
    void SyncEnable();
    // The dialog forwards every WM_COMMAND; always 0.
    int OnCommand(WPARAM wParam, LPARAM lParam);
    // Parses the controls into the value; 0 (with the pending error text
    // set) for an address the driver refuses or a bad TSNP station. A
    // group without an address edit checks the stored value unchanged.
    int Validate(int withFocus);
    int ValidateWithFocus() { return Validate(1); }
    // Parses what the controls hold into the value and shows it again
    // normalised; 1 when the value took it.
    int ReParse();

    CIOEdit* GetAddressEdit() const { return m_edit; }
    DIOValue* GetValue() const { return m_value; }
    // Writes an OEM text into a window (as ANSI) when it shows another.
    static void SetTextIfChanged(CWnd* window, const CString& oemText);
    void GetControlTexts(CString& address, int16_t& indexRegister, uint32_t& datatype, CString& name);
    void SetControlTexts(const CString& address, int16_t indexRegister, uint32_t datatype, const CString& name);
    // Lists the data types the driver and terminal accept for the address,
    // in the driver's order; 1 when any was listed.
    int FillDataTypeCombo();
    void UpdateScalingEnable();
    // Runs what a chosen data type changes (flag 1: the limits too).
    void DataTypeChange(int flag);
    void SetDriverIndex(int slot);
    // 0 follows the project's current controller; a slot whose driver is
    // not loaded becomes 1 (and stays so).
    int GetDriverIndex();
    void SetStationCompletion(int on) { m_stationCompletion = on; }
    // Off: a name is what the user typed, and a name typed as the address
    // is no address; the I/O name list is not asked.
    void SetNameLookup(int on) { m_nameLookup = on; }
    int GetNameLookup() const { return m_nameLookup; }

private:
    PLCDriver* driver();
    uint32_t datatypeOfName(const CString& name);
    // Writes an OEM text into an edit and keeps it as the text shown there;
    // an edit's text as OEM text, with the letters left of the text shown.
    void showText(CWnd* window, const CString& oem, CString& shown);
    CString takeText(const CWnd* window, const CString& shown) const;
    void selectComboText(CComboBox* combo, const CString& text);
    void applyHexState(const CString& typeText, int setLimits);
    void focusEdit();
    int parse(CString address, int16_t indexRegister, uint32_t datatype, CString name);
    // The check of a group without controls: the value as stored.
    int validateStored();
    int parseWithoutLookup(const CString& address, int16_t indexRegister, uint32_t datatype, const CString& name);

    CWnd* m_label = nullptr;
    CIOEdit* m_edit = nullptr;
    CWnd* m_button = nullptr;
    CComboBox* m_indexCombo = nullptr;
    CComboBox* m_typeCombo = nullptr;
    CWnd* m_nameEdit = nullptr;
    DIOValue* m_value = nullptr;
    ScalingControls m_scaling;
    int m_stationCompletion = 1;
    int m_nameLookup = 1;
    int m_slot = 0;
    // The OEM texts last written into the address and the name edit.
    CString m_addressShown;
    CString m_nameShown;
};

// Opens the I/O browser for a group: true when it wrote a choice into the
// group's controls. The browser dialog installs itself; without one the
// button does nothing.
using IOBrowserRunner = bool (*)(CIOControls& group, CWnd* parent);
void SetIOBrowserRunner(IOBrowserRunner runner);
