#pragma once
// The "Property" tab of an object's dynamics: each named property the
// object's kind offers (a colour, a limit, a text ...) may be driven by a
// controller signal, digitally (an OFF and an ON value) or analogly (the
// signal's value itself). The list shows the offered properties and, after
// them, every property the object holds whose name its kind does not
// offer; a set property is marked. The entry being edited is committed
// when another is selected, at the sheet's check and at Apply; a committed
// property moves to the end of the object's function container.

#include "docmodel/DIOValue.h"
#include "project/DProp.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/sheets/COEListBox.h"
#include "ui/sheets/CTabCtrlDialogGeneral.h"
#include "ui/sheets/PageValidationResult.h"

class DBase;
class DFuncContainer;

class CPropPage : public CTabCtrlDialogGeneral {
    DECLARE_DYNAMIC(CPropPage)
public:
    enum : UINT { IDD = 562 };
    enum : int {
        IDC_LIST = 1437,
        IDC_MODE_GROUP = 1438,
        IDC_DIGITAL = 1439,
        IDC_ANALOG = 1440,
        IDC_SIGNAL_LABEL = 1441,
        IDC_ADDRESS = 1442,
        IDC_IO = 1443,
        IDC_DATATYPE = 1444,
        IDC_IO_NAME = 1445,
        IDC_OFF_LABEL = 1446,
        IDC_OFF = 1447,
        IDC_ON_LABEL = 1448,
        IDC_ON = 1449,
        IDC_LENGTH_LABEL = 1450,
        IDC_LENGTH = 1451,
        IDC_UPDATE = 1452,
        IDC_CLEAR = 1453,
        IDC_SPECIAL_GROUP = 1454,
        IDC_SPECIAL_NAME = 1455,
        IDC_ADD = 1456,
        IDC_DESCRIPTION = 1457,
    };
    static constexpr int kModeDigital = 0;
    static constexpr int kModeAnalog = 1;

    CPropPage(UINT tabTextId, DBase* edited);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The sheet's OK: every entry was committed by the sheet's check.
    void OnOK() override {}

    // Fills the list from the object's current function container and
    // selects the remembered entry again (on initialisation and after
    // Apply).
    void Load();
    // Commits the entry being edited and makes the selected entry the one
    // edited: 0 when the commit failed (the entry being edited is selected
    // again). With a result the failing control goes into it; without, it
    // gets the focus and the error is shown.
    int SelectEntry(PageValidationResult* result = nullptr);

    COEListBox& GetList() { return m_list; }
    int GetMode() const { return m_mode; }
    int GetPreviousEntry() const { return m_previous; }
    bool IsSpecialMode() const { return m_special; }
    // The property the entry stands for (null: none set).
    DProp* GetEntryProperty(int index) const;

private:
    DProp& scratch() { return m_mode == kModeAnalog ? static_cast<DProp&>(m_analog) : m_digital; }
    // Shows the scratch's address and binds the group to it.
    void bindGroup();
    // The group points at the scratch of the mode.
    void attachScratch();
    void updateModeControls();
    // The entry's property into the controls (or empty controls).
    void showEntry(int index);
    // The property of entry index removed from the list and the container.
    void removeProperty(int index);
    // Commit of the entry: with allowEmpty an empty signal removes the
    // property; 0 when the check refused it.
    int commit(int index, PageValidationResult* result, bool allowEmpty);
    void onUpdate();
    void onClear();
    void onAdd();
    void onMode();
    int findExact(const CString& text) const;
    // The text between the user and the document: OEM in the document. The
    // edit shows a text kept as shown; what it gives back keeps the bytes
    // of the letters the user left of it.
    CString fromOem(const CWnd& edit, const CString& text, CString& shown) const;
    CString toOem(const CWnd& edit, const CString& text, const CString& shown) const;
    int kind() const;

    DBase* m_edited;
    DFuncContainer* m_container = nullptr;
    DDigProp m_digital;
    DAnaProp m_analog;
    int m_mode = kModeDigital;
    CString m_offText;
    CString m_onText;
    CString m_offShown;
    CString m_onShown;
    int m_length = 0;
    CString m_specialName;
    CString m_description;
    int m_previous = -1;
    bool m_special;
    bool m_loading = false;

    COEListBox m_list;
    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CComboBox m_typeCombo;
    CVOXEditOem m_offEdit;
    CVOXEditOem m_onEdit;
    CIOControls m_group;
};
