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

// Turns every typed character into the OEM character it stands for; a
// pasted text stays as it is.
class OemTextTypingFilter : public CharFilter {
public:
    int OnChar(unsigned char c) override { return OemTypedChar(c); }
    CString Clean(const CString& text) override { return text; }
};
} // namespace

void SetUseOemFont(int on) { g_useOemFont = on ? 1 : 0; }

int GetUseOemFont() { return g_useOemFont; }

bool NeedsOemConversion(const CWnd* control)
{
    return !(g_useOemFont && dynamic_cast<const COemTextControl*>(control));
}

CFont* GetTerminalModelFont()
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return nullptr;
    DProject* project = GetProject();
    CLangTool* lang = project ? project->GetLangTool() : nullptr;
    int charset = lang ? lang->GetCharacterSet() : 0;
    return terminal->GetFixedFont(charset < 0 ? 0 : charset);
}

unsigned char OemTypedChar(unsigned char ansi)
{
    if (ansi < 128)
        return ansi;
    char one[2] = {char(ansi), 0};
    CString oem = AnsiToOem(one);
    return oem.GetLength() == 1 ? static_cast<unsigned char>(oem[0]) : ansi;
}

void SetOemTyping(CWnd* control, bool on)
{
    CharFilter* current = GetCharFilter(control);
    if (on) {
        if (!current)
            SetCharFilter(control, std::make_shared<OemTextTypingFilter>());
    } else if (dynamic_cast<OemTextTypingFilter*>(current)) {
        SetCharFilter(control, nullptr);
    }
}
