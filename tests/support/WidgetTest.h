#pragma once
// Support for tests of windows (run under the offscreen platform): the
// scripted answers of modal dialogs by template id, controls found by id,
// typing, key presses and the pixels of a painted window.

#include "platform/ui/Dialog.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Answers modal dialogs from a queue, like ScriptedUser answers message
// boxes: each expected dialog by its template id, with steps that set its
// controls and the button that ends it. A dialog that was not expected,
// or comes in another order, fails the test and is cancelled.
class ScriptedDialogs {
public:
    using Steps = std::function<void(CDialog&)>;

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void Expect(UINT templateId, int answer, Steps steps = nullptr);
    // Template ids of the dialogs shown so far, in order.
    const std::vector<UINT>& Shown() const { return shown_; }

private:
    int handle(CDialog& dialog);

    struct Expected {
        UINT id;
        int answer;
        Steps steps;
    };
    std::deque<Expected> queue_;
    std::vector<UINT> shown_;
    ModalDialogHandler previous_;
};

// The program's message boxes shown as the user sees them, over their
// owner, each answered by one Return typed on it (the key passes the
// application's filters as the user's does). A box its Return leaves open
// is closed and counted, as is every box past the fourth. The handler
// before comes back at the end.
class MessageBoxesAnsweredByReturn {
public:
    MessageBoxesAnsweredByReturn();
    ~MessageBoxesAnsweredByReturn();
    MessageBoxesAnsweredByReturn(const MessageBoxesAnsweredByReturn&) = delete;
    MessageBoxesAnsweredByReturn& operator=(const MessageBoxesAnsweredByReturn&) = delete;

    // The boxes shown so far.
    int Shown() const { return int(answered_.size()); }
    // The boxes that stayed open after their Return.
    int LeftOpen() const { return leftOpen_; }

private:
    void watch();

    MessageBoxHandler previous_;
    std::unique_ptr<QObject> timers_;
    std::vector<QPointer<QWidget>> answered_;
    int leftOpen_ = 0;
};

// The control of that id inside a window (null when none).
QWidget* FindControl(CWnd* parent, int id);
// Types a text into the control as the user would (replacing its text).
void TypeInto(CWnd* parent, int id, const char* text);
// Enter typed in the control as the user would: the control takes the
// focus (its window must be the active one), the key goes to the focused
// widget, and the messages it posted are handled.
void PressEnterIn(CWnd* parent, int id);
// A key press on the window (it passes the application's
// PreTranslateMessage like the user's), with the text a display gives it
// (DisplayKeyText).
void PressKey(CWnd* wnd, int qtKey);
// The text an X display with a US keyboard gives a key's event: Backspace
// "\b", Tab "\t", Return and Enter "\r", Escape "\x1b", Delete "\x7f"; a
// letter in its case, with Ctrl its control character (Ctrl+A "\x01"); a
// sign itself; the keys that move or switch nothing.
QString DisplayKeyText(int qtKey, int modifiers = 0);
// A key pressed and released on the widget as a display delivers it, with
// its text.
void SendDisplayKey(QWidget* target, int qtKey, int modifiers = 0);
// Each character of the text as the key that types it, with the character
// as its text (any alphabet, unlike QTest::keyClicks).
void TypeDisplayText(QWidget* target, const QString& text);
// The edit field of the window (by its id) given the focus, the keys sent
// to it and the text (UTF-8) typed after them, each as a display delivers
// it: what the field then shows (UTF-8).
std::string TypeDisplayKeysInto(CWnd* window, int id, const std::vector<int>& keys, const char* typed);
// A mouse click in the middle of the window.
void ClickWindow(CWnd* wnd);
// A click (or a double click) on an item of a list box, as the user's mouse
// would (the dialog is shown first so that its items have their places).
void ClickListItem(CWnd* parent, int id, int index, bool doubleClick = false);
// Shows a dialog and makes it the active window, so that the focus moves
// as the dialog sets it.
void ActivateDialog(CWnd* dialog);
// The control id of the window that has the focus (0: none).
int FocusedControlId();
// Keys typed as the user types them, wherever the focus is (the test fails
// when no widget has it): a text, or one key with its modifiers.
void TypeAtFocus(const char* text);
void PressKeyAtFocus(int qtKey, int modifiers = 0);
// Picks the combo box entry with this text as the user would (the test
// fails when there is none).
void ChooseComboEntry(CWnd* parent, int id, const char* text);
// The text of the combo box entry shown (empty without one).
std::string ComboEntryShown(CWnd* parent, int id);
// The item texts of a list box or a combo box, in their order.
std::vector<CString> ListTexts(CWnd* parent, int id);
// The window painted into an image.
QImage GrabWindow(CWnd* wnd);
// The face name of the window's font (empty without a font).
CString WindowFontFace(CWnd& wnd);
// The test fails for any dialog that no script expects (TestMain installs
// it before each test).
void InstallUnexpectedDialogFailure();
// Empties the clipboard, which the toolkit keeps for the whole process
// (TestMain does it before each test, so that no test pastes another's
// copy).
void ForgetClipboard();
