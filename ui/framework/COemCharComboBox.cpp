/*
 * Fills a drop-down list with one string per character code and paints each in the font of the
 * active text editor. Measuring and drawing both ask GetEditorFont afresh, so they depend on which
 * child window is active at that moment, and both must cope with a null font.
 */
#include "ui/framework/COemCharComboBox.h"

#include "platform/ui/DocView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "ui/shell/CZPMdiChildWnd.h"

IMPLEMENT_DYNAMIC(COemCharComboBox, CComboBox)

BOOL COemCharComboBox::Create(const CRect& rect, CWnd* parent, UINT id)
{
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS;
    if (!CComboBox::Create(style, rect, parent, id))
        return FALSE;
    // The counter is an int because a signed char could not reach 255. The list is not sorted, so
    // entry i holds code 32 + i: entry 33 is code 65, the letter A.
    for (int code = 32; code <= 255; ++code) {
        char text[2] = {char(code), 0};
        AddString(text);
    }
    return TRUE;
}

const CTerminalCharFont* COemCharComboBox::GetEditorFont()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    auto* child = frame ? dynamic_cast<CZPMdiChildWnd*>(frame->MDIGetActive()) : nullptr;
    if (!child || child->GetViewKind() != VIEW_TEXT_EDITOR)
        return nullptr;
    auto* view = dynamic_cast<ITerminalFontView*>(child->GetActiveView());
    return view ? view->GetCurrentTextFont() : nullptr;
}

void COemCharComboBox::MeasureItem(MEASUREITEMSTRUCT* item)
{
    const CTerminalCharFont* font = GetEditorFont();
    if (!font) {
        item->itemWidth = 16;
        item->itemHeight = 16;
        return;
    }
    int z = font->GetZoom();
    int h = font->GetCharHeight();
    // Small fonts are doubled: height 8 at zoom 1 gives 8, so the item is 2 * (8 + spacing) high,
    // while zoom 2 gives 16 and stays single. DrawItem's test for below 9 is the same limit and
    // must change with this one.
    if (z * h > 8) {
        item->itemWidth = UINT(z * font->GetCharWidth());
        item->itemHeight = UINT(z * (h + font->GetRowSpacing()));
    } else {
        item->itemWidth = UINT(2 * z * font->GetCharWidth());
        item->itemHeight = UINT(2 * z * (h + font->GetRowSpacing()));
    }
}

void COemCharComboBox::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item->itemID < 0 || !item->pDC)
        return;
    CDC& dc = *item->pDC;
    const CTerminalCharFont* font = GetEditorFont();
    if (font && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        dc.FillSolidRect(item->rcItem, back);
        dc.SetBkColor(back);
        dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CString text = GetLBText(item->itemID);
        int scale = font->GetZoom() * font->GetCharHeight() < 9 ? 2 : 1;
        font->DrawString(dc, item->rcItem.left, item->rcItem.top, text.c_str(), scale);
    }
    // DrawFocusRect inverts pixels, so a focus change draws or removes the frame with the same
    // call; a full redraw has painted over it and needs it again if the item has the focus.
    if ((item->itemAction & ODA_FOCUS) || ((item->itemAction & ODA_DRAWENTIRE) && (item->itemState & ODS_FOCUS)))
        dc.DrawFocusRect(item->rcItem);
}
