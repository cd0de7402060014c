/*
 * Runs four modal dialogs: the data buffer, the document header, the external bitmap editor and
 * the passwords. They differ in where an edit lands: the first two write straight into the live
 * project object in Apply, the password dialog edits a copy and copies it back, and the editor
 * path goes to the user's profile. Members are filled before the controls are shown,
 * DoDataExchange carries them to and from the controls, and Apply stores them after OK. Each
 * launcher that needs a project object checks for it before building its dialog.
 */
#include "ui/setup/CDiaSetupBuffer.h"

#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOPassword.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WinApp.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupSerialServices.h"
#include "project/Globals.h"
#include "strings/setupoptions.h"
#include "strings/symbols.h"
#include "ui/framework/BindingTable.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNAMIC(CDiaSetupBuffer, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaDocumentHeader, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaGrahpEdit, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaPassword, CDiaGeneral)

namespace {

// Gives null if there is no project or no setup. It serves both as the launcher's test and as the
// source of the pointer the dialog keeps.
DSetupDataBuffert* SetupBufferObject()
{
    DProject* project = GetProject();
    DSetup* setup = project ? project->GetSetup() : nullptr;
    return setup ? setup->GetMemberAs<DSetupDataBuffert>(DSetup::DATA_BUFFER) : nullptr;
}

void SetupBufferEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

// A missing control gives 0, which cannot be told from a real answer of 0; the callers here ignore
// the result.
LRESULT SetupBufferSend(CWnd* dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* control = dialog->GetDlgItem(id);
    return control ? control->SendMessage(message, wParam, lParam) : 0;
}

// The per-user setting of the external bitmap editor.
constexpr const char* kSetupBufferSection = "Settings";
// The dialog reads this entry when it opens and writes it on OK, so both go through the same
// constant.
constexpr const char* kSetupBufferEditorEntry = "GraphEditorFile";
// Shown if the profile has no entry yet, and also if there is no application object to ask.
constexpr const char* kSetupBufferEditorDefault = "MSPaint";

} // namespace

// ---- Databuffer Setting

CDiaSetupBuffer::CDiaSetupBuffer(CWnd* parent) : CDiaGeneral(IDD, parent), m_buffer(SetupBufferObject()) {}

BOOL CDiaSetupBuffer::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Both groups see every command, and the base class gets it afterwards in any case.
    m_read.OnCommand(wParam, lParam);
    m_control.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

// Only the size is exchanged here; the two addresses are carried by their groups in Apply.
void CDiaSetupBuffer::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_SIZE, m_size); }

void CDiaSetupBuffer::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    if (m_buffer && m_buffer->m_Size.IsSupportedByTerminal())
        m_size = unsigned(m_buffer->m_Size.GetValue());
}

void CDiaSetupBuffer::InitControls()
{
    CDiaGeneral::InitControls();
    // Limits typing to five characters, at most 99999; the field's own maximum is tested in
    // Validate.
    if (CWnd* edit = GetDlgItem(IDC_SIZE))
        edit->SendMessage(EM_LIMITTEXT, 5);
    // Without a buffer there are no fields to bind the groups to, and Validate then refuses OK.
    if (!m_buffer)
        return;
    if (!m_buffer->m_Size.IsSupportedByTerminal())
        SetupBufferEnable(this, {IDC_SIZE, IDC_SIZE_LABEL}, false);
    m_readEdit.SubclassDlgItem(IDC_READ, this);
    m_readButton.SubclassDlgItem(IDC_READ_BUTTON, this);
    // The group is bound to the live buffer's field, not to a copy. Its UpdateData(1) therefore
    // changes the project at once, and this class calls it only from Apply.
    m_read.Init(GetDlgItem(IDC_READ_LABEL), &m_readEdit, &m_readButton, nullptr, nullptr, GetDlgItem(IDC_READ_NAME),
                &m_buffer->m_IORead);
    m_controlEdit.SubclassDlgItem(IDC_CONTROL, this);
    m_controlButton.SubclassDlgItem(IDC_CONTROL_BUTTON, this);
    m_control.Init(GetDlgItem(IDC_CONTROL_LABEL), &m_controlEdit, &m_controlButton, nullptr, nullptr,
                   GetDlgItem(IDC_CONTROL_NAME), &m_buffer->m_IOControl);
}

int CDiaSetupBuffer::Validate()
{
    // A missing buffer counts as a failed check, so the dialog cannot be closed with OK.
    if (!CDiaGeneral::Validate() || !m_buffer)
        return 0;
    auto focusSize = [this] {
        if (CWnd* edit = GetDlgItem(IDC_SIZE))
            edit->SetFocus();
    };
    // The size is tried on a separate field first, so a refused value leaves the live buffer as it
    // was.
    DSetupDataBuffert::SizeField candidate;
    candidate.SetValue(int(m_size));
    // Compared unsigned because the candidate holds an int: 3000000000 would be negative there and
    // slip below the maximum.
    if (m_size > unsigned(candidate.GetMax())) {
        SetErrorCode(kErrValueOutOfRange);
        focusSize();
        return 0;
    }
    if (!candidate.IsValid()) {
        focusSize();
        return 0;
    }
    if (m_buffer->m_IORead.IsSupportedByTerminal() && !m_read.ValidateWithFocus())
        return 0;
    if (m_buffer->m_IOControl.IsSupportedByTerminal() && !m_control.ValidateWithFocus())
        return 0;
    // Each added word takes two bytes of the terminal's memory.
    const unsigned current = unsigned(m_buffer->m_Size.GetValue());
    // Only growth needs memory: going from 100 to 150 words asks for 50 * 2 = 100 bytes. The first
    // comparison also protects the unsigned subtraction, since going from 150 to 100 would
    // otherwise wrap to a huge number.
    if (m_size > current && !CheckProjectMemory(GetProject(), long(m_size - current) * 2)) {
        SetErrorCode(kErrProjectTooLarge);
        focusSize();
        return 0;
    }
    return 1;
}

void CDiaSetupBuffer::Apply()
{
    // Everything below goes directly into the project, with no copy to fall back on, so it relies
    // on Validate having accepted the values.
    CDiaGeneral::Apply();
    if (!m_buffer)
        return;
    m_buffer->m_Size.SetValue(int(m_size));
    m_read.UpdateData(1);
    m_control.UpdateData(1);
}

// ---- Document Header

CDiaDocumentHeader::CDiaDocumentHeader(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    DProject* project = GetProject();
    m_header = project ? project->GetDocHeader() : nullptr;
    // The qualified name calls the CWnd function that registers a handler for a control id, not
    // the message override OnCommand(wParam, lParam) seen in the other dialogs.
    CWnd::OnCommand(IDC_LOGO_BROWSE, [this] { OnBrowse(); });
}

void CDiaDocumentHeader::DoDataExchange(CDataExchange* dx)
{
    // The twelve text controls have consecutive ids, so n is both the array index and the offset
    // from IDC_TEXT1. Each length check follows its own exchange, because it judges the value just
    // transferred.
    for (int n = 0; n < 12; ++n) {
        DDX_Text(dx, int(IDC_TEXT1) + n, m_texts[n]);
        DDV_MaxChars(dx, m_texts[n], kGuardedLength);
    }
    DDX_Text(dx, IDC_DRAW_NO, m_drawNo);
    DDX_Text(dx, IDC_SIGN, m_sign);
    DDX_Text(dx, IDC_PLC_PROGRAM, m_plcProgram);
    DDV_MaxChars(dx, m_plcProgram, kGuardedLength);
    DDX_Text(dx, IDC_PROJECT, m_project);
    DDX_Text(dx, IDC_TERMINAL, m_terminal);
    DDX_Text(dx, IDC_DRIVER, m_driver);
    DDX_Text(dx, IDC_PAGE, m_page);
    DDX_Text(dx, IDC_LOGO, m_logo);
}

void CDiaDocumentHeader::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    if (m_header) {
        for (int n = 0; n < 12; ++n)
            m_texts[n] = m_header->m_Text[n].GetText();
        m_drawNo = m_header->m_DrawNo.GetText();
        m_sign = m_header->m_Sign.GetText();
        m_plcProgram = m_header->m_PLCProgram.GetText();
        m_logo = m_header->m_Logo.GetText();
    }
    // The project title, the terminal, the driver and the page number below are for display; Apply
    // does not store them.
    if (CZPWinDoc* doc = GetActiveChildDocument())
        m_project = doc->GetTitle();
    if (DProject* project = GetProject()) {
        CString terminal, driver;
        project->GetDriverDescription(terminal, driver, 1);
        m_terminal = terminal;
        m_driver = driver;
    }
    m_page = "1";
}

void CDiaDocumentHeader::InitControls()
{
    CDiaGeneral::InitControls();
    // An empty number or signature shows what belongs there, in grey; it
    // never becomes the field's text.
    SetupBufferSend(this, IDC_DRAW_NO, EM_SETCUEBANNER, 0, LPARAM(LoadResString(IDS_HEADER_PROJ_NO).c_str()));
    // The 0 before the text makes the hint vanish as soon as the edit has the focus, even if
    // nothing has been typed yet.
    SetupBufferSend(this, IDC_SIGN, EM_SETCUEBANNER, 0, LPARAM(LoadResString(IDS_HEADER_SIGN).c_str()));
    if (!m_header)
        return;
    // Typing stops at the length each field reports for itself, so these limits need the header
    // object.
    for (int n = 0; n < 12; ++n)
        SetupBufferSend(this, int(IDC_TEXT1) + n, EM_LIMITTEXT, WPARAM(m_header->m_Text[n].GetMaxLength()), 0);
    SetupBufferSend(this, IDC_DRAW_NO, EM_LIMITTEXT, WPARAM(m_header->m_DrawNo.GetMaxLength()), 0);
    SetupBufferSend(this, IDC_SIGN, EM_LIMITTEXT, WPARAM(m_header->m_Sign.GetMaxLength()), 0);
}

void CDiaDocumentHeader::OnBrowse()
{
    // Starts from the path now in the edit and not from m_logo, which is brought up to date only
    // by a data exchange.
    const CString current = GetDlgItemText(IDC_LOGO);
    CFileDialog dialog(TRUE, "bmp", current.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       LoadResString(IDS_SYMBOL_EXPORT_FILTER).c_str(), this);
    // Changes the edit alone. The path reaches m_logo with the next exchange and the project in
    // Apply, so Cancel still drops it.
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(IDC_LOGO, dialog.GetPathName().c_str());
}

void CDiaDocumentHeader::Apply()
{
    CDiaGeneral::Apply();
    // Without a header object the dialog closes normally and stores nothing.
    if (!m_header)
        return;
    m_header->m_PLCProgram.Assign(m_plcProgram.c_str());
    for (int n = 0; n < 12; ++n)
        m_header->m_Text[n].Assign(m_texts[n].c_str());
    m_header->m_Sign.Assign(m_sign.c_str());
    m_header->m_DrawNo.Assign(m_drawNo.c_str());
    m_header->m_Logo.Assign(m_logo.c_str());
}

// ---- Graph Editor

CDiaGrahpEdit::CDiaGrahpEdit(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    CWnd::OnCommand(IDC_BROWSE, [this] { OnBrowse(); });
}

void CDiaGrahpEdit::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_FILE, m_file); }

void CDiaGrahpEdit::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    CWinApp* app = AfxGetApp();
    // A stored path takes precedence over the default.
    m_file = app ? app->GetProfileString(kSetupBufferSection, kSetupBufferEditorEntry, kSetupBufferEditorDefault)
                 : CString(kSetupBufferEditorDefault);
}

void CDiaGrahpEdit::OnBrowse()
{
    // Any program file: there is no one extension of programs here.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_SHAREAWARE,
                       LoadResString(IDS_GRAPH_EDITOR_FILTER).c_str(), this);
    dialog.m_ofn.lpstrTitle = LoadResString(IDS_GRAPH_EDITOR_TITLE).c_str();
    if (dialog.DoModal() == IDOK) {
        // The member and the edit are set together, so a later exchange in either direction keeps
        // the chosen path.
        m_file = dialog.GetPathName();
        SetDlgItemText(IDC_FILE, m_file.c_str());
    }
}

void CDiaGrahpEdit::Apply()
{
    CDiaGeneral::Apply();
    // Reads the edit once more, so a path typed by hand after browsing is the one that gets
    // stored.
    UpdateData(TRUE);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kSetupBufferSection, kSetupBufferEditorEntry, m_file.c_str());
}

// ---- Password

CDiaPassword::CDiaPassword(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    DProject* project = GetProject();
    // One condition covers both a missing project and a missing password object; in either case
    // the copy keeps its default state.
    if (DPassword* live = project ? project->GetPassword() : nullptr)
        m_copy.CopyFrom(live);
}

DIOValue& CDiaPassword::Field(int group)
{
    // The order must match the group constants, because Validate and InitControls pick fields by
    // them. The result refers into m_copy, so the controls never edit the live passwords.
    DIOValue* fields[kGroups] = {&m_copy.m_IOLogin, &m_copy.m_IOLogout, &m_copy.m_IOLoginLevel,
                                 &m_copy.m_IOCurrentLevel};
    return *fields[group];
}

int CDiaPassword::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaPassword, DPassword>;
    using Block = BindingBlock<CDiaPassword, DPassword>;
    constexpr int levels = DPassword::kLevels;
    static constexpr Row passwords[] = {
        Row{field<&DPassword::m_Password>, member<&CDiaPassword::m_passwords>, IDC_PASSWORD}.windows({IDC_LEVEL_LABEL}),
    };
    static constexpr Row comments[] = {{field<&DPassword::m_Name>, member<&CDiaPassword::m_comments>, IDC_COMMENT}};
    static constexpr Row timeout[] = {
        Row{field<&DPassword::m_TimeoutLimit>, ulongMember<&CDiaPassword::m_timeout>, IDC_TIMEOUT}.limit(2).windows(
            {IDC_MINUTES}),
    };
    static constexpr Row confirms[] = {
        {field<&DPassword::m_ConfirmText>, member<&CDiaPassword::m_confirms>, IDC_CONFIRM}};
    static constexpr Row rest[] = {
        Row{field<&DPassword::m_PasswordRunProg>, member<&CDiaPassword::m_runProg>, IDC_RUN_PROG}.windows(
            {IDC_RUN_PROG_LABEL}),
        {field<&DPassword::m_AutoLogin>, longMember<&CDiaPassword::m_autoLogin>, IDC_AUTO_LOGIN},
    };
    // Rows that exist for each level stand in blocks of their own with the level count, while the
    // timeout and the remaining rows occur once. The four login signals have no row, because their
    // groups carry them.
    static constexpr Block blocks[] = {
        {passwords, levels}, {comments, levels}, {timeout}, {confirms, levels}, {rest},
    };
    return FillBinding(blocks, index, *this, &m_copy, binding, this);
}

BOOL CDiaPassword::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The first group that takes the command ends the walk.
    for (CIOControls& group : m_groups)
        if (group.OnCommand(wParam, lParam))
            break;
    // The base class gets the command even if a group has taken it.
    return CDiaGeneral::OnCommand(wParam, lParam);
}

void CDiaPassword::DoDataExchange(CDataExchange* dx)
{
    // Level n uses the control at offset n from each first id and element n of each array, so the
    // ids of one kind must be consecutive.
    for (int n = 0; n < DPassword::kLevels; ++n) {
        DDX_Text(dx, int(IDC_PASSWORD) + n, m_passwords[n]);
        DDX_Text(dx, int(IDC_COMMENT) + n, m_comments[n]);
        DDX_Text(dx, int(IDC_CONFIRM) + n, m_confirms[n]);
    }
    DDX_Text(dx, IDC_TIMEOUT, m_timeout);
    DDX_Text(dx, IDC_RUN_PROG, m_runProg);
    DDX_Check(dx, IDC_AUTO_LOGIN, m_autoLogin);
}

void CDiaPassword::InitControls()
{
    // Typed texts go to the terminal in its own code page.
    int next = 0;
    // The running index takes three edits per level: 0, 1 and 2 for the first level, 3, 4 and 5
    // for the second. The run program edit takes the next one, so m_oemEdits needs 3 * kLevels + 1
    // elements.
    for (int n = 0; n < DPassword::kLevels; ++n)
        for (UINT first : {IDC_PASSWORD, IDC_COMMENT, IDC_CONFIRM})
            m_oemEdits[next++].SubclassDlgItem(first + UINT(n), this);
    m_oemEdits[next].SubclassDlgItem(IDC_RUN_PROG, this);
    CDiaGeneral::InitControls();
    // The second argument of GroupId picks the part of the group: 0 the label, 1 the edit, 2 the
    // button and 3 the name.
    for (int g = 0; g < kGroups; ++g) {
        m_edits[g].SubclassDlgItem(GroupId(g, 1), this);
        m_buttons[g].SubclassDlgItem(GroupId(g, 2), this);
        m_groups[g].Init(GetDlgItem(int(GroupId(g, 0))), &m_edits[g], &m_buttons[g], nullptr, nullptr,
                         GetDlgItem(int(GroupId(g, 3))), &Field(g));
    }
    TOPassword* encoder = m_copy.GetPasswordEncoder();
    // The length comes from the encoder, not from the field. Without an encoder or a positive
    // length no message is sent, since a limit of 0 would not mean zero characters to an edit
    // control but its largest size.
    auto limit = [this, encoder](int id, const DDataField& field) {
        const int length = encoder ? encoder->GetMaxLength(&field) : 0;
        if (length > 0)
            SetupBufferSend(this, id, EM_LIMITTEXT, WPARAM(length), 0);
    };
    for (int n = 0; n < DPassword::kLevels; ++n) {
        limit(int(IDC_PASSWORD) + n, m_copy.m_Password[n]);
        limit(int(IDC_CONFIRM) + n, m_copy.m_ConfirmText[n]);
    }
    limit(IDC_RUN_PROG, m_copy.m_PasswordRunProg);
}

int CDiaPassword::Validate()
{
    // The addresses go into the copy before any check, so the tests below see what was typed. If
    // one fails, the live object is still unchanged.
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    if (!CDiaGeneral::Validate())
        return 0;
    // The current level is tested before the login level, unlike the order in Field; this list
    // alone decides which bad address is reported first.
    for (int g : {kLogin, kLogout, kCurrentLevel, kLoginLevel})
        if (Field(g).IsSupportedByTerminal() && !m_groups[g].ValidateWithFocus())
            return 0;
    return 1;
}

void CDiaPassword::Apply()
{
    CDiaGeneral::Apply();
    for (CIOControls& group : m_groups)
        group.UpdateData(1);
    DProject* project = GetProject();
    // The live object is looked up again and replaced as a whole, once the copy holds the final
    // addresses.
    if (DPassword* live = project ? project->GetPassword() : nullptr)
        live->CopyFrom(&m_copy);
}

void CDiaPassword::UpdateViews()
{
    DProject* project = GetProject();
    // Hands the views the live object, so it has to run after Apply has filled it.
    if (DPassword* live = project ? project->GetPassword() : nullptr)
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

// ---- launchers

namespace {

// Takes the test result as an argument, so it is known before the dialog is built; the
// constructors already read the project. A missing object returns false, just like Cancel.
template <class Dialog>
bool SetupBufferRun(bool present)
{
    if (!present)
        return false;
    Dialog dialog;
    return dialog.DoModal() == IDOK;
}

} // namespace

// The object is looked up twice, here as the test and again in the constructor, which keeps the
// pointer.
bool RunDataBufferDialog() { return SetupBufferRun<CDiaSetupBuffer>(SetupBufferObject() != nullptr); }

bool RunDocumentHeaderDialog()
{
    DProject* project = GetProject();
    return SetupBufferRun<CDiaDocumentHeader>(project && project->GetDocHeader());
}

// Opens without a project, because the editor path belongs to the user and not to a project.
bool RunGraphEditorDialog() { return SetupBufferRun<CDiaGrahpEdit>(true); }

bool RunPasswordDialog()
{
    DProject* project = GetProject();
    // The first operand guards the second, so without a project GetPassword is not called and the
    // dialog does not open.
    return SetupBufferRun<CDiaPassword>(project && project->GetPassword());
}
