#include "ui/sheets/DiaGrSymbolSheets.h"

#include "platform/base/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrSymbols.h"
#include "terminals/Terminal.h"
#include "ui/framework/OemText.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheetTable.h"

#include "strings/keysandsymbols.h"
#include "strings/sheets.h"

#include <cstring>

IMPLEMENT_DYNAMIC(DiaGrSymbolSizePage, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrDigSymbolGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrStaticSymbolGeneral, DiaGrSymbolSizePage)
IMPLEMENT_DYNAMIC(DiaGrDigSymbol, ObjectSheet)
IMPLEMENT_DYNAMIC(DiaGrStaticSymbol, ObjectSheet)

namespace {

UINT symbolSheetsCode(WPARAM wParam) { return UINT((wParam >> 16) & 0xFFFF); }
int symbolSheetsId(WPARAM wParam) { return int(wParam & 0xFFFF); }

// The display name of a stored name as the control shows it.
CString symbolSheetsDisplay(const CString& stored, const CWnd* control)
{
    DSymbolContainer* symbols = GetSymbolContainer();
    return OemTextForControl(symbols ? symbols->GetSymbolDisplayText(stored) : stored, control);
}

// The stored name of what the control shows; empty for no symbol.
CString symbolSheetsStored(const CString& shown, const CWnd* control)
{
    DSymbolContainer* symbols = GetSymbolContainer();
    return symbols ? symbols->GetSymbolName(OemTextFromControl(shown, control)) : CString();
}

// Runs the symbol picker on a stored name; on OK the stored name of the
// symbol chosen.
bool symbolSheetsPick(const CString& stored, CString& chosen)
{
    DSymbolContainer* symbols = GetSymbolContainer();
    if (!symbols)
        return false;
    CSymbolSelect picker(OemToAnsi(symbols->GetSymbolDisplayText(stored).c_str()));
    if (picker.DoModal() != IDOK)
        return false;
    chosen = symbols->GetSymbolName(AnsiToOem(picker.GetSelectedName().c_str()));
    return true;
}

} // namespace

// ---- the size ----

DiaGrSymbolSizePage::DiaGrSymbolSizePage(UINT templateId, UINT captionId, bool rangeChecked)
    : CPropertyPageGeneral(templateId, captionId), m_rangeChecked(rangeChecked)
{
}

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

DGrDynResize* DiaGrSymbolSizePage::resized() const { return dynamic_cast<DGrDynResize*>(edited()); }

void DiaGrSymbolSizePage::enable(int id, bool on)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool DiaGrSymbolSizePage::checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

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
    DDX_Check(dx, IDC_RESIZABLE, m_resizable);
    // The range is the display's while the sizes are the user's to set.
    const bool judged = m_rangeChecked && ScalesSymbols() && m_resizable;
    DDX_Text(dx, IDC_X_SIZE, m_width);
    if (judged)
        DDV_MinMaxUInt(dx, m_width, 2, unsigned(GetDisplayWidth()));
    DDX_Text(dx, IDC_Y_SIZE, m_height);
    if (judged)
        DDV_MinMaxUInt(dx, m_height, 2, unsigned(GetDisplayHeight()));
}

void DiaGrSymbolSizePage::UpdateSizeControls()
{
    const bool scales = ScalesSymbols();
    enable(IDC_RESIZABLE, scales && resizableAllowed());
    const bool sized = scales && checked(IDC_RESIZABLE);
    for (int id : {IDC_X_LABEL, IDC_X_SIZE, IDC_Y_LABEL, IDC_Y_SIZE})
        enable(id, sized);
}

void DiaGrSymbolSizePage::ShowNaturalSize()
{
    if (checked(IDC_RESIZABLE))
        return;
    std::unique_ptr<DGrObject> sized = makeSizedObject();
    if (!sized)
        return;
    m_width = unsigned(sized->GetWidth());
    m_height = unsigned(sized->GetHeight());
    SetDlgItemInt(IDC_X_SIZE, int(m_width));
    SetDlgItemInt(IDC_Y_SIZE, int(m_height));
}

void DiaGrSymbolSizePage::OnResizableClicked()
{
    m_resizable = checked(IDC_RESIZABLE) ? 1 : 0;
    UpdateSizeControls();
    ShowNaturalSize();
}

void DiaGrSymbolSizePage::ApplySize()
{
    DGrDynResize* object = resized();
    if (!object)
        return;
    // A page never shown leaves a scaled size as the file held it.
    if (!IsWindow() && ScalesSymbols())
        return;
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

void DiaGrDigSymbolGeneral::RefreshNames()
{
    DGrDigSymbol* s = symbol();
    if (!s)
        return;
    m_offStored = s->m_SymbolOff.GetString();
    m_offText = symbolSheetsDisplay(m_offStored, &m_offEdit);
    m_onStored = s->m_SymbolOn.GetString();
    m_onText = symbolSheetsDisplay(m_onStored, &m_onEdit);
    ++m_refreshing;
    if (m_offEdit.IsWindow())
        m_offEdit.SetWindowText(m_offText.c_str());
    if (m_onEdit.IsWindow())
        m_onEdit.SetWindowText(m_onText.c_str());
    --m_refreshing;
    m_previewed = m_current == ON ? m_onStored : m_offStored;
    DrawPreview();
}

void DiaGrDigSymbolGeneral::DrawPreview() { m_preview.SetSymbol(m_previewed); }

void DiaGrDigSymbolGeneral::CommitName(int which)
{
    DGrDigSymbol* s = symbol();
    if (!s || !UpdateData(TRUE))
        return;
    CVOXEditOem& edit = which == ON ? m_onEdit : m_offEdit;
    const CString stored = symbolSheetsStored(which == ON ? m_onText : m_offText, &edit);
    CString& kept = which == ON ? m_onStored : m_offStored;
    if (which == ON) {
        s->m_SymbolOn.FromString(stored);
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

std::unique_ptr<DGrObject> DiaGrDigSymbolGeneral::makeSizedObject() const
{
    auto sized = std::make_unique<DGrDigSymbol>();
    sized->m_SymbolOff.FromString(m_offStored);
    sized->m_SymbolOn.FromString(m_onStored);
    return sized;
}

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

void DiaGrStaticSymbolGeneral::InitControls()
{
    InitBindings(this);
    loadSize();
    RefreshSymbol();
}

void DiaGrStaticSymbolGeneral::UpdateSizeControls()
{
    Terminal* terminal = GetTerminal();
    enable(IDC_DYNAMIC, ScalesSymbols() && terminal && terminal->SupportsDynamicBitmaps());
    DiaGrSymbolSizePage::UpdateSizeControls();
}

void DiaGrStaticSymbolGeneral::syncChecks()
{
    DGrStaticSymbol* s = symbol();
    const bool scales = ScalesSymbols();
    CString upper = OemTextFromControl(m_text, &m_edit);
    upper.MakeUpper();
    const int length = upper.GetLength();
    m_dynamic = scales && length >= 5 && std::strcmp(upper.c_str() + length - 4, ".BMP") == 0 ? 1 : 0;
    m_resizable = scales && ((s && (s->GetXSize() || s->GetYSize())) || m_dynamic) ? 1 : 0;
    if (IsWindow()) {
        CheckDlgButton(IDC_DYNAMIC, m_dynamic ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_RESIZABLE, m_resizable ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateSizeControls();
}

void DiaGrStaticSymbolGeneral::RefreshSymbol()
{
    DGrStaticSymbol* s = symbol();
    if (!s)
        return;
    m_stored = s->m_Symbol.GetString();
    m_text = OemTextForControl(m_stored, &m_edit);
    syncChecks();
    if (!m_dynamic)
        m_text = symbolSheetsDisplay(m_stored, &m_edit);
    ++m_refreshing;
    UpdateData(FALSE);
    --m_refreshing;
    m_preview.SetSymbol(m_stored);
}

void DiaGrStaticSymbolGeneral::CommitText()
{
    DGrStaticSymbol* s = symbol();
    if (!s || !UpdateData(TRUE))
        return;
    syncChecks();
    if (m_dynamic) {
        CString file = OemTextFromControl(m_text, &m_edit);
        file.MakeUpper();
        s->m_Symbol.FromString(file);
        m_stored = s->m_Symbol.GetString();
    } else {
        s->m_Symbol.FromString(symbolSheetsStored(m_text, &m_edit));
        m_stored = s->m_Symbol.GetString();
        m_text = symbolSheetsDisplay(m_stored, &m_edit);
    }
    m_preview.SetSymbol(m_stored);
}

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
    const int dot = text.Find('.');
    if (dot >= 0)
        text = text.Left(dot);
    if (on)
        text += ".BMP";
    ++m_refreshing;
    m_edit.SetWindowText(text.c_str());
    --m_refreshing;
    CommitText();
}

void DiaGrStaticSymbolGeneral::SelectSymbol()
{
    DGrStaticSymbol* s = symbol();
    CString chosen;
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

void DiaGrStaticSymbolGeneral::BeforeStore()
{
    ApplySize();
    RefreshSymbol();
}

BOOL DiaGrStaticSymbolGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = symbolSheetsId(wParam);
    const UINT code = symbolSheetsCode(wParam);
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

// ---- the sheets ----

DiaGrDigSymbol::DiaGrDigSymbol(DBase* object) : ObjectSheet(IDS_GR_DIGITAL_SYMBOL, object, kIOGroup)
{
    auto* s = copy<DGrDigSymbol>();
    AddPage(general = new DiaGrDigSymbolGeneral());
    AddPage(access = new DiaInputMini(IDS_ACCESS_PAGE));
    addDynamicsPage();
    bindInput(access, &s->m_Man);
    bindLevel(access, &s->m_SecurityLevel);
}

void DiaGrDigSymbol::WriteBackFirst() { general->ApplySize(); }

DiaGrStaticSymbol::DiaGrStaticSymbol(DBase* object) : ObjectSheet(IDS_GR_STATIC_SYMBOL, object, 0)
{
    AddPage(general = new DiaGrStaticSymbolGeneral());
    addDynamicsPage();
}

void DiaGrStaticSymbol::WriteBackFirst() { general->ApplySize(); }

namespace {

template <class Sheet>
std::unique_ptr<CDialog> symbolSheetMake(DBase* object)
{
    return std::make_unique<Sheet>(object);
}

} // namespace

const std::vector<ObjectSheetEntry>& SymbolSheetTable()
{
    static const std::vector<ObjectSheetEntry> table = {
        {"DiaGrDigSymbol", &symbolSheetMake<DiaGrDigSymbol>},
        {"DiaGrStaticSymbol", &symbolSheetMake<DiaGrStaticSymbol>},
    };
    return table;
}
