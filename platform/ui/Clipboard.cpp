#include "platform/ui/Clipboard.h"

#include <map>
#include <string>

UINT RegisterClipboardFormat(const char* name)
{
    static std::map<std::string, UINT> formats;
    if (!name || !*name)
        return 0;
    auto [it, added] = formats.try_emplace(name, UINT(0xC000 + formats.size()));
    return it->second;
}
