/*
 * Installs character filters on edits and combo boxes. A check is looked up in kChoices, which
 * tells the form to apply to the control's text, whether letters become capitals and whether a
 * combo box may use it. A CheckFilter built from that row goes to InstallCharFilter; it judges
 * typed characters singly and rebuilds pasted text without the refused ones. SubclassEditProc
 * bypasses the table for callers that bring their own check.
 */
#include "ui/framework/CharFilters.h"

#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "ui/framework/OemText.h"

#include <memory>

namespace {

class CheckFilter : public CharFilter {
public:
    CheckFilter(CharacterCheck check, bool upper) : m_check(check), m_upper(upper) {}

    int OnChar(unsigned char c) override
    {
        // Upper-casing comes first, so the check judges the character that will be entered; -1
        // refuses it.
        if (m_upper) {
            char one = char(c);
            CString upper = AnsiUpper(std::string_view(&one, 1));
            c = static_cast<unsigned char>(upper[0]);
        }
        return m_check(c) ? int(c) : -1;
    }

    CString Clean(const CString& text) override
    {
        CString out;
        for (int i = 0; i < text.GetLength(); ++i) {
            auto c = static_cast<unsigned char>(text[i]);
            // A paste is upper-cased by letters a to z only.
            if (m_upper && c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 'a' + 'A');
            if (m_check(c))
                out += char(c);
        }
        return out;
    }

private:
    CharacterCheck m_check;
    bool m_upper;
};

struct FilterChoice {
    CharacterCheck given;
    // Differs from given in the two OEM rows.
    CharacterCheck window;
    bool upper;
    bool combo;
};

const FilterChoice kChoices[] = {
    {IsPrintable, IsPrintable, false, true},
    {IsPrintableNoBlank, IsPrintableNoBlank, false, true},
    {IsPrintable7Bit, IsPrintable7Bit, false, false},
    {IsOemNameChar, IsNameChar, false, true},
    {IsOemUpperNameChar, IsUpperNameChar, true, true},
    {IsDigitBlankOrMinus, IsDigitBlankOrMinus, false, false},
    {IsDigitOrBlank, IsDigitOrBlank, false, false},
    {IsFloatChar, IsFloatChar, false, false},
    {IsDateFormatChar, IsDateFormatChar, false, false},
    {IsTimeFormatChar, IsTimeFormatChar, false, false},
    {IsTimeChar, IsTimeChar, false, false},
};

// Compares function addresses, so a check that merely behaves like a listed one isn't found.
const FilterChoice* choiceOf(CharacterCheck check)
{
    for (const FilterChoice& c : kChoices)
        if (c.given == check)
            return &c;
    return nullptr;
}

} // namespace

bool SubclassEditProc(CWnd* edit, CharacterCheck windowCheck, bool upperCasing)
{
    // CheckFilter calls its check without testing it, so a null one must stop here.
    if (!windowCheck)
        return false;
    return InstallCharFilter(edit, std::make_shared<CheckFilter>(windowCheck, upperCasing));
}

bool SubclassEditFilter(CWnd* edit, CharacterCheck check)
{
    const FilterChoice* c = choiceOf(check);
    return c && SubclassEditProc(edit, c->window, c->upper);
}

bool SubclassComboFilter(CWnd* combo, CharacterCheck check)
{
    const FilterChoice* c = choiceOf(check);
    if (!c || !c->combo)
        return false;
    return InstallCharFilter(combo, std::make_shared<CheckFilter>(c->window, c->upper));
}
