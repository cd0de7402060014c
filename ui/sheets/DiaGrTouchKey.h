#pragma once
// The touch key's property sheet and its own pages. The General page
// chooses what pressing the key does (an I/O event on the sheet's address
// group, a block jump, a macro or one of the terminal's functions), the
// button style, the background and the scaling of an analog input key;
// only the chosen action's fields reach the object. The Text and Symbol
// pages exist where the model shows key texts: five text lines with
// their alignment, placement and colour, and the symbol drawn on the key
// with its placement and a preview.

#include "docmodel/DFColor.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/framework/CVOXEdit.h"
#include "ui/sheets/CSymbolSelect.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/ObjectSheet.h"

#include <memory>
#include <vector>

class DGrTouchKey;
class DiaInputSecurity;

// "General": the action, the button style, the background and the
// engineering-units scaling.
class DiaGrTouchKeyGeneral : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrTouchKeyGeneral)
public:
    enum : UINT { IDD = 350 };
    enum : int {
        IDC_IO = 1026,
        IDC_JUMP = 1027,
        IDC_OTHER = 1031,
        IDC_MACRO = 1043,
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 1034,
        IDC_EVENT_LABEL = 551,
        IDC_EVENT = 565,
        IDC_VALUE_LABEL = 336,
        IDC_VALUE = 531,
        IDC_BLOCK_NO = 564,
        IDC_BLOCK_NAME = 1005,
        IDC_FUNCTION = 700,
        IDC_MACRO_NAME = 701,
        IDC_EDIT_MACROS = 222,
        IDC_STYLE = 627,
        IDC_CIRCULAR = 1008,
        IDC_RECTANGULAR = 1009,
        IDC_INVISIBLE = 1010,
        IDC_BG_COLOR = 570,
        IDC_SCALING = 525,
        IDC_OFFSET_LABEL = 155,
        IDC_OFFSET = 226,
        IDC_GAIN_LABEL = 156,
        IDC_GAIN = 227,
        IDC_CALC = 341,
    };
    DiaGrTouchKeyGeneral();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    BOOL OnSetActive() override;
    // The chosen action into the object, before the bindings are stored.
    void BeforeStore() override;
    // The event value first; then every binding of the page whose
    // control is enabled, changed or not: a disabled control's field
    // belongs to an action not chosen.
    void StoreBindings(const CWnd* page) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void FillOtherFunctionCombo();
    void FillEventCombo();
    // The project's macros by name, the one numbered by the key's Value
    // selected.
    void FillMacroCombo();
    void UpdateControlStates();
    // The typed event value into the object, normalised for the event
    // chosen in the list, and shown again.
    void CommitEventValue();
    // The block of the number typed in the number box: its name shown;
    // BlockNo takes the number whether a block has it or not.
    void ShowBlockNameOfNumber();
    // The chosen name's block number into the number box and BlockNo.
    void ShowBlockNumberOfName();

    int m_style = -1;
    CString m_event;
    CString m_macro;
    CString m_blockNo;
    CString m_blockName;
    CString m_function;
    double m_gain = 0;
    double m_offset = 0;
    DFColor m_bgColor;

private:
    DGrTouchKey* key() const;
    CIOControls* ioControls() const;
    // The event chosen in the list (0 when the text is none of them).
    int chosenEvent() const;
    void onBlockNumberChosen();
    void onActionRadio(int id);
    void onEventChange();
    void onCalc();
    void onEditMacros();
    void showEventValue(int event);

    int m_loading = 0;
    bool m_ioAllowed = false;
    bool m_jumpAllowed = false;
    bool m_otherAllowed = false;
    bool m_macroAllowed = false;
    CIOEdit m_address;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CComboBox m_eventCombo;
    CComboBox m_blockNoCombo;
    CVOXComboBox m_blockNameCombo;
    CComboBox m_functionCombo;
    CComboBox m_macroCombo;
    CColorSelectButton m_bgButton;
};

// "Text": the five lines, their alignment, placement and colour.
class DiaGrTouchKeyText : public DiaGrGeneralPage {
    DECLARE_DYNAMIC(DiaGrTouchKeyText)
public:
    enum : UINT { IDD = 673 };
    static const int kLineIds[5];
    enum : int { IDC_ADJUST = 410, IDC_PLACEMENT = 1574, IDC_TEXT_COLOR = 572 };
    // The placement radios in index order.
    static const int kPlacementIds[9];
    DiaGrTouchKeyText();
};

// "Symbol": the symbol drawn on the key, its placement and a preview.
class DiaGrTouchKeySymbol : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaGrTouchKeySymbol)
public:
    enum : UINT { IDD = 674 };
    enum : int {
        IDC_SYMBOL_LABEL = 420,
        IDC_SYMBOL = 423,
        IDC_SELECT = 758,
        IDC_PLACEMENT = 1574,
        IDC_STRETCH = 1578,
        IDC_PREVIEW = 514,
    };
    // The commands that pick and clear the symbol.
    enum : UINT { ID_SELECT_SYMBOL = 30198, ID_CLEAR_SYMBOL = 30208 };
    // The placement radios in index order, "Stretch" last.
    static const int kPlacementIds[10];
    DiaGrTouchKeySymbol();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void BeforeStore() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The symbol field shown in the edit (as its display name) and the
    // preview.
    void RefreshSymbol();
    // The edit's display name into the symbol field; a name that is no
    // symbol clears it.
    void CommitSymbolName();
    void SelectSymbol();
    void ClearSymbol();

    CString m_text;
    CString m_stored;
    int m_placement = -1;
    CSymbolPreviewFrame& GetPreview() { return m_preview; }

private:
    DGrTouchKey* key() const;
    void loadAndRepaint();

    CVOXEditOem m_edit;
    CSymbolPreviewFrame m_preview;
};

// "Touch key": General; Text, Font and Symbol where the model shows key
// texts; Access where it has security levels; Dynamics.
class DiaGrTouchKey : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrTouchKey)
public:
    explicit DiaGrTouchKey(DBase* object);

    DiaGrTouchKeyGeneral* general;
    // Null on models without key texts.
    DiaGrTouchKeyText* text = nullptr;
    DiaGrTouchKeySymbol* symbol = nullptr;
    // Null on models without security levels.
    DiaInputSecurity* access = nullptr;

private:
    // The members of pages the model does not show: their bindings stay
    // in the table on pages that never open.
    std::vector<std::unique_ptr<CPropertyPage>> m_unshown;
};
