/*
 * Shows a tree that fills the form and is built when its view becomes active, not when the form is
 * created. OnInitialUpdate and OnActivateView share m_lastActive, which is negative until an
 * activation is counted, so either may come first. Change tracking is off, so using the tree does
 * not make the form dirty.
 */
#include "ui/views/CLangXref.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "strings/shell.h"
#include "ui/framework/UIRubberBand.h"

IMPLEMENT_DYNCREATE(CLangXref, CFormViewGeneral)

CLangXref::CLangXref() : CFormViewGeneral(IDD) { SetTrackChanges(false); }

CLangXref::~CLangXref() = default;

CString CLangXref::GetViewTitle() const { return LoadResString(IDS_LANGUAGE_XREF); }

void CLangXref::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_TREE, m_tree); }

void CLangXref::RegisterResizeControls()
{
    if (UIRubberBandDlgMgr* resize = GetResizeManager())
        resize->AddControlById(IDC_TREE, 0.0, 1.0, 0.0, 1.0);
}

void CLangXref::OnInitialUpdate()
{
    CFormViewGeneral::OnInitialUpdate();
    m_tree.OnViewInit();
    // A view made active before its tree existed builds it now.
    if (m_lastActive < 0 && GetParentFrame() && GetParentFrame()->GetActiveView() == this) {
        m_tree.OnViewActivate();
        m_lastActive = 1;
    }
}

void CLangXref::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CFormViewGeneral::OnActivateView(activate, activateView, deactiveView);
    // Before the tree exists an activation is not counted: the first one
    // after it builds the tree.
    if (!m_tree.IsWindow())
        return;
    const int now = activate ? 1 : 0;
    // Only a change from inactive to active rebuilds the tree; a repeated activation leaves it
    // alone.
    if (now && m_lastActive != 1)
        m_tree.OnViewActivate();
    m_lastActive = now;
}

void CLangXref::OnUpdate(CView*, LPARAM, CObject*) {}

// OK edits in the tree instead of applying and closing the form.
void CLangXref::OnOK() { m_tree.Edit(); }

void CLangXref::OnDestroy()
{
    if (m_tree.IsWindow())
        m_tree.OnViewDestroy();
    CFormViewGeneral::OnDestroy();
}
