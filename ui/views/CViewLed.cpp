/*
 * Edits which I/O address lights which LED of the terminal's panel. The rows come from the
 * terminal's LED count, while the bindings live in the project's LED container, so a row can exist
 * without a stored LED. ShowSelection() copies the selected LED into m_work, the address controls
 * edit that copy through m_io, and Update stores it; typing alone does not change the container.
 * Item data holds the LED number, which leads from a row back to its LED. Update and Clear inform
 * other open views, write the row again and move on to the next one.
 */
#include "ui/views/CViewLed.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FormView.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "render/TerminalPainter.h"
#include "strings/blocklist.h"
#include "strings/documentation.h"
#include "strings/symbols.h"
#include "strings/tableviews.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNCREATE(CViewLed, CFormViewGeneral)

CViewLed::CViewLed() : CFormViewGeneral(IDD)
{
    OnCommand(IDC_UPDATE, [this] { OnUpdateLed(); });
    OnCommand(IDC_CLEAR, [this] { OnClear(); });
    OnCommand(IDC_TEXT_STRIP, [this] { OnTextStrip(); });
}

CString CViewLed::GetViewTitle() const { return LoadResString(IDS_LEDS_TITLE); }

DLEDContainer* CViewLed::leds()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetLEDContainer() : nullptr;
}

// A missing link anywhere from project to LED descriptor counts as no LEDs, which leaves the list
// empty.
int CViewLed::GetLedCount()
{
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    TLed* descriptor = terminal ? terminal->GetLeds() : nullptr;
    return descriptor ? descriptor->GetCount() : 0;
}

void CViewLed::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_LEDS, m_list);
    DDX_Control(dx, IDC_ADDRESS, m_ioEdit);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
}

void CViewLed::InitControls()
{
    m_list.InsertColumn(0, LoadResString(IDS_LED), LVCFMT_LEFT, 50);
    m_list.InsertColumn(1, LoadResString(IDS_IO_ADDRESS), LVCFMT_LEFT, 100);
    m_list.InsertColumn(2, LoadResString(IDS_SYMBOL_COLUMN_NAME), LVCFMT_LEFT, 100);
    FillList(1, GetLedCount());
    // The row the opener asked for (the LED's number less one), once.
    int row = TakeViewRowToShow(VIEW_LEDS);
    // A row outside the list falls back to the first: with 8 LEDs, rows 0 to 7 are taken and 8
    // becomes 0.
    if (row < 0 || row >= m_list.GetItemCount())
        row = 0;
    m_list.SelectSingle(row);
    m_list.EnsureVisible(row, FALSE);
    // m_io is given a pointer to m_work.m_IO, so it has to be set up before ShowSelection() fills
    // m_work and passes the address on to the controls.
    m_io.Init(GetDlgItem(IDC_LED_LABEL), &m_ioEdit, &m_ioButton, nullptr, nullptr, GetDlgItem(IDC_IO_NAME),
              &m_work.m_IO);
    SetDirty(false);
    ShowSelection();
    focusAddress();
    SendMessage(DM_SETDEFID, WPARAM(IDC_UPDATE));
}

void CViewLed::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_UPDATE), int(IDC_CLEAR), int(IDC_TEXT_STRIP), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_LEDS, 0.0, 1.0, 0.0, 1.0);
    resize->AddControlById(IDC_IO_NAME, 0.0, 1.0, 0.0, 0.0);
}

BOOL CViewLed::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_io.OnCommand(wParam, lParam);
    return CFormViewGeneral::OnCommand(wParam, lParam);
}

int CViewLed::Validate() { return m_io.Validate(1); }

void CViewLed::Apply() { m_io.UpdateData(1); }

// ---- the rows

void CViewLed::writeRow(int row, int no)
{
    // For LED 3 the row reads L3 with its address and symbol name. An empty LED writes blanks into
    // both columns, which wipes what the row showed before Clear.
    DLED led;
    if (DLEDContainer* container = leds())
        container->GetLEDCopy(no, led);
    else
        led.SetNo(no);
    CString address, name;
    if (!led.IsEmpty()) {
        address = OemToAnsi(led.m_IO.FormatWithController(0).view());
        led.m_IO.SplitAddress(nullptr, nullptr, nullptr, &name);
        name = OemToAnsi(name.view());
    }
    m_list.SetItemText(row, 0, FormatString("L%i", no));
    m_list.SetItemText(row, 1, address);
    m_list.SetItemText(row, 2, name);
    m_list.SetItemData(row, std::uintptr_t(no));
}

// Appends rows without removing old ones, so a refill empties the list first. m_lastRow is -1 on
// the first fill, which leaves the selection to InitControls().
void CViewLed::FillList(int first, int last)
{
    for (int no = first; no <= last; ++no) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), FormatString("L%i", no));
        if (row >= 0)
            writeRow(row, no);
    }
    if (m_lastRow >= 0)
        m_list.SelectSingle(m_lastRow);
}

// 0 stands for no selection, since LED numbers start at 1; stripOf() answers it with nullptr.
int CViewLed::selectedNumber()
{
    const int row = m_list.GetSingleSelection();
    return row < 0 ? 0 : int(m_list.GetItemData(row));
}

void CViewLed::ShowSelection()
{
    CWnd* strip = GetDlgItem(IDC_TEXT_STRIP);
    const int row = m_list.GetSingleSelection();
    if (row < 0) {
        if (strip)
            strip->EnableWindow(FALSE);
    } else {
        const int no = int(m_list.GetItemData(row));
        if (CWnd* label = GetDlgItem(IDC_LED_LABEL))
            label->SetWindowText(FormatString("&L%i\t", no));
        // The copy is refreshed before the controls are loaded from it; in the other order they
        // would show the address of the LED selected before.
        if (DLEDContainer* container = leds())
            container->GetLEDCopy(no, m_work);
        m_io.UpdateData(0);
        if (strip)
            strip->EnableWindow(stripOf(no) ? TRUE : FALSE);
        SetDirty(false);
    }
    m_lastRow = row;
    SendMessage(DM_SETDEFID, WPARAM(IDC_UPDATE));
}

// Wraps around at the end: with 8 rows, row 6 leads to 7 and row 7 back to 0.
void CViewLed::selectNext(int row)
{
    const int next = row + 1 < m_list.GetItemCount() ? row + 1 : 0;
    m_list.SelectSingle(next);
    m_list.EnsureVisible(next, FALSE);
}

void CViewLed::focusAddress()
{
    if (!m_ioEdit.IsWindow())
        return;
    m_ioEdit.SetFocus();
    m_ioEdit.SendMessage(EM_SETSEL, 0, -1);
}

// ---- the buttons

void CViewLed::OnUpdateLed()
{
    const int row = m_list.GetSingleSelection();
    DLEDContainer* container = leds();
    // The row and the container are checked first, so the input is validated and taken over only
    // when there is somewhere to store it.
    if (row < 0 || !container || !ValidateAndApply())
        return;
    const int no = int(m_list.GetItemData(row));
    container->SetLED(no, m_work);
    // The hint follows SetLED() because the cross reference collects from the project again when
    // it hears it. The stored LED is looked up for this, as m_work is just the view's own copy.
    if (DLED* stored = container->FindLED(no); stored && FindView(VIEW_IO_XREF, 0))
        UpdateActiveDocViews(this, HINT_SETUP_APPLIED, stored);
    writeRow(row, no);
    selectNext(row);
    SetDirty(false);
    ShowSelection();
    focusAddress();
    SetDocModified(1);
}

void CViewLed::OnClear()
{
    const int row = m_list.GetSingleSelection();
    DLEDContainer* container = leds();
    if (row < 0 || !container)
        return;
    if (MessageBoxWithCaption(LoadResString(IDS_DELETE_LED_QUESTION), LoadResString(IDS_DELETE_CAPTION),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    const int no = int(m_list.GetItemData(row));
    // The hint goes out before the LED is removed, because the cross reference reads the object
    // while taking out its references and needs it alive. The test results drop their rows for it
    // on the same hint.
    if (DLED* stored = container->FindLED(no); stored && (FindView(VIEW_IO_XREF, 0) || FindView(VIEW_TEST_RESULTS, 0)))
        UpdateActiveDocViews(this, HINT_OBJECT_DELETING, stored);
    container->RemoveByNumber(no);
    writeRow(row, no);
    selectNext(row);
    SetDirty(false);
    ShowSelection();
    focusAddress();
    SetDocModified(1);
}

TermObject* CViewLed::stripOf(int no)
{
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    TerminalPainter* painter = terminal ? terminal->GetPainter() : nullptr;
    return painter && no > 0 ? painter->FindStripByLed(no) : nullptr;
}

void CViewLed::OnTextStrip()
{
    // The strip is edited in the text-strip dialog the panel's own double
    // click opens; the views hear when it ends with OK.
    TermObject* strip = stripOf(selectedNumber());
    PanelModel* panel = GetPanelModel();
    if (strip && panel && panel->RunTextStripDialog(strip->m_id, nullptr))
        UpdateActiveDocViews(nullptr, HINT_TEXT_STRIP, nullptr);
}

// ---- what the list and the other views say

BOOL CViewLed::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LEDS)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    // ShowSelection() will overwrite the typed address once the row changes, so ConfirmDiscard()
    // is asked beforehand, and a refusal is answered with 1.
    case OELN_SELCHANGING:
        *result = ConfirmDiscard() ? 0 : 1;
        return TRUE;
    case OELN_SELCHANGED:
        ShowSelection();
        *result = 0;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}

void CViewLed::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender, (void)hintObject;
    if (!m_list.IsWindow())
        return;
    switch (hint) {
    case HINT_REFRESH:
    case HINT_SETUP_CHANGED: {
        // The row is noted before the list is emptied and put into m_lastRow afterwards, because a
        // selection notice during the deletion would run ShowSelection() and could set it to -1.
        // FillList() then selects the noted row.
        const int row = m_list.GetSingleSelection();
        m_list.DeleteAllItems();
        m_lastRow = row;
        FillList(1, GetLedCount());
        ShowSelection();
        break;
    }
    case HINT_IO_NAMES_CHANGED:
        m_io.UpdateData(0);
        break;
    default:
        break;
    }
}

// Stops with 0 at the first selected LED whose AddIOReferences() returns 0. Rows without a stored
// LED are passed over, and with no selection or no container the answer is 1.
int CViewLed::AddSelectionIOReferences(IORefRange* range)
{
    DLEDContainer* container = leds();
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); container && row >= 0;
         row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (DLED* led = container->FindLED(int(m_list.GetItemData(row))); led && !led->AddIOReferences(range))
            return 0;
    return 1;
}
