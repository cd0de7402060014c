// The keyboard as the program's windows hear it: a key press is the key's
// message (WM_KEYDOWN with its virtual-key code) followed by the messages of
// the characters it types (WM_CHAR), as the toolkit's key event gives them.
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Window.h"
#include "strings/platform.h"

#include <QKeyEvent>
#include <QToolTip>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The key codes of the typewriter keys other than letters and digits, as
// a US keyboard gives them: a character shares the code of its key (the
// digit under a shifted sign). The toolkit names these keys by their
// characters, whose codes would otherwise read as navigation keys: "#" as
// End, "$" as Home, "%" as Left, "'" as Right, "-" as Insert, "." as
// Delete.
UINT typewriterKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 0xDE;
    // The letters of a German keyboard beside the Latin ones, with the
    // codes of their keys there.
    case Qt::Key_Udiaeresis:
        return 0xBA;
    case Qt::Key_Odiaeresis:
        return 0xC0;
    case Qt::Key_ssharp:
        return 0xDB;
    case Qt::Key_Adiaeresis:
        return 0xDE;
    default:
        return 0;
    }
}

// The code of a key that has none of its own.
constexpr UINT kNoVirtualKey = 0xFF;

// The key code of a letter or digit key by its place on the keyboard, from
// the key number the X display gives (0 for another key, or none given):
// the digit row, and the three rows of letters as a US keyboard names
// them. A key that types another sign (a shifted digit, a letter with
// AltGr, a letter of another alphabet) keeps the code of its key.
UINT keyAtPlaceOf(quint32 displayKey)
{
    struct Row {
        quint32 first;
        const char* keys;
    };
    static const Row kRows[] = {{10, "1234567890"}, {24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
    for (const Row& row : kRows)
        if (displayKey >= row.first && displayKey < row.first + std::strlen(row.keys))
            return static_cast<unsigned char>(row.keys[displayKey - row.first]);
    return 0;
}

// The keys of signs by their places on a US and on a German keyboard: the
// key number the X display gives, the toolkit's keys of the signs each
// types (with Shift and AltGr) and the key's code on either keyboard. The
// sign tells the keyboard: "#" in the place of the US "\" is the German
// key.
struct SignKeyPlace {
    quint32 displayKey;
    std::array<int, 3> usSigns;
    UINT usCode;
    std::array<int, 3> germanSigns;
    UINT germanCode;
};
constexpr int kNone = 0;
constexpr SignKeyPlace kSignKeyPlaces[] = {
    {20, {Qt::Key_Minus, Qt::Key_Underscore, kNone}, 0xBD, {Qt::Key_ssharp, Qt::Key_Question, Qt::Key_Backslash}, 0xDB},
    {21, {Qt::Key_Equal, Qt::Key_Plus, kNone}, 0xBB, {Qt::Key_Dead_Acute, Qt::Key_Dead_Grave, kNone}, 0xDD},
    {34, {Qt::Key_BracketLeft, Qt::Key_BraceLeft, kNone}, 0xDB, {Qt::Key_Udiaeresis, kNone, kNone}, 0xBA},
    {35,
     {Qt::Key_BracketRight, Qt::Key_BraceRight, kNone},
     0xDD,
     {Qt::Key_Plus, Qt::Key_Asterisk, Qt::Key_AsciiTilde},
     0xBB},
    {47, {Qt::Key_Semicolon, Qt::Key_Colon, kNone}, 0xBA, {Qt::Key_Odiaeresis, kNone, kNone}, 0xC0},
    {48, {Qt::Key_Apostrophe, Qt::Key_QuoteDbl, kNone}, 0xDE, {Qt::Key_Adiaeresis, kNone, kNone}, 0xDE},
    {49, {Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, kNone}, 0xC0, {Qt::Key_Dead_Circumflex, Qt::Key_degree, kNone}, 0xDC},
    {51, {Qt::Key_Backslash, Qt::Key_Bar, kNone}, 0xDC, {Qt::Key_NumberSign, Qt::Key_Apostrophe, kNone}, 0xBF},
    {59, {Qt::Key_Comma, Qt::Key_Less, kNone}, 0xBC, {Qt::Key_Comma, Qt::Key_Semicolon, kNone}, 0xBC},
    {60, {Qt::Key_Period, Qt::Key_Greater, kNone}, 0xBE, {Qt::Key_Period, Qt::Key_Colon, kNone}, 0xBE},
    {61, {Qt::Key_Slash, Qt::Key_Question, kNone}, 0xBF, {Qt::Key_Minus, Qt::Key_Underscore, kNone}, 0xBD},
    // Between the left Shift and Z on a keyboard of 102 keys.
    {94, {Qt::Key_Less, Qt::Key_Greater, Qt::Key_Bar}, 0xE2, {Qt::Key_Less, Qt::Key_Greater, Qt::Key_Bar}, 0xE2},
};

UINT signKeyAtPlaceOf(quint32 displayKey, int key)
{
    for (const SignKeyPlace& place : kSignKeyPlaces) {
        if (place.displayKey != displayKey)
            continue;
        if (std::find(place.usSigns.begin(), place.usSigns.end(), key) != place.usSigns.end())
            return place.usCode;
        if (std::find(place.germanSigns.begin(), place.germanSigns.end(), key) != place.germanSigns.end())
            return place.germanCode;
    }
    return 0;
}

// The keypad's keys while Num Lock is on.
UINT keypadKeyOf(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT(0x60 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0x6B;
    case Qt::Key_Minus:
        return 0x6D;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 0x6E;
    case Qt::Key_Slash:
        return 0x6F;
    default:
        return 0;
    }
}

} // namespace

UINT VirtualKeyOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return UINT(key);
    if (const UINT typewriter = typewriterKeyOf(key))
        return typewriter;
    switch (key) {
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Meta:
        return 0x5B;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            return UINT(0x70 + (key - Qt::Key_F1));
        // A letter of another alphabet, or a key without a code: never
        // the code of another key (Caps Lock is not Home).
        return kNoVirtualKey;
    }
}

UINT VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier)
        if (const UINT keypad = keypadKeyOf(key))
            return keypad;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT(key);
    if (const UINT placed = keyAtPlaceOf(event.nativeScanCode()))
        return placed;
    if (const UINT sign = signKeyAtPlaceOf(event.nativeScanCode(), key))
        return sign;
    return VirtualKeyOf(key);
}

KeyMessages KeyMessagesOf(const QKeyEvent& event)
{
    KeyMessages messages;
    messages.key = VirtualKeyOf(event);
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool ctrl = held & Qt::ControlModifier;
    const bool alt = held & Qt::AltModifier;
    std::u16string& typed = messages.characters;
    // The keys that type a control character type it whatever the
    // display's text says (Delete, whose text is DEL, types none).
    switch (event.key()) {
    case Qt::Key_Backspace:
        if (!alt)
            typed += ctrl ? u'\x7F' : u'\b';
        return messages;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!ctrl && !alt)
            typed += u'\t';
        return messages;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!alt)
            typed += ctrl ? u'\n' : u'\r';
        return messages;
    case Qt::Key_Escape:
        if (!alt)
            typed += u'\x1B';
        return messages;
    default:
        break;
    }
    if (ctrl && !alt) {
        // Ctrl with a letter types its control character (Ctrl+A 1 to
        // Ctrl+Z 26), with the space bar a blank; with any other key
        // nothing.
        if (messages.key >= 'A' && messages.key <= 'Z')
            typed += char16_t(messages.key - 'A' + 1);
        else if (event.key() == Qt::Key_Space)
            typed += u' ';
        return messages;
    }
    // Alt alone types nothing (the key goes to the menus); Ctrl and Alt
    // together are AltGr.
    if (alt && !ctrl)
        return messages;
    for (QChar c : event.text()) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit != 0x7F && !(unit >= 0x80 && unit < 0xA0))
            typed += unit;
    }
    return messages;
}

std::unique_ptr<QKeyEvent> AltChordWithoutText(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier)))
        return nullptr;
    const QString text = event.text();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return nullptr;
    int key = event.key();
    const bool latin = (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    if (const UINT placed = keyAtPlaceOf(event.nativeScanCode()); placed && !latin)
        key = int(placed);
    // Without the display's key number: the toolkit's shortcuts match the
    // key as named here, not as the layout names it.
    auto plain = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, held, QString(), event.isAutoRepeat(),
                                             quint16(event.count()));
    plain->setTimestamp(event.timestamp());
    return plain;
}

void SendCharacterMessages(CWnd* wnd, const std::u16string& characters)
{
    const HWND handle = wnd ? wnd->GetSafeHwnd() : nullptr;
    for (char16_t c : characters) {
        if (!handle || CWnd::FromHandle(handle) != wnd)
            return;
        if (c < 0x80 || (wnd->Impl() && wnd->Impl()->unicodeCharacters)) {
            wnd->SendMessage(WM_CHAR, c, 1);
            continue;
        }
        const int page = GetAnsiCodePage();
        const CString ansi = WideToMultiByte(page, std::u16string_view(&c, 1), 0);
        if (ansi.GetLength() != 1 || ansi[0] == 0) {
            RefuseCharacter(wnd, c, page);
            continue;
        }
        wnd->SendMessage(WM_CHAR, static_cast<unsigned char>(ansi[0]), 1);
    }
}

void SetUnicodeCharacters(CWnd* wnd, bool on)
{
    if (wnd && wnd->Impl())
        wnd->Impl()->unicodeCharacters = on;
}

void RefuseCharacter(CWnd* wnd, char16_t character, int codePage)
{
    MessageBeep(0);
    QWidget* widget = WidgetOf(wnd);
    if (!widget)
        return;
    // At the caret of an edit, else below the middle of the window.
    QRect caret = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!caret.isValid())
        caret = QRect(widget->rect().center(), QSize(1, 1));
    const QString why = ToQString(LoadResString(IDS_CHARACTER_NOT_IN_CODE_PAGE).c_str())
                            .replace("%s", QString(QChar(character)))
                            .replace("%d", QString::number(codePage));
    QToolTip::showText(widget->mapToGlobal(caret.bottomLeft()), why, widget);
}
