/*
 * Turns dialog templates into Qt windows, runs them modal or modeless, and shows message boxes.
 * CreateFromTemplate builds a DialogHost, fills it through BuildTemplateControls, attaches it to
 * the CDialog and then calls OnInitDialog, so initialisation finds finished controls. A modal run
 * asks the installed handler for a button id and presses that button as a WM_COMMAND; Escape and
 * closing enter by the same message, and OnCommand leads them to OnOK or OnCancel and so to
 * EndDialog. EndDialog sets m_ended, which the interactive loop polls, and m_result, which
 * RunModalLoop reads before it destroys the window. The handler and the interactive flag are
 * shared by all dialogs.
 */
#include "platform/ui/Dialog.h"

#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TabWidget.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

ModalDialogHandler& modalHandler()
{
    // Made on first use, so a handler can be installed even while other static objects are still
    // being constructed.
    static ModalDialogHandler h;
    return h;
}

// True from UseInteractiveDialogs until the next SetModalDialogHandler call, which clears it
// whatever handler it installs.
bool g_interactive = false;

// The dialog window: Escape and closing become the dialog's cancel.
// As it goes, the window it came up over is active again.
class DialogHost : public QDialog {
public:
    DialogHost(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
    // Hides while the object is still a DialogHost: in QDialog's destructor a hide would no longer
    // reach the setVisible below, and the activation would not be given back.
    ~DialogHost() override
    {
        if (isVisible())
            hide();
    }

    // The base reject is not called, so the dialog stays open when its OnCancel decides not to end
    // it.
    void reject() override
    {
        if (CWnd* wnd = WindowFromWidget(this))
            wnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    void setVisible(bool visible) override
    {
        // All three are read before the base call, which changes what isVisible answers. A
        // repeated show or hide therefore neither takes nor gives back the activation twice, and a
        // child dialog, which is no window, leaves it alone.
        const bool window = isWindow();
        const bool showing = visible && !isVisible();
        const bool hiding = !visible && isVisible();
        if (showing) {
            FitWindowOnScreen(this);
            if (window)
                m_return.Take(this);
        }
        QDialog::setVisible(visible);
        if (hiding && window)
            m_return.GiveBack();
    }

protected:
    void paintEvent(QPaintEvent* event) override { DispatchPaint(this, event); }

private:
    ActivationReturn m_return;
};

// A group box of the grid heads the rows below it and holds no control: its
// title, then an etched line to its right edge. It keeps the height of its
// title and leaves a page's spare height alone.
class GridHeading : public QGroupBox {
public:
    GridHeading(const QString& title, QWidget* parent) : QGroupBox(title, parent)
    {
        setFlat(true);
        // With a fixed vertical policy the layout keeps to the height of sizeHint, so spare height
        // goes to other rows.
        setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // A title 50 pixels wide in a font 16 high gives 50 + 2 * 6 = 62 by 16 + 6 = 22.
        const QFontMetrics metrics(font());
        return {metrics.size(Qt::TextShowMnemonic, title()).width() + 2 * kGap, metrics.height() + kGap};
    }
    // The same as the hint, so that a narrow layout cannot squeeze the title.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws everything itself and leaves out the base paint, which would add the group box frame.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
        const int titleWidth = QFontMetrics(font()).size(Qt::TextShowMnemonic, title()).width();
        // The line starts one gap after the title: at 56 for a title of 50 pixels, at 0 without a
        // title. A title that fills the width leaves no line.
        const int left = title().isEmpty() ? 0 : titleWidth + kGap;
        const int y = height() / 2;
        if (left >= width())
            return;
        // A darker line directly above a lighter one gives the etched look.
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(left, y, width() - 1, y);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(left, y + 1, width() - 1, y + 1);
    }

private:
    static constexpr int kGap = 6;
};

// Radio buttons in a row of the template form one group, up to a control
// with the flag "group" (Qt would make all radio buttons of the dialog one).
QWidget* makeControl(const ControlTemplate& c, QWidget* parent, QButtonGroup*& radios)
{
    // The radios argument carries the open radio group from one control to the next, so the caller
    // must pass the same variable for the whole template and go through it in order.
    QString text = ToQString(ResolveResourceText(c.text));
    const CString& k = c.kind;
    QWidget* w = nullptr;
    if (k == "LTEXT" || k == "RTEXT" || k == "CTEXT" || k == "ICON") {
        auto* l = new QLabel(parent);
        SetStaticControlText(l, text);
        l->setAlignment((k == "RTEXT"   ? Qt::AlignRight
                         : k == "CTEXT" ? Qt::AlignHCenter
                                        : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        l->setWordWrap(c.HasFlag("wrap"));
        if (c.HasFlag("frame"))
            l->setFrameShape(QFrame::Box);
        w = l;
    } else if (k == "EDITTEXT") {
        if (c.HasFlag("multiline")) {
            auto* e = new QPlainTextEdit(text, parent);
            e->setReadOnly(c.HasFlag("readonly"));
            w = e;
        } else {
            auto* e = new QLineEdit(text, parent);
            e->setReadOnly(c.HasFlag("readonly"));
            if (c.HasFlag("password"))
                e->setEchoMode(QLineEdit::Password);
            w = e;
        }
    } else if (k == "PUSHBUTTON" || k == "DEFPUSHBUTTON") {
        auto* b = new QPushButton(text, parent);
        // Qt makes push buttons in a dialog auto-default, which lets a focused button take over
        // Enter. Turned off, Enter stays with the DEFPUSHBUTTON or the button chosen by SetDefID.
        b->setAutoDefault(false);
        b->setDefault(k == "DEFPUSHBUTTON");
        w = b;
    } else if (k == "CHECKBOX") {
        auto* b = new QCheckBox(text, parent);
        b->setTristate(c.HasFlag("3state"));
        w = b;
    } else if (k == "RADIOBUTTON") {
        auto* b = new QRadioButton(text, parent);
        // For radio A, radio B, check box, radio C, the group of A and B is closed by the check
        // box and C opens a new one. The groups belong to the parent and go with it.
        if (!radios || c.HasFlag("group"))
            radios = new QButtonGroup(parent);
        radios->addButton(b);
        w = b;
    } else if (k == "GROUPBOX") {
        // A group box placed in pixels frames the controls placed inside
        // it, its title on the top edge; one of the grid heads its rows.
        if (c.placed)
            w = new QGroupBox(text, parent);
        else
            w = new GridHeading(text, parent);
    } else if (k == "COMBOBOX") {
        QComboBox* cb = MakeComboWidget(parent, c.HasFlag("ownerdraw"));
        SetComboEditable(cb, c.HasFlag("dropdown"));
        w = cb;
    } else if (k == "LISTBOX") {
        w = MakeListWidget(parent, c.HasFlag("ownerdraw"), c.HasFlag("extendedsel"));
    } else if (k == "PROGRESS") {
        w = new QProgressBar(parent);
    } else if (k == "LISTCTRL") {
        DWORD style = LVS_REPORT | (c.HasFlag("ownerdraw") ? DWORD(LVS_OWNERDRAWFIXED) : 0u) |
                      (c.HasFlag("singlesel") ? DWORD(LVS_SINGLESEL) : 0u) |
                      (c.HasFlag("showselalways") ? DWORD(LVS_SHOWSELALWAYS) : 0u);
        w = new ReportListWidget(style, parent);
    } else if (k == "TREECONTROL") {
        w = MakeTreeWidget(parent);
    } else if (k == "TABCONTROL") {
        w = new TabBarWidget(parent);
    } else if (k == "SPIN") {
        w = MakeUpDownControl(parent);
    } else {
        // An unknown kind still gets a plain widget, so its id, flags and place in the layout work
        // as for the others.
        w = new QWidget(parent);
    }
    if (k != "RADIOBUTTON")
        radios = nullptr;
    // The id lives on as the object name: SetDefID compares it and GetDefID reads the number back
    // from it.
    w->setObjectName(ControlObjectName(c.id));
    if (c.HasFlag("group"))
        w->setProperty("pnfGroup", true);
    if (c.HasFlag("disabled"))
        w->setEnabled(false);
    // An explicit hide, made before the dialog is shown, keeps the control hidden when its parent
    // appears.
    if (c.HasFlag("hidden"))
        w->setVisible(false);
    if (c.HasFlag("sort"))
        SetSortedControl(w, true);
    // Connected last, so that the settings made above send no notifications through these
    // connections.
    ConnectControlNotifications(w);
    return w;
}

// A modal loop on the layer's pump: ends when the dialog ended.
void runModalLoop(CDialog& dialog)
{
    // Connected to nothing: its timeout merely ends the wait in processEvents, so that the layer's
    // own timers, which Qt does not know of, get pumped in time.
    QTimer waker;
    waker.setSingleShot(true);
    // A posted quit or a destroyed window ends the loop too, with m_ended possibly still false.
    // The result is then the IDCANCEL set at creation, and RunModalLoop finishes the dialog with
    // it.
    while (!dialog.IsEnded() && dialog.IsWindow() && !IsQuitPosted()) {
        if (!HasPendingMessages()) {
            long long due = NextTimerDueIn();
            // A timer due in 5000 ms still wakes the loop after 1000; it then computes the rest
            // anew. The cap also keeps the value within int.
            if (due > 0)
                waker.start(int(std::min<long long>(due, 1000)));
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        PumpWindowMessages();
    }
}

// The buttons of a message box type and the answers they give.
struct MessageBoxButton {
    QMessageBox::StandardButton qt;
    int answer;
};

// The order counts: BuildMessageBox picks the default button by its index here, and showMessageBox
// turns the pressed button back into an answer through the same list.
std::vector<MessageBoxButton> messageBoxButtons(unsigned type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    // Covers MB_OK and any type without a case above.
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

int showMessageBox(const MessageBoxRequest& r)
{
    if (!InitWidgetLayer())
        return DefaultMessageBoxAnswer(r.type);
    // The postponed notice works on its own copy of the request, because the caller has long gone
    // on when it runs. Its answer is dropped, since the caller already got the default one.
    if (IsPaintActive()) {
        // A paint cannot wait for the user. A notice is shown once the
        // paint is over; a question takes its default answer, as in a run
        // without a user.
        if ((r.type & MB_TYPEMASK) == MB_OK)
            QTimer::singleShot(0, QCoreApplication::instance(), [r] { showMessageBox(r); });
        else
            std::fprintf(stderr, "%s\n", AnsiToUtf8(r.text.view()).c_str());
        return DefaultMessageBoxAnswer(r.type);
    }
    // Two owners are possible from here on: this pointer and, after setParent, the owner window.
    // The QPointer turns null if the owner deletes the box first, and the release below then
    // prevents a second delete.
    std::unique_ptr<QMessageBox> box = BuildMessageBox(r);
    // The box belongs over the window the user works in: it stays above it.
    QPointer<QMessageBox> alive(box.get());
    // The flags are passed along because setParent without them would turn the box into a child
    // widget embedded in the owner.
    if (QWidget* owner = CurrentOwnerWindow())
        box->setParent(owner, box->windowFlags());
    CModalCursorScope normalCursor;
    box->setWindowModality(Qt::ApplicationModal);
    ActivationReturn activation;
    // Taken before the box comes up, as showing it changes the active window, and given back once
    // it is hidden or gone.
    activation.Take(box.get());
    auto pressed = QMessageBox::StandardButton(box->exec());
    // An owner closed while the box was up took the box along.
    if (!alive)
        (void)box.release();
    else
        box->hide();
    activation.GiveBack();
    // A result that matches none of the box's buttons falls through to the default answer of the
    // type.
    for (const MessageBoxButton& b : messageBoxButtons(r.type))
        if (b.qt == pressed)
            return b.answer;
    return DefaultMessageBoxAnswer(r.type);
}

} // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& r)
{
    auto box = std::make_unique<QMessageBox>();
    // Without a caption of its own a box carries the program's title, as
    // the main window does.
    CString own = r.caption;
    // The caption comes from the request, else from the application object, else from Qt's display
    // name for the program.
    if (own.IsEmpty() && AfxGetApp())
        own = AfxGetApp()->m_pszAppName;
    const QString caption = own.IsEmpty() ? QApplication::applicationDisplayName() : ToQString(own);
    box->setWindowTitle(caption);
    box->setText(ToQString(r.text));
    switch (r.type & MB_ICONMASK) {
    case MB_ICONERROR:
        box->setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box->setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    const std::vector<MessageBoxButton> buttons = messageBoxButtons(r.type);
    for (const MessageBoxButton& b : buttons)
        box->addButton(b.qt);
    // The bits hold a zero-based index: 0x100 gives 1, the second button, which is No in a
    // MB_YESNO box. An index past the last button leaves the choice to Qt.
    size_t def = (r.type & MB_DEFMASK) >> 8;
    if (def < buttons.size())
        box->setDefaultButton(buttons[def].qt);
    // The box sizes itself by its text; its title bar shows the whole title
    // too.
    const int titleWidth = TitleBarWidth(box.get(), caption);
    // An empty item in a new last row, spanning all columns and as wide as the title, forces that
    // minimum width without adding height. A layout that is no grid is left as it is.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

void BuildTemplateControls(const DialogTemplate& t, QWidget* host)
{
    auto* outer = new QVBoxLayout(host);
    if (t.HasFlag("popup"))
        outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge.
    buttons->addStretch(1);
    bool hasButtonRow = false;
    QButtonGroup* radios = nullptr;
    QWidget* previous = nullptr;
    for (const ControlTemplate& c : t.controls) {
        QWidget* w = makeControl(c, host, radios);
        // A spin control serves the control listed directly before it in the template, so the
        // order there matters; as the first control it gets a null buddy.
        if (c.kind == "SPIN")
            SetUpDownBuddy(w, previous);
        previous = w;
        // A pixel position wins over row and column, and such a control stays outside the layouts,
        // which therefore never move it. Of the rest, a negative row means the button row at the
        // bottom.
        if (c.placed) {
            w->setGeometry(c.position.left, c.position.top, c.position.Width(), c.position.Height());
        } else if (c.row < 0) {
            buttons->addWidget(w);
            hasButtonRow = true;
        } else {
            grid->addWidget(w, c.row, c.column, c.rowSpan, c.columnSpan);
        }
    }
    // Until it is added the button row has no parent, so an unused one must be deleted here.
    // Adding it empty would leave a blank strip.
    if (hasButtonRow)
        outer->addLayout(buttons);
    else
        delete buttons;
}

namespace {

// The line a control takes typed text in: a writable edit's, or that of a
// combo box one types into.
QLineEdit* typedLine(QWidget* w)
{
    // A read-only edit gives null, and so does a combo box without an edit field, whose lineEdit
    // is null.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->isReadOnly() ? nullptr : line;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

bool FocusFirstField(QWidget* controls, bool fieldsFirst)
{
    if (!controls)
        return false;
    QWidget* window = controls->window();
    // Focus that already rests on one of these controls is respected, for instance when
    // OnInitDialog placed it. Focus on the window itself does not count.
    if (QWidget* given = window->focusWidget(); given && given != window && controls->isAncestorOf(given))
        return false;
    // Tests visibility relative to the window, because this runs before the dialog is shown, when
    // isVisible would be false for every control.
    auto reached = [controls, window](QWidget* w) {
        if (!controls->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(window) ||
            (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            return false;
        // Check boxes and radio buttons pass this test, unlike push buttons, which is why
        // fieldsFirst treats them separately below.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QTabBar*>(w))
            return false;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return !text->isReadOnly();
        return true;
    };
    // The focus chain holds the controls in the order they were made, the
    // template's.
    QWidget* field = nullptr;
    QWidget* button = nullptr;
    // The chain is a ring, so coming back to the start means that all were seen. With fieldsFirst,
    // a check box ahead of an edit is merely remembered and the edit wins; without it, the check
    // box is taken at once.
    for (QWidget* w = controls->nextInFocusChain(); w && w != controls && !field; w = w->nextInFocusChain())
        if (reached(w)) {
            if (!fieldsFirst || !qobject_cast<QAbstractButton*>(w))
                field = w;
            else if (!button)
                button = w;
        }
    QWidget* chosen = field ? field : button;
    if (!chosen)
        return false;
    chosen->setFocus(Qt::TabFocusReason);
    // Its proposal is selected, so that typing replaces it: the toolkit
    // selects it only for a focus that arrives while the window is active.
    if (QLineEdit* line = typedLine(chosen))
        line->selectAll();
    return true;
}

ModalDialogHandler SetModalDialogHandler(ModalDialogHandler handler)
{
    ModalDialogHandler old = std::move(modalHandler());
    modalHandler() = std::move(handler);
    // Any handler set here counts as non-interactive, so UseInteractiveDialogs has to set the flag
    // after this call.
    g_interactive = false;
    return old;
}

bool InteractiveDialogsInstalled() { return g_interactive; }

int AskModalDialogHandler(CDialog& dialog)
{
    // The handler runs within this call and may end the dialog itself; its return value then no
    // longer matters to RunModalLoop.
    if (modalHandler())
        return modalHandler()(dialog);
    CString caption = dialog.GetWindowText();
    std::fprintf(stderr, "dialog %u \"%s\" not shown: no user to answer it\n", dialog.GetTemplateId(),
                 AnsiToUtf8(caption.view()).c_str());
    return IDCANCEL;
}

int RunDialogInteractively(CDialog& dialog)
{
    QWidget* w = WidgetOf(&dialog);
    if (!w)
        return IDCANCEL;
    if (IsPaintActive()) {
        // A paint cannot wait for the user.
        std::fprintf(stderr, "dialog %u not shown: asked for while a window paints\n", dialog.GetTemplateId());
        return IDCANCEL;
    }
    w->show();
    RaiseWindow(w);
    w->activateWindow();
    CModalCursorScope normalCursor;
    runModalLoop(dialog);
    // When the user has ended the dialog, RunModalLoop sees m_ended and does not press this answer
    // a second time.
    return dialog.GetResult();
}

void UseInteractiveDialogs()
{
    SetModalDialogHandler(RunDialogInteractively);
    g_interactive = true;
    SetMessageBoxHandler(showMessageBox);
}

// ---- CDialog ----

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

// Virtual calls made from here reach CDialog's versions, since the derived part is already
// destroyed.
CDialog::~CDialog()
{
    if (IsWindow())
        DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(bool modal)
{
    const DialogTemplate* t = FindDialogTemplate(m_templateId);
    // An object that still has a window is refused, so one CDialog never owns two.
    if (!t || IsWindow() || !InitWidgetLayer())
        return FALSE;
    // Reset on each creation, so the same object can run again. IDCANCEL stands as the result
    // until EndDialog sets another.
    m_modal = modal;
    m_ended = false;
    m_result = IDCANCEL;
    QWidget* parent = DialogOwnerWidget(m_pParentWnd, modal);
    Qt::WindowFlags flags = Qt::Dialog;
    if (t->HasFlag("popup"))
        flags = Qt::Window | Qt::FramelessWindowHint;
    // Without a parent window a child template becomes a window of its own, and "popup" overrides
    // "child".
    bool child = !t->HasFlag("popup") && t->HasFlag("child") && m_pParentWnd;
    if (t->HasFlag("topmost"))
        flags |= Qt::WindowStaysOnTopHint;
    auto* d = new DialogHost(parent, flags);
    // The toolkit makes every dialog a window of its own: a child gives
    // that up.
    if (child)
        d->setWindowFlags(Qt::Widget);
    d->setObjectName(ControlObjectName(int(m_templateId)));
    d->setWindowTitle(ToQString(ResolveResourceText(t->caption)));
    if (modal)
        d->setWindowModality(Qt::ApplicationModal);
    BuildTemplateControls(*t, d);
    // The controls stand where they will show before the dialog
    // initialises, so that it reads their real sizes.
    if (t->width > 0 && t->height > 0)
        d->resize(t->width, t->height);
    else if (!child)
        d->adjustSize();
    // Qt would put off the layout until the dialog is shown; activating it now gives the controls
    // their geometry for OnInitDialog.
    if (QLayout* layout = d->layout())
        layout->activate();
    // Must come before OnCreate and OnInitDialog, which reach the window and its controls through
    // this object.
    Attach(MakeWindowImpl(this, d, true));
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    // TRUE: the dialog leaves the focus to its first field (a dialog that
    // placed it answers FALSE). A child dialog inside another window takes
    // no focus from it.
    if (OnInitDialog() && d->isWindow())
        FocusFirstField(d);
    return TRUE;
}

CWnd* CDialog::PreModal() const
{
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    return owner && owner->IsWindow() ? owner->GetTopLevelParent() : nullptr;
}

void CDialog::SetDefID(UINT id)
{
    // Goes over every push button, so that the former default loses its mark. With id 0 none keeps
    // it.
    if (QWidget* w = WidgetOf(this))
        for (QPushButton* b : w->findChildren<QPushButton*>())
            b->setDefault(id != 0 && b->objectName() == ControlObjectName(int(id)));
}

UINT CDialog::GetDefID() const
{
    if (QWidget* w = WidgetOf(this))
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isDefault())
                return b->objectName().toUInt();
    // Also the answer when the default button's name does not read as an unsigned number, as
    // toUInt then gives 0.
    return 0;
}

int CDialog::DoModal()
{
    // -1 covers each failure of the creation: no template, a window that already exists, no widget
    // layer or an OnCreate that answers -1.
    if (!CreateFromTemplate(true))
        return -1;
    return RunModalLoop();
}

int CDialog::RunModalLoop()
{
    int answer = AskModalDialogHandler(*this);
    // Pressing goes through OnCommand, so OnOK can validate and refuse, just as for a click.
    if (!m_ended && IsWindow())
        PressButton(answer);
    // There is no second question: if OnOK refused, or the button's command did not end the
    // dialog, it ends as cancelled.
    if (!m_ended)
        EndDialog(IDCANCEL);
    // Copied before the window goes, so that nothing run during the destruction can change the
    // answer. For a modal dialog EndDialog just hides the window, and it is destroyed here.
    int result = m_result;
    if (IsWindow())
        DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_pParentWnd = parent;
    if (!CreateFromTemplate(false))
        return FALSE;
    return TRUE;
}

BOOL MapDialogRect(const CWnd* dialog, CRect* rect)
{
    QWidget* w = WidgetOf(dialog);
    if (!w || !rect)
        return FALSE;
    const QFontMetrics metrics(w->font());
    // The average width of the letters, rounded, as the base unit.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The sum of 52 letter widths is halved with rounding: 390 / 26 = 15, then (15 + 1) / 2 = 8
    // for an average of 7.5.
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
    // Rounds to the nearest pixel, halves away from zero: 50 units at base 7 over 4 give (350 + 2)
    // / 4 = 88, and -50 gives -88. The product is taken in 64 bits so that it cannot overflow.
    auto map = [](int value, int base, int units) {
        const long long scaled = static_cast<long long>(value) * base;
        return int(scaled >= 0 ? (scaled + units / 2) / units : -((-scaled + units / 2) / units));
    };
    rect->left = map(rect->left, baseX, 4);
    rect->right = map(rect->right, baseX, 4);
    rect->top = map(rect->top, baseY, 8);
    rect->bottom = map(rect->bottom, baseY, 8);
    return TRUE;
}

// An override calls this to load the controls from its members. Its answer tells
// CreateFromTemplate whether to place the focus.
BOOL CDialog::OnInitDialog()
{
    // The members go into the controls; a failure here is the program's.
    UpdateData(FALSE);
    return TRUE;
}

// Does not read the controls into the members; an override that needs them calls UpdateData(TRUE)
// first and keeps the dialog open by not ending it.
void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    // State is set before the window is hidden or destroyed, so code that either step triggers
    // already finds the dialog ended. Hiding also hands the activation back through DialogHost.
    m_ended = true;
    m_result = result;
    if (QWidget* w = WidgetOf(this))
        w->hide();
    // No modal loop waits to clean up after a modeless dialog, so its window goes at once.
    if (!m_modal && IsWindow())
        DestroyWindow();
}

// RunModalLoop tests m_ended right after this, so the message must be handled before the call
// returns. Ids up to 0xFFFF leave the high word 0, which is BN_CLICKED.
void CDialog::PressButton(int id) { SendMessage(WM_COMMAND, WPARAM(UINT(id)), 0); }

void CDialog::SetDlgItemText(int id, const char* text)
{
    if (CWnd* c = GetDlgItem(id))
        c->SetWindowText(text);
}

CString CDialog::GetDlgItemText(int id) const
{
    CWnd* c = GetDlgItem(id);
    return c ? c->GetWindowText() : CString();
}

void CDialog::CheckDlgButton(int id, UINT check)
{
    // An id without a control, or with one that is no button, is passed over; IsDlgButtonChecked
    // answers 0 for it.
    if (auto* b = dynamic_cast<CButton*>(GetDlgItem(id)))
        b->SetCheck(int(check));
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(id));
    return b ? UINT(b->GetCheck()) : 0;
}

void CDialog::SetDlgItemInt(int id, int value) { SetDlgItemText(id, FormatString("%d", value)); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The id is in the low word and the notification in the high one: 0x03000065 is EN_CHANGE from
    // control 101.
    UINT id = UINT(wParam & 0xFFFF);
    UINT code = UINT((wParam >> 16) & 0xFFFF);
    // The class's own command handlers come first, so one for IDOK or IDCANCEL takes the place of
    // OnOK or OnCancel unless it leaves the command unhandled.
    if (code == BN_CLICKED && CWnd::OnCmdMsg(id, nullptr))
        return TRUE;
    if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Goes through the virtual OnCancel, so a dialog that refuses to cancel also refuses to close.
void CDialog::OnClose() { OnCancel(); }
