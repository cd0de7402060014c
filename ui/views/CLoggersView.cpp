/*
 * The form hosts one tree control and passes the view's life cycle on to it: the tree is set up
 * after the form's own initial update and told of the end before the base class handles the
 * destruction.
 */
#include "ui/views/CLoggersView.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "strings/transfer.h"
#include "ui/framework/UIRubberBand.h"

IMPLEMENT_DYNCREATE(CLoggersView, CFormViewGeneral)

CLoggersView::CLoggersView() : CFormViewGeneral(IDD) { SetTrackChanges(false); }

CLoggersView::~CLoggersView() = default;

CString CLoggersView::GetViewTitle() const { return LoadResString(IDS_DATA_LOGGING); }

void CLoggersView::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_TREE, m_tree); }

void CLoggersView::RegisterResizeControls()
{
    if (UIRubberBandDlgMgr* resize = GetResizeManager())
        resize->AddControlById(IDC_TREE, 0.0, 1.0, 0.0, 1.0);
}

void CLoggersView::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    m_tree.OnViewInit();
}

void CLoggersView::OnUpdate(CView*, LPARAM, CObject*) {}

void CLoggersView::OnOK() { m_tree.Edit(); }

void CLoggersView::OnDestroy()
{
    // A tree that was not attached to a window has nothing to tear down.
    if (m_tree.IsWindow())
        m_tree.OnViewDestroy();
    CFormViewGeneral::OnDestroy();
}
