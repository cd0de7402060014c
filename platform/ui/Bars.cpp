/*
 * Implements tool bars and status bars, and the frame's handling of them, on top of Qt dock
 * widgets. Each bar object holds a BarImpl from CreateBar until forget, and the frame lists the
 * bar in m_bars for the same time; most methods test m_bar first, because a bar may exist without
 * a window. Tool bar changes of place or number go through Relayout, which rebuilds the buttons,
 * while the status bar computes its panes afresh at every paint. A click posts WM_COMMAND to the
 * docking frame, and the button's look follows later, when UpdateControlBars asks the command
 * handlers for their state.
 */
#include "platform/ui/Bars.h"

#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// The width in pixels that SetButtons gives a separator. It is stored in the button's image field,
// which for separators holds a width and not a picture number.
constexpr int kDefaultSeparator = 6;

// The prompt and the tip of a command: its string, split at the line break.
CString commandPrompt(UINT id)
{
    CString text = LoadResString(id);
    int nl = text.Find('\n');
    return nl < 0 ? text : text.Left(nl);
}

CString commandTip(UINT id)
{
    // For "Opens a file\nOpen" the prompt is "Opens a file" and the tip is "Open". A string
    // without a line break is all prompt and gives an empty tip.
    CString text = LoadResString(id);
    int nl = text.Find('\n');
    return nl < 0 ? CString() : text.Mid(nl + 1);
}

// The standard button colours of a bitmap in the current system colours;
// the light grey face lets the button's own face show through.
QImage mapButtonColors(const QImage& source)
{
    // The loop below reads each pixel as one 32-bit QRgb, which holds only after this conversion.
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    QPalette pal = QApplication::palette();
    const QRgb text = pal.color(QPalette::ButtonText).rgb();
    const QRgb shadow = pal.color(QPalette::Dark).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The alpha bits are forced on for the comparison, so that a pixel matches by its
            // colour alone. Colours outside the four standard ones stay as they are.
            QRgb c = line[x] | 0xFF000000u;
            if (c == qRgb(192, 192, 192))
                line[x] = 0;
            else if (c == qRgb(0, 0, 0))
                line[x] = text;
            else if (c == qRgb(128, 128, 128))
                line[x] = shadow;
            else if (c == qRgb(255, 255, 255))
                line[x] = light;
        }
    }
    return out;
}

// A docked bar's handle: two raised lines along its edge.
class Gripper : public QWidget {
public:
    // The direction is fixed for the gripper's life; when the bar moves to another side,
    // updateTitleBar makes a new one.
    Gripper(QDockWidget* dock, bool vertical) : QWidget(dock), m_vertical(vertical)
    {
        setFixedSize(vertical ? QSize(8, 8) : QSize(8, 8));
        setCursor(Qt::SizeAllCursor);
    }
    QSize sizeHint() const override { return QSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor light = palette().color(QPalette::Light);
        QColor dark = palette().color(QPalette::Dark);
        for (int i = 0; i < 2; ++i) {
            // The pairs start at 2 and 5, each a light line with a dark one beside it, and so fill
            // 2, 3, 5 and 6 of the 8 pixels.
            int o = 2 + i * 3;
            if (m_vertical) {
                p.setPen(light);
                p.drawLine(o, 2, o, height() - 3);
                p.setPen(dark);
                p.drawLine(o + 1, 2, o + 1, height() - 3);
            } else {
                p.setPen(light);
                p.drawLine(2, o, width() - 3, o);
                p.setPen(dark);
                p.drawLine(2, o + 1, width() - 3, o + 1);
            }
        }
    }
    // Dragging and double clicks go to the dock window.
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->ignore(); }

private:
    // True when the lines run from top to bottom, as for a bar docked at the top or bottom, whose
    // handle stands at its left end.
    bool m_vertical;
};

// A floating bar's caption: its title in a small bold face on the active
// caption colour, and a button that hides the bar.
class FloatTitle : public QWidget {
public:
    explicit FloatTitle(QDockWidget* dock) : QWidget(dock), m_dock(dock)
    {
        QFont f = font();
        f.setBold(true);
        // The floor of 6 also catches a font sized in pixels, whose point size reads as -1.
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
        setFont(f);
        m_close = new QToolButton(this);
        m_close->setAutoRaise(true);
        // Without this, a click on the button would take the keyboard focus from the window the
        // user works in.
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setText(QStringLiteral("\u00D7"));
        m_close->setObjectName(QStringLiteral("closeBar"));
        // The bar is only hidden, not destroyed, so ShowControlBar can bring it back.
        QObject::connect(m_close, &QToolButton::clicked, dock, [dock] { dock->hide(); });
    }
    QSize sizeHint() const override { return QSize(40, fontMetrics().height() + 4); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        int h = height();
        // The button is a square as high as the caption, at its right end; paintEvent keeps the
        // same width free of text.
        m_close->setGeometry(width() - h, 0, h, h);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Highlight));
        p.setPen(palette().color(QPalette::HighlightedText));
        QRect text = rect().adjusted(3, 0, -height(), 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(m_dock->windowTitle(), Qt::ElideRight, text.width()));
    }
    // An ignored event passes on to the dock, which needs it to drag the bar or to dock it again
    // on a double click.
    void mousePressEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->ignore(); }

private:
    QDockWidget* m_dock;
    QToolButton* m_close;
};

} // namespace

// The widget side of a bar.
struct BarImpl {
    CControlBar* owner = nullptr;
    // Not owned here: the widget belongs to its Qt parent or to the window the bar is attached to.
    QWidget* widget = nullptr;
    // Qt may delete the dock on its own, for example together with the main window; the pointer
    // then turns null.
    QPointer<QDockWidget> dock;
    HWND frame = nullptr; // the frame that lists the bar
    QImage images;        // the tool bar's strip, as loaded
    // The strip after mapButtonColors; Relayout cuts the button icons out of it.
    QImage mapped;
    // Runs parallel to the tool bar's m_buttons, with null for separators and hidden buttons, so
    // that one index serves both lists.
    std::vector<QPointer<QToolButton>> buttons;

    // Gives the dock the caption that fits its present state. It has to run after each change of
    // side, of floating or of the gripper style, which is why both dock signals and the methods
    // that move a bar call it.
    void updateTitleBar()
    {
        if (!dock)
            return;
        QWidget* old = dock->titleBarWidget();
        QWidget* next = nullptr;
        bool vertical = false;
        if (dock->isFloating()) {
            // A small caption.
            if (dynamic_cast<FloatTitle*>(old))
                return;
            next = new FloatTitle(dock);
        } else if (!(owner->GetBarStyle() & CBRS_GRIPPER)) {
            // Docked without a gripper: no caption at all.
            if (old && !dynamic_cast<FloatTitle*>(old) && !dynamic_cast<Gripper*>(old))
                return;
            // An empty widget stands for no caption, since a null title bar widget would bring
            // Qt's own title bar back.
            next = new QWidget(dock);
        } else {
            // The gripper is made anew each time, because its direction depends on the side the
            // bar has just reached.
            auto* main = qobject_cast<QMainWindow*>(dock->parentWidget());
            Qt::DockWidgetArea area = main ? main->dockWidgetArea(dock) : Qt::TopDockWidgetArea;
            vertical = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
            next = new Gripper(dock, vertical);
        }
        QDockWidget::DockWidgetFeatures f = dock->features();
        // A bar along the top or bottom carries its title at the left end, so the title is
        // vertical there. The other cases leave the variable false and so clear the flag again.
        f.setFlag(QDockWidget::DockWidgetVerticalTitleBar, vertical);
        dock->setFeatures(f);
        dock->setTitleBarWidget(next);
        // Deleted later, because this may run inside a mouse event that the old caption passed on
        // to the dock during a drag.
        if (old)
            old->deleteLater();
    }
};

namespace {

// The window of a tool bar: buttons at the places the bar computes,
// separators drawn between them.
class ToolBarWidget : public QWidget {
public:
    ToolBarWidget(CToolBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar) {}

    QSize sizeHint() const override
    {
        // The bar object decides the size; the widget only reports it, so LayoutChanged must be
        // called whenever the result may differ.
        CSize s = m_bar->CalcFixedLayout();
        return QSize(s.cx, s.cy);
    }
    // Docked, a bar gives way to a narrow frame (its buttons are cut off
    // at the frame's edge); floating, it keeps its size.
    QSize minimumSizeHint() const override
    {
        QSize s = sizeHint();
        auto* dock = qobject_cast<QDockWidget*>(parentWidget());
        // With buttons 23 wide, a docked bar may shrink to 23 + 8 = 31 pixels, while its height
        // stays that of the full layout.
        if (dock && !dock->isFloating())
            return QSize(std::min(s.width(), m_bar->GetButtonSize().cx + 8), s.height());
        return s;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor dark = palette().color(QPalette::Dark);
        QColor light = palette().color(QPalette::Light);
        for (int i = 0; i < m_bar->GetCount(); ++i) {
            UINT style = m_bar->GetButtonStyle(i);
            // A wrapped separator ends its row, so no line is drawn for it.
            if (!(style & TBBS_SEPARATOR) || (style & TBBS_HIDDEN) || (style & TBBS_WRAPPED))
                continue;
            CRect r;
            m_bar->GetItemRect(i, &r);
            // A separator that holds a control shows the control only.
            if (r.Width() > 12 || findChildAt(r))
                continue;
            // A separator of the default width 6 at x = 50 gets its dark line at 50 + 3 - 1 = 52
            // and its light line at 53.
            int x = r.left + r.Width() / 2 - 1;
            p.setPen(dark);
            p.drawLine(x, r.top + 2, x, r.bottom - 3);
            p.setPen(light);
            p.drawLine(x + 1, r.top + 2, x + 1, r.bottom - 3);
        }
    }
    bool event(QEvent* e) override
    {
        // The bar's title is its floating window's.
        if (e->type() == QEvent::WindowTitleChange)
            if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
                dock->setWindowTitle(windowTitle());
        if (e->type() == QEvent::PaletteChange && m_bar->Bar()) {
            BarImpl* impl = m_bar->Bar();
            if (!impl->images.isNull()) {
                impl->mapped = mapButtonColors(impl->images);
                m_bar->SetBarStyle(m_bar->GetBarStyle());
            }
        }
        return QWidget::event(e);
    }

private:
    // Looks for a control that was placed on the bar over this separator. The bar's own tool
    // buttons are left out, so they never suppress a separator line.
    bool findChildAt(const CRect& r) const
    {
        for (QObject* o : children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !qobject_cast<QToolButton*>(w) && w->isVisible() &&
                w->geometry().intersects(QRect(r.left, r.top, r.Width(), r.Height())))
                return true;
        }
        return false;
    }
    CToolBar* m_bar;
};

// The status line: panes drawn by the bar object, tips by pane.
class StatusBarWidget : public QStatusBar {
public:
    // Made without a parent; CreateBar hands it to the main window or gives it the parent widget.
    explicit StatusBarWidget(CStatusBar* bar) : m_bar(bar) {}

protected:
    void paintEvent(QPaintEvent* event) override { DispatchPaint(this, event); }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            // The pane rectangles come from the same GetItemRect that OnPaint uses, so the tips
            // stay in line with what is drawn.
            for (int i = 0; i < m_bar->GetCount(); ++i) {
                CRect r;
                m_bar->GetItemRect(i, &r);
                if (QRect(r.left, r.top, r.Width(), r.Height()).contains(help->pos())) {
                    CString tip = m_bar->GetTipText(i);
                    if (!tip.IsEmpty()) {
                        QToolTip::showText(help->globalPos(), ToQString(tip), this);
                        return true;
                    }
                }
            }
            // Reached when no pane with a tip lies under the pointer: a tip still showing from a
            // neighbouring pane is taken away.
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QStatusBar::event(e);
    }
    QSize sizeHint() const override
    {
        QSize s = QStatusBar::sizeHint();
        return QSize(s.width(), std::max(s.height(), fontMetrics().height() + 8));
    }

private:
    CStatusBar* m_bar;
};

// Fly-by help: the prompt of the button under the pointer.
class FlyByFilter : public QObject {
public:
    // The parent is the button itself, so the filter goes when Relayout deletes the button.
    FlyByFilter(CToolBar* bar, UINT id, QObject* parent) : QObject(parent), m_bar(bar), m_id(id) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Tested at each event, so that switching the style on or off works without rebuilding the
        // buttons.
        if (!(m_bar->GetBarStyle() & CBRS_FLYBY))
            return false;
        CFrameWnd* frame = m_bar->GetDockingFrame();
        if (!frame)
            return false;
        if (e->type() == QEvent::Enter)
            frame->ShowCommandPrompt(m_id);
        else if (e->type() == QEvent::Leave)
            frame->ShowCommandPrompt(0);
        // False in every case: the filter only watches, and the button still needs the event for
        // its raised look.
        return false;
    }

private:
    CToolBar* m_bar;
    UINT m_id;
};

} // namespace

// ---- CControlBar ----

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    if (!m_bar)
        return;
    // Taken out first, because forget frees the BarImpl that holds the pointer.
    QPointer<QDockWidget> dock = m_bar->dock;
    forget();
    CWnd::DestroyWindow();
    if (dock) {
        // While an event is being dispatched, code of the dock or its children may still be on the
        // call stack, so the dock is deleted only after control returns to the event loop.
        if (EventDispatchDepth() > 0)
            dock->deleteLater();
        else
            delete dock.data();
    }
}

// Ends the tie between bar and frame. Afterwards m_bar is null, which the other methods take as
// the sign that there is no window.
void CControlBar::forget()
{
    // The frame is found through its handle and not through a stored object pointer. Taking the
    // bar off the list keeps the frame's loops from reaching it again.
    if (m_bar)
        if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(m_bar->frame)))
            std::erase(frame->m_bars, this);
    m_bar.reset();
}

void CControlBar::SetBarStyle(DWORD style)
{
    // Before the window exists the style is only stored, and CreateBar then replaces it with its
    // own argument.
    m_dwStyle = style;
    if (m_bar) {
        m_bar->updateTitleBar();
        LayoutChanged();
    }
}

void CControlBar::EnableDocking(DWORD dockStyle)
{
    // Kept even without a dock, since DockControlBar later combines it with the sides the frame
    // allows.
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
    if (!m_bar || !m_bar->dock)
        return;
    // CreateBar starts a dock with no allowed side, so the user cannot drag a bar to an edge until
    // this call has named some. A style without any side takes them all away again.
    Qt::DockWidgetAreas areas;
    if (dockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopDockWidgetArea;
    if (dockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomDockWidgetArea;
    m_bar->dock->setAllowedAreas(areas);
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    // The rectangle holds four border widths, not a place.
    m_borders = CRect(left, top, right, bottom);
    LayoutChanged();
}

BOOL CControlBar::IsFloating() const { return m_bar && m_bar->dock && m_bar->dock->isFloating(); }

BOOL CControlBar::FloatingWindowHasFocus() const
{
    if (!IsFloating() || !m_bar->dock->isActiveWindow())
        return FALSE;
    // An active floating window is not enough: the keyboard focus has to be on the dock or on
    // something inside it.
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_bar->dock || m_bar->dock->isAncestorOf(focus));
}

BOOL CControlBar::IsVisible() const
{
    if (!m_bar || !m_bar->widget)
        return FALSE;
    // isHidden tells whether the bar itself was hidden, so a bar still counts as visible while its
    // frame is not on the screen. The dock is asked first because ShowControlBar hides the dock
    // and not the widget in it.
    if (m_bar->dock)
        return !m_bar->dock->isHidden();
    return !m_bar->widget->isHidden();
}

CFrameWnd* CControlBar::GetDockingFrame() const { return CFrameWnd::GetParentFrameOf(this); }

BOOL CControlBar::DestroyWindow()
{
    // Copied before forget releases the BarImpl. The guarded pointer turns null if destroying the
    // window has already taken the dock along.
    QPointer<QDockWidget> dock = m_bar ? m_bar->dock : nullptr;
    forget();
    BOOL done = CWnd::DestroyWindow();
    if (dock)
        dock->deleteLater();
    return done;
}

void CControlBar::OnIdleUpdateCmdUI()
{
    if (CFrameWnd* frame = GetDockingFrame())
        OnUpdateCmdUI(frame, TRUE);
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands from controls placed on the bar are handled by the frame, and the sender gets the
    // frame's answer. Without a frame the normal handling applies.
    if (CFrameWnd* frame = GetDockingFrame())
        return BOOL(frame->SendMessage(WM_COMMAND, wParam, lParam));
    return CWnd::OnCommand(wParam, lParam);
}

// Builds one of three forms: a status line, a tool bar in a dock of a main window, or a tool bar
// as a plain child of any other parent. The kind has to match the object's class, because the
// casts below are not checked.
BOOL CControlBar::CreateBar(Kind kind, CWnd* parent, DWORD style, UINT id)
{
    QWidget* parentWidget = WidgetOf(parent);
    if (IsWindow() || !parentWidget)
        return FALSE;
    // The stored style leaves out the window bits; whether the bar starts visible is read from the
    // argument further down.
    m_dwStyle = style & ~(WS_CHILD | WS_VISIBLE);
    m_bar = std::make_unique<BarImpl>();
    m_bar->owner = this;
    auto* main = qobject_cast<QMainWindow*>(parentWidget);
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (kind == Kind::Status) {
        auto* w = new StatusBarWidget(static_cast<CStatusBar*>(this));
        m_bar->widget = w;
        if (main)
            main->setStatusBar(w);
        else
            w->setParent(parentWidget);
    } else if (main) {
        auto* dock = new QDockWidget(main);
        // saveState and restoreState recognise a dock by this name, so the id has to be unique in
        // the frame and the same in every run. Id 100 gives "Bar100".
        dock->setObjectName(QStringLiteral("Bar%1").arg(id));
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        // No side is open to dragging until EnableDocking is called; addDockWidget below places
        // the bar regardless of this.
        dock->setAllowedAreas(Qt::NoDockWidgetArea);
        // A floating bar is a palette beside the window the user works in:
        // shown again as a dialog goes (the editors' tool boxes come back
        // before the dialog's window does), it must not take the activation
        // and the keys from that window. A click still activates it.
        dock->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* w = new ToolBarWidget(static_cast<CToolBar*>(this), dock);
        dock->setWidget(w);
        m_bar->widget = w;
        m_bar->dock = dock;
        // When the style names several sides, bottom wins over left and left over right; a style
        // that names none of them means the top.
        Qt::DockWidgetArea area = (style & CBRS_ALIGN_BOTTOM)  ? Qt::BottomDockWidgetArea
                                  : (style & CBRS_ALIGN_LEFT)  ? Qt::LeftDockWidgetArea
                                  : (style & CBRS_ALIGN_RIGHT) ? Qt::RightDockWidgetArea
                                                               : Qt::TopDockWidgetArea;
        main->addDockWidget(area, dock);
        BarImpl* impl = m_bar.get();
        QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [impl] { impl->updateTitleBar(); });
        QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, [impl] { impl->updateTitleBar(); });
        // The signals were connected only after the dock got its place, so the first caption is
        // set by hand.
        m_bar->updateTitleBar();
        if (!(style & WS_VISIBLE))
            dock->hide();
    } else {
        m_bar->widget = new ToolBarWidget(static_cast<CToolBar*>(this), parentWidget);
    }
    m_bar->widget->setObjectName(ControlObjectName(int(id)));
    Attach(MakeWindowImpl(this, m_bar->widget, !m_bar->dock && !main));
    // Only a frame keeps a list of bars. The handle stored here is what forget uses to find that
    // list again.
    if (frame) {
        frame->m_bars.push_back(this);
        m_bar->frame = frame->GetSafeHwnd();
    }
    // A dock was already shown or hidden above; this covers the forms without one.
    if ((style & WS_VISIBLE) && !m_bar->dock)
        m_bar->widget->show();
    return TRUE;
}

// Passes a changed size on to Qt. It does not move tool buttons; for that Relayout is needed,
// which ends with this call.
void CControlBar::LayoutChanged()
{
    if (!m_bar || !m_bar->widget)
        return;
    m_bar->widget->updateGeometry();
    m_bar->widget->adjustSize();
    // No main window layout sizes a floating dock, so it is resized here to the larger of its two
    // hints in each direction.
    if (m_bar->dock && m_bar->dock->isFloating())
        m_bar->dock->resize(m_bar->dock->minimumSizeHint().expandedTo(m_bar->dock->sizeHint()));
    m_bar->widget->update();
}

// ---- CToolBar ----

CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, const CRect& borders, UINT id)
{
    // Set before the window is made, because Qt may ask for the size hint during creation and
    // CalcFixedLayout counts the borders.
    m_borders = borders;
    if (!CreateBar(Kind::Tool, parent, style | (ctrlStyle & TBSTYLE_FLAT), id))
        return FALSE;
    return TRUE;
}

void CToolBar::SetSizes(CSize button, CSize image)
{
    // Existing buttons are rebuilt at once in the new size, with their icons cut anew from the
    // strip.
    m_sizeButton = button;
    m_sizeImage = image;
    Relayout();
}

BOOL CToolBar::LoadBitmap(UINT resourceId)
{
    CBitmap bitmap;
    // The bar's window has to exist already, since the pictures are kept in its BarImpl.
    if (!m_bar || !bitmap.LoadBitmap(resourceId) || !bitmap.Impl())
        return FALSE;
    // The loaded strip is kept beside the mapped one because mapping cannot be applied to its own
    // result: a transparent face pixel is 0 there and would count as black, and so turn into the
    // text colour.
    m_bar->images = bitmap.Impl()->image;
    m_bar->mapped = mapButtonColors(m_bar->images);
    Relayout();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId)
{
    const ToolBarTemplate* t = FindToolBarTemplate(resourceId);
    if (!t)
        return FALSE;
    // A picture of 16 by 15 makes a button of 23 by 22. If the bitmap then fails to load, the new
    // sizes stay and the old buttons are kept.
    SetSizes(CSize(t->imageWidth + 7, t->imageHeight + 7), CSize(t->imageWidth, t->imageHeight));
    if (!LoadBitmap(resourceId))
        return FALSE;
    return SetButtons(t->buttons.data(), int(t->buttons.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids ? ids[i] : 0;
        if (ids && ids[i] != 0) {
            // Only real buttons use up a picture: the ids 100, 0, 101 become picture 0, a
            // separator 6 wide, and picture 1.
            b.image = image++;
        } else if (ids) {
            b.style = TBBS_SEPARATOR;
            b.image = kDefaultSeparator;
        }
        // With null ids neither branch above applies: the call makes count buttons with id 0,
        // which SetButtonInfo can fill in afterwards.
        m_buttons.push_back(b);
    }
    Relayout();
    return TRUE;
}

int CToolBar::GetCount() const { return int(m_buttons.size()); }

int CToolBar::CommandToIndex(UINT id) const
{
    // The first match wins, so asking for id 0 finds the first separator that SetButtons made.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id)
            return int(i);
    return -1;
}

UINT CToolBar::GetItemID(int index) const { return index >= 0 && index < GetCount() ? m_buttons[size_t(index)].id : 0; }

// Walks the buttons from the start and adds up widths until it reaches the index. An index out of
// range and a hidden button both give the empty rectangle. The walk has to follow the same rules
// as CalcFixedLayout, or the buttons would not fit the bar's size.
void CToolBar::GetItemRect(int index, CRect* rect) const
{
    if (!rect)
        return;
    rect->SetRectEmpty();
    int x = m_borders.left;
    int y = m_borders.top;
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[size_t(i)];
        if (b.style & TBBS_HIDDEN)
            continue;
        // With no borders and buttons 23 wide, the item after one button and a separator of 6
        // starts at 29 and ends at 52.
        int w = (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
        if (i == index) {
            rect->SetRect(x, y, x + w, y + m_sizeButton.cy);
            return;
        }
        x += w;
        // The wrap flag ends the row after its button, so the next item starts at the left border
        // one button height lower.
        if (b.style & TBBS_WRAPPED) {
            x = m_borders.left;
            y += m_sizeButton.cy;
        }
    }
}

CSize CToolBar::CalcFixedLayout() const
{
    int x = m_borders.left;
    int y = m_borders.top;
    int maxX = x;
    // Tells whether the current row holds anything. Two buttons 23 by 22 with the first one
    // wrapped give 23 by 44; if the last is wrapped too, the height stays 44, because no new row
    // was begun.
    bool rowOpen = false;
    for (const Button& b : m_buttons) {
        if (b.style & TBBS_HIDDEN)
            continue;
        x += (b.style & TBBS_SEPARATOR) ? b.image : m_sizeButton.cx;
        maxX = std::max(maxX, x);
        rowOpen = true;
        if (b.style & TBBS_WRAPPED) {
            x = m_borders.left;
            y += m_sizeButton.cy;
            rowOpen = false;
        }
    }
    // A bar without any buttons is still one row high.
    if (rowOpen || m_buttons.empty())
        y += m_sizeButton.cy;
    return CSize(maxX + m_borders.right, y + m_borders.bottom);
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    UINT old = m_buttons[size_t(index)].style;
    m_buttons[size_t(index)].style = style;
    // A state change repaints the button; a changed place lays the bar out.
    if ((old ^ style) & (TBBS_SEPARATOR | TBBS_HIDDEN | TBBS_WRAPPED))
        Relayout();
    else if (m_bar && size_t(index) < m_bar->buttons.size())
        if (QToolButton* b = m_bar->buttons[size_t(index)]) {
            b->setEnabled(!(style & TBBS_DISABLED));
            b->setCheckable((style & (TBBS_CHECKBOX | TBBS_CHECKED)) != 0);
            b->setChecked((style & TBBS_CHECKED) != 0);
        }
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        image = 0;
        return;
    }
    const Button& b = m_buttons[size_t(index)];
    id = b.id;
    style = b.style;
    // For a separator this is its width.
    image = b.image;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetCount())
        return;
    // Replaces all three values at once. Giving a separator a larger image value widens it, which
    // makes room for a control on the bar.
    m_buttons[size_t(index)] = {id, style, image};
    Relayout();
}

// Deletes all tool buttons and makes them again from m_buttons. Pointers to a QToolButton are
// therefore not valid across this call.
void CToolBar::Relayout()
{
    if (!m_bar || !m_bar->widget)
        return;
    QWidget* w = m_bar->widget;
    for (auto& b : m_bar->buttons)
        delete b.data();
    // Filled with nulls first, so that the entries skipped in the loop keep the list in step with
    // m_buttons.
    m_bar->buttons.assign(m_buttons.size(), nullptr);
    HWND self = GetSafeHwnd();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        if (b.style & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        auto* tb = new QToolButton(w);
        tb->setObjectName(QStringLiteral("button%1").arg(b.id));
        tb->setProperty(kCommandIdProperty, b.id);
        tb->setAutoRaise(true);
        // A click must not take the keyboard focus from the window its command is meant for.
        tb->setFocusPolicy(Qt::NoFocus);
        tb->setIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
        // A picture is used only when it lies wholly inside the strip: in a strip 160 wide with
        // pictures of 16, number 9 ends at 160 and is used, while number 10 would end at 176 and
        // leaves its button without an icon.
        if (!m_bar->mapped.isNull() && (b.image + 1) * m_sizeImage.cx <= m_bar->mapped.width())
            tb->setIcon(QIcon(
                QPixmap::fromImage(m_bar->mapped.copy(b.image * m_sizeImage.cx, 0, m_sizeImage.cx, m_sizeImage.cy))));
        if (m_dwStyle & CBRS_TOOLTIPS) {
            CString tip = commandTip(b.id);
            if (!tip.IsEmpty())
                tb->setToolTip(ToQString(tip));
        }
        tb->setEnabled(!(b.style & TBBS_DISABLED));
        tb->setCheckable((b.style & (TBBS_CHECKBOX | TBBS_CHECKED)) != 0);
        tb->setChecked((b.style & TBBS_CHECKED) != 0);
        CRect r;
        GetItemRect(int(i), &r);
        tb->setGeometry(r.left, r.top, r.Width(), r.Height());
        tb->installEventFilter(new FlyByFilter(this, b.id, tb));
        // The click handler captures the id and the window handle by value and looks the bar up
        // again at each click, so it does not rely on the bar object or on the entry in m_buttons.
        UINT id = b.id;
        QObject::connect(tb, &QToolButton::clicked, tb, [self, id, tb](bool) {
            // The button's own check state follows the command's handler.
            tb->setChecked(!tb->isChecked());
            auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandle(self));
            if (CWnd* frame = bar ? bar->GetDockingFrame() : nullptr)
                frame->PostMessage(WM_COMMAND, id, 0);
        });
        // A child made after its parent was shown stays hidden until it is shown itself.
        tb->show();
        m_bar->buttons[i] = tb;
    }
    LayoutChanged();
}

void CToolBar::PressButton(int index)
{
    // Goes through the same clicked signal as the mouse, so a disabled button does nothing.
    // Separators and hidden buttons have no QToolButton and are passed over.
    if (m_bar && index >= 0 && size_t(index) < m_bar->buttons.size())
        if (QToolButton* b = m_bar->buttons[size_t(index)])
            b->click();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // Asks the target about each visible button's command and turns the answer into style bits.
    for (int i = 0; i < GetCount(); ++i) {
        UINT style = m_buttons[size_t(i)].style;
        if (style & (TBBS_SEPARATOR | TBBS_HIDDEN))
            continue;
        CCmdUI ui;
        ui.m_nID = m_buttons[size_t(i)].id;
        ui.m_nIndex = UINT(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler != 0);
        UINT next = style;
        // Only what the handler set is taken over; a handler that leaves the check state alone
        // does not clear it.
        if (ui.m_enableChanged)
            next = ui.m_enabled ? (next & ~TBBS_DISABLED) : (next | TBBS_DISABLED);
        if (ui.m_checkChanged) {
            // Both bits go first because they exclude each other: 1 means checked, 2
            // indeterminate, and any other value leaves the button unchecked.
            next &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
            if (ui.m_check == 1)
                next |= TBBS_CHECKED;
            else if (ui.m_check == 2)
                next |= TBBS_INDETERMINATE;
        }
        // This runs over and over while the program is idle, so an unchanged button is not
        // touched.
        if (next != style)
            SetButtonStyle(i, next);
    }
}

// ---- CStatusBar ----

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The 2 is the top edge of the panes: GetItemRect starts each pane at this border.
    m_borders = CRect(0, 2, 0, 0);
    return CreateBar(Kind::Status, parent, style, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.clear();
    CClientDC dc(this);
    for (int i = 0; i < count; ++i) {
        Pane p;
        p.id = ids ? ids[i] : 0;
        if (p.id != ID_SEPARATOR) {
            CString text = LoadResString(p.id);
            // An indicator without a string ends the call, and only the panes before it remain.
            if (text.IsEmpty())
                return FALSE;
            // The indicator string fixes the pane's width. SetPaneText changes the text but not
            // the width, so the string should be as long as the longest text expected.
            p.width = dc.GetTextExtent(text.c_str()).cx;
            p.text = text;
        } else {
            // The separator id marks the message area, which has no string of its own and takes
            // the width the others leave.
            p.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(p);
    }
    LayoutChanged();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return int(i);
    return -1;
}

UINT CStatusBar::GetItemID(int index) const { return index >= 0 && index < GetCount() ? m_panes[size_t(index)].id : 0; }

void CStatusBar::GetItemRect(int index, CRect* rect) const
{
    if (!rect)
        return;
    rect->SetRectEmpty();
    if (index < 0 || index >= GetCount())
        return;
    CRect client;
    GetClientRect(client);
    constexpr int kPad = 3;   // text inset on each side
    constexpr int kGap = 2;   // between panes
    constexpr int kGrip = 14; // the size grip at the right end
    // First adds up what the panes of fixed width need, then walks to the index. In a client area
    // 400 wide with a stretching pane and one of width 30, fixed is 30 + 6 + 2 = 38. The
    // stretching pane gets 400 - 14 - 2 - 38 = 346 and covers 2 to 348, and the other covers 350
    // to 386, just left of the grip.
    int fixed = 0;
    for (const Pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH))
            fixed += p.width + 2 * kPad + kGap;
    int x = 2;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[size_t(i)];
        int w = p.width + 2 * kPad;
        if (p.style & SBPS_STRETCH)
            w = std::max(w, client.Width() - kGrip - 2 - fixed);
        if (i == index) {
            rect->SetRect(x, m_borders.top, x + w, client.Height() - 1);
            return;
        }
        x += w + kGap;
    }
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    // The pane's text and tip are kept.
    Pane& p = m_panes[size_t(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    if (index < 0 || index >= GetCount()) {
        id = style = 0;
        width = 0;
        return;
    }
    id = m_panes[size_t(index)].id;
    style = m_panes[size_t(index)].style;
    width = m_panes[size_t(index)].width;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    // An unchanged style returns early, which spares a repaint at every idle update.
    if (index < 0 || index >= GetCount() || m_panes[size_t(index)].style == style)
        return;
    m_panes[size_t(index)].style = style;
    Invalidate();
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    CString t = text ? text : "";
    // The same text counts as success but causes no repaint, so a caller may set it as often as it
    // likes.
    if (m_panes[size_t(index)].text == t)
        return TRUE;
    m_panes[size_t(index)].text = t;
    // Without update the text is only stored and appears at the next paint.
    if (update)
        Invalidate();
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].text : CString();
}

void CStatusBar::SetTipText(int index, const char* text)
{
    if (index >= 0 && index < GetCount())
        m_panes[size_t(index)].tip = text ? text : "";
}

CString CStatusBar::GetTipText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[size_t(index)].tip : CString();
}

CSize CStatusBar::CalcFixedLayout() const
{
    // The status line has no layout size of its own and answers its present client size.
    CRect client;
    GetClientRect(client);
    return CSize(client.Width(), client.Height());
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[size_t(i)];
        CRect r;
        GetItemRect(i, &r);
        // Shadow at the top left and light at the bottom right make a pane look sunken; a pop-out
        // pane swaps the two and looks raised.
        if (!(p.style & SBPS_NOBORDERS))
            dc.Draw3dRect(r, (p.style & SBPS_POPOUT) ? light : shadow, (p.style & SBPS_POPOUT) ? shadow : light);
        CRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
        if (p.style & SBPS_OWNERDRAW) {
            // An owner-drawn pane paints its own inside; the border is already drawn and the text
            // is skipped.
            DrawItem(&dc, i, inner);
            continue;
        }
        // A disabled pane keeps its border but shows no text, so an indicator disappears while its
        // state is off.
        if (p.style & SBPS_DISABLED)
            continue;
        // The border's 1 and these 2 make up the 3 pixels of kPad in GetItemRect, so a text as
        // wide as the pane's width just fits.
        CRect text(inner.left + 2, inner.top, inner.right - 2, inner.bottom);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        // DT_NOPREFIX prints an ampersand as it stands and does not turn it into an underline.
        dc.DrawText(p.text.c_str(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    for (int i = 0; i < GetCount(); ++i) {
        UINT id = m_panes[size_t(i)].id;
        // The message area belongs to no command; SetMessageText fills it.
        if (id == ID_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = UINT(i);
        ui.m_pOther = this;
        ui.DoUpdate(target, disableIfNoHandler != 0);
        if (ui.m_enableChanged) {
            UINT style = GetPaneStyle(i);
            // Enabling and disabling is what switches an indicator's text on and off, through the
            // test in OnPaint.
            SetPaneStyle(i, ui.m_enabled ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
        }
        if (ui.m_textChanged)
            SetPaneText(i, ui.m_text);
    }
}

// ---- the frame's bars ----

void CFrameWnd::EnableDocking(DWORD dockStyle)
{
    // Used only where DockControlBar has to choose a side itself.
    m_dockStyle = dockStyle & CBRS_ALIGN_ANY;
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(this));
    if (main)
        main->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
}

namespace {

Qt::DockWidgetArea areaOf(UINT dockBarId)
{
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomDockWidgetArea;
    // Any other id means the top.
    default:
        return Qt::TopDockWidgetArea;
    }
}

} // namespace

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, const CRect* rect)
{
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(this));
    if (!main || !bar || !bar->m_bar || !bar->m_bar->dock)
        return;
    QDockWidget* dock = bar->m_bar->dock;
    Qt::DockWidgetArea area = dockBarId ? areaOf(dockBarId) : Qt::TopDockWidgetArea;
    if (!dockBarId) {
        // Without a given side, the first one that both bar and frame allow is taken, in the order
        // top, bottom, left, right.
        DWORD s = bar->m_dwDockStyle & m_dockStyle;
        area = (s & CBRS_ALIGN_TOP)      ? Qt::TopDockWidgetArea
               : (s & CBRS_ALIGN_BOTTOM) ? Qt::BottomDockWidgetArea
               : (s & CBRS_ALIGN_LEFT)   ? Qt::LeftDockWidgetArea
                                         : Qt::RightDockWidgetArea;
    }
    // Docking can change whether the bar shows, so the state is noted here and put back at the
    // end.
    bool wasHidden = dock->isHidden();
    dock->setFloating(false);
    // A place given: after the docked bar of that side that stands
    // left of it (or above it).
    QDockWidget* before = nullptr;
    QRect beforeAt;
    if (rect) {
        // Bars that float, are hidden or stand on another side give no useful position and are
        // passed over.
        for (CControlBar* other : m_bars) {
            if (other == bar || !other->m_bar || !other->m_bar->dock || other->m_bar->dock->isFloating() ||
                main->dockWidgetArea(other->m_bar->dock) != area || other->m_bar->dock->isHidden())
                continue;
            // Screen coordinates, as the given place.
            QRect g(other->m_bar->dock->mapToGlobal(QPoint(0, 0)), other->m_bar->dock->size());
            bool horizontal = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
            if ((horizontal ? g.left() : g.top()) <= (horizontal ? rect->left : rect->top))
                if (!before || (horizontal ? beforeAt.left() < g.left() : beforeAt.top() < g.top())) {
                    before = other->m_bar->dock;
                    beforeAt = g;
                }
        }
    }
    // splitDockWidget puts the bar directly after the chosen one, to its right on a horizontal
    // side and below it on a vertical one. Without a neighbour the bar is simply added to the
    // side.
    if (before)
        main->splitDockWidget(before, dock,
                              area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea ? Qt::Horizontal
                                                                                                : Qt::Vertical);
    else
        main->addDockWidget(area, dock);
    dock->setHidden(wasHidden);
    // Comes after the move, since the gripper's direction is read from the side the dock stands on
    // now.
    bar->m_bar->updateTitleBar();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD)
{
    if (!bar || !bar->m_bar || !bar->m_bar->dock)
        return;
    QDockWidget* dock = bar->m_bar->dock;
    bool wasHidden = dock->isHidden();
    dock->setFloating(true);
    // The caption comes first, as the new size of the floating window has to include it; the
    // window is moved once it has that size.
    bar->m_bar->updateTitleBar();
    bar->LayoutChanged();
    dock->move(point.x, point.y);
    dock->setHidden(wasHidden);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL)
{
    if (!bar || !bar->m_bar)
        return;
    // The dock is shown or hidden as a whole; hiding only the widget inside would leave an empty
    // dock in the frame.
    if (bar->m_bar->dock)
        bar->m_bar->dock->setVisible(show != 0);
    else if (bar->m_bar->widget)
        bar->m_bar->widget->setVisible(show != 0);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    // Only bars created with this frame as their parent are on the list.
    for (CControlBar* bar : m_bars)
        if (UINT(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::SaveBarState(const char* profileName) const
{
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(this));
    if (!main || !profileName)
        return;
    // The state is binary, and base64 turns it into text that a profile entry can hold.
    QByteArray state = main->saveState().toBase64();
    WriteProfileString(profileName, "Layout", state.constData());
}

// The bars have to be created first, with the ids they had when the state was saved, because Qt
// matches them by object name.
BOOL CFrameWnd::LoadBarState(const char* profileName)
{
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(this));
    if (!main || !profileName)
        return FALSE;
    CString text = GetProfileString(profileName, "Layout", "");
    if (text.IsEmpty())
        return FALSE;
    QByteArray state = QByteArray::fromBase64(QByteArray(text.c_str()));
    if (!main->restoreState(state))
        return FALSE;
    // Restoring may have moved a bar to another side or made it float, so each caption is checked
    // again.
    for (CControlBar* bar : m_bars)
        if (bar->m_bar)
            bar->m_bar->updateTitleBar();
    return TRUE;
}

void CFrameWnd::SetMessageText(const char* text)
{
    // Pane 0 is the message area. A frame without a status bar ignores the text.
    if (auto* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id) { SetMessageText(LoadResString(id).c_str()); }

void CFrameWnd::ShowCommandPrompt(UINT id)
{
    // A child frame's prompts show in the status bar of the frame above it.
    CFrameWnd* frame = this;
    // Stops at the first frame that has a status bar, or at the topmost one, where the text then
    // has no effect.
    while (!frame->GetControlBar(AFX_IDW_STATUS_BAR) && frame->GetParentFrame())
        frame = frame->GetParentFrame();
    if (id)
        frame->SetMessageText(commandPrompt(id).c_str());
    else
        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_SETMESSAGESTRING)
        return CWnd::WindowProc(message, wParam, lParam);
    // A wParam other than 0 is a string's id; otherwise lParam points to the text itself, and null
    // clears the message.
    if (wParam != 0)
        SetMessageText(UINT(wParam));
    else
        SetMessageText(lParam ? reinterpret_cast<const char*>(lParam) : "");
    return 0;
}

void CFrameWnd::UpdateControlBars()
{
    // The loop runs over a copy because an update handler may create a bar, and the growing list
    // would invalidate the iteration. Hidden bars are left out and catch up once they are visible.
    std::vector<CControlBar*> bars = m_bars;
    for (CControlBar* bar : bars)
        if (bar->IsVisible())
            bar->OnUpdateCmdUI(this, TRUE);
}
