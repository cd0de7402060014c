#include "platform/ui/FormView.h"

#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

#include <vector>

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

// The form's window. Enter that no control of the form kept for itself (a
// multi-line edit, an open list, an edit laid over a cell take theirs)
// reaches it and presses a button, as in a dialog.
class FormWidget : public HostWidget {
public:
    using HostWidget::HostWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        auto* form = dynamic_cast<CFormView*>(WindowFromWidget(this));
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && form) {
            event->accept();
            form->PressDefaultButton();
            return;
        }
        HostWidget::keyPressEvent(event);
    }
};

} // namespace

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

BOOL CFormView::CreateView(CFrameWnd* frame, UINT id, CCreateContext* context)
{
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    CWnd* area = frame ? frame->GetClientArea() : nullptr;
    QWidget* parent = WidgetOf(area ? area : frame);
    if (!t || !parent)
        return FALSE;
    auto* w = new FormWidget(parent);
    w->setObjectName(ControlObjectName(int(id)));
    w->setAutoFillBackground(true);
    // The template's layout places the controls once; then they stay where
    // they are until the program moves them.
    BuildTemplateControls(*t, w);
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isDefault())
            m_defaultId = b->objectName().toInt();
    // A control the template hides still has its place: the program shows
    // it later where the template put it.
    std::vector<QWidget*> hiddenByTemplate;
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isHidden()) {
            hiddenByTemplate.push_back(child);
            child->setHidden(false);
        }
    QSize size = w->layout()->sizeHint();
    if (t->width > 0 && t->height > 0)
        size = size.expandedTo(QSize(t->width, t->height));
    w->resize(size);
    w->layout()->setGeometry(QRect(QPoint(0, 0), size));
    w->layout()->activate();
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        placed.emplace_back(child, child->geometry());
    delete w->layout();
    for (auto& [child, rect] : placed)
        child->setGeometry(rect);
    for (QWidget* child : hiddenByTemplate)
        child->setHidden(true);
    m_designed = CSize(size.width(), size.height());
    if (parent->layout())
        parent->layout()->addWidget(w);
    Attach(MakeWindowImpl(this, w, true));
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The form scrolls by a hundredth of its size a line.
    SetScrollSizes(m_designed, CSize(m_designed.cx / 100, m_designed.cy / 100));
    w->show();
    return TRUE;
}

void CFormView::OnScrolledBy(CSize moved)
{
    QWidget* w = WidgetOf(this);
    WindowImpl* impl = Impl();
    if (!w || !impl)
        return;
    // The window's own scroll bars stay at its edges.
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != impl->scroll[SB_HORZ].widget && child != impl->scroll[SB_VERT].widget)
            child->move(child->pos() - QPoint(moved.cx, moved.cy));
    Invalidate();
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

LRESULT CFormView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DM_GETDEFID)
        return m_defaultId ? LRESULT((LRESULT(kHasDefaultId) << 16) | m_defaultId) : 0;
    if (message == DM_SETDEFID) {
        m_defaultId = int(wParam);
        if (QWidget* w = WidgetOf(this))
            for (QPushButton* b : w->findChildren<QPushButton*>())
                b->setDefault(b->objectName() == ControlObjectName(m_defaultId));
        return TRUE;
    }
    return CScrollView::WindowProc(message, wParam, lParam);
}

void CFormView::PressDefaultButton()
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    // A push button with the focus is the one Enter presses; otherwise the
    // form's default button.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!button || !w->isAncestorOf(button)) {
        const LRESULT defId = SendMessage(DM_GETDEFID);
        button = (defId >> 16) == kHasDefaultId ? w->findChild<QPushButton*>(ControlObjectName(int(defId & 0xFFFF)))
                                                : nullptr;
    }
    if (button && button->isVisible() && button->isEnabled())
        button->click();
}
