/*
 * Draws and measures text, lines, white areas and bitmaps for a document formatter on a device
 * context it borrows, which must outlive it. Fonts are handed out as indexes into m_fonts, and
 * m_selected mirrors the one in the context, with -1 for the font found at construction. Output
 * methods add m_offsetY to their y values. Without a context, drawing does nothing and text
 * measures 0.
 */
#include "ui/shell/CPrintDeviceDC.h"

#include "platform/ui/Gdi.h"
#include "render/DibUtilities.h"

#include <cstring>
#include <string>

CPrintDeviceDC::CPrintDeviceDC(CDC* dc) : m_dc(dc)
{
    if (m_dc)
        m_deviceFont = m_dc->GetCurrentFont();
}

CPrintDeviceDC::~CPrintDeviceDC()
{
    // The first font goes back before the members are destroyed; otherwise the context would be
    // left holding a CFont that m_fonts deletes.
    if (m_dc)
        m_dc->SelectObject(m_deviceFont);
}

int CPrintDeviceDC::CanBitBlt() const { return m_dc && (m_dc->GetDeviceCaps(RASTERCAPS) & RC_BITBLT) ? 1 : 0; }

int CPrintDeviceDC::GetPixelsPerInchX() const { return m_dc ? m_dc->GetDeviceCaps(LOGPIXELSX) : 96; }

int CPrintDeviceDC::GetPixelsPerInchY() const { return m_dc ? m_dc->GetDeviceCaps(LOGPIXELSY) : 96; }

int CPrintDeviceDC::CreateFont(const char* face, int cellHeight, int weight, CPrintFontMetrics& metrics)
{
    if (!m_dc)
        return -1;
    LOGFONT lf;
    lf.lfHeight = cellHeight;
    lf.lfWeight = weight;
    lf.lfCharSet = 0; // ANSI
    std::strncpy(lf.lfFaceName, face ? face : "", LF_FACESIZE - 1);
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf))
        return -1;
    // The new font is selected only long enough to be measured. Putting the previous one back
    // keeps the context in step with m_selected.
    CFont* previous = m_dc->SelectObject(font.get());
    TEXTMETRIC tm;
    m_dc->GetTextMetrics(&tm);
    m_dc->SelectObject(previous);
    metrics.height = tm.tmHeight;
    metrics.externalLeading = tm.tmExternalLeading;
    metrics.aveCharWidth = tm.tmAveCharWidth;
    m_fonts.push_back(std::move(font));
    return int(m_fonts.size()) - 1;
}

// Empties the slot instead of erasing it, so the other indexes stay valid: after fonts 0, 1 and 2,
// deleting 1 still makes the next one 3. A selected font is first replaced by the device font,
// since the context must not keep a pointer to a deleted one.
void CPrintDeviceDC::DeleteFont(int font)
{
    if (font < 0 || font >= int(m_fonts.size()) || !m_fonts[size_t(font)])
        return;
    if (m_selected == font)
        SelectFont(-1);
    m_fonts[size_t(font)].reset();
}

// An index that is out of range or deleted selects the device font and records -1. The returned
// index can be passed back later to restore the earlier font, and -1 works for that too.
int CPrintDeviceDC::SelectFont(int font)
{
    const int previous = m_selected;
    CFont* f = font >= 0 && font < int(m_fonts.size()) ? m_fonts[size_t(font)].get() : nullptr;
    m_selected = f ? font : -1;
    if (m_dc)
        m_dc->SelectObject(f ? f : m_deviceFont);
    return previous;
}

int CPrintDeviceDC::GetTextExtent(const char* text, int length)
{
    if (!m_dc || !text || length <= 0)
        return 0;
    return m_dc->GetTextExtent(std::string(text, size_t(length)).c_str()).cx;
}

void CPrintDeviceDC::TextOut(int x, int y, const char* text)
{
    if (!m_dc || !text)
        return;
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    m_dc->SetTextAlign(TA_LEFT | TA_TOP);
    m_dc->TextOut(x, y + m_offsetY, text);
}

int CPrintDeviceDC::GetTextExtentW(const char16_t* text, int length)
{
    if (!m_dc || !text || length <= 0)
        return 0;
    return m_dc->GetTextExtentW(CStringW(std::u16string(text, size_t(length)).c_str())).cx;
}

void CPrintDeviceDC::TextOutW(int x, int y, const char16_t* text, int length)
{
    if (!m_dc || !text || length <= 0)
        return;
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->SetTextColor(RGB(0, 0, 0));
    m_dc->SetTextAlign(TA_LEFT | TA_TOP);
    m_dc->ExtTextOutW(x, y + m_offsetY, 0, CRect(), CStringW(std::u16string(text, size_t(length)).c_str()));
}

void CPrintDeviceDC::Line(int x1, int y1, int x2, int y2, int width)
{
    if (!m_dc)
        return;
    CPen pen(PS_SOLID, width < 1 ? 1 : width, RGB(0, 0, 0));
    CPen* previous = m_dc->SelectObject(&pen);
    m_dc->MoveTo(x1, y1 + m_offsetY);
    m_dc->LineTo(x2, y2 + m_offsetY);
    m_dc->SelectObject(previous);
}

void CPrintDeviceDC::FillWhite(int x, int y, int width, int height)
{
    if (m_dc)
        m_dc->PatBlt(x, y + m_offsetY, width, height, WHITENESS);
}

void CPrintDeviceDC::PaintDib(int left, int top, int right, int bottom, const Dib& dib, int srcLeft, int srcTop,
                              int srcRight, int srcBottom)
{
    if (!m_dc)
        return;
    // Only the destination moves: with an offset of 40, top 100 and bottom 300 become 140 and 340,
    // while the source rectangle stays as given.
    const CRect dest(left, top + m_offsetY, right, bottom + m_offsetY);
    const CRect source(srcLeft, srcTop, srcRight, srcBottom);
    ::PaintDib(m_dc, dest, dib, source, nullptr, SRCCOPY);
}
