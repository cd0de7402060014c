// The touch models K610, K615 and K410, the small text models K100, K150 and
// K150ET, and the single-class models K900 4.10 and K910WEMO.
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"

#include "platform/base/CRect.h"
#include "platform/base/Profile.h"
#include "terminals/Hardware.h"
#include "tests/support/RecordingRendering.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

namespace {

// Looks the models up by id and expects the landscape and portrait classes of a version to share
// one version text, so IsPortrait is what tells them apart. None has LEDs or function keys, so the
// label query for key 1 must answer 0.
TEST(TouchModels, NamesAndVersionsOfTheK610Line)
{
    struct Case {
        int id;
        const char* modelName;
        const char* version;
        int portrait;
    } cases[] = {
        {23, "VOXK610_600", "K610 V6.00", 0}, {24, "VOXK610PORTRAIT_600", "K610 V6.00", 1},
        {65, "VOXK610_610", "K610 V6.10", 0}, {66, "VOXK610PORTRAIT_610", "K610 V6.10", 1},
        {25, "VOXK615_600", "K615 V6.00", 0}, {26, "VOXK615PORTRAIT_600", "K615 V6.00", 1},
        {67, "VOXK615_610", "K615 V6.10", 0}, {68, "VOXK615PORTRAIT_610", "K615 V6.10", 1},
        {19, "VOXK410_620", "K410 V6.20", 0}, {20, "VOXK410PORTRAIT_620", "K410 V6.20", 1},
    };
    for (const Case& c : cases) {
        auto t = ModelOfId(c.id);
        EXPECT_EQ(t->GetModelName(), c.modelName) << c.id;
        EXPECT_EQ(t->GetVersionText(), c.version) << c.id;
        EXPECT_EQ(t->IsPortrait(), c.portrait) << c.id;
        EXPECT_EQ(t->SendsDisplayOrientation(), 1) << c.id;
        EXPECT_EQ(t->GetLeds(), nullptr) << c.id;
        EXPECT_EQ(t->GetFunctionKeys(), nullptr) << c.id;
        EXPECT_EQ(t->GetFunctionKeys2(), nullptr) << c.id;
        EXPECT_EQ(t->GetFunctionKeys3(), nullptr) << c.id;
        EXPECT_EQ(t->GetMinExpansionKeys(), 0) << c.id;
        CRect area;
        int placement = 0;
        EXPECT_EQ(t->GetFunctionKeyLabelArea(1, area, placement), 0) << c.id;
    }
    // This class has no row above; it is expected to answer with the same text as id 67.
    EXPECT_EQ(VOXK615_620().GetVersionText(), "K615 V6.10");
}

TEST(TouchModels, DisplaysFollowTheOrientation)
{
    struct Case {
        int id;
        // The portrait rows swap columns with rows and width with height, so a character cell
        // stays 8 by 8: 320 / 40 and 240 / 30 in landscape, 240 / 30 and 320 / 40 in portrait. The
        // highest colour index is one below the colour count, 15 for 16 and 255 for 256.
        int columns, rows, width, height, colours, grey, secondFlag, maxColourIndex;
    } cases[] = {
        {23, 40, 30, 320, 240, 16, 1, 0, 15},   {24, 30, 40, 240, 320, 16, 1, 0, 15},
        {66, 30, 40, 240, 320, 16, 1, 0, 15},   {25, 40, 30, 320, 240, 256, 0, 0, 255},
        {26, 30, 40, 240, 320, 256, 0, 0, 255}, {67, 40, 30, 320, 240, 256, 0, 0, 255},
        {19, 40, 30, 320, 240, 16, 1, 1, 15},   {20, 30, 40, 240, 320, 16, 1, 1, 15},
    };
    for (const Case& c : cases) {
        auto t = ModelOfId(c.id);
        TDisplay* d = t->GetDisplay();
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(d->GetColumns(), c.columns) << c.id;
        EXPECT_EQ(d->GetRows(), c.rows) << c.id;
        EXPECT_EQ(d->GetWidth(), c.width) << c.id;
        EXPECT_EQ(d->GetHeight(), c.height) << c.id;
        EXPECT_EQ(d->GetColorCount(), c.colours) << c.id;
        EXPECT_EQ(d->HasGreyPalette(), c.grey) << c.id;
        EXPECT_EQ(d->GetSecondFlag(), c.secondFlag) << c.id;
        EXPECT_EQ(t->GetMaxColorIndex(), c.maxColourIndex) << c.id;
    }

    // The display is made once, in the orientation of the first request.
    struct Turning : VOXK610_600 {
        int portrait = 0;
        int IsPortrait() const override { return portrait; }
    } turning;
    TDisplay* first = turning.GetDisplay();
    turning.portrait = 1;
    EXPECT_EQ(turning.GetDisplay(), first);
    // A display built for the new orientation would be 240 wide.
    EXPECT_EQ(first->GetWidth(), 320);

    RecordingRendering r;
    SetTerminalRendering(&r);
    {
        // The block ends the models' lives while r is still installed, so a painter given back on
        // destruction still finds its rendering.
        VOXK610_600 landscape;
        landscape.GetPainter();
        VOXK615PORTRAIT_610 portrait;
        portrait.GetPainter();
    }
    // The K615 model asks under the K610's painter name: here the orientation picks the painter,
    // not the number of colours.
    EXPECT_EQ(r.painters, (std::vector<std::string>{"K610Landscape", "K610Portrait"}));
    // r is a local, so it must be taken out before it is destroyed, or later rendering calls would
    // go through a dangling pointer.
    SetTerminalRendering(nullptr);
}

TEST(TouchModels, TheK410)
{
    VOXK410_620 k410;
    EXPECT_EQ(k410.IsSystemBlockNo(997), 0);
    EXPECT_EQ(k410.IsSystemBlockNo(993), 1);
    EXPECT_EQ(k410.IsSystemBlockNo(992), 1);
    EXPECT_EQ(VOXK615_610().IsSystemBlockNo(997), 1);
    EXPECT_EQ(k410.HasBuiltInDriverSlot(), 1);
    EXPECT_EQ(VOXK615_610().HasBuiltInDriverSlot(), 0);

    struct SymbolCase {
        Terminal* model;
        int index;
        const char* name;
        int number, extra;
    };
    VOXK610_600 k610;
    VOXK615_600 k615;
    // Index 33 is the entry named after the model itself, with a different number for each: 32248,
    // 568 and 579. The table holds pointers, so the models must outlive the loop.
    for (const SymbolCase& c : {SymbolCase{&k410, 33, "K410", 32248, 9}, SymbolCase{&k410, 0, "A_DOWN", 80, 3},
                                SymbolCase{&k410, 31, "H_UP", 326, 3}, SymbolCase{&k610, 33, "K610", 568, 15},
                                SymbolCase{&k610, 32, "H_DOWN", 327, 9}, SymbolCase{&k615, 33, "K615", 579, 15}}) {
        TBuiltInSymbol s;
        ASSERT_EQ(c.model->GetBuiltInSymbol(c.index, s), 1) << c.name;
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.number, c.number) << c.name;
        EXPECT_EQ(s.extra, c.extra) << c.name;
    }
    TBuiltInSymbol s;
    // Index 33 is the last symbol of the K410, so 34 is the first that must be refused.
    EXPECT_EQ(k410.GetBuiltInSymbol(34, s), 0);

    struct SlotCase {
        int kind;
        const char* text;
    } slots[] = {{1, "Port 3"}, {2, "Built in"}, {3, "Ethernet"}, {4, "Ethernet"}, {5, ""}, {0, ""}};
    for (const SlotCase& c : slots) {
        // Starts non-empty so that the cases expecting an empty text prove that the call clears
        // the string and does not merely leave it alone.
        CString text = "x";
        k410.GetExpansionSlotText(text, c.kind);
        EXPECT_EQ(text, c.text) << c.kind;
    }

    // Entry i is the answer of GetDefaultColor number i + 1: colours[9] is 11 and belongs to
    // GetDefaultColor10.
    const int colours[12] = {15, 0, 0, 7, 7, 0, 0, 7, 7, 11, 0, 11};
    const int answers[12] = {
        k410.GetDefaultColor1(), k410.GetDefaultColor2(),  k410.GetDefaultColor3(),  k410.GetDefaultColor4(),
        k410.GetDefaultColor5(), k410.GetDefaultColor6(),  k410.GetDefaultColor7(),  k410.GetDefaultColor8(),
        k410.GetDefaultColor9(), k410.GetDefaultColor10(), k410.GetDefaultColor11(), k410.GetDefaultColor12(),
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(answers[i], colours[i]) << "colour " << i + 1;

    MakeUnknownEncodersAsTestEncoders();
    struct EncoderCase {
        int kind;
        // Kind 8 is the key encoder, as the K900 test at the end shows; the K410 has no function
        // keys and is expected to answer "none" for it.
        const char* encoder;
    } encoders[] = {{29, "TOGrAlarmBanner_K700_620"},
                    {58, "TOGrTouchKey_TALVEN41_420"},
                    {145, "TOLogger"},
                    {115, "TOPortCfg_TALVEN12"},
                    {117, "TOPortSel_TALVEN41"},
                    {5, "TOTextBlock_TALVEN41_420"},
                    {88, "TOSetupUI_TALVEN41_420"},
                    {8, "none"},
                    {37, "TOGrAscii_K700_610"}};
    for (const EncoderCase& c : encoders)
        EXPECT_EQ(EncoderClassOf(k410, c.kind), c.encoder) << c.kind;
    EXPECT_EQ(EncoderClassOf(k410.GetBlockEncoder()), "TOBlock_TALVEN41_420");
    EXPECT_EQ(EncoderClassOf(k615, 88), "TOSetupUI_K700_600");
    EXPECT_EQ(EncoderClassOf(k610, 88), "TOSetupUI_K610_600");
    EXPECT_EQ(EncoderClassOf(k610, 115), "TOPortCfg_K610");
}

// Changes the profile setting while the model objects live on. The answers must change with it, so
// a model may not remember the setting from its construction or from an earlier call. Switching on
// brings the alarm block 990, the alarm encoder and the alarm setup encoder (kind 73) together.
TEST(SmallModels, AlarmsOfTheK100FollowItsSwitchOnEveryCall)
{
    MakeUnknownEncodersAsTestEncoders();
    VOXK100_400 k100;
    VOXK100_600 k100_600;
    for (const char* value : {"", "yes"}) {
        // The round with an empty value writes nothing and asks the models with the setting as it
        // is. The second round shows that lower-case yes does not switch the alarms on, while YES
        // further down does.
        if (*value)
            WriteProfileString("General", "K100 Support Alarm", value);
        EXPECT_EQ(k100.IsSystemBlockNo(990), 0) << value;
        EXPECT_EQ(k100.GetAlarmEncoder(), nullptr) << value;
        EXPECT_EQ(k100.GetEncoder(73), nullptr) << value;
        EXPECT_EQ(k100_600.GetAlarmEncoder(), nullptr) << value;
    }
    EXPECT_EQ(k100.IsSystemBlockNo(991), 1);
    WriteProfileString("General", "K100 Support Alarm", "YES");
    EXPECT_EQ(k100.IsSystemBlockNo(990), 1);
    EXPECT_EQ(EncoderClassOf(k100, 6), "TOAlarm_K200_400");
    EXPECT_EQ(EncoderClassOf(k100, 73), "TOSetupAlarm_K200");
    WriteProfileString("General", "K100 Support Alarm", "no");
    EXPECT_EQ(k100.GetAlarmEncoder(), nullptr); // the same object follows the switch

    // The K150 always has alarms; its 6.00 follows its own switch.
    VOXK150_400 k150;
    VOXK150ET_410 k150et;
    VOXK150_600 k150_600;
    EXPECT_EQ(k150.IsSystemBlockNo(990), 1);
    EXPECT_EQ(EncoderClassOf(k150, 6), "TOAlarm_K200_400");
    EXPECT_EQ(EncoderClassOf(k150et, 6), "TOAlarm_K200_400");
    // The K150 setting has not been written by this test yet, and the K100 one says no.
    EXPECT_EQ(k150_600.IsSystemBlockNo(990), 0);
    EXPECT_EQ(k150_600.GetAlarmEncoder(), nullptr);
    WriteProfileString("General", "K150 Support Alarm", "YES");
    EXPECT_EQ(k150_600.IsSystemBlockNo(990), 1);
    EXPECT_EQ(EncoderClassOf(k150_600, 6), "TOAlarm_K200_400");
    EXPECT_EQ(k100.GetAlarmEncoder(), nullptr); // the K100 has a switch of its own
}

TEST(SmallModels, KeysLabelsAndLimitsOfTheK100AndK150)
{
    VOXK100_400 k100;
    VOXK150_400 k150;
    VOXK150ET_410 k150et;
    struct Case {
        Terminal* model;
        int key;
        int result, placement;
        // The inner keys have label areas 24 units wide: key n spans (n - 2) * 24 to (n - 2) * 24
        // + 23, so key 3 gets 24 to 47 and key 5 gets 72 to 95. The outer keys, 1 and 4 on the
        // K100 and 6 on the K150, succeed with placement 0 and an empty area.
        CRect area;
    } cases[] = {
        {&k100, 1, 1, 0, {0, 0, 0, 0}}, {&k100, 2, 1, 4, {0, 0, 23, 0}}, {&k100, 3, 1, 4, {24, 0, 47, 0}},
        {&k100, 4, 1, 0, {0, 0, 0, 0}}, {&k100, 5, 0, -7, {1, 2, 3, 4}}, {&k150, 5, 1, 4, {72, 0, 95, 0}},
        {&k150, 6, 1, 0, {0, 0, 0, 0}}, {&k150, 7, 0, -7, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // Marker values that no successful case expects. A key past the last one must answer 0 and
        // leave both arguments as they were, which shows as placement -7 and area 1, 2, 3, 4.
        CRect area(1, 2, 3, 4);
        int placement = -7;
        EXPECT_EQ(c.model->GetFunctionKeyLabelArea(c.key, area, placement), c.result) << c.key;
        EXPECT_EQ(placement, c.placement) << c.key;
        EXPECT_EQ(area, c.area) << c.key;
    }
    EXPECT_EQ(k100.GetMaxBlocks(), 150);
    EXPECT_EQ(k100.InsertsKeyFieldByDefault(), 0);
    EXPECT_EQ(k100.HasExtraSetupField(), 1);
    EXPECT_EQ(k100.GetLeds(), nullptr);
    EXPECT_EQ(k100.GetFunctionKeys()->GetCount(), 4);
    EXPECT_EQ(k150.GetFunctionKeys()->GetCount(), 6);
    TDisplay* d = k150.GetDisplay();
    EXPECT_EQ(d->GetType(), TDisplay::TYPE_TEXT);
    // With the 2 rows and 20 columns checked below, a character cell is 6 wide and 8 high.
    EXPECT_EQ(d->GetWidth(), 120);
    EXPECT_EQ(d->GetHeight(), 16);
    EXPECT_EQ(d->GetAltScreenRows(), 2);
    EXPECT_EQ(d->GetAltScreenColumns(), 20);

    auto* keys = dynamic_cast<TFKey*>(k150et.GetKeys());
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(dynamic_cast<TFKey_K150ET*>(keys), nullptr);
    // First key 2 and count 4 give the range 2 to 5, the keys between the outer two of the six-key
    // K150.
    EXPECT_EQ(keys->GetFirst(), 2);
    EXPECT_EQ(keys->GetCount(), 4);
    EXPECT_EQ(keys->IsVariant(), 1);
    EXPECT_EQ(dynamic_cast<TFKey*>(k150.GetKeys())->IsVariant(), 0);
    EXPECT_EQ(k150et.HasPortOption(), 1);
    EXPECT_EQ(k150.HasPortOption(), 0);
    // Naming std::pair in the first entry gives the list its element type; the remaining braces
    // are converted to it.
    for (auto [kind, text] : {std::pair{1, "Port 3"}, {2, "Built in"}, {3, "Ethernet"}, {5, ""}}) {
        CString slot = "x";
        k150et.GetExpansionSlotText(slot, kind);
        EXPECT_EQ(slot, text) << kind;
    }

    MakeUnknownEncodersAsTestEncoders();
    EXPECT_EQ(EncoderClassOf(k150, 10), "TOPassword_K200");
    EXPECT_EQ(EncoderClassOf(k100, 10), "TOPassword_K100");
    EXPECT_EQ(EncoderClassOf(k100, 9), "none");
    EXPECT_EQ(EncoderClassOf(k150et, 117), "TOPortSel_K150ET");
    EXPECT_EQ(EncoderClassOf(k150et.GetSetupNetServiceEncoder()), "TOSetupNetService_K150ET");
}

// The K100 ignores the requested character set: each one tried gives the same fixed font file with
// charset 255 and the same system font key 504.
TEST(SmallModels, FontsOfTheK100)
{
    RecordingRendering r;
    SetTerminalRendering(&r);
    VOXK100_400 k100;
    for (int charset : {1, 7, 8, 12, 0}) {
        // Both lists are emptied in each round so that the size checks count this round's requests
        // alone. The sizes are asserted before entry 0 is read.
        r.fonts.clear();
        r.textFonts.clear();
        k100.GetFixedFont(charset);
        k100.GetSystemFont(0, 0, charset);
        ASSERT_EQ(r.fonts.size(), 1u);
        EXPECT_EQ(r.fonts[0].file, "K100_850.fnt") << charset;
        EXPECT_EQ(r.fonts[0].face, "Ostrel Terminal K100_850") << charset;
        EXPECT_EQ(r.fonts[0].charset, 255) << charset;
        ASSERT_EQ(r.textFonts.size(), 1u);
        EXPECT_EQ(r.textFonts[0].key, 504) << charset;
    }
    // The K50 keeps the K200's system fonts.
    VOXK50_100 k50;
    r.textFonts.clear();
    // The same charset 8 that gave key 504 on the K100 gives 645 here.
    k50.GetSystemFont(0, 0, 8);
    ASSERT_EQ(r.textFonts.size(), 1u);
    EXPECT_EQ(r.textFonts[0].key, 645);
    SetTerminalRendering(nullptr);
}

TEST(SingleClassModels, TheK910WEMOAndTheK900_410)
{
    VOXK910WEMO_600 wemo;
    EXPECT_EQ(wemo.GetFunctionKeys()->GetFirst(), 1);
    EXPECT_EQ(wemo.GetFunctionKeys()->GetCount(), 15);
    EXPECT_EQ(wemo.GetFunctionKeys2()->GetCount(), 15);
    EXPECT_EQ(wemo.GetMinExpansionKeys(), 15);
    // The WEMO leaves the automatic switch as an offer, while the plain K910 6.00 forces it.
    EXPECT_EQ(wemo.ForcesAutoSwitch(), 0);
    EXPECT_EQ(wemo.OffersAutoSwitch(), 1);
    EXPECT_EQ(VOXK910_600().ForcesAutoSwitch(), 1);
    EXPECT_EQ(VOXK910WEMO_610().GetFunctionKeys()->GetCount(), 15);

    // The K900 4.10 differs from its 4.00 only in its key encoder.
    MakeUnknownEncodersAsTestEncoders();
    VOXK900_400 k400;
    VOXK900_410 k410;
    for (int kind = 0; kind < 150; ++kind) {
        // The key encoder is the one expected difference, so it is left out here and both classes
        // are checked by name after the loop.
        if (kind == 8)
            continue;
        EXPECT_EQ(EncoderClassOf(k410, kind), EncoderClassOf(k400, kind)) << kind;
    }
    EXPECT_EQ(EncoderClassOf(k400, 8), "TOKey_K700_400");
    EXPECT_EQ(EncoderClassOf(k410, 8), "TOKey_K900_410");
    EXPECT_EQ(k410.GetMemorySize(), k400.GetMemorySize());
    EXPECT_EQ(k410.GetMinExpansionKeys(), k400.GetMinExpansionKeys());
    EXPECT_EQ(k410.HasPortOption(), k400.HasPortOption());
}

} // namespace
