#include "ui/views/CFormViewGeneral.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "strings/blocklist.h"
#include "strings/framework.h"
#include "strings/shell.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"

IMPLEMENT_DYNAMIC(CFormViewGeneral, CFormView)

CFormViewGeneral::CFormViewGeneral(UINT templateId) : CFormView(templateId), m_project(GetProject())
{
    OnCommand(IDOK, [this] { OnOK(); });
    OnCommand(IDCANCEL, [this] { OnCancel(); });
    OnCommand(ID_FILE_PRINT, [this] { RunPrintCommand(this); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { RunDirectPrintCommand(this); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { RunPreviewCommand(this); });
}

void CFormViewGeneral::OnBeginPrinting(CDC* dc, CPrintInfo* info) { BeginDocumentPrinting(dc, info); }

void CFormViewGeneral::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (info)
        PrepareDocumentPrintDC(dc, info);
}

void CFormViewGeneral::OnPrint(CDC* dc, CPrintInfo* info) { PrintDocumentPass(dc, info); }

void CFormViewGeneral::OnEndPrinting(CDC*, CPrintInfo*) { EndDocumentPrinting(); }

CFormViewGeneral::~CFormViewGeneral() = default;

CZPWinDoc* CFormViewGeneral::GetDocument() const { return dynamic_cast<CZPWinDoc*>(CFormView::GetDocument()); }

CString CFormViewGeneral::GetViewTitle() const { return LoadResString(IDS_UNDEFINED_TITLE); }

int CFormViewGeneral::OnCreate()
{
    int result = CFormView::OnCreate();
    if (result == -1)
        return result;
    // The controls stand where the form was designed: that is the size the
    // layout grows from.
    CRect designed;
    GetClientRect(designed);
    m_resize = std::make_unique<UIRubberBandDlgMgr>(this, designed);
    return result;
}

void CFormViewGeneral::OnSize(UINT type, int cx, int cy)
{
    if (m_resize)
        m_resize->OnSize(type, cx, cy);
    CFormView::OnSize(type, cx, cy);
}

void CFormViewGeneral::OnInitialUpdate()
{
    // The form is set up once, however often its frame is updated.
    if (m_initialized)
        return;
    m_initialized = true;
    PreInitialUpdate();
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* child = dynamic_cast<CZPMdiChildWnd*>(frame))
            child->SetHelpId(GetTemplateId());
    CFormView::OnInitialUpdate();
    SetDirty(false);
    InitControls();
    RegisterResizeControls();
    SetDirty(false);
    // The controls may have been registered after the window took its
    // size: lay them out for it now.
    if (m_resize) {
        CRect client;
        GetClientRect(client);
        m_resize->OnSize(0, client.Width(), client.Height());
    }
}

void CFormViewGeneral::SetDirty(bool flag)
{
    if (IsDirty() == flag)
        return;
    m_flags = flag ? (m_flags | kModified) : (m_flags & ~kModified);
    if (CFrameWnd* frame = GetParentFrame())
        SetTitleDirtyMark(frame, flag ? 1 : 0);
}

int CFormViewGeneral::ConfirmDiscard()
{
    if (IsDirty() && MessageBoxWithCaption(LoadResString(IDS_CHANGES_DISCARDED), LoadResString(IDS_DISCARD_CHANGES),
                                           MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
        return 0;
    SetDirty(false);
    return 1;
}

int CFormViewGeneral::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    if (!Validate()) {
        ShowPendingValidationError();
        return 0;
    }
    Apply();
    SetDirty(false);
    SetDocModified(1);
    return 1;
}

void CFormViewGeneral::OnOK()
{
    if (!ValidateAndApply())
        return;
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

void CFormViewGeneral::OnCancel()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}
