/*
 * Keeps an edit's alignment and, once its window exists, swaps the style bits and repaints; values
 * outside 0 to 2 are ignored.
 */
#include "ui/framework/CTextStripEdit.h"

IMPLEMENT_DYNAMIC(CTextStripEdit, CEdit)

void CTextStripEdit::SetAlignment(int style)
{
    if (style < ALIGN_LEFT || style > ALIGN_RIGHT)
        return;
    m_alignment = style;
    if (!IsWindow())
        return;
    const DWORD bits = style == ALIGN_CENTER ? DWORD(ES_CENTER) : style == ALIGN_RIGHT ? DWORD(ES_RIGHT) : ES_LEFT;
    ModifyStyle(ES_ALIGNMASK, bits);
    Invalidate();
}
