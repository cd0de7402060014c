#include "ui/shell/CZPWinDoc.h"

#include "platform/base/Clock.h"
#include "platform/base/Exceptions.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/shell/Accessors.h"

#include <fstream>

IMPLEMENT_DYNCREATE(CZPWinDoc, CDocument)

CZPWinDoc::CZPWinDoc() = default;

CZPWinDoc::~CZPWinDoc()
{
    DProject* project = m_pProject;
    m_pProject = nullptr;
    if (!project)
        return;
    DMain* main = GetMain();
    POSITION position = nullptr;
    if (main && main->IndexOf(project, position) >= 0) {
        // The project leaves DMain; the previous current project stays
        // current unless it was this one.
        DProject* previous = SetCurrentProject(project);
        main->DeleteAt(position);
        SetCurrentProject(previous == project ? nullptr : previous);
    } else {
        if (::GetProject() == project)
            SetCurrentProject(nullptr);
        delete project;
    }
}

BOOL CZPWinDoc::OnNewDocument()
{
    DMain* main = GetMain();
    if (!main)
        return FALSE;
    if (!::GetProject() && !main->NewProject())
        return FALSE;
    m_pProject = ::GetProject();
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
    // A file that another program holds gets three tries.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        if (attempt > 0)
            PlatformSleep(1000);
        std::ifstream in(path, std::ios::binary);
        opened = static_cast<bool>(in);
    }
    if (!opened)
        return FALSE;
    DeleteContents();
    SetModifiedFlag(TRUE);
    try {
        m_pProject = new DProject;
        SetCurrentProject(m_pProject);
        m_pProject->CreateContents(0);
        main->AddTail(m_pProject);
        if (!m_pProject->LoadFromFile(path))
            throw CFileException(CFileException::genericException, -1, path);
    } catch (const CException& e) {
        SetCurrentProject(previous);
        DeleteContents();
        ReportSaveLoadException(path, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}
