#pragma once
// Inside the widget layer only (and the widget test helpers): how a CWnd is
// bound to its Qt widget. Nothing above platform/ includes this header.

#include "platform/base/GdiTypes.h"
#include "platform/ui/Window.h"

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPaintEvent;

// Texts cross into Qt from the ANSI code page and back.
QString ToQString(const char* text);
CString FromQString(const QString& text);
// 16-bit texts cross as they are.
QString ToQString(const CStringW& text);
CStringW WideFromQString(const QString& text);
// A file name from the toolkit, kept whole however it is spelled
// (FileNameFromUtf8).
CString FileNameFromQString(const QString& text);

// A static control shows "&&" as "&" and takes a single '&' as the mark of
// the next letter; the label keeps the text as given for GetWindowText.
void SetStaticControlText(QLabel* label, const QString& text);

class CDC;

// A bitmap's pixels.
struct BitmapImpl {
    QImage image;
    // A monochrome bitmap (black and white only): copied onto a colour DC
    // its black takes the DC's text colour and its white the background.
    bool monochrome = false;
};

// A cursor's or an icon's picture: the painter draws on the key colour
// (magenta), which turns transparent.
QImage PaintKeyedImage(int width, int height, void (*paint)(CDC& dc, int width, int height));

// Logical fonts and the toolkit's.
QFont QFontFromLogFont(const LOGFONT& font);
LOGFONT LogFontFromQFont(const QFont& font);

// A bitmap as an image (null for one that is malformed or compressed).
class Dib;
QImage QImageFromDib(const Dib& dib);
// A part of it (pixels from the top left), which must lie inside it.
QImage QImageFromDib(const Dib& dib, const QRect& part);
// Makes a DC print on a printer the preview lends it (not owned).
class QPrinter;
void AttachPrinterDC(CDC& dc, QPrinter* printer);

// The picture of an icon (an empty one for null).
struct HICON__;
class QIcon;
QIcon QIconOf(HICON__* icon);

// The object name that carries a control id (tests find controls by it).
QString ControlObjectName(int id);

class CFont;

struct WindowImpl {
    CWnd* owner = nullptr;
    QPointer<QWidget> widget;
    HWND handle = nullptr;
    // The layer made the widget for this window and deletes it with it
    // (a control of a template belongs to its dialog instead).
    bool ownsWidget = true;
    bool destroying = false;
    // Paint events go to the window object instead of the widget.
    bool ownPaint = false;
    std::unique_ptr<CFont> font;
    // Wrappers made by GetDlgItem for controls that no C++ object owns.
    std::vector<std::unique_ptr<CWnd>> wrappers;
    QMetaObject::Connection destroyedConnection;
    // Typed characters come as UTF-16 units (SetUnicodeCharacters).
    bool unicodeCharacters = false;
    // The owner window (SetOwner), by handle: null once it is gone.
    HWND ownerWindow = nullptr;
    // The scroll bars: range, position and whether the bar is shown.
    struct ScrollBar {
        int min = 0;
        int max = 0;
        int pos = 0;
        bool shown = false;
        // The bar the user works, over the window's right or bottom edge.
        QPointer<QScrollBar> widget;
    };
    ScrollBar scroll[2];

    ~WindowImpl();
};

// Binds a window object to a widget: the widget's events become the
// object's messages.
std::unique_ptr<WindowImpl> MakeWindowImpl(CWnd* owner, QWidget* widget, bool ownsWidget);
CWnd* WindowFromWidget(const QWidget* widget);
QWidget* WidgetOf(const CWnd* wnd);

// The property of a tool-bar button's widget that holds its command id.
inline constexpr char kCommandIdProperty[] = "commandId";

// Paint events of the layer's own widgets go to the owner's WM_PAINT; the
// paint DC draws on the widget that is being painted.
void DispatchPaint(QWidget* widget, QPaintEvent* event);
QWidget* CurrentPaintWidget();
// The bounding rectangle of the area the current paint event asks for.
QRect CurrentPaintRect();

// A plain widget whose painting is its window object's.
class HostWidget : public QWidget {
public:
    explicit HostWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : QWidget(parent, flags) {}

protected:
    void paintEvent(QPaintEvent* event) override { DispatchPaint(this, event); }
};

// Whether a Qt event of some window is being handled now (a window
// destroyed from inside its own event is deleted after it).
int EventDispatchDepth();
// Counts as handling an event while it lives: an application-wide filter
// that runs the program's code before the receiver has its event takes one,
// so that a window destroyed there outlives the event's delivery.
class EventDispatchScope {
public:
    EventDispatchScope();
    ~EventDispatchScope();
    EventDispatchScope(const EventDispatchScope&) = delete;
    EventDispatchScope& operator=(const EventDispatchScope&) = delete;
};

// The message loop's queues (MessageLoop.cpp).
void AddWindowTimer(HWND hwnd, UINT id, UINT period);
bool RemoveWindowTimer(HWND hwnd, UINT id);
void RemoveWindowTimers(HWND hwnd);
void PostWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The virtual-key code of a Qt key: letters and digits as their characters,
// the other typewriter keys as a US keyboard codes them (the umlauts and ß
// as a German one), never the code of a navigation key.
UINT VirtualKeyOf(int qtKey);
// The messages of a key press as the display delivers it: the virtual key
// of WM_KEYDOWN (VirtualKeyOf; a letter or digit key that types another
// sign, with Shift or AltGr or in another alphabet, by its place on the
// keyboard; a key of signs by its place on a US or a German keyboard, as
// the sign tells; the keypad's digits and signs with Num Lock as keypad
// keys),
// then the characters of WM_CHAR in UTF-16. Backspace types 8, Tab 9,
// Return and Enter 13 and Escape 27, with Ctrl Backspace 127 and Return 10;
// Ctrl with a letter its control character 1 to 26 and with the space bar
// a blank, with any other key nothing; Alt alone nothing; otherwise (Ctrl
// and Alt together are AltGr) the key's text without control characters.
// Delete and the other keys that move or switch type nothing, whatever
// text the display gives them (Delete's is DEL).
class QKeyEvent;
UINT VirtualKeyOf(const QKeyEvent& event);
struct KeyMessages {
    UINT key = 0;
    std::u16string characters;
};
KeyMessages KeyMessagesOf(const QKeyEvent& event);
// A key pressed with Alt types nothing, on any keyboard layout (AltGr is
// not Alt): the press of the same key without its text, named by its
// Latin letter or digit when it types one of another alphabet, so that
// Alt and the key of F is Alt+F to the menus and the controls on every
// layout. Null for a key that types nothing anyway.
std::unique_ptr<QKeyEvent> AltChordWithoutText(const QKeyEvent& event);
// Sends the characters to the window as WM_CHAR, one after the other while
// it lives: in the ANSI code page, or in UTF-16 to a window that takes its
// characters so (SetUnicodeCharacters). A character that the ANSI page
// lacks is refused (RefuseCharacter) instead.
void SendCharacterMessages(CWnd* wnd, const std::u16string& characters);
// The wrapper object of a template control: CButton, CEdit, CComboBox,
// CListBox or CStatic by the control's kind (Controls.cpp).
CWnd* MakeControlWrapper(QWidget* control);
// The default handling of the control messages (EM_*, CB_*, BM_*) for
// any window object bound to a control; 0 for other messages.
LRESULT ControlDefWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The height of a combo box's opened list (SetDroppedHeight, or as many
// rows as it shows at most).
class QComboBox;
int ComboDroppedListHeight(QComboBox* combo);
// A combo box widget that tells its window of the list opening
// (CBN_DROPDOWN), as every combo box of the layer does; an owner-drawn one
// has its items, and the closed box its current item, drawn by its
// CComboBox (DrawItem).
QComboBox* MakeComboWidget(QWidget* parent, bool ownerDraw = false);
// Makes a combo box editable or not. Its edit takes what is typed as it
// stands (no completion from the list) and Enter adds nothing to the list.
void SetComboEditable(QComboBox* combo, bool editable);
// A list box widget; owner-drawn ones draw through their CListBox.
class QListWidget;
QListWidget* MakeListWidget(QWidget* parent, bool ownerDraw, bool extendedSelection);
// Marks a combo or list box as sorted: AddString then places each text in
// case-insensitive order (CBS_SORT, LBS_SORT).
void SetSortedControl(QWidget* control, bool sorted);
// Makes a control widget report to its parent window: clicks, selection
// and text changes become WM_COMMAND with the control's id and code.
void ConnectControlNotifications(QWidget* control);
// The filter through which the user's keys and clicks reach the
// application's PreTranslateMessage (installed with the toolkit).
void InstallApplicationInputFilter();
// The modifier keys (Qt::KeyboardModifiers) of the input event being
// handled; GetKeyState answers from them.
void SetInputModifiers(int modifiers);
// The mouse buttons (Qt::MouseButtons) held in the mouse event being
// handled.
void SetInputButtons(int buttons);
// Lays out the controls of a dialog template in a widget (a dialog's
// window or a property page's).
struct DialogTemplate;
void BuildTemplateControls(const DialogTemplate& t, QWidget* host);
// As a dialog or a sheet opens, or a sheet shows another page, the keyboard
// goes to the first of these controls that takes input (enabled, shown,
// reached by Tab; neither a push button nor a tab bar nor a read-only
// text), with its text selected; unless the focus was already given to one
// of these controls. With fieldsFirst (a sheet's page, whose radio buttons
// and check boxes choose what its fields then take) a field comes before
// any radio button or check box ahead of it. Answers whether it moved the
// focus.
bool FocusFirstField(QWidget* controls, bool fieldsFirst = false);
// An up-down control (CSpinButtonCtrl) and its buddy, the control whose
// number it steps.
QWidget* MakeUpDownControl(QWidget* parent);
// The widget of a tree control (TreeCtrl.h).
QWidget* MakeTreeWidget(QWidget* parent);
void SetUpDownBuddy(QWidget* upDown, QWidget* buddy);
// The free area of the screen a window shows on (its owner's screen).
QRect ScreenFreeArea(const QWidget* window);
// The width a window's title bar needs for its whole title (0 for none).
int TitleBarWidth(const QWidget* window, const QString& title);
// Before a dialog window first shows: it grows to what its controls need
// now (texts and items the program gave them after it was made), never
// past the screen's free area, and stays inside that area, keeping the
// centre it was given.
void FitWindowOnScreen(QWidget* window);
// Brings a window of its own above the others, and above it the windows it
// owns (those made over it, and theirs), the modal ones last: an owned
// window stays above its owner whether a window manager keeps it there or
// none runs.
void RaiseWindow(QWidget* window);
// The window a dialog made now without an owner of its own belongs over:
// the modal one the user answers, else the active dialog, else the main
// window.
QWidget* CurrentOwnerWindow();
// The window a dialog made now belongs over: the owner it names; without
// one, a modal dialog over the window the user works in
// (CurrentOwnerWindow), a modeless one over the main window, which
// outlives it.
QWidget* DialogOwnerWidget(CWnd* owner, bool modal);
// The window the user works in, and the control in it that has the focus,
// as a dialog, a sheet or a box comes up over it; given back as that goes:
// the window active and in front again and the focus where it was,
// whichever window a window manager chose to activate meanwhile (the
// first window it finds, a tool box). In an MDI frame, after a modal
// window, the project window that was active is active again too, unless
// the program activated another one meanwhile (an editor the dialog
// opened), which then keeps the activation and the focus.
class ActivationReturn {
public:
    // Takes the active window (for a tool window, the window it belongs
    // to; without one, the owner of the window coming up), its focus and,
    // when the window coming up is modal, its active MDI child.
    void Take(const QWidget* coming);
    // Gives them back, unless that window is gone or hidden, or another
    // modal window is still up over it.
    void GiveBack();

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
    HWND m_child = nullptr;
    unsigned m_activations = 0;
};
// Gives a window of its own the wanted size as far as the screen's free
// area allows, centred in that area.
void PlaceWindowOnScreen(QWidget* window, QSize wanted);
// The message box the program shows for a request, set up but not shown:
// its text, icon and buttons, wide enough for its whole title.
struct MessageBoxRequest;
class QMessageBox;
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request);
// Binds a window object that the layer made to its widget.
void AttachWindowImpl(CWnd* wnd, std::unique_ptr<WindowImpl> impl);
// Places the shown scroll bars of a window over its right and bottom edges.
void PlaceWindowScrollBars(CWnd* wnd);
