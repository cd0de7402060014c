/*
 * Lets tests work dialogs and controls as a user would, by sending Qt events to the widgets behind
 * the window classes. Controls are looked up by id through FindControl, and keys get their text
 * from DisplayKeyText. ScriptedDialogs and MessageBoxesAnsweredByReturn replace process-wide
 * handlers and put the previous ones back when destroyed, so such objects must be nested, the last
 * made going first. The ASSERT macros in the helpers leave only the helper, and the calling test
 * runs on.
 */
#include "tests/support/WidgetTest.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

ScriptedDialogs::ScriptedDialogs()
{
    previous_ = SetModalDialogHandler([this](CDialog& d) { return handle(d); });
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetModalDialogHandler(std::move(previous_));
    EXPECT_TRUE(queue_.empty()) << queue_.size() << " expected dialog(s) never shown, the first "
                                << (queue_.empty() ? 0u : queue_.front().id);
}

void ScriptedDialogs::Expect(UINT templateId, int answer, Steps steps)
{
    queue_.push_back({templateId, answer, std::move(steps)});
}

// Dialogs must come in the order expected. One that does not match fails the test and is
// cancelled, but the queue stays as it is: with 10 and 20 expected, showing 20 first fails and 10
// is still awaited.
int ScriptedDialogs::handle(CDialog& dialog)
{
    shown_.push_back(dialog.GetTemplateId());
    if (queue_.empty() || queue_.front().id != dialog.GetTemplateId()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.GetTemplateId();
        return IDCANCEL;
    }
    // Taken off the queue before the steps run, because a step may open another dialog, which
    // comes back into this method and must meet the next expectation.
    Expected e = std::move(queue_.front());
    queue_.pop_front();
    if (e.steps)
        e.steps(dialog);
    return e.answer;
}

// The QObject in timers_ is the context of every timer that watch() starts, so destroying it
// cancels the look still pending.
MessageBoxesAnsweredByReturn::MessageBoxesAnsweredByReturn() : timers_(std::make_unique<QObject>())
{
    // The layer's real box, with the dialogs left to the handler before.
    ModalDialogHandler dialogs = SetModalDialogHandler(nullptr);
    previous_ = SetMessageBoxHandler(nullptr);
    UseInteractiveDialogs();
    SetModalDialogHandler(std::move(dialogs));
    watch();
}

MessageBoxesAnsweredByReturn::~MessageBoxesAnsweredByReturn()
{
    // Must go first: after this no timer can call watch() on the object being destroyed.
    timers_.reset();
    SetMessageBoxHandler(std::move(previous_));
}

void MessageBoxesAnsweredByReturn::watch()
{
    // A new timer each time: the Return below may run a box of its own,
    // whose loop must see the next look.
    QTimer::singleShot(5, timers_.get(), [this] { watch(); });
    // A box still visible at a later look was not closed by its Return. It is counted and
    // cancelled, so that the code waiting for it can go on. The QPointer turns null when a box is
    // deleted, so a new box at the same address is not taken for an answered one.
    for (QPointer<QWidget>& box : answered_)
        if (box && box->isVisible()) {
            ++leftOpen_;
            static_cast<QDialog*>(box.data())->done(QMessageBox::Cancel);
        }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || std::find(answered_.begin(), answered_.end(), box) != answered_.end())
        return;
    // Noted before the key is sent, since a look made while the Return is being handled must not
    // answer the same box again.
    answered_.emplace_back(box);
    // Four boxes get a Return; from the fifth on they are cancelled, which ends a chain of boxes
    // that Return keeps bringing back.
    if (answered_.size() > 4) {
        box->done(QMessageBox::Cancel);
        return;
    }
    // The focus may be in another window or nowhere; then the box itself gets the key.
    QWidget* target = QApplication::focusWidget();
    if (!target || !box->isAncestorOf(target))
        target = box;
    QTest::keyClick(target, Qt::Key_Return);
}

QWidget* FindControl(CWnd* parent, int id)
{
    QWidget* w = WidgetOf(parent);
    return w ? w->findChild<QWidget*>(ControlObjectName(id)) : nullptr;
}

void ChooseComboEntry(CWnd* parent, int id, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(FindControl(parent, id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand for code that listens to it.
    emit combo->activated(index);
    PumpWindowMessages();
}

// An empty result can mean no such combo box, no entry chosen or an entry without text.
std::string ComboEntryShown(CWnd* parent, int id)
{
    auto* combo = qobject_cast<QComboBox*>(FindControl(parent, id));
    return combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
}

// Replaces what a line edit, plain text edit or editable combo box holds; with other controls the
// keys are sent without clearing anything.
void TypeInto(CWnd* parent, int id, const char* text)
{
    QWidget* control = FindControl(parent, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    // The user cannot type into a control that is disabled or read-only.
    ASSERT_TRUE(control->isEnabled()) << "control " << id << " is disabled";
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        ASSERT_FALSE(e->isReadOnly()) << "control " << id << " is read-only";
        e->clear();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        ASSERT_FALSE(p->isReadOnly()) << "control " << id << " is read-only";
        p->clear();
    } else if (auto* c = qobject_cast<QComboBox*>(control); c && c->lineEdit()) {
        c->lineEdit()->clear();
    }
    QTest::keyClicks(control, ToQString(text));
}

void PressEnterIn(CWnd* parent, int id)
{
    QWidget* control = FindControl(parent, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    control->setFocus();
    // A widget gets the focus only in the active window, so the dialog has to be active before
    // this call; ActivateDialog does that.
    ASSERT_EQ(QApplication::focusWidget(), control) << "control " << id << " takes no focus";
    SendDisplayKey(QApplication::focusWidget(), Qt::Key_Return);
    PumpWindowMessages();
}

// Sends the press alone, straight to the window's own widget wherever the focus is, and no release
// follows.
void PressKey(CWnd* wnd, int qtKey)
{
    QWidget* w = WidgetOf(wnd);
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, DisplayKeyText(qtKey));
    QApplication::sendEvent(w, &press);
}

QString DisplayKeyText(int qtKey, int modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (qtKey) {
    case Qt::Key_Backspace:
        return "\b";
    case Qt::Key_Tab:
        return "\t";
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return "\r";
    case Qt::Key_Escape:
        return "\x1b";
    case Qt::Key_Delete:
        return "\x7f";
    default:
        break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        // Ctrl with a letter gives its control character, whatever Shift says: A gives 1, C gives
        // 3.
        if (ctrl)
            return QString(QChar(char16_t(qtKey - Qt::Key_A + 1)));
        return shift ? QString(QChar(qtKey)) : QString(QChar(qtKey)).toLower();
    }
    // Qt's key codes in these ranges equal the Latin-1 characters, with letters as capitals, so
    // key 0xC4 gives 0xE4 without Shift. Digits and signs come out the same with Shift, as no
    // keyboard layout is applied. Other keys, such as the arrows, have no text.
    if ((qtKey >= 0x20 && qtKey < 0x7F) || (qtKey >= 0xA0 && qtKey <= 0xFF))
        return shift ? QString(QChar(qtKey)) : QString(QChar(qtKey)).toLower();
    return QString();
}

void SendDisplayKey(QWidget* target, int qtKey, int modifiers)
{
    ASSERT_NE(target, nullptr);
    const QString text = DisplayKeyText(qtKey, modifiers);
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(qtKey), text, Qt::KeyboardModifiers(modifiers));
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key(qtKey), text, Qt::KeyboardModifiers(modifiers));
}

// The text "aB" is sent as key A without a modifier and key B with Shift, each carrying its
// character as written.
void TypeDisplayText(QWidget* target, const QString& text)
{
    ASSERT_NE(target, nullptr);
    for (QChar c : text) {
        // A letter's key is its capital; a capital is typed with Shift.
        const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
        const auto shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), QString(c), shift);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), QString(c), shift);
    }
}

// Keeps what the field already holds, sends the keys first and the text after them, and returns
// what the field then shows. ASSERT macros need a void function, hence ADD_FAILURE and an empty
// result.
std::string TypeDisplayKeysInto(CWnd* window, int id, const std::vector<int>& keys, const char* typed)
{
    auto* field = qobject_cast<QLineEdit*>(FindControl(window, id));
    if (!field) {
        ADD_FAILURE() << "no edit field " << id;
        return {};
    }
    field->setFocus();
    for (int key : keys)
        SendDisplayKey(field, key);
    TypeDisplayText(field, QString::fromUtf8(typed));
    return field->text().toStdString();
}

void ClickWindow(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    ASSERT_NE(w, nullptr);
    QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void ClickListItem(CWnd* parent, int id, int index, bool doubleClick)
{
    auto* list = qobject_cast<QListWidget*>(FindControl(parent, id));
    ASSERT_NE(list, nullptr) << "no list box " << id;
    ASSERT_TRUE(index >= 0 && index < list->count()) << "no item " << index << " in list box " << id;
    // The item's rectangle is relative to the viewport, so the list is shown and scrolled first to
    // bring the click onto the item.
    list->window()->show();
    list->scrollToItem(list->item(index));
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(index)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClick)
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

void ActivateDialog(CWnd* dialog)
{
    QWidget* w = WidgetOf(dialog);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    // The toolkit counts a window active as soon as the window it stands
    // over is: the wait is for the dialog itself to have the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
}

// Returns 0 when no window has the focus.
int FocusedControlId()
{
    CWnd* focus = GetFocusWindow();
    return focus ? focus->GetDlgCtrlID() : 0;
}

void TypeAtFocus(const char* text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus: \"" << text << "\" goes nowhere";
    QTest::keyClicks(focus, ToQString(text));
}

void PressKeyAtFocus(int qtKey, int modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus: the key goes nowhere";
    SendDisplayKey(focus, qtKey, modifiers);
    PumpWindowMessages();
}

// Gives an empty result both for an empty list and for an id that is no list or combo box, without
// failing the test.
std::vector<CString> ListTexts(CWnd* parent, int id)
{
    std::vector<CString> texts;
    QWidget* control = FindControl(parent, id);
    if (auto* list = qobject_cast<QListWidget*>(control))
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(FromQString(list->item(i)->text()));
    if (auto* combo = qobject_cast<QComboBox*>(control))
        for (int i = 0; i < combo->count(); ++i)
            texts.push_back(FromQString(combo->itemText(i)));
    return texts;
}

QImage GrabWindow(CWnd* wnd)
{
    QWidget* w = WidgetOf(wnd);
    return w ? w->grab().toImage() : QImage();
}

CString WindowFontFace(CWnd& wnd)
{
    LOGFONT lf;
    CFont* font = wnd.GetFont();
    return font && font->GetLogFont(&lf) ? CString(lf.lfFaceName) : CString();
}

// The clipboard outlasts a single test, so text copied in one could turn up in the next.
void ForgetClipboard()
{
    // Only where the toolkit runs already: a program without widgets makes
    // none for it.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->clear();
}

// Stays in force until another handler is set; a ScriptedDialogs made later saves it and puts it
// back. Answering IDCANCEL keeps an unforeseen dialog from blocking the run.
void InstallUnexpectedDialogFailure()
{
    SetModalDialogHandler([](CDialog& d) {
        ADD_FAILURE() << "unexpected dialog " << d.GetTemplateId();
        return int(IDCANCEL);
    });
}
