#pragma once
// The formatter of the printed project documentation: page geometry, the
// output position and page number, tab-stop columns, and lines of text with
// tab-separated cells broken across pages. Printing runs in two passes: a
// counting pass that only moves the position (the page tree records where
// each object starts and ends), then one pass per requested page that draws
// only what falls on that page.
//
// The output device is reached through the drawing hooks below; without a
// device (the counting pass, tests) nothing is drawn and text extents are
// measured in average character widths.

#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CPageData;
class DDataField;
class Dib;

// Tab stops: absolute x positions in device units, ascending.
class CColumnSpec {
public:
    CColumnSpec() = default;
    CColumnSpec(const int* values, int count) { Set(values, count); }
    void Set(const int* values, int count);
    int* GetAt(int index);
    const int* GetValues() const { return m_values.empty() ? nullptr : m_values.data(); }
    int* GetValues() { return m_values.empty() ? nullptr : m_values.data(); }
    int GetCount() const { return int(m_values.size()); }

private:
    std::vector<int> m_values;
};

struct CPrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CPrintRect&) const = default;
};

// A page number (from 1) and the free part of the page body.
struct CPrintPosition {
    int page = 1;
    CPrintRect rect;
    bool operator==(const CPrintPosition&) const = default;
};

// What the device gives the formatter: the drawing rectangle, the line
// heights of the four fonts and the body font's average character width.
struct CPrintGeometry {
    CPrintRect drawRect{0, 0, 2400, 3300};
    int bodyLineHeight = 50;
    int boldLineHeight = 50;
    int headingLineHeight = 75;
    int titleLineHeight = 150;
    int averageCharWidth = 20;
    int requestedPage = 1;
    // The device copies bitmaps (a device that cannot gets none).
    int canDrawBitmaps = 1;
    // The number of pages of the print-out, once it is known.
    int pageCount = 1;
    // The drawing header spans the body's width (else it is 76 average
    // characters wide); pictures are drawn.
    int fitHeader = 0;
    int drawImages = 1;
    int pixelsPerInchX = 300;
};

class CPrintFormatter {
public:
    enum Font { FONT_BODY, FONT_TITLE, FONT_BOLD, FONT_HEADING };

    CPrintFormatter(const CPrintGeometry& geometry, int compact, int displayWidth, int displayHeight);
    virtual ~CPrintFormatter();
    CPrintFormatter(const CPrintFormatter&) = delete;
    CPrintFormatter& operator=(const CPrintFormatter&) = delete;

    // Back to page 1 at the top of the first-page body.
    void Restart();
    void SetCountingPages(int counting) { m_counting = counting; }
    int IsCountingPages() const { return m_counting; }
    int GetRequestedPage() const { return m_geometry.requestedPage; }
    void SetRequestedPage(int page) { m_geometry.requestedPage = page; }
    int GetPageNo() const { return m_position.page; }
    const CPrintRect& GetCursorRect() const { return m_position.rect; }
    CPrintPosition& GetPageState() { return m_position; }
    int IsCompact() const { return m_compact; }
    CPageData& GetRootPage() { return *m_root; }
    double GetBitmapScale() const { return m_scale; }

    CColumnSpec* GetColumns() const { return m_columns; }
    // Sets the column stops (not owned) and answers the previous one.
    CColumnSpec* SetColumns(CColumnSpec* columns);
    // Converts character widths in place to cumulative stops from the body's
    // left edge, sets them and answers the previous one.
    CColumnSpec* SetColumnsInChars(CColumnSpec* columns);

    bool Fits(int height) const { return m_position.rect.top + height < m_position.rect.bottom; }
    int IsAtPageTop() const;
    int NewPage();
    void Advance(int height) { m_position.rect.top += height; }

    // Each answers the keep-printing value.
    int PrintWrapped(const char* text, int lineHeight, int mode, Font font = FONT_BODY);
    int PrintLine(const char* text, int mode = 0);
    int PrintBold(const char* text, int mode = 0);
    int PrintField(const char* label, const char* value);
    int PrintFieldById(unsigned labelId, const char* value);
    int PrintDataField(const char* label, const DDataField* field);
    int PrintDataFieldById(unsigned labelId, const DDataField* field);
    int PrintBoldField(const char* label, const char* value, int mode = 0);
    int PrintBoldFieldById(unsigned labelId, const char* value, int mode = 0);
    int PrintTitle(const char* text);
    int PrintTitleById(unsigned id);
    int PrintHeading(const char* text);
    int PrintHeadingById(unsigned id);
    int PrintSeparator(int draw = 1);
    int PrintDoubleSeparator();
    // A terminal bitmap of width x height pixels at the bitmap scale, dy
    // below a line's height of space: a page break first when it does not
    // fit, then the drawing hook, and the cursor moves below it. Nothing,
    // and no space taken, where the device cannot copy bitmaps.
    int PrintBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap);
    int CanDrawBitmaps() const { return m_geometry.canDrawBitmaps; }
    // True while counting, else while the page is not past the requested one.
    int KeepPrinting() const;

    // The extent of a text in the given font on the formatter's device.
    int GetTextWidth(const char* text, Font font = FONT_BODY) const;
    int GetLineHeight(Font font = FONT_BODY) const { return LineHeight(font); }

    // ----- the page's own drawing (the documentation header)
    const CPrintRect& GetDrawRect() const { return m_geometry.drawRect; }
    // The body of the current page (the first page keeps room for the
    // large header, the others for the small one).
    const CPrintRect& GetBodyRect() const { return m_position.page == 1 ? m_firstBody : m_nextBody; }
    int GetPageCount() const { return m_geometry.pageCount; }
    void SetPageCount(int count) { m_geometry.pageCount = count; }
    int IsHeaderFitted() const { return m_geometry.fitHeader; }
    int IsDrawingImages() const { return m_geometry.drawImages; }
    int GetPixelsPerInchX() const { return m_geometry.pixelsPerInchX; }
    // Draw at absolute device positions; nothing while pages are counted.
    void PutText(Font font, int x, int y, const char* text);
    void PutLine(int x1, int y1, int x2, int y2);
    void PutFrame(const CPrintRect& rect);
    void PutPicture(const Dib& picture, const CPrintRect& rect);

    // The lines a text gives in a mode (Algorithms of the column split).
    std::vector<CString> SplitByColumns(int x0, const char* text, int mode, Font font = FONT_BODY) const;

protected:
    // Drawing hooks of the device; called only when output is due.
    virtual void DrawTextAt(Font font, int x, int y, const char* text);
    virtual void DrawRule(int x1, int y, int x2, int thickness);
    virtual int GetTextExtent(Font font, const char* text, int length) const;
    // Draws a bitmap placed by PrintBitmap (its arguments as passed).
    virtual void DrawBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap);
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    // Paints the picture (with its own palette) stretched over the rectangle.
    virtual void DrawPicture(const Dib& picture, const CPrintRect& rect);

    bool IsOutputDue() const { return !m_counting && m_position.page == m_geometry.requestedPage; }
    int LineHeight(Font font) const;

private:
    int printCentred(const char* text, Font font);
    int printRule(int draw, int thickness);

    CPrintGeometry m_geometry;
    CColumnSpec* m_columns = nullptr;
    std::unique_ptr<CPageData> m_root;
    CPrintPosition m_position;
    int m_compact;
    int m_counting = 1;
    double m_scale = 1.0;
    CPrintRect m_firstBody;
    CPrintRect m_nextBody;
};
