#pragma once
// The controls that edit one function key, as the local function-key
// dialog and the project's function-key view both show them: eight radios
// for what the key does (I/O with its event, set, increment or decrement
// an analog object, a momentary set, a jump to a block, another function,
// a macro) with the control of each, the security level, and the list of
// key numbers with what each key does. The host (the dialog or the form
// view) owns the working key, the selection and the dirty state; this
// class reads and writes its controls.

#include "project/DKey.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"

class CComboBox;
class COEListCtrl;
class CView;
class CWnd;
class DKeyContainer;

class FunctionKeyControls {
public:
    enum : int {
        IDC_IO_RADIO = 1026,
        IDC_ADDRESS = 338,
        IDC_IO = 339,
        IDC_INDEX = 334,
        IDC_DATATYPE = 335,
        IDC_IO_NAME = 1034,
        IDC_EVENT_LABEL = 551,
        IDC_EVENT = 565,
        IDC_VALUE_LABEL = 336,
        IDC_VALUE = 531,
        IDC_SET_RADIO = 1028,
        IDC_SET_VALUE = 1055,
        IDC_SET_SPIN = 1039,
        IDC_INC_RADIO = 1029,
        IDC_INC_VALUE = 529,
        IDC_INC_SPIN = 1041,
        IDC_INC_LABEL = 1056,
        IDC_DEC_RADIO = 1030,
        IDC_DEC_VALUE = 530,
        IDC_DEC_SPIN = 1042,
        IDC_DEC_LABEL = 1057,
        IDC_MOMENTARY_RADIO = 1040,
        IDC_JUMP_RADIO = 1027,
        IDC_BLOCK_NO = 564,
        IDC_BLOCK_NAME = 1005,
        IDC_OTHER_RADIO = 1031,
        IDC_OTHER = 700,
        IDC_MACRO_RADIO = 1043,
        IDC_MACRO = 701,
        IDC_EDIT_MACROS = 222,
        IDC_SECURITY_LABEL = 573,
        IDC_LEVEL = 1032,
        IDC_USER = 1033,
        IDC_LIST = 712,
        IDC_UPDATE = 221,
        IDC_CLEAR = 264,
        IDC_TEXT_STRIP = 266,
        IDC_KEY_FIELD = 267,
    };
    // The eight function radios.
    static constexpr int kFunctionRadios[8] = {IDC_IO_RADIO,        IDC_SET_RADIO,  IDC_INC_RADIO,   IDC_DEC_RADIO,
                                               IDC_MOMENTARY_RADIO, IDC_JUMP_RADIO, IDC_OTHER_RADIO, IDC_MACRO_RADIO};
    static bool IsFunctionRadio(int id);

    // The functions the terminal allows are read once, here.
    FunctionKeyControls();

    // Takes the host's controls; the list's item data are key numbers.
    // Until then the calls that read or write the controls do nothing.
    void Attach(CWnd* host, COEListCtrl* list);
    // Key, function (twice as wide), value and name for a list so wide.
    void InsertColumns(int listWidth);
    // One row per key number from first on, with the container's keys.
    void AddRows(const DKeyContainer* keys, int first, int count);
    // The security levels, the other functions (never the Types that have
    // radios of their own), the events, the blocks and the macros.
    void FillCombos(const DKey& key);
    // The project's macros, the key's selected.
    void FillMacroCombo(const DKey& key);
    // Columns 1 to 3 of the row for the key.
    void FillRow(int row, const DKey& key);

    void LoadControls(const DKey& key);
    // The key of the selected row's number as the controls say.
    void StoreControls(DKey& key);
    // Enables the controls for the selection (one row or not), Update and
    // Clear with them.
    void UpdateControls(bool single);
    // A radio was clicked: the key is read, the enabling follows and the
    // radio's control shows the key's value.
    void OnFunctionRadio(int radio, DKey& key);
    // The control of the key's Type takes the focus.
    void FocusOfType(const DKey& key);
    // The notifications of the block, event and security combos; true
    // when one was taken.
    bool OnComboCommand(int id, unsigned code, DKey& key);
    void SelectNameOfNumber(const CString& number);

    // Update: the controls become the key of the row's number in the
    // container; the views hear of it; the row is written anew.
    void StoreRowKey(DKeyContainer* keys, int row, CView* sender);
    // Clear: the key of the row's number is removed (the views hear of
    // it) and the key becomes a default key of that number.
    void ClearRowKey(DKeyContainer* keys, int row, DKey& key, CView* sender);

    // The key number of the row; 0 for none.
    int NumberOfRow(int row) const;
    CIOControls& Group() { return m_group; }
    CIOEdit& AddressEdit() { return m_addressEdit; }

private:
    bool checked(int id) const;
    void check(int id, bool on);
    void setText(int id, const CString& text);
    CString text(int id) const;
    void enable(int id, bool on);
    void checkOnly(int radio);
    void setNumberOfName();

    CWnd* m_host = nullptr;
    COEListCtrl* m_list = nullptr;
    // The address the I/O group shows: kept when the controls cannot
    // build one.
    DKey m_scratch;
    bool m_ioAllowed, m_incAllowed, m_decAllowed, m_jumpAllowed, m_momentaryAllowed, m_setAllowed, m_macroAllowed;
    bool m_otherAllowed = false;

    CIOEdit m_addressEdit;
    CIOButton m_ioButton;
    CComboBox m_indexCombo;
    CComboBox m_typeCombo;
    CComboBox m_eventCombo;
    CComboBox m_blockNoCombo;
    CVOXComboBox m_blockNameCombo;
    CComboBox m_otherCombo;
    CComboBox m_macroCombo;
    CComboBox m_levelCombo;
    CComboBox m_userCombo;
    CIOControls m_group;
};

// The block number and block name boxes of a jump, as the key controls and
// the macro event dialog both show them. The name box selects the name of
// the block with the given number (nothing for a number of no block or of an
// unnamed block); the number box takes the number of the chosen name.
// The number box lists every block of the project in its order, the name
// box every named one.
void FillBlockNumbersAndNames(CComboBox& numberCombo, CVOXComboBox& nameCombo);
void SelectBlockNameOfNumber(CVOXComboBox& nameCombo, const CString& number);
void SetBlockNumberOfName(const CVOXComboBox& nameCombo, CWnd& numberCombo);
