// The installed drawing's text-like objects of drawing library A: the
// previews' arguments turned into the library's.

#include "render/DrawLibATextObjects.h"
#include "render/RenderModel.h"
#include "render/ScreenDrawing.h"
#include "render/TerminalText.h"

#include <cstring>

namespace {

// The pattern half's attribute of a preview font: the scaled code (127 or
// the attribute bit itself) becomes bit 5.
int screenTextAttr(int font) { return font == 127 || font == 0x20 ? 0x20 : font; }

// The positions an object reserves: its own count, else the count sent to
// the terminal, else its text's.
int screenTextLength(int positions, int cells, const char* text)
{
    // A zero or negative count means none was given, so the next source is tried: positions 0 and
    // cells 12 reserve 12.
    if (positions > 0)
        return positions;
    if (cells > 0)
        return cells;
    // Reached only when neither count is positive, so the text itself then decides the length.
    return TextLength(text);
}

// Builds the library's number format for the single values and the tables. Gain and offset are
// double because DrawNumericTableAC has doubles, and they are narrowed to float here; the callers
// that hold floats lose nothing on the way. The gain comes before the offset, the reverse of the
// order in which some callers receive them.
ValueFormatA screenTextValue(int positions, int decimals, int type, double gain, double offset)
{
    ValueFormatA f;
    f.width = positions;
    f.decimals = decimals;
    f.type = type;
    f.scale = float(gain);
    f.offset = float(offset);
    return f;
}

} // namespace

// Draws in up to two passes. The optional first one hands over null instead of text, with a final
// 1; the second always runs, with the text and a final 0. The text pass comes last so that the
// frame pass cannot cover it.
void ScreenDrawing::DrawTextBoxAC(int x, int y, int font, int length, int adjust, const char* text, int frame,
                                  int bgColor, int textColor, int right, int bottom, int style, int framePass)
{
    // Both text box methods convert into a local buffer that lasts only until they return, one
    // element longer than the cut length.
    uint16_t shown[kTextToWideMax + 1];
    TextCopyCut(shown, text, kTextToWideMax);
    if (framePass)
        ::DrawTextBoxAC(x, y, font, length, adjust, nullptr, frame, bgColor, textColor, right, bottom, style, 1);
    ::DrawTextBoxAC(x, y, font, length, adjust, shown, frame, bgColor, textColor, right, bottom, style, 0);
}

void ScreenDrawing::DrawTextBoxA(int x, int y, int font, int length, int adjust, const char* text, int frame, int right,
                                 int bottom, int style, int framePass)
{
    uint16_t shown[kTextToWideMax + 1];
    TextCopyCut(shown, text, kTextToWideMax);
    // Worked out once so that both passes use the same attribute: 127 and 0x20 both give 0x20,
    // while a code such as 3 stays 3. The AC methods pass their font on without this step.
    const int attr = screenTextAttr(font);
    if (framePass)
        ::DrawTextBoxA(x, y, attr, length, adjust, nullptr, frame, right, bottom, style, 1);
    ::DrawTextBoxA(x, y, attr, length, adjust, shown, frame, right, bottom, style, 0);
}

// The library wants one length, so the two counts and the text are reduced to one by
// screenTextLength. Right and bottom move up behind x and y, as in most object calls below.
void ScreenDrawing::DrawJumpAC(int x, int y, int font, int positions, int adjust, const char* text, int frame,
                               int bgColor, int textColor, int right, int bottom, int style, int cells)
{
    ::DrawJumpAC(x, y, right, bottom, font, screenTextLength(positions, cells, text), adjust, text, frame, bgColor,
                 textColor, style);
}

void ScreenDrawing::DrawJumpA(int x, int y, int font, int positions, int adjust, const char* text, int frame, int right,
                              int bottom, int style, int cells)
{
    ::DrawJumpA(x, y, right, bottom, screenTextAttr(font), screenTextLength(positions, cells, text), adjust, text,
                frame, style);
}

// The cell count is passed on directly: with an off text and an on text there is no single text to
// measure, so a zero count is not replaced here.
void ScreenDrawing::DrawDigTextAC(int x, int y, const char* offText, const char* onText, int font, int adjust,
                                  int frame, int bgColor, int textColor, int right, int bottom, int style, int cells)
{
    ::DrawDigTextAC(x, y, right, bottom, font, cells, adjust, offText, onText, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawDigTextA(int x, int y, const char* offText, const char* onText, int font, int adjust, int frame,
                                 int right, int bottom, int style, int cells)
{
    ::DrawDigTextA(x, y, right, bottom, screenTextAttr(font), cells, adjust, offText, onText, frame, style);
}

// The [8] is not checked by the language, as the parameter is really a pointer; the caller has to
// keep the array at the size the library expects.
void ScreenDrawing::DrawMultipleChoiceAC(int x, int y, const char* const texts[8], int font, int adjust, int frame,
                                         int bgColor, int textColor, int right, int bottom, int style, int cells)
{
    ::DrawMultipleChoiceAC(x, y, right, bottom, font, cells, adjust, texts, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawMultipleChoiceA(int x, int y, const char* const texts[8], int font, int adjust, int frame,
                                        int right, int bottom, int style, int cells)
{
    ::DrawMultipleChoiceA(x, y, right, bottom, screenTextAttr(font), cells, adjust, texts, frame, style);
}

// No text comes with this object, so the position count is the only length and goes to the library
// unchanged.
void ScreenDrawing::DrawAsciiAC(int x, int y, int font, int positions, int adjust, int frame, int bgColor,
                                int textColor, int right, int bottom, int style)
{
    ::DrawAsciiAC(x, y, right, bottom, font, positions, adjust, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawAsciiA(int x, int y, int font, int positions, int adjust, int frame, int right, int bottom,
                               int style)
{
    ::DrawAsciiA(x, y, right, bottom, screenTextAttr(font), positions, adjust, frame, style);
}

// The table number selects what is shown, and the unnamed text argument is ignored. The entry has
// no style parameter, so a fixed 0 is passed.
void ScreenDrawing::DrawLibTextA(int x, int y, int table, int positions, int font, const char*, int frame, int adjust,
                                 int right, int bottom)
{
    ::DrawLibTextA(x, y, right, bottom, screenTextAttr(font), positions, adjust, table, frame, 0);
}

void ScreenDrawing::DrawLibTextAC(int x, int y, int table, int positions, int font, int frame, int adjust, int bgColor,
                                  int textColor, int right, int bottom, int style)
{
    ::DrawLibTextAC(x, y, right, bottom, font, positions, adjust, table, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawAlarmBannerAC(int x, int y, int font, int length, int frame, int bgColor, int right, int bottom,
                                      int style)
{
    ::DrawAlarmBannerAC(x, y, right, bottom, font, length, frame, bgColor, style);
}

void ScreenDrawing::DrawAlarmBannerA(int x, int y, int font, int length, int frame, int right, int bottom, int style)
{
    ::DrawAlarmBannerA(x, y, right, bottom, screenTextAttr(font), length, frame, style);
}

// The fixed 0 between ampm and the frame fills a library argument for which the entry has no
// parameter.
void ScreenDrawing::DrawDigitalClockAC(int x, int y, int weekday, int date, int time, int ampm, int font, int frame,
                                       int bgColor, int textColor, int right, int bottom, int style)
{
    ::DrawDigitalClockAC(x, y, right, bottom, font, weekday, date, time, ampm, 0, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawDigitalClockA(int x, int y, int weekday, int date, int time, int ampm, int font, int frame,
                                      int right, int bottom, int style)
{
    ::DrawDigitalClockA(x, y, right, bottom, screenTextAttr(font), weekday, date, time, ampm, 0, frame, style);
}

// Offset arrives before gain and the two are exchanged for the helper: offset 5 and gain 2 become
// scale 2 and offset 5. Both are float, so a slip here would go unnoticed by the compiler. The
// mode becomes the format's type.
void ScreenDrawing::DrawAnaNumericAC(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                     float offset, float gain, int frame, int bgColor, int textColor, int right,
                                     int bottom, int style, int mode)
{
    ::DrawAnaNumericAC(x, y, right, bottom, font, screenTextValue(positions, decimals, mode, gain, offset), zeroFill,
                       centre, frame, bgColor, textColor, style);
}

void ScreenDrawing::DrawAnaNumericA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                    float offset, float gain, int frame, int right, int bottom, int style, int mode)
{
    ::DrawAnaNumericA(x, y, right, bottom, screenTextAttr(font),
                      screenTextValue(positions, decimals, mode, gain, offset), zeroFill, centre, frame, style);
}

// This entry is given a width and height, while the library takes the last pixel included, hence
// the minus one: x 10 and width 100 give a right edge of 109. Of the scaling arguments only the
// two doubles are used; the unnamed floats are ignored.
void ScreenDrawing::DrawNumericTableAC(int x, int y, int font, const char*, int width, int height, int positions,
                                       int decimals, int zeroFill, int centre, float, float, double gain, double offset,
                                       int bgColor, int textColor, int columns, int rows, int direction, int,
                                       int tableFrame)
{
    NumericTableA t;
    // The type is fixed at 0 because the table entries receive no mode.
    t.format = screenTextValue(positions, decimals, 0, gain, offset);
    t.zeroFill = zeroFill;
    t.align = centre;
    t.columns = columns;
    t.rows = rows;
    t.orientation = direction;
    ::DrawNumericTableAC(x, y, x + width - 1, y + height - 1, font, t, tableFrame, bgColor, textColor, 0);
}

// Right and bottom arrive as edges already, so nothing is subtracted as in DrawNumericTableAC. Its
// offset also comes before its gain, and they are exchanged for the helper.
void ScreenDrawing::DrawNumericTableA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                      float offset, float gain, int, int columns, int rows, int direction,
                                      int tableFrame, int right, int bottom, int style)
{
    NumericTableA t;
    t.format = screenTextValue(positions, decimals, 0, gain, offset);
    t.zeroFill = zeroFill;
    t.align = centre;
    t.columns = columns;
    t.rows = rows;
    t.orientation = direction;
    ::DrawNumericTableA(x, y, right, bottom, screenTextAttr(font), t, tableFrame, style);
}

// Two flags become one, true only when both are nonzero: keys 1 with touch 0 gives false.
void ScreenDrawing::DrawCmdPromptAC(int x, int y, const char* text, int font, int rows, int columns, int scrollLines,
                                    int frame, int bgColor, int textColor, int keys, int touch)
{
    ::DrawCmdPromptAC(x, y, text, font, rows, columns, scrollLines, frame, bgColor, textColor, keys && touch);
}

void ScreenDrawing::DrawCmdPromptA(int x, int y, const char* text, int font, int rows, int columns, int scrollLines,
                                   int frame)
{
    ::DrawCmdPromptA(x, y, text, screenTextAttr(font), rows, columns, scrollLines, frame);
}

void ScreenDrawing::DrawSystemMonitorFrame(int x, int y, int style, int bgColor, int textColor, int rows, const char*,
                                           int fullScreen, int rightMargin)
{
    ::DrawSystemMonitorFrame(x, y, style, bgColor, textColor, rows, fullScreen, rightMargin);
}

void ScreenDrawing::DrawKeyBoxA(int left, int top, int right, int positions, int bgColor)
{
    // Despite the method's name, the model decides the variant: more than two display colours
    // selects the colour routine. With two or fewer, or with no current model, the grey one runs
    // and bgColor is dropped. The null test must stay ahead of the colour count query.
    RenderModel* model = GetCurrentRenderModel();
    if (model && model->GetDisplayColorCount() > 2)
        ::DrawKeyBoxAC(left, top, right, positions, bgColor);
    else
        ::DrawKeyBoxA(left, top, right, positions);
}

void ScreenDrawing::DrawTouchKeyAC(int left, int top, int right, int bottom, int bgColor, int textColor, int buttonType,
                                   const char* symbol, const char* const texts[5], int font, int adjust,
                                   int symbolPosition, int textPosition)
{
    TouchKeyAC key;
    key.color = bgColor;
    // Circular keys are round, rectangular ones 3-D buttons, invisible
    // ones a frame.
    key.shape = buttonType == 1 ? 2 : buttonType == 2 ? 1 : 0;
    // A negative position means no symbol, and the library then gets null even if the caller
    // passed one.
    key.symbol = symbolPosition >= 0 ? symbol : nullptr;
    key.symbolAlign = symbolPosition;
    // A negative text position or a null array copies no texts at all; both are tested before the
    // first element is read. Otherwise all five entries are copied, so the array must hold five.
    for (int i = 0; i < 5 && textPosition >= 0 && texts; ++i)
        key.texts[i] = texts[i];
    key.fg = textColor;
    key.font = font;
    // The text position goes into align and the adjustment into textAlign, so the field names do
    // not match the parameter names one to one.
    key.align = textPosition;
    key.textAlign = adjust;
    ::DrawTouchKeyAC(left, top, right, bottom, key);
}

void ScreenDrawing::DrawKeyFieldA(int key, int row, const char* text, int) { ::DrawKeyFieldA(key, row, text); }
