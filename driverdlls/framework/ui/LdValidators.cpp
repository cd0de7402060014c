#include "driverdlls/framework/ui/LdValidators.h"

#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"

namespace {

bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool printable(unsigned char c) { return c >= 32; }
bool nameChar(unsigned char c) { return c > 32; }

// No digits; of the letters only the three given (either case); any other
// character.
bool formatChar(unsigned char c, const char* letters)
{
    if (digit(c))
        return false;
    if (!letter(c))
        return true;
    unsigned char upper = c >= 'a' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    for (const char* l = letters; *l; ++l)
        if (upper == static_cast<unsigned char>(*l))
            return true;
    return false;
}

unsigned char upperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Reads the control's text, keeps the characters of the class and writes
// it back when something was taken out. The control may be gone by now.
void cleanControl(HWND hwnd, LdCharClass valid, bool upperCasing)
{
    CWnd* control = CWnd::FromHandle(hwnd);
    if (!control)
        return;
    CString text = control->GetWindowText();
    std::string cleaned = LdCleanText(std::string(text.view()), valid, upperCasing);
    if (cleaned != text.view())
        control->SetWindowText(cleaned.c_str());
}

} // namespace

bool LdIsValidChar(unsigned char c) { return printable(c); }
bool LdIsValidTextChar(unsigned char c) { return printable(c); }
bool LdIsValidAlarmTextChar(unsigned char c) { return printable(c); }
bool LdIsValidTimeChannelTextChar(unsigned char c) { return printable(c); }
bool LdIsValidComboChar(unsigned char c) { return printable(c); }
bool LdIsValidComboTextChar(unsigned char c) { return printable(c); }
bool LdIsValidIntegerChar(unsigned char c) { return digit(c) || c == ' ' || c == '-'; }
bool LdIsValidUnsignedChar(unsigned char c) { return digit(c) || c == ' '; }
bool LdIsValidFloatChar(unsigned char c)
{
    return digit(c) || c == ' ' || c == '-' || c == '+' || c == '.' || c == 'E' || c == 'e';
}
bool LdIsValidSetupDateFormatChar(unsigned char c) { return formatChar(c, "YMD"); }
bool LdIsValidSetupTimeFormatChar(unsigned char c) { return formatChar(c, "HMS"); }
bool LdIsValidSymbolNameChar(unsigned char c) { return nameChar(c); }
bool LdIsValidComboSymbolNameChar(unsigned char c) { return nameChar(c); }
bool LdIsValidTimeFieldChar(unsigned char c) { return digit(c) || c == ' ' || c == ':'; }
bool LdIsValidSymbolNameCharInsensitive(unsigned char c) { return nameChar(c) && c != '.'; }
bool LdIsValidComboSymbolNameCharInsensitive(unsigned char c) { return nameChar(c) && c != '.'; }

std::string LdCleanText(const std::string& text, LdCharClass valid, bool upperCasing)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (upperCasing)
            c = upperAscii(c);
        if (valid(c))
            out += char(c);
    }
    return out;
}

// The previous window procedure of a subclassed control is the control's
// own handling on this platform (DefWindowProc): a caller that subclasses
// a control with a validator gets typed characters inserted and pastes
// pasted by the control itself.
LRESULT LdValidatorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LdCharClass valid,
                        bool upperCasing) noexcept
{
    try {
        CWnd* control = CWnd::FromHandle(hwnd);
        if (!control)
            return 0;
        auto pass = [&](WPARAM w) { return control->DefWindowProc(message, w, lParam); };
        if (message == WM_PASTE) {
            LRESULT result = pass(wParam);
            cleanControl(hwnd, valid, upperCasing);
            return result;
        }
        if (message != WM_CHAR)
            return pass(wParam);
        if (GetKeyState(VK_CONTROL) < 0) {
            // Ctrl+V (22) and the same key reported as '6' (54) paste.
            if (wParam != 22 && wParam != 54)
                return pass(wParam);
            LRESULT result = pass(wParam);
            cleanControl(hwnd, valid, upperCasing);
            return result;
        }
        if (wParam == 8)
            return pass(wParam);
        // Anything that is not one 8-bit character is refused like a
        // character outside the class.
        if (wParam > 0xFF) {
            MessageBeep(UINT(-1));
            return 0;
        }
        char typed = char(wParam);
        if (upperCasing)
            typed = AnsiUpper(std::string_view(&typed, 1))[0];
        CString oem = AnsiToOem(std::string_view(&typed, 1));
        if (oem.GetLength() != 1 || !valid(static_cast<unsigned char>(oem[0]))) {
            MessageBeep(UINT(-1));
            return 0;
        }
        return pass(WPARAM(static_cast<unsigned char>(typed)));
    } catch (...) {
        // No exception may cross this exported window procedure: its caller
        // is a driver's C code. What can throw here is the control's own
        // handling or the text conversion running out of memory; the key is
        // then dropped, the one answer that leaves the field's text valid.
        return 0;
    }
}

// The exports, under their plain names.
#define LD_VALIDATOR(name, valid, upper)                                                                               \
    extern "C" __attribute__((visibility("default"))) LRESULT name(HWND hwnd, UINT message, WPARAM wParam,             \
                                                                   LPARAM lParam) noexcept                             \
    {                                                                                                                  \
        return LdValidatorProc(hwnd, message, wParam, lParam, valid, upper);                                           \
    }

LD_VALIDATOR(EditProcValidChar, LdIsValidChar, false)
LD_VALIDATOR(EditProcValidTextChar, LdIsValidTextChar, false)
LD_VALIDATOR(EditProcValidAlarmTextChar, LdIsValidAlarmTextChar, false)
LD_VALIDATOR(EditProcValidTimeChannelTextChar, LdIsValidTimeChannelTextChar, false)
LD_VALIDATOR(CmbProcValidChar, LdIsValidComboChar, false)
LD_VALIDATOR(CmbProcValidTextChar, LdIsValidComboTextChar, false)
LD_VALIDATOR(EditProcValidIntegerChar, LdIsValidIntegerChar, false)
LD_VALIDATOR(EditProcValidUnsignedChar, LdIsValidUnsignedChar, false)
LD_VALIDATOR(EditProcValidFloatChar, LdIsValidFloatChar, false)
LD_VALIDATOR(EditProcValidSetupDateFormatChar, LdIsValidSetupDateFormatChar, false)
LD_VALIDATOR(EditProcValidSetupTimeFormatChar, LdIsValidSetupTimeFormatChar, false)
LD_VALIDATOR(EditProcValidSymbolNameChar, LdIsValidSymbolNameChar, false)
LD_VALIDATOR(CmbProcValidSymbolNameChar, LdIsValidComboSymbolNameChar, false)
LD_VALIDATOR(EditProcValidTimeFieldChar, LdIsValidTimeFieldChar, false)
LD_VALIDATOR(EditProcValidSymbolNameCharInsensitive, LdIsValidSymbolNameCharInsensitive, true)
LD_VALIDATOR(CmbProcValidSymbolNameCharInsensitive, LdIsValidComboSymbolNameCharInsensitive, true)
