#pragma once
// Documents, views and document templates. A template makes a document, a
// frame for it and the frame's first view from their run-time classes; the
// document tells its views what changed; the last frame of a document
// closes it.

#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <vector>

class CDocTemplate;
class CView;
class CPrintInfo;
class CException;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path, the title (the file name) and, with addToMRU, the
    // application's recent-file list.
    virtual void SetPathName(const char* path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // ---- views ----
    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // ---- life ----
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    virtual BOOL OnSaveDocument(const char* path);
    virtual void DeleteContents() {}
    // Closes every frame of the document, then deletes it (auto-delete).
    virtual void OnCloseDocument();
    // Whether a frame may close: the last frame asks SaveModified.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // The save question; true when the document may be closed.
    virtual BOOL SaveModified();
    // Reports a failed open or save (the exception's text, else the
    // default string).
    virtual void ReportSaveLoadException(const char* path, const CException* e, BOOL saving, UINT defaultId);

    bool m_bAutoDelete = true;
    bool m_bEmbedded = false;

protected:
    friend class CDocTemplate;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    BOOL m_bModified = FALSE;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    // Creates the view as the frame's client.
    virtual BOOL CreateView(CFrameWnd* frame, UINT id, CCreateContext* context);
    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CFrameWnd::GetParentFrameOf(this); }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) { (void)dc; }
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    // The frame's active view changed to or from this one.
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame) { (void)state, (void)frame; }

    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;
    void OnPaint() override;
    void PostNcDestroy() override;

    // ----- the steps of a print job, in the order the print loop calls them
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) { (void)dc, (void)info; }
    // By default a job without a known last page ends after page 1.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnPrint(CDC* dc, CPrintInfo* info)
    {
        (void)info;
        OnDraw(dc);
    }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) { (void)dc, (void)info; }
    // Runs the print information's print dialog (not for a preview or a
    // direct print) and takes the pages chosen; FALSE when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // Parts of the document string (string resourceId, parts split at '\n').
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    // "<document name><untitled count + 1>", or string AFX_IDS_UNTITLED
    // without a document name.
    virtual void SetDefaultTitle(CDocument* doc);
    // The standard order: document, frame, new or open, initial update.
    virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE);
    // Closes every document (asking first when askFirst).
    void CloseAllDocuments(BOOL endSession);
    BOOL SaveAllModified();

    UINT GetResourceId() const { return m_nIDResource; }
    HMENU m_hMenuShared = nullptr; // owned

protected:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::vector<CDocument*> m_docs;
    int m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    // Loads the shared menu of the resource id.
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);
};
