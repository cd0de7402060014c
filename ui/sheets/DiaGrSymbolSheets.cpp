/*
 * Edits digital, static and multiple symbols in three sheets that share one base page for the
 * size. A symbol name appears in three forms: as stored in the object, as displayed, and as the
 * control's text in its own code page; the helpers convert between them. Typing and picking write
 * into the edited object at once, and the page then reads the field back, so its members show what
 * the field accepted. The size travels differently: it stays in page members until ApplySize puts
 * it into the object. Texts set by a refresh are shielded by a counter, since they would otherwise
 * come back as user edits.
 */
#include "ui/sheets/DiaGrSymbolSheets.h"

#include "encoders/TOGrSymbols.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Menu.h"
#include "project/DMain.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/Terminal.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"

#include "strings/drivers.h"
#include "strings/keysandsymbols.h"
#include "strings/sheets.h"
#include "strings/shell.h"
#include "strings/symbols.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(DiaGrSymbolSizePage, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrDigSymbolGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrStaticSymbolGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrMultiSymbolGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrMultiSymbolDynamics, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrDigSymbol, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrStaticSymbol, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrMultiSymbol, ObjectSheet)

namespace {

// WM_COMMAND carries the notification code in the high word and the id in the low word: 0x0300000A
// splits into code 0x300, which is EN_CHANGE, and id 10.
UINT symbolSheetsCode(WPARAM wParam) { return UINT((wParam >> 16) & 0xFFFF); }
int symbolSheetsId(WPARAM wParam) { return int(wParam & 0xFFFF); }

// The display name of a stored name (OEM page).
CString symbolSheetsDisplayName(const CString& stored)
{
    // With no symbol container the stored name itself is displayed.
    DSymbolContainer* symbols = GetSymbolContainer();
    return symbols ? symbols->GetSymbolDisplayText(stored) : stored;
}

// The display name of a stored name as the control shows it.
CString symbolSheetsDisplay(const CString& stored, const CWnd* control)
{
    return OemTextForControl(symbolSheetsDisplayName(stored), control);
}

// The stored name of what the control shows, filled with the display name
// filled (OEM); empty for no symbol. The letters the user left of the name
// filled keep their bytes.
CString symbolSheetsStored(const CString& shown, const CWnd* control, const CString& filled)
{
    // With no container the result is an empty name, not the shown text; the display direction
    // falls back differently.
    DSymbolContainer* symbols = GetSymbolContainer();
    return symbols ? symbols->GetSymbolName(OemTextFromControl(shown, control, filled)) : CString();
}

// Runs the symbol picker on a stored name; on OK the stored name of the
// symbol chosen.
bool symbolSheetsPick(const CString& stored, CString& chosen)
{
    // False, on cancel or without a container, leaves chosen untouched.
    DSymbolContainer* symbols = GetSymbolContainer();
    if (!symbols)
        return false;
    // The picker speaks display names on both sides: it opens on the converted name, and its
    // answer is converted back before it is returned.
    CSymbolSelect picker(symbols->GetSymbolDisplayText(stored).c_str());
    if (picker.DoModal() != IDOK)
        return false;
    chosen = symbols->GetSymbolName(picker.GetSelectedName().c_str());
    return true;
}

} // namespace

// ---- the size ----

DiaGrSymbolSizePage::DiaGrSymbolSizePage(UINT templateId, UINT captionId, bool rangeChecked)
    : CPropertyPageGeneral(templateId, captionId), m_rangeChecked(rangeChecked)
{
}

// The gate for all size handling on these pages; false also when there is no terminal.
bool DiaGrSymbolSizePage::ScalesSymbols()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->SupportsResizableSymbols();
}

DBase* DiaGrSymbolSizePage::edited() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? sheet->GetEditedObject() : nullptr;
}

// Null when the edited object has no adjustable size; loadSize and ApplySize then do nothing.
DGrDynResize* DiaGrSymbolSizePage::resized() const { return dynamic_cast<DGrDynResize*>(edited()); }

// Ids without a control on the page are passed over.
void DiaGrSymbolSizePage::enable(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool DiaGrSymbolSizePage::checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

// A nonzero X or Y size on a terminal that scales symbols marks the object as resized. An object
// with sizes 40 and 0 therefore loads as resizable with width 40 and height 0, while 0 and 0 loads
// the natural width and height with the box off. Without scaling the natural size is loaded
// whatever the object holds.
void DiaGrSymbolSizePage::loadSize()
{
    DGrDynResize* object = resized();
    if (!object)
        return;
    const bool fixed = ScalesSymbols() && (object->GetXSize() || object->GetYSize());
    m_resizable = fixed ? 1 : 0;
    m_width = unsigned(fixed ? object->GetXSize() : object->GetWidth());
    m_height = unsigned(fixed ? object->GetYSize() : object->GetHeight());
}

void DiaGrSymbolSizePage::exchangeSize(CDataExchange* dx)
{
    // The box goes first because the range test below depends on m_resizable; when saving, that
    // must be the state just read.
    DDX_Check(dx, IDC_RESIZABLE, m_resizable);
    // The range is the display's while the sizes are the user's to set.
    const bool judged = m_rangeChecked && ScalesSymbols() && m_resizable;
    DDX_Text(dx, IDC_X_SIZE, m_width);
    // Each range check directly follows the exchange of its own edit, as MFC's validation expects,
    // so that a failure is tied to the right control. Pages built with rangeChecked false skip
    // both.
    if (judged)
        DDV_MinMaxUInt(dx, m_width, 2, unsigned(GetDisplayWidth()));
    DDX_Text(dx, IDC_Y_SIZE, m_height);
    if (judged)
        DDV_MinMaxUInt(dx, m_height, 2, unsigned(GetDisplayHeight()));
}

// Reads the check box, not m_resizable, so the control must be up to date before this is called.
// The size edits need scaling and a checked box; resizableAllowed governs the box alone.
void DiaGrSymbolSizePage::UpdateSizeControls()
{
    const bool scales = ScalesSymbols();
    enable(IDC_RESIZABLE, scales && resizableAllowed());
    const bool sized = scales && checked(IDC_RESIZABLE);
    for (int id : {IDC_X_LABEL, IDC_X_SIZE, IDC_Y_LABEL, IDC_Y_SIZE})
        enable(id, sized);
}

// Does nothing while the box is checked, because the size then belongs to the user. Otherwise the
// derived page supplies a scratch object with the current symbols, and its width and height are
// shown.
void DiaGrSymbolSizePage::ShowNaturalSize()
{
    if (checked(IDC_RESIZABLE))
        return;
    std::unique_ptr<DGrObject> sized = makeSizedObject();
    if (!sized)
        return;
    m_width = unsigned(sized->GetWidth());
    m_height = unsigned(sized->GetHeight());
    // The two numbers are written directly; a full UpdateData(FALSE) would also overwrite the
    // page's other edits.
    SetDlgItemInt(IDC_X_SIZE, int(m_width));
    SetDlgItemInt(IDC_Y_SIZE, int(m_height));
}

// Checking the box keeps the figures shown as a starting point, since ShowNaturalSize then returns
// at once; unchecking it replaces them with the natural size.
void DiaGrSymbolSizePage::OnResizableClicked()
{
    m_resizable = checked(IDC_RESIZABLE) ? 1 : 0;
    UpdateSizeControls();
    ShowNaturalSize();
}

// Writes 0 and 0 for a symbol in its natural size, which loadSize reads back as not resizable.
// With the box on and 64 by 32 entered, those two numbers are stored.
void DiaGrSymbolSizePage::ApplySize()
{
    DGrDynResize* object = resized();
    if (!object)
        return;
    // A page never shown leaves a scaled size as the file held it.
    if (!IsWindow() && ScalesSymbols())
        return;
    // On a terminal without scaling this is false, so the stored sizes are reset even if the page
    // was never shown.
    const bool fixed = ScalesSymbols() && m_resizable;
    object->SetXSize(fixed ? int(m_width) : 0);
    object->SetYSize(fixed ? int(m_height) : 0);
}

// ---- the digital symbol's General page ----

DiaGrDigSymbolGeneral::DiaGrDigSymbolGeneral() : DiaGrSymbolSizePage(IDD, IDS_GENERAL_PAGE, true) {}

DGrDigSymbol* DiaGrDigSymbolGeneral::symbol() const { return dynamic_cast<DGrDigSymbol*>(edited()); }

void DiaGrDigSymbolGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrSymbolSizePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SIGNAL_LABEL, m_signalLabel);
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
    DDX_Control(dx, IDC_INDEX, m_indexCombo);
    DDX_Control(dx, IDC_IO_NAME, m_ioName);
    DDX_Control(dx, IDC_OFF, m_offEdit);
    DDX_Control(dx, IDC_ON, m_onEdit);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    DDX_Text(dx, IDC_OFF, m_offText);
    DDX_Text(dx, IDC_ON, m_onText);
    exchangeSize(dx);
}

// The side must be chosen before RefreshNames, which picks the preview by it. The box is set by
// hand ahead of UpdateSizeControls because that reads the control, and UpdateData(FALSE) comes
// last.
void DiaGrDigSymbolGeneral::InitControls()
{
    m_current = OFF;
    InitBindings(this);
    RefreshNames();
    if (CIOControls* io = GetSheetGeneral()->GetIOControls(); io && symbol())
        io->Init(&m_signalLabel, &m_address, &m_ioButton, &m_indexCombo, nullptr, &m_ioName, &symbol()->m_IO);
    loadSize();
    CheckDlgButton(IDC_RESIZABLE, m_resizable ? BST_CHECKED : BST_UNCHECKED);
    UpdateSizeControls();
    UpdateData(FALSE);
}

// Rebuilds everything shown from the object's two names. The display form is kept beside the text
// because CommitName needs it to give letters the user did not touch their original bytes.
void DiaGrDigSymbolGeneral::RefreshNames()
{
    DGrDigSymbol* s = symbol();
    if (!s)
        return;
    m_offStored = s->m_SymbolOff.GetString();
    m_offShown = symbolSheetsDisplayName(m_offStored);
    m_offText = OemTextForControl(m_offShown, &m_offEdit);
    m_onStored = s->m_SymbolOn.GetString();
    m_onShown = symbolSheetsDisplayName(m_onStored);
    m_onText = OemTextForControl(m_onShown, &m_onEdit);
    // SetWindowText on an edit sends EN_CHANGE before it returns. While the counter is raised,
    // OnCommand ignores that, so the refresh does not commit its own text.
    ++m_refreshing;
    // Without a window the members are still brought up to date; the edits are just left out.
    if (m_offEdit.IsWindow())
        m_offEdit.SetWindowText(m_offText.c_str());
    if (m_onEdit.IsWindow())
        m_onEdit.SetWindowText(m_onText.c_str());
    --m_refreshing;
    m_previewed = m_current == ON ? m_onStored : m_offStored;
    DrawPreview();
}

void DiaGrDigSymbolGeneral::DrawPreview() { m_preview.SetSymbol(m_previewed); }

// Runs on each change the user makes to an edit: the text is fetched, turned into a stored name
// and put into the object. If the exchange fails, the object stays as it was.
void DiaGrDigSymbolGeneral::CommitName(int which)
{
    DGrDigSymbol* s = symbol();
    if (!s || !UpdateData(TRUE))
        return;
    CVOXEditOem& edit = which == ON ? m_onEdit : m_offEdit;
    const CString stored =
        symbolSheetsStored(which == ON ? m_onText : m_offText, &edit, which == ON ? m_onShown : m_offShown);
    CString& kept = which == ON ? m_onStored : m_offStored;
    if (which == ON) {
        s->m_SymbolOn.FromString(stored);
        // Read back from the field instead of keeping stored, so the page holds what the field
        // made of it.
        kept = s->m_SymbolOn.GetString();
    } else {
        s->m_SymbolOff.FromString(stored);
        kept = s->m_SymbolOff.GetString();
    }
    // The member follows the field; the edit keeps what is being typed.
    (which == ON ? m_onText : m_offText) = symbolSheetsDisplay(kept, &edit);
    m_previewed = kept;
    DrawPreview();
}

// The side that gets the focus becomes the one previewed, picked and cleared. The names are then
// set again from the object, replacing whatever UpdateData(TRUE) fetched for them.
void DiaGrDigSymbolGeneral::setFocusTo(int which)
{
    m_current = which;
    UpdateData(TRUE);
    RefreshNames();
}

void DiaGrDigSymbolGeneral::SelectSymbol()
{
    DGrDigSymbol* s = symbol();
    CString chosen;
    // The picker opens on the previewed name, and the choice goes to the side that last had the
    // focus. The object is written before RefreshNames, which reads it; a cancelled pick changes
    // nothing and just redraws.
    if (s && symbolSheetsPick(m_previewed, chosen)) {
        if (m_current == ON)
            s->m_SymbolOn.FromString(chosen);
        else
            s->m_SymbolOff.FromString(chosen);
        RefreshNames();
        MarkModified(1);
    }
    DrawPreview();
}

// Acts on the side that last had the focus, which is OFF until the ON edit has been entered.
void DiaGrDigSymbolGeneral::ClearSymbol()
{
    DGrDigSymbol* s = symbol();
    if (!s)
        return;
    if (m_current == ON)
        s->m_SymbolOn.FromString("");
    else
        s->m_SymbolOff.FromString("");
    RefreshNames();
}

// Uses the stored names, not the edit texts, because those may be display names in another code
// page.
std::unique_ptr<DGrObject> DiaGrDigSymbolGeneral::makeSizedObject() const
{
    auto sized = std::make_unique<DGrDigSymbol>();
    sized->m_SymbolOff.FromString(m_offStored);
    sized->m_SymbolOn.FromString(m_onStored);
    return sized;
}

// The names are read from the object, not from the edits, because CommitName has already stored
// changes as they were typed.
void DiaGrDigSymbolGeneral::BeforeStore()
{
    RefreshNames();
    ApplySize();
}

BOOL DiaGrDigSymbolGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CIOControls* io = GetSheetGeneral() ? GetSheetGeneral()->GetIOControls() : nullptr;
        io && io->GetAddressEdit() == &m_address)
        io->OnCommand(wParam, lParam);
    const int id = symbolSheetsId(wParam);
    const UINT code = symbolSheetsCode(wParam);
    // Notifications raised by RefreshNames itself are skipped here. Leaving an edit refreshes it,
    // so a typed name gives way to the display name of what was stored.
    if ((id == IDC_OFF || id == IDC_ON) && !m_refreshing) {
        const int which = id == IDC_ON ? ON : OFF;
        if (code == EN_SETFOCUS)
            setFocusTo(which);
        else if (code == EN_KILLFOCUS)
            RefreshNames();
        else if (code == EN_CHANGE)
            CommitName(which);
    } else if (id == IDC_RESIZABLE && code == BN_CLICKED) {
        OnResizableClicked();
        return TRUE;
    } else if ((id == IDC_SELECT && code == BN_CLICKED) || (UINT(id) == ID_SELECT_SYMBOL && lParam == 0)) {
        // Reached from the button and from the menu command; an lParam of 0 marks a command that
        // did not come from a control.
        SelectSymbol();
        return TRUE;
    } else if (UINT(id) == ID_CLEAR_SYMBOL && lParam == 0) {
        ClearSymbol();
        return TRUE;
    }
    return DiaGrSymbolSizePage::OnCommand(wParam, lParam);
}

// ---- the static symbol's General page ----

DiaGrStaticSymbolGeneral::DiaGrStaticSymbolGeneral() : DiaGrSymbolSizePage(IDD, IDS_GENERAL_PAGE, true) {}

DGrStaticSymbol* DiaGrStaticSymbolGeneral::symbol() const { return dynamic_cast<DGrStaticSymbol*>(edited()); }

void DiaGrStaticSymbolGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrSymbolSizePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SYMBOL, m_edit);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    DDX_Text(dx, IDC_SYMBOL, m_text);
    DDX_Check(dx, IDC_DYNAMIC, m_dynamic);
    exchangeSize(dx);
}

// The size is loaded first because RefreshSymbol ends by sending the members, width and height
// included, to the controls.
void DiaGrStaticSymbolGeneral::InitControls()
{
    InitBindings(this);
    loadSize();
    RefreshSymbol();
}

// The dynamic box needs both scaling and support for dynamic bitmaps; the base class handles the
// rest.
void DiaGrStaticSymbolGeneral::UpdateSizeControls()
{
    Terminal* terminal = GetTerminal();
    enable(IDC_DYNAMIC, ScalesSymbols() && terminal && terminal->SupportsDynamicBitmaps());
    DiaGrSymbolSizePage::UpdateSizeControls();
}

// Derives both check states from the current text and the object's sizes, so m_text must be up to
// date before the call.
void DiaGrStaticSymbolGeneral::syncChecks()
{
    DGrStaticSymbol* s = symbol();
    const bool scales = ScalesSymbols();
    CString upper = OemTextFromControl(m_text, &m_edit);
    upper.MakeUpper();
    const int length = upper.GetLength();
    // Five characters mean at least one before the extension: "A.BMP" compares from offset 1 and
    // matches, while ".BMP" alone is no file name. The length test also keeps the offset from
    // going negative.
    m_dynamic = scales && length >= 5 && std::strcmp(upper.c_str() + length - 4, ".BMP") == 0 ? 1 : 0;
    // A bitmap file counts as resizable even when the object holds no size yet.
    m_resizable = scales && ((s && (s->GetXSize() || s->GetYSize())) || m_dynamic) ? 1 : 0;
    if (IsWindow()) {
        CheckDlgButton(IDC_DYNAMIC, m_dynamic ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_RESIZABLE, m_resizable ? BST_CHECKED : BST_UNCHECKED);
    }
    // Comes after the boxes are set, since it enables the size edits by their state.
    UpdateSizeControls();
}

// Puts the stored name into m_text unconverted at first, because syncChecks judges a bitmap by
// that text. A name that turns out not to be one is then replaced by its display name.
void DiaGrStaticSymbolGeneral::RefreshSymbol()
{
    DGrStaticSymbol* s = symbol();
    if (!s)
        return;
    m_stored = s->m_Symbol.GetString();
    m_textShown = m_stored;
    m_text = OemTextForControl(m_textShown, &m_edit);
    syncChecks();
    if (!m_dynamic) {
        m_textShown = symbolSheetsDisplayName(m_stored);
        m_text = OemTextForControl(m_textShown, &m_edit);
    }
    // UpdateData(FALSE) sets the edit and so raises EN_CHANGE; the counter keeps that from
    // reaching CommitText.
    ++m_refreshing;
    UpdateData(FALSE);
    --m_refreshing;
    m_preview.SetSymbol(m_stored);
}

// Stores the text while it is being typed. syncChecks decides the route: "logo.bmp" is stored as
// the file name "LOGO.BMP", while a text not ending in ".BMP" is looked up as a symbol name. The
// edit is not rewritten, so the typing is not disturbed.
void DiaGrStaticSymbolGeneral::CommitText()
{
    DGrStaticSymbol* s = symbol();
    if (!s || !UpdateData(TRUE))
        return;
    syncChecks();
    if (m_dynamic) {
        CString file = OemTextFromControl(m_text, &m_edit, m_textShown);
        file.MakeUpper();
        s->m_Symbol.FromString(file);
        m_stored = s->m_Symbol.GetString();
    } else {
        s->m_Symbol.FromString(symbolSheetsStored(m_text, &m_edit, m_textShown));
        m_stored = s->m_Symbol.GetString();
        m_text = symbolSheetsDisplay(m_stored, &m_edit);
    }
    m_preview.SetSymbol(m_stored);
}

// Switches between a symbol and a bitmap file by changing the extension in the edit, then commits
// the result. Switching on also checks the resizable box; switching off leaves it checked while
// the object has a size.
void DiaGrStaticSymbolGeneral::OnDynamicClicked()
{
    DGrStaticSymbol* s = symbol();
    const bool on = checked(IDC_DYNAMIC);
    m_resizable = ScalesSymbols() && ((s && (s->GetXSize() || s->GetYSize())) || on) ? 1 : 0;
    CheckDlgButton(IDC_RESIZABLE, m_resizable ? BST_CHECKED : BST_UNCHECKED);
    m_dynamic = on ? 1 : 0;
    UpdateSizeControls();
    CString text = m_edit.GetWindowText();
    text.MakeUpper();
    // Cuts at the first dot: "logo.gif" becomes "LOGO" and, when switched on, "LOGO.BMP"; "A.B.C"
    // keeps just "A". An empty edit becomes ".BMP", which syncChecks does not take for a file, so
    // it clears the box again.
    const int dot = text.Find('.');
    if (dot >= 0)
        text = text.Left(dot);
    if (on)
        text += ".BMP";
    // The change notification is held back and CommitText called once by hand, after the new text
    // is complete.
    ++m_refreshing;
    m_edit.SetWindowText(text.c_str());
    --m_refreshing;
    CommitText();
}

void DiaGrStaticSymbolGeneral::SelectSymbol()
{
    DGrStaticSymbol* s = symbol();
    CString chosen;
    // The object is written first and RefreshSymbol reads it, which also brings the two boxes into
    // line with the chosen name.
    if (s && symbolSheetsPick(m_stored, chosen)) {
        s->m_Symbol.FromString(chosen);
        RefreshSymbol();
        MarkModified(1);
    }
    m_preview.SetSymbol(m_stored);
}

void DiaGrStaticSymbolGeneral::ClearSymbol()
{
    if (DGrStaticSymbol* s = symbol()) {
        s->m_Symbol.FromString("");
        RefreshSymbol();
    }
}

std::unique_ptr<DGrObject> DiaGrStaticSymbolGeneral::makeSizedObject() const
{
    auto sized = std::make_unique<DGrStaticSymbol>();
    sized->m_Symbol.FromString(m_stored);
    return sized;
}

// The size must be applied first. RefreshSymbol recomputes m_resizable from the object's sizes: if
// the object holds 40 by 30 and the user has unchecked the box, refreshing first would switch it
// on again, whereas ApplySize clears the sizes beforehand.
void DiaGrStaticSymbolGeneral::BeforeStore()
{
    ApplySize();
    RefreshSymbol();
}

BOOL DiaGrStaticSymbolGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = symbolSheetsId(wParam);
    const UINT code = symbolSheetsCode(wParam);
    // An edit change goes on to the base class after the commit, while the clicks and menu
    // commands below end here.
    if (id == IDC_SYMBOL && code == EN_CHANGE && !m_refreshing) {
        CommitText();
    } else if (id == IDC_DYNAMIC && code == BN_CLICKED) {
        OnDynamicClicked();
        return TRUE;
    } else if (id == IDC_RESIZABLE && code == BN_CLICKED) {
        OnResizableClicked();
        return TRUE;
    } else if ((id == IDC_SELECT && code == BN_CLICKED) || (UINT(id) == ID_SELECT_SYMBOL && lParam == 0)) {
        SelectSymbol();
        return TRUE;
    } else if (UINT(id) == ID_CLEAR_SYMBOL && lParam == 0) {
        ClearSymbol();
        return TRUE;
    }
    return DiaGrSymbolSizePage::OnCommand(wParam, lParam);
}

// ---- the multiple symbol's General page ----

namespace {

// The virtual-key code that LVN_KEYDOWN reports for the Delete key.
constexpr WORD kSymbolSheetsDeleteKey = 0x2E;

} // namespace

DiaGrMultiSymbolGeneral::DiaGrMultiSymbolGeneral() : DiaGrSymbolSizePage(IDD, IDS_GENERAL_PAGE, true) {}

DGrMultiSymbol* DiaGrMultiSymbolGeneral::symbol() const { return dynamic_cast<DGrMultiSymbol*>(edited()); }

// The encoder's count is clamped to 0 through kSymbols, so a row number below it is a valid index
// into m_Symbol. Without an encoder the list stays empty.
int DiaGrMultiSymbolGeneral::EntryCount()
{
    TOGrMultiSymbol* encoder = GetCurrentGrMultiSymbolEncoder();
    return encoder ? std::clamp(encoder->GetSymbolCount(), 0, int(DGrMultiSymbol::kSymbols)) : 0;
}

void DiaGrMultiSymbolGeneral::DoDataExchange(CDataExchange* dx)
{
    DiaGrSymbolSizePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SIGNAL_LABEL, m_signalLabel);
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_IO_BUTTON, m_ioButton);
    DDX_Control(dx, IDC_INDEX, m_indexCombo);
    DDX_Control(dx, IDC_DATATYPE, m_typeCombo);
    DDX_Control(dx, IDC_IO_NAME, m_ioName);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_PREVIEW, m_preview);
    exchangeSize(dx);
}

// Builds the list in a fixed order: columns, then rows, then the names, because the texts go into
// rows that must exist. Row numbers equal the symbol indices and start at 0. The columns are
// inserted anew on each call, so it should run once per window.
void DiaGrMultiSymbolGeneral::InitControls()
{
    InitBindings(this);
    DGrMultiSymbol* s = symbol();
    if (CIOControls* io = GetSheetGeneral()->GetIOControls(); io && s)
        io->Init(&m_signalLabel, &m_address, &m_ioButton, &m_indexCombo,
                 DiaGrGeneralPage::DataTypeChoice() ? &m_typeCombo : nullptr, &m_ioName, &s->m_IO);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, LoadResString(IDS_SYMBOL_NO).c_str(), LVCFMT_LEFT, kNumberWidth);
    m_list.InsertColumn(1, LoadResString(IDS_SYMBOL_PALETTE).c_str(), LVCFMT_LEFT, kSymbolWidth);
    for (int i = 0; i < EntryCount(); ++i)
        m_list.InsertItem(i, FormatString("%u", unsigned(i)).c_str());
    FillSymbolColumn();
    m_list.SelectSingle(0);
    loadSize();
    UpdateData(FALSE);
    UpdateSizeControls();
    PreviewSelected();
}

// Bounded by the rows and by the array, so a shorter list or none is no problem.
void DiaGrMultiSymbolGeneral::FillSymbolColumn()
{
    DGrMultiSymbol* s = symbol();
    if (!s)
        return;
    for (int i = 0; i < m_list.GetItemCount() && i < DGrMultiSymbol::kSymbols; ++i)
        m_list.SetItemText(i, 1, symbolSheetsDisplay(s->m_Symbol[i].GetString(), &m_list).c_str());
}

// Gives -1 without a window, without a selection or for a row past EntryCount; callers must test
// before using it as an index.
int DiaGrMultiSymbolGeneral::selectedEntry()
{
    const int row = m_list.IsWindow() ? m_list.GetSingleSelection() : -1;
    return row >= 0 && row < EntryCount() ? row : -1;
}

// With no usable row the preview is set to a default CString instead of keeping the last symbol.
void DiaGrMultiSymbolGeneral::PreviewSelected()
{
    DGrMultiSymbol* s = symbol();
    const int row = selectedEntry();
    m_previewed = s && row >= 0 ? s->m_Symbol[row].GetString() : CString();
    m_preview.SetSymbol(m_previewed);
}

void DiaGrMultiSymbolGeneral::SelectSymbol()
{
    DGrMultiSymbol* s = symbol();
    const int row = selectedEntry();
    CString chosen;
    // A valid row is required before the picker opens; the tests run left to right, so m_Symbol is
    // not indexed with -1.
    if (s && row >= 0 && symbolSheetsPick(s->m_Symbol[row].GetString(), chosen)) {
        s->m_Symbol[row].FromString(chosen);
        FillSymbolColumn();
        MarkModified(1);
    }
    PreviewSelected();
}

void DiaGrMultiSymbolGeneral::ClearSymbol()
{
    DGrMultiSymbol* s = symbol();
    const int row = selectedEntry();
    if (!s || row < 0)
        return;
    s->m_Symbol[row].FromString("");
    FillSymbolColumn();
    PreviewSelected();
    MarkModified(1);
}

// The delete entry is greyed when no row is selected or its name is already empty. Both commands
// return to this page's OnCommand with lParam 0, where the button's SelectSymbol is shared.
void DiaGrMultiSymbolGeneral::ShowListMenu()
{
    DGrMultiSymbol* s = symbol();
    const int row = selectedEntry();
    const bool clearable = s && row >= 0 && !s->m_Symbol[row].GetString().IsEmpty();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (clearable ? 0u : UINT(MF_GRAYED)), ID_CLEAR_SYMBOL,
                    LoadResString(IDS_DELETE_SYMBOL_ENTRY).c_str());
    menu.AppendMenu(MF_STRING, ID_SELECT_SYMBOL, LoadResString(IDS_SELECT_FILE_START).c_str());
    menu.SetDefaultItem(ID_SELECT_SYMBOL);
    CPoint at;
    // The cursor position is in screen coordinates, which TrackPopupMenu expects.
    GetCursorPos(&at);
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

// Copies the whole array, not just the rows listed, so the scratch object is measured with the
// same names as the edited one.
std::unique_ptr<DGrObject> DiaGrMultiSymbolGeneral::makeSizedObject() const
{
    auto sized = std::make_unique<DGrMultiSymbol>();
    if (DGrMultiSymbol* s = symbol())
        for (int i = 0; i < DGrMultiSymbol::kSymbols; ++i)
            sized->m_Symbol[i].FromString(s->m_Symbol[i].GetString());
    return sized;
}

// The address group sees a command first, provided it holds this page's edit; the page then
// handles its own commands whatever the group answered.
BOOL DiaGrMultiSymbolGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CIOControls* io = GetSheetGeneral() ? GetSheetGeneral()->GetIOControls() : nullptr;
        io && io->GetAddressEdit() == &m_address)
        io->OnCommand(wParam, lParam);
    const int id = symbolSheetsId(wParam);
    const UINT code = symbolSheetsCode(wParam);
    if (id == IDC_RESIZABLE && code == BN_CLICKED) {
        OnResizableClicked();
        return TRUE;
    }
    if ((id == IDC_SELECT && code == BN_CLICKED) || (UINT(id) == ID_SELECT_SYMBOL && lParam == 0)) {
        SelectSymbol();
        return TRUE;
    }
    if (UINT(id) == ID_CLEAR_SYMBOL && lParam == 0) {
        ClearSymbol();
        return TRUE;
    }
    return DiaGrSymbolSizePage::OnCommand(wParam, lParam);
}

// Handles notifications from the list and leaves those of other controls to the base class.
BOOL DiaGrMultiSymbolGeneral::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && int(header->idFrom) == IDC_LIST) {
        switch (header->code) {
        case OELN_SELCHANGED:
            PreviewSelected();
            return TRUE;
        case NM_DBLCLK:
            SelectSymbol();
            return TRUE;
        case NM_RCLICK:
            ShowListMenu();
            return TRUE;
        case LVN_KEYDOWN:
            // The structure behind lParam depends on the code, so this cast holds for LVN_KEYDOWN
            // alone. Other keys go on to the base class.
            if (reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == kSymbolSheetsDeleteKey) {
                ClearSymbol();
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return DiaGrSymbolSizePage::OnNotify(wParam, lParam, result);
}

// ---- the multiple symbol's move page ----

DiaGrMultiSymbolDynamics::DiaGrMultiSymbolDynamics(CIOControls* move, CIOControls* moveY)
    : CPropertyPageGeneral(IDD, IDS_FUNC_DYNAMICS), m_move(move), m_moveY(moveY)
{
}

DGrMultiSymbol* DiaGrMultiSymbolDynamics::symbol() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? dynamic_cast<DGrMultiSymbol*>(sheet->GetEditedObject()) : nullptr;
}

void DiaGrMultiSymbolDynamics::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    // Row 0 is the first move signal and row 1 the Y signal; the same index selects the label,
    // edit, button, type and name members.
    const int ids[2][5] = {{IDC_MOVE_LABEL, IDC_MOVE, IDC_MOVE_BUTTON, IDC_MOVE_TYPE, IDC_MOVE_NAME},
                           {IDC_MOVE_Y_LABEL, IDC_MOVE_Y, IDC_MOVE_Y_BUTTON, IDC_MOVE_Y_TYPE, IDC_MOVE_Y_NAME}};
    for (int k = 0; k < 2; ++k) {
        DDX_Control(dx, ids[k][0], m_label[k]);
        DDX_Control(dx, ids[k][1], m_edit[k]);
        DDX_Control(dx, ids[k][2], m_button[k]);
        DDX_Control(dx, ids[k][3], m_type[k]);
        DDX_Control(dx, ids[k][4], m_name[k]);
    }
    // The label's text is exchanged too, because InitControls chooses its wording.
    DDX_Text(dx, IDC_MOVE_LABEL, m_moveLabel);
}

void DiaGrMultiSymbolDynamics::InitControls()
{
    InitBindings(this);
    DGrMultiSymbol* s = symbol();
    if (!s)
        return;
    const bool types = DiaGrGeneralPage::DataTypeChoice() != 0;
    m_move->Init(&m_label[0], &m_edit[0], &m_button[0], nullptr, types ? &m_type[0] : nullptr, &m_name[0],
                 &s->m_IOMove);
    m_moveY->Init(&m_label[1], &m_edit[1], &m_button[1], nullptr, types ? &m_type[1] : nullptr, &m_name[1],
                  &s->m_IOMoveY);
    // The label names the X direction when the terminal also has a Y signal; with a single signal
    // it stays general.
    m_moveLabel = LoadResString(s->m_IOMoveY.IsSupportedByTerminal() ? IDS_MOVE_X_SIGNAL : IDS_MOVE_SIGNAL);
    UpdateData(FALSE);
}

// Checks the move signal before the Y signal and stops at the first failure, which m_failed
// remembers for FocusResultControl. Returns 1 when both pass, 0 otherwise. Without a window the
// groups are first attached to the fields with null controls, so the stored signals can be
// checked.
int DiaGrMultiSymbolDynamics::Validate(CPropertySheetGeneral*, PageValidationResult& result)
{
    DGrMultiSymbol* s = symbol();
    if (!IsWindow() && s) {
        m_move->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &s->m_IOMove);
        m_moveY->Attach(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &s->m_IOMoveY);
    }
    m_move->UpdateData(1);
    m_moveY->UpdateData(1);
    m_failed = nullptr;
    for (CIOControls* g : {m_move, m_moveY}) {
        if (!g->ValidateWithFocus()) {
            g->UpdateData(1);
            m_failed = g;
            result.SetControl(g->GetAddressEdit());
            return 0;
        }
    }
    return 1;
}

// A group attached without controls may have no address edit, so the pointer and its window are
// tested before the focus is set; otherwise the base class decides.
void DiaGrMultiSymbolDynamics::FocusResultControl(PageValidationResult& result)
{
    if (m_failed && m_failed->GetAddressEdit() && m_failed->GetAddressEdit()->IsWindow())
        m_failed->GetAddressEdit()->SetFocus();
    else
        CPropertyPageGeneral::FocusResultControl(result);
}

BOOL DiaGrMultiSymbolDynamics::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The Y group gets the command when the first group did not take it; the base class sees it in
    // both cases.
    if (!m_move->OnCommand(wParam, lParam))
        m_moveY->OnCommand(wParam, lParam);
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// ---- the sheets ----

DiaGrDigSymbol::DiaGrDigSymbol(DBase* object) : ObjectSheet(IDS_GR_DIGITAL_SYMBOL, object, kIOGroup)
{
    // The access page's bindings point into this copy.
    auto* s = copy<DGrDigSymbol>();
    AddPage(general = new DiaGrDigSymbolGeneral());
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    bindInput(access, &s->m_Man);
    bindLevel(access, &s->m_SecurityLevel);
}

void DiaGrDigSymbol::WriteBackFirst() { general->ApplySize(); }

// Passes 0 where the other two sheets pass kIOGroup, since its General page has no signal to edit.
DiaGrStaticSymbol::DiaGrStaticSymbol(DBase* object) : ObjectSheet(IDS_GR_STATIC_SYMBOL, object, 0)
{
    AddPage(general = new DiaGrStaticSymbolGeneral());
    addDynamicsPage();
}

void DiaGrStaticSymbol::WriteBackFirst() { general->ApplySize(); }

DiaGrMultiSymbol::DiaGrMultiSymbol(DBase* object) : ObjectSheet(IDS_GR_MULTI_SYMBOL, object, kIOGroup)
{
    auto* s = copy<DGrMultiSymbol>();
    AddPage(general = new DiaGrMultiSymbolGeneral());
    addDynamicsPage();
    // The sheet adds its own move page when addDynamicsPage produced none and the terminal
    // supports at least one of the two move signals. Elsewhere move is tested for null, so it must
    // stay null when this page is not added.
    if (!GetDynamicsPage() && (s->m_IOMoveY.IsSupportedByTerminal() || s->m_IOMove.IsSupportedByTerminal()))
        AddPage(move = new DiaGrMultiSymbolDynamics(&m_move, &m_moveY));
}

// m_move and m_moveY are destroyed before the base destructor runs, so the window cannot be left
// to it.
DiaGrMultiSymbol::~DiaGrMultiSymbol()
{
    // The pages go with the window, before the groups they point at.
    if (IsWindow())
        DestroyWindow();
}

void DiaGrMultiSymbol::WriteBackFirst() { general->ApplySize(); }

// Without the move page the two groups were never tied to the copy's fields, so there is nothing
// to write back.
void DiaGrMultiSymbol::WriteBackExtra()
{
    if (move) {
        m_move.UpdateData(1);
        m_moveY.UpdateData(1);
    }
}

namespace {

// One factory for the three sheets; each instance has the same signature and so fits the table's
// function pointer.
template <class Sheet>
std::unique_ptr<CDialog> symbolSheetMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

// Built once on the first call; the returned reference stays valid until the program ends.
const std::vector<ObjectSheetEntry>& SymbolSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {
        {"DiaGrDigSymbol", &symbolSheetMake<DiaGrDigSymbol>},
        {"DiaGrStaticSymbol", &symbolSheetMake<DiaGrStaticSymbol>},
        {"DiaGrMultiSymbol", &symbolSheetMake<DiaGrMultiSymbol>},
    };
    return table;
}
