// The keys of a US and a German keyboard as an X display delivers them
// (the toolkit's key, the modifiers, the display's key number and key
// symbol, and the text it gives) become the messages a window hears: the
// key's code, then the characters it types, in the ANSI code page.
#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Window.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// A key as the display delivers it, and what the window is to hear.
struct KeyMessagesCase {
    // Printed with the keyboard's name when a check fails; the event itself never carries it.
    const char* name;
    // A plain int, since some rows pass a bare character number such as 0x20AC for the euro sign.
    // With Shift held it usually names the shifted character, Key_NumberSign for Shift+3, so by
    // itself it doesn't tell which key went down.
    int key;
    Qt::KeyboardModifiers modifiers;
    // Stands for the place on the keyboard, whatever the layout: 52 types z in the US table and y
    // in the German one. It lets a shifted character be traced back to its key, as 12 does for
    // both "#" (US) and "§" (German), which must each give '3'.
    quint32 displayKey;
    quint32 symbol;
    // Ends at the first null; an empty string means the display gives no text. It is input only
    // and may differ from typed: Delete arrives with 0x7F but types nothing.
    const char16_t* text;
    // The key code expected as wParam of WM_KEYDOWN. It follows the layout, not the place: display
    // key 20 is 0xBD on the US keyboard but 0xDB on the German one.
    UINT code;
    // In UTF-16, before any conversion to the ANSI code page. Empty means that no WM_CHAR may
    // follow the key.
    const char16_t* typed;
};

constexpr auto kNo = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
// Tells keys apart that share a Qt key: Key_5 without it must give '5', with it 0x65.
constexpr auto kKeypad = Qt::KeypadModifier;

// Rows where text and typed differ are the ones to watch. Ctrl+Backspace must turn "\b" into 0x7F,
// Ctrl+Return "\r" into "\n", Shift+Tab an empty text into a tab, while Alt+f and Ctrl+Tab lose
// their character.
const KeyMessagesCase kUsKeyboard[] = {
    {"a", Qt::Key_A, kNo, 38, 0x61, u"a", 'A', u"a"},
    {"Shift+a", Qt::Key_A, kShift, 38, 0x41, u"A", 'A', u"A"},
    {"Ctrl+a", Qt::Key_A, kCtrl, 38, 0x61, u"\x01", 'A', u"\x01"},
    {"Ctrl+s", Qt::Key_S, kCtrl, 39, 0x73, u"\x13", 'S', u"\x13"},
    {"Ctrl+Shift+z", Qt::Key_Z, kCtrl | kShift, 52, 0x5A, u"\x1A", 'Z', u"\x1A"},
    {"Alt+f", Qt::Key_F, kAlt, 41, 0x66, u"f", 'F', u""},
    {"5", Qt::Key_5, kNo, 14, 0x35, u"5", '5', u"5"},
    {"Shift+3", Qt::Key_NumberSign, kShift, 12, 0x23, u"#", '3', u"#"},
    {"Shift+4", Qt::Key_Dollar, kShift, 13, 0x24, u"$", '4', u"$"},
    {"Shift+5", Qt::Key_Percent, kShift, 14, 0x25, u"%", '5', u"%"},
    {"'", Qt::Key_Apostrophe, kNo, 48, 0x27, u"'", 0xDE, u"'"},
    {"Shift+'", Qt::Key_QuoteDbl, kShift, 48, 0x22, u"\"", 0xDE, u"\""},
    {"-", Qt::Key_Minus, kNo, 20, 0x2D, u"-", 0xBD, u"-"},
    {".", Qt::Key_Period, kNo, 60, 0x2E, u".", 0xBE, u"."},
    {"Shift+/", Qt::Key_Question, kShift, 61, 0x3F, u"?", 0xBF, u"?"},
    {"\\", Qt::Key_Backslash, kNo, 51, 0x5C, u"\\", 0xDC, u"\\"},
    {"Shift+,", Qt::Key_Less, kShift, 59, 0x3C, u"<", 0xBC, u"<"},
    {"space", Qt::Key_Space, kNo, 65, 0x20, u" ", 0x20, u" "},
    {"Backspace", Qt::Key_Backspace, kNo, 22, 0xFF08, u"\b", 0x08, u"\b"},
    {"Shift+Backspace", Qt::Key_Backspace, kShift, 22, 0xFF08, u"\b", 0x08, u"\b"},
    {"Ctrl+Backspace", Qt::Key_Backspace, kCtrl, 22, 0xFF08, u"\b", 0x08, u"\x7F"},
    {"Delete", Qt::Key_Delete, kNo, 119, 0xFFFF, u"\x7F", 0x2E, u""},
    {"Shift+Delete", Qt::Key_Delete, kShift, 119, 0xFFFF, u"\x7F", 0x2E, u""},
    {"Ctrl+Delete", Qt::Key_Delete, kCtrl, 119, 0xFFFF, u"\x7F", 0x2E, u""},
    {"Tab", Qt::Key_Tab, kNo, 23, 0xFF09, u"\t", 0x09, u"\t"},
    {"Shift+Tab", Qt::Key_Backtab, kShift, 23, 0xFE20, u"", 0x09, u"\t"},
    {"Ctrl+Tab", Qt::Key_Tab, kCtrl, 23, 0xFF09, u"\t", 0x09, u""},
    {"Return", Qt::Key_Return, kNo, 36, 0xFF0D, u"\r", 0x0D, u"\r"},
    {"Shift+Return", Qt::Key_Return, kShift, 36, 0xFF0D, u"\r", 0x0D, u"\r"},
    {"Ctrl+Return", Qt::Key_Return, kCtrl, 36, 0xFF0D, u"\r", 0x0D, u"\n"},
    {"keypad Enter", Qt::Key_Enter, kKeypad, 104, 0xFF8D, u"\r", 0x0D, u"\r"},
    {"Escape", Qt::Key_Escape, kNo, 9, 0xFF1B, u"\x1B", 0x1B, u"\x1B"},
    {"Insert", Qt::Key_Insert, kNo, 118, 0xFF63, u"", 0x2D, u""},
    {"Home", Qt::Key_Home, kNo, 110, 0xFF50, u"", 0x24, u""},
    {"Shift+Home", Qt::Key_Home, kShift, 110, 0xFF50, u"", 0x24, u""},
    {"End", Qt::Key_End, kNo, 115, 0xFF57, u"", 0x23, u""},
    {"Ctrl+End", Qt::Key_End, kCtrl, 115, 0xFF57, u"", 0x23, u""},
    {"Left", Qt::Key_Left, kNo, 113, 0xFF51, u"", 0x25, u""},
    {"Up", Qt::Key_Up, kNo, 111, 0xFF52, u"", 0x26, u""},
    {"Right", Qt::Key_Right, kNo, 114, 0xFF53, u"", 0x27, u""},
    {"Shift+Down", Qt::Key_Down, kShift, 116, 0xFF54, u"", 0x28, u""},
    {"F4", Qt::Key_F4, kNo, 70, 0xFFC1, u"", 0x73, u""},
    {"keypad 5", Qt::Key_5, kKeypad, 84, 0xFFB5, u"5", 0x65, u"5"},
    {"keypad .", Qt::Key_Period, kKeypad, 91, 0xFFAE, u".", 0x6E, u"."},
};

// AltGr comes without a modifier of its own.
const KeyMessagesCase kGermanKeyboard[] = {
    {"z", Qt::Key_Z, kNo, 29, 0x7A, u"z", 'Z', u"z"},
    {"y", Qt::Key_Y, kNo, 52, 0x79, u"y", 'Y', u"y"},
    {"Ctrl+z", Qt::Key_Z, kCtrl, 29, 0x7A, u"\x1A", 'Z', u"\x1A"},
    {"ä", Qt::Key_Adiaeresis, kNo, 48, 0xE4, u"ä", 0xDE, u"ä"},
    {"Shift+ä", Qt::Key_Adiaeresis, kShift, 48, 0xC4, u"Ä", 0xDE, u"Ä"},
    {"ö", Qt::Key_Odiaeresis, kNo, 47, 0xF6, u"ö", 0xC0, u"ö"},
    {"ü", Qt::Key_Udiaeresis, kNo, 34, 0xFC, u"ü", 0xBA, u"ü"},
    {"Shift+ü", Qt::Key_Udiaeresis, kShift, 34, 0xDC, u"Ü", 0xBA, u"Ü"},
    {"ß", Qt::Key_ssharp, kNo, 20, 0xDF, u"ß", 0xDB, u"ß"},
    {"Shift+ß", Qt::Key_Question, kShift, 20, 0x3F, u"?", 0xDB, u"?"},
    {"Ctrl+ä", Qt::Key_Adiaeresis, kCtrl, 48, 0xE4, u"ä", 0xDE, u""},
    {"Shift+2", Qt::Key_QuoteDbl, kShift, 11, 0x22, u"\"", '2', u"\""},
    {"Shift+3", Qt::Key_section, kShift, 12, 0xA7, u"§", '3', u"§"},
    {"Shift+7", Qt::Key_Slash, kShift, 16, 0x2F, u"/", '7', u"/"},
    {"Shift+0", Qt::Key_Equal, kShift, 19, 0x3D, u"=", '0', u"="},
    {"AltGr+q", Qt::Key_At, kNo, 24, 0x40, u"@", 'Q', u"@"},
    {"AltGr+e", 0x20AC, kNo, 26, 0x20AC, u"€", 'E', u"€"},
    {"AltGr+7", Qt::Key_BraceLeft, kNo, 16, 0x7B, u"{", '7', u"{"},
    {"#", Qt::Key_NumberSign, kNo, 51, 0x23, u"#", 0xBF, u"#"},
    {"Shift+#", Qt::Key_Apostrophe, kShift, 51, 0x27, u"'", 0xBF, u"'"},
    {"+", Qt::Key_Plus, kNo, 35, 0x2B, u"+", 0xBB, u"+"},
    {"Shift++", Qt::Key_Asterisk, kShift, 35, 0x2A, u"*", 0xBB, u"*"},
    {"-", Qt::Key_Minus, kNo, 61, 0x2D, u"-", 0xBD, u"-"},
    {"Shift+.", Qt::Key_Colon, kShift, 60, 0x3A, u":", 0xBE, u":"},
    {"<", Qt::Key_Less, kNo, 94, 0x3C, u"<", 0xE2, u"<"},
    {"AltGr+<", Qt::Key_Bar, kNo, 94, 0x7C, u"|", 0xE2, u"|"},
    {"^ (dead)", Qt::Key_Dead_Circumflex, kNo, 49, 0xFE52, u"", 0xDC, u""},
    {"Backspace", Qt::Key_Backspace, kNo, 22, 0xFF08, u"\b", 0x08, u"\b"},
    {"Delete", Qt::Key_Delete, kNo, 119, 0xFFFF, u"\x7F", 0x2E, u""},
    {"Return", Qt::Key_Return, kNo, 36, 0xFF0D, u"\r", 0x0D, u"\r"},
    {"Escape", Qt::Key_Escape, kNo, 9, 0xFF1B, u"\x1B", 0x1B, u"\x1B"},
    {"Home", Qt::Key_Home, kNo, 110, 0xFF50, u"", 0x24, u""},
};

// Builds a press unless told otherwise, so one row serves for both the press and the release of
// its key.
QKeyEvent keyMessagesEventOf(const KeyMessagesCase& c, QEvent::Type type = QEvent::KeyPress)
{
    // The 0 is the event's native modifiers: nothing but the Qt modifiers tells of Shift, Ctrl or
    // Alt, and AltGr rows show no modifier whatever.
    return QKeyEvent(type, c.key, c.modifiers, c.displayKey, c.symbol, 0, QString::fromUtf16(c.text));
}

// A window that paints itself and writes down its key and character
// messages.
class KeyMessagesWindow : public CWnd {
public:
    // Entries such as "down 65" and "char 97" in order of arrival, so a comparison also catches a
    // character that comes before its key.
    std::vector<std::string> heard;
    // Notes the message first and then hands it on, so the base class still does its own work with
    // it. Other messages pass through unrecorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN)
            heard.push_back("down " + std::to_string(wParam));
        else if (message == WM_CHAR)
            heard.push_back("char " + std::to_string(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// GoogleTest makes a new fixture for each test, so the window and what is set on it start afresh.
// The ANSI code page isn't part of the window and stays as a test leaves it.
class KeyMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_TRUE(window_.Create(nullptr, "keys", 0, CRect(0, 0, 200, 100), nullptr, 0));
        WidgetOf(&window_)->show();
    }
    void TearDown() override
    {
        // The tooltip belongs to the application, not to window_, so one raised by a refused
        // character could otherwise still be up in a later test.
        QToolTip::hideText();
        window_.DestroyWindow();
        FlushDeferredDeletes();
    }
    // What the window hears of one key press.
    std::vector<std::string> Hear(const KeyMessagesCase& c)
    {
        // Drops what earlier keys left, so the result holds this press alone.
        window_.heard.clear();
        QKeyEvent press = keyMessagesEventOf(c);
        // Delivers straight to the widget and returns when it is handled, so keyboard focus plays
        // no part and the list is complete on the next line. The event stays owned by this
        // function.
        QApplication::sendEvent(WidgetOf(&window_), &press);
        return window_.heard;
    }
    // The messages of the case: its key, then its characters in the ANSI
    // code page.
    static std::vector<std::string> Expected(const KeyMessagesCase& c)
    {
        std::vector<std::string> messages = {"down " + std::to_string(c.code)};
        const std::u16string typed(c.typed);
        // One UTF-16 unit becomes the byte of the page now set: under 1252 the euro sign, 0x20AC,
        // turns into 0x80 and is expected as "char 128".
        const CString bytes = WideToMultiByte(GetAnsiCodePage(), typed);
        // The cast keeps bytes above 0x7F positive: "ä" is 0xE4 and must read "char 228", not
        // "char -28" where char is signed.
        for (char b : std::string(bytes.c_str(), size_t(bytes.GetLength())))
            messages.push_back("char " + std::to_string(static_cast<unsigned char>(b)));
        return messages;
    }

    KeyMessagesWindow window_;
};

} // namespace

// Checks each row in three ways: the translation alone, the messages that reach a real window, and
// the key code of the release. A mismatch only in the second points at delivery or the code page
// rather than at the key's translation.
TEST_F(KeyMessagesTest, EachKeyOfAUsAndAGermanKeyboardGivesTheKeyThenTheCharactersItTypes)
{
    struct Keyboard {
        const char* name;
        // A view of a static table, which lets two arrays of different length go through one loop.
        std::span<const KeyMessagesCase> keys;
    };
    for (const Keyboard& keyboard : {Keyboard{"US", kUsKeyboard}, Keyboard{"German", kGermanKeyboard}})
        for (const KeyMessagesCase& c : keyboard.keys) {
            SCOPED_TRACE(std::string(keyboard.name) + " " + c.name);
            const KeyMessages messages = KeyMessagesOf(keyMessagesEventOf(c));
            EXPECT_EQ(messages.key, c.code);
            // Still UTF-16 here, 0x20AC for the euro sign; the conversion to bytes shows only in
            // what the window hears.
            EXPECT_TRUE(messages.characters == std::u16string(c.typed));
            EXPECT_EQ(Hear(c), Expected(c));
            // The release names the same key.
            EXPECT_EQ(VirtualKeyOf(keyMessagesEventOf(c, QEvent::KeyRelease)), c.code);
        }
}

// Sends one and the same key three times and changes only the code page or the window's kind in
// between, so each difference in the outcome comes from that setting.
TEST_F(KeyMessagesTest, ACharacterTheAnsiPageLacksIsRefusedWithAWordUnlessTheWindowTakesUnicode)
{
    // "д" of a Russian keyboard: the key of L.
    const KeyMessagesCase de{"д", 0x414, kNo, 46, 0x6C4, u"д", 'L', u"д"};
    // The count runs on across tests, so later checks compare with this starting value rather than
    // with zero.
    const unsigned long beeps = GetMessageBeepCount();
    // 76 is 'L'. The key itself still arrives; only the character is held back, with no substitute
    // such as "?" in its place.
    EXPECT_EQ(Hear(de), std::vector<std::string>{"down 76"});
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf16(u"\"д\"")));
    EXPECT_TRUE(QToolTip::text().contains("1252")) << QToolTip::text().toStdString();

    // Under the Cyrillic page it is a character like any other.
    ASSERT_TRUE(SetAnsiCodePage(1251));
    // 228 is 0xE4, the place of "д" in page 1251; in page 1252 the same byte is "ä".
    EXPECT_EQ(Hear(de), (std::vector<std::string>{"down 76", "char 228"}));

    // A window of the Unicode kind takes it as it is.
    ASSERT_TRUE(SetAnsiCodePage(1252));
    // With 1252 set again the page lacks "д" once more, so the character heard next can only be
    // due to this switch. Tests that run later also find the page their umlauts need.
    SetUnicodeCharacters(&window_, true);
    // 1076 is 0x434, the UTF-16 value of "д" itself, not a byte of a code page.
    EXPECT_EQ(Hear(de), (std::vector<std::string>{"down 76", "char 1076"}));
    // Still the one beep from the refusal: neither of the two later presses added another.
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1);
}
