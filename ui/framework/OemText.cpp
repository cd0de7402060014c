/*
 * Converts between the OEM text of documents and the ANSI text of controls, for whole texts and
 * for typed characters. The text functions ask NeedsOemConversion, which combines the process-wide
 * option with the control's type. Typing is switched per control instead, by SetOemTyping, and
 * InstallCharFilter keeps that conversion when the control's filter changes.
 */
#include "ui/framework/OemText.h"

#include "platform/base/CodePage.h"
#include "platform/base/ProcessState.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

#include <memory>

namespace {
int g_useOemFont = 0;
REGISTER_STATE_RESET("ui.UseOemFont", [] { g_useOemFont = 0; });

// Turns every typed character into the OEM character it stands for, after
// the control's own filter (if any) has taken it; a pasted text only goes
// through the control's own filter.
class OemTextTypingFilter : public CharFilter {
public:
    explicit OemTextTypingFilter(std::shared_ptr<CharFilter> own = nullptr) : m_own(std::move(own)) {}
    int OnChar(unsigned char c) override
    {
        // The own filter sees the ANSI character first; a result outside 0 to 255 is returned as
        // -1 without conversion.
        int typed = m_own ? m_own->OnChar(c) : c;
        return typed < 0 || typed > 255 ? -1 : OemTypedChar(static_cast<unsigned char>(typed));
    }
    CString Clean(const CString& text) override { return m_own ? m_own->Clean(text) : text; }
    const std::shared_ptr<CharFilter>& Own() const { return m_own; }

private:
    std::shared_ptr<CharFilter> m_own;
};
} // namespace

void SetUseOemFont(int on) { g_useOemFont = on ? 1 : 0; }

int GetUseOemFont() { return g_useOemFont; }

bool NeedsOemConversion(const CWnd* control)
{
    // A null control fails the cast, so its text is converted even with the option on.
    return !(g_useOemFont && dynamic_cast<const COemTextControl*>(control));
}

CString OemTextForControl(const CString& oem, const CWnd* control)
{
    return NeedsOemConversion(control) ? OemToAnsi(oem.view()) : oem;
}

CString OemTextFromControl(const CString& shown, const CWnd* control)
{
    return NeedsOemConversion(control) ? AnsiToOem(shown.view()) : shown;
}

CString OemTextFromControl(const CString& shown, const CWnd* control, const CString& original)
{
    return NeedsOemConversion(control) ? AnsiToOemKeeping(shown.view(), original.view()) : shown;
}

bool ShowsOemText(const CString& shown, const CWnd* control, const CString& oem)
{
    return OemTextForControl(oem, control) == shown;
}

CFont* GetTerminalModelFont()
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return nullptr;
    DProject* project = GetProject();
    CLangTool* lang = project ? project->GetLangTool() : nullptr;
    int charset = lang ? lang->GetCharacterSet() : 0;
    // Character set 0 stands in for a negative one, and for a missing project or language tool.
    return terminal->GetFixedFont(charset < 0 ? 0 : charset);
}

unsigned char OemTypedChar(unsigned char ansi)
{
    // Codes below 128 are ASCII in both pages.
    if (ansi < 128)
        return ansi;
    char one[2] = {char(ansi), 0};
    CString oem = AnsiToOem(one);
    // Unless the conversion gives exactly one byte, the character stays as typed.
    return oem.GetLength() == 1 ? static_cast<unsigned char>(oem[0]) : ansi;
}

void SetOemTyping(CWnd* control, bool on)
{
    CharFilter* current = GetCharFilter(control);
    if (on) {
        // Any filter already there is left alone, so switching on twice does not wrap twice.
        if (!current)
            SetCharFilter(control, std::make_shared<OemTextTypingFilter>());
    } else if (auto* typing = dynamic_cast<OemTextTypingFilter*>(current)) {
        // Puts back the filter that was wrapped, or none if there was none.
        SetCharFilter(control, typing->Own());
    }
}

bool InstallCharFilter(CWnd* control, std::shared_ptr<CharFilter> filter)
{
    // A new wrapper takes the place of the old one, so the new filter replaces the earlier own
    // filter instead of stacking on it, and typed characters are still converted.
    if (dynamic_cast<OemTextTypingFilter*>(GetCharFilter(control)))
        return SetCharFilter(control, std::make_shared<OemTextTypingFilter>(std::move(filter)));
    return SetCharFilter(control, std::move(filter));
}
