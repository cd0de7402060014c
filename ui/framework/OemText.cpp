#include "ui/framework/OemText.h"

#include "platform/base/ProcessState.h"
#include "platform/ui/Window.h"

namespace {
int g_useOemFont = 0;
REGISTER_STATE_RESET("ui.UseOemFont", [] { g_useOemFont = 0; });
} // namespace

void SetUseOemFont(int on) { g_useOemFont = on ? 1 : 0; }

int GetUseOemFont() { return g_useOemFont; }

bool NeedsOemConversion(const CWnd* control)
{
    return !(g_useOemFont && dynamic_cast<const COemTextControl*>(control));
}
