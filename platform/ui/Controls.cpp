/*
 * Implements the classic dialog controls on top of Qt widgets. The control classes keep no state
 * here: a call finds the widget behind the window, works on it, and answers an error or neutral
 * value when it is missing or of another kind. New controls go through place, which names the
 * widget after its id, connects its signals and attaches it. User actions come back as Qt signals
 * and focus events, which notify turns into WM_COMMAND for the nearest enclosing window. Window
 * messages are answered by ControlDefWindowProc, and character filters watch the edit fields as Qt
 * event filters.
 */
#include "platform/ui/Controls.h"
#include "platform/base/CodePage.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TabWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

const char* const kControlsSorted = "pnfSorted";

bool isSortedControl(const QWidget* control) { return control->property(kControlsSorted).toBool(); }

// Where a sorted box puts a new text: after every item that does not come
// later in case-insensitive order (an unsorted box appends).
template <class TextAt>
int sortedInsertIndex(const QWidget* control, const QString& text, int count, TextAt textAt)
{
    if (!isSortedControl(control))
        return count;
    // The search runs back from the end and stops at the first text that is not later, so equal
    // texts keep the order they were added in. With "alpha", "Beta", "gamma", adding "beta" passes
    // "gamma", stops at "Beta" and answers 2.
    int index = count;
    while (index > 0 && QString::compare(textAt(index - 1), text, Qt::CaseInsensitive) > 0)
        --index;
    return index;
}

// Sends a control's notification to the window it belongs to.
void notify(QWidget* control, UINT code)
{
    // The control's own object is asked first; when OnChildNotify answers true the parent hears
    // nothing.
    CWnd* self = WindowFromWidget(control);
    if (self && self->OnChildNotify(code))
        return;
    CWnd* parent = nullptr;
    // Plain Qt widgets between the control and its window, such as layout containers, have no
    // window object and are climbed over.
    for (QWidget* p = control->parentWidget(); p && !parent; p = p->parentWidget())
        parent = WindowFromWidget(p);
    if (!parent)
        return;
    // The id is read back from the object name, and is 0 when that name is not a number.
    int id = control->objectName().toInt();
    // The command names the control's window (a wrapper when no object
    // owns it yet), so the parent can tell which control sent it.
    if (!self) {
        CWnd* found = parent->GetDlgItem(id);
        // Another control may carry the same id, so the object found is taken only when it stands
        // for this very widget.
        if (found && WidgetOf(found) == control)
            self = found;
    }
    LPARAM lp = self ? LPARAM(reinterpret_cast<std::intptr_t>(self->GetSafeHwnd())) : 0;
    // The id goes in the low word and the code in the high word: id 1001 with code 5 gives
    // 0x000503E9.
    parent->SendMessage(WM_COMMAND, WPARAM(UINT(id) | (code << 16)), lp);
}

// The horizontal alignment of an edit's ES_ alignment bits.
Qt::Alignment controlsEditAlignment(DWORD align)
{
    return align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
}

// The property of a combo box whose items its CComboBox draws.
const char* const kOwnerDrawnCombo = "pnfOwnerDrawn";

// A combo box that tells of its list opening (CBN_DROPDOWN) before it
// opens, so that the box can still size the list.
class NotifyingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        notify(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
};

template <class T>
T* as(const CWnd* wnd)
{
    // The cast answers null both for a window without a widget and for a widget of another class,
    // so callers need a single test.
    return qobject_cast<T*>(WidgetOf(wnd));
}

QRect qrect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Makes a control as a child of a window (into its layout when it has one).
bool place(CWnd* self, QWidget* control, const CRect& rect, CWnd* parent, UINT id, DWORD style)
{
    // Takes over the control: when there is no parent widget, or the object already has a window,
    // the control is deleted here and the caller must not touch it again.
    QWidget* p = WidgetOf(parent);
    if (!p || self->IsWindow()) {
        delete control;
        return false;
    }
    control->setParent(p);
    control->setObjectName(ControlObjectName(int(id)));
    // An empty rectangle leaves size and position to the layout or to Qt.
    if (rect.Width() > 0 && rect.Height() > 0)
        control->setGeometry(qrect(rect));
    ConnectControlNotifications(control);
    // Attached before OnCreate runs, so that the creation handler can already use the window.
    AttachWindowImpl(self, MakeWindowImpl(self, control, true));
    // The control's own creation handler (WM_CREATE) may refuse it.
    if (self->OnCreate() == -1) {
        self->DestroyWindow();
        return false;
    }
    // Qt keeps a child hidden when it is added to a window already on screen, so it has to be
    // shown explicitly.
    if (style & WS_VISIBLE)
        control->show();
    return true;
}

// The line edit a typed character or a paste goes into (an edit, or the
// edit field of a combo box).
QLineEdit* textFieldOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e;
    // A combo box without an edit field gives null here, so the callers' null test rules out pure
    // drop-down lists too.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return nullptr;
}

// The up-down control: two arrow buttons that step the number in the buddy.
class UpDownWidget : public QWidget {
public:
    explicit UpDownWidget(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The up button is made first and so stands on top.
        for (int step : {1, -1}) {
            auto* b = new QToolButton(this);
            b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            // Holding a button down repeats the click. The buttons refuse the focus so that the
            // buddy keeps it and sends no kill-focus notification for a step.
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(16, 11);
            layout->addWidget(b);
            QObject::connect(b, &QToolButton::clicked, this, [this, step] { Step(step); });
        }
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void SetBuddy(QWidget* buddy)
    {
        // The old buddy is released first; otherwise its arrow keys would go on arriving at this
        // filter.
        if (m_buddy)
            m_buddy->removeEventFilter(this);
        m_buddy = buddy;
        if (buddy)
            buddy->installEventFilter(this);
    }
    QWidget* Buddy() const { return m_buddy; }

    void SetRange(int lower, int upper)
    {
        m_lower = lower;
        m_upper = upper;
    }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    // The position is not stored but read from the buddy's text. In a range of 0 to 100 the text
    // "250" counts as 100 and "abc" as 0. The ends are ordered first because the range may run
    // backwards and std::clamp needs the lower bound first.
    int Pos() const
    {
        QLineEdit* e = textFieldOf(m_buddy);
        bool ok = false;
        int v = e ? e->text().trimmed().toInt(&ok) : 0;
        if (!ok)
            v = std::min(m_lower, m_upper);
        return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    }

    void SetPos(int pos)
    {
        // setText does not raise textEdited, so the parent gets no EN_CHANGE for a position the
        // program sets.
        if (QLineEdit* e = textFieldOf(m_buddy))
            e->setText(QString::number(pos));
    }

    // One step up (toward the upper end of the range) or down, as the user
    // asks it: the buddy tells its parent.
    void Step(int direction)
    {
        QLineEdit* e = textFieldOf(m_buddy);
        if (!e || !m_buddy->isEnabled() || e->isReadOnly())
            return;
        // In a reversed range, say lower 100 and upper 0, the up arrow moves toward 0, so the step
        // changes its sign.
        int toward = m_upper >= m_lower ? direction : -direction;
        const QString before = e->text();
        if (askParent(toward))
            return;
        // The parent may have written a new text itself while handling the question. That text
        // stands and is only announced; stepping again would move twice.
        if (e->text() != before) {
            notify(m_buddy, EN_CHANGE);
            return;
        }
        int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
        // At the end of the range the clamped number equals the text and nothing is sent. A text
        // outside it is pulled in: "250" with an upper end of 100 becomes "100".
        int next = std::clamp(Pos() + toward, lo, hi);
        if (QString::number(next) == e->text())
            return;
        e->setText(QString::number(next));
        notify(m_buddy, EN_CHANGE);
    }

    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj == m_buddy && event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                // The key is swallowed even when no step was made, so the edit field never acts on
                // up and down itself.
                return true;
            }
        }
        return false;
    }

private:
    // UDN_DELTAPOS to the parent: true when it cancels the step.
    bool askParent(int delta)
    {
        CWnd* parent = nullptr;
        for (QWidget* p = parentWidget(); p && !parent; p = p->parentWidget())
            parent = WindowFromWidget(p);
        if (!parent)
            return false;
        const int id = objectName().toInt();
        CWnd* self = WindowFromWidget(this);
        // A control that no object owns yet is looked up through the parent, so that the message
        // can still name its sender.
        if (!self)
            self = parent->GetDlgItem(id);
        NMUPDOWN nm;
        nm.hdr.hwndFrom = self ? self->GetSafeHwnd() : nullptr;
        nm.hdr.idFrom = std::uintptr_t(id);
        nm.hdr.code = UDN_DELTAPOS;
        // The position before the step; the parent judges the change from it and iDelta. The
        // structure lives on this stack, so the parent may use it only during the call.
        nm.iPos = Pos();
        nm.iDelta = delta;
        return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0;
    }

    // The buddy is a separate widget that can be destroyed first; the guarded pointer then turns
    // null and steps do nothing.
    QPointer<QWidget> m_buddy;
    // The range until SetRange is called. The lower value may exceed the upper, which reverses the
    // direction of the arrows.
    int m_lower = 0;
    int m_upper = 100;
};

} // namespace

QWidget* MakeUpDownControl(QWidget* parent) { return new UpDownWidget(parent); }

void SetUpDownBuddy(QWidget* upDown, QWidget* buddy)
{
    // The widget class declares no meta-object of its own, so dynamic_cast is what recognises it.
    // Other widgets are left alone.
    if (auto* u = dynamic_cast<UpDownWidget*>(upDown))
        u->SetBuddy(buddy);
}

namespace {

// Focus changes of a control become its set-focus and kill-focus
// notifications (a combo box opening its list keeps the focus).
class FocusNotifier : public QObject {
public:
    // Answers false in every case: the filter only listens, and the control still handles its
    // focus event.
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
            return false;
        auto* f = static_cast<QFocusEvent*>(event);
        if (f->reason() == Qt::PopupFocusReason)
            return false;
        auto* w = static_cast<QWidget*>(obj);
        bool in = event->type() == QEvent::FocusIn;
        // List boxes and other kinds of control send no focus notification from here.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            notify(w, in ? EN_SETFOCUS : EN_KILLFOCUS);
        else if (qobject_cast<QComboBox*>(w))
            notify(w, in ? CBN_SETFOCUS : CBN_KILLFOCUS);
        else if (qobject_cast<QAbstractButton*>(w))
            notify(w, in ? BN_SETFOCUS : BN_KILLFOCUS);
        return false;
    }
};

// One object can serve all controls because it keeps no state and takes the control from the
// event's target.
FocusNotifier& focusNotifier()
{
    static auto* n = new FocusNotifier; // lives with the process
    return *n;
}

} // namespace

void ConnectControlNotifications(QWidget* control)
{
    // activated and textEdited are used because setCurrentIndex and setText do not raise them;
    // selecting or writing by program therefore does not come back to the parent as a user's
    // action.
    control->installEventFilter(&focusNotifier());
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [b] { notify(b, BN_CLICKED); });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::activated, c, [c] {
            // The parent hears of the new selection first and of the end of choosing second, both
            // after the current item has changed.
            notify(c, CBN_SELCHANGE);
            notify(c, CBN_SELENDOK);
        });
        // Whether the box is editable is read once, here, so it has to be made editable before its
        // notifications are connected.
        if (c->isEditable())
            QObject::connect(c, &QComboBox::editTextChanged, c, [c] { notify(c, CBN_EDITCHANGE); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textEdited, e, [e] { notify(e, EN_CHANGE); });
    } else if (auto* l = qobject_cast<QListWidget*>(control)) {
        QObject::connect(l, &QListWidget::itemClicked, l, [l] { notify(l, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] { notify(l, LBN_DBLCLK); });
    }
}

CWnd* MakeControlWrapper(QWidget* control)
{
    // Covers push buttons, check boxes and radio buttons, which share this base class. The object
    // returned is new and not yet attached to the control, and a widget of no known kind gets a
    // plain CWnd.
    if (qobject_cast<QAbstractButton*>(control))
        return new CButton;
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
        return new CEdit;
    if (qobject_cast<QComboBox*>(control))
        return new CComboBox;
    if (qobject_cast<QListWidget*>(control))
        return new CListBox;
    if (qobject_cast<QLabel*>(control))
        return new CStatic;
    if (qobject_cast<QProgressBar*>(control))
        return new CProgressCtrl;
    // The program's own widget classes are recognised by dynamic_cast, after the Qt classes.
    if (dynamic_cast<ReportListWidget*>(control))
        return new CListCtrl;
    if (dynamic_cast<TabBarWidget*>(control))
        return new CTabCtrl;
    if (dynamic_cast<UpDownWidget*>(control))
        return new CSpinButtonCtrl;
    return new CWnd;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    QWidget* p = WidgetOf(parent);
    if (IsWindow() || !p)
        return FALSE;
    // The search goes through all levels below the parent, so a control inside a container is
    // found too.
    QWidget* control = p->findChild<QWidget*>(ControlObjectName(int(id)));
    if (!control)
        return FALSE;
    if (CWnd* old = WindowFromWidget(control)) {
        // A wrapper made by GetDlgItem gives the control up.
        auto& wrappers = parent->Impl()->wrappers;
        for (auto it = wrappers.begin(); it != wrappers.end(); ++it)
            if (it->get() == old) {
                // The old wrapper lets go of the control before it is freed. Erasing invalidates
                // the iterator, so the loop has to end right after.
                old->DestroyWindow();
                wrappers.erase(it);
                break;
            }
        // Still attached means that the object was not among the parent's wrappers; somebody else
        // owns it, and the control is not taken from them.
        if (WindowFromWidget(control))
            return FALSE;
    }
    // The hook runs after attaching, since overrides such as the one in CCheckListBox look up the
    // widget.
    Attach(MakeWindowImpl(this, control, false));
    PreSubclassWindow();
    return TRUE;
}

// ---- window classes, styles and control messages ----

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    // Of all style bits this acts on the tab stop and the edit alignment; others are accepted
    // without effect. Removal comes before addition, so a bit given in both ends up set.
    Qt::FocusPolicy policy = w->focusPolicy();
    if (remove & WS_TABSTOP)
        policy = Qt::FocusPolicy(policy & ~Qt::TabFocus);
    if (add & WS_TABSTOP)
        policy = Qt::FocusPolicy(policy | Qt::TabFocus);
    w->setFocusPolicy(policy);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && ((remove | add) & ES_ALIGNMASK)) {
        // The new alignment is built from the current one. Adding ES_RIGHT to a centred edit
        // without removing ES_CENTER leaves both bits, which controlsEditAlignment reads as left.
        const DWORD align = ((GetStyle() & ~remove) | add) & ES_ALIGNMASK;
        e->setAlignment(controlsEditAlignment(align) | Qt::AlignVCenter);
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && ((remove | add) & ES_ALIGNMASK)) {
        const DWORD align = ((GetStyle() & ~remove) | add) & ES_ALIGNMASK;
        // A multi-line edit keeps its alignment in the document's text option. The option is read,
        // changed and written back so that its other settings, such as wrapping, survive.
        QTextOption option = e->document()->defaultTextOption();
        option.setAlignment(controlsEditAlignment(align));
        e->document()->setDefaultTextOption(option);
    }
    return TRUE;
}

CString GetWindowClassName(const CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return CString();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return "Edit";
    if (qobject_cast<QComboBox*>(w))
        return "ComboBox";
    // Group boxes answer "Button" as well, as they do on Windows.
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w))
        return "Button";
    if (qobject_cast<QListWidget*>(w))
        return "ListBox";
    if (qobject_cast<QLabel*>(w))
        return "Static";
    if (qobject_cast<QProgressBar*>(w))
        return "msctls_progress32";
    if (dynamic_cast<ReportListWidget*>(w))
        return "SysListView32";
    if (dynamic_cast<TabBarWidget*>(w))
        return "SysTabControl32";
    if (dynamic_cast<UpDownWidget*>(w))
        return "msctls_updown32";
    // The class name Windows gives to dialog boxes.
    if (qobject_cast<QDialog*>(w))
        return "#32770";
    return "PnfWindow";
}

DWORD CWnd::GetStyle() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return 0;
    // The style is worked out from the widget on each call and stored nowhere, so it also shows
    // changes made directly through Qt.
    DWORD style = 0;
    // isHidden tells the control's own state. A control in a window that is not yet shown still
    // counts as WS_VISIBLE, which isVisible would deny.
    if (!w->isHidden())
        style |= WS_VISIBLE;
    if (!w->isEnabled())
        style |= WS_DISABLED;
    if (w->parentWidget() && !w->isWindow())
        style |= WS_CHILD;
    if (w->focusPolicy() & Qt::TabFocus)
        style |= WS_TABSTOP;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly())
            style |= ES_READONLY;
        if (e->alignment() & Qt::AlignHCenter)
            style |= ES_CENTER;
        else if (e->alignment() & Qt::AlignRight)
            style |= ES_RIGHT;
        if (e->echoMode() == QLineEdit::Password)
            style |= ES_PASSWORD;
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        style |= ES_MULTILINE | (p->isReadOnly() ? DWORD(ES_READONLY) : 0);
        const Qt::Alignment align = p->document()->defaultTextOption().alignment();
        if (align & Qt::AlignHCenter)
            style |= ES_CENTER;
        else if (align & Qt::AlignRight)
            style |= ES_RIGHT;
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        style |= c->isEditable() ? DWORD(CBS_DROPDOWN) : DWORD(CBS_DROPDOWNLIST);
        if (isSortedControl(w))
            style |= CBS_SORT;
        if (c->property(kOwnerDrawnCombo).toBool())
            style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    } else if (Impl() && Impl()->ownPaint && qobject_cast<QAbstractButton*>(w)) {
        // Tested before the check box, radio and push button branches, so a button its object
        // paints reports BS_OWNERDRAW in place of its Qt kind.
        style |= BS_OWNERDRAW;
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        style |= cb->isTristate() ? DWORD(BS_AUTO3STATE) : DWORD(BS_AUTOCHECKBOX);
    } else if (qobject_cast<QRadioButton*>(w)) {
        style |= BS_AUTORADIOBUTTON;
    } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
        style |= pb->isDefault() ? DWORD(BS_DEFPUSHBUTTON) : DWORD(BS_PUSHBUTTON);
    } else if (qobject_cast<QGroupBox*>(w)) {
        style |= BS_GROUPBOX;
    } else if (auto* l = dynamic_cast<ReportListWidget*>(w)) {
        style |= l->style();
    } else if (qobject_cast<QListWidget*>(w) && isSortedControl(w)) {
        style |= LBS_SORT;
    }
    return style;
}

namespace {

int checkOf(const QAbstractButton* b)
{
    // isChecked is true for a half-checked box as well, so a check box is asked for its full
    // state.
    if (auto* c = qobject_cast<const QCheckBox*>(b))
        return c->checkState() == Qt::PartiallyChecked ? int(BST_INDETERMINATE)
               : c->checkState() == Qt::Checked        ? int(BST_CHECKED)
                                                       : int(BST_UNCHECKED);
    return b->isChecked() ? int(BST_CHECKED) : int(BST_UNCHECKED);
}

void setCheckOf(QAbstractButton* b, int check)
{
    if (auto* c = qobject_cast<QCheckBox*>(b)) {
        // The box stays three-state from then on: the user's clicks pass through the middle state
        // and GetStyle reports BS_AUTO3STATE.
        if (check == BST_INDETERMINATE)
            c->setTristate(true);
        c->setCheckState(check == BST_INDETERMINATE ? Qt::PartiallyChecked
                         : check == BST_CHECKED     ? Qt::Checked
                                                    : Qt::Unchecked);
        return;
    }
    // Qt ignores setChecked on a button that is not checkable, and a push button is not by
    // default.
    b->setCheckable(true);
    // An exclusive group keeps one button checked: unchecking goes around it.
    QButtonGroup* group = b->group();
    bool exclusive = group && group->exclusive();
    if (exclusive && check == BST_UNCHECKED)
        group->setExclusive(false);
    b->setChecked(check != BST_UNCHECKED);
    // Restored at once, so that the user's next click again unchecks the other buttons of the
    // group.
    if (exclusive && check == BST_UNCHECKED)
        group->setExclusive(true);
}

void setEditSel(QLineEdit* e, int start, int end)
{
    if (!e)
        return;
    // A start of -1 removes the selection, whatever the end is.
    if (start == -1) {
        e->deselect();
        return;
    }
    int len = int(e->text().size());
    // A negative end means the end of the text, so 0 and -1 select everything. In "abcdef", 2 and
    // -1 select the 4 characters "cdef".
    if (end < 0 || end > len)
        end = len;
    // A start beyond the end is pulled back to it, which leaves an empty selection with the caret
    // there.
    start = std::min(std::max(start, 0), end);
    e->setSelection(start, end - start);
}

// The messages of the edit fields and combo boxes that need more than a
// line. `notifies`: the control is an edit field, whose parent hears of a
// change (EN_CHANGE).
LRESULT editSelection(QLineEdit* edit)
{
    if (!edit)
        return 0;
    // Without a selection both ends are the caret position. Start goes in the low word and end in
    // the high word: characters 2 to 5 give 0x00050002.
    const int start = edit->hasSelectedText() ? int(edit->selectionStart()) : int(edit->cursorPosition());
    const int end = edit->hasSelectedText() ? int(edit->selectionEnd()) : start;
    return LRESULT(DWORD(start & 0xFFFF) | (DWORD(end & 0xFFFF) << 16));
}

LRESULT cutText(QWidget* w, bool notifies)
{
    QLineEdit* e = textFieldOf(w);
    // Without a selection, or in a read-only field, neither the text nor the clipboard changes.
    if (!e || e->isReadOnly() || !e->hasSelectedText())
        return 0;
    e->cut();
    if (notifies)
        notify(e, EN_CHANGE);
    return 0;
}

LRESULT typeCharacter(QWidget* w, bool notifies, unsigned char c)
{
    QLineEdit* e = textFieldOf(w);
    if (!e || e->isReadOnly())
        return 0;
    QString before = e->text();
    // Control codes act as the keys that produce them. Those not listed, such as Tab (9) and Enter
    // (13), leave the text alone.
    if (c == 8) {
        e->backspace();
    } else if (c == 3) { // Ctrl+C, Ctrl+V, Ctrl+X
        e->copy();
    } else if (c == 22) {
        e->paste();
    } else if (c == 24) {
        e->cut();
    } else if (c >= 32) {
        // Made into a one-character string so that the byte is converted through the code page
        // like any other text.
        char one[2] = {char(c), 0};
        e->insert(ToQString(one));
    }
    // The texts are compared because an edit may change nothing: backspace at the start, or a
    // character beyond the length limit.
    if (notifies && e->text() != before)
        notify(e, EN_CHANGE);
    return 0;
}

LRESULT pasteText(QWidget* w, bool notifies)
{
    QLineEdit* e = textFieldOf(w);
    if (!e || e->isReadOnly())
        return 0;
    QString before = e->text();
    e->paste();
    if (notifies && e->text() != before)
        notify(e, EN_CHANGE);
    return 0;
}

// The item equal to the text but for case, searching from the item after
// `startAfter` round to it (from the first when it is out of range).
LRESULT findExactString(QComboBox* combo, int startAfter, const char* text)
{
    if (!combo)
        return LRESULT(CB_ERR);
    QString t = ToQString(text);
    int n = combo->count();
    for (int k = 1; k <= n; ++k) {
        // With 5 items and a start after 3 the order is 4, 0, 1, 2, 3, so the starting item comes
        // last. In an empty box the loop does not run, so the remainder by n is never taken with
        // zero.
        int i = startAfter < 0 || startAfter >= n ? k - 1 : (startAfter + k) % n;
        if (combo->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return i;
    }
    return LRESULT(CB_ERR);
}

} // namespace

int ComboDroppedListHeight(QComboBox* combo)
{
    // A height set through SetDroppedHeight is answered exactly as given.
    QVariant set = combo->property("pnfDroppedHeight");
    if (set.isValid())
        return set.toInt();
    // The view gives no positive height when the list has no rows; the font height plus 2 then
    // stands in. Rows of 18 pixels with 10 visible make 180.
    int row = combo->view() ? combo->view()->sizeHintForRow(0) : 0;
    if (row <= 0)
        row = combo->fontMetrics().height() + 2;
    return row * combo->maxVisibleItems();
}

LRESULT ControlDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts below give null for other kinds of control, so a message sent to the wrong kind
    // falls through to a neutral answer. Unknown messages answer 0.
    QWidget* w = WidgetOf(wnd);
    if (!w)
        return 0;
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* combo = qobject_cast<QComboBox*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    switch (message) {
    case LB_SETTABSTOPS:
        // Owner-drawn items draw their texts with stops of their own.
        return qobject_cast<QListWidget*>(w) ? TRUE : FALSE;
    case EM_LIMITTEXT:
        // A limit of 0, or one of 32767 and above, means the largest length, 32767. Qt cuts a text
        // that is already longer.
        if (edit)
            edit->setMaxLength(wParam > 0 && wParam < 32767 ? int(wParam) : 32767);
        return 0;
    case EM_SETSEL:
        setEditSel(edit, int(wParam), int(lParam));
        return 0;
    case EM_SETCUEBANNER:
        if (!edit)
            return FALSE;
        // The pointer is read as 8-bit text here, whereas Windows passes 16-bit text with this
        // message.
        edit->setPlaceholderText(ToQString(reinterpret_cast<const char*>(lParam)));
        return TRUE;
    case EM_GETSEL:
        return editSelection(edit);
    case WM_CUT:
        return cutText(w, edit != nullptr);
    case WM_COPY:
        if (QLineEdit* e = textFieldOf(w))
            e->copy();
        return 0;
    case EM_SCROLLCARET:
        // The line edit keeps its caret in view by itself; the selection
        // stays as it is.
        return edit ? 1 : 0;
    case CB_LIMITTEXT:
        if (combo && combo->lineEdit())
            combo->lineEdit()->setMaxLength(wParam > 0 && wParam < 32767 ? int(wParam) : 32767);
        return combo ? 1 : 0;
    case CB_SETEDITSEL: {
        if (!combo || !combo->lineEdit())
            return LRESULT(CB_ERR);
        // The halves are read as signed so that 0xFFFF becomes -1: 0xFFFF0000 gives start 0 and
        // end -1, the whole text.
        int16_t start = int16_t(lParam & 0xFFFF);
        int16_t end = int16_t((lParam >> 16) & 0xFFFF);
        setEditSel(combo->lineEdit(), start, end);
        return 1;
    }
    case CB_SETCURSEL:
        if (!combo)
            return LRESULT(CB_ERR);
        // An index of -1 is a valid request for no selection. Other values out of range clear the
        // selection too, but count as an error; both answer -1.
        if (int(wParam) < -1 || int(wParam) >= combo->count()) {
            combo->setCurrentIndex(-1);
            return LRESULT(CB_ERR);
        }
        combo->setCurrentIndex(int(wParam));
        return LRESULT(int(wParam));
    case CB_GETDROPPEDCONTROLRECT: {
        if (!combo || !lParam)
            return 0;
        auto* rect = reinterpret_cast<CRect*>(lParam);
        wnd->GetWindowRect(*rect);
        // The rectangle covers box and open list together: a box 24 high with a list of 180 ends
        // 204 below its top.
        rect->bottom = rect->top + combo->height() + ComboDroppedListHeight(combo);
        return 1;
    }
    case CB_FINDSTRINGEXACT:
        return findExactString(combo, int(wParam), reinterpret_cast<const char*>(lParam));
    case WM_CHAR:
        return typeCharacter(w, edit != nullptr, static_cast<unsigned char>(wParam & 0xFF));
    case WM_PASTE:
        return pasteText(w, edit != nullptr);
    case UDM_SETRANGE32:
        // The ends travel as message parameters and are cut back to int here, so negative values
        // arrive intact.
        if (auto* u = dynamic_cast<UpDownWidget*>(w))
            u->SetRange(int(wParam), int(lParam));
        return 0;
    case UDM_GETRANGE32:
        if (auto* u = dynamic_cast<UpDownWidget*>(w)) {
            // Either pointer may be null when the caller wants only one end.
            if (wParam)
                *reinterpret_cast<int*>(wParam) = u->Lower();
            if (lParam)
                *reinterpret_cast<int*>(lParam) = u->Upper();
        }
        return 0;
    case UDM_SETPOS32:
        if (auto* u = dynamic_cast<UpDownWidget*>(w)) {
            // Read before the new number is written, since the buddy's text is the only place that
            // holds it. The old position is answered within the range.
            int old = u->Pos();
            u->SetPos(int(lParam));
            return old;
        }
        return 0;
    case UDM_GETPOS32:
        if (auto* u = dynamic_cast<UpDownWidget*>(w))
            return u->Pos();
        return 0;
    case BM_GETCHECK:
        return button ? checkOf(button) : 0;
    case BM_SETCHECK:
        if (button)
            setCheckOf(button, int(wParam));
        return 0;
    case BM_GETSTATE:
        if (!button)
            return 0;
        // Check state, pressed and focus are separate bits and are joined into one answer.
        return LRESULT(checkOf(button) | (button->isDown() ? int(BST_PUSHED) : 0) |
                       (button->hasFocus() ? int(BST_FOCUS) : 0));
    default:
        return 0;
    }
}

// ---- the system beep ----

namespace {
unsigned long g_beeps = 0;
}

void MessageBeep(UINT)
{
    // Counted even when no application object exists to sound it, so GetMessageBeepCount reports
    // the requests made, not the sounds heard.
    ++g_beeps;
    if (QApplication::instance())
        QApplication::beep();
}

unsigned long GetMessageBeepCount() { return g_beeps; }

// ---- character filters ----

namespace {

// The filter of one control, and the code pages its text is kept in: a
// child object of its widget, so it goes with it.
class CharFilterHook : public QObject {
public:
    explicit CharFilterHook(QWidget* control) : QObject(control), m_control(control)
    {
        // hookOf finds the object again by this name.
        setObjectName("pnfCharFilter");
        control->installEventFilter(this);
        // Drops, menus and typed keys can reach a combo box's inner edit field directly, so it is
        // watched along with the box.
        if (auto* c = qobject_cast<QComboBox*>(control))
            if (c->lineEdit())
                c->lineEdit()->installEventFilter(this);
    }
    ~CharFilterHook() override
    {
        // When the control is being destroyed the guarded pointer is already null and nothing is
        // left to unhook. The removal matters when the hook alone is deleted.
        if (m_control) {
            m_control->removeEventFilter(this);
            if (auto* c = qobject_cast<QComboBox*>(m_control.data()))
                if (c->lineEdit())
                    c->lineEdit()->removeEventFilter(this);
        }
    }

    CharFilter* Filter() const { return m_filter.get(); }
    void SetFilter(std::shared_ptr<CharFilter> filter) { m_filter = std::move(filter); }
    void SetEightBit(bool on, bool oem)
    {
        m_eightBit = on;
        m_oem = oem;
    }
    // A hook has two independent uses, the filter and the 8-bit check; it may go only when neither
    // is on.
    bool IsNeeded() const { return m_filter || m_eightBit; }

    bool eventFilter(QObject* obj, QEvent* event) override
    {
        // An event sent on by pass comes through this filter again; without this test it would be
        // judged once more, without end.
        if (m_passing)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return key(obj, static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            return contextMenu(obj, static_cast<QContextMenuEvent*>(event));
        case QEvent::Drop: {
            const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
            if (data && !fits(data->text())) {
                // The whole drop is refused when one character does not fit.
                event->ignore();
                return true;
            }
            // The event is delivered from here, not left to Qt, so that clean can run once the
            // text is in the field.
            pass(obj, event);
            clean();
            return true;
        }
        case QEvent::InputMethod:
            // Composed text is judged when it is committed; an intermediate step has an empty
            // commit string and passes.
            return !fits(static_cast<QInputMethodEvent*>(event)->commitString());
        case QEvent::MouseButtonRelease:
            // The middle button pastes the selection of the display.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                   !fits(QGuiApplication::clipboard()->text(QClipboard::Selection));
        default:
            return false;
        }
    }

private:
    QLineEdit* lineEdit() const
    {
        if (auto* e = qobject_cast<QLineEdit*>(m_control.data()))
            return e;
        if (auto* c = qobject_cast<QComboBox*>(m_control.data()))
            return c->lineEdit();
        return nullptr;
    }

    void pass(QObject* obj, QEvent* event)
    {
        m_passing = true;
        // Delivery is immediate, so the flag covers this event and whatever it sets off, and is
        // down again before the next user event.
        QCoreApplication::sendEvent(obj, event);
        m_passing = false;
    }

    // Whether the text of 8-bit text can hold every character of a text
    // typed, pasted or dropped; the first it cannot is refused with a word.
    bool fits(const QString& text)
    {
        if (!m_eightBit)
            return true;
        for (QChar c : text) {
            const char16_t unit = c.unicode();
            // Control characters, line ends in pasted text among them, are not judged here.
            if (unit < 0x20 || unit == 0x7F)
                continue;
            const CString ansi = WideToMultiByte(GetAnsiCodePage(), std::u16string_view(&unit, 1), 0);
            // A character fits when it becomes exactly one non-zero byte in the ANSI page. With
            // m_oem set it must pass the OEM test as well.
            const bool inAnsi = ansi.GetLength() == 1 && ansi[0] != 0;
            if (inAnsi && (!m_oem || IsOemTextCharacter(unit)))
                continue;
            // The message names the page that lacks the character. The loop ends here, so a paste
            // with several unfit characters brings one message.
            RefuseCharacter(WindowFromWidget(m_control), unit, inAnsi ? GetOemCodePage() : GetAnsiCodePage());
            return false;
        }
        return true;
    }

    bool key(QObject* obj, QKeyEvent* k)
    {
        // The edit field of a combo box gets the combo box's keys forwarded,
        // already judged; its own only while it has the focus itself.
        if (obj != m_control && QApplication::focusWidget() != obj)
            return false;
        if (k->matches(QKeySequence::Paste)) {
            // A paste is judged as a whole before any of it is inserted; afterwards the filter may
            // still tidy the result through clean.
            if (!fits(QGuiApplication::clipboard()->text()))
                return true;
            pass(obj, k);
            clean();
            return true;
        }
        // Control combinations are commands and not text, so they reach the control without
        // passing the filter.
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        QString text = k->text();
        if (!fits(text))
            return true;
        // The filter sees single printable characters. Arrow keys, Delete and the like go to the
        // control unjudged.
        if (!m_filter || text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
            return false;
        CString ansi = FromQString(text);
        int answer = -1;
        // The filter works on one byte, so the character must survive the way to 8 bits and back.
        // One that comes back changed keeps the answer -1 and is dropped with a beep.
        if (ansi.GetLength() == 1 && ToQString(ansi.c_str()) == text)
            answer = m_filter->OnChar(static_cast<unsigned char>(ansi[0]));
        // An answer of 0 to 255 is the character to insert; anything else drops the key.
        if (answer < 0 || answer > 255) {
            if (answer != CharFilter::kDropSilently)
                MessageBeep(0);
            return true;
        }
        // Nothing was changed, so the original event goes on its normal way.
        if (answer == static_cast<unsigned char>(ansi[0]))
            return false;
        char changed[2] = {char(answer), 0};
        // When the filter turns "a" into "A", a copy of the event with the new text is delivered
        // and the original swallowed, or both letters would appear.
        QKeyEvent other(QEvent::KeyPress, k->key(), k->modifiers(), ToQString(changed), k->isAutoRepeat());
        pass(obj, &other);
        return true;
    }

    bool contextMenu(QObject* obj, QContextMenuEvent* event)
    {
        QLineEdit* e = lineEdit();
        if (!e || (obj != e && obj != m_control))
            return false;
        QString before = e->text();
        std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
        // The standard menu is run here because exec returns only once it is closed, and the text
        // can then be compared with what it was.
        menu->exec(event->globalPos());
        if (e->text() != before && !fits(e->text())) {
            // What the menu pasted goes again.
            const int cursor = e->cursorPosition();
            e->setText(before);
            e->setCursorPosition(std::min(cursor, int(before.size())));
        } else if (e->text() != before) {
            // The menu's change fits, so it is kept, but it has bypassed the key filter and is
            // tidied here.
            clean();
        }
        return true;
    }

    void clean()
    {
        QLineEdit* e = lineEdit();
        if (!e || !m_filter)
            return;
        CString text = FromQString(e->text());
        CString cleaned = m_filter->Clean(text);
        // The text is written back only if the filter changed it, since setText moves the caret. A
        // shorter text pulls the caret to its end.
        if (cleaned != text) {
            int cursor = e->cursorPosition();
            e->setText(ToQString(cleaned.c_str()));
            e->setCursorPosition(std::min(cursor, int(e->text().size())));
        }
    }

    QPointer<QWidget> m_control;
    std::shared_ptr<CharFilter> m_filter;
    bool m_eightBit = false;
    bool m_oem = false;
    bool m_passing = false;
};

CharFilterHook* hookOf(QWidget* w)
{
    // The name carries this search: the hook class declares no Q_OBJECT, so its type alone would
    // not tell it from other child objects. Only direct children count, which keeps hooks of inner
    // widgets out.
    return w ? w->findChild<CharFilterHook*>("pnfCharFilter", Qt::FindDirectChildrenOnly) : nullptr;
}

// The control's hook, made when it has none; null for a window that is
// neither an edit nor a combo box with an edit field.
CharFilterHook* makeHookOf(const CWnd* control)
{
    QWidget* w = WidgetOf(control);
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!w || !(qobject_cast<QLineEdit*>(w) || (combo && combo->lineEdit())))
        return nullptr;
    // An existing hook is reused, so that the filter and the 8-bit setting of one control share it
    // and neither call discards the other's setting.
    if (CharFilterHook* hook = hookOf(w))
        return hook;
    return new CharFilterHook(w);
}

} // namespace

bool SetCharFilter(CWnd* control, std::shared_ptr<CharFilter> filter)
{
    CharFilterHook* hook = makeHookOf(control);
    if (!hook)
        return false;
    hook->SetFilter(std::move(filter));
    // A null filter takes the old one away; the hook itself stays while the 8-bit check still
    // needs it.
    if (!hook->IsNeeded())
        delete hook;
    return true;
}

bool SetEightBitText(CWnd* control, bool on, bool oem)
{
    CharFilterHook* hook = makeHookOf(control);
    if (!hook)
        return false;
    hook->SetEightBit(on, oem);
    // Turning the check off keeps the hook as long as a filter is set.
    if (!hook->IsNeeded())
        delete hook;
    return true;
}

CharFilter* GetCharFilter(const CWnd* control)
{
    CharFilterHook* h = hookOf(WidgetOf(control));
    // The pointer is borrowed from the hook. Replacing the filter or destroying the control can
    // end its life.
    return h ? h->Filter() : nullptr;
}

// ---- CStatic, CButton, CEdit ----

BOOL CStatic::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    auto* label = new QLabel;
    SetStaticControlText(label, ToQString(text));
    return place(this, label, rect, parent, id, style);
}

namespace {
constexpr const char* kControlsStaticIcon = "pnfStaticIcon";
constexpr int kControlsIconSize = 32;
} // namespace

HICON CStatic::SetIcon(HICON icon)
{
    auto* label = as<QLabel>(this);
    if (!label)
        return nullptr;
    HICON previous = GetIcon();
    // The label receives a rendered picture, from which the handle cannot be recovered, so the
    // handle is remembered separately below. A null icon clears the picture.
    if (icon)
        label->setPixmap(QIconOf(icon).pixmap(kControlsIconSize, kControlsIconSize));
    else
        label->setPixmap(QPixmap());
    // Stored as a plain number: the label does not own the icon. SetIcon hands the previous handle
    // back to the caller.
    label->setProperty(kControlsStaticIcon, QVariant::fromValue(reinterpret_cast<quintptr>(icon)));
    return previous;
}

HICON CStatic::GetIcon() const
{
    auto* label = as<QLabel>(this);
    return label ? reinterpret_cast<HICON>(label->property(kControlsStaticIcon).value<quintptr>()) : nullptr;
}

BOOL CButton::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QAbstractButton* b = nullptr;
    // The low four bits hold one number for the kind of button and not separate flags, hence the
    // comparison of the whole field.
    switch (style & 0xF) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        b = new QCheckBox(ToQString(text));
        break;
    case BS_RADIOBUTTON:
        b = new QRadioButton(ToQString(text));
        break;
    default:
        b = new QPushButton(ToQString(text));
        break;
    }
    return place(this, b, rect, parent, id, style);
}

int CButton::GetCheck() const
{
    auto* b = as<QAbstractButton>(this);
    return b ? checkOf(b) : int(BST_UNCHECKED);
}

void CButton::SetCheck(int check)
{
    if (auto* b = as<QAbstractButton>(this))
        setCheckOf(b, check);
}

UINT CButton::GetState() const { return UINT(ControlDefWindowProc(const_cast<CButton*>(this), BM_GETSTATE, 0, 0)); }

void CButton::Click()
{
    // Acts like a user's click, so the parent gets BN_CLICKED; Qt does nothing for a disabled
    // button.
    if (auto* b = as<QAbstractButton>(this))
        b->click();
}

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QWidget* e = nullptr;
    if (style & ES_MULTILINE)
        e = new QPlainTextEdit;
    else {
        auto* line = new QLineEdit;
        line->setReadOnly(style & ES_READONLY);
        line->setAlignment(controlsEditAlignment(style & ES_ALIGNMASK) | Qt::AlignVCenter);
        if (style & ES_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        e = line;
    }
    return place(this, e, rect, parent, id, style);
}

void CEdit::LimitText(int maxChars)
{
    // Through the window procedure, so that an edit that hands its text
    // to another window hands the limit on too.
    SendMessage(EM_LIMITTEXT, WPARAM(std::max(maxChars, 0)));
}

void CEdit::SetSel(int start, int end) { setEditSel(as<QLineEdit>(this), start, end); }

void CEdit::GetSel(int& start, int& end) const
{
    // Both ends are 0 when the control is not a single-line edit. Unlike EM_GETSEL, the positions
    // come back as full integers.
    start = end = 0;
    if (auto* e = as<QLineEdit>(this)) {
        if (e->hasSelectedText()) {
            start = e->selectionStart();
            end = start + e->selectedText().size();
        } else {
            start = end = e->cursorPosition();
        }
    }
}

void CEdit::ReplaceSel(const char* text)
{
    if (auto* e = as<QLineEdit>(this))
        e->insert(ToQString(text));
}

void CEdit::SetReadOnly(BOOL readOnly)
{
    if (auto* e = as<QLineEdit>(this))
        e->setReadOnly(readOnly);
}

// ---- CComboBox ----

namespace {

// Items of an owner-drawn combo box: measured and drawn by its object.
MEASUREITEMSTRUCT measure(CComboBox* box, int index)
{
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_COMBOBOX;
    m.CtlID = UINT(box->GetDlgCtrlID());
    m.itemID = index;
    // A starting height that MeasureItem may overwrite. An index of -1 stands for no item and
    // carries 0 as its data.
    m.itemHeight = 16;
    m.itemData = index >= 0 ? box->GetItemData(index) : 0;
    box->MeasureItem(&m);
    return m;
}

void drawInto(CComboBox* box, QPainter& painter, const QRect& rect, int index, UINT state)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The item is drawn on a bitmap of its own size with its corner at 0,0, so that DrawItem can
    // work in its own coordinates and nothing lands outside the item.
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, rect.width(), rect.height());
    bitmap.Impl()->image.fill(box->IsWindowEnabled() ? Qt::white : QColor(240, 240, 240));
    {
        // The inner block ends the drawing: the device context is gone before the finished image
        // is copied to the painter.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = UINT(box->GetDlgCtrlID());
        d.itemID = index;
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = state;
        d.pDC = &dc;
        d.rcItem = CRect(0, 0, rect.width(), rect.height());
        d.itemData = index >= 0 ? box->GetItemData(index) : 0;
        box->DrawItem(&d);
    }
    painter.drawImage(rect.topLeft(), bitmap.Impl()->image);
}

class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(QComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The object is looked up for each paint, as the box may have none yet or may have been
        // given another.
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(m_combo));
        if (!box)
            return;
        UINT state = (option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        drawInto(box, *painter, option.rect, index.row(), state);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(m_combo));
        if (!box)
            return QSize(16, 16);
        MEASUREITEMSTRUCT m = measure(box, index.row());
        return QSize(int(m.itemWidth), int(m.itemHeight));
    }

private:
    QComboBox* m_combo;
};

// The closed box shows its current item drawn by its object.
class OwnerDrawComboBox : public NotifyingComboBox {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        // Text and icon are blanked so that the style draws only the frame and the arrow; the
        // field is then filled by the box's object.
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        auto* box = dynamic_cast<CComboBox*>(WindowFromWidget(this));
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // With no current item the field stays empty. It shows as selected only while the box has
        // the focus.
        if (box && currentIndex() >= 0)
            drawInto(box, p, field, currentIndex(), ODS_COMBOBOXEDIT | (hasFocus() ? ODS_SELECTED | ODS_FOCUS : 0));
    }
};

} // namespace

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    bool owner = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
    QComboBox* c = MakeComboWidget(nullptr, owner);
    // Done before place, which connects the edit field's change signal only for a box that is
    // already editable.
    SetComboEditable(c, (style & 0x3) == CBS_DROPDOWN);
    SetSortedControl(c, (style & CBS_SORT) != 0);
    return place(this, c, rect, parent, id, style);
}

void CComboBox::DrawItemInto(CBitmap& bitmap, int index, UINT state)
{
    // The bitmap takes the size the object measures for the item, so the caller can pass an empty
    // one.
    MEASUREITEMSTRUCT m = measure(this, index);
    bitmap.CreateCompatibleBitmap(nullptr, int(m.itemWidth), int(m.itemHeight));
    QPainter p(&bitmap.Impl()->image);
    drawInto(this, p, QRect(0, 0, int(m.itemWidth), int(m.itemHeight)), index, state);
}

namespace {

// A combo box keeps "no selection" while items are added to it (Qt would make
// the first item added current) and says nothing about the items it gains.
void insertComboItem(QComboBox* c, int index, const QString& item)
{
    const bool none = c->currentIndex() < 0;
    // Going back to no selection empties the edit field, so a text the user has typed is saved
    // here and put back below.
    const QString edit = c->isEditable() ? c->currentText() : QString();
    // Signals stay blocked until the function returns, which covers the restoring steps as well as
    // the insertion.
    const QSignalBlocker quiet(c);
    c->insertItem(index, item);
    if (none && c->currentIndex() >= 0) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(edit);
    }
}

} // namespace

int CComboBox::AddString(const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    const QString item = ToQString(text);
    // Answers where the item ended up; in a sorted box that need not be the last place, so callers
    // should use this index for SetItemData.
    const int index = sortedInsertIndex(c, item, c->count(), [c](int i) { return c->itemText(i); });
    insertComboItem(c, index, item);
    return index;
}

int CComboBox::InsertString(int index, const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    // An index out of range appends. The sorting flag is not consulted: the item goes where it is
    // told.
    if (index < 0 || index > c->count())
        index = c->count();
    insertComboItem(c, index, ToQString(text));
    return index;
}

int CComboBox::DeleteString(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->removeItem(index);
    // The answer is the number of items left, not the index removed.
    return c->count();
}

void CComboBox::ResetContent()
{
    if (auto* c = as<QComboBox>(this))
        c->clear();
}

int CComboBox::GetCount() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    auto* c = as<QComboBox>(this);
    return c ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    if (index < -1 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    // This does not raise activated, so the parent gets no CBN_SELCHANGE; SelectAsUser is the way
    // to have one sent.
    c->setCurrentIndex(index);
    return index;
}

void CComboBox::GetLBText(int index, CString& text) const { text = GetLBText(index); }

CString CComboBox::GetLBText(int index) const
{
    auto* c = as<QComboBox>(this);
    return c && index >= 0 && index < c->count() ? FromQString(c->itemText(index)) : CString();
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return CB_ERR;
    c->setItemData(index, QVariant::fromValue<quint64>(data));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    auto* c = as<QComboBox>(this);
    // The error is the all-ones value, which looks the same as an item storing that number.
    if (!c || index < 0 || index >= c->count())
        return std::uintptr_t(CB_ERR);
    // An item that was never given data answers 0.
    return std::uintptr_t(c->itemData(index).value<quint64>());
}

int CComboBox::FindStringExact(int startAfter, const char* text) const
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString t = ToQString(text);
    int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // Wraps round so that the starting item is tried last; a negative start is replaced below
        // and begins at item 0.
        int i = (startAfter + k) % n;
        if (startAfter < 0)
            i = k - 1;
        if (c->itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int startAfter, const char* text)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    QString t = ToQString(text);
    int n = c->count();
    for (int k = 0; k < n; ++k) {
        int i = startAfter < 0 ? k : (startAfter + 1 + k) % n;
        // A match on the beginning is enough, case aside. With 4 items and a start after 2 the
        // order is 3, 0, 1, 2.
        if (c->itemText(i).startsWith(t, Qt::CaseInsensitive)) {
            c->setCurrentIndex(i);
            return i;
        }
    }
    return CB_ERR;
}

void CComboBox::LimitText(int maxChars) { ControlDefWindowProc(this, CB_LIMITTEXT, WPARAM(std::max(maxChars, 0)), 0); }

void CComboBox::SetEditSel(int start, int end)
{
    if (auto* c = as<QComboBox>(this))
        setEditSel(c->lineEdit(), start, end);
}

void CComboBox::SetDroppedHeight(int pixels)
{
    if (auto* c = as<QComboBox>(this)) {
        // The exact height is kept for ComboDroppedListHeight, since Qt itself counts in whole
        // rows: 100 pixels with rows of 18 show 5. With no row to measure, 10 rows are used.
        c->setProperty("pnfDroppedHeight", std::max(0, pixels));
        int row = c->view() ? c->view()->sizeHintForRow(0) : 0;
        c->setMaxVisibleItems(row > 0 ? std::max(1, pixels / row) : 10);
    }
}

int CComboBox::SetDroppedWidth(int pixels)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    c->view()->setMinimumWidth(std::max(0, pixels));
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return CB_ERR;
    // The open list is never narrower than the box, so a small width set earlier does not show in
    // the answer.
    return std::max(c->width(), c->view()->minimumWidth());
}

void CComboBox::ShowDropDown(BOOL show)
{
    auto* c = as<QComboBox>(this);
    if (!c)
        return;
    // The call is virtual, so a NotifyingComboBox sends CBN_DROPDOWN here just as for the user's
    // click.
    if (show)
        c->showPopup();
    else
        c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = as<QComboBox>(this);
    return c && c->view() && c->view()->isVisible() ? TRUE : FALSE;
}

void SetSortedControl(QWidget* control, bool sorted) { control->setProperty(kControlsSorted, sorted); }

void SetComboEditable(QComboBox* combo, bool editable)
{
    combo->setEditable(editable);
    if (editable) {
        // Qt would otherwise complete what the user types and add the typed text to the list on
        // Enter.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
}

QComboBox* MakeComboWidget(QWidget* parent, bool ownerDraw)
{
    QComboBox* c = ownerDraw ? new OwnerDrawComboBox : new NotifyingComboBox;
    if (ownerDraw) {
        // The delegate is a child of the box and is freed with it. The property is what GetStyle
        // reads to report an owner-drawn box.
        c->setItemDelegate(new OwnerDrawDelegate(c));
        c->setProperty(kOwnerDrawnCombo, true);
    }
    c->setParent(parent);
    return c;
}

namespace {

const char* const kListItemHeight = "pnfItemHeight";
const char* const kListExtent = "pnfHorizontalExtent";

int listItemHeight(const QListWidget* l)
{
    // Without a height set by SetItemHeight, a row is the font height plus 2.
    QVariant h = l->property(kListItemHeight);
    return h.isValid() ? h.toInt() : l->fontMetrics().height() + 2;
}

// The items of an owner-drawn list box, each drawn by its object into a
// bitmap of the item's size, one fixed height for all.
class OwnerDrawListDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawListDelegate(QListWidget* list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* box = dynamic_cast<CListBox*>(WindowFromWidget(m_list));
        const QRect& rect = option.rect;
        if (!box || rect.width() <= 0 || rect.height() <= 0)
            return;
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, rect.width(), rect.height());
        bitmap.Impl()->image.fill(Qt::white);
        {
            // As in drawInto, the block closes the device context before the image is used.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            DRAWITEMSTRUCT d;
            d.CtlType = ODT_LISTBOX;
            d.CtlID = UINT(box->GetDlgCtrlID());
            d.itemID = index.row();
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = ((option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u) |
                          ((option.state & QStyle::State_HasFocus) ? UINT(ODS_FOCUS) : 0u);
            d.pDC = &dc;
            d.rcItem = CRect(0, 0, rect.width(), rect.height());
            d.itemData = box->GetItemData(index.row());
            box->DrawItem(&d);
        }
        painter->drawImage(rect.topLeft(), bitmap.Impl()->image);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Rows are as wide as the view; only a horizontal extent makes them
        // wider (and the list scroll sideways).
        QVariant extent = m_list->property(kListExtent);
        const int width = std::max(extent.isValid() ? extent.toInt() : 0, 1);
        return QSize(width, listItemHeight(m_list));
    }

private:
    QListWidget* m_list;
};

} // namespace

QListWidget* MakeListWidget(QWidget* parent, bool ownerDraw, bool extendedSelection)
{
    auto* l = new QListWidget(parent);
    if (ownerDraw) {
        // The view may measure one row and use it for all, which holds because the delegate gives
        // every row the same size.
        l->setUniformItemSizes(true);
        l->setItemDelegate(new OwnerDrawListDelegate(l));
    }
    if (extendedSelection)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// ---- the 16-bit edit ----

IMPLEMENT_DYNAMIC(CUniEdit, CEdit)

void CUniEdit::SetData(const CStringW& text)
{
    if (auto* e = as<QLineEdit>(this))
        e->setText(ToQString(text));
}

void CUniEdit::GetData(CStringW& text) const
{
    auto* e = as<QLineEdit>(this);
    // The text becomes empty when there is no edit field, so the caller never keeps an old value.
    text = WideFromQString(e ? e->text() : QString());
}

void CUniEdit::DeleteSelection()
{
    if (auto* e = as<QLineEdit>(this))
        if (e->hasSelectedText() && !e->isReadOnly())
            e->del();
}

void CComboBox::SelectAsUser(int index)
{
    auto* c = as<QComboBox>(this);
    if (!c || index < 0 || index >= c->count())
        return;
    // The index is set before the signal, so a handler of CBN_SELCHANGE that asks for the current
    // selection finds the new one.
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// ---- CListBox ----

int CListBox::AddString(const char* text)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    int index = l->count();
    // The order is decided by CompareItem, with the new text as item 1 and an existing row as item
    // 2. Adding "b" to "A", "C" gives -1 against "C" and 1 against "A", so it goes to index 1.
    // Equal texts go behind those already there.
    if (isSortedControl(l)) {
        // After every item that does not come later.
        while (index > 0) {
            CString other;
            GetText(index - 1, other);
            COMPAREITEMSTRUCT c;
            c.CtlType = ODT_LISTBOX;
            c.CtlID = UINT(GetDlgCtrlID());
            c.itemText1 = text ? text : "";
            c.itemID2 = index - 1;
            c.itemText2 = other.c_str();
            if (CompareItem(&c) >= 0)
                break;
            --index;
        }
    }
    l->insertItem(index, ToQString(text));
    return index;
}

int CListBox::CompareItem(COMPAREITEMSTRUCT* item)
{
    if (!item)
        return 0;
    const int c = QString::compare(ToQString(item->itemText1), ToQString(item->itemText2), Qt::CaseInsensitive);
    // Brought to -1, 0 or 1, since QString::compare promises only the sign.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

BOOL CListBox::SetTabStops(int count, const int* stops)
{
    // Sent as a message so that a list box with its own window procedure can take the stops; the
    // default merely answers TRUE.
    return SendMessage(LB_SETTABSTOPS, WPARAM(std::max(count, 0)), reinterpret_cast<LPARAM>(stops)) ? TRUE : FALSE;
}

int CListBox::InsertString(int index, const char* text)
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return LB_ERR;
    if (index < 0 || index > l->count())
        index = l->count();
    l->insertItem(index, ToQString(text));
    return index;
}

namespace {

// Must run while the row still exists: its data is read here so that the box's object can release
// what belongs to it.
void tellItemDeleted(CListBox* box, int index)
{
    DELETEITEMSTRUCT d;
    d.CtlType = ODT_LISTBOX;
    d.CtlID = UINT(box->GetDlgCtrlID());
    d.itemID = index;
    d.itemData = box->GetItemData(index);
    box->DeleteItem(&d);
}

} // namespace

int CListBox::DeleteString(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    tellItemDeleted(this, index);
    // takeItem only removes the row from the list and passes its ownership on, so it is deleted
    // here.
    delete l->takeItem(index);
    return l->count();
}

void CListBox::ResetContent()
{
    auto* l = as<QListWidget>(this);
    if (!l)
        return;
    // Every row is announced before the first one goes, so the indexes told match the rows.
    for (int i = 0; i < l->count(); ++i)
        tellItemDeleted(this, i);
    l->clear();
}

int CListBox::SetItemHeight(int, UINT height)
{
    auto* l = as<QListWidget>(this);
    // One height serves the whole list, so the index is ignored. Values of 1 to 255 are accepted.
    if (!l || height == 0 || height > 255)
        return LB_ERR;
    l->setProperty(kListItemHeight, int(height));
    // The view has its rows measured again; changing the property alone would leave the old layout
    // on screen.
    l->doItemsLayout();
    return 0;
}

int CListBox::GetItemHeight(int) const
{
    auto* l = as<QListWidget>(this);
    return l ? listItemHeight(l) : LB_ERR;
}

void CListBox::SetHorizontalExtent(int extent)
{
    if (auto* l = as<QListWidget>(this)) {
        l->setProperty(kListExtent, std::max(extent, 0));
        l->doItemsLayout();
    }
}

int CListBox::GetHorizontalExtent() const
{
    auto* l = as<QListWidget>(this);
    QVariant extent = l ? l->property(kListExtent) : QVariant();
    return extent.isValid() ? extent.toInt() : 0;
}

int CListBox::GetSel(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    return l->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < -1 || index >= l->count())
        return LB_ERR;
    // An index of -1 addresses all rows; index 3 runs the loop once, for row 3.
    for (int i = index < 0 ? 0 : index; i < (index < 0 ? l->count() : index + 1); ++i)
        l->item(i)->setSelected(select != FALSE);
    return 0;
}

int CListBox::GetSelCount() const
{
    auto* l = as<QListWidget>(this);
    return l ? int(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int* items) const
{
    auto* l = as<QListWidget>(this);
    if (!l || !items)
        return LB_ERR;
    int n = 0;
    // Walking the rows gives ascending indexes; once maxItems are written the rest are left out,
    // so the array cannot overflow.
    for (int i = 0; i < l->count() && n < maxItems; ++i)
        if (l->item(i)->isSelected())
            items[n++] = i;
    return n;
}

int CListBox::GetCount() const
{
    auto* l = as<QListWidget>(this);
    return l ? l->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    auto* l = as<QListWidget>(this);
    // This is the row Qt treats as current. In a list with multiple selection it need not be a
    // selected one; GetSel answers that. It is -1 when there is none.
    return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCurSel(int index)
{
    auto* l = as<QListWidget>(this);
    if (!l || index >= l->count())
        return LB_ERR;
    l->setCurrentRow(index);
    return index;
}

void CListBox::GetText(int index, CString& text) const
{
    auto* l = as<QListWidget>(this);
    // The caller's text is emptied for a row that does not exist.
    text = l && index >= 0 && index < l->count() ? FromQString(l->item(index)->text()) : CString();
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return LB_ERR;
    // Kept under the user role, apart from the text, so the data moves with the row when others
    // are inserted before it.
    l->item(index)->setData(Qt::UserRole, QVariant::fromValue<quint64>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    auto* l = as<QListWidget>(this);
    if (!l || index < 0 || index >= l->count())
        return std::uintptr_t(LB_ERR);
    return std::uintptr_t(l->item(index)->data(Qt::UserRole).value<quint64>());
}

// ---- CSpinButtonCtrl ----

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    ControlDefWindowProc(this, UDM_SETRANGE32, WPARAM(lower), LPARAM(upper));
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    // Both ends are 0 when the window is not an up-down control, since the message then writes
    // nothing.
    lower = upper = 0;
    ControlDefWindowProc(const_cast<CSpinButtonCtrl*>(this), UDM_GETRANGE32, WPARAM(&lower), LPARAM(&upper));
}

int CSpinButtonCtrl::SetPos32(int pos) { return int(ControlDefWindowProc(this, UDM_SETPOS32, 0, LPARAM(pos))); }

int CSpinButtonCtrl::GetPos32() const
{
    return int(ControlDefWindowProc(const_cast<CSpinButtonCtrl*>(this), UDM_GETPOS32, 0, 0));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    auto* u = dynamic_cast<UpDownWidget*>(WidgetOf(this));
    QWidget* buddy = u ? u->Buddy() : nullptr;
    CWnd* parent = GetParent();
    // The up-down widget knows its buddy only as a Qt widget, so the window object is fetched from
    // the parent by the buddy's id.
    return buddy && parent ? parent->GetDlgItem(buddy->objectName().toInt()) : nullptr;
}

// ---- CProgressCtrl ----

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (auto* p = as<QProgressBar>(this))
        p->setRange(lower, upper);
}

int CProgressCtrl::SetPos(int pos)
{
    auto* p = as<QProgressBar>(this);
    if (!p)
        return 0;
    int old = p->value();
    // Qt ignores a value outside the range; the bar then stays where it was.
    p->setValue(pos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* p = as<QProgressBar>(this);
    return p ? p->value() : 0;
}

void SetControlBackground(CWnd* control, COLORREF color)
{
    QWidget* w = WidgetOf(control);
    if (!w)
        return;
    QPalette palette = w->palette();
    // A COLORREF holds red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    palette.setColor(QPalette::Window, c);
    // Edit fields and lists paint their background with Base, labels and plain windows with
    // Window, so both are set.
    palette.setColor(QPalette::Base, c);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

COLORREF GetControlBackground(const CWnd* control)
{
    QWidget* w = WidgetOf(control);
    if (!w)
        return 0;
    // Reads one of the two roles SetControlBackground writes. For a control it was never called
    // on, this is the colour of the inherited palette.
    const QColor c = w->palette().color(QPalette::Window);
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}
