/*
 * Edits the function keys of one block or one key panel, one key at a time. The selected list row
 * decides which key loadSelection copies into the working key m_key and on into the controls;
 * onUpdate goes the other way, from the controls through m_key into the key container, and then
 * steps to the next row. Until then an edit lives only in the controls and m_key, guarded by the
 * dirty mark: OnNotify and OnCancel ask through ConfirmDiscard before it is dropped. Window
 * placement and column widths come from the profile on opening and go back to it in OnDestroy.
 */
#include "ui/dialogs/CDiaFKey.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKeyContainer.h"
#include "project/DKkey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "screenobjects/DKeyField.h"
#include "strings/blocklist.h"
#include "strings/keys.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaFKey, CDiaGeneral)

namespace {

constexpr const char* kFKeySection = "Position";
constexpr const char* kFKeyPlacement = "LocalFunctionKey";
constexpr const char* kFKeyColumns = "LocalFunctionKey_ListCtrl";

// A row index, not a key number. It is kept outside the dialog so that it can be set before the
// list exists.
int g_fkeyPreselection = 0;

CString fkeyNumber(long long value) { return CString(std::to_string(value).c_str()); }

// Null stands for no terminal, no key set and a set without keys alike, so callers test one
// pointer only.
TKey* fkeyKeyFieldKeys()
{
    Terminal* terminal = GetTerminal();
    TKey* keys = terminal ? terminal->GetKeys() : nullptr;
    return keys && keys->HasKeys() ? keys : nullptr;
}

} // namespace

void CDiaFKey::SetPreselection(int row) { g_fkeyPreselection = row; }

int CDiaFKey::GetPreselection() { return g_fkeyPreselection; }

// The dialog is built before the preselection is set, because the constructor finds m_first: with
// a first key of 7, key 9 becomes row 2. The answer comes from IsChanged and not from DoModal,
// since onUpdate and onClear write at once and leaving by Cancel does not take that back.
bool CDiaFKey::RunForKey(DBlock* block, DKkey* panel, int keyNo, CWnd* parent)
{
    CDiaFKey dialog(block, panel, parent);
    // The list starts at the first key of the set.
    SetPreselection(keyNo > 0 ? std::max(0, keyNo - dialog.m_first) : 0);
    dialog.DoModal();
    return dialog.IsChanged();
}

CDiaFKey::CDiaFKey(DBlock* block, DKkey* panel, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_block(block), m_panel(panel), m_list(std::make_unique<COEListCtrl>())
{
    // A panel's keys count from 1, while the terminal's set brings its own first number. With no
    // panel and no terminal set m_count stays 0 and there are no rows to select.
    if (m_panel) {
        m_first = 1;
        m_count = int(m_panel->m_NumFKeys.GetValue());
    } else if (Terminal* terminal = GetTerminal()) {
        if (TFKey* set = terminal->GetFunctionKeys2()) {
            m_first = set->GetFirst();
            m_count = set->GetCount();
        }
    }
}

// Defined here because the header only declares COEListCtrl, and unique_ptr needs the complete
// type to delete it.
CDiaFKey::~CDiaFKey() = default;

// The panel wins when a block is given as well. The result is null when there is neither, so users
// of the container have to allow for that.
DKeyContainer* CDiaFKey::keys() const
{
    if (m_panel)
        return m_panel->GetKeys();
    return m_block ? m_block->GetLocalKeys() : nullptr;
}

bool CDiaFKey::one() const { return m_list->GetSingleSelection() >= 0; }

bool CDiaFKey::hasKeyFieldColumn() const { return m_block && fkeyKeyFieldKeys(); }

BOOL CDiaFKey::OnInitDialog()
{
    const BOOL result = CDiaGeneral::OnInitDialog();
    if (m_panel) {
        CString name;
        m_panel->GetTypeName(name);
        SetWindowText(name + "-" + LoadResString(IDS_FKEY_PANEL_TITLE));
    } else {
        SetWindowText(LoadResString(IDS_FKEY_LOCAL_TITLE));
    }
    CRect client;
    GetClientRect(client);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, client);
    m_resize->AddControlById(IDCANCEL, 1, 0, 1, 0);
    for (int id : {IDC_CLEAR, IDC_UPDATE, IDC_TEXT_STRIP, IDC_KEY_FIELD})
        m_resize->AddControlById(id, 1, 0, 0, 0);
    m_resize->AddControlById(IDC_LIST, 0, 1, 0, 1);

    // The four numbers are stored as top, left, bottom, right, but MoveWindow wants left, top,
    // width, height: "10,20,410,620" gives a window at (20, 10), 600 wide and 400 high. Unless all
    // four can be read, the window stays where it is.
    long top = 0, left = 0, bottom = 0, right = 0;
    const CString placement = GetProfileString(kFKeySection, kFKeyPlacement, "");
    if (std::sscanf(placement.c_str(), "%ld,%ld,%ld,%ld", &top, &left, &bottom, &right) == 4)
        MoveWindow(int(left), int(top), int(right - left), int(bottom - top));
    const CString widths = GetProfileString(kFKeySection, kFKeyColumns, "");
    if (!widths.IsEmpty()) {
        const char* p = widths.c_str();
        // Each turn skips separators and reads one number; for "80,160" strtol stops at the comma,
        // which the next turn skips. The column count bounds the loop, so a width saved for the
        // key field column is ignored when that column is absent. Text that is no number ends the
        // loop, and the remaining columns keep their widths.
        for (int column = 0; column < m_list->GetColumnCount() && *p; ++column) {
            while (*p == ' ' || *p == ',')
                ++p;
            char* end = nullptr;
            const long width = std::strtol(p, &end, 10);
            if (end == p)
                break;
            m_list->SetColumnWidth(column, int(width));
            p = end;
        }
    }
    for (int id : {IDC_SET_SPIN, IDC_INC_SPIN, IDC_DEC_SPIN})
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(0, 32767);
    return result;
}

// The list has to be attached and its columns inserted before rows are added, and the rows have to
// exist before one can be selected and loaded.
void CDiaFKey::InitControls()
{
    m_list->SubclassDlgItem(IDC_LIST, this);
    m_controls.Attach(this, m_list.get());

    // Columns: the function twice as wide as the others. Until the dialog
    // is laid out the list has no width of its own: it then counts as the
    // dialog's less the column of buttons beside it.
    CRect rect, client;
    m_list->GetClientRect(rect);
    GetClientRect(client);
    const int listWidth = std::max(rect.Width(), client.Width() - 120);
    m_controls.InsertColumns(listWidth);
    // The fifth column is there only for a block on a terminal with such keys. A list width of 520
    // gives it (520 - 20) / 5 = 100; a very narrow list still gives it 20.
    if (hasKeyFieldColumn())
        m_list->InsertColumn(4, LoadResString(IDS_FKEY_COLUMN_KEY_FIELD).c_str(), LVCFMT_LEFT,
                             std::max(20, (listWidth - 20) / 5));

    m_list->SetRedraw(FALSE);
    m_controls.AddRows(keys(), m_first, m_count);
    for (int row = 0; row < m_count; ++row)
        fillKeyFieldColumn(row, m_first + row);
    m_list->SetRedraw(TRUE);
    // std::clamp needs an upper bound not below the lower one, so an empty list must not get here.
    // A preselection beyond the end falls on the last row.
    if (m_count > 0) {
        const int row = std::clamp(g_fkeyPreselection, 0, m_count - 1);
        m_list->SelectSingle(row);
        m_list->EnsureVisible(row, FALSE);
    }
    g_fkeyPreselection = 0;

    m_controls.FillCombos(m_key);
    SetDirty(0);
    loadSelection();
    SetDefID(IDC_UPDATE);
    CDiaGeneral::InitControls();
}

// Returns without touching the cell when the column, the key or the key field is missing.
void CDiaFKey::fillKeyFieldColumn(int row, int keyNo)
{
    TKey* set = fkeyKeyFieldKeys();
    if (!hasKeyFieldColumn() || !set || !set->Contains(keyNo))
        return;
    DKeyField* field = m_block->GetKeyField();
    // The labels are indexed from the set's first key: with a first key of 7, key 9 uses label 2.
    // Keys past kLabels have no label to show.
    const int index = keyNo - set->GetFirst();
    if (!field || index < 0 || index >= DKeyField::kLabels)
        return;
    const CString text = field->m_Upper[index].GetText() + " " + field->m_Lower[index].GetText();
    m_list->SetItemText(row, 4, OemToAnsi(text.view()).c_str());
}

void CDiaFKey::FillRow(int row, const DKey& key)
{
    m_controls.FillRow(row, key);
    fillKeyFieldColumn(row, key.GetNo());
}

void CDiaFKey::UpdateControls()
{
    const bool single = one();
    m_controls.UpdateControls(single);
    if (CWnd* button = GetDlgItem(IDC_KEY_FIELD))
        button->EnableWindow(hasKeyFieldColumn());
    const int row = m_list->GetSingleSelection();
    // The row's item data is read only when a row is selected, as the first test stops the
    // expression otherwise. For a panel the strip is not looked up here; onTextStrip does that and
    // returns if the key has none.
    const bool strip = single && (m_panel || stripOfKey(int(m_list->GetItemData(row))) != 0);
    if (CWnd* button = GetDlgItem(IDC_TEXT_STRIP))
        button->EnableWindow(strip);
}

// Looks on the panel's picture if there is a panel, otherwise on the terminal's. A missing painter
// or strip gives 0, which the callers take as "none".
int CDiaFKey::stripOfKey(int keyNo) const
{
    Terminal* terminal = GetTerminal();
    TerminalPainter* painter = m_panel ? m_panel->GetPainter() : terminal ? terminal->GetPainter() : nullptr;
    TermObject* strip = painter ? painter->FindStripByKey(keyNo) : nullptr;
    return strip ? strip->m_id : 0;
}

bool CDiaFKey::ConfirmDiscard()
{
    if (IsDirty()) {
        // Remembered before the message box takes the focus, so that a user who keeps the edits
        // continues in the same control.
        CWnd* focus = GetFocusWindow();
        if (MessageBoxWithCaption(LoadResString(IDS_CHANGES_DISCARDED).c_str(),
                                  LoadResString(IDS_DISCARD_CHANGES).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            if (focus)
                focus->SetFocus();
            return false;
        }
    }
    SetDirty(0);
    return true;
}

// m_loading stops a nested call while the controls are being filled, and makes OnNotify let
// selection changes pass without a question.
void CDiaFKey::loadSelection()
{
    if (m_loading)
        return;
    m_loading = true;
    const int row = m_list->GetSingleSelection();
    // The working key is reset and numbered first, so nothing of the previous key remains if there
    // is no container to copy from.
    m_key.Reset();
    if (row >= 0) {
        const int no = int(m_list->GetItemData(row));
        m_key.SetNo(no);
        if (DKeyContainer* container = keys())
            container->GetKeyCopy(no, m_key);
    }
    m_controls.LoadControls(m_key);
    m_row = row;
    UpdateControls();
    // Cleared after the controls are loaded, so that filling them does not count as an edit by the
    // user.
    SetDirty(0);
    m_loading = false;
    if (row >= 0)
        m_controls.FocusOfType(m_key);
}

void CDiaFKey::selectRow(int row)
{
    m_list->SelectSingle(row);
    m_list->EnsureVisible(row, FALSE);
}

// The controls are stored into m_key before the check, so m_key holds the entries even when Verify
// refuses them. The next loadSelection overwrites them.
int CDiaFKey::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    m_controls.StoreControls(m_key);
    return m_key.Verify(nullptr);
}

// The I/O group is read into its data first, ahead of validation. If no row is selected or
// validation fails, the toolboxes are restored, nothing is stored and the selection stays.
void CDiaFKey::onUpdate()
{
    m_controls.Group().UpdateData(1);
    HideOwnToolboxes();
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !ValidateAndApply()) {
        RestoreOwnToolboxes();
        return;
    }
    m_controls.StoreRowKey(keys(), row, nullptr);
    fillKeyFieldColumn(row, m_controls.NumberOfRow(row));
    // Cleared before the selection moves: the key is stored by now, so a selection change must not
    // ask about discarding it.
    SetDirty(0);
    // After the last row the selection wraps to the first: of 24 rows, 22 leads to 23 and 23 to 0.
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    m_changed = true;
    SetDocModified(1);
    loadSelection();
    SetDefID(IDC_UPDATE);
}

// "No" is the default button, so a stray Enter deletes nothing.
void CDiaFKey::onClear()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    if (MessageBoxWithCaption(LoadResString(IDS_FKEY_DELETE_QUESTION).c_str(),
                              LoadResString(IDS_DELETE_CAPTION).c_str(),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    m_controls.ClearRowKey(keys(), row, m_key, nullptr);
    fillKeyFieldColumn(row, m_controls.NumberOfRow(row));
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    m_changed = true;
    SetDirty(0);
    loadSelection();
    SetDocModified(1);
}

void CDiaFKey::onTextStrip()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    const int strip = stripOfKey(int(m_list->GetItemData(row)));
    if (!strip)
        return;
    CDiaTextStrip dialog(strip, m_panel, this);
    if (dialog.DoModal() == IDOK)
        UpdateActiveDocViews(nullptr, HINT_GRID_CHANGED, nullptr);
}

void CDiaFKey::onKeyField()
{
    if (!hasKeyFieldColumn() || !m_block->GetKeyField())
        return;
    DiaKeyField dialog(m_block->GetKeyField(), m_key.GetNo(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // The key field dialog is not tied to the selected key's row here, so the labels of every row
    // are read again.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        fillKeyFieldColumn(row, int(m_list->GetItemData(row)));
}

void CDiaFKey::onEditMacros()
{
    if (RunMacroEditor(this))
        m_controls.FillMacroCombo(m_key);
}

void CDiaFKey::OnCancel()
{
    if (IsDirty() && !ConfirmDiscard())
        return;
    CDiaGeneral::OnCancel();
}

// The I/O group sees each command first, then the buttons or combos of this dialog, and the base
// class last. The low word of wParam is the control and the next 16 bits are the notification
// code.
BOOL CDiaFKey::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_controls.Group().OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        if (FunctionKeyControls::IsFunctionRadio(id)) {
            m_controls.OnFunctionRadio(id, m_key);
            UpdateControls();
        } else if (id == IDC_UPDATE) {
            onUpdate();
        } else if (id == IDC_CLEAR) {
            onClear();
        } else if (id == IDC_TEXT_STRIP) {
            onTextStrip();
        } else if (id == IDC_KEY_FIELD) {
            onKeyField();
        } else if (id == IDC_EDIT_MACROS) {
            onEditMacros();
        }
    } else if (m_controls.OnComboCommand(id, code, m_key) && id == IDC_EVENT) {
        UpdateControls();
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

BOOL CDiaFKey::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LIST)
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    // The change is about to happen: 0 lets it go on, 1 is answered when the user chooses to keep
    // the edits. The new key is loaded only on the later OELN_SELCHANGED.
    if (header->code == OELN_SELCHANGING) {
        *result = m_loading || ConfirmDiscard() ? 0 : 1;
        return TRUE;
    }
    if (header->code == OELN_SELCHANGED) {
        loadSelection();
        *result = 0;
        return TRUE;
    }
    return CDiaGeneral::OnNotify(wParam, lParam, result);
}

// A size message can arrive before OnInitDialog has created m_resize.
void CDiaFKey::OnSize(UINT type, int cx, int cy)
{
    CDiaGeneral::OnSize(type, cx, cy);
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
}

// The settings are gathered before the base class runs, while the dialog and its list can still be
// measured.
void CDiaFKey::OnDestroy()
{
    CRect rect;
    GetWindowRect(rect);
    WriteProfileString(
        kFKeySection, kFKeyPlacement,
        FormatString("%ld,%ld,%ld,%ld", long(rect.top), long(rect.left), long(rect.bottom), long(rect.right)).c_str());
    CString widths;
    // A list that never got its window leaves the text empty, and OnInitDialog then skips the
    // widths.
    for (int column = 0; m_list->GetSafeHwnd() && column < m_list->GetColumnCount(); ++column) {
        if (column)
            widths += ",";
        widths += fkeyNumber(m_list->GetColumnWidth(column));
    }
    WriteProfileString(kFKeySection, kFKeyColumns, widths.c_str());
    // Sent for a block's local keys only, and on every closing, whether or not a key was changed.
    if (m_block && !m_panel) {
        BlockNumberHint hint(m_block->GetNo());
        UpdateActiveDocViews(nullptr, HINT_BLOCK_REPLACED, &hint);
    }
    CDiaGeneral::OnDestroy();
}
