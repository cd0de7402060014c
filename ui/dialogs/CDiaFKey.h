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
#include "ui/dialogs/FunctionKeyControls.h"
#include "ui/framework/CDiaGeneral.h"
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
    using Ids = FunctionKeyControls;
    enum : int {
        IDC_IO_RADIO = Ids::IDC_IO_RADIO,
        IDC_ADDRESS = Ids::IDC_ADDRESS,
        IDC_IO = Ids::IDC_IO,
        IDC_INDEX = Ids::IDC_INDEX,
        IDC_DATATYPE = Ids::IDC_DATATYPE,
        IDC_IO_NAME = Ids::IDC_IO_NAME,
        IDC_EVENT_LABEL = Ids::IDC_EVENT_LABEL,
        IDC_EVENT = Ids::IDC_EVENT,
        IDC_VALUE_LABEL = Ids::IDC_VALUE_LABEL,
        IDC_VALUE = Ids::IDC_VALUE,
        IDC_SET_RADIO = Ids::IDC_SET_RADIO,
        IDC_SET_VALUE = Ids::IDC_SET_VALUE,
        IDC_SET_SPIN = Ids::IDC_SET_SPIN,
        IDC_INC_RADIO = Ids::IDC_INC_RADIO,
        IDC_INC_VALUE = Ids::IDC_INC_VALUE,
        IDC_INC_SPIN = Ids::IDC_INC_SPIN,
        IDC_INC_LABEL = Ids::IDC_INC_LABEL,
        IDC_DEC_RADIO = Ids::IDC_DEC_RADIO,
        IDC_DEC_VALUE = Ids::IDC_DEC_VALUE,
        IDC_DEC_SPIN = Ids::IDC_DEC_SPIN,
        IDC_DEC_LABEL = Ids::IDC_DEC_LABEL,
        IDC_MOMENTARY_RADIO = Ids::IDC_MOMENTARY_RADIO,
        IDC_JUMP_RADIO = Ids::IDC_JUMP_RADIO,
        IDC_BLOCK_NO = Ids::IDC_BLOCK_NO,
        IDC_BLOCK_NAME = Ids::IDC_BLOCK_NAME,
        IDC_OTHER_RADIO = Ids::IDC_OTHER_RADIO,
        IDC_OTHER = Ids::IDC_OTHER,
        IDC_MACRO_RADIO = Ids::IDC_MACRO_RADIO,
        IDC_MACRO = Ids::IDC_MACRO,
        IDC_EDIT_MACROS = Ids::IDC_EDIT_MACROS,
        IDC_SECURITY_LABEL = Ids::IDC_SECURITY_LABEL,
        IDC_LEVEL = Ids::IDC_LEVEL,
        IDC_USER = Ids::IDC_USER,
        IDC_LIST = Ids::IDC_LIST,
        IDC_UPDATE = Ids::IDC_UPDATE,
        IDC_CLEAR = Ids::IDC_CLEAR,
        IDC_TEXT_STRIP = Ids::IDC_TEXT_STRIP,
        IDC_KEY_FIELD = Ids::IDC_KEY_FIELD,
    };
    // The eight function radios.
    static constexpr const int (&kFunctionRadios)[8] = FunctionKeyControls::kFunctionRadios;

    // The local keys of the block, or the keys of the panel when one is
    // given.
    CDiaFKey(DBlock* block, DKkey* panel, CWnd* parent = nullptr);
    ~CDiaFKey() override;

    // The row selected first by the next dialog (the openers set it; the
    // dialog takes it and sets it back to 0).
    static void SetPreselection(int row);
    static int GetPreselection();
    // Runs the dialog with the row of key keyNo selected first (the first
    // row for 0); answers whether a key was changed.
    static bool RunForKey(DBlock* block, DKkey* panel, int keyNo, CWnd* parent);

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

    void UpdateControls();
    void FillRow(int row, const DKey& key);
    // Asks before unsaved edits are dropped; false keeps them.
    bool ConfirmDiscard();

private:
    DKeyContainer* keys() const;
    // Exactly one row selected.
    bool one() const;
    void fillKeyFieldColumn(int row, int keyNo);
    // Loads the key of the selected row (or a default key) into the
    // controls.
    void loadSelection();
    void selectRow(int row);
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
    bool m_changed = false;
    bool m_loading = false;
    int m_row = -1;

    FunctionKeyControls m_controls;
    std::unique_ptr<COEListCtrl> m_list;
    std::unique_ptr<UIRubberBandDlgMgr> m_resize;
};
