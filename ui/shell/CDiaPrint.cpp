/*
 * Carries the documentation print choices between the document's options, this dialog's members
 * and its controls. On opening, LoadFromOptions fills the members and the base class's
 * OnInitDialog moves them to the controls through DoDataExchange. OK, "Save Settings" and
 * "Preview" go the other way through StoreToOptions. UpdateEnabled decides from the terminal, the
 * open views and the current ticks what can be used, and runs again whenever a control it depends
 * on changes.
 */
#include "ui/shell/CDiaPrint.h"

#include "docmodel/DocPrintOptions.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "render/TerminalPainter.h"
#include "strings/shell.h"
#include "terminals/Terminal.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDiaPrint, CPrintDialog)

namespace {

// The check boxes and the options they stand for.
struct CheckOption {
    int id;
    int DocPrintOptions::*option;
};
// This table drives loading, storing, data exchange and enabling, so a new yes/no option needs its
// row here. IDC_PRINT_BLOCKS has none because it shares the three-valued PrintAll with the
// interval choice.
constexpr CheckOption kChecks[] = {
    {IDC_PRINT_COVER, &DocPrintOptions::PrintFlyLeaf},
    {IDC_PRINT_CONTENTS, &DocPrintOptions::PrintContents},
    {IDC_PRINT_BLOCK_LIST, &DocPrintOptions::PrintBlockList},
    {IDC_PRINT_DRAW_TERMINAL, &DocPrintOptions::DrawTerminal},
    {IDC_PRINT_ALARMS, &DocPrintOptions::PrintAlarms},
    {IDC_PRINT_FUNCTION_KEYS, &DocPrintOptions::PrintFunctionKeys},
    {IDC_PRINT_LEDS, &DocPrintOptions::PrintLeds},
    {IDC_PRINT_TIME_CHANNELS, &DocPrintOptions::PrintTimeChannels},
    {IDC_PRINT_SETUP, &DocPrintOptions::PrintSetup},
    {IDC_PRINT_SYMBOLS, &DocPrintOptions::PrintSymbol},
    {IDC_PRINT_MESSAGE_LIBRARY, &DocPrintOptions::PrintTextLibrary},
    {IDC_PRINT_PASSWORDS, &DocPrintOptions::PrintPasswords},
    {IDC_PRINT_MACROS, &DocPrintOptions::Macros},
    {IDC_PRINT_DATA_EXCHANGE, &DocPrintOptions::DDX},
    {IDC_PRINT_LOGGERS, &DocPrintOptions::Loggers},
    {IDC_PRINT_TEXT_STRIPS, &DocPrintOptions::PrintTextStrips},
    {IDC_PRINT_FILL_TEXT_STRIPS, &DocPrintOptions::FillTextstripPage},
    {IDC_PRINT_TEST_RESULT, &DocPrintOptions::PrintTestList},
    {IDC_PRINT_NAMES_1, &DocPrintOptions::PrintIONameList},
    {IDC_PRINT_NAMES_2, &DocPrintOptions::PrintIONameList2},
    {IDC_PRINT_NAMES_INTERNAL, &DocPrintOptions::PrintIONameListIntern},
    {IDC_PRINT_XREF, &DocPrintOptions::PrintXRef},
    {IDC_PRINT_XREF_VIEW, &DocPrintOptions::PrintXRefAsView},
    {IDC_PRINT_BLOCK_DIAGRAM, &DocPrintOptions::PrintBlockDiagram},
    {IDC_PRINT_DIAGRAM_VIEW, &DocPrintOptions::PrintBDiaAsView},
    {IDC_PRINT_COMPACT, &DocPrintOptions::PrintCompact},
};

// What "Mark all" and "Mark none" tick or clear.
constexpr int kMarked[] = {
    IDC_PRINT_NAMES_1,       IDC_PRINT_NAMES_2,     IDC_PRINT_NAMES_INTERNAL, IDC_PRINT_BLOCK_LIST,
    IDC_PRINT_XREF,          IDC_PRINT_TEXT_STRIPS, IDC_PRINT_BLOCK_DIAGRAM,  IDC_PRINT_MESSAGE_LIBRARY,
    IDC_PRINT_SETUP,         IDC_PRINT_SYMBOLS,     IDC_PRINT_LEDS,           IDC_PRINT_FUNCTION_KEYS,
    IDC_PRINT_TIME_CHANNELS, IDC_PRINT_ALARMS,      IDC_PRINT_COVER,          IDC_PRINT_CONTENTS,
    IDC_PRINT_PASSWORDS,     IDC_PRINT_TEST_RESULT, IDC_PRINT_BLOCKS,         IDC_PRINT_MACROS,
    IDC_PRINT_DATA_EXCHANGE, IDC_PRINT_LOGGERS};

// Written like the "%d %%" text that LoadFromOptions builds, so a stored scale of 75 matches the
// entry "75 %".
constexpr const char* kScales[] = {"25 %", "50 %", "75 %", "100 %", "150 %", "200 %", "300 %"};

// The names of a controller slot live in the project: its driver does not
// name the addresses itself and no tag server is linked.
bool NamesInProject(int slot, bool needsDriver)
{
    PLCDriver* driver = GetDriver(slot);
    // An empty slot is judged by the caller: slot 1 is asked with needsDriver false and still
    // counts as named in the project, slot 2 with true and does not.
    if (!driver)
        return !needsDriver;
    IONamingDrvInt* naming = GetIONaming(slot);
    return driver->ION_IsIONamingEnabled() == 0 && !(naming && naming->HasLink());
}

} // namespace

CDiaPrint::CDiaPrint(CWnd* parent)
    : CPrintDialog(FALSE,
                   PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_HIDEPRINTTOFILE |
                       PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK,
                   parent)
{
    m_pd.printTemplate = IDD_PRINT_PROJECT;
    // Points at the document's own options, not a copy. Without a document root it stays null;
    // StoreToOptions then fails, so OK does not close the dialog.
    if (DMain* main = GetMain())
        m_options = &main->GetPrintOptions();
}

// Most boxes depend on the terminal having an encoder for that kind of data, so without a terminal
// they are unsupported. An id not listed here counts as supported, so a box that depends on the
// terminal needs its own case.
bool CDiaPrint::IsSupported(int id) const
{
    Terminal* t = GetTerminal();
    switch (id) {
    case IDC_PRINT_BLOCK_LIST:
    case IDC_PRINT_BLOCKS:
        return t && t->GetBlockEncoder();
    case IDC_PRINT_DRAW_TERMINAL:
        return t && t->GetGraphicBlockEncoder();
    case IDC_PRINT_ALARMS:
        return t && t->GetAlarmEncoder();
    case IDC_PRINT_FUNCTION_KEYS:
        return t && t->GetKeyEncoder();
    case IDC_PRINT_LEDS:
        return t && t->GetLEDEncoder();
    case IDC_PRINT_TIME_CHANNELS:
        return t && t->GetTimeChannelEncoder();
    case IDC_PRINT_SETUP:
        return t && t->GetSetupEncoder();
    case IDC_PRINT_SYMBOLS:
        return t && t->GetSymbolEncoder();
    case IDC_PRINT_MESSAGE_LIBRARY:
        return t && t->GetTextLibraryTableEncoder();
    case IDC_PRINT_PASSWORDS:
        return t && t->GetPasswordEncoder();
    case IDC_PRINT_MACROS:
        return t && t->GetMacroEventContainerEncoder();
    case IDC_PRINT_DATA_EXCHANGE:
        return t && t->GetDDXEncoder();
    case IDC_PRINT_LOGGERS:
        return t && t->GetLoggerEncoder();
    case IDC_PRINT_TEXT_STRIPS: {
        // The text strips belong to the front-panel picture; a touch panel
        // has none to print.
        TerminalPainter* painter = t ? t->GetPainter() : nullptr;
        return painter && !painter->GetStrips().empty();
    }
    case IDC_PRINT_NAMES_1:
        return NamesInProject(1, false);
    case IDC_PRINT_NAMES_2:
        return NamesInProject(2, true);
    case IDC_PRINT_NAMES_INTERNAL:
        return t && t->HasBuiltInDriverSlot();
    default:
        return true;
    }
}

bool CDiaPrint::IsViewOpen(int kind) const { return FindView(kind, -1) != nullptr; }

void CDiaPrint::LoadFromOptions()
{
    if (!m_options)
        return;
    const DocPrintOptions& o = *m_options;
    // An unsupported box starts cleared whatever the option says, and a later store writes that 0
    // into the options.
    for (const CheckOption& c : kChecks)
        m_checks[c.id] = o.*c.option && IsSupported(c.id) ? 1 : 0;
    m_checks[IDC_PRINT_BLOCKS] = o.PrintAll != 0 && IsSupported(IDC_PRINT_BLOCKS) ? 1 : 0;
    // PrintAll is 0 for no blocks, 1 for all and 2 for an interval. A stored 2 ticks the blocks
    // box and sets m_interval to 1, which StoreToOptions turns back into 2.
    m_interval = o.PrintAll != 0 && o.PrintAll != 1 ? 1 : 0;
    m_from = unsigned(o.PrintFrom);
    m_to = unsigned(o.PrintTo);
    // A scale of 0 means fit to page; the text still gets "100 %", so the user has a value to
    // start from when switching to a scale.
    m_scaleChoice = o.BlockDiagramScale != 0 ? 1 : 0;
    if (o.BlockDiagramScale != 0)
        m_scaleText.Format("%d %%", o.BlockDiagramScale);
    else
        m_scaleText = "100 %";
}

bool CDiaPrint::StoreToOptions()
{
    // The controls are read first, so a refused value returns before any option has changed.
    if (!UpdateData(TRUE) || !m_options)
        return false;
    DocPrintOptions& o = *m_options;
    for (const CheckOption& c : kChecks)
        o.*c.option = m_checks[c.id];
    o.PrintAll = !m_checks[IDC_PRINT_BLOCKS] ? 0 : m_interval == 1 ? 2 : 1;
    o.PrintFrom = int(m_from);
    o.PrintTo = int(m_to);
    int scale = 100;
    // Reads the leading number and ignores the rest: "75 %" gives 75. Text that does not start
    // with a number leaves the 100 set above.
    if (m_scaleChoice == 1)
        std::sscanf(m_scaleText.c_str(), "%d", &scale);
    o.BlockDiagramScale = m_scaleChoice == 1 ? scale : 0;
    return true;
}

void CDiaPrint::DoDataExchange(CDataExchange* dx)
{
    CPrintDialog::DoDataExchange(dx);
    for (const CheckOption& c : kChecks)
        DDX_Check(dx, c.id, m_checks[c.id]);
    DDX_Check(dx, IDC_PRINT_BLOCKS, m_checks[IDC_PRINT_BLOCKS]);
    // The radio value is the index within the group that starts at the given button: 0 for
    // IDC_PRINT_ALL, 1 for IDC_PRINT_INTERVAL.
    DDX_Radio(dx, IDC_PRINT_ALL, m_interval);
    DDX_Text(dx, IDC_PRINT_FROM, m_from);
    // Each range check directly follows the exchange of its own field, because a refusal is
    // reported on the control exchanged last.
    DDV_MinMaxUInt(dx, m_from, 0, 999);
    DDX_Text(dx, IDC_PRINT_TO, m_to);
    DDV_MinMaxUInt(dx, m_to, 0, 999);
    DDX_Radio(dx, IDC_PRINT_FIT, m_scaleChoice);
    DDX_CBString(dx, IDC_PRINT_SCALE_TEXT, m_scaleText);
}

BOOL CDiaPrint::OnInitDialog()
{
    // The members must be filled before the base class runs, since it copies them to the controls.
    // The scale list is also filled before that, because resetting the combo box later would erase
    // the text just shown.
    LoadFromOptions();
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRINT_SCALE_TEXT))) {
        box->ResetContent();
        for (const char* scale : kScales)
            box->AddString(scale);
    }
    CPrintDialog::OnInitDialog();
    CenterWindow();
    // Reads the ticks from the controls, so it has to come after the exchange.
    UpdateEnabled();
    return TRUE;
}

void CDiaPrint::Enable(int id, bool enable)
{
    if (CWnd* c = GetDlgItem(id))
        c->EnableWindow(enable ? TRUE : FALSE);
}

void CDiaPrint::UpdateEnabled()
{
    const bool viewOnly = m_options && m_options->viewOnly;
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
    // Greys a control and, with clearWhenOff, also removes its tick. Most controls that are off
    // merely because another box is unticked keep their state, so ticking that box again brings
    // the earlier choice back.
    auto set = [&](int id, bool enable, bool clearWhenOff) {
        enable = enable && !viewOnly;
        Enable(id, enable);
        if (!enable && clearWhenOff)
            CheckDlgButton(id, BST_UNCHECKED);
    };
    // This pass looks at support alone; the calls below then narrow the boxes that also depend on
    // another box or an open view, so they must come later. It also clears unsupported boxes
    // before their ticks are read.
    for (const CheckOption& c : kChecks)
        if (c.id != IDC_PRINT_COMPACT)
            set(c.id, IsSupported(c.id), !IsSupported(c.id));
    set(IDC_PRINT_BLOCKS, IsSupported(IDC_PRINT_BLOCKS), !IsSupported(IDC_PRINT_BLOCKS));

    const bool blocks = checked(IDC_PRINT_BLOCKS);
    const bool interval = blocks && IsDlgButtonChecked(IDC_PRINT_INTERVAL) == BST_CHECKED;
    set(IDC_PRINT_ALL, blocks, false);
    set(IDC_PRINT_INTERVAL, blocks, false);
    set(IDC_PRINT_INCLUDE, blocks, false);
    // The limits need both the blocks box and the interval button: with the blocks box unticked
    // they are grey even while the interval is still chosen.
    for (int id : {IDC_PRINT_FROM, IDC_PRINT_TO, IDC_PRINT_FROM_LABEL, IDC_PRINT_TO_LABEL})
        set(id, interval, false);
    set(IDC_PRINT_DRAW_TERMINAL, blocks && IsSupported(IDC_PRINT_DRAW_TERMINAL), !IsSupported(IDC_PRINT_DRAW_TERMINAL));
    set(IDC_PRINT_FILL_TEXT_STRIPS, checked(IDC_PRINT_TEXT_STRIPS), true);
    // The tick is lost when no cross-reference view is open, but kept when only the
    // cross-reference box is unticked.
    const bool xrefView = IsViewOpen(VIEW_IO_XREF);
    set(IDC_PRINT_XREF_VIEW, checked(IDC_PRINT_XREF) && xrefView, !xrefView);
    const bool diagram = checked(IDC_PRINT_BLOCK_DIAGRAM);
    set(IDC_PRINT_DIAGRAM_VIEW, diagram && IsViewOpen(VIEW_BLOCK_DIAGRAM), false);
    set(IDC_PRINT_FIT, diagram, false);
    set(IDC_PRINT_SCALE, diagram, false);
    set(IDC_PRINT_SCALE_TEXT, diagram && IsDlgButtonChecked(IDC_PRINT_SCALE) == BST_CHECKED, false);
    // Stays usable even when the options are view-only, unlike the controls that go through set.
    Enable(IDC_PRINT_COMPACT, true);
    for (int id : {IDC_PRINT_MARK_ALL, IDC_PRINT_MARK_NONE, IDC_PRINT_SAVE_SETTINGS})
        Enable(id, !viewOnly);
}

void CDiaPrint::MarkAll(bool check)
{
    // Disabled boxes are skipped, so unsupported parts are not ticked and view-only options are
    // left alone.
    for (int id : kMarked)
        if (CWnd* c = GetDlgItem(id); c && c->IsWindowEnabled())
            CheckDlgButton(id, check ? BST_CHECKED : BST_UNCHECKED);
    // Not in kMarked: "Mark none" clears it here, while "Mark all" leaves it as the user set it.
    if (!check)
        CheckDlgButton(IDC_PRINT_DRAW_TERMINAL, BST_UNCHECKED);
    // Ticks set from code send no click notification, so the dependent controls have to be updated
    // here.
    UpdateEnabled();
}

void CDiaPrint::OnOK()
{
    // A refused value keeps the dialog open so that the user can correct it.
    if (!StoreToOptions())
        return;
    CPrintDialog::OnOK();
}

BOOL CDiaPrint::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the control and the high word its notification: 0x030003EE is control 1006,
    // IDC_PRINT_FROM, with EN_CHANGE (0x0300).
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    switch (id) {
    case IDC_PRINT_SAVE_SETTINGS:
    case IDC_PRINT_PREVIEW:
        if (code != BN_CLICKED)
            break;
        // Success also means that m_options is not null, which the next call relies on.
        if (!StoreToOptions())
            return TRUE;
        m_options->SaveToRegistry();
        if (id == IDC_PRINT_PREVIEW) {
            m_previewRequested = TRUE;
            // Calls the base class directly, because this class's OnOK would read and store the
            // controls a second time.
            CPrintDialog::OnOK();
            // Posted rather than sent, so the preview command waits in the queue until this
            // handler has returned.
            if (CWnd* main = AfxGetMainWnd())
                main->PostMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW_COMMAND);
        }
        return TRUE;
    case IDC_PRINT_MARK_ALL:
    case IDC_PRINT_MARK_NONE:
        if (code == BN_CLICKED)
            MarkAll(id == IDC_PRINT_MARK_ALL);
        return TRUE;
    case IDC_PRINT_FROM:
    case IDC_PRINT_TO:
        // The first page is also the last until the user says otherwise;
        // entering either field chooses the interval.
        if (id == IDC_PRINT_FROM && code == EN_CHANGE)
            SetDlgItemText(IDC_PRINT_TO, GetDlgItemText(IDC_PRINT_FROM));
        if (code == EN_SETFOCUS) {
            // CheckDlgButton changes one button and leaves the rest of its group alone, so both
            // are set; as it reports no click, UpdateEnabled is called by hand.
            CheckDlgButton(IDC_PRINT_ALL, BST_UNCHECKED);
            CheckDlgButton(IDC_PRINT_INTERVAL, BST_CHECKED);
            UpdateEnabled();
        }
        return TRUE;
    case IDC_PRINT_HELP:
        return TRUE;
    // These are the controls whose ticks UpdateEnabled reads; a new box that others depend on
    // belongs in this list as well.
    case IDC_PRINT_FIT:
    case IDC_PRINT_SCALE:
    case IDC_PRINT_BLOCK_DIAGRAM:
    case IDC_PRINT_XREF:
    case IDC_PRINT_TEXT_STRIPS:
    case IDC_PRINT_BLOCKS:
    case IDC_PRINT_ALL:
    case IDC_PRINT_INTERVAL:
        if (code == BN_CLICKED)
            UpdateEnabled();
        return TRUE;
    default:
        break;
    }
    return CPrintDialog::OnCommand(wParam, lParam);
}
