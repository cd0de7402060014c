#pragma once
// The character cells of the terminal's built-in fonts and the box that the
// raster library lays a block of text out in: the size a console, a table
// cell or a framed text takes on the terminal screen.
//
// Fonts: 0 5x5, 1 6x8, 2 8x8, 3 8x16, 4 16x8, 5 16x16, 6 32x32; any other
// number has a 1 x 1 cell without gap.

struct TextStyle;

// The cell width and line height of a font.
void GetFontCellSize(int font, int& width, int& lineHeight);
// The blank columns at the right and rows at the bottom inside a cell.
void GetFontCellGap(int font, int& gapX, int& gapY);

// The box of columns x rows characters whose top-left corner is (x1, y1):
// x2 and y2 are set to its right and bottom edge; a framed box is moved
// inside its frame first (x1 and y1 grow).
void GetTextBoxRectInner(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
// The same box unframed, then with the frame's room at the right and the
// bottom when framed is set; x1 and y1 stay.
void GetTextBoxRect(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);

// Library A's box (its own eight fonts: 12 x 16 as font 5, 32 x 32 as font
// 7, which takes the two extra pixels at the right), by the same rules.
void GetTextBoxRectInnerA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
void MeasureTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
// The fixed-size texts' measure: the same, with the framed extra row for
// the 12 x 16 font too.
void MeasureFixedTextInnerA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
void MeasureFixedTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);

// The text style that the colour half draws a command prompt's lines in
// (the font with two blank rows above each line), current while this
// lives; without a free style slot the current style stays.
class CmdPromptTextStyle {
public:
    explicit CmdPromptTextStyle(int font);
    ~CmdPromptTextStyle();
    CmdPromptTextStyle(const CmdPromptTextStyle&) = delete;
    CmdPromptTextStyle& operator=(const CmdPromptTextStyle&) = delete;

private:
    TextStyle* m_style;
    TextStyle* m_previous;
};
// The box the colour half draws a command prompt of columns x rows in:
// GetTextBoxRect in the prompt's own line height. Its size and its drawing
// both come from here, so the box drawn is the box measured.
void MeasureCmdPromptAC(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);

// The measure that the text objects take their size from: library C's box
// (MeasureTextC, the colour models) and library A's (MeasureTextA). The
// built-in boxes above unless another measure is installed.
class TextBoxMeasure {
public:
    virtual ~TextBoxMeasure() = default;
    virtual void MeasureTextC(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
    virtual void MeasureTextA(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed);
};

// Installs a measure (null: the built-in one again); the caller keeps it.
void SetTextBoxMeasure(TextBoxMeasure* measure);
TextBoxMeasure& GetTextBoxMeasure();
