#pragma once
// The sheets of the bitmap-symbol objects and their own pages: the
// digital symbol (an OFF and an ON symbol chosen by a bit), the multiple
// symbol (a list of symbols chosen by a register, with the older move
// registers) and the static symbol (one symbol, or a bitmap file on
// models with dynamic bitmaps). The pages write the symbol names into the
// sheet's copy as they are typed or chosen; the size (fixed, or the
// symbols' natural size) reaches the copy when the page is left and when
// the sheet writes back.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/sheets/CSymbolSelect.h"
#include "ui/sheets/ObjectSheet.h"

#include <memory>

class DGrDigSymbol;
class DGrDynResize;
class DGrMultiSymbol;
class DGrObject;
class DGrStaticSymbol;
class DiaInputMini;

// What the symbol pages share: "&Resizable" with the X and Y size and the
// preview frame. On models that scale symbols a checked "&Resizable"
// fixes the drawn size; otherwise the object is drawn in the natural size
// of its symbols, stored as 0 and 0.
class DiaGrSymbolSizePage : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrSymbolSizePage)
public:
    enum : int {
        IDC_RESIZABLE = 1441,
        IDC_X_LABEL = 1448,
        IDC_X_SIZE = 908,
        IDC_Y_LABEL = 1449,
        IDC_Y_SIZE = 909,
        IDC_PREVIEW = 514,
        IDC_SELECT = 758,
    };
    // The commands that pick and clear a symbol.
    enum : UINT { ID_SELECT_SYMBOL = 30198, ID_CLEAR_SYMBOL = 30208 };

    // The page's size into the edited object: the width and height where
    // the model scales symbols and "&Resizable" is checked, else 0 and 0.
    void ApplySize();
    // Enables "&Resizable" and the size edits.
    virtual void UpdateSizeControls();
    // With "&Resizable" unchecked, the natural size of the page's current
    // symbols into the size edits.
    void ShowNaturalSize();
    // "&Resizable" clicked.
    void OnResizableClicked();
    CSymbolPreviewFrame& GetPreview() { return m_preview; }
    // Whether the current terminal scales symbols.
    static bool ScalesSymbols();

    int m_resizable = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;

protected:
    // rangeChecked: the size edits take 2 .. the display's width and height.
    DiaGrSymbolSizePage(UINT templateId, UINT captionId, bool rangeChecked);
    DGrDynResize* resized() const;
    DBase* edited() const;
    // The check and the sizes from the object.
    void loadSize();
    void exchangeSize(CDataExchange* dx);
    // "&Resizable" may be checked (beyond the model's scaling).
    virtual bool resizableAllowed() const { return true; }
    // An object of the page's kind with the page's current symbols, for
    // its natural size.
    virtual std::unique_ptr<DGrObject> makeSizedObject() const = 0;
    void enable(int id, bool on);
    bool checked(int id) const;

    CSymbolPreviewFrame m_preview;

private:
    bool m_rangeChecked;
};

// "General" of the digital symbol: the bit, the OFF and ON symbols typed
// or picked (the one whose edit had the focus last is current and
// previewed) and the size.
class DiaGrDigSymbolGeneral : public DiaGrSymbolSizePage {
    DECLARE_DYNAMIC(DiaGrDigSymbolGeneral)
public:
    enum : UINT { IDD = 145 };
    enum : int {
        IDC_SIGNAL_LABEL = 337,
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_INDEX = 334,
        IDC_IO_NAME = 340,
        IDC_OFF_LABEL = 418,
        IDC_OFF = 1572,
        IDC_ON_LABEL = 416,
        IDC_ON = 1573,
    };
    enum Current : int { OFF = 0, ON = 1 };
    DiaGrDigSymbolGeneral();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void BeforeStore() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The names of the object's fields into the edits and the preview.
    void RefreshNames();
    // The typed name of the OFF or ON edit into its field; the edit keeps
    // what was typed.
    void CommitName(int which);
    void SelectSymbol();
    void ClearSymbol();
    void DrawPreview();

    CString m_offText;
    CString m_onText;
    CString m_offStored;
    CString m_onStored;
    // The names the edits were filled with, as the project holds them.
    CString m_offShown;
    CString m_onShown;
    CString m_previewed;
    int m_current = OFF;

protected:
    std::unique_ptr<DGrObject> makeSizedObject() const override;

private:
    DGrDigSymbol* symbol() const;
    void setFocusTo(int which);

    int m_refreshing = 0;
    CWnd m_signalLabel;
    CIOEdit m_address;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CWnd m_ioName;
    CVOXEditOem m_offEdit;
    CVOXEditOem m_onEdit;
};

// "General" of the static symbol: the symbol's name, or on models with
// dynamic bitmaps a bitmap file's name, and the size.
class DiaGrStaticSymbolGeneral : public DiaGrSymbolSizePage {
    DECLARE_DYNAMIC(DiaGrStaticSymbolGeneral)
public:
    enum : UINT { IDD = 153 };
    enum : int { IDC_SYMBOL_LABEL = 420, IDC_SYMBOL = 423, IDC_DYNAMIC = 1450 };
    DiaGrStaticSymbolGeneral();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // The size, then the name shown again.
    void BeforeStore() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void UpdateSizeControls() override;

    // The object's name into the edit (as its display name unless it is a
    // bitmap file), the checks and the preview.
    void RefreshSymbol();
    // The edit's text into the object: upper-cased as a bitmap file name
    // with dynamic bitmaps, else as the symbol of that display name.
    void CommitText();
    // "&Use dynamic bitmaps" clicked: the name gets or loses ".BMP".
    void OnDynamicClicked();
    void SelectSymbol();
    void ClearSymbol();

    CString m_text;
    CString m_stored;
    // The text the edit was filled with, as the project holds it.
    CString m_textShown;
    int m_dynamic = 0;

protected:
    bool resizableAllowed() const override { return !m_dynamic; }
    std::unique_ptr<DGrObject> makeSizedObject() const override;

private:
    DGrStaticSymbol* symbol() const;
    // The two checks from the text the page holds and the object's size.
    void syncChecks();

    int m_refreshing = 0;
    CVOXEditOem m_edit;
};

// "General" of the multiple symbol: the register, the list of symbol
// entries (as many as the model allows), the selected entry's preview
// and the size. An entry is picked with "Sele&ct", a double click or the
// list's menu, and cleared with Delete or the menu.
class DiaGrMultiSymbolGeneral : public DiaGrSymbolSizePage {
    DECLARE_DYNAMIC(DiaGrMultiSymbolGeneral)
public:
    enum : UINT { IDD = 143 };
    enum : int {
        IDC_SIGNAL_LABEL = 337,
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 340,
        IDC_LIST = 712,
    };
    // The widths of the list's columns.
    static constexpr int kNumberWidth = 30;
    static constexpr int kSymbolWidth = 250;
    DiaGrMultiSymbolGeneral();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The entries' display names into the "Symbol" column.
    void FillSymbolColumn();
    // The selected entry into the preview (nothing without a selection).
    void PreviewSelected();
    void SelectSymbol();
    void ClearSymbol();
    // The list's menu at the cursor: "&Delete " and the default "Select".
    void ShowListMenu();
    // How many entries the model allows.
    static int EntryCount();
    COEListCtrl& GetList() { return m_list; }

    CString m_previewed;

protected:
    std::unique_ptr<DGrObject> makeSizedObject() const override;

private:
    DGrMultiSymbol* symbol() const;
    // The selected row when it is an entry of the model, else -1.
    int selectedEntry();

    CWnd m_signalLabel;
    CIOEdit m_address;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CWnd m_ioName;
    COEListCtrl m_list;
};

// "Dynamics" of a multiple symbol on a model without object dynamics: the
// registers that move it, horizontally (or only) and vertically.
class DiaGrMultiSymbolDynamics : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrMultiSymbolDynamics)
public:
    enum : UINT { IDD = 606 };
    enum : int {
        IDC_MOVE_LABEL = 341,
        IDC_MOVE = 342,
        IDC_MOVE_BUTTON = 343,
        IDC_MOVE_NAME = 345,
        IDC_MOVE_TYPE = 1059,
        IDC_MOVE_Y_LABEL = 344,
        IDC_MOVE_Y = 346,
        IDC_MOVE_Y_BUTTON = 347,
        IDC_MOVE_Y_NAME = 349,
        IDC_MOVE_Y_TYPE = 1351,
    };
    // The sheet's groups of IOMove and IOMoveY.
    DiaGrMultiSymbolDynamics(CIOControls* move, CIOControls* moveY);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // Both addresses, also when the page was never shown.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    // The failing group's address edit, also when the check brought the
    // page up for the first time.
    void FocusResultControl(PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CString m_moveLabel;

private:
    DGrMultiSymbol* symbol() const;

    CIOControls* m_move;
    CIOControls* m_moveY;
    CIOControls* m_failed = nullptr;
    CWnd m_label[2];
    CIOEdit m_edit[2];
    CIOButton m_button[2];
    CComboBox m_type[2];
    CWnd m_name[2];
};

// "Multisymbol": General, then Dynamics, or on models without object
// dynamics the move page where the model moves the object. The sheet
// owns the register's group and the two move groups.
class DiaGrMultiSymbol : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrMultiSymbol)
public:
    explicit DiaGrMultiSymbol(DBase* object);
    ~DiaGrMultiSymbol() override;

    CIOControls* GetMoveGroup() { return &m_move; }
    CIOControls* GetMoveYGroup() { return &m_moveY; }

    DiaGrMultiSymbolGeneral* general;
    // Null where the model has object dynamics or no move.
    DiaGrMultiSymbolDynamics* move = nullptr;

protected:
    void WriteBackFirst() override;
    void WriteBackExtra() override;

private:
    CIOControls m_move;
    CIOControls m_moveY;
};

// "Digital symbol": General, Access (operator input and security level),
// Dynamics.
class DiaGrDigSymbol : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrDigSymbol)
public:
    explicit DiaGrDigSymbol(DBase* object);

    DiaGrDigSymbolGeneral* general;
    DiaInputMini* access;

protected:
    void WriteBackFirst() override;
};

// "Static symbol": General, Dynamics; no bindings.
class DiaGrStaticSymbol : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrStaticSymbol)
public:
    explicit DiaGrStaticSymbol(DBase* object);

    DiaGrStaticSymbolGeneral* general;

protected:
    void WriteBackFirst() override;
};
