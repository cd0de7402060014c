/*
 * Lays text, fields, rules and bitmaps out on pages and draws them on a print device. Methods that
 * print a block find its height, call NewPage when it does not fit, draw at the cursor m_position
 * if output is due, advance the cursor and answer KeepPrinting, so that a caller can stop at 0.
 * The cursor advances even when nothing is drawn, which keeps counting and printing passes on the
 * same pages. Wrapped text is cut at the column stops by splitByColumns and placed on the same
 * stops by drawTextAt, so m_columns must not change in between.
 */
#include "docmodel/CPrintFormatter.h"

#include "docmodel/CPageData.h"
#include "docmodel/DDataField.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/DocumentContext.h"
#include "platform/base/CodePage.h"
#include "platform/base/Dib.h"
#include "platform/base/ResourceStrings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

void CColumnSpec::Set(const int* values, int count)
{
    // A null pointer or a count of 0 or less empties the list and gives its memory back.
    if (count <= 0 || !values) {
        m_values.clear();
        m_values.shrink_to_fit();
        return;
    }
    m_values.assign(values, values + count);
}

int* CColumnSpec::GetAt(int index) { return index >= 0 && index < GetCount() ? &m_values[size_t(index)] : nullptr; }

namespace {

// Font faces, sizes in points and weights of the body, title, bold and
// heading fonts.
struct FontSpec {
    int points;
    int weight;
};
constexpr FontSpec kFonts[4] = {{10, 400}, {30, 700}, {10, 700}, {15, 700}};

// The device of a fixed-metric layout: every character is the average
// width wide and nothing is drawn.
class FixedMetricDevice : public CPrintDevice {
public:
    // The geometry is copied, so a temporary may be passed, as the formatter's first constructor
    // does.
    explicit FixedMetricDevice(const CPrintGeometry& g) : m_g(g) {}
    int CanBitBlt() const override { return m_g.canDrawBitmaps; }
    int GetPixelsPerInchX() const override { return m_g.pixelsPerInchX; }
    int GetPixelsPerInchY() const override { return m_g.pixelsPerInchX; }
    // Answers -1 and leaves the metrics as they were passed in. The constructor that takes a
    // geometry does not call this; it fills m_metrics itself.
    int CreateFont(const char*, int, int, CPrintFontMetrics&) override { return -1; }
    void DeleteFont(int) override {}
    int SelectFont(int font) override { return std::exchange(m_font, font); }
    int GetTextExtent(const char*, int length) override { return length * m_g.averageCharWidth; }
    void TextOut(int, int, const char*) override {}
    void Line(int, int, int, int, int) override {}
    void FillWhite(int, int, int, int) override {}
    void PaintDib(int, int, int, int, const Dib&, int, int, int, int) override {}

private:
    CPrintGeometry m_g;
    int m_font = -1;
};

} // namespace

CPrintFormatter::CPrintFormatter(CPrintDevice* dc, CPrintInfo* info, int compact, int displayWidth, int displayHeight)
    : m_dc(dc), m_info(info), m_root(std::make_unique<CPageData>()), m_compact(compact)
{
    (void)displayHeight;
    // A missing info or device is replaced by an owned one, so the other methods use m_info and
    // m_dc without a null test.
    if (!m_info) {
        m_ownInfo = std::make_unique<CPrintInfo>();
        m_info = m_ownInfo.get();
    }
    if (!m_dc) {
        m_ownDevice = std::make_unique<FixedMetricDevice>(CPrintGeometry());
        m_dc = m_ownDevice.get();
    }
    m_canBitmaps = m_linesWithPens = m_dc->CanBitBlt() ? 1 : 0;
    // The fonts: Arial at their point sizes as cell heights in the device's
    // pixels, the metrics read on the device.
    const int dpi = m_dc->GetPixelsPerInchY();
    for (int i = 0; i < 4; ++i) {
        // A point is 1/72 inch, and adding 36 rounds to the nearest pixel: 10 points at 300 dpi
        // are 3036 / 72 = 42. The product is formed in 64 bits so that it cannot overflow.
        const int height = int((int64_t(kFonts[i].points) * dpi + 36) / 72);
        m_fonts[i] = m_dc->CreateFont("Arial", height, kFonts[i].weight, m_metrics[i]);
    }
    const CRect& d = m_info->m_rectDraw;
    // Must follow the font loop, because the margins are multiples of the body font's width and
    // line height.
    initLayout({d.left, d.top, d.right, d.bottom}, displayWidth);
}

CPrintFormatter::CPrintFormatter(const CPrintGeometry& geometry, int compact, int displayWidth, int displayHeight)
    : m_ownDevice(std::make_unique<FixedMetricDevice>(geometry)), m_ownInfo(std::make_unique<CPrintInfo>()),
      m_dc(m_ownDevice.get()), m_info(m_ownInfo.get()), m_root(std::make_unique<CPageData>()), m_compact(compact),
      m_fitHeader(geometry.fitHeader), m_drawImages(geometry.drawImages)
{
    (void)displayHeight;
    m_info->m_nCurPage = UINT(geometry.requestedPage);
    m_info->m_nMaxPage = UINT(geometry.pageCount);
    const CPrintRect& d = geometry.drawRect;
    m_info->m_rectDraw = CRect(d.left, d.top, d.right, d.bottom);
    m_canBitmaps = m_linesWithPens = geometry.canDrawBitmaps ? 1 : 0;
    const int heights[4] = {geometry.bodyLineHeight, geometry.titleLineHeight, geometry.boldLineHeight,
                            geometry.headingLineHeight};
    for (int i = 0; i < 4; ++i) {
        // No font is created for these numbers: the fixed-metric device measures alike for all of
        // them, and the destructor deletes nothing on an owned device.
        m_fonts[i] = i;
        m_metrics[i].height = heights[i];
        m_metrics[i].aveCharWidth = geometry.averageCharWidth;
    }
    initLayout(d, displayWidth);
}

// Derives the two body rectangles and the bitmap scale from the drawing area. Both bodies start
// four average characters in from the left; the first page keeps ten body lines free at the
// bottom, later pages four.
void CPrintFormatter::initLayout(const CPrintRect& d, int displayWidth)
{
    const int A = m_metrics[FONT_BODY].aveCharWidth;
    const int L = LineHeight(FONT_BODY);
    m_firstBody = d;
    m_firstBody.left += 4 * A;
    m_nextBody = m_firstBody;
    m_firstBody.bottom = d.bottom - 10 * L;
    m_nextBody.bottom = d.bottom - 4 * L;

    const int w = (d.right - m_firstBody.left) - 2;
    // Counts how many whole times the display width fits the body. With an area from 0 to 4800, A
    // = 40 and a display width of 640, w is 4638, q is 4598 / 640 = 7 and the scale becomes 3.5,
    // or about 2.8 when the area is less high than w.
    const int q = displayWidth > 0 ? (w - A) / displayWidth : 0;
    m_scale = double(q);
    if (d.bottom - d.top < w)
        m_scale *= 0.8;
    m_scale *= 0.5;
    // q is 0 when the display is wider than the body or its width is not positive. DrawBitmap
    // divides by the scale, so it must not stay 0; 1.0 draws one device unit for each bitmap
    // pixel.
    if (m_scale == 0.0)
        m_scale = 1.0;
    // Comes last, since it copies m_firstBody into the cursor.
    Restart();
}

CPrintFormatter::~CPrintFormatter()
{
    // Only fonts created on a caller's device are deleted, so that device must still exist here;
    // -1 marks a font it could not create.
    if (!m_ownDevice)
        for (int font : m_fonts)
            if (font >= 0)
                m_dc->DeleteFont(font);
}

void CPrintFormatter::PrepareDC(CPrintDevice*, CPrintInfo*) {}

// Puts the cursor back to the first page for another pass. Columns, fonts and the page tree stay
// as they are, so records made in an earlier pass remain usable.
void CPrintFormatter::Restart()
{
    m_position.page = 1;
    m_position.rect = m_firstBody;
}

CPrintRect CPrintFormatter::GetDrawRect() const
{
    const CRect& d = m_info->m_rectDraw;
    return {d.left, d.top, d.right, d.bottom};
}

int CPrintFormatter::GetPageCount() const { return int(m_info->GetMaxPage()); }

void CPrintFormatter::SetPageCount(int count) { m_info->SetMaxPage(UINT(count)); }

int CPrintFormatter::GetPixelsPerInchX() const { return m_dc->GetPixelsPerInchX(); }

// Answers the font selected before. Callers select it again when done, so the device's selection
// is unchanged after each measurement or drawing.
int CPrintFormatter::selectFont(Font font) const { return m_dc->SelectFont(m_fonts[font]); }

// The pointer is kept without a copy, so the columns must live as long as they are set. A caller
// can pass the answered pointer back to restore the columns that were in force.
CColumnSpec* CPrintFormatter::SetColumns(CColumnSpec* columns)
{
    CColumnSpec* previous = m_columns;
    m_columns = columns;
    return previous;
}

// Turns widths in characters into absolute positions, overwriting the caller's values, so the same
// object must not be passed again until its widths have been set anew. With the cursor's left at
// 100 and an average width of 10, {5, 20} becomes {150, 350}.
CColumnSpec* CPrintFormatter::SetColumnsInChars(CColumnSpec* columns)
{
    if (columns) {
        int x = m_position.rect.left;
        for (int i = 0; i < columns->GetCount(); ++i) {
            int* v = columns->GetAt(i);
            x += *v * m_metrics[FONT_BODY].aveCharWidth;
            *v = x;
        }
    }
    return SetColumns(columns);
}

// The whole rectangle is compared, so any change to it since the page began counts as output. Page
// 1 has its own rectangle because of its larger bottom margin.
int CPrintFormatter::IsAtPageTop() const
{
    return m_position.rect == (m_position.page == 1 ? m_firstBody : m_nextBody) ? 1 : 0;
}

// Does nothing at the top of a page, so several calls in a row leave no empty page.
int CPrintFormatter::NewPage()
{
    if (!IsAtPageTop()) {
        ++m_position.page;
        m_position.rect = m_nextBody;
    }
    return 1;
}

// A counting pass walks through all pages. Otherwise, with page 3 requested, the answer is 1 on
// pages 1 to 3 and 0 from page 4 on.
int CPrintFormatter::KeepPrinting() const { return m_counting || m_position.page <= GetRequestedPage() ? 1 : 0; }

int CPrintFormatter::LineHeight(Font font) const { return m_metrics[font].height + m_metrics[font].externalLeading; }

void CPrintFormatter::DrawTextAt(Font font, int x, int y, const char* text)
{
    if (text)
        drawTextAt(font, x, y, std::string(text));
}

void CPrintFormatter::DrawTextAtW(Font font, int x, int y, const std::u16string& text) { drawTextAt(font, x, y, text); }

int CPrintFormatter::extentOf(Font font, const std::string& text, size_t from, int length) const
{
    return GetTextExtent(font, text.c_str() + from, length);
}

int CPrintFormatter::extentOf(Font font, const std::u16string& text, size_t from, int length) const
{
    const int previous = selectFont(font);
    const int width = m_dc->GetTextExtentW(text.c_str() + from, length);
    m_dc->SelectFont(previous);
    return width;
}

// The caller must have selected the font, as drawTextAt does. The device expects a zero-terminated
// text here, so the piece is copied out first; the 16-bit overload passes a length instead.
int CPrintFormatter::textOut(int x, int y, const std::string& text, size_t from, int length)
{
    m_dc->TextOut(x, y, text.substr(from, size_t(length)).c_str());
    return m_dc->GetTextExtent(text.c_str() + from, length);
}

int CPrintFormatter::textOut(int x, int y, const std::u16string& text, size_t from, int length)
{
    m_dc->TextOutW(x, y, text.c_str() + from, length);
    return m_dc->GetTextExtentW(text.c_str() + from, length);
}

template <class Text>
void CPrintFormatter::drawTextAt(Font font, int x, int y, const Text& text)
{
    const int previous = selectFont(font);
    // Tabs go to the next column stop right of the text so far (tab origin
    // 0); without stops, or past the last, to the next multiple of eight
    // average characters.
    const int stops = m_columns ? m_columns->GetCount() : 0;
    const int* stop = m_columns ? m_columns->GetValues() : nullptr;
    const int defaultTab = std::max(1, 8 * m_metrics[FONT_BODY].aveCharWidth);
    int cx = x;
    size_t p = 0;
    for (;;) {
        const size_t tab = text.find(typename Text::value_type('\t'), p);
        const int len = int((tab == Text::npos ? text.size() : tab) - p);
        if (len > 0)
            cx += textOut(cx, y, text, p, len);
        if (tab == Text::npos)
            break;
        // The first stop beyond cx is taken, so the stops must ascend. One equal to cx is passed
        // over, which makes every tab move to the right.
        int next = -1;
        for (int i = 0; i < stops; ++i)
            if (stop[i] > cx) {
                next = stop[i];
                break;
            }
        // With an average width of 10 the default tab is 80, so a position of 95 goes to 160, and
        // so does one of exactly 80.
        cx = next >= 0 ? next : (cx / defaultTab + 1) * defaultTab;
        p = tab + 1;
    }
    m_dc->SelectFont(previous);
}

void CPrintFormatter::DrawRule(int x1, int y, int x2, int thickness)
{
    if (m_linesWithPens) {
        m_dc->Line(x1, y, x2, y, thickness);
        return;
    }
    // Without pens: a row of characters on the line's text row.
    const int A = std::max(1, m_metrics[FONT_BODY].aveCharWidth);
    const std::string row(size_t(std::max(0, (x2 - x1) / A)), thickness > 1 ? '=' : '-');
    const int previous = selectFont(FONT_BODY);
    // printRule passes the middle of the row as y; taking half a line off again puts the
    // characters at the row's top.
    m_dc->TextOut(x1, y - LineHeight(FONT_BODY) / 2, row.c_str());
    m_dc->SelectFont(previous);
}

void CPrintFormatter::DrawLine(int x1, int y1, int x2, int y2)
{
    if (m_linesWithPens) {
        m_dc->Line(x1, y1, x2, y2, 1);
        return;
    }
    // A step of at least 1 lets the loops below end even when the metrics are 0. A line whose x1
    // and x2 differ is drawn as horizontal at y1, and y2 plays no part.
    const int L = std::max(1, LineHeight(FONT_BODY));
    const int A = std::max(1, m_metrics[FONT_BODY].aveCharWidth);
    m_dc->TextOut(x1, y1, "+");
    if (x1 == x2) {
        for (int y = y1 + L; y < y2; y += L)
            m_dc->TextOut(x1, y, "!");
        m_dc->TextOut(x1, y2, "+");
    } else {
        for (int x = x1 + A; x < x2; x += A)
            m_dc->TextOut(x, y1, "-");
        m_dc->TextOut(x2, y1, "+");
    }
}

CString CPrintFormatter::FormatNumber(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

void CPrintFormatter::DrawPicture(const Dib& picture, const CPrintRect& r)
{
    if (picture.IsNull())
        return;
    // PaintDib takes inclusive corners, hence the minus 1. A DIB stored from the top row down has
    // a negative height, so its absolute value is used.
    m_dc->PaintDib(r.left, r.top, r.right, r.bottom, picture, 0, 0, picture.GetWidth() - 1,
                   std::abs(picture.GetHeight()) - 1);
}

// The Put methods draw at the place given, leave the cursor alone and do nothing in a counting
// pass; the Draw methods below them make no such test.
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

int CPrintFormatter::GetTextExtent(Font font, const char* text, int length) const
{
    const int previous = selectFont(font);
    const int width = m_dc->GetTextExtent(text, length);
    m_dc->SelectFont(previous);
    return width;
}

namespace {

// A blank of a line being broken into cells (the C locale's blanks).
template <class Char>
bool printFormatterBlank(Char c)
{
    // std::isspace is undefined for negative values, which a plain char from 128 up can be. Such
    // codes never count as blanks, so no line is broken at them.
    const auto code = static_cast<std::make_unsigned_t<Char>>(c);
    return code < 128 && std::isspace(int(code));
}

} // namespace

std::vector<CString> CPrintFormatter::SplitByColumns(int x0, const char* text, int mode, Font font) const
{
    std::vector<CString> out;
    for (const std::string& line : splitByColumns(x0, std::string(text ? text : ""), mode, font))
        out.emplace_back(line.c_str());
    return out;
}

// Answers the lines a text takes when its tab-separated cells are cut to the column stops. Mode 0
// leaves the text whole, mode 2 carries what is left of each cell into further lines, and other
// modes drop it. An empty text still gives one empty line.
template <class Text>
std::vector<Text> CPrintFormatter::splitByColumns(int x0, const Text& text, int mode, Font font) const
{
    using Char = typename Text::value_type;
    std::vector<Text> out;
    if (mode == 0) {
        out.push_back(text);
        return out;
    }
    // The largest count of characters that fits the width (at least one).
    // A cell that may well fit is measured whole first; a longer one is cut
    // to size from its start, so that a long text costs what its lines
    // hold, not its whole length again at every line.
    const int likely = 2 * (std::max(0, m_position.rect.right - x0) / std::max(1, m_metrics[font].aveCharWidth)) + 8;
    // For 400 units up to the right margin and an average width of 10, likely is 2 * 40 + 8 = 88.
    // At least one character is taken even when none fits, so the continuation gets shorter each
    // time and the recursion below ends.
    auto fit = [&](size_t p, int len, int width) {
        if (len <= likely && extentOf(font, text, p, len) <= width)
            return len;
        return std::max(1, LargestFitting(len, [&](int n) { return extentOf(font, text, p, n) <= width; }));
    };
    const int stops = m_columns ? m_columns->GetCount() : 0;
    const int* stop = m_columns ? m_columns->GetValues() : nullptr;
    Text line, cont;
    bool continued = false;
    size_t p = 0;
    int x = x0;
    for (int i = 0; p < text.size() && i < stops; ++i) {
        const size_t tab = text.find(Char('\t'), p);
        const bool endsWithTab = tab != Text::npos;
        const int len = int((endsWithTab ? tab : text.size()) - p);
        int n = len ? fit(p, len, stop[i] - x) : 0;
        // A cut inside a word moves back to the nearest blank, but not to one at index 0 or 1: "A
        // BCDEF" cut at 4 becomes "A BC" and "DEF". A word without a usable blank is split where
        // the width ends.
        if (mode == 2 && n < len && !printFormatterBlank(text[p + size_t(n)])) {
            for (int k = n - 1; k > 1; --k)
                if (printFormatterBlank(text[p + size_t(k)])) {
                    n = k;
                    break;
                }
        }
        line.append(text, p, size_t(n));
        if (endsWithTab)
            line += Char('\t');
        // Each cell that ends with a tab leaves one in cont, even when nothing is left of it, so
        // later remainders stay in their columns. "AB CD\tEF" with room for three characters in
        // the first column gives "AB\tEF" and "CD\t".
        if (mode == 2 && n < len) {
            continued = true;
            size_t rest = p + size_t(n);
            const size_t cellEnd = p + size_t(len);
            // Blanks at the break are dropped, so the remainder starts flush with its column.
            while (rest < cellEnd && printFormatterBlank(text[rest]))
                ++rest;
            cont.append(text, rest, cellEnd - rest);
            if (endsWithTab)
                cont += Char('\t');
        } else if (endsWithTab) {
            cont += Char('\t');
        }
        p += size_t(len) + (endsWithTab ? 1 : 0);
        x = stop[i];
    }
    // What lies beyond the last stop, or the whole text when there are no stops, runs to the right
    // margin. It is cut by width alone, without looking for a blank.
    if (p < text.size()) {
        const int len = int(text.size() - p);
        const int n = fit(p, len, m_position.rect.right - x);
        line.append(text, p, size_t(n));
        if (mode == 2 && n < len) {
            cont.append(text, p + size_t(n));
            continued = true;
        }
    }
    out.push_back(line);
    if (mode == 2 && continued) {
        std::vector<Text> more = splitByColumns(x0, cont, mode, font);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

int CPrintFormatter::PrintWrapped(const char* text, int lineHeight, int mode, Font font)
{
    return printWrapped(std::string(text ? text : ""), lineHeight, mode, font);
}

template <class Text>
int CPrintFormatter::printWrapped(const Text& text, int lineHeight, int mode, Font font)
{
    auto draw = [&](const Text& line) {
        if constexpr (std::is_same_v<Text, std::string>)
            DrawTextAt(font, m_position.rect.left, m_position.rect.top, line.c_str());
        else
            DrawTextAtW(font, m_position.rect.left, m_position.rect.top, line);
    };
    // Mode 0 takes one line whatever the width of the text, so nothing is measured.
    if (mode == 0) {
        if (!Fits(lineHeight))
            NewPage();
        if (IsOutputDue())
            draw(text);
        Advance(lineHeight);
        return KeepPrinting();
    }
    const std::vector<Text> lines = splitByColumns(m_position.rect.left, text, mode, font);
    const int n = int(lines.size());
    // The lines of one text are kept together: three lines of 50 units ask for 150, and all of
    // them move to the next page when that is not free.
    if (!Fits(n * lineHeight))
        NewPage();
    if (IsOutputDue()) {
        for (const Text& l : lines) {
            draw(l);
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
    // An empty value takes no line, and 1 tells the caller to go on.
    if (!value || !*value)
        return 1;
    // The leading tab puts the label at the first stop and the colon with the value at the second,
    // so in mode 2 a long value goes on beneath itself. The value arrives in the OEM code page and
    // is converted before it joins the label.
    CString line = CString("\t") + (label ? label : "") + "\t:" + OemToAnsi(value);
    return PrintLine(line, 2);
}

int CPrintFormatter::PrintFieldById(unsigned labelId, const char* value)
{
    return PrintField(LoadResString(labelId), value);
}

int CPrintFormatter::PrintLineW(const CStringW& text, int mode)
{
    return printWrapped(std::u16string(text.c_str(), size_t(text.GetLength())), LineHeight(FONT_BODY), mode, FONT_BODY);
}

int CPrintFormatter::PrintFieldW(const char* label, const CStringW& value)
{
    if (value.IsEmpty())
        return 1;
    const CStringW line = CStringW(u"\t") + MultiByteToWide(GetAnsiCodePage(), label ? label : "") + u"\t:" + value;
    return PrintLineW(line, 2);
}

namespace {

bool printsUnicodeTexts()
{
    DocumentContext* context = GetDocumentContext();
    return context && context->UseUnicodeTexts();
}

} // namespace

int CPrintFormatter::PrintTextField(const char* label, const DMultiLangString& text)
{
    return PrintTextFieldLine(label, PrintedText(text));
}

int CPrintFormatter::PrintTextFieldById(unsigned labelId, const DMultiLangString& text)
{
    return PrintTextField(LoadResString(labelId), text);
}

CStringW CPrintFormatter::PrintedText(const DMultiLangString& text)
{
    // A language of Unicode texts prints them as written; the 8-bit text
    // of such a language would be its library index.
    if (printsUnicodeTexts())
        return text.GetWText();
    return OemToWide(text.GetText().view());
}

CStringW CPrintFormatter::PrintedAnsi(const char* text) { return MultiByteToWide(GetAnsiCodePage(), text ? text : ""); }

int CPrintFormatter::PrintTextLine(const CStringW& text, int mode, bool bold)
{
    const Font font = bold ? FONT_BOLD : FONT_BODY;
    // With Unicode texts the line stays 16-bit through splitting and drawing. Otherwise it goes
    // back to the ANSI code page, which the 8-bit path draws.
    if (printsUnicodeTexts())
        return printWrapped(std::u16string(text.c_str(), size_t(text.GetLength())), LineHeight(font), mode, font);
    return PrintWrapped(WideToMultiByte(GetAnsiCodePage(), text.view()), LineHeight(font), mode, font);
}

int CPrintFormatter::PrintTextFieldLine(const char* label, const CStringW& value)
{
    if (value.IsEmpty())
        return 1;
    return PrintTextLine(CStringW(u"\t") + PrintedAnsi(label) + u"\t:" + value, 2);
}

int CPrintFormatter::PrintDataField(const char* label, const DDataField* field)
{
    // A missing field, or one the terminal does not support, is passed over without ending the
    // printing.
    if (!field || !field->IsSupportedByTerminal())
        return 1;
    // The kind must be tested first, because the static_cast checks nothing. These texts take
    // their own path, since GetText may yield only a library index for them.
    if (field->IsKind(FieldKind::MultiLangString))
        return PrintTextField(label, static_cast<const DMultiLangString&>(*field));
    return PrintField(label, field->GetText());
}

int CPrintFormatter::PrintDataFieldById(unsigned labelId, const DDataField* field)
{
    return PrintDataField(LoadResString(labelId), field);
}

int CPrintFormatter::PrintBoldField(const char* label, const char* value, int mode)
{
    CString line(label ? label : "");
    // Unlike PrintField, an empty value still prints the label; the tab keeps it a column cell, so
    // it is cut at the first stop.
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

// Prints one line without wrapping. In a body from 100 to 900, a text 200 wide starts at 100 + 600
// / 2 = 400.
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
    // The page break must come before the test for the page top: a rule that no longer fits moves
    // to the new page and is then dropped there.
    if (!Fits(L))
        NewPage();
    if (IsAtPageTop())
        return KeepPrinting(); // dropped at the top of a page
    // With draw 0 only the line's height is taken, which leaves a gap.
    if (IsOutputDue() && draw)
        DrawRule(m_position.rect.left, m_position.rect.top + L / 2, m_position.rect.right, thickness);
    Advance(L);
    return KeepPrinting();
}

int CPrintFormatter::PrintSeparator(int draw) { return printRule(draw, 1); }

// A thickness above 1 also makes DrawRule use '=' in place of '-' on a device without pens.
int CPrintFormatter::PrintDoubleSeparator() { return printRule(1, 3); }

int CPrintFormatter::PrintBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap)
{
    if (!CanDrawBitmaps())
        return 1;
    // Uses the same terms as the position in DrawBitmap, so the two must change together. A height
    // of 100 at scale 3.5, with a body line of 50 and dy 0, needs 350 + 50 + 0 + 20 = 420 units.
    const int needed = int(height * m_scale) + LineHeight(FONT_BODY) + dy + 20;
    if (!Fits(needed))
        NewPage();
    if (IsOutputDue())
        DrawBitmap(framed, dx, dy, width, height, bitmap);
    Advance(needed);
    return KeepPrinting();
}

int CPrintFormatter::DrawBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap)
{
    if (!IsOutputDue())
        return 1;
    const CPrintRect& c = m_position.rect;
    const int L = LineHeight(FONT_BODY);
    const int A = m_metrics[FONT_BODY].aveCharWidth;
    const int w = int(width * m_scale);
    const int h = int(height * m_scale);
    // Centres the scaled picture in the body and shifts it by dx. The cursor itself is not moved;
    // PrintBitmap does that afterwards.
    int x = int(c.left + dx + ((c.right - c.left) - width * m_scale) * 0.5);
    const int y = c.top + L + dy + 20;
    m_dc->FillWhite(x - 2, y - 2, w + 2, h + 2);
    if (framed && m_columns && m_columns->GetCount() > 0) {
        // A framed picture starts four average characters left of the first column stop instead,
        // so dx does not shift it.
        x = c.left + m_columns->GetValues()[0] - 4 * A;
        DrawLine(x - 2, y - 2, x + w + 2, y - 2);
        DrawLine(x + w + 2, y - 2, x + w + 2, y + h + 2);
        DrawLine(x - 2, y + h + 2, x + w + 2, y + h + 2);
        DrawLine(x - 2, y - 2, x - 2, y + h + 2);
        // Rulers: a tick and its label every 50 bitmap pixels.
        const int tick = std::max(1, int(50 * m_scale));
        // At scale 3.5 the ticks stand 175 units apart, and dividing the distance by the scale
        // gives the labels 0, 50, 100 and so on. The tick is at least 1, so the loop ends at very
        // small scales too.
        for (int t = x; t < x + w; t += tick) {
            DrawLine(t, y - 20, t, y);
            const CString label = FormatNumber(int((t - x) / m_scale));
            m_dc->TextOut(t - (label.GetLength() * A) / 2, y - L - 20, label.c_str());
        }
        for (int t = y; t < y + h; t += tick) {
            DrawLine(x - 20, t, x, t);
            const CString label = FormatNumber(int((t - y) / m_scale));
            m_dc->TextOut(x - label.GetLength() * A - 30, t - L / 2, label.c_str());
        }
    }
    // Without a bitmap the space stays empty. The source rectangle comes from the width and height
    // passed in, not from the bitmap's own size.
    if (!bitmap.IsNull())
        m_dc->PaintDib(x, y, x + w, y + h, bitmap, 0, 0, width - 1, height - 1);
    return 1;
}

// Answers the largest count up to the given one for which fits holds, or 0 when not even one does.
// If fits holds for a count, it must hold for all smaller ones, as the width of a growing text
// does.
int CPrintFormatter::LargestFitting(int count, const std::function<bool(int)>& fits)
{
    if (count <= 0 || !fits(1))
        return 0;
    int good = 1;
    int beyond = count + 1;
    while (good < count) {
        // Doubling only up to half of count keeps n within count and free of overflow; the last
        // step tries count itself.
        const int n = good <= count / 2 ? good * 2 : count;
        if (!fits(n)) {
            beyond = n;
            break;
        }
        good = n;
    }
    // From here good fits and beyond does not, or is count + 1. If 37 of 100 fit, doubling ends
    // with 32 and 64; then 48, 40, 36, 38 and 37 are tried, and 37 is answered.
    while (beyond - good > 1) {
        const int n = good + (beyond - good) / 2;
        if (fits(n))
            good = n;
        else
            beyond = n;
    }
    return good;
}

int CPrintFormatter::GetTextWidth(const char* text, Font font) const
{
    return text ? GetTextExtent(font, text, static_cast<int>(std::strlen(text))) : 0;
}
