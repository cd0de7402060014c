/*
 * Lets the user choose a project's terminal model, controller drivers and colour scheme, and
 * converts the project to that choice on OK. Until then the choice is kept in the dialog's own
 * members; the scheme dialog alone borrows the project while it runs. m_terminal is a temporary
 * instance of the chosen model: a handler creates it, the helpers read it, and the handler drops
 * it at its end. OnOK runs Validate, which installs, asks, adapts and loads the scheme, and then
 * Apply, which stores the defaults. In new-project mode the constructor adds a project that the
 * destructor removes unless Validate reached its end.
 */
#include "ui/shell/CDiaProjSet.h"

#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DocView.h"
#include "platform/ui/WaitCursor.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "strings/colorschemes.h"
#include "strings/languages.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "ui/framework/ColorSchemeCombo.h"
#include "ui/setup/CDiaColorScheme.h"
#include "ui/setup/CDiaSelectPLC.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDiaProjSet, CDiaGeneral)

namespace {

// Controller 2's "Change..." button: navy on white, white on grey while
// disabled.
constexpr COLORREF kProjSetButtonText = 0x800000;
constexpr COLORREF kProjSetButtonFace = 0xFFFFFF;
constexpr COLORREF kProjSetButtonDisabledText = 0xFFFFFF;
constexpr COLORREF kProjSetButtonDisabledFace = 0x808080;

// The object kind that the views of a kind edit (0: the view stays on any
// model).
int projSetObjectKindOfView(int viewKind)
{
    // CloseUnsupportedViews asks the new model about the kind returned here. A view kind that is
    // missing from this list falls to 0 and is left open on a change of model, so a new view that
    // depends on the model needs its own case.
    switch (viewKind) {
    case VIEW_FUNCTION_KEYS:
        return 8;
    case VIEW_LEDS:
        return 9;
    case VIEW_ALARMS:
        return 6;
    case VIEW_TIME_CHANNELS:
        return 17;
    case VIEW_SYMBOL_MANAGER:
        return 16;
    case VIEW_TEXT_EDITOR:
        return 5;
    case VIEW_GRAPHIC_EDITOR:
        return 3;
    case VIEW_ALARM_GROUPS:
        return 7;
    case VIEW_MESSAGE_LIBRARY:
        return 105;
    case VIEW_MESSAGE_LIBRARY_TABLE:
        return 106;
    case VIEW_LANGUAGE_LIBRARY:
    case VIEW_LANGUAGE_XREF:
        return 142;
    case VIEW_LOGGERS:
        return 145;
    default:
        return 0;
    }
}

// Whether the model has an encoder for the object kind; no model has one
// for the message library.
bool projSetModelEdits(Terminal* terminal, int objectKind)
{
    // Kind 105 is refused before the terminal is asked, so a message library view closes on a
    // change to any model, while its table view (106) depends on the encoder. A null terminal
    // edits nothing.
    return objectKind != 105 && terminal && terminal->GetEncoder(objectKind);
}

// Takes a project out of the document root and deletes it; the project
// that was current stays current unless it was this one.
void projSetDeleteProject(DProject* project)
{
    DMain* main = GetMain();
    POSITION position = nullptr;
    if (!project || !main || main->IndexOf(project, position) < 0)
        return;
    // The project is made current while it is being deleted, and the return value tells which one
    // was current before. With A current and B deleted, A comes back; with B itself current, the
    // current project becomes null and the caller has to set another.
    DProject* previous = SetCurrentProject(project);
    main->DeleteAt(position);
    SetCurrentProject(previous == project ? nullptr : previous);
}

// The "Terminal change" question for the model installed in the project:
// what it cannot show goes, and its tables take no Unicode language (the
// change makes such languages 8-bit on a model without languages; one with
// languages keeps them and does not send them). Empty when the change
// loses nothing.
CString projSetChangeQuestion(DProject* project)
{
    // Both checks look at the terminal the project holds now, so the new model must be installed
    // before this is called. If both find something, the two texts form one question separated by
    // an empty line.
    CString question = project->HoldsUnsupportedObjects() ? LoadResString(IDS_UNSUPPORTED_OBJECTS_DELETED) : CString();
    const std::vector<DTextLibraryTable*> unicode = project->UnicodeLanguagesNotTaken();
    if (!unicode.empty()) {
        const CString format =
            LoadResString(project->TakesLanguages() ? IDS_UNICODE_LANGUAGES_NOT_SENT : IDS_UNICODE_LANGUAGES_CONVERTED);
        if (!question.IsEmpty())
            question += "\n\n";
        question += CFormat(format.c_str(), DProject::LanguageNames(unicode).c_str()).c_str();
    }
    return question;
}

// The setup parts that a change of model may add, and that then start
// from their defaults.
constexpr DSetup::Member kProjSetAddedParts[] = {
    DSetup::INDEX_REGISTERS,  DSetup::SYSTEM_SIGNALS, DSetup::CLOCK,
    DSetup::COUNTRY,          DSetup::ONLINE,         DSetup::ALARM,
    DSetup::TERMINAL_OPTIONS, DSetup::PRINTER,        DSetup::CONTROLLER_PORT,
    DSetup::NETWORK_PORT,     DSetup::PRINTER_PORT,   DSetup::DISK,
    DSetup::DATA_BUFFER,
};

// The conversion driver and terminal while a changed project is converted;
// released when the conversion ends, however it ends.
struct ProjSetConversion {
    // The two globals point at objects owned here. The destructor body clears them before the
    // members are destroyed, so they never outlive what they point to.
    std::unique_ptr<PLCDriver> driver;
    std::unique_ptr<Terminal> terminal;
    ProjSetConversion(const DriverSelection& selection, int terminalId)
    {
        // When the old driver cannot be opened, no terminal is created either and both globals are
        // set to null. Validate tests the terminal member to see whether the old model is at hand.
        driver = OpenSelectedDriver(selection, terminalId);
        if (driver)
            terminal = TerminalRegistry::CreateTerminal(terminalId);
        SetConversionDriver(driver.get());
        SetConversionTerminal(terminal.get());
    }
    ~ProjSetConversion() { Release(); }
    void Release()
    {
        // Clears the globals but keeps the objects until the scope ends, so calling it early and
        // again from the destructor does no harm.
        SetConversionDriver(nullptr);
        SetConversionTerminal(nullptr);
    }
    ProjSetConversion(const ProjSetConversion&) = delete;
    ProjSetConversion& operator=(const ProjSetConversion&) = delete;
};

} // namespace

CDiaProjSet::CDiaProjSet(CWnd* parent) : CDiaGeneral(IDD, parent) { Construct(); }

CDiaProjSet::CDiaProjSet(int mode, CWnd* parent) : CDiaGeneral(IDD, parent), m_mode(mode) { Construct(); }

void CDiaProjSet::Construct()
{
    // Both constructors must have set m_mode before this runs. If no new project can be made,
    // m_project stays null; InitControls then leaves the fields unfilled and Validate returns 0.
    if (m_mode == MODE_NEW) {
        // A fresh project with the saved defaults is edited; the one that
        // was current comes back unless OK keeps the new one.
        m_previousProject = GetProject();
        DMain* main = GetMain();
        if (main && main->NewProject())
            m_project = GetProject();
        else
            SetCurrentProject(m_previousProject);
    } else {
        m_project = GetProject();
    }
    CCmdTarget::OnCommand(IDC_CHANGE_TERMINAL, [this] { OnChangeTerminal(); });
    CCmdTarget::OnNotify(IDC_TERMINAL, CBN_SELCHANGE, [this] { OnTerminalSelected(); });
    CCmdTarget::OnCommand(IDC_CHANGE_CONTROLLER1, [this] { OnChangeController(1); });
    CCmdTarget::OnCommand(IDC_CHANGE_CONTROLLER2, [this] { OnChangeController(2); });
    CCmdTarget::OnCommand(IDC_CHANGE_SCHEME, [this] { OnChangeScheme(); });
    CCmdTarget::OnNotify(IDC_SCHEME, CBN_SELCHANGE, [this] { OnSchemeChosen(); });
}

CDiaProjSet::~CDiaProjSet()
{
    // m_applied is set at the very end of Validate, so a cancel and an OK that failed halfway both
    // come through here. Deleting the current project leaves none current, which is why the
    // previous one is set explicitly afterwards.
    if (m_mode == MODE_NEW && !m_applied && m_project) {
        projSetDeleteProject(m_project);
        m_project = nullptr;
        SetCurrentProject(m_previousProject);
    }
}

void CDiaProjSet::PreInitDialog()
{
    m_terminal.reset();
    CDiaGeneral::PreInitDialog();
}

BOOL CDiaProjSet::OnInitDialog()
{
    // InitControls fills both combos, so they have to be attached to their windows before it runs.
    m_terminalCombo.SubclassDlgItem(IDC_TERMINAL, this);
    m_schemeCombo.SubclassDlgItem(IDC_SCHEME, this);
    return CDiaGeneral::OnInitDialog();
}

void CDiaProjSet::DoDataExchange(CDataExchange* dx)
{
    // Works in the saving direction alone; ShowValues does the displaying. A combo without a
    // selection leaves its text as it was.
    if (!dx->m_bSaveAndValidate)
        return;
    const int model = m_terminalCombo.GetCurSel();
    if (model >= 0)
        m_terminalText = m_terminalCombo.GetLBText(model);
    const int scheme = m_schemeCombo.GetCurSel();
    if (scheme >= 0)
        m_schemeName = m_schemeCombo.GetLBText(scheme);
}

bool CDiaProjSet::HasColorSchemes(Terminal* terminal) const
{
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display && display->GetSecondFlag();
}

void CDiaProjSet::InitControls()
{
    m_controller2Button.Attach(IDC_CHANGE_CONTROLLER2, this, kProjSetButtonText, kProjSetButtonFace,
                               kProjSetButtonDisabledText, kProjSetButtonDisabledFace, GetSystemMetrics(SM_CXEDGE));
    CDiaGeneral::InitControls();
    if (!m_project)
        return;
    // The first call also delivers the project's model id; the second fills the same kind of
    // argument, which is thrown away.
    m_project->GetDriverSelection(m_terminalId, m_selection1, 1);
    int ignored = 0;
    m_project->GetDriverSelection(ignored, m_selection2, 2);

    m_terminalCombo.ResetContent();
    TerminalModelEntry entry;
    for (int i = 0; GetTerminalModel(i, entry); ++i)
        m_terminalCombo.AddString(entry.name);
    // A model that is no longer offered gets an empty text here, but its name still comes from the
    // registry, so the profile lookup below works for it too.
    m_terminalText = IsTerminalModelOffered(m_terminalId, entry) ? entry.name : CString();
    m_modelName = TerminalRegistry::GetNameById(m_terminalId);
    m_terminalCombo.SetCurSel(m_terminalCombo.FindStringExact(-1, m_terminalText));

    CString terminalName;
    m_project->GetDriverDescription(terminalName, m_controller1Text, 1);
    m_project->GetDriverDescription(terminalName, m_controller2Text, 2);

    // UpdateSchemeControls and UpdateController2State read this temporary terminal, so it must
    // exist before they are called and is dropped at the end.
    m_terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    UpdateSchemeControls();
    if (HasColorSchemes(m_terminal.get())) {
        // The project's own scheme comes first, then the one remembered for the model, then the
        // default name. The first two are handled as OEM text, so the resource string is converted
        // to OEM as well and one OemToAnsi below serves all three.
        CString name = m_project->m_ColorScheme.GetString();
        if (name.IsEmpty())
            name = GetProfileString("ColorScheme", m_modelName, "");
        if (name.IsEmpty())
            name = AnsiToOem(LoadResString(IDS_CURRENT_DEFAULT_SCHEME).view());
        SelectScheme(OemToAnsi(name.view()));
    }
    UpdateController2State();
    ShowValues();
    m_terminal.reset();
}

void CDiaProjSet::ShowValues()
{
    SetDlgItemText(IDC_TERMINAL_TEXT, m_terminalText);
    SetDlgItemText(IDC_CONTROLLER1_EDIT, m_controller1Text);
    SetDlgItemText(IDC_CONTROLLER1_TEXT, m_controller1Text);
    SetDlgItemText(IDC_CONTROLLER2_TEXT, m_controller2Text);
    SetDlgItemText(IDC_SCHEME_TEXT, m_schemeText);
}

void CDiaProjSet::UpdateSchemeControls()
{
    const bool schemes = HasColorSchemes(m_terminal.get());
    // Without schemes the names are emptied too, so that a scheme of the model chosen before does
    // not stay behind in the dialog.
    if (schemes)
        FillColorSchemeCombo(&m_schemeCombo, m_terminal.get());
    else {
        m_schemeCombo.ResetContent();
        m_schemeName.Empty();
        m_schemeText.Empty();
    }
    for (int id : {IDC_CHANGE_SCHEME, IDC_SCHEME, IDC_SCHEME_GROUP})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(schemes);
}

void CDiaProjSet::SelectScheme(const CString& ansiName)
{
    // In an empty list the index falls back to 0, which is not below the count of 0, so the name
    // becomes empty instead of being read from a missing entry.
    int index = m_schemeCombo.FindStringExact(0, ansiName);
    if (index < 0)
        index = 0;
    m_schemeCombo.SetCurSel(index);
    m_schemeName = index < m_schemeCombo.GetCount() ? m_schemeCombo.GetLBText(index) : CString();
    m_schemeText = m_schemeName;
}

void CDiaProjSet::UpdateController2State()
{
    // Uses the handler's temporary terminal if there is one and otherwise creates its own, which
    // lives until this function returns.
    std::unique_ptr<Terminal> own;
    Terminal* terminal = m_terminal.get();
    if (!terminal) {
        own = TerminalRegistry::CreateTerminal(m_terminalId);
        terminal = own.get();
    }
    // The answer for "DRIVER 1" counts by its low 16 bits, read as signed: 0x00010001 gives 1 and
    // passes, 0x0000FFFF gives -1 and fails. A driver that cannot be opened also rules out a
    // second controller.
    std::unique_ptr<PLCDriver> driver = OpenSelectedDriver(m_selection1, m_terminalId);
    // A second controller needs a model with its slot and a driver 1 that
    // can be the first of two.
    const bool possible = terminal && terminal->TakesTwoLoadableDrivers() && driver &&
                          int16_t(driver->SupportsTerminal("DRIVER 1") & 0xFFFF) == 1;
    for (int id : {IDC_CONTROLLER2_GROUP, IDC_CHANGE_CONTROLLER2})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(possible);
    // The second selection is dropped, not just disabled, because Validate hands m_selection2 to
    // the project as it stands. Going back to a model with two controllers does not bring it back.
    // The caller has to run ShowValues to show the emptied text.
    if (!possible) {
        m_controller2Text.Empty();
        m_selection2 = DriverSelection();
    }
}

void CDiaProjSet::OnChangeTerminal()
{
    CDialogSelectTerminal dialog(this);
    dialog.SetChoices(&m_terminalCombo, m_terminalText);
    if (dialog.DoModal() != IDOK)
        return;
    const int index = m_terminalCombo.FindStringExact(-1, dialog.GetText());
    if (index < 0)
        return;
    // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly.
    m_terminalCombo.SetCurSel(index);
    OnTerminalSelected();
}

void CDiaProjSet::OnTerminalSelected()
{
    const int index = m_terminalCombo.GetCurSel();
    if (index < 0)
        return;
    m_terminalText = m_terminalCombo.GetLBText(index);
    TerminalModelEntry entry;
    // The list of offered models decides the id; the registry is searched by name when the text is
    // not in that list.
    m_terminalId = IsTerminalModelNameOffered(m_terminalText, entry) ? entry.modelId
                                                                     : TerminalRegistry::FindIdByName(m_terminalText);
    m_modelName = TerminalRegistry::GetNameById(m_terminalId);
    m_terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    UpdateSchemeControls();
    if (HasColorSchemes(m_terminal.get())) {
        // The project's own scheme is not consulted here, unlike in InitControls, because another
        // model may have been picked. The profile text is OEM and gets converted; the resource
        // string is used as it is.
        CString name = OemToAnsi(GetProfileString("ColorScheme", m_modelName, "").view());
        if (name.IsEmpty())
            name = LoadResString(IDS_CURRENT_DEFAULT_SCHEME);
        SelectScheme(name);
    }
    UpdateController2State();
    ShowValues();
    m_terminal.reset();
}

void CDiaProjSet::OnChangeController(int controller)
{
    m_terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    CDiaSelectPLC dialog(m_terminal.get(), m_selection1, m_selection2, controller, this);
    if (dialog.DoModal() == IDOK) {
        if (controller == 1) {
            m_selection1 = dialog.GetSelection();
            m_controller1Text = dialog.GetDescription();
            // A new first driver may not allow a second one, so controller 2 is checked again and
            // perhaps cleared. A change of controller 2 has no such effect on controller 1.
            UpdateController2State();
        } else {
            m_selection2 = dialog.GetSelection();
            m_controller2Text = dialog.GetDescription();
        }
        ShowValues();
    }
    m_terminal.reset();
}

void CDiaProjSet::OnChangeScheme()
{
    if (!m_project)
        return;
    m_terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    if (!m_terminal)
        return;
    // Read before the swap below, since this is the pointer that must go back into the project
    // after the dialog.
    Terminal* own = m_project->GetTerminal();
    CDiaColorScheme dialog(this);
    dialog.SetModel(m_terminal.get());
    dialog.SetSchemeName(m_schemeName);
    // Painting the project with the scheme only where the project already
    // is on this model and shows colours.
    if (!own || !own->IsColor() || own->GetModelName() != m_terminal->GetModelName())
        dialog.DisableApply();
    // While the dialog runs the project is on the chosen model; afterwards
    // it has its own terminal back.
    std::unique_ptr<Terminal> shown = TerminalRegistry::CreateTerminal(m_terminalId);
    m_project->SetTerminal(shown.get(), 0);
    const int answer = dialog.DoModal();
    m_project->SetTerminal(own, 0);
    if (answer == IDOK) {
        FillColorSchemeCombo(&m_schemeCombo, m_terminal.get());
        SelectColorSchemeName(&m_schemeCombo, dialog.GetSchemeName());
        const int index = m_schemeCombo.GetCurSel();
        m_schemeName = index >= 0 ? m_schemeCombo.GetLBText(index) : CString();
        m_schemeText = m_schemeName;
        ShowValues();
    }
    m_terminal.reset();
}

void CDiaProjSet::OnSchemeChosen()
{
    // The name is taken before the list is refilled, because the index need not mean the same
    // entry afterwards.
    const int index = m_schemeCombo.GetCurSel();
    const CString name = index >= 0 ? m_schemeCombo.GetLBText(index) : CString();
    m_terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    FillColorSchemeCombo(&m_schemeCombo, m_terminal.get());
    SelectScheme(name);
    ShowValues();
    m_terminal.reset();
}

void CDiaProjSet::CloseUnsupportedViews()
{
    CZPWinDoc* doc = GetActiveChildDocument();
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!doc)
        return;
    // A copy is walked, since destroying a frame changes the document's own list. Each view is
    // looked up in the live list first, because closing an earlier frame may have taken it away
    // too.
    const std::vector<CView*> views = doc->GetViews();
    for (CView* view : views) {
        const std::vector<CView*>& now = doc->GetViews();
        if (std::find(now.begin(), now.end(), view) == now.end())
            continue;
        auto* frame = dynamic_cast<CZPMdiChildWnd*>(view->GetParentFrame());
        const int objectKind = frame ? projSetObjectKindOfView(frame->GetViewKind()) : 0;
        if (!objectKind || projSetModelEdits(terminal, objectKind))
            continue;
        // The document stays open: its last view gives way to a block list.
        if (doc->GetViews().size() == 1)
            OpenBlockListView();
        frame->DestroyWindow();
    }
}

void CDiaProjSet::ResetAddedSetupParts(Terminal* oldTerminal)
{
    DSetup* setup = m_project ? m_project->GetSetup() : nullptr;
    Terminal* terminal = m_project ? m_project->GetTerminal() : nullptr;
    if (!setup || !terminal || !oldTerminal)
        return;
    for (DSetup::Member member : kProjSetAddedParts) {
        const int kind = DSetup::GetMemberKind(member);
        // A part is reset when the new model has an encoder for it and the old one had none. A
        // part known to both keeps the user's settings, and one that the new model lacks is left
        // alone.
        if (terminal->GetEncoder(kind) && !oldTerminal->GetEncoder(kind))
            if (DBase* part = setup->GetMember(member))
                part->Reset();
    }
}

bool CDiaProjSet::ReplaceWithNewProject()
{
    // The new project is made first; only then the fresh one goes, so that a
    // failure leaves a project.
    DMain* main = GetMain();
    // NewProjectFor leaves its project as the current one, which is how it is picked up below. If
    // Validate fails later and the user presses OK again, the project made here is the one
    // replaced next. The second driver is not passed; Validate installs it.
    DProject* fresh = m_project;
    if (!main || !main->NewProjectFor(m_terminalId, m_selection1)) {
        SetCurrentProject(fresh);
        return false;
    }
    DProject* made = GetProject();
    projSetDeleteProject(fresh);
    SetCurrentProject(made);
    m_project = made;
    return true;
}

void CDiaProjSet::ApplyChosenScheme(DProject* project)
{
    if (!HasColorSchemes(project->GetTerminal())) {
        project->LoadColorScheme("");
        return;
    }
    // The name is stored under the model's name, which is where InitControls and
    // OnTerminalSelected look for it.
    WriteProfileString("ColorScheme", m_modelName, AnsiToOem(m_schemeName.view()));
    project->LoadColorScheme(m_schemeName);
    if (m_mode != MODE_NEW)
        return;
    // The scheme is already loaded at this point, so the default group is removed and created
    // again under it. An existing project returned above and keeps its groups and blocks.
    if (DAlarmGroupContainer* groups = project->GetAlarmGroupContainer()) {
        groups->RemoveDefaultGroup();
        groups->AddDefaultGroup();
    }
    if (DBlockContainer* blocks = project->GetBlockContainer())
        blocks->ApplyColorSchemeToBlocks();
}

// Returns 0 when OK must not close the dialog, and 1 when it may. A refused model change also
// returns 1, with m_declined telling OnOK to cancel.
int CDiaProjSet::Validate()
{
    m_declined = false;
    if (!m_project)
        return 0;
    if (m_mode == MODE_NEW && !ReplaceWithNewProject())
        return 0;
    DProject* project = m_project;

    // What the project was.
    const int libraryModeBefore = project->IsTextLibraryMode();
    int oldId = 0, ignored = 0;
    DriverSelection old1, old2;
    project->GetDriverSelection(oldId, old1, 1);
    project->GetDriverSelection(ignored, old2, 2);

    // The chosen model must take the drivers.
    std::unique_ptr<Terminal> terminal = TerminalRegistry::CreateTerminal(m_terminalId);
    // The second driver is checked when the model takes two and one is chosen; an empty second
    // selection is no obstacle.
    if (!terminal || !terminal->AcceptsStoredDriver(m_selection1) ||
        (terminal->TakesTwoLoadableDrivers() && !m_selection2.IsEmpty() &&
         !terminal->AcceptsStoredDriver(m_selection2))) {
        SetErrorText(LoadResString(IDS_CONTROLLER_NOT_SUPPORTED));
        return 0;
    }

    // The model and drivers go in.
    auto install = [project](int id, const DriverSelection& s1, const DriverSelection& s2) {
        try {
            return project->SetTerminalAndDrivers(id, s1, s2);
        } catch (CUserException&) {
            return 0;
        }
    };
    if (!install(m_terminalId, m_selection1, m_selection2))
        return 0;

    // The old driver and model tell how the addresses read.
    ProjSetConversion conversion(old1, oldId);
    CWaitCursor wait;
    DSetup* setup = project->GetSetup();
    // Captures setup by reference, so after the pointer is read again below, a call works on the
    // new one. If just controller 2 changed, port 1 keeps its settings.
    auto tellDriverChanges = [&] {
        if (!setup)
            return;
        if (m_selection1 != old1)
            setup->ApplyControllerPortDefaults(1);
        if (m_selection2 != old2)
            setup->ApplyControllerPortDefaults(2);
    };

    if (m_terminalId == oldId) {
        // The same model.
        if (m_mode == MODE_NEW) {
            // The reset comes before the port defaults, which would otherwise be wiped by it.
            CZPWinDoc::ApplyModelKeyDefaults(project);
            if (setup)
                setup->Reset();
        }
        tellDriverChanges();
    } else {
        // Another model: what it cannot show goes, after a question.
        const CString question = m_mode == MODE_CURRENT ? projSetChangeQuestion(project) : CString();
        if (!question.IsEmpty()) {
            // The question had to be worked out with the new model installed, but while it is on
            // screen the project is back on the old model and drivers. A refusal then needs no
            // further undoing, and consent installs the choice once more.
            install(oldId, old1, old2);
            wait.Restore();
            const int answer =
                MessageBoxWithCaption(question, LoadResString(IDS_TERMINAL_CHANGE), MB_OKCANCEL | MB_ICONEXCLAMATION);
            if (answer != IDOK) {
                // The project stays as it was; the dialog closes as if
                // cancelled.
                conversion.Release();
                m_declined = true;
                return 1;
            }
            if (!install(m_terminalId, m_selection1, m_selection2))
                return 0;
            setup = project->GetSetup();
        }
        tellDriverChanges();
        // The views go before the project is adapted, so that none of a kind the model cannot edit
        // is open while the objects change.
        if (m_mode == MODE_CURRENT)
            CloseUnsupportedViews();
        project->AdaptTextsToTerminal(libraryModeBefore);
        project->AdaptToTerminal(1);
        setup = project->GetSetup();
        if (m_mode == MODE_NEW) {
            if (setup)
                setup->Reset();
            CZPWinDoc::ApplyModelKeyDefaults(project);
        }
        // Empty when the old driver could not be opened; the added parts cannot be told without
        // the old model, so they are left as they are.
        if (conversion.terminal) {
            CZPWinDoc::ApplyModelKeyDefaults(project);
            ResetAddedSetupParts(conversion.terminal.get());
        }
        if (m_mode == MODE_CURRENT) {
            UpdateActiveDocViews(nullptr, HINT_TERMINAL_CHANGED, nullptr);
            UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
            UpdateActiveDocViews(nullptr, HINT_PROJECT_SETTINGS, nullptr);
        }
    }

    // The menus follow the model.
    if (CWnd* frame = AfxGetMainWnd())
        frame->PostMessage(WM_REBUILD_MENU);

    // Addresses of a changed driver are checked again.
    const bool driverChanged = m_selection1 != old1 || m_selection2 != old2;
    // This also runs when the model stayed the same. Choosing a first driver for an empty
    // controller 2 counts as a change and has the addresses checked.
    if (m_mode == MODE_CURRENT && driverChanged) {
        project->ValidateIOFields();
        UpdateActiveDocViews(nullptr, HINT_SETUP_CHANGED, nullptr);
        if (setup)
            if (auto* ports = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION))
                ports->Normalize();
    }

    // The model's own reaction, and the drivers' configuration texts.
    if (Terminal* installed = project->GetTerminal())
        installed->OnTerminalInstalled();
    // The old driver and model stay set through the address check and the model's reaction; the
    // configurations below are read from the installed drivers.
    conversion.Release();
    for (int slot : {1, 2, 8}) {
        DDriverConfig* config = project->GetDriverConfig(slot);
        PLCDriver* driver = project->GetDriver(slot);
        if (config && driver)
            config->LoadFromDriver(driver);
    }
    ApplyChosenScheme(project);

    // From here on the destructor leaves a new project in place.
    m_applied = 1;
    return 1;
}

void CDiaProjSet::Apply()
{
    // Stores the model and first driver as defaults; the second driver is not stored.
    if (!m_modelName.IsEmpty())
        WriteProfileString("General", "Terminal", m_modelName);
    m_selection1.WriteDefault();
}

void CDiaProjSet::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!Validate()) {
        ShowPendingValidationError();
        return;
    }
    // A refused change must leave before Apply and the modified mark, since the project is
    // unchanged.
    if (m_declined) {
        CDiaGeneral::OnCancel();
        return;
    }
    RestoreOwnToolboxes();
    Apply();
    // A new project is marked by the document that opens it.
    if (m_mode == MODE_CURRENT)
        SetDocModified(1);
    // Goes straight to CDialog, past CDiaGeneral, as Validate and Apply have already run.
    CDialog::OnOK();
}

BOOL RunProjectSettingsDialog()
{
    if (!GetProject())
        return FALSE;
    CDiaProjSet dialog(CDiaProjSet::MODE_CURRENT);
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
