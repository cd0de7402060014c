#include "project/CLangTool.h"

int CLangTool::IsUnicodeInUse()
{
    // Without user languages no text is a Unicode text; the project holds
    // no user-language tables until the message library has languages.
    if (m_unicodeState == 2)
        m_unicodeState = 1;
    return m_unicodeState == 0 ? 1 : 0;
}
