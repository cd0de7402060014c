#include "ui/shell/CZPWinDoc.h"

#include "docmodel/EditionTexts.h"
#include "drivers/IONamingDrvInt.h"
#include "encoders/TOKey.h"
#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Memory.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "strings/project.h"
#include "strings/shell.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProgress.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"

#include <unistd.h>

#include <utility>

IMPLEMENT_DYNCREATE(CZPWinDoc, CDocument)

namespace {

constexpr int kNamingSlots[] = {1, 2, 8};

// Where a file name's extension starts (its dot); the name's length when it
// has none.
int extensionStart(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    return dot > slash ? dot : path.GetLength();
}

// The progress window, the file dialog and the toolboxes shown again take
// the activation away: the project window the user saved from is the one
// in front afterwards.
class KeepActiveWindow {
public:
    KeepActiveWindow()
    {
        if (m_main)
            if (CMDIChildWnd* child = m_main->MDIGetActive())
                m_child = child->GetSafeHwnd();
    }
    ~KeepActiveWindow()
    {
        CWnd* child = m_child ? CWnd::FromHandle(m_child) : nullptr;
        if (child && m_main && m_main->MDIGetActive() != child)
            m_main->MDIActivate(child);
    }
    KeepActiveWindow(const KeepActiveWindow&) = delete;
    KeepActiveWindow& operator=(const KeepActiveWindow&) = delete;

private:
    CMDIFrameWnd* m_main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    HWND m_child = nullptr;
};

// The exception as the save/load report shows it: a cancel (a file
// exception without a cause) and our own "not a project" get the standard
// text of the failed operation.
const CException* reportable(const CException& e)
{
    if (auto* file = dynamic_cast<const CFileException*>(&e); file && file->m_cause == CFileException::none)
        return nullptr;
    return &e;
}

// Keeps the editor toolboxes hidden while a file dialog may be up.
struct ToolboxesHidden {
    ToolboxesHidden() { HideToolboxes(); }
    ~ToolboxesHidden() { RestoreToolboxes(); }
    ToolboxesHidden(const ToolboxesHidden&) = delete;
    ToolboxesHidden& operator=(const ToolboxesHidden&) = delete;
};

} // namespace

CZPWinDoc::CZPWinDoc()
{
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
    InstallCommands();
}

CZPWinDoc::~CZPWinDoc()
{
    DProject* project = m_pProject;
    m_pProject = nullptr;
    if (!project)
        return;
    // Closed without saving: the tag requests queued since the last save
    // are dropped.
    if (IsModified())
        for (int slot : kNamingSlots)
            if (IONamingDrvInt* naming = project->GetIONaming(slot))
                naming->Rollback();
    ReleaseProject(project);
}

void CZPWinDoc::ReleaseProject(DProject* project)
{
    DMain* main = GetMain();
    POSITION position = nullptr;
    if (main && main->IndexOf(project, position) >= 0) {
        DProject* previous = SetCurrentProject(project);
        main->DeleteAt(position);
        SetCurrentProject(previous == project ? nullptr : previous);
    } else {
        if (::GetProject() == project)
            SetCurrentProject(nullptr);
        delete project;
    }
}

void CZPWinDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pProject);
        return;
    }
    auto* project = static_cast<DProject*>(ar.ReadObject(RUNTIME_CLASS(DProject)));
    if (!project)
        return;
    if (!ar.MayTakeOver(project))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (DProject* old = std::exchange(m_pProject, nullptr))
        ReleaseProject(old);
    m_pProject = project;
    SetCurrentProject(project);
    if (DMain* main = GetMain())
        main->AddTail(project);
}

void CZPWinDoc::ApplyModelKeyDefaults(DProject* project)
{
    DKeyContainer* keys = project ? project->GetKeyContainer() : nullptr;
    TOKey* encoder = DKey::GetKeyEncoder();
    if (!keys || !encoder)
        return;
    auto defaultOf = [encoder](DKey* key, int no) {
        encoder->SetDefaultsFor(no, key);
        key->SetNo(no);
    };
    POSITION p;
    for (DBase* k = keys->GetFirst(p); k; k = keys->GetNext(p))
        defaultOf(static_cast<DKey*>(k), static_cast<DKey*>(k)->GetNo());
    Terminal* terminal = project->GetTerminal();
    TFKey* set = terminal ? terminal->GetFunctionKeys() : nullptr;
    if (!set || !set->HasKeys())
        return;
    for (int no = set->GetFirst(); no <= set->GetLast(); ++no) {
        if (DKey* stored = keys->FindKey(no)) {
            if (stored->IsEmpty())
                keys->RemoveByNumber(no);
            continue;
        }
        DKey probe(no);
        defaultOf(&probe, no);
        if (!probe.IsEmpty())
            if (DKey* made = keys->FindOrCreate(no))
                defaultOf(made, no);
    }
}

void CZPWinDoc::SettleNewProject(DProject* project)
{
    DSetup* setup = project->GetSetup();
    if (setup)
        setup->Reset();
    ApplyModelKeyDefaults(project);
    if (setup) {
        setup->Reset();
        if (auto* selection = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION))
            selection->Normalize();
    }
}

BOOL CZPWinDoc::OnNewDocument()
{
    DMain* main = GetMain();
    if (!main)
        return FALSE;
    if (!::GetProject() && !main->NewProject())
        return FALSE;
    DProject* project = ::GetProject();
    SettleNewProject(project);
    m_pProject = project;
    m_pProject->ComputeSize();
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (CWnd* frame = AfxGetMainWnd())
        frame->PostMessage(WM_REBUILD_MENU);
    return TRUE;
}

BOOL CZPWinDoc::OnOpenDocument(const char* path)
{
    DMain* main = GetMain();
    if (!main || !path)
        return FALSE;
    DProject* previous = ::GetProject();
    CWaitCursor wait;
    // A file that another program holds gets three tries.
    CFile file;
    CFileException error;
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0 && error.m_cause != CFileException::sharingViolation)
            break;
        if (attempt > 0)
            PlatformSleep(1000);
        opened = file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error);
    }
    if (!opened) {
        wait.Restore();
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        CDiaProgress progress(TRUE);
        progress.SetWindowText(LoadResString(IDS_READING) + "...");
        progress.EnableCancel(TRUE);
        progress.SetRange(file.GetLength());
        // The project reads the file by its name.
        file.Close();
        m_pProject = new DProject;
        SetCurrentProject(m_pProject);
        m_pProject->CreateContents(0);
        main->AddTail(m_pProject);
        // A file that does not read as a project must not open as an empty
        // one that a later save would write over it; the report says it is
        // no project file.
        if (!m_pProject->LoadFromFile(path))
            throw CArchiveException(CArchiveException::badIndex, path);
    } catch (const CException& e) {
        SetCurrentProject(previous);
        DeleteContents();
        wait.Restore();
        ReportSaveLoadException(path, reportable(e), FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    // A file cut short opens with what it held, and says so; saving over
    // it asks first (DoSave).
    m_cutShortPath.Empty();
    if (!m_pProject->GetLoadDamage().IsEmpty()) {
        m_cutShortPath = path;
        wait.Restore();
        m_pProject->ReportLoadDamage();
    } else if (!m_pProject->GetLoadNotice().IsEmpty()) {
        wait.Restore();
        m_pProject->ReportLoadNotice();
    }
    // The reader's temporary memory goes back to the system.
    TrimWorkingSet();
    return TRUE;
}

void CZPWinDoc::OnFileSave()
{
    KeepActiveWindow keep;
    ToolboxesHidden hidden;
    const CString& path = GetPathName();
    // A file that went missing or read-only is saved as a new one.
    if (!path.IsEmpty() && ::access(FileSystemName(path).c_str(), R_OK) == 0 && !IsReadOnlyFile(path))
        DoSave(path, TRUE);
    else
        DoSave(nullptr, TRUE);
}

void CZPWinDoc::OnFileSaveAs()
{
    KeepActiveWindow keep;
    ToolboxesHidden hidden;
    DoSave(nullptr, TRUE);
}

CString CZPWinDoc::ProposeSaveName(BOOL replace) const
{
    const CString extension = "." + GetEditionText(0);
    CString name = GetPathName();
    if (!name.IsEmpty()) {
        // Folder and name stay; the extension becomes the project one.
        return name.Left(extensionStart(name)) + extension;
    }
    if (!replace)
        return name;
    name = GetTitle();
    int cut = name.FindOneOf(" #%;/\\");
    if (cut >= 0)
        name = name.Left(cut);
    return name + extension;
}

BOOL CZPWinDoc::DoSave(const char* path, BOOL replace)
{
    KeepActiveWindow keep;
    CString name = path ? path : "";
    bool elsewhere = false;
    if (!name.IsEmpty() && !m_cutShortPath.IsEmpty() && name == m_cutShortPath) {
        // The file was cut short: what it still holds beyond the project
        // may be all there is of the rest, so it is replaced only on Yes.
        CString question;
        question.Format(LoadResString(IDS_REPLACE_CUT_SHORT_FILE).c_str(), name.c_str());
        switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2)) {
        case IDYES:
            break;
        case IDNO:
            name.Empty();
            elsewhere = true;
            break;
        default:
            return FALSE;
        }
    }
    if (name.IsEmpty()) {
        name = elsewhere ? ProposeOtherName(m_cutShortPath) : ProposeSaveName(replace);
        CZPWinApp* app = GetApp();
        if (!app || !app->PromptProjectFileName(name, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                                OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, nullptr))
            return FALSE;
    }
    CWaitCursor wait;
    // The project file is written beside its target and renamed over it
    // only when complete, so a failed save leaves any file there as it
    // was: nothing to delete here.
    if (!SaveProject(name))
        return FALSE;
    if (name == m_cutShortPath)
        m_cutShortPath.Empty();
    if (replace)
        SetPathName(name);
    return TRUE;
}

CString CZPWinDoc::ProposeOtherName(const CString& path)
{
    const int dot = extensionStart(path);
    return path.Left(dot) + LoadResString(IDS_RECOVERED_NAME_SUFFIX) + path.Mid(dot);
}

BOOL CZPWinDoc::SaveProject(const char* path)
{
    if (!m_pProject)
        return FALSE;
    for (int slot : kNamingSlots)
        if (IONamingDrvInt* naming = m_pProject->GetIONaming(slot)) {
            naming->Commit();
            naming->PollChanges();
        }
    CWaitCursor wait;
    int result = PROJECT_NOT_SAVED;
    try {
        CDiaProgress progress(TRUE);
        progress.SetWindowText(LoadResString(IDS_WRITING) + "...");
        progress.SetRange(uint64_t(std::max(m_pProject->GetSize(), 0)));
        result = m_pProject->SaveToFile(path);
    } catch (const CException& e) {
        wait.Restore();
        ReportSaveLoadException(path, reportable(e), TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Declined (the version question answered No): nothing was written.
    if (result != PROJECT_SAVED)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CZPWinDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // A project never saved is named by its title ("Project4"), as its
    // window is.
    CString name = GetPathName();
    if (name.IsEmpty())
        name = GetTitle();
    if (name.IsEmpty())
        name = LoadResString(AFX_IDS_UNTITLED);
    CString prompt = LoadResString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoSave(GetPathName(), TRUE);
    default:
        return TRUE;
    }
}

BOOL CZPWinDoc::CanCloseFrame(CFrameWnd* frame)
{
    if (frame != AfxGetMainWnd())
        if (auto* child = dynamic_cast<CZPMdiChildWnd*>(frame); child && !child->QueryCloseView())
            return FALSE;
    return CDocument::CanCloseFrame(frame);
}
