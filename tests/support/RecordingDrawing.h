/*
 * Turns the drawing calls made while an instance is alive into comparable text lines, and answers
 * size and layout queries from values held in public fields. A drawing override passes its
 * arguments to record, recordInts or recordItems, which build one line and append it to calls. The
 * width and pattern setters also store the value that the matching getters later return. Layout
 * overrides fill their output references from the inset arrays, the area arrays or a callback, so
 * a test sets those before the preview runs and reads calls afterwards.
 */
#pragma once
// A terminal drawing that records every call as a line of text ("name(a,
// b, ...)", reals as "%g") and keeps the libraries' current line widths
// and dash pattern, so that a test sees what a preview drew and what it
// left behind. Installed for its lifetime. Its layouts are fixed rules a
// test can change: a trend's plot area is its rectangle inset by fixed
// margins, a dial's box the square around its circle (4 more on every side
// when framed); its polar points are library B's.

#include "platform/base/CString.h"
#include "render/DrawLibBGeometry.h"
#include "render/TerminalDrawing.h"
#include "render/TerminalFonts.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A recorded line lists the inputs in the order of the override's own parameters and leaves output
// references out, so an expected string can be written straight from the signature. That order
// differs between related calls: some take tic before division, others division before tic.
// PolarPointB, DrawSymbol and DrawScreenText depart from the plain pattern, as noted at each.
class RecordingDrawing : public TerminalDrawing {
public:
    // The initializer reads the installed drawing before the body replaces it. In the other order
    // m_previous would hold this object itself, and the destructor would leave a pointer to a dead
    // recorder installed.
    RecordingDrawing() : m_previous(GetTerminalDrawing()) { SetTerminalDrawing(this); }
    // Nested recorders have to end in reverse order of creation. With an outer and an inner one,
    // the inner reinstalls the outer, then the outer reinstalls the original. If the outer died
    // first, the inner would later install a pointer to a destroyed object.
    ~RecordingDrawing() override { SetTerminalDrawing(m_previous); }
    // A copy would carry the same m_previous, and its destructor would reinstall that drawing
    // while the first recorder is still meant to be active, so copying and assigning are ruled
    // out.
    RecordingDrawing(const RecordingDrawing&) = delete;
    RecordingDrawing& operator=(const RecordingDrawing&) = delete;

    // The drawing calls (the getters are not recorded).
    std::vector<std::string> calls;
    // These start from fixed values, not from the state of the drawing that was installed before.
    // A preview that reads widthB as 1, sets 3 and then sets 1 again ends with widthB at 1 and two
    // SetLineWidthB lines in calls, so both the restored state and the way to it can be checked.
    int patternB = 0, widthB = 1, widthA = 1, width = 1;
    // The trend's plot area: the rectangle inset by these (left, top,
    // right, bottom), or no area.
    int trendInset[4] = {20, 3, 20, 8};
    // Consulted by LayoutTrendB alone. LayoutTrendAC and LayoutTrendA return nothing, so they fill
    // in an area whatever this flag says.
    bool trendLayoutFails = false;
    // Shared by the speedometer layouts: LayoutSpeedometerB tests it directly, the AC and A forms
    // through dialBox. When set they return 0 and leave the output references as the caller had
    // them.
    bool dialLayoutFails = false;
    // The arguments of the last trend layout asked.
    std::string lastTrendLayout;

    int GetLinePatternB() override { return patternB; }
    // record returns its third argument, so one expression logs the call and stores the new value.
    // Setting a value that is already current still adds a line, which lets a test notice
    // redundant sets. The width setters below work the same way.
    void SetLinePatternB(int p) override { patternB = record("SetLinePatternB", {double(p)}, p); }
    int GetLineWidthB() override { return widthB; }
    void SetLineWidthB(int w) override { widthB = record("SetLineWidthB", {double(w)}, w); }
    void DrawLineB(int x1, int y1, int x2, int y2) override
    {
        // The factor 1.0 makes each int a double. Inside a braced list of doubles an int variable
        // would be a narrowing conversion, which the language rejects. The result reads like
        // DrawLineB(1,2,3,4), with no space after the commas.
        record("DrawLineB", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2});
    }
    void DrawRectangleB(int x1, int y1, int x2, int y2) override
    {
        record("DrawRectangleB", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2});
    }
    void FillBoxB(int x1, int y1, int x2, int y2) override
    {
        record("FillBoxB", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2});
    }
    void DrawEllipseB(int cx, int cy, int r, float a) override
    {
        // A float widens to double without narrowing, so a needs no factor. A ratio of 0.5 is
        // written as 0.5 and one of 1 as plain 1, without decimals.
        record("DrawEllipseB", {1.0 * cx, 1.0 * cy, 1.0 * r, a});
    }
    void FillEllipseB(int cx, int cy, int r, float a) override
    {
        record("FillEllipseB", {1.0 * cx, 1.0 * cy, 1.0 * r, a});
    }
    void DrawArcB(int cx, int cy, int r, int s, int e, float a) override
    {
        record("DrawArcB", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * s, 1.0 * e, a});
    }

    // Texts are recorded in double quotes.
    void DrawFontTextB(int x, int y, const char* text, int font) override
    {
        // Calls that carry a text go through recordItems with ready-made strings, since record
        // takes numbers alone. The text is copied while the call runs, so the caller may reuse its
        // buffer afterwards.
        recordItems("DrawFontTextB", {num(x), num(y), quoted(text), num(font)});
    }
    void DrawDigTextB(int x, int y, const char* off, const char* on, int font, int centre, int frame) override
    {
        // Both state texts are quoted separately, off before on, so an exchange of the two shows
        // up in the line.
        recordItems("DrawDigTextB", {num(x), num(y), quoted(off), quoted(on), num(font), num(centre), num(frame)});
    }
    void DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame) override
    {
        recordItems("DrawJumpB", {num(x), num(y), num(font), num(positions), num(centre), quoted(text), num(frame)});
    }
    void DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame) override
    {
        // The list is built step by step because the texts come from an array. The line holds x
        // and y, then the eight texts, then font, adjust and frame: 13 items in all.
        std::vector<std::string> items = {num(x), num(y)};
        // All eight slots are read whatever they hold, so the array must have eight entries. A
        // null entry is allowed and appears as "(null)", which keeps the later items at fixed
        // positions.
        for (int i = 0; i < 8; ++i)
            items.push_back(quoted(texts[i]));
        for (int v : {font, adjust, frame})
            items.push_back(num(v));
        recordItems("DrawMultipleChoiceB", items);
    }
    void DrawAsciiB(int x, int y, int font, int positions, int centre, int frame) override
    {
        recordItems("DrawAsciiB", {num(x), num(y), num(font), num(positions), num(centre), num(frame)});
    }
    void DrawLibTextA(int x, int y, int table, int positions, int font, const char* fontText, int frame, int adjust,
                      int right, int bottom) override
    {
        recordItems("DrawLibTextA", {num(x), num(y), num(table), num(positions), num(font), quoted(fontText),
                                     num(frame), num(adjust), num(right), num(bottom)});
    }
    void DrawColorTextC(int x, int y, const char* text, int font, int bg, int fg) override
    {
        recordItems("DrawColorTextC", {num(x), num(y), quoted(text), num(font), num(bg), num(fg)});
    }
    void DrawFontTextA(int x, int y, const char* text, int font) override
    {
        recordItems("DrawFontTextA", {num(x), num(y), quoted(text), num(font)});
    }
    void DrawTextBoxAC(int x, int y, int font, int length, int adjust, const char* text, int frame, int bg, int fg,
                       int right, int bottom, int style, int framePass) override
    {
        recordItems("DrawTextBoxAC", {num(x), num(y), num(font), num(length), num(adjust), quoted(text), num(frame),
                                      num(bg), num(fg), num(right), num(bottom), num(style), num(framePass)});
    }
    void DrawTextBoxA(int x, int y, int font, int length, int adjust, const char* text, int frame, int right,
                      int bottom, int style, int framePass) override
    {
        recordItems("DrawTextBoxA", {num(x), num(y), num(font), num(length), num(adjust), quoted(text), num(frame),
                                     num(right), num(bottom), num(style), num(framePass)});
    }
    void DrawDigTextAC(int x, int y, const char* off, const char* on, int font, int adjust, int frame, int bg, int fg,
                       int right, int bottom, int style, int cells) override
    {
        recordItems("DrawDigTextAC", {num(x), num(y), quoted(off), quoted(on), num(font), num(adjust), num(frame),
                                      num(bg), num(fg), num(right), num(bottom), num(style), num(cells)});
    }
    void DrawDigTextA(int x, int y, const char* off, const char* on, int font, int adjust, int frame, int right,
                      int bottom, int style, int cells) override
    {
        recordItems("DrawDigTextA", {num(x), num(y), quoted(off), quoted(on), num(font), num(adjust), num(frame),
                                     num(right), num(bottom), num(style), num(cells)});
    }
    void DrawJumpAC(int x, int y, int font, int positions, int adjust, const char* text, int frame, int bg, int fg,
                    int right, int bottom, int style, int cells) override
    {
        recordItems("DrawJumpAC", {num(x), num(y), num(font), num(positions), num(adjust), quoted(text), num(frame),
                                   num(bg), num(fg), num(right), num(bottom), num(style), num(cells)});
    }
    void DrawJumpA(int x, int y, int font, int positions, int adjust, const char* text, int frame, int right,
                   int bottom, int style, int cells) override
    {
        recordItems("DrawJumpA", {num(x), num(y), num(font), num(positions), num(adjust), quoted(text), num(frame),
                                  num(right), num(bottom), num(style), num(cells)});
    }
    void DrawMultipleChoiceAC(int x, int y, const char* const texts[8], int font, int adjust, int frame, int bg, int fg,
                              int right, int bottom, int style, int cells) override
    {
        // Same layout as the B form with more numbers behind the texts: 2 coordinates, 8 texts and
        // 9 numbers give 19 items, the first text being item 3.
        std::vector<std::string> items = {num(x), num(y)};
        for (int i = 0; i < 8; ++i)
            items.push_back(quoted(texts[i]));
        for (int v : {font, adjust, frame, bg, fg, right, bottom, style, cells})
            items.push_back(num(v));
        recordItems("DrawMultipleChoiceAC", items);
    }
    void DrawMultipleChoiceA(int x, int y, const char* const texts[8], int font, int adjust, int frame, int right,
                             int bottom, int style, int cells) override
    {
        std::vector<std::string> items = {num(x), num(y)};
        for (int i = 0; i < 8; ++i)
            items.push_back(quoted(texts[i]));
        // The list matches the AC form without bg and fg, so a line here has 17 items where that
        // one has 19.
        for (int v : {font, adjust, frame, right, bottom, style, cells})
            items.push_back(num(v));
        recordItems("DrawMultipleChoiceA", items);
    }
    void DrawAsciiAC(int x, int y, int font, int positions, int adjust, int frame, int bg, int fg, int right,
                     int bottom, int style) override
    {
        recordItems("DrawAsciiAC", {num(x), num(y), num(font), num(positions), num(adjust), num(frame), num(bg),
                                    num(fg), num(right), num(bottom), num(style)});
    }
    void DrawAsciiA(int x, int y, int font, int positions, int adjust, int frame, int right, int bottom,
                    int style) override
    {
        recordItems("DrawAsciiA", {num(x), num(y), num(font), num(positions), num(adjust), num(frame), num(right),
                                   num(bottom), num(style)});
    }

    void DrawAlarmBannerB(int x, int y, int font, int length) override
    {
        // This form goes through record and its "%g" while the two below use recordInts. Up to six
        // digits the text is the same; 1234567 would read 1.23457e+06 here and 1234567 there.
        record("DrawAlarmBannerB", {1.0 * x, 1.0 * y, 1.0 * font, 1.0 * length});
    }
    void DrawAlarmBannerAC(int x, int y, int font, int length, int frame, int bgColor, int right, int bottom,
                           int style) override
    {
        // recordInts writes whole numbers with all their digits, so a large bgColor is not rounded
        // in the line.
        recordInts("DrawAlarmBannerAC", {x, y, font, length, frame, bgColor, right, bottom, style});
    }
    void DrawAlarmBannerA(int x, int y, int font, int length, int frame, int right, int bottom, int style) override
    {
        recordInts("DrawAlarmBannerA", {x, y, font, length, frame, right, bottom, style});
    }

    int LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels, int& left,
                     int& top, int& right, int& bottom) override
    {
        // The request is kept here and not added to calls, so a trend layout query does not
        // disturb the expected sequence of drawing lines. Each query overwrites the one before,
        // and it is stored before the failure test, so a refused query can be inspected too.
        lastTrendLayout = format("LayoutTrendB", {1.0 * minValue, 1.0 * maxValue, 1.0 * axes, 1.0 * x1, 1.0 * y1,
                                                  1.0 * x2, 1.0 * y2, 1.0 * shortLabels});
        // The four references are left untouched on failure, so a caller that ignores the result
        // would go on with whatever it had in them.
        if (trendLayoutFails)
            return 0;
        // With the default insets a rectangle of 0, 0, 200, 100 gives left 20, top 3, right 180
        // and bottom 92. Nothing is clamped: a rectangle narrower than 40 comes back with right
        // below left.
        left = x1 + trendInset[0];
        top = y1 + trendInset[1];
        right = x2 - trendInset[2];
        bottom = y2 - trendInset[3];
        return 1;
    }
    void DrawTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int pl, int pt, int pr,
                    int pb, long range, long division, long tic, int scaleDivision, int scaleTic,
                    int shortLabels) override
    {
        // The three long values also pass through double and "%g", so they keep six significant
        // digits. A range of 86400000 is written as 8.64e+07, and two ranges that differ further
        // down give the same text.
        record("DrawTrendB", {1.0 * minValue, 1.0 * maxValue, 1.0 * axes, 1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2,
                              1.0 * pl, 1.0 * pt, 1.0 * pr, 1.0 * pb, 1.0 * range, 1.0 * division, 1.0 * tic,
                              1.0 * scaleDivision, 1.0 * scaleTic, 1.0 * shortLabels});
    }
    // The fourth parameter has no name because it does not affect the box. This layout adds
    // nothing to calls, unlike the AC and A speedometer layouts, which record themselves before
    // they answer.
    int LayoutSpeedometerB(int cx, int cy, int r, int, int frame, int& left, int& top, int& right, int& bottom) override
    {
        if (dialLayoutFails)
            return 0;
        // For centre 100, 80 and r 30 the framed box is 66, 46, 134, 114. Without a frame it is
        // 70, 50, 130, 110.
        const int f = frame ? 4 : 0;
        left = cx - r - f;
        top = cy - r - f;
        right = cx + r + f;
        bottom = cy + r + f;
        return 1;
    }
    void PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw) override
    {
        // Both offsets are added to the centre, so the direction in which angles turn on the
        // screen follows from the signs that MulCosB and MulSinB return. The outputs are filled
        // whether or not draw is set.
        x = cx + MulCosB(r, a);
        y = cy + MulSinB(r, a);
        // A pure calculation leaves no trace in calls. When a line is recorded it holds the centre
        // and the computed end point, not r and a, so a test compares where the stroke ends.
        if (draw)
            record("PolarPointB", {1.0 * cx, 1.0 * cy, 1.0 * x, 1.0 * y});
    }
    void DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep, double minValue,
                          double maxValue, double scaleDivision, double scaleTic, int frame) override
    {
        // The scale values are doubles already and go in as they are. Here the division comes
        // before the tic, as in DrawSpeedometerAC and DrawSpeedometerA.
        record("DrawSpeedometerB", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * left, 1.0 * top, 1.0 * right, 1.0 * bottom,
                                    1.0 * sweep, minValue, maxValue, scaleDivision, scaleTic, 1.0 * frame});
    }

    void DrawAnalogClockB(int cx, int cy, int r, int frame) override
    {
        record("DrawAnalogClockB", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * frame});
    }
    void DrawAnalogClockAC(int cx, int cy, int r, int seconds, int frame, int bg, int scale, int hand,
                           int force) override
    {
        recordInts("DrawAnalogClockAC", {cx, cy, r, seconds, frame, bg, scale, hand, force});
    }
    void DrawClockDialA(int cx, int cy, int r, int seconds, int frame, int mode) override
    {
        recordInts("DrawClockDialA", {cx, cy, r, seconds, frame, mode});
    }
    void DrawClockHandsA(int x, int y, int r, int seconds, int hour, int minute, int second, int state, int force,
                         int frame) override
    {
        recordInts("DrawClockHandsA", {x, y, r, seconds, hour, minute, second, state, force, frame});
    }
    void DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame) override
    {
        recordInts("DrawDigitalClockB", {x, y, weekday, date, time, font, frame});
    }
    void DrawDigitalClockAC(int x, int y, int weekday, int date, int time, int ampm, int font, int frame, int bg,
                            int text, int right, int bottom, int style) override
    {
        recordInts("DrawDigitalClockAC",
                   {x, y, weekday, date, time, ampm, font, frame, bg, text, right, bottom, style});
    }
    void DrawDigitalClockA(int x, int y, int weekday, int date, int time, int ampm, int font, int frame, int right,
                           int bottom, int style) override
    {
        recordInts("DrawDigitalClockA", {x, y, weekday, date, time, ampm, font, frame, right, bottom, style});
    }
    void DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                         float gain, int frame) override
    {
        // The offset precedes the gain in the three DrawAnaNumeric lines. DrawNumericTableAC has
        // them the other way round, so expected strings cannot be copied between the two without
        // care.
        record("DrawAnaNumericB", {1.0 * x, 1.0 * y, 1.0 * font, 1.0 * positions, 1.0 * decimals, 1.0 * zeroFill,
                                   1.0 * centre, offset, gain, 1.0 * frame});
    }
    void DrawAnaNumericAC(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                          float gain, int frame, int bg, int text, int right, int bottom, int style, int mode) override
    {
        record("DrawAnaNumericAC",
               {1.0 * x, 1.0 * y, 1.0 * font, 1.0 * positions, 1.0 * decimals, 1.0 * zeroFill, 1.0 * centre, offset,
                gain, 1.0 * frame, 1.0 * bg, 1.0 * text, 1.0 * right, 1.0 * bottom, 1.0 * style, 1.0 * mode});
    }
    void DrawAnaNumericA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                         float gain, int frame, int right, int bottom, int style, int mode) override
    {
        record("DrawAnaNumericA",
               {1.0 * x, 1.0 * y, 1.0 * font, 1.0 * positions, 1.0 * decimals, 1.0 * zeroFill, 1.0 * centre, offset,
                gain, 1.0 * frame, 1.0 * right, 1.0 * bottom, 1.0 * style, 1.0 * mode});
    }
    void DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                       float tic, float division, int direction, int indicator, int realScale) override
    {
        record("DrawBarGraphB", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * box, 1.0 * scale, 1.0 * frame, min,
                                 max, tic, division, 1.0 * direction, 1.0 * indicator, 1.0 * realScale});
    }
    // The bar graph layouts answer barLayout for the rectangle (the
    // rectangle itself with font 0 when it is not set).
    std::function<int(int x, int y, int right, int bottom, int& bl, int& bt, int& br, int& bb, int& font)> barLayout;
    int LayoutBarGraphAC(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                         float division, int direction, int indicator, int& bl, int& bt, int& br, int& bb,
                         int& font) override
    {
        // The query is logged before layout answers it. If a barLayout callback draws something,
        // those lines therefore follow this one. The area and font that come back are not in the
        // line.
        record("LayoutBarGraphAC", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * scale, 1.0 * frame, min, max,
                                    division, 1.0 * direction, 1.0 * indicator});
        return layout(x, y, right, bottom, bl, bt, br, bb, font);
    }
    int LayoutBarGraphA(int x, int y, int right, int bottom, int scale, int frame, float min, float max, float division,
                        int direction, int indicator, int& bl, int& bt, int& br, int& bb, int& font) override
    {
        record("LayoutBarGraphA", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * scale, 1.0 * frame, min, max,
                                   division, 1.0 * direction, 1.0 * indicator});
        // The AC and A layouts share one answer, so a test sets barLayout once for both.
        return layout(x, y, right, bottom, bl, bt, br, bb, font);
    }
    void DrawBarGraphAC(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                        float tic, float division, int direction, int bl, int bt, int br, int bb, int font, int bg,
                        int scaleColor) override
    {
        // The bl to bb and font arguments are what the preview passes on, normally from the layout
        // call. Comparing them with the layout's answer shows whether the preview carried the area
        // through unchanged.
        record("DrawBarGraphAC", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * box, 1.0 * scale, 1.0 * frame, min,
                                  max, tic, division, 1.0 * direction, 1.0 * bl, 1.0 * bt, 1.0 * br, 1.0 * bb,
                                  1.0 * font, 1.0 * bg, 1.0 * scaleColor});
    }
    void DrawBarGraphA(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                       float tic, float division, int direction, int bl, int bt, int br, int bb, int font) override
    {
        record("DrawBarGraphA",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * box, 1.0 * scale, 1.0 * frame, min, max, tic,
                division, 1.0 * direction, 1.0 * bl, 1.0 * bt, 1.0 * br, 1.0 * bb, 1.0 * font});
    }

    // VU meters, sliders, speedometers and trends. The VU dial and the
    // slider's groove are the rectangle inset by these (left, top, right,
    // bottom) with font layoutFont; a K-series dial box is the square of
    // the dial (4 more on every side when framed); a trend's curve area the
    // rectangle inset by trendInset, with font layoutFont.
    int vuInset[4] = {11, 11, 11, 9};
    // Used by LayoutSliderB at all times and by the AC and A slider layouts while sliderLayout is
    // empty. A rectangle of 0, 0, 100, 40 gives a groove of 10, 5, 90, 35.
    int sliderInset[4] = {10, 5, 10, 5};
    // The answer of ScrGetPixel for any position. Recorded pixels and boxes do not change it, so a
    // test that needs a certain background sets it by hand.
    int pixelColor = 0;
    void DrawScaleB(int l, int t, int r, int b, int o, int min, int max, int tic, int div) override
    {
        recordInts("DrawScaleB", {l, t, r, b, o, min, max, tic, div});
    }
    void DrawScaleFloatB(int l, int t, int r, int b, int o, float min, float max, float tic, float div) override
    {
        record("DrawScaleFloatB", {1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b, 1.0 * o, min, max, tic, div});
    }
    void DrawSliderKnobB(int l, int t, int r, int b, int vertical) override
    {
        recordInts("DrawSliderKnobB", {l, t, r, b, vertical});
    }
    void DrawFrame3DB(int l, int t, int r, int b) override { recordInts("DrawFrame3DB", {l, t, r, b}); }
    void LayoutVUMeterB(int x, int y, int right, int bottom, int& dl, int& dt, int& dr, int& db, int frame, float min,
                        float max) override
    {
        record("LayoutVUMeterB", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * frame, min, max});
        // With the default insets 0, 0, 100, 60 becomes 11, 11, 89, 51. The frame and the scale
        // limits are recorded but do not move the dial, so it stays predictable when a test varies
        // them.
        inset(vuInset, x, y, right, bottom, dl, dt, dr, db);
    }
    void DrawVUMeterB(int x, int y, int right, int bottom, int dl, int dt, int dr, int db, int frame, float min,
                      float max, float tic, float div, int log, int one, int real) override
    {
        record("DrawVUMeterB", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * dl, 1.0 * dt, 1.0 * dr, 1.0 * db,
                                1.0 * frame, min, max, tic, div, 1.0 * log, 1.0 * one, 1.0 * real});
    }
    void LayoutVUMeterAC(int x, int y, int right, int bottom, int& dl, int& dt, int& dr, int& db, int frame, float min,
                         float max, float div, int& font) override
    {
        record("LayoutVUMeterAC", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * frame, min, max, div});
        inset(vuInset, x, y, right, bottom, dl, dt, dr, db);
        // Unlike the B form, this one also has a font to answer. It comes from the field and does
        // not depend on the size of the rectangle.
        font = layoutFont;
    }
    void LayoutVUMeterA(int x, int y, int right, int bottom, int& dl, int& dt, int& dr, int& db, int frame, float min,
                        float max, float div, int& font) override
    {
        record("LayoutVUMeterA", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * frame, min, max, div});
        inset(vuInset, x, y, right, bottom, dl, dt, dr, db);
        font = layoutFont;
    }
    void DrawVUMeterAC(int x, int y, int right, int bottom, int dl, int dt, int dr, int db, int frame, float min,
                       float max, float tic, float div, int one, int real, int font, int bg, int scale,
                       int needle) override
    {
        record("DrawVUMeterAC",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * dl, 1.0 * dt, 1.0 * dr, 1.0 * db, 1.0 * frame, min,
                max, tic, div, 1.0 * one, 1.0 * real, 1.0 * font, 1.0 * bg, 1.0 * scale, 1.0 * needle});
    }
    void DrawVUMeterA(int x, int y, int right, int bottom, int dl, int dt, int dr, int db, int frame, float min,
                      float max, float tic, float div, int one, int real, int font) override
    {
        record("DrawVUMeterA", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * dl, 1.0 * dt, 1.0 * dr, 1.0 * db,
                                1.0 * frame, min, max, tic, div, 1.0 * one, 1.0 * real, 1.0 * font});
    }
    void LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, float min, float max, float div,
                       int& l, int& t, int& r, int& b) override
    {
        record("LayoutSliderB",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * frame, 1.0 * direction, min, max, div});
        // This form does not look at sliderLayout; a test that wants another groove here changes
        // sliderInset.
        inset(sliderInset, x, y, right, bottom, l, t, r, b);
    }
    void DrawSliderB(int x, int y, int right, int bottom, int l, int t, int r, int b, float min, float max, float tic,
                     float div, int direction, int frame, int one, int real) override
    {
        record("DrawSliderB", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b, min,
                               max, tic, div, 1.0 * direction, 1.0 * frame, 1.0 * one, 1.0 * real});
    }
    // The K-series slider layouts answer sliderLayout for the rectangle
    // when it is set.
    std::function<void(int x, int y, int right, int bottom, int& l, int& t, int& r, int& b)> sliderLayout;
    void LayoutSliderAC(int x, int y, int right, int bottom, int& l, int& t, int& r, int& b, int& font, float min,
                        float max, int direction, float div, int frame) override
    {
        record("LayoutSliderAC",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, min, max, 1.0 * direction, div, 1.0 * frame});
        // The font is part of the answer here, which LayoutSliderB does not have, so both K-series
        // forms go through the shared helper instead of calling inset directly.
        layoutSlider(x, y, right, bottom, l, t, r, b, font);
    }
    void LayoutSliderA(int x, int y, int right, int bottom, int& l, int& t, int& r, int& b, int& font, float min,
                       float max, int direction, float div, int frame) override
    {
        record("LayoutSliderA",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, min, max, 1.0 * direction, div, 1.0 * frame});
        layoutSlider(x, y, right, bottom, l, t, r, b, font);
    }
    void DrawSliderAC(int x, int y, int right, int bottom, int l, int t, int r, int b, int font, float min, float max,
                      float tic, float div, int direction, int frame, int one, int bg, int scale, int button) override
    {
        record("DrawSliderAC",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b, 1.0 * font, min, max,
                tic, div, 1.0 * direction, 1.0 * frame, 1.0 * one, 1.0 * bg, 1.0 * scale, 1.0 * button});
    }
    void DrawSliderA(int x, int y, int right, int bottom, int l, int t, int r, int b, int font, float min, float max,
                     float tic, float div, int direction, int frame, int one) override
    {
        record("DrawSliderA", {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b,
                               1.0 * font, min, max, tic, div, 1.0 * direction, 1.0 * frame, 1.0 * one});
    }
    int LayoutSpeedometerAC(int left, int top, int r, int angle, int frame, int& bl, int& bt, int& br, int& bb,
                            int& font, int needle) override
    {
        // Recorded before the failure flag is looked at, so a refused layout still shows up in
        // calls. The angle and needle values are logged without affecting the box.
        record("LayoutSpeedometerAC", {1.0 * left, 1.0 * top, 1.0 * r, 1.0 * angle, 1.0 * frame, 1.0 * needle});
        // Here left and top are the corner of the dial's square, whereas LayoutSpeedometerB starts
        // from the centre. The helper therefore adds twice r to reach the far side.
        return dialBox(left, top, r, frame, bl, bt, br, bb, font);
    }
    int LayoutSpeedometerA(int left, int top, int r, int angle, int frame, int& bl, int& bt, int& br, int& bb,
                           int& font) override
    {
        record("LayoutSpeedometerA", {1.0 * left, 1.0 * top, 1.0 * r, 1.0 * angle, 1.0 * frame});
        return dialBox(left, top, r, frame, bl, bt, br, bb, font);
    }
    void DrawSpeedometerAC(int cx, int cy, int bl, int bt, int br, int bb, int r, int angle, float min, float max,
                           float div, float tic, int frame, int one, int one2, int font, int bg, int scale, int needle,
                           int bar1, int bar2, int bar3, float v1, float v2, int indicator) override
    {
        // The line has 25 items. The two float values v1 and v2 are items 23 and 24, behind the
        // three bars and before the indicator.
        record("DrawSpeedometerAC", {1.0 * cx,   1.0 * cy,   1.0 * bl,    1.0 * bt,     1.0 * br,
                                     1.0 * bb,   1.0 * r,    1.0 * angle, min,          max,
                                     div,        tic,        1.0 * frame, 1.0 * one,    1.0 * one2,
                                     1.0 * font, 1.0 * bg,   1.0 * scale, 1.0 * needle, 1.0 * bar1,
                                     1.0 * bar2, 1.0 * bar3, v1,          v2,           1.0 * indicator});
    }
    void DrawSpeedometerA(int cx, int cy, int bl, int bt, int br, int bb, int r, int angle, float min, float max,
                          float div, float tic, int frame, int one, int one2, int font) override
    {
        record("DrawSpeedometerA", {1.0 * cx, 1.0 * cy, 1.0 * bl, 1.0 * bt, 1.0 * br, 1.0 * bb, 1.0 * r, 1.0 * angle,
                                    min, max, div, tic, 1.0 * frame, 1.0 * one, 1.0 * one2, 1.0 * font});
    }
    void LayoutTrendAC(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& at, int& al,
                       int& ab, int& ar, int shortTime, int frame, float step, int& font, int touch,
                       long range) override
    {
        // Inputs are written as the caller passes them: top, left, bottom, right. A line for top
        // 10, left 0, bottom 110, right 200 holds 10,0,110,200 and not the usual left, top order.
        record("LayoutTrendAC", {yMin, yMax, 1.0 * scale, 1.0 * top, 1.0 * left, 1.0 * bottom, 1.0 * right,
                                 1.0 * shortTime, 1.0 * frame, step, 1.0 * touch, 1.0 * range});
        // The helper works in left, top, right, bottom order, so both the inputs and the outputs
        // are reordered here. For the rectangle above, the result is al 20, at 13, ar 180 and ab
        // 102. Passing the parameters straight through would mix up horizontal and vertical
        // insets.
        inset(trendInset, left, top, right, bottom, al, at, ar, ab);
        font = layoutFont;
    }
    void LayoutTrendA(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& at, int& al,
                      int& ab, int& ar, int shortTime, int frame, float step, int& font) override
    {
        record("LayoutTrendA", {yMin, yMax, 1.0 * scale, 1.0 * top, 1.0 * left, 1.0 * bottom, 1.0 * right,
                                1.0 * shortTime, 1.0 * frame, step});
        inset(trendInset, left, top, right, bottom, al, at, ar, ab);
        font = layoutFont;
    }
    void DrawTrendAC(int x, int y, int right, int bottom, int al, int at, int ar, int ab, float yMin, float yMax,
                     float yTic, float yDiv, int scale, long range, long div, long tic, int axis, int frame, int grid,
                     int font, int bg, int scaleColor, int gridColor, const unsigned char plot[6], int touch) override
    {
        // The six bytes of plot are items 24 to 29, written as numbers because of the factor, and
        // touch is item 30. plot is read without a null test, so it must point to six bytes.
        record("DrawTrendAC", {1.0 * x,
                               1.0 * y,
                               1.0 * right,
                               1.0 * bottom,
                               1.0 * al,
                               1.0 * at,
                               1.0 * ar,
                               1.0 * ab,
                               yMin,
                               yMax,
                               yTic,
                               yDiv,
                               1.0 * scale,
                               1.0 * range,
                               1.0 * div,
                               1.0 * tic,
                               1.0 * axis,
                               1.0 * frame,
                               1.0 * grid,
                               1.0 * font,
                               1.0 * bg,
                               1.0 * scaleColor,
                               1.0 * gridColor,
                               1.0 * plot[0],
                               1.0 * plot[1],
                               1.0 * plot[2],
                               1.0 * plot[3],
                               1.0 * plot[4],
                               1.0 * plot[5],
                               1.0 * touch});
    }
    void DrawTrendA(int x, int y, int right, int bottom, int al, int at, int ar, int ab, float yMin, float yMax,
                    float yTic, float yDiv, int scale, long range, long div, long tic, int axis, int frame,
                    int font) override
    {
        record("DrawTrendA",
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom, 1.0 * al, 1.0 * at, 1.0 * ar, 1.0 * ab, yMin, yMax, yTic,
                yDiv, 1.0 * scale, 1.0 * range, 1.0 * div, 1.0 * tic, 1.0 * axis, 1.0 * frame, 1.0 * font});
    }

    // The layouts answer the areas set here (layoutB false: no layout).
    bool layoutB = true, layoutAC = true;
    // Absolute coordinates that LayoutDiagramB hands out as they stand; they are not relative to
    // the rectangle. Left at zero they give an empty area, so a test that cares about the area
    // fills them first or in onLayout.
    int areaB[4] = {0, 0, 0, 0};  // left, top, right, bottom
    // Serves LayoutDiagramAC and LayoutDiagramA alike. The order follows those two calls and
    // differs from areaB, so the same rectangle has to be entered in a different order in each
    // array.
    int areaAC[4] = {0, 0, 0, 0}; // top, left, bottom, right
    // One value for the layouts that report a font: the K-series VU meters, sliders, speedometers,
    // trends and diagrams. The bar graph layouts do not use it; they take the font from barLayout
    // or answer 0.
    int layoutFont = 0;
    // Called with the rectangle before each layout answers: a test may set
    // the areas from it.
    std::function<void(int x1, int y1, int x2, int y2)> onLayout;
    bool LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& l, int& t, int& r,
                        int& b) override
    {
        // The callback runs first so that areas it sets from the rectangle are already used for
        // this answer. For example, it can put x1 + 5 into areaB[0]. Anything it draws is recorded
        // before the layout's own line. The diagram layouts are the ones that call it.
        if (onLayout)
            onLayout(x1, y1, x2, y2);
        record("LayoutDiagramB",
               {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * yMin, 1.0 * yMax, 1.0 * xMin, 1.0 * xMax});
        // The area is handed out even when layoutB is false, unlike the trend and dial layouts,
        // which leave the references alone on failure.
        l = areaB[0], t = areaB[1], r = areaB[2], b = areaB[3];
        return layoutB;
    }
    void DrawDiagramB(int x1, int y1, int x2, int y2, int l, int t, int r, int b, int points, double yMin, double yMax,
                      double yDiv, double yTic, double xMin, double xMax, double xDiv, double xTic) override
    {
        record("DrawDiagramB", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b,
                                1.0 * points, yMin, yMax, yDiv, yTic, xMin, xMax, xDiv, xTic});
    }
    bool LayoutDiagramAC(float yMin, float yMax, float yDiv, float xMin, float xMax, float xDiv, int top, int left,
                         int bottom, int right, int& at, int& al, int& ab, int& ar, int frame, int& font) override
    {
        // The callback gets left, top, right, bottom although this method takes top before left,
        // so one callback can serve the B, AC and A layouts.
        if (onLayout)
            onLayout(left, top, right, bottom);
        record("LayoutDiagramAC",
               {yMin, yMax, yDiv, xMin, xMax, xDiv, 1.0 * top, 1.0 * left, 1.0 * bottom, 1.0 * right, 1.0 * frame});
        // Copied in the array's own order: index 0 is the top and index 1 the left. Filling the
        // array in left, top order would swap the two axes.
        at = areaAC[0], al = areaAC[1], ab = areaAC[2], ar = areaAC[3];
        font = layoutFont;
        return layoutAC;
    }
    // Separate from layoutAC although both methods read areaAC, so a test can refuse the layout
    // for one series and allow it for the other.
    bool layoutA = true;
    void DrawDiagramAC(int x1, int y1, int x2, int y2, int l, int t, int r, int b, float yMin, float yMax, float yDiv,
                       float yTic, float xMin, float xMax, float xDiv, float xTic, int frame, int bg, int scale,
                       int font, int grid, int gridColor) override
    {
        record("DrawDiagramAC",
               {1.0 * x1,    1.0 * y1, 1.0 * x2,    1.0 * y2,   1.0 * l,    1.0 * t,        1.0 * r, 1.0 * b,
                yMin,        yMax,     yDiv,        yTic,       xMin,       xMax,           xDiv,    xTic,
                1.0 * frame, 1.0 * bg, 1.0 * scale, 1.0 * font, 1.0 * grid, 1.0 * gridColor});
    }
    bool LayoutDiagramA(float yMin, float yMax, float yDiv, float xMin, float xMax, float xDiv, int top, int left,
                        int bottom, int right, int& at, int& al, int& ab, int& ar, int frame, int& font) override
    {
        if (onLayout)
            onLayout(left, top, right, bottom);
        record("LayoutDiagramA",
               {yMin, yMax, yDiv, xMin, xMax, xDiv, 1.0 * top, 1.0 * left, 1.0 * bottom, 1.0 * right, 1.0 * frame});
        at = areaAC[0], al = areaAC[1], ab = areaAC[2], ar = areaAC[3];
        font = layoutFont;
        return layoutA;
    }
    void DrawDiagramA(int x1, int y1, int x2, int y2, int l, int t, int r, int b, float yMin, float yMax, float yDiv,
                      float yTic, float xMin, float xMax, float xDiv, float xTic, int frame, int font) override
    {
        record("DrawDiagramA", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b, yMin, yMax,
                                yDiv, yTic, xMin, xMax, xDiv, xTic, 1.0 * frame, 1.0 * font});
    }
    void DrawNumericTableA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                           float gain, int itemFrame, int columns, int rows, int direction, int tableFrame, int right,
                           int bottom, int style) override
    {
        // The table's line has no item contents, just the format of an item and the grid: columns,
        // rows, direction and the frames of item and table.
        record("DrawNumericTableA", {1.0 * x, 1.0 * y, 1.0 * font, 1.0 * positions, 1.0 * decimals, 1.0 * zeroFill,
                                     1.0 * centre, offset, gain, 1.0 * itemFrame, 1.0 * columns, 1.0 * rows,
                                     1.0 * direction, 1.0 * tableFrame, 1.0 * right, 1.0 * bottom, 1.0 * style});
    }
    void DrawCmdPromptA(int x, int y, const char* text, int font, int rows, int columns, int scroll, int frame) override
    {
        recordItems("DrawCmdPromptA",
                    {num(x), num(y), quoted(text), num(font), num(rows), num(columns), num(scroll), num(frame)});
    }
    void DrawLibTextAC(int x, int y, int table, int positions, int font, int frame, int adjust, int bg, int fg,
                       int right, int bottom, int style) override
    {
        // Without a font text this call consists of numbers alone and uses record, whereas
        // DrawLibTextA has a quoted text in sixth place and needs recordItems.
        record("DrawLibTextAC", {1.0 * x, 1.0 * y, 1.0 * table, 1.0 * positions, 1.0 * font, 1.0 * frame, 1.0 * adjust,
                                 1.0 * bg, 1.0 * fg, 1.0 * right, 1.0 * bottom, 1.0 * style});
    }
    void DrawNumericTableAC(int x, int y, int font, const char* fontText, int w, int h, int positions, int decimals,
                            int zeroFill, int centre, float minimum, float maximum, double gain, double offset, int bg,
                            int fg, int columns, int rows, int direction, int itemFrame, int tableFrame) override
    {
        // Whole numbers and reals are mixed with a text here, so num keeps the integers exact
        // while real writes the limits, gain and offset with six significant digits.
        recordItems("DrawNumericTableAC",
                    {num(x),         num(y),         num(font),      quoted(fontText), num(w),        num(h),
                     num(positions), num(decimals),  num(zeroFill),  num(centre),      real(minimum), real(maximum),
                     real(gain),     real(offset),   num(bg),        num(fg),          num(columns),  num(rows),
                     num(direction), num(itemFrame), num(tableFrame)});
    }
    void DrawCmdPromptAC(int x, int y, const char* text, int font, int rows, int columns, int scroll, int frame, int bg,
                         int fg, int keys, int touch) override
    {
        recordItems("DrawCmdPromptAC", {num(x), num(y), quoted(text), num(font), num(rows), num(columns), num(scroll),
                                        num(frame), num(bg), num(fg), num(keys), num(touch)});
    }
    void DrawSystemMonitorFrame(int x, int y, int style, int bg, int fg, int rows, const char* text, int fullScreen,
                                int margin) override
    {
        recordItems("DrawSystemMonitorFrame", {num(x), num(y), num(style), num(bg), num(fg), num(rows), quoted(text),
                                               num(fullScreen), num(margin)});
    }
    void DrawKeyBoxA(int left, int top, int right, int positions, int bg) override
    {
        record("DrawKeyBoxA", {1.0 * left, 1.0 * top, 1.0 * right, 1.0 * positions, 1.0 * bg});
    }
    void DrawTouchKeyAC(int left, int top, int right, int bottom, int bg, int fg, int button, const char* symbol,
                        const char* const texts[5], int font, int adjust, int symbolPosition, int textPosition) override
    {
        // The symbol comes before the texts and is quoted like them, so a missing symbol reads
        // "(null)" and can be told from an empty one.
        std::vector<std::string> items = {num(left), num(top), num(right),  num(bottom),
                                          num(bg),   num(fg),  num(button), quoted(symbol)};
        // Exactly five texts are read, null entries included. They are items 9 to 13, and the last
        // four numbers make 17 items in all.
        for (int i = 0; i < 5; ++i)
            items.push_back(quoted(texts[i]));
        for (int v : {font, adjust, symbolPosition, textPosition})
            items.push_back(num(v));
        recordItems("DrawTouchKeyAC", items);
    }
    void DrawKeyFieldA(int key, int row, const char* text, int wide) override
    {
        recordItems("DrawKeyFieldA", {num(key), num(row), quoted(text), num(wide)});
    }

    int GetLineWidthA() override { return widthA; }
    // widthA, widthB and width are three separate states. Changing one leaves the others, so a
    // preview that restores the wrong library's width is caught.
    void SetLineWidthA(int w) override { widthA = record("SetLineWidthA", {double(w)}, w); }
    void DrawLineA(int x1, int y1, int x2, int y2, int g) override
    {
        record("DrawLineA", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * g});
    }
    void DrawRectangleA(int x1, int y1, int x2, int y2, int g) override
    {
        record("DrawRectangleA", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * g});
    }
    void FillBoxA(int x1, int y1, int x2, int y2, int g) override
    {
        record("FillBoxA", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * g});
    }
    void DrawEllipseA(int cx, int cy, int r, float a, int g) override
    {
        // The last two values are a and then g. In the AC forms of the ellipses and arcs below, c
        // comes before a, so the tails of the lines are not interchangeable.
        record("DrawEllipseA", {1.0 * cx, 1.0 * cy, 1.0 * r, a, 1.0 * g});
    }
    void FillEllipseA(int cx, int cy, int r, float a, int g) override
    {
        record("FillEllipseA", {1.0 * cx, 1.0 * cy, 1.0 * r, a, 1.0 * g});
    }
    void DrawArcA(int cx, int cy, int r, int s, int e, float a, int g) override
    {
        record("DrawArcA", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * s, 1.0 * e, a, 1.0 * g});
    }
    void DrawEllipseAC(int cx, int cy, int r, int c, float a) override
    {
        record("DrawEllipseAC", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * c, a});
    }
    void FillEllipseAC(int cx, int cy, int r, int c, float a) override
    {
        record("FillEllipseAC", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * c, a});
    }
    void DrawArcAC(int cx, int cy, int r, int s, int e, int c, float a) override
    {
        record("DrawArcAC", {1.0 * cx, 1.0 * cy, 1.0 * r, 1.0 * s, 1.0 * e, 1.0 * c, a});
    }

    int GetLineWidth() override { return width; }
    void SetLineWidth(int w) override { width = record("SetLineWidth", {double(w)}, w); }
    void DrawLine(int x1, int y1, int x2, int y2, int c) override
    {
        record("DrawLine", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * c});
    }
    void DrawRectOutline(int x1, int y1, int x2, int y2, int c) override
    {
        record("DrawRectOutline", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * c});
    }
    void ScrFillBox(int x1, int y1, int x2, int y2, int c) override
    {
        record("ScrFillBox", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * c});
    }
    void ScrPutPixel(int x, int y, int c) override { record("ScrPutPixel", {1.0 * x, 1.0 * y, 1.0 * c}); }
    void Draw3DFrame(int x1, int y1, int x2, int y2, int c, int fill, int depth, int raised) override
    {
        record("Draw3DFrame", {1.0 * x1, 1.0 * y1, 1.0 * x2, 1.0 * y2, 1.0 * c, 1.0 * fill, 1.0 * depth, 1.0 * raised});
    }

    void ScrHLine(int x1, int y, int x2, int c) override { recordInts("ScrHLine", {x1, y, x2, c}); }
    // As the library: a vertical line starting outside a set clip
    // rectangle is not drawn.
    void ScrVLine(int x, int y, int length, int c) override
    {
        // Just the starting point counts, and the edges belong to the rectangle. With a clip of
        // 10, 10, 20, 20 a line from 20, 20 is recorded with its full length, while one from 15, 5
        // with length 10 is dropped although it would reach inside. The other drawing calls are
        // recorded regardless of the clip.
        if (!clipSet || (x >= clip[0] && x <= clip[2] && y >= clip[1] && y <= clip[3]))
            recordInts("ScrVLine", {x, y, length, c});
    }
    int ScrGetPixel(int, int) override { return pixelColor; }
    void ScrSetColorClip(int l, int t, int r, int b) override
    {
        // The state is updated before the line is added, so later ScrVLine calls are filtered at
        // once. The corners are kept as given; with l greater than r no vertical line would pass
        // the test.
        clipSet = true;
        clip[0] = l, clip[1] = t, clip[2] = r, clip[3] = b;
        recordInts("ScrSetColorClip", {l, t, r, b});
    }
    void ScrClearColorClip() override
    {
        // Dropping the flag is enough: ScrVLine looks at it first, so the old corners remain in
        // clip without effect. The empty list gives the line ScrClearColorClip().
        clipSet = false;
        recordInts("ScrClearColorClip", {});
    }
    // Starts false, so vertical lines are recorded freely until a clip is set. A test can read it
    // at the end to see whether a preview left its clip in place.
    bool clipSet = false;
    // Left, top, right and bottom of the last clip set; meaningful while clipSet is true.
    int clip[4] = {0, 0, 0, 0};
    void DrawScale(int l, int t, int r, int b, float min, float max, float tic, float div, int orientation, int side,
                   int skip, int font, int c) override
    {
        record("DrawScale", {1.0 * l, 1.0 * t, 1.0 * r, 1.0 * b, min, max, tic, div, 1.0 * orientation, 1.0 * side,
                             1.0 * skip, 1.0 * font, 1.0 * c});
    }

    void DrawSymbol(const char* name, int x, int y, int right, int bottom) override
    {
        // The name goes in front of the bracket and not among the arguments, because record takes
        // numbers alone. A symbol called pump gives DrawSymbol "pump"(1,2,3,4). A null name
        // appears as an empty text, not as "(null)" as in the other calls.
        record((std::string("DrawSymbol \"") + (name ? name : "") + "\"").c_str(),
               {1.0 * x, 1.0 * y, 1.0 * right, 1.0 * bottom});
    }
    void DrawScreenText(int x, int y, const char* text, int c) override
    {
        // Same shape as DrawSymbol. The text is read as 8-bit characters whatever TextIsUnicode
        // answers, since it does not pass through quoted.
        record((std::string("DrawScreenText \"") + (text ? text : "") + "\"").c_str(), {1.0 * x, 1.0 * y, 1.0 * c});
    }

private:
    // The result is merely passed back and takes no part in the line. It exists for the setters,
    // which assign the return value to their field; the other callers ignore it.
    int record(const char* name, std::initializer_list<double> args, int result = 0)
    {
        calls.push_back(format(name, args));
        return result;
    }
    // Kept apart from record so that LayoutTrendB can build the same kind of line without adding
    // it to calls. An empty list gives the name followed by ().
    static std::string format(const char* name, std::initializer_list<double> args)
    {
        std::string line = std::string(name) + "(";
        const char* separator = "";
        for (double a : args) {
            // Large enough for a comma, the longest "%g" result such as -1.23457e-308 and the
            // closing zero, so no value is cut off.
            char text[32];
            // The separator is empty for the first value and a comma from then on, so no comma has
            // to be removed at the end. Six significant digits also hide the noise of a float
            // widened to double: 0.1f reads 0.1.
            std::snprintf(text, sizeof text, "%s%g", separator, a);
            line += text;
            separator = ",";
        }
        return line + ")";
    }

    // For calls with integers alone. The values never become doubles, so no factor is needed at
    // the call and no digit is lost.
    void recordInts(const char* name, std::initializer_list<int> args)
    {
        std::vector<std::string> items;
        for (int a : args)
            items.push_back(num(a));
        recordItems(name, items);
    }
    int layout(int x, int y, int right, int bottom, int& bl, int& bt, int& br, int& bb, int& font)
    {
        // A callback takes over completely: it has to fill all five references, and its return
        // value is what the preview sees, so a failing bar layout is tested by returning 0.
        if (barLayout)
            return barLayout(x, y, right, bottom, bl, bt, br, bb, font);
        // Without a callback the bar fills the whole rectangle and the layout succeeds with 1.
        bl = x;
        bt = y;
        br = right;
        bb = bottom;
        font = 0;
        return 1;
    }

    // The array reference accepts exactly four ints, in the order left, top, right, bottom. The
    // first two are added and the last two subtracted, so positive values shrink the rectangle and
    // negative ones enlarge it.
    static void inset(const int (&by)[4], int x, int y, int right, int bottom, int& l, int& t, int& r, int& b)
    {
        l = x + by[0];
        t = y + by[1];
        r = right - by[2];
        b = bottom - by[3];
    }
    void layoutSlider(int x, int y, int right, int bottom, int& l, int& t, int& r, int& b, int& font)
    {
        // Set before the choice below, as sliderLayout has no font parameter. The field therefore
        // decides the font with or without a callback.
        font = layoutFont;
        if (sliderLayout)
            sliderLayout(x, y, right, bottom, l, t, r, b);
        else
            inset(sliderInset, x, y, right, bottom, l, t, r, b);
    }
    int dialBox(int left, int top, int r, int frame, int& bl, int& bt, int& br, int& bb, int& font)
    {
        // Returns before anything is written, so the box and the font both stay as the caller had
        // them.
        if (dialLayoutFails)
            return 0;
        const int f = frame ? 4 : 0;
        // For left 10, top 20 and r 30 the framed box is 6, 16, 74, 84; unframed it is 10, 20, 70,
        // 80.
        bl = left - f;
        bt = top - f;
        br = left + 2 * r + f;
        bb = top + 2 * r + f;
        font = layoutFont;
        return 1;
    }

    // Writes the integer in full, where "%g" would switch to an exponent from 1000000 on.
    static std::string num(int v) { return std::to_string(v); }
    // Formats like the numbers in format, so a real value looks the same whether its line was
    // built by record or by recordItems.
    static std::string real(double v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    // A text as the drawing takes it: 8-bit, or UTF-16 (shown as UTF-8)
    // where the project's texts are Unicode.
    static std::string quoted(const char* text)
    {
        // The pointer is tested first so that a null text never reaches the conversion. The text
        // mode is asked at every call, so a line reflects the mode in force when the text was
        // drawn. The cast reads the bytes as 16-bit units, which holds only if the caller really
        // passes such a text in that mode.
        if (text && TextIsUnicode())
            return "\"" + Utf16ToUtf8(reinterpret_cast<const char16_t*>(text)) + "\"";
        // Null becomes "(null)" and an empty text becomes "", so the two differ in the line.
        // Quotes inside the text are not escaped.
        return "\"" + std::string(text ? text : "(null)") + "\"";
    }
    void recordItems(const char* name, const std::vector<std::string>& items)
    {
        std::string line = std::string(name) + "(";
        // The comma goes in front of every item but the first, which gives the same form as format
        // and lets tests compare both kinds of line in one way.
        for (size_t i = 0; i < items.size(); ++i)
            line += (i ? "," : "") + items[i];
        calls.push_back(line + ")");
    }

    // Not owned: it is handed back on destruction and never deleted here. The drawing it points to
    // has to outlive this recorder.
    TerminalDrawing* m_previous;
};
