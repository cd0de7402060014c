#include "ui/framework/CVOXComboBox.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/framework/UnicodeTextFont.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CVOXComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CUniComboBox, CVOXComboBox)
IMPLEMENT_DYNAMIC(COEComboBox, CComboBox)

// ---- CVOXComboBox ----

void CVOXComboBox::SaveFont()
{
    LOGFONT lf;
    CFont* current = GetFont();
    // The font is copied by its description rather than kept as a pointer. With no readable font
    // the object stays empty but still marks terminal mode, which is why RestoreSavedFont asks
    // IsValid.
    m_savedFont = std::make_unique<CFont>();
    if (current && current->GetLogFont(&lf))
        m_savedFont->CreateFontIndirect(&lf);
    SetOemTyping(this, true);
}

void CVOXComboBox::RestoreSavedFont()
{
    if (!m_savedFont)
        return;
    if (m_savedFont->IsValid())
        SetFont(m_savedFont.get());
    m_savedFont.reset();
    SetOemTyping(this, false);
}

void CVOXComboBox::PreSubclassWindow()
{
    // Its texts are kept in the OEM code page.
    SetEightBitText(this, true, true);
    if (!GetUseOemFont())
        return;
    SaveFont();
    if (CFont* font = GetTerminalModelFont())
        SetFont(font);
}

int CVOXComboBox::ApplyTerminalFont()
{
    int answer = 1;
    if (GetUseOemFont()) {
        // Saving again while the terminal font is shown would replace the remembered font with the
        // terminal's.
        if (!m_savedFont)
            SaveFont();
        if (CFont* font = GetTerminalModelFont())
            SetFont(font);
        else
            answer = 0;
    } else {
        RestoreSavedFont();
    }
    Invalidate();
    return answer;
}

LRESULT CVOXComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && m_savedFont)
        wParam = OemTypedChar(static_cast<unsigned char>(wParam & 0xFF));
    return CComboBox::WindowProc(message, wParam, lParam);
}

// ---- CUniComboBox ----

CUniComboBox::CUniComboBox()
{
    DProject* project = GetProject();
    m_unicodeMode = project && project->UseUnicodeTexts() ? 1 : 0;
}

CString CUniComboBox::GetItemText(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    return GetLBText(index);
}

int CUniComboBox::AddStringW(const CStringW& text)
{
    // The font is made as the items come, never while they are drawn.
    EnsureUnicodeFont();
    // A three-character text is listed as "WWW"; the real text is found again only by the item's
    // index.
    CString standIn(std::string(size_t(text.GetLength()), 'W').c_str());
    int index = AddString(standIn.c_str());
    if (index < 0)
        return index;
    // A sorted box may place the item before others: their texts move on
    // with them.
    if (size_t(index) >= m_wideTexts.size())
        m_wideTexts.resize(size_t(index) + 10);
    // In an empty box the first text gets index 0: the vector grows to 10 slots and slot 0 is
    // overwritten. If a sorted box then puts a second item at 0, 1 is less than the count of 2, so
    // the text is inserted and the first moves to slot 1.
    if (index + 1 < GetCount())
        m_wideTexts.insert(m_wideTexts.begin() + index, text);
    else
        m_wideTexts[size_t(index)] = text;
    return index;
}

int CUniComboBox::FindStringExactW(int start, const CStringW& text)
{
    EnsureUnicodeFont();
    // The item count bounds the search, or an empty text would match a spare slot past the last
    // item.
    int end = std::min(int(m_wideTexts.size()), GetCount());
    for (int i = start < 0 ? 0 : start; i < end; ++i)
        if (m_wideTexts[size_t(i)] == text)
            return i;
    return -1;
}

CStringW CUniComboBox::GetItemTextW(int index)
{
    EnsureUnicodeFont();
    if (index < 0 || index >= GetCount() || size_t(index) >= m_wideTexts.size())
        return CStringW();
    return m_wideTexts[size_t(index)];
}

int CUniComboBox::DeleteString(int index)
{
    // The text goes along with its item so that later indices still match. Before the font is made
    // no wide text has been added, as AddStringW makes the font first.
    if (m_fontCreated && index >= 0 && size_t(index) < m_wideTexts.size())
        m_wideTexts.erase(m_wideTexts.begin() + index);
    return CComboBox::DeleteString(index);
}

void CUniComboBox::EnsureUnicodeFont()
{
    if (m_fontCreated)
        return;
    CreateUnicodeTextFont(m_unicodeFont);
    m_fontCreated = true;
    SetFont(&m_unicodeFont);
}

void CUniComboBox::EnableUnicodeFont(int on)
{
    if (on) {
        EnsureUnicodeFont();
        return;
    }
    CreateUnicodeTextFont(m_unicodeFont);
    ApplyTerminalFont();
}

void CUniComboBox::DrawItem(DRAWITEMSTRUCT* item)
{
    // An owner-drawn box can be asked to draw item -1 when nothing is selected.
    if (!item->pDC || item->itemID < 0 || item->itemID >= GetCount())
        return;
    CDC& dc = *item->pDC;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkColor(back);
    dc.FillSolidRect(item->rcItem, back);
    if (m_unicodeMode) {
        const CStringW text = GetItemTextW(item->itemID);
        CFont* old = dc.SelectObject(&m_unicodeFont);
        dc.ExtTextOutW(item->rcItem.left + 2, item->rcItem.top + 1, ETO_CLIPPED | ETO_OPAQUE, item->rcItem, text);
        // The earlier font goes back so that the member font does not stay selected in a context
        // that belongs to the caller.
        if (old)
            dc.SelectObject(old);
    } else {
        CRect rect = item->rcItem;
        dc.DrawText(GetLBText(item->itemID).c_str(), rect, DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CUniComboBox::MeasureItem(MEASUREITEMSTRUCT* item)
{
    CClientDC dc(this);
    CFont* old = m_unicodeMode && m_fontCreated ? dc.SelectObject(&m_unicodeFont) : nullptr;
    TEXTMETRIC metrics;
    // The height only grows: a font 16 pixels high turns a proposed 15 into 18, while a proposed
    // 20 stays.
    if (dc.GetTextMetrics(&metrics))
        item->itemHeight = UINT(std::max<LONG>(LONG(item->itemHeight), metrics.tmHeight + 2));
    if (old)
        dc.SelectObject(old);
}

void DDX_UniCBString(CDataExchange* dx, int id, CStringW& text, CUniComboBox& combo)
{
    (void)id;
    if (!combo.GetUnicodeMode())
        return;
    if (dx->m_bSaveAndValidate) {
        // With no selection the index is -1 and the member receives the empty text.
        text = combo.GetItemTextW(combo.GetCurSel());
    } else {
        int index = combo.FindStringExactW(-1, text);
        if (index >= 0)
            combo.SetCurSel(index);
    }
}

// ---- COEComboBox ----

void COEComboBox::FitDroppedWidth()
{
    CClientDC dc(this);
    CFont* font = GetFont();
    // A new device context does not carry the box's font, so it is selected before measuring.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int widest = 0;
    for (int i = 0; i < GetCount(); ++i)
        widest = std::max(widest, int(dc.GetTextExtent(GetLBText(i).c_str()).cx));
    if (old)
        dc.SelectObject(old);
    // With a widest text of 120 pixels and an edge of 2, the list becomes 120 + 4 + 2 = 126 wide.
    SetDroppedWidth(widest + 2 * GetSystemMetrics(SM_CXEDGE) + 2);
}

BOOL COEComboBox::OnChildNotify(UINT code)
{
    // This notification comes just before the list is shown, in time for the new width to count.
    if (code == CBN_DROPDOWN)
        FitDroppedWidth();
    return FALSE;
}
