/*
 * Edits the I/O addresses of a panel's or the terminal's LEDs, one LED at a time. The selected
 * row's LED is copied into m_led, whose address m_group shows in the controls; onUpdate reads the
 * controls back into m_led, stores it in the LED container and steps to the next row. The rows are
 * drawn from the container and not from m_led, so a row is refilled only after the container has
 * changed. The dirty mark covers an address not yet stored, and OnNotify asks before a row change
 * drops it.
 */
#include "ui/dialogs/CDiaLed.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "project/DKkey.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "strings/blocklist.h"
#include "strings/keys.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaTextStrip.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDiaLed, CDiaGeneral)

namespace {

// The views that list I/O references.
constexpr int kLedViewIOCrossReference = 14;
constexpr int kLedViewTestResult = 8;

// A row index that outlives the dialog object, so it can be set before a dialog is made.
// InitControls uses it once.
int g_ledPreselection = 0;

} // namespace

void CDiaLed::SetPreselection(int row) { g_ledPreselection = row; }

int CDiaLed::GetPreselection() { return g_ledPreselection; }

CDiaLed::CDiaLed(DKkey* panel, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_panel(panel), m_list(std::make_unique<COEListCtrl>())
{
    // Only the count depends on the terminal or panel; the numbers run from 1 in both cases.
    // Without either source the count stays 0 and the list is empty.
    if (m_panel) {
        m_count = int(m_panel->m_NumLEDs.GetValue());
    } else if (Terminal* terminal = GetTerminal()) {
        if (TLed* set = terminal->GetLeds())
            m_count = set->GetCount();
    }
}

// Defined here because unique_ptr needs the complete COEListCtrl to delete it, and the header only
// declares that class.
CDiaLed::~CDiaLed() = default;

// Without a panel the LEDs come from the project, although their count comes from the terminal.
// Null when no project is open.
DLEDContainer* CDiaLed::leds() const
{
    if (m_panel)
        return m_panel->GetLEDs();
    DProject* project = GetProject();
    return project ? project->GetLEDContainer() : nullptr;
}

void CDiaLed::InitControls()
{
    m_list->SubclassDlgItem(IDC_LIST, this);
    m_addressEdit.SubclassDlgItem(IDC_ADDRESS, this);
    m_ioButton.SubclassDlgItem(IDC_IO, this);

    CRect client;
    GetClientRect(client);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, client);
    for (int id : {int(IDC_UPDATE), int(IDC_CLEAR), int(IDC_TEXT_STRIP), int(IDCANCEL)})
        m_resize->AddControlById(id, 1, 0, 0, 0);
    m_resize->AddControlById(IDC_LIST, 0, 1, 0, 1);
    m_resize->AddControlById(IDC_IO_NAME, 0, 1, 0, 0);

    m_list->InsertColumn(0, LoadResString(IDS_LED_COLUMN_LED).c_str(), LVCFMT_LEFT, 50);
    m_list->InsertColumn(1, LoadResString(IDS_LED_COLUMN_IO).c_str(), LVCFMT_LEFT, 100);
    m_list->InsertColumn(2, LoadResString(IDS_LED_COLUMN_NAME).c_str(), LVCFMT_LEFT, 100);
    FillRows();
    // The guard keeps std::clamp from getting an upper bound of -1. A preselection past the end
    // selects the last row.
    if (m_count > 0) {
        const int row = std::clamp(g_ledPreselection, 0, m_count - 1);
        selectRow(row);
    }
    g_ledPreselection = 0;

    SetDlgItemText(IDC_LABEL, FormatString("&L%i\t", m_count > 0 ? int(m_list->GetItemData(0)) : 1).c_str());
    // m_group keeps working on the address inside m_led, so it has to be attached before
    // loadSelection shows that address. m_led is a member and is refilled in place, which keeps
    // the pointer good.
    m_group.Attach(GetDlgItem(IDC_LABEL), &m_addressEdit, &m_ioButton, nullptr, nullptr, GetDlgItem(IDC_IO_NAME),
                   &m_led.m_IO);
    SetDirty(0);
    loadSelection();
    focusAddress();
    SetDefID(IDC_UPDATE);
    CDiaGeneral::InitControls();
}

// Each row carries its LED number as item data, row 0 holding 1, row 1 holding 2 and so on. The
// other methods take the number from there and not from the row's position.
void CDiaLed::FillRows()
{
    m_list->SetRedraw(FALSE);
    m_list->DeleteAllItems();
    for (int i = 0; i < m_count; ++i) {
        m_list->InsertItem(i, FormatString("L%i", i + 1).c_str());
        m_list->SetItemData(i, std::uintptr_t(i + 1));
        fillRow(i, i + 1);
    }
    m_list->SetRedraw(TRUE);
}

// An LED that is missing or empty gets blank cells, which is also how a row is wiped after
// onClear. The converted texts are temporaries that live until the end of each SetItemText
// statement, so their c_str() stays valid for the call.
void CDiaLed::fillRow(int row, int no)
{
    DLEDContainer* container = leds();
    DLED* led = container ? container->FindLED(no) : nullptr;
    const bool used = led && !led->IsEmpty();
    m_list->SetItemText(row, 0, FormatString("L%i", no).c_str());
    m_list->SetItemText(row, 1, used ? OemToAnsi(led->m_IO.FormatWithController(0).view()).c_str() : "");
    m_list->SetItemText(row, 2, used ? OemToAnsi(led->m_IO.GetName().view()).c_str() : "");
}

// The panel's picture is searched if there is a panel, otherwise the terminal's. 0 means that no
// strip belongs to the LED.
int CDiaLed::stripOfLed(int no) const
{
    Terminal* terminal = GetTerminal();
    TerminalPainter* painter = m_panel ? m_panel->GetPainter() : terminal ? terminal->GetPainter() : nullptr;
    TermObject* strip = painter ? painter->FindStripByLed(no) : nullptr;
    return strip ? strip->m_id : 0;
}

bool CDiaLed::ConfirmDiscard()
{
    if (IsDirty()) {
        // Taken before the message box moves the focus, so that it can be given back when the user
        // keeps the address.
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

void CDiaLed::loadSelection()
{
    const int row = m_list->GetSingleSelection();
    // Switched off first, so the button stays off when the method returns early for want of a row.
    // It comes back on below only if the LED has a strip.
    if (CWnd* strip = GetDlgItem(IDC_TEXT_STRIP))
        strip->EnableWindow(FALSE);
    if (row < 0 || m_loading)
        return;
    m_loading = true;
    const int no = int(m_list->GetItemData(row));
    SetDlgItemText(IDC_LABEL, FormatString("&L%i\t", no).c_str());
    // Reset and numbered before the copy, so no address of the previous LED is left over if there
    // is no container.
    m_led.Reset();
    m_led.SetNo(no);
    if (DLEDContainer* container = leds())
        container->GetLEDCopy(no, m_led);
    m_group.UpdateData(0);
    if (CWnd* strip = GetDlgItem(IDC_TEXT_STRIP))
        strip->EnableWindow(stripOfLed(no) != 0);
    // Filling the controls is not a user's edit, so the mark is cleared once they are filled.
    SetDirty(0);
    SetDefID(IDC_UPDATE);
    m_loading = false;
}

void CDiaLed::selectRow(int row)
{
    m_list->SelectSingle(row);
    m_list->EnsureVisible(row, FALSE);
}

void CDiaLed::focusAddress()
{
    m_addressEdit.SetFocus();
    m_addressEdit.SetSel(0, -1);
}

int CDiaLed::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    return m_group.ValidateWithFocus();
}

// Moves the address from the controls into m_led only. onUpdate stores m_led in the container
// afterwards.
void CDiaLed::Apply()
{
    CDiaGeneral::Apply();
    m_group.UpdateData(1);
}

void CDiaLed::onUpdate()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0 || !ValidateAndApply())
        return;
    const int no = int(m_list->GetItemData(row));
    m_led.SetNo(no);
    DLEDContainer* container = leds();
    if (container)
        container->SetLED(no, m_led);
    // The view gets the container's own LED, looked up after it was stored, and not the working
    // copy m_led, which the next loadSelection overwrites. With the view closed there is nothing
    // to announce.
    if (FindView(kLedViewIOCrossReference, 0))
        if (DLED* stored = container ? container->FindLED(no) : nullptr)
            UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, stored);
    fillRow(row, no);
    // Goes on to the next LED and from the last one back to the first: with 8 rows, row 7 leads to
    // row 0.
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    SetDirty(0);
    loadSelection();
    focusAddress();
    SetDocModified(1);
}

void CDiaLed::onClear()
{
    const int row = m_list->GetSingleSelection();
    if (row < 0)
        return;
    if (MessageBoxWithCaption(LoadResString(IDS_LED_DELETE_QUESTION).c_str(), LoadResString(IDS_DELETE_CAPTION).c_str(),
                              MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    const int no = int(m_list->GetItemData(row));
    DLEDContainer* container = leds();
    // The views are told before the LED is removed, because the hint carries a pointer to it. An
    // LED that was never stored skips both steps.
    if (DLED* stored = container ? container->FindLED(no) : nullptr) {
        if (FindView(kLedViewIOCrossReference, 0) || FindView(kLedViewTestResult, 0))
            UpdateActiveDocViews(nullptr, HINT_OBJECT_DELETING, stored);
        container->RemoveByNumber(no);
    }
    fillRow(row, no);
    selectRow(row + 1 < m_list->GetItemCount() ? row + 1 : 0);
    SetDirty(0);
    loadSelection();
    focusAddress();
    SetDocModified(1);
}

// No selected row and an LED without a strip both give 0 and end the method here.
void CDiaLed::onTextStrip()
{
    const int row = m_list->GetSingleSelection();
    const int strip = row < 0 ? 0 : stripOfLed(int(m_list->GetItemData(row)));
    if (!strip)
        return;
    CDiaTextStrip dialog(strip, m_panel, this);
    if (dialog.DoModal() == IDOK)
        UpdateActiveDocViews(nullptr, HINT_GRID_CHANGED, nullptr);
}

// m_group handles the message first, so it sees the input in its own controls before the buttons
// are looked at.
BOOL CDiaLed::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_group.OnCommand(wParam, lParam);
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED) {
        if (id == IDC_UPDATE)
            onUpdate();
        else if (id == IDC_CLEAR)
            onClear();
        else if (id == IDC_TEXT_STRIP)
            onTextStrip();
    }
    return CDiaGeneral::OnCommand(wParam, lParam);
}

BOOL CDiaLed::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LIST)
        return CDiaGeneral::OnNotify(wParam, lParam, result);
    // An answer of 1 is given when the user wants to keep the unsaved address. While loadSelection
    // is at work the question is skipped.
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

// m_resize does not exist until InitControls has run, and a size message may come earlier.
void CDiaLed::OnSize(UINT type, int cx, int cy)
{
    CDiaGeneral::OnSize(type, cx, cy);
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
}
