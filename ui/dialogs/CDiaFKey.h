#pragma once
// "Local function keys": the keys of one block (its local keys, which
// override the project's global keys while the block is shown) or of one
// external key panel. The list shows every key number of the set; the
// controls above it edit the selected key. "&Update" writes the edited key
// into the project at once and "&Clear" removes it; "Exit" keeps what was
// written. Unsaved edits of the selected key are guarded: choosing another
// row or leaving asks first.

#include "platform/base/CRect.h"
#include "project/DKey.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/framework/UIRubberBand.h"

#include <memory>

class COEListCtrl;
class DBlock;
class DKeyContainer;
class DKkey;

class CDiaFKey : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaFKey)
public:
    enum : UINT { IDD = 540 };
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
    static const int kFunctionRadios[8];

    // The local keys of the block, or the keys of the panel when one is
    // given.
    CDiaFKey(DBlock* block, DKkey* panel, CWnd* parent = nullptr);
    ~CDiaFKey() override;

    // The row selected first by the next dialog (the openers set it; the
    // dialog takes it and sets it back to 0).
    static void SetPreselection(int row);
    static int GetPreselection();

    // An "&Update" or "&Clear" changed the project.
    bool IsChanged() const { return m_changed; }
    const DKey& GetWorkingKey() const { return m_key; }
    int GetFirstKey() const { return m_first; }
    int GetKeyCount() const { return m_count; }

    BOOL OnInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

    void StoreControls(DKey& key);
    void LoadControls(const DKey& key);
    void UpdateControls();
    void FillRow(int row, const DKey& key);
    // Asks before unsaved edits are dropped; false keeps them.
    bool ConfirmDiscard();

private:
    DKeyContainer* keys() const;
    COEListCtrl* list() const;
    // Exactly one row selected.
    bool one() const;
    bool checked(int id) const { return IsDlgButtonChecked(id) == 1; }
    void checkOnly(int radio);
    CString comboText(const CComboBox& combo) const;
    void fillMacroCombo();
    void fillKeyFieldColumn(int row, int keyNo);
    // Loads the key of the selected row (or a default key) into the
    // controls.
    void loadSelection();
    void selectRow(int row);
    void focusOfType();
    void selectNameOfNumber(const CString& number);
    void setNumberOfName();
    void onFunctionRadio(int radio);
    void onUpdate();
    void onClear();
    void onTextStrip();
    void onKeyField();
    void onEditMacros();
    bool hasKeyFieldColumn() const;
    // The strip of the key on the panel's picture; 0 none.
    int stripOfKey(int keyNo) const;

    DBlock* m_block;
    DKkey* m_panel;
    int m_first = 0;
    int m_count = 0;
    DKey m_key;
    // The address the I/O group shows: kept when the controls cannot
    // build one.
    DKey m_scratch;
    bool m_ioAllowed, m_incAllowed, m_decAllowed, m_jumpAllowed, m_momentaryAllowed, m_setAllowed, m_macroAllowed;
    bool m_otherAllowed = false;
    bool m_changed = false;
    bool m_loading = false;
    int m_row = -1;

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
    std::unique_ptr<COEListCtrl> m_list;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};
