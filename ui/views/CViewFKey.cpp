/*
 * Loads the stored action of the selected function key into the working copy m_key, lets the
 * controls edit that copy, and writes it to the project's key container only through Update.
 * InitControls fills the list and the combos and then calls ShowSelection, which refreshes m_key
 * and the controls for the current row. Update and Clear both change the container, move to the
 * next row and call ShowSelection again. The m_showing flag keeps a load from nesting and lets
 * selection changes through unasked while it runs.
 */
#include "ui/views/CViewFKey.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOKey.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "render/TerminalPainter.h"
#include "strings/blocklist.h"
#include "strings/keys.h"
#include "strings/tableviews.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaMacro.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNCREATE(CViewFKey, CFormViewGeneral)

CViewFKey::CViewFKey() : CFormViewGeneral(IDD)
{
    // These calls reach the base class's registering overload, which the using declaration in the
    // header keeps visible; the message override of the same name would hide it otherwise.
    OnCommand(Ids::IDC_UPDATE, [this] { OnUpdateKey(); });
    OnCommand(Ids::IDC_CLEAR, [this] { OnClear(); });
    OnCommand(Ids::IDC_TEXT_STRIP, [this] { OnTextStrip(); });
    OnCommand(Ids::IDC_EDIT_MACROS, [this] { OnEditMacros(); });
    // The key field belongs to a block's keys: here it does nothing.
    OnCommand(Ids::IDC_KEY_FIELD, [] {});
}

CString CViewFKey::GetViewTitle() const { return LoadResString(IDS_FUNCTION_KEYS_TITLE); }

// Asked for on each use and not kept, so the result follows the current project; null when there
// is none.
DKeyContainer* CViewFKey::keys()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetKeyContainer() : nullptr;
}

void CViewFKey::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    // An up-down control without a range runs from 100 down to 0, so its up arrow would lower the
    // value. Ids with no spin button behind them are skipped.
    for (int id : {Ids::IDC_SET_SPIN, Ids::IDC_INC_SPIN, Ids::IDC_DEC_SPIN})
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(0, 32767);
}

void CViewFKey::InitControls()
{
    m_list.SubclassDlgItem(Ids::IDC_LIST, this);
    m_controls.Attach(this, &m_list);
    CRect rect;
    m_list.GetClientRect(rect);
    m_controls.InsertColumns(rect.Width());

    // The project's keys: the function-key set, then the extended set
    // (the keys that travel as "EK").
    DProject* project = GetCurrentProject();
    // With no project or terminal both sets below are null and the list stays empty.
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    m_list.SetRedraw(FALSE);
    for (TFKey* set :
         {terminal ? terminal->GetFunctionKeys() : nullptr, terminal ? terminal->GetFunctionKeys3() : nullptr})
        if (set)
            m_controls.AddRows(keys(), set->GetFirst(), set->GetCount());
    m_list.SetRedraw(TRUE);
    // The row the opener asked for, once.
    int row = TakeViewRowToShow(VIEW_FUNCTION_KEYS);
    // A row outside the list falls back to the first: with 12 rows, a request for 12 or -1 selects
    // row 0.
    if (row < 0 || row >= m_list.GetItemCount())
        row = 0;
    if (m_list.GetItemCount() > 0) {
        m_list.SelectSingle(row);
        m_list.EnsureVisible(row, FALSE);
    }
    if (CWnd* keyField = GetDlgItem(Ids::IDC_KEY_FIELD))
        keyField->ShowWindow(SW_HIDE);
    // The combos must have their entries before ShowSelection loads a key into them.
    m_controls.FillCombos(m_key);
    SetDirty(false);
    // Called explicitly so that an empty list, too, leaves a reset m_key and matching controls.
    ShowSelection();
    SendMessage(DM_SETDEFID, WPARAM(Ids::IDC_UPDATE));
}

void CViewFKey::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    resize->AddControlById(IDC_EXIT, 1.0, 0.0, 1.0, 0.0);
    for (int id : {Ids::IDC_CLEAR, Ids::IDC_UPDATE, Ids::IDC_TEXT_STRIP, Ids::IDC_KEY_FIELD})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(Ids::IDC_LIST, 0.0, 1.0, 0.0, 1.0);
}

BOOL CViewFKey::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    // A command the group takes goes straight to the base class and skips the radio and combo
    // handling below.
    if (m_controls.Group().OnCommand(wParam, lParam))
        return CFormViewGeneral::OnCommand(wParam, lParam);
    if (code == BN_CLICKED && FunctionKeyControls::IsFunctionRadio(id)) {
        m_controls.OnFunctionRadio(id, m_key);
        updateControls();
    } else if (m_controls.OnComboCommand(id, code, m_key) && id == Ids::IDC_EVENT) {
        // OnComboCommand stands first in the condition, so it sees every command that reaches it;
        // only the event combo then needs the enabling worked out again.
        updateControls();
    }
    return CFormViewGeneral::OnCommand(wParam, lParam);
}

// ---- the selection

void CViewFKey::updateControls()
{
    const int row = m_list.GetSingleSelection();
    m_controls.UpdateControls(row >= 0);
    if (CWnd* strip = GetDlgItem(Ids::IDC_TEXT_STRIP))
        strip->EnableWindow(row >= 0 && stripOf(m_controls.NumberOfRow(row)) ? TRUE : FALSE);
}

void CViewFKey::ShowSelection()
{
    if (m_showing)
        return;
    m_showing = true;
    const int row = m_list.GetSingleSelection();
    // Reset and SetNo come before the lookup, so without a container m_key is a blank key with
    // this row's number and holds nothing from the row shown before.
    m_key.Reset();
    if (row >= 0) {
        const int no = m_controls.NumberOfRow(row);
        m_key.SetNo(no);
        if (DKeyContainer* container = keys())
            container->GetKeyCopy(no, m_key);
    }
    m_controls.LoadControls(m_key);
    m_lastRow = row;
    updateControls();
    SetDirty(false);
    m_showing = false;
    if (row >= 0)
        m_controls.FocusOfType(m_key);
}

void CViewFKey::selectNext(int row)
{
    // With 8 rows, row 2 leads to 3, and row 7 gives 8, which is not below 8, so 0 is selected.
    // Callers make sure a row exists.
    const int next = row + 1 < m_list.GetItemCount() ? row + 1 : 0;
    m_list.SelectSingle(next);
    m_list.EnsureVisible(next, FALSE);
}

// ---- validation

int CViewFKey::Validate()
{
    // The check works on m_key, so the controls are stored first. The result is 0 for a key the
    // encoder refuses; without a TOKey encoder the key's own Verify decides.
    m_controls.StoreControls(m_key);
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TOKey*>(terminal->GetKeyEncoder()) : nullptr;
    if (!encoder)
        return m_key.Verify(nullptr);
    DDataField* failing = nullptr;
    if (SetErrorCode(encoder->Verify(&m_key, failing)))
        return 1;
    // The control of the field the encoder refused takes the focus.
    const int type = m_key.m_Type.GetValue();
    // The refused field is recognised by its address inside m_key. m_Value is shared by several
    // types: refused for Decrement it leads to IDC_DEC_VALUE, for a type other than the three
    // named to IDC_MACRO. A field not listed leaves 0 and the focus stays put.
    int id = 0;
    if (failing == &m_key.m_IO)
        id = Ids::IDC_ADDRESS;
    else if (failing == &m_key.m_IOEventType)
        id = Ids::IDC_EVENT;
    else if (failing == &m_key.m_EventValue)
        id = Ids::IDC_VALUE;
    else if (failing == &m_key.m_BlockNo)
        id = Ids::IDC_BLOCK_NO;
    else if (failing == &m_key.m_SecurityLevel)
        id = Ids::IDC_LEVEL;
    else if (failing == &m_key.m_Value)
        id = type == KeyAction::Increment   ? Ids::IDC_INC_VALUE
             : type == KeyAction::Decrement ? Ids::IDC_DEC_VALUE
             : type == KeyAction::Set       ? Ids::IDC_SET_VALUE
                                            : Ids::IDC_MACRO;
    else if (failing == &m_key.m_Type)
        id = Ids::IDC_OTHER;
    if (CWnd* control = id ? GetDlgItem(id) : nullptr)
        control->SetFocus();
    return 0;
}

void CViewFKey::Apply() { m_controls.Group().UpdateData(1); }

// ---- the buttons

void CViewFKey::OnUpdateKey()
{
    m_controls.Group().UpdateData(1);
    const int row = m_list.GetSingleSelection();
    // Nothing was hidden here: a refused key leaves the toolboxes as they
    // are.
    if (row < 0 || !ValidateAndApply())
        return;
    m_controls.StoreRowKey(keys(), row, this);
    // Cleared before the row changes, because OnNotify sends a selection change through
    // ConfirmDiscard and the key has just been stored.
    SetDirty(false);
    selectNext(row);
    SetDocModified(1);
    // In a list of one row selectNext comes back to the same row; this reloads it from the
    // container.
    ShowSelection();
    SendMessage(DM_SETDEFID, WPARAM(Ids::IDC_UPDATE));
}

void CViewFKey::OnClear()
{
    const int row = m_list.GetSingleSelection();
    if (row < 0)
        return;
    // No is the default button, so a stray Enter keeps the key.
    if (MessageBoxWithCaption(LoadResString(IDS_FKEY_DELETE_QUESTION), LoadResString(IDS_DELETE_CAPTION),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    m_controls.ClearRowKey(keys(), row, m_key, this);
    selectNext(row);
    SetDirty(false);
    ShowSelection();
    SetDocModified(1);
}

TermObject* CViewFKey::stripOf(int no)
{
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    TerminalPainter* painter = terminal ? terminal->GetPainter() : nullptr;
    // Numbers of 0 and below are never looked up.
    return painter && no > 0 ? painter->FindStripByKey(no) : nullptr;
}

void CViewFKey::OnTextStrip()
{
    // The strip is edited in the text-strip dialog the panel's own double
    // click opens; the views hear when it ends with OK.
    const int row = m_list.GetSingleSelection();
    TermObject* strip = row >= 0 ? stripOf(m_controls.NumberOfRow(row)) : nullptr;
    PanelModel* panel = GetPanelModel();
    if (strip && panel && panel->RunTextStripDialog(strip->m_id, nullptr))
        UpdateActiveDocViews(nullptr, HINT_TEXT_STRIP, nullptr);
}

void CViewFKey::OnEditMacros()
{
    if (!RunMacroEditor(this))
        return;
    // The macros may have changed in the editor, so the combo is filled anew.
    m_controls.FillMacroCombo(m_key);
}

// ---- what the list and the other views say

BOOL CViewFKey::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != Ids::IDC_LIST)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    // A result of 1 keeps the old selection when ConfirmDiscard says no.
    switch (header->code) {
    case OELN_SELCHANGING:
        *result = m_showing || ConfirmDiscard() ? 0 : 1;
        return TRUE;
    case OELN_SELCHANGED:
        ShowSelection();
        *result = 0;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}

void CViewFKey::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender, (void)hintObject;
    // A hint can arrive before InitControls has attached the list.
    if (!m_list.IsWindow())
        return;
    if (hint == HINT_IO_NAMES_CHANGED) {
        m_controls.Group().UpdateData(0);
    } else if (hint == HINT_DISPLAY_FONTS) {
        for (int id : {Ids::IDC_BLOCK_NAME, Ids::IDC_OTHER})
            if (CWnd* combo = GetDlgItem(id))
                combo->Invalidate();
    }
}

int CViewFKey::AddSelectionIOReferences(IORefRange* range)
{
    DKeyContainer* container = keys();
    // With rows 2 and 5 selected the search yields 2, 5, then -1. Rows without a stored key are
    // skipped, and the first failing AddIOReferences ends the walk with 0.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); container && row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (DKey* key = container->FindKey(m_controls.NumberOfRow(row)); key && !key->AddIOReferences(range))
            return 0;
    return 1;
}
