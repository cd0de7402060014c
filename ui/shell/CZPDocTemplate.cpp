/*
 * Creates the windows of new and opened projects, and runs the dialog that picks a project file.
 * OpenDocumentFile makes the document and its frame first, then loads or initialises the content,
 * and updates the views again before the window shows. The dialog offers file types by edition
 * and, when saving, also by the current terminal; the folder chosen on OK is where the next open
 * dialog starts.
 */
#include "ui/shell/CZPDocTemplate.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "strings/shell.h"
#include "terminals/Terminal.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

namespace {

// Zero-based position of the Help popup in the shared menu; it must follow the menu resource.
constexpr int kHelpPopup = 13;

// The position in this table is the type index that editionOffers and terminalOfRange switch on,
// so the order must match theirs. Their default branches take index 6, and would take a further
// entry too.
const ProjectFileType kTypes[] = {
    {".zpa", "Panelforge Project File (*.zpa)", "*.zpa"},
    {".tpa", "TALVEN PROG Project File (*.tpa)", "*.tpa"},
    {".rwa", "RWWIN Project File (*.rwa)", "*.rwa"},
    {".lsa", "Plant Panel Studio Project File (*.lsa)", "*.lsa"},
    {".qua", "b quOO HMI-Programmer Project File (*.qua)", "*.qua"},
    {".kpv", "Panel Mason Project File (*.kpv)", "*.kpv"},
    {".lxr", "LX Programmer Project File (*.lxr)", "*.lxr"},
};

bool editionOffers(int type)
{
    switch (type) {
    case 0:
        return CZPWinApp::IsPanelforgeEdition();
    case 1:
        return CZPWinApp::IsTalvenProgEdition();
    case 2:
        return CZPWinApp::IsRwwinEdition();
    case 3:
        return CZPWinApp::IsPlantPanelStudioEdition();
    case 4:
        return CZPWinApp::IsQuooEdition();
    case 5:
        return CZPWinApp::IsPanelMasonEdition();
    default:
        return CZPWinApp::IsLxProgrammerEdition();
    }
}

bool terminalOfRange(const Terminal* t, int type)
{
    if (!t)
        return false;
    switch (type) {
    case 0:
        return t->HasNoRestriction();
    case 1:
        return t->IsTalvenEdition();
    case 2:
        return t->IsRwEdition();
    case 3:
        return t->IsLsEdition();
    case 4:
        return t->IsQuooEdition();
    case 5:
        return t->IsKpvEdition();
    default:
        return t->IsLxEdition();
    }
}

// The edition's own types are offered in both dialogs. Beyond those, opening offers the rest only
// to the internal edition, while saving offers a type when the current terminal belongs to its
// range.
bool offered(int type, bool open)
{
    if (editionOffers(type))
        return true;
    return open ? CZPWinApp::IsInternalEdition() != 0 : terminalOfRange(GetTerminal(), type);
}

} // namespace

const ProjectFileType* GetProjectFileTypes(int& count)
{
    count = int(sizeof kTypes / sizeof kTypes[0]);
    return kTypes;
}

CZPDocTemplate::CZPDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                               const CRuntimeClass* viewClass)
    : CMultiDocTemplate(resourceId, docClass, frameClass, viewClass)
{
    CZPWinApp* app = GetApp();
    CMenu* menu = CMenu::FromHandle(m_hMenuShared);
    CMenu* help = menu ? menu->GetSubMenu(kHelpPopup) : nullptr;
    if (help && app)
        help->ModifyMenu(ID_APP_ABOUT, MF_BYCOMMAND | MF_STRING, ID_APP_ABOUT,
                         LoadResString(IDS_ABOUT) + " " + app->GetFileDescription());
}

CDocument* CZPDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // The flag is off while the frame is made, because a frame that fails could otherwise take the
    // document with it, and the delete below would be a second one.
    bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false;
    // The first window shows the view of the kind it takes: the block
    // list, or the block manager.
    const CRuntimeClass* viewClass = m_pViewClass;
    // Only this frame is to get the block list class. The member is put back right after
    // CreateNewFrame, before the failure test, so later windows use the class set on the template.
    if (GetPendingViewKind() == VIEW_BLOCK_LIST)
        m_pViewClass = RUNTIME_CLASS(CViewBlockList);
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    m_pViewClass = viewClass;
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete doc;
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, FALSE);
    if (path) {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            // With the auto-delete flag restored, destroying the frame closes its view and through
            // it the document, so there is no delete here.
            frame->DestroyWindow();
            return nullptr;
        }
        doc->SetPathName(path);
    } else {
        SetDefaultTitle(doc);
        if (makeVisible && !doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        ++m_nUntitledCount;
    }
    // The project's Unicode texts are drawn as soon as its window shows.
    if (auto* project = dynamic_cast<CZPWinDoc*>(doc))
        PrepareUnicodeGlyphs(project->GetProject());
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

CProjectFileDialog::CProjectFileDialog(const char* path, UINT titleId, DWORD extraFlags, BOOL openFileDialog,
                                       int fileType)
    : CZPFileDialog(openFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr),
      m_fileType(fileType)
{
    SetTitleId(titleId);
    int count = 0;
    const ProjectFileType* types = GetProjectFileTypes(count);
    bool open = openFileDialog != FALSE;
    for (int i = 0; i < count; ++i)
        if (offered(i, open))
            AddAllowedExtension(types[i].extension);
    m_ofn.Flags |= extraFlags | OFN_NOCHANGEDIR;
    // Filters are numbered from 1 among the offered types alone: with types 0 and 3 offered,
    // filter 2 is type 3.
    for (int i = 0; i < count; ++i)
        if (offered(i, open))
            AddFilter(types[i].filter, types[i].pattern, TRUE);
    m_pParentWnd = AfxGetMainWnd();
    SetFileName(path);
    if (GetFilterCount() > 0)
        m_ofn.nFilterIndex = 1;
    CString folder = FolderOfPath(path);
    DMain* main = GetMain();
    // Opening starts in the remembered project folder even when path names a file. Saving starts
    // in the folder of path, and falls back to the remembered one when path has none.
    if ((open || folder.IsEmpty()) && main)
        SetInitialDir(main->GetProjectFolder());
    else
        SetInitialDir(folder);
}

int CProjectFileDialog::DoModal()
{
    int result = CZPFileDialog::DoModal();
    if (result == IDOK) {
        if (!IsOpenDialog())
            m_fileType = 0;
        if (DMain* main = GetMain())
            main->SetProjectFolder(GetFolder());
    }
    return result;
}
