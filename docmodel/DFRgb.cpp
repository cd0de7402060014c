/*
 * Converts between a COLORREF and its decimal text; a component of 300 reads back as 44.
 */
#include "docmodel/DFRgb.h"

#include "platform/base/CLocale.h"

COLORREF DFRgb::GetColor() const
{
    int r = 0, g = 0, b = 0;
    CSScanF(m_value, "%d,%d,%d", &r, &g, &b);
    return RGB(BYTE(r), BYTE(g), BYTE(b));
}

void DFRgb::SetColor(COLORREF color)
{
    m_value = CFormat("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color)).c_str();
}
