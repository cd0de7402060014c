/*
 * Checks what sets the terminal models apart: the fonts they ask for, record codes, built-in
 * symbols, label areas, installation and encoders. Most tests run a table of cases against models
 * built on the stack and compare the answers. Fonts are checked indirectly, through a recording
 * renderer that is installed globally while a model makes its requests. That renderer and the line
 * pattern of drawing library B are shared state, so the tests put them back before they end.
 */
#include "terminals/VoxModels.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/CRect.h"
#include "render/DrawLibB.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/RecordingRendering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(VoxModels, TextTerminalsAskForTheirOwnFonts)
{
    // One row ties a character set to both font requests. Different sets may share a file and
    // still differ in glyph strip: sets 3 and 6 of vox10 both ask for 6x8_850.fnt, but with keys
    // 452 and 451.
    struct Case {
        Terminal* model;
        int charset;
        int textKey;      // the 8 x 6 glyph strip asked for
        const char* file; // the fixed font file asked for
        int gdiCharset;
    };
    VOX50_230 vox50;
    VOX50_300 vox50v3;
    VOX10 vox10;
    VOX12 vox12;
    VOX90_100 vox90;
    const Case cases[] = {
        {&vox50, 1, 450, "V50MV_6X8_INT.fnt", 255},  {&vox50, 7, 449, "V50MV_6X8.fnt", 255},
        {&vox50, 8, 449, "V50MV_6X8.fnt", 255},      {&vox50, 10, 449, "V50MV_6X8.fnt", 255},
        {&vox50, 11, 450, "V50MV_6X8_INT.fnt", 255}, {&vox50v3, 9, 449, "V50MV_6X8.fnt", 255},
        {&vox10, 3, 452, "6x8_850.fnt", 255},        {&vox10, 4, 452, "6x8_850.fnt", 255},
        {&vox10, 6, 451, "6x8_850.fnt", 255},        {&vox10, 12, 453, "6x8_850.fnt", 255},
        {&vox10, 7, 453, "6x8_866.fnt", 204},        {&vox12, 1, 453, "6x8_437.fnt", 255},
        {&vox90, 12, 544, "6x8_869.fnt", 161},
    };
    for (const Case& c : cases) {
        RecordingRendering r;
        // A fresh recorder for each case keeps the counts below at exactly one request of each
        // sort. It must be taken out again before it goes out of scope, or the global pointer
        // would be left dangling.
        SetTerminalRendering(&r);
        c.model->GetSystemFont(0, 0, c.charset);
        c.model->GetFixedFont(c.charset);
        SetTerminalRendering(nullptr);
        const std::string what = std::string(c.model->GetModelName()) + " set " + std::to_string(c.charset);
        // Asserted rather than expected, because the lines below index element 0.
        ASSERT_EQ(r.textFonts.size(), 1u) << what;
        EXPECT_EQ(r.textFonts[0].key, c.textKey) << what;
        // vox90 is the one model in the table whose strip is recorded with 8 as its second metric;
        // the others give 6.
        const bool textTerminal = c.model != &vox90;
        EXPECT_EQ(r.textFonts[0].metrics[0], 8) << what;
        EXPECT_EQ(r.textFonts[0].metrics[1], textTerminal ? 6 : 8) << what;
        ASSERT_EQ(r.fonts.size(), 1u) << what;
        EXPECT_EQ(r.fonts[0].file, c.file) << what;
        EXPECT_EQ(r.fonts[0].charset, c.gdiCharset) << what;
    }
    RecordingRendering r;
    SetTerminalRendering(&r);
    vox50.GetFixedFont(8);
    SetTerminalRendering(nullptr);
    // The face name is the file name without its extension, behind a fixed prefix.
    EXPECT_EQ(r.fonts.at(0).face, "Ostrel Terminal V50MV_6X8");
}

TEST(VoxModels, FilledShapesTravelAsTheirOwnRecordCodes)
{
    VOX90_100 vox90;
    // Copied into strings so that the later comparisons are by content and do not depend on the
    // returned buffers.
    const std::string rectangleCode = vox90.GetKindRecordCode(kKindGrRectangle);
    const std::string ellipseCode = vox90.GetKindRecordCode(kKindGrEllipse);
    // Two empty codes would also compare equal further down, so an empty one is ruled out first.
    ASSERT_FALSE(rectangleCode.empty());
    EXPECT_NE(rectangleCode, "FS");

    DGrRectangle rectangle;
    DGrEllipse ellipse;
    EXPECT_EQ(std::string(vox90.GetObjectRecordCode(&rectangle)), rectangleCode);
    EXPECT_EQ(std::string(vox90.GetObjectRecordCode(&ellipse)), ellipseCode);
    // The object's type stays the same; the fill flag alone switches the code, here from the
    // rectangle's own to FS.
    rectangle.m_Filled.SetValue(1);
    ellipse.m_Filled.SetValue(1);
    EXPECT_STREQ(vox90.GetObjectRecordCode(&rectangle), "FS");
    EXPECT_STREQ(vox90.GetObjectRecordCode(&ellipse), "FC");

    // The way back from code to object. Kind 0 marks a code that must give no object: XY is
    // unknown, and SQA shows that a longer code is not accepted for starting with SQ.
    struct Case {
        const char* code;
        int kind;
        int filled;
    } cases[] = {
        {"FS", kKindGrRectangle, 1},
        {"SQ", kKindGrRectangle, 0},
        {"FC", kKindGrEllipse, 1},
        {"CI", kKindGrEllipse, 0},
        {"XY", 0, 0},
        {"SQA", 0, 0},
        {"FI", kKindGrDigFill, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DBase> object = vox90.CreateObjectForRecordCode(c.code);
        if (!c.kind) {
            EXPECT_EQ(object, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(object, nullptr) << c.code;
        EXPECT_EQ(object->GetTypeId(), c.kind) << c.code;
        // The fill flag exists on shapes, so an object of another class is checked by its kind
        // alone.
        if (auto* shape = dynamic_cast<DGrShape*>(object.get()))
            EXPECT_EQ(shape->m_Filled.GetValue(), c.filled) << c.code;
    }
}

TEST(VoxModels, Vox90BuiltInSymbolsAndLabelAreas)
{
    VOX90_110 vox90;
    TBuiltInSymbol s;
    ASSERT_EQ(vox90.GetBuiltInSymbol(0, s), 1);
    EXPECT_EQ(std::string(s.name), "rocker0");
    EXPECT_EQ(s.number, 171);
    EXPECT_EQ(s.extra, -1);
    // Index 26 is the last valid one; 27 returns 0, which is how a caller finds the end of the
    // list.
    ASSERT_EQ(vox90.GetBuiltInSymbol(26, s), 1);
    EXPECT_EQ(std::string(s.name), "mitsu");
    EXPECT_EQ(s.number, 169);
    EXPECT_EQ(vox90.GetBuiltInSymbol(27, s), 0);
    ASSERT_EQ(vox90.FindBuiltInSymbol("hourgla", s), 1);
    EXPECT_EQ(s.number, 190);

    // Keys 0 and 6 lie outside the range and return 0. Their rows expect the starting values -7
    // and {1, 2, 3, 4} back, which proves that a refused key leaves both output arguments
    // untouched.
    struct Case {
        int key, result, placement;
        CRect area;
    } cases[] = {
        {1, 1, 2, {239, 0, 239, 20}},    {2, 1, 2, {239, 21, 239, 48}}, {4, 1, 2, {239, 77, 239, 104}},
        {5, 1, 2, {239, 105, 239, 127}}, {0, 0, -7, {1, 2, 3, 4}},      {6, 0, -7, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CRect area(1, 2, 3, 4);
        int placement = -7;
        EXPECT_EQ(vox90.GetFunctionKeyLabelArea(c.key, area, placement), c.result) << c.key;
        EXPECT_EQ(placement, c.placement) << c.key;
        EXPECT_EQ(area, c.area) << c.key;
    }
}

TEST(VoxModels, InstallingAVox90StartsLibraryBWithSolidLines)
{
    // A value other than 0 is set first, so that the 0 read afterwards can only come from the
    // installation. The second half repeats this with vox50, which must leave the 2 alone.
    SetLinePatternB(2);
    VOX90_100 vox90;
    vox90.OnTerminalInstalled();
    EXPECT_EQ(GetLinePatternB(), 0);
    SetLinePatternB(2);
    VOX50_230 vox50;
    vox50.OnTerminalInstalled();
    EXPECT_EQ(GetLinePatternB(), 2);
    // The pattern is global, so it goes back to 0 for the tests that run later.
    SetLinePatternB(0);
}

TEST(VoxModels, Vox10HasNoAlarmKeyOrLedEncoders)
{
    VOX50_230 vox50;
    VOX10 vox10;
    VOX12 vox12;
    EXPECT_NE(vox50.GetAlarmEncoder(), nullptr);
    EXPECT_NE(vox50.GetKeyEncoder(), nullptr);
    // The casts give the braced list one common element type; two different pointer types would
    // not compile here.
    for (Terminal* t : {static_cast<Terminal*>(&vox10), static_cast<Terminal*>(&vox12)}) {
        EXPECT_EQ(t->GetAlarmEncoder(), nullptr) << t->GetModelName();
        EXPECT_EQ(t->GetKeyEncoder(), nullptr) << t->GetModelName();
        EXPECT_EQ(t->GetLEDEncoder(), nullptr) << t->GetModelName();
    }
}

} // namespace
