#pragma once
// The formatter of the printed project documentation: page geometry, the
// output position and page number, tab-stop columns, and lines of text with
// tab-separated cells broken across pages. Printing runs in two passes: a
// counting pass that only moves the position (the page tree records where
// each object starts and ends), then one pass per requested page that draws
// only what falls on that page.
//
// The formatter draws on a print device (a printer, a PDF file, the
// preview); nothing is drawn while pages are counted.

#include "docmodel/CPrintDevice.h"
#include "platform/base/CString.h"
#include "platform/base/PrintInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPageData;
class DDataField;
class DMultiLangString;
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

// A device of fixed metrics for layouts that need no real device: the
// drawing rectangle, the line heights of the four fonts and the body font's
// average character width. Text is as wide as its characters times the
// average width, and nothing is drawn unless a subclass draws it.
struct CPrintGeometry {
    CPrintRect drawRect{0, 0, 2400, 3300};
    int bodyLineHeight = 50;
    int boldLineHeight = 50;
    int headingLineHeight = 75;
    int titleLineHeight = 150;
    int averageCharWidth = 20;
    int requestedPage = 1;
    // The device copies bitmaps (a device that cannot gets none, and lines
    // made of characters).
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

    // The formatter of a print job on a device (not owned) with the job's
    // print information (not owned): the four fonts are made for the
    // device, the page body comes from the information's drawing rectangle
    // and the bitmap scale from the terminal's display width (1 without a
    // terminal; the height is not used).
    CPrintFormatter(CPrintDevice* dc, CPrintInfo* info, int compact, int displayWidth, int displayHeight);
    // The same on a device of fixed metrics.
    CPrintFormatter(const CPrintGeometry& geometry, int compact, int displayWidth, int displayHeight);
    virtual ~CPrintFormatter();
    CPrintFormatter(const CPrintFormatter&) = delete;
    CPrintFormatter& operator=(const CPrintFormatter&) = delete;

    // Called before each page is printed; the device stays as it is, so the
    // print-out works in the device's own units.
    void PrepareDC(CPrintDevice* dc, CPrintInfo* info);
    // Back to page 1 at the top of the first-page body.
    void Restart();
    void Restart(CPrintDevice*, CPrintInfo*) { Restart(); }
    void SetCountingPages(int counting) { m_counting = counting; }
    int IsCountingPages() const { return m_counting; }
    // The page the print loop asks for.
    int GetRequestedPage() const { return int(m_info->m_nCurPage); }
    void SetRequestedPage(int page) { m_info->m_nCurPage = UINT(page); }
    int GetPageNo() const { return m_position.page; }
    const CPrintRect& GetCursorRect() const { return m_position.rect; }
    CPrintPosition& GetPageState() { return m_position; }
    int IsCompact() const { return m_compact; }
    CPageData& GetRootPage() { return *m_root; }
    double GetBitmapScale() const { return m_scale; }
    CPrintDevice* GetDevice() const { return m_dc; }
    CPrintInfo* GetPrintInfo() const { return m_info; }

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
    // A line or a field whose text is 16-bit (a language of Unicode texts),
    // laid out as the 8-bit ones are.
    int PrintLineW(const CStringW& text, int mode = 0);
    int PrintFieldW(const char* label, const CStringW& value);
    // A field of a multi-language text in the current language as the user
    // sees it: its 16-bit text where the project shows Unicode texts.
    int PrintTextField(const char* label, const DMultiLangString& text);
    int PrintTextFieldById(unsigned labelId, const DMultiLangString& text);
    // A multi-language text as a printed line shows it: the 16-bit text
    // where the project shows Unicode texts (its 8-bit text is then the
    // library index), otherwise the 8-bit text (terminal code page) in 16
    // bits. A line that holds such texts is built of these and of
    // PrintedAnsi and printed with PrintTextLine or PrintTextFieldLine.
    static CStringW PrintedText(const DMultiLangString& text);
    // A text of the ANSI page (labels, addresses, numbers) in 16 bits.
    static CStringW PrintedAnsi(const char* text);
    // A line of such texts: 16-bit where the project shows Unicode texts,
    // otherwise in the ANSI page, which then holds all of it.
    int PrintTextLine(const CStringW& text, int mode = 0, bool bold = false);
    // The same as a field (PrintField's form; nothing for an empty value).
    int PrintTextFieldLine(const char* label, const CStringW& value);
    // A field's text (PrintTextField for a multi-language text).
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
    // fit, then DrawBitmap, and the cursor moves below it. Nothing, and no
    // space taken, where the device cannot copy bitmaps. A framed bitmap
    // stands at the first column stop and needs one.
    int PrintBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap);
    // The drawing of PrintBitmap at the cursor, without page control: the
    // bitmap centred on the body (framed: at the first column stop, with a
    // frame and rulers every 50 bitmap pixels). Draws only when output is
    // due; answers 1.
    virtual int DrawBitmap(int framed, int dx, int dy, int width, int height, const Dib& bitmap);
    // A horizontal or vertical line in device units: with the thin pen, or
    // made of '+', '-' and '!' on a device without pens. Draws whenever
    // called: callers call it only when output is due.
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    static CString FormatNumber(int value);
    // The largest count n in 1..count for which fits(n) holds, fits holding
    // up to some count and not beyond it (as a text's width grows with its
    // length); 0 when not even 1 fits. The counts tried double from 1 and
    // then close in by halves, so the work follows the count found: a long
    // text cut to a short room costs what the room holds, not the text's
    // length times itself.
    static int LargestFitting(int count, const std::function<bool(int)>& fits);
    int CanDrawBitmaps() const { return m_canBitmaps; }
    int CanDrawLines() const { return m_linesWithPens; }
    // True while counting, else while the page is not past the requested one.
    int KeepPrinting() const;

    // The extent of a text in the given font on the formatter's device.
    int GetTextWidth(const char* text, Font font = FONT_BODY) const;
    int GetLineHeight(Font font = FONT_BODY) const { return LineHeight(font); }
    int GetAverageCharWidth() const { return m_metrics[FONT_BODY].aveCharWidth; }

    // ----- the page's own drawing (the documentation header)
    // The print information's drawing rectangle.
    CPrintRect GetDrawRect() const;
    // The body of the current page (the first page keeps room for the
    // large header, the others for the small one).
    const CPrintRect& GetBodyRect() const { return m_position.page == 1 ? m_firstBody : m_nextBody; }
    // The number of pages of the print-out: the print information's last
    // page once the counting walk has set it.
    int GetPageCount() const;
    void SetPageCount(int count);
    int IsHeaderFitted() const { return m_fitHeader; }
    void SetHeaderFitted(int fitted) { m_fitHeader = fitted; }
    int IsDrawingImages() const { return m_drawImages; }
    void SetDrawingImages(int draw) { m_drawImages = draw; }
    int GetPixelsPerInchX() const;
    // Draw at absolute device positions; nothing while pages are counted.
    void PutText(Font font, int x, int y, const char* text);
    void PutLine(int x1, int y1, int x2, int y2);
    void PutFrame(const CPrintRect& rect);
    void PutPicture(const Dib& picture, const CPrintRect& rect);

    // The lines a text gives in a mode (Algorithms of the column split).
    std::vector<CString> SplitByColumns(int x0, const char* text, int mode, Font font = FONT_BODY) const;

protected:
    // Drawing steps on the device; called only when output is due.
    // Text at (x, y) with its tabs on the column stops (none set: every
    // eight average characters).
    virtual void DrawTextAt(Font font, int x, int y, const char* text);
    // The same for a 16-bit text.
    virtual void DrawTextAtW(Font font, int x, int y, const std::u16string& text);
    // A separator across the body at y: a line of the thickness, or '-'
    // ('=' for the thick one) characters on a device without pens.
    virtual void DrawRule(int x1, int y, int x2, int thickness);
    virtual int GetTextExtent(Font font, const char* text, int length) const;
    // Paints the picture (with its own palette) stretched over the rectangle.
    virtual void DrawPicture(const Dib& picture, const CPrintRect& rect);

    bool IsOutputDue() const { return !m_counting && m_position.page == GetRequestedPage(); }
    int LineHeight(Font font) const;

private:
    void initLayout(const CPrintRect& drawRect, int displayWidth);
    int printCentred(const char* text, Font font);
    // The line layout and drawing of 8-bit (std::string) and 16-bit
    // (std::u16string) texts alike.
    template <class Text>
    std::vector<Text> splitByColumns(int x0, const Text& text, int mode, Font font) const;
    template <class Text>
    int printWrapped(const Text& text, int lineHeight, int mode, Font font);
    template <class Text>
    void drawTextAt(Font font, int x, int y, const Text& text);
    int extentOf(Font font, const std::string& text, size_t from, int length) const;
    int extentOf(Font font, const std::u16string& text, size_t from, int length) const;
    // Draws a piece of a text in the selected font; answers its width.
    int textOut(int x, int y, const std::string& text, size_t from, int length);
    int textOut(int x, int y, const std::u16string& text, size_t from, int length);
    int printRule(int draw, int thickness);
    // Selects a font of the formatter; answers the device's font before.
    int selectFont(Font font) const;

    std::unique_ptr<CPrintDevice> m_ownDevice;
    std::unique_ptr<CPrintInfo> m_ownInfo;
    CPrintDevice* m_dc;
    CPrintInfo* m_info;
    CColumnSpec* m_columns = nullptr;
    std::unique_ptr<CPageData> m_root;
    CPrintPosition m_position;
    int m_compact;
    int m_counting = 1;
    int m_canBitmaps = 1;
    int m_linesWithPens = 1;
    double m_scale = 1.0;
    CPrintRect m_firstBody;
    CPrintRect m_nextBody;
    int m_fonts[4] = {-1, -1, -1, -1};
    CPrintFontMetrics m_metrics[4];
    int m_fitHeader = 0;
    int m_drawImages = 1;
};
