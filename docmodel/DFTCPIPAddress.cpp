/*
 * Checks dotted address text in one pass, tracking the current part.
 */
#include "docmodel/DFTCPIPAddress.h"

int DFTCPIPAddress::IsValidAddress(const char* text)
{
    if (!text)
        return 0;
    int dots = 0;
    int digits = 0;
    int value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            // The limit of three digits also keeps value at 999 or below.
            if (++digits > 3)
                return 0;
            value = value * 10 + (*p - '0');
        } else if (*p == '.') {
            if (digits == 0 || value > 255 || ++dots > 3)
                return 0;
            digits = 0;
            value = 0;
        } else {
            return 0;
        }
    }
    // No dot follows the last part, so its digits and value are checked here.
    return dots == 3 && digits > 0 && value <= 255;
}

int DFTCPIPAddress::GetCheckedText(CString& text) const
{
    text = m_value;
    return IsValidAddress(m_value);
}
