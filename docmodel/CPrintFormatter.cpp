#include "docmodel/CPrintFormatter.h"

#include "docmodel/CPageData.h"
#include "docmodel/DDataField.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"

#include <cctype>
#include <cstring>

void CColumnSpec::Set(const int* values, int count)
{
    if (count <= 0 || !values) {
        m_values.clear();
        m_values.shrink_to_fit();
        return;
    }
    m_values.assign(values, values + count);
}

int* CColumnSpec::GetAt(int index) { return index >= 0 && index < GetCount() ? &m_values[size_t(index)] : nullptr; }

CPrintFormatter::CPrintFormatter(const CPrintGeometry& geometry, int compact, int displayWidth, int displayHeight)
    : m_geometry(geometry), m_root(std::make_unique<CPageData>()), m_compact(compact)
{
    (void)displayHeight;
    const int A = m_geometry.averageCharWidth;
    const int L = m_geometry.bodyLineHeight;
    const CPrintRect& d = m_geometry.drawRect;
    m_firstBody = d;
    m_firstBody.left += 4 * A;
    m_nextBody = m_firstBody;
    m_firstBody.bottom = d.bottom - 10 * L;
    m_nextBody.bottom = d.bottom - 4 * L;

    const int w = (d.right - m_firstBody.left) - 2;
    const int q = displayWidth > 0 ? (w - A) / displayWidth : 0;
    m_scale = double(q);
    if (d.bottom - d.top < w)
        m_scale *= 0.8;
    m_scale *= 0.5;
    if (m_scale == 0.0)
        m_scale = 1.0;
    Restart();
}

CPrintFormatter::~CPrintFormatter() = default;

void CPrintFormatter::Restart()
{
    m_position.page = 1;
    m_position.rect = m_firstBody;
}

CColumnSpec* CPrintFormatter::SetColumns(CColumnSpec* columns)
{
    CColumnSpec* previous = m_columns;
    m_columns = columns;
    return previous;
}

CColumnSpec* CPrintFormatter::SetColumnsInChars(CColumnSpec* columns)
{
    if (columns) {
        int x = m_position.rect.left;
        for (int i = 0; i < columns->GetCount(); ++i) {
            int* v = columns->GetAt(i);
            x += *v * m_geometry.averageCharWidth;
            *v = x;
        }
    }
    return SetColumns(columns);
}

int CPrintFormatter::IsAtPageTop() const
{
    return m_position.rect == (m_position.page == 1 ? m_firstBody : m_nextBody) ? 1 : 0;
}

int CPrintFormatter::NewPage()
{
    if (!IsAtPageTop()) {
        ++m_position.page;
        m_position.rect = m_nextBody;
    }
    return 1;
}

int CPrintFormatter::KeepPrinting() const { return m_counting || m_position.page <= m_geometry.requestedPage ? 1 : 0; }

int CPrintFormatter::LineHeight(Font font) const
{
    switch (font) {
    case FONT_TITLE:
        return m_geometry.titleLineHeight;
    case FONT_BOLD:
        return m_geometry.boldLineHeight;
    case FONT_HEADING:
        return m_geometry.headingLineHeight;
    default:
        return m_geometry.bodyLineHeight;
    }
}

void CPrintFormatter::DrawTextAt(Font, int, int, const char*) {}

void CPrintFormatter::DrawRule(int, int, int, int) {}

void CPrintFormatter::DrawLine(int, int, int, int) {}

void CPrintFormatter::DrawPicture(const Dib&, const CPrintRect&) {}

void CPrintFormatter::PutText(Font font, int x, int y, const char* text)
{
    if (!m_counting && text && *text)
        DrawTextAt(font, x, y, text);
}

void CPrintFormatter::PutLine(int x1, int y1, int x2, int y2)
{
    if (!m_counting)
        DrawLine(x1, y1, x2, y2);
}

void CPrintFormatter::PutFrame(const CPrintRect& r)
{
    PutLine(r.left, r.top, r.right, r.top);
    PutLine(r.right, r.top, r.right, r.bottom);
    PutLine(r.right, r.bottom, r.left, r.bottom);
    PutLine(r.left, r.bottom, r.left, r.top);
}

void CPrintFormatter::PutPicture(const Dib& picture, const CPrintRect& rect)
{
    if (!m_counting)
        DrawPicture(picture, rect);
}

int CPrintFormatter::GetTextExtent(Font, const char*, int length) const { return length * m_geometry.averageCharWidth; }

std::vector<CString> CPrintFormatter::SplitByColumns(int x0, const char* text, int mode, Font font) const
{
    std::vector<CString> out;
    if (!text)
        text = "";
    if (mode == 0) {
        out.emplace_back(text);
        return out;
    }
    // The largest count of characters that fits the width (at least one).
    auto fit = [&](const char* p, int len, int width) {
        int n = len;
        while (n > 1 && GetTextExtent(font, p, n) > width)
            --n;
        return n;
    };
    const int stops = m_columns ? m_columns->GetCount() : 0;
    const int* stop = m_columns ? m_columns->GetValues() : nullptr;
    std::string line, cont;
    bool continued = false;
    const char* p = text;
    int x = x0;
    for (int i = 0; *p && i < stops; ++i) {
        const char* tab = std::strchr(p, '\t');
        const bool endsWithTab = tab != nullptr;
        const int len = int(endsWithTab ? tab - p : int(std::strlen(p)));
        int n = len ? fit(p, len, stop[i] - x) : 0;
        if (mode == 2 && n < len && !std::isspace(static_cast<unsigned char>(p[n]))) {
            for (int k = n - 1; k > 1; --k)
                if (std::isspace(static_cast<unsigned char>(p[k]))) {
                    n = k;
                    break;
                }
        }
        line.append(p, size_t(n));
        if (endsWithTab)
            line += '\t';
        if (mode == 2 && n < len) {
            continued = true;
            const char* rest = p + n;
            const char* cellEnd = p + len;
            while (rest < cellEnd && std::isspace(static_cast<unsigned char>(*rest)))
                ++rest;
            cont.append(rest, size_t(cellEnd - rest));
            if (endsWithTab)
                cont += '\t';
        } else if (endsWithTab) {
            cont += '\t';
        }
        p += len + (endsWithTab ? 1 : 0);
        x = stop[i];
    }
    if (*p) {
        const int len = int(std::strlen(p));
        const int n = fit(p, len, m_position.rect.right - x);
        line.append(p, size_t(n));
        if (mode == 2 && n < len) {
            cont.append(p + n);
            continued = true;
        }
    }
    out.emplace_back(line);
    if (mode == 2 && continued) {
        std::vector<CString> more = SplitByColumns(x0, cont.c_str(), mode, font);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

int CPrintFormatter::PrintWrapped(const char* text, int lineHeight, int mode, Font font)
{
    if (!text)
        text = "";
    if (mode == 0) {
        if (!Fits(lineHeight))
            NewPage();
        if (IsOutputDue())
            DrawTextAt(font, m_position.rect.left, m_position.rect.top, text);
        Advance(lineHeight);
        return KeepPrinting();
    }
    std::vector<CString> lines = SplitByColumns(m_position.rect.left, text, mode, font);
    const int n = int(lines.size());
    if (!Fits(n * lineHeight))
        NewPage();
    if (IsOutputDue()) {
        for (const CString& l : lines) {
            DrawTextAt(font, m_position.rect.left, m_position.rect.top, l);
            Advance(lineHeight);
        }
    } else {
        Advance(n * lineHeight);
    }
    return KeepPrinting();
}

int CPrintFormatter::PrintLine(const char* text, int mode)
{
    return PrintWrapped(text, LineHeight(FONT_BODY), mode, FONT_BODY);
}

int CPrintFormatter::PrintBold(const char* text, int mode)
{
    return PrintWrapped(text, LineHeight(FONT_BOLD), mode, FONT_BOLD);
}

int CPrintFormatter::PrintField(const char* label, const char* value)
{
    if (!value || !*value)
        return 1;
    CString line = CString("\t") + (label ? label : "") + "\t:" + OemToAnsi(value);
    return PrintLine(line, 2);
}

int CPrintFormatter::PrintFieldById(unsigned labelId, const char* value)
{
    return PrintField(LoadResString(labelId), value);
}

int CPrintFormatter::PrintDataField(const char* label, const DDataField* field)
{
    if (!field || !field->IsSupportedByTerminal())
        return 1;
    return PrintField(label, field->GetText());
}

int CPrintFormatter::PrintDataFieldById(unsigned labelId, const DDataField* field)
{
    if (!field || !field->IsSupportedByTerminal())
        return 1;
    return PrintField(LoadResString(labelId), field->GetText());
}

int CPrintFormatter::PrintBoldField(const char* label, const char* value, int mode)
{
    CString line(label ? label : "");
    if (!value || !*value)
        line += "\t";
    else
        line += CString("\t: ") + OemToAnsi(value);
    return PrintBold(line, mode);
}

int CPrintFormatter::PrintBoldFieldById(unsigned labelId, const char* value, int mode)
{
    return PrintBoldField(LoadResString(labelId), value, mode);
}

int CPrintFormatter::printCentred(const char* text, Font font)
{
    const int h = LineHeight(font);
    if (!Fits(h))
        NewPage();
    if (IsOutputDue()) {
        const int len = text ? int(std::strlen(text)) : 0;
        const int width = GetTextExtent(font, text ? text : "", len);
        const CPrintRect& r = m_position.rect;
        DrawTextAt(font, r.left + (r.right - r.left - width) / 2, r.top, text ? text : "");
    }
    Advance(h);
    return KeepPrinting();
}

int CPrintFormatter::PrintTitle(const char* text) { return printCentred(text, FONT_TITLE); }

int CPrintFormatter::PrintTitleById(unsigned id) { return PrintTitle(LoadResString(id)); }

int CPrintFormatter::PrintHeading(const char* text) { return printCentred(text, FONT_HEADING); }

int CPrintFormatter::PrintHeadingById(unsigned id) { return PrintHeading(LoadResString(id)); }

int CPrintFormatter::printRule(int draw, int thickness)
{
    const int L = LineHeight(FONT_BODY);
    if (!Fits(L))
        NewPage();
    if (IsAtPageTop())
        return KeepPrinting(); // dropped at the top of a page
    if (IsOutputDue() && draw)
        DrawRule(m_position.rect.left, m_position.rect.top + L / 2, m_position.rect.right, thickness);
    Advance(L);
    return KeepPrinting();
}

int CPrintFormatter::PrintSeparator(int draw) { return printRule(draw, 1); }

int CPrintFormatter::PrintDoubleSeparator() { return printRule(1, 3); }

int CPrintFormatter::PrintBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap)
{
    if (!CanDrawBitmaps())
        return 1;
    const int needed = int(height * m_scale) + LineHeight(FONT_BODY) + dy + 20;
    if (!Fits(needed))
        NewPage();
    if (IsOutputDue())
        DrawBitmap(framed, dx, dy, width, height, bitmap);
    Advance(needed);
    return KeepPrinting();
}

void CPrintFormatter::DrawBitmap(int, int, int, int, int, const Dib&) {}

int CPrintFormatter::GetTextWidth(const char* text, Font font) const
{
    return text ? GetTextExtent(font, text, static_cast<int>(std::strlen(text))) : 0;
}
