/*
 * Carries a document from creation to closing. A template builds the document, then a frame whose
 * view joins the document, then loads or resets the contents and runs the first update. Documents,
 * views and templates hold raw pointers to one another in both directions, so each destructor
 * clears the other side. Lifetime runs through the views: when the last one is removed, an
 * auto-delete document closes and deletes itself, and code that must keep the document past that
 * point switches m_bAutoDelete off meanwhile.
 */
#include "platform/ui/DocView.h"

#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"

#include <QKeyEvent>
#include <QLayout>

#include <algorithm>
#include <filesystem>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

// ---- CDocument ----

CDocument::CDocument() = default;

// Deletes no view and no template. Clearing the pointers back lets a view destroyed later skip
// RemoveView.
CDocument::~CDocument()
{
    // Views outliving their document forget it.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title)
{
    m_strTitle = title ? title : "";
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

// For "/docs/plan.txt" the title becomes "plan.txt"; a null path empties both.
void CDocument::SetPathName(const char* path, BOOL addToMRU)
{
    m_strPathName = path ? path : "";
    SetTitle(std::filesystem::path(m_strPathName.c_str()).filename().string().c_str());
    if (addToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

// A view already listed is left alone, so one RemoveView is enough to take it out.
void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->m_pDocument = this;
}

// May delete the document: the last view of an auto-delete document leads to the delete in
// OnCloseDocument, so callers must not touch the document afterwards. The view leaves the list
// first, so the closing code no longer sees it.
void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
    // The last view gone closes an auto-delete document.
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // An OnUpdate override may remove or destroy views, so a copy is walked and each pointer is
    // looked up in the live list before use.
    std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // With the path gone, SaveModified names the document by its title, which is kept here.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char*)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Destroying a frame takes its views along, and removing the last one would enter this method
// again and delete the document halfway through; the cleared flag prevents that. When the flag was
// set on entry, the document no longer exists on return.
void CDocument::OnCloseDocument()
{
    bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false; // not again while the frames go
    // The frames are gathered first because m_views shrinks while they are destroyed. A frame
    // holding two views of the document is entered once.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    for (CFrameWnd* frame : frames)
        if (CWnd::FromHandle(frame->GetSafeHwnd()) == frame)
            frame->DestroyWindow();
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// With views in two frames, closing the first asks nothing and closing the second asks the save
// question. A document without views goes straight to the question.
BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    for (CView* view : m_views)
        if (view->GetParentFrame() != frame)
            return TRUE; // another frame still shows the document
    return SaveModified();
}

// Answering No returns TRUE but leaves the modified flag set. Answering Yes returns the result of
// OnSaveDocument, so a failed save counts the same as Cancel.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        name = LoadResString(AFX_IDS_UNTITLED);
    CString prompt = FormatString("Save changes to %s?", name.c_str());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return OnSaveDocument(m_strPathName);
    default:
        return TRUE;
    }
}

// The text is chosen in three steps: the exception's message, the string defaultId, then the path.
// The message "platform exception" counts as none.
void CDocument::ReportSaveLoadException(const char* path, const CException* e, BOOL, UINT defaultId)
{
    CString text;
    if (e)
        text = e->GetErrorMessage();
    if (text.IsEmpty() || text == "platform exception") {
        text = LoadResString(defaultId);
        if (text.IsEmpty())
            text = path ? path : "";
    }
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// ---- CView ----

CView::CView() = default;

// RemoveView may delete the document if this was its last view; it has cleared m_pDocument by
// then.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

namespace {

// A view's window. Tab is one of its keys: it moves the keyboard among the
// controls of a dialog or a form, never out of a view.
class ViewWidget : public HostWidget {
public:
    using HostWidget::HostWidget;

protected:
    // QWidget::event turns Tab, and Backtab for Shift+Tab, into a focus move, so both are accepted
    // here before it sees them. With Ctrl or Alt held they go on to HostWidget.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                key->accept();
                return true;
            }
        }
        return HostWidget::event(event);
    }
};

} // namespace

BOOL CView::CreateView(CFrameWnd* frame, UINT id, CCreateContext* context)
{
    CWnd* area = frame ? frame->GetClientArea() : nullptr;
    QWidget* parent = WidgetOf(area ? area : frame);
    if (!parent)
        return FALSE;
    auto* w = new ViewWidget(parent);
    w->setObjectName(ControlObjectName(int(id)));
    w->setAutoFillBackground(true);
    // A view takes the keyboard when it is clicked, and its frame window
    // gives the keyboard back to it when the frame has it again (after a
    // save's progress window, a box or a dialog).
    w->setFocusPolicy(Qt::ClickFocus);
    if (parent->layout())
        parent->layout()->addWidget(w);
    // The window is attached and the view joined to the document before OnCreate runs, so an
    // override can already use both.
    Attach(MakeWindowImpl(this, w, true));
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    w->show();
    return TRUE;
}

// A null sender and a zero hint mean a full refresh, so one OnUpdate override can serve the first
// update too.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }

void CView::OnActivateView(BOOL activate, CView*, CView*)
{
    // The test for another active view keeps an already active view from being activated again.
    if (activate)
        if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
            frame->SetActiveView(this, FALSE);
}

// The view's own handlers come before the document's; without a document the command stays
// unhandled.
BOOL CView::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    if (CWnd::OnCmdMsg(id, pUI))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, pUI);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // The null print information marks drawing on the screen rather than in a print job.
    OnPrepareDC(&dc, nullptr);
    OnDraw(&dc);
}

// The view must be made with new, and pointers to it end with its window.
void CView::PostNcDestroy() { delete this; }

// ---- CDocTemplate ----

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    for (CDocument* doc : m_docs)
        doc->m_pDocTemplate = nullptr;
    // The temporary CMenu takes over the handle and destroys the menu in its destructor. IsMenu
    // keeps out a null handle.
    if (IsMenu(m_hMenuShared)) {
        CMenu m;
        m.Attach(m_hMenuShared);
    }
}

// For "Main\nDrawing\nNew" and docName (1), the loop finds the break at 4 and sets start to 5; the
// next break is at 12, so 7 characters give "Drawing". A missing part and an empty one both return
// FALSE.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    CString all = LoadResString(m_nIDResource);
    int part = 0;
    int start = 0;
    while (part < int(index)) {
        int nl = all.Find('\n', start);
        if (nl < 0) {
            text.Empty();
            return FALSE;
        }
        start = nl + 1;
        ++part;
    }
    int end = all.Find('\n', start);
    text = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
    return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    m_docs.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    std::erase(m_docs, doc);
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* obj = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(obj);
    if (!doc) {
        delete obj;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* obj = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(obj);
    if (!frame) {
        delete obj;
        return nullptr;
    }
    // Handed over before LoadFrame so the menu is known while the frame is built; the template
    // still destroys it.
    if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
        child->m_hMenuShared = m_hMenuShared;
    // A failed frame deletes itself with its window.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, AfxGetMainWnd(), &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

// With the name "Drawing" and a count of 2 the title is "Drawing3".
void CDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (GetDocString(name, docName) && !name.IsEmpty())
        name.AppendFormat("%d", m_nUntitledCount + 1);
    else
        name = LoadResString(AFX_IDS_UNTITLED);
    doc->SetTitle(name);
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // A failed frame destroys its view, and that view's removal would delete the document before
    // the delete below. Auto-delete is therefore off until CreateNewFrame returns.
    bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = true;
        // Destroying the frame removes its view, which closes an auto-delete document, so the
        // document is not deleted here.
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted after success, so a failed new document uses up no number.
        ++m_nUntitledCount;
    } else {
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set after the load, so a file that failed to open stays out of the recent-file list.
        doc->SetPathName(path);
    }
    // Runs last so that the views' first update finds the contents and title in place.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document removes it from m_docs, so a copy is walked and a document already gone
    // is skipped.
    std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs)
        if (std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end())
            doc->OnCloseDocument();
}

// Stops at the first document whose question is cancelled or whose save fails; earlier ones stay
// saved.
BOOL CDocTemplate::SaveAllModified()
{
    std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return FALSE;
    return TRUE;
}

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
    // Detach keeps the local CMenu from destroying the menu on return. If loading fails the handle
    // stays null.
    CMenu menu;
    if (menu.LoadMenu(resourceId))
        m_hMenuShared = menu.Detach();
}
