#include "driverdlls/framework/ui/LdUiModule.h"

// Generated for each driver library from its resource files.
extern const char* const g_ldUiResourceText;

const ResourceSet& LdUiResources()
{
    static const ResourceSet set = ParseResourceText(g_ldUiResourceText);
    return set;
}
