// The trend, alarm banner and speedometer encoders of the first graphic
// models: the classes the models hand out, sizes, checks, records written
// and read back, the fitting of a placed trend or dial and the previews,
// with the raster layouts of a recording drawing.

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAlarmBanner.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrTrend.h"
#include "project/Globals.h"
#include "render/DrawLibB.h"
#include "render/ScreenDrawing.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Right and bottom are the last pixels inside the object, not one past them: the rectangle 10, 20,
// 109, 69 used below is 100 pixels wide and 50 high. The tests compare this with the corners they
// expect after a fitting or a read.
DRect chartAndDialEncoderRectOf(const DGrObject& o) { return DRect(o.GetX(), o.GetY(), o.GetRight(), o.GetBottom()); }

} // namespace

// Asks three models for the encoder class they name for each of three object kinds. A model
// without an encoder for a kind is expected to answer "none", which is how VOX90_100 shows that it
// has no alarm banner.
TEST(ChartAndDialModels, TheFirstGraphicModelsHandOutTheBaseClasses)
{
    struct Case {
        const char* model;
        const char* trend;
        const char* banner;
        const char* meter;
    };
    for (const Case& c : {Case{"VOX90_100", "TOGrTrend", "none", "TOGrAnaSMeter"},
                          Case{"VOX90_110", "TOGrTrend_90_11", "TOGrAlarmBanner", "TOGrAnaSMeter"},
                          Case{"VOXK700_100", "TOGrTrend_K700", "TOGrAlarmBanner_K700", "TOGrAnaSMeter_K700"}}) {
        std::unique_ptr<Terminal> t = ModelOfClass(c.model);
        ASSERT_NE(t, nullptr) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrTrend), c.trend) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAlarmBanner), c.banner) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAnaSMeter), c.meter) << c.model;
    }
}

// ===== trend

TEST(ChartAndDialTrend, SizesFollowCurvesAndSampleBlocksExceptInTheNamedForm)
{
    TextObjectProject project; // "D" words, "M" bits
    CurrentModel model("VOX90_100");
    // Looked up through the current model, so the model must be set up before this call. The
    // pointer belongs to that model's encoder and is used for the first half of the test.
    TOGrTrend* e = GetCurrentTrendEncoder();
    ASSERT_NE(e, nullptr);
    struct Case {
        int samples;
        bool second;
        int size;
    };
    // The sizes follow 58 bytes plus 1200 for each connected curve and each started block of 200
    // samples. One curve with 100 or 200 samples gives 58 + 1200 = 1258; two curves with 201
    // samples need two blocks each, so 58 + 4 x 1200 = 4858.
    for (const Case& c : {Case{100, false, 1258}, Case{200, false, 1258}, Case{201, true, 4858}}) {
        DGrTrend trend;
        SetAddress(trend.m_IO[0], "D10");
        if (c.second)
            SetAddress(trend.m_IO[1], "D11");
        trend.m_XSampleCount.SetValue(c.samples);
        EXPECT_EQ(e->GetSize(&trend), c.size) << c.samples;
        // The lookup by object kind has to lead to the same calculation as the trend-specific
        // lookup above.
        EXPECT_EQ(GetTerminal()->GetEncoder(kKindGrTrend)->GetSize(&trend), c.size);
    }
    // With no address on a curve no sample block is counted, which leaves the fixed part of 58.
    DGrTrend unconnected;
    EXPECT_EQ(e->GetSize(&unconnected), 58);

    // From here on the current trend encoder is the one of VOX90_110. Its size is a flat 70: two
    // curves with 4800 samples and a trend with no connection at all cost the same.
    CurrentModel named("VOX90_110");
    DGrTrend big;
    SetAddress(big.m_IO[0], "D10");
    SetAddress(big.m_IO[1], "D11");
    big.m_XSampleCount.SetValue(4800);
    EXPECT_EQ(GetCurrentTrendEncoder()->GetSize(&big), 70);
    EXPECT_EQ(GetCurrentTrendEncoder()->GetSize(&unconnected), 70);
}

// Each case starts from a valid, connected and named trend and changes it in one respect, so the
// code and the field reported belong to that change. A change to the order or the limits of the
// checks shows up here as another field or code.
TEST(ChartAndDialTrend, TheNamedFormChecksInTheModelsOrder)
{
    TextObjectProject project;
    CurrentModel model("VOX90_110"); // 128 pixels high
    struct Case {
        const char* what;
        std::function<void(DGrTrend&)> change;
        int code;
        const char* field;
    };
    // Some cases lean on the defaults of a new trend: "equal limits" sets the minimum to 100,
    // which is the default maximum. "tic past the range" sets both times itself, a tic of five
    // minutes against a range of four.
    const Case cases[] = {
        {"valid", [](DGrTrend&) {}, 0, ""},
        {"no samples", [](DGrTrend& t) { t.m_XSampleCount.SetValue(0); }, kErrNotPositive, "XSampleCount"},
        {"4801 samples", [](DGrTrend& t) { t.m_XSampleCount.SetValue(4801); }, kErrValueTooLarge, "XSampleCount"},
        {"4800 samples", [](DGrTrend& t) { t.m_XSampleCount.SetValue(4800); }, 0, ""},
        {"zero interval", [](DGrTrend& t) { t.m_XSampleInt.SetText("00:00:00"); }, kErrInvalidTime, "XSampleInt"},
        {"a day as range", [](DGrTrend& t) { t.m_XTimeRange.SetText("24:00:00"); }, kErrInvalidTime, "XTimeRange"},
        {"equal limits", [](DGrTrend& t) { t.m_MinValue.SetValue(100); }, kErrMinEqualsMax, "MinValue"},
        {"tic past the range",
         [](DGrTrend& t) {
             t.m_XTimeRange.SetText("00:04:00");
             t.m_TimeScaleTic.SetText("00:05:00");
         },
         kErrScaleTicTooLarge, "TimeScaleTic"},
        {"reserved name", [](DGrTrend& t) { t.m_Name.SetText("DATABUFF"); }, kErrEntryNotValid, "Name"},
        {"ten characters", [](DGrTrend& t) { t.m_Name.SetText("TRENDNAME1"); }, kErrStringTooLong, "Name"},
    };
    for (const Case& c : cases) {
        DGrTrend trend;
        SetAddress(trend.m_IO[0], "D10");
        trend.m_Name.SetText("T_1");
        c.change(trend);
        // Verify sets this pointer to the field it refuses. It starts as null and is expected to
        // name no field when the trend is valid, which is why the comparison below turns null into
        // an empty keyword.
        const DDataField* field = nullptr;
        EXPECT_EQ(GetCurrentTrendEncoder()->Verify(&trend, field), c.code) << c.what;
        EXPECT_EQ(std::string(field ? field->GetKeyword() : ""), c.field) << c.what;
    }

    // A valid time in another form comes back in its normal form.
    DGrTrend trend;
    SetAddress(trend.m_IO[0], "D10");
    // Verify may change the object it checks: the accepted entry "1:2:3" is replaced in the field
    // by "01:02:03". Callers can't treat the check as read-only.
    trend.m_XSampleInt.SetText("1:2:3");
    const DDataField* field = nullptr;
    EXPECT_EQ(GetCurrentTrendEncoder()->Verify(&trend, field), 0);
    EXPECT_EQ(trend.m_XSampleInt.GetString(), "01:02:03");

    // 360 divisions of ten seconds do not fit 128 pixels.
    trend.m_XTimeRange.SetText("01:00:00");
    trend.m_TimeScaleDiv.SetText("00:00:10");
    trend.m_TimeScaleTic.SetText("00:00:00");
    // This refusal has no fixed code of its own. kErrOwnText tells the caller to fetch the message
    // through GetErrorText, while the field pointer still names the entry to correct.
    EXPECT_EQ(GetCurrentTrendEncoder()->Verify(&trend, field), kErrOwnText);
    EXPECT_STREQ(field->GetKeyword(), "TimeScaleDiv");
    EXPECT_EQ(std::string(GetErrorText().c_str()),
              "The combination of X Time Range & X Time Scale ticks gives too many scale divisions");
}

TEST(ChartAndDialTrend, RecordsSendWholeNumbersAndSecondsAndTheLabelsMoveThePlotArea)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    DGrTrend trend(10, 20);
    // The qualified call runs the base class's SetRect, so the rectangle is stored as given and
    // not passed through the fitting that trend.SetRect performs in the tests further down.
    trend.DGrObject::SetRect(DRect(10, 20, 109, 69));
    trend.m_MinValue.SetValue(-50.0);
    trend.m_MaxValue.SetValue(99.9);
    trend.m_XTimeRange.SetText("01:02:03");
    // Without value scales neither side needs room for their labels, so the left and right margins
    // measured at the end depend on the time labels alone.
    trend.m_YScale.SetValue(DGrTrend::ScaleOff);
    SetAddress(trend.m_IO[0], "D10");
    // The record holds whole numbers: the maximum 99.9 is cut to 99, not rounded to 100. Times
    // travel as seconds, so 01:02:03 becomes 3600 + 120 + 3 = 3723 and the default division of two
    // minutes becomes 120.
    const Fields sent = fieldsOf(trend);
    ASSERT_EQ(sent.size(), 25u);
    EXPECT_EQ(sent[9], "-50");
    EXPECT_EQ(sent[10], "99");
    EXPECT_EQ(sent[13], "3723");
    EXPECT_EQ(sent[17], "120"); // TimeScaleDiv
    EXPECT_EQ(sent[19], "D10");

    DGrTrend back;
    // Reading back can't restore the lost fraction, so the maximum is now 99.0. What matters is
    // that the second pass is stable: writing the object that was read gives the same record
    // again.
    readInto(back, sent);
    EXPECT_EQ(back.m_MinValue.GetValue(), -50.0);
    EXPECT_EQ(back.m_MaxValue.GetValue(), 99.0);
    EXPECT_EQ(back.m_XTimeRange.GetString(), "01:02:03");
    EXPECT_EQ(back.m_TimeScaleDiv.GetString(), "00:02:00");
    EXPECT_EQ(chartAndDialEncoderRectOf(back), DRect(10, 20, 109, 69));
    EXPECT_EQ(fieldsOf(back), sent);

    // Time labels of 5 cells from a minute's division on, else 8.
    auto plotEdges = [&](const char* division) {
        trend.m_TimeScaleDiv.SetText(division);
        const Fields f = fieldsOf(trend);
        return std::make_pair(f[4], f[6]);
    };
    // The rectangle runs from 10 to 109. The short labels take 12 pixels on both sides, 10 + 12 =
    // 22 and 109 - 12 = 97; the long ones take 20, giving 30 and 89. One second less in the
    // division is enough to switch.
    EXPECT_EQ(plotEdges("00:01:00"), std::make_pair(std::string("22"), std::string("97")));
    EXPECT_EQ(plotEdges("00:00:59"), std::make_pair(std::string("30"), std::string("89")));
}

// SetRect treats the requested rectangle as a wish. It keeps the size if a plot area fits,
// enlarges it if not, and moves or cuts the result so that it stays on the display. If no layout
// can be found, the previous rectangle stays in force.
TEST(ChartAndDialTrend, FittingGrowsThePlotAreaWithinTheDisplayOrKeepsTheTrend)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100"); // 240 x 128
    RecordingDrawing drawing;        // plot area: inset 20, 3, 20, 8
    DGrTrend trend(0, 0);
    trend.DGrObject::SetRect(DRect(5, 5, 104, 54));

    struct Case {
        const char* what;
        DRect requested;
        DRect taken;
    };
    // The smallest trend is 42 x 13: insets of 20 + 20 and 3 + 8, plus a plot area of two pixels
    // each way. So 50 to 59 grows to 50 to 91. At the corner there is no room to the right or
    // below, and the same size is reached by moving the left edge to 198 and the top to 115. A
    // trend of 100 x 50 that sticks out keeps its size and is shifted to end at 239 and 127.
    for (const Case& c : {
             Case{"room enough", DRect(10, 10, 109, 59), DRect(10, 10, 109, 59)},
             Case{"grown down and right", DRect(50, 50, 59, 54), DRect(50, 50, 91, 62)},
             Case{"at the corner grown up and left", DRect(230, 120, 239, 127), DRect(198, 115, 239, 127)},
             Case{"past the edge moved inside", DRect(200, 100, 299, 149), DRect(140, 78, 239, 127)},
             Case{"larger than the display", DRect(-20, -10, 299, 199), DRect(0, 0, 239, 127)},
         }) {
        trend.SetRect(c.requested);
        EXPECT_EQ(chartAndDialEncoderRectOf(trend), c.taken) << c.what;
    }
    // The layout gets the whole-number range, the scale code and short
    // labels for a two-minute division.
    EXPECT_EQ(drawing.lastTrendLayout, "LayoutTrendB(0,100,2,0,0,239,127,1)");

    // No plot area fits the display, or the library lays out none: the
    // search ends and the trend keeps its rectangle.
    drawing.trendInset[0] = drawing.trendInset[2] = 200;
    // Insets of 200 on both sides would need 402 pixels of the 240 available. The full-display
    // rectangle left by the last case above survives, not the one requested, and the search must
    // come to an end instead of growing forever.
    trend.SetRect(DRect(10, 10, 60, 40));
    EXPECT_EQ(chartAndDialEncoderRectOf(trend), DRect(0, 0, 239, 127));
    drawing.trendInset[0] = drawing.trendInset[2] = 20;
    drawing.trendInset[1] = 130;
    // The same limit for the height: 130 pixels off the top are more than the 128 of the display,
    // although the width would fit again.
    trend.SetRect(DRect(10, 10, 60, 40));
    EXPECT_EQ(chartAndDialEncoderRectOf(trend), DRect(0, 0, 239, 127));
    drawing.trendLayoutFails = true;
    // The requested size would have been large enough under the first insets, so the refusal here
    // comes from the failing layout and not from the lack of room.
    trend.SetRect(DRect(10, 10, 109, 59));
    EXPECT_EQ(chartAndDialEncoderRectOf(trend), DRect(0, 0, 239, 127));
}

TEST(ChartAndDialTrend, WithoutARasterLibraryTheFittingUsesThePlotAreaRule)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    DGrTrend trend(0, 0);
    // Right scale, labels of 3 cells, 5-cell time labels: 12 pixels off the
    // left, 18 off the right, 3 off the top and 8 off the bottom.
    trend.SetRect(DRect(10, 10, 20, 12));
    // The request of 11 x 3 pixels grows to the margins plus a plot area of two pixels each way:
    // 12 + 18 + 2 = 32 wide, from 10 to 41, and 3 + 8 + 2 = 13 high, from 10 to 22.
    EXPECT_EQ(chartAndDialEncoderRectOf(trend), DRect(10, 10, 41, 22));
}

TEST(ChartAndDialTrend, ThePreviewDrawsScalesAndTimeAxisAroundThePlotArea)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    RecordingDrawing drawing;
    DGrTrend trend(0, 0);
    trend.DGrObject::SetRect(DRect(10, 20, 109, 69));
    trend.m_MinValue.SetValue(-5.5);
    trend.m_ScaleDiv.SetValue(25.9);
    trend.m_YScale.SetValue(DGrTrend::ScaleBoth);
    trend.m_TimeScaleDiv.SetText("00:00:30");
    trend.Draw();
    // The values are cut toward zero, -5.5 to -5 and 25.9 to 25. The plot area is the rectangle
    // less the recording drawing's insets: 10 + 20 = 30, 20 + 3 = 23, 109 - 20 = 89 and 69 - 8 =
    // 61.
    EXPECT_EQ(drawing.calls, (Fields{"DrawTrendB(-5,100,3,10,20,109,69,30,23,89,61,240,30,30,25,10,0)"}));
}

// ===== alarm banner

TEST(ChartAndDialBanner, LineNumbersPositionsAndIndexCodes)
{
    AlarmProject project; // the alarm list holds 5 lines
    CurrentModel model("VOX90_110");
    TOGrAlarmBanner* e = GetCurrentAlarmBannerEncoder();
    ASSERT_NE(e, nullptr);
    struct Case {
        int line, positions, code;
        const char* field;
    };
    // Both ends of both ranges are tried. A line number outside the list, 0 as well as 6, counts
    // as an undefined alarm line, whereas the positions have separate codes for too few and too
    // many; 40 is the largest number accepted.
    for (const Case& c : {Case{5, 40, 0, ""}, Case{6, 30, kErrUndefinedAlarmLine, "ListLineNo"},
                          Case{0, 30, kErrUndefinedAlarmLine, "ListLineNo"},
                          Case{1, 41, kErrValueTooLarge, "Positions"}, Case{1, 0, kErrValueTooSmall, "Positions"}}) {
        DGrAlarmBanner banner;
        banner.m_Font.SetSize("8x8");
        banner.m_ListLineNo.SetValue(c.line);
        banner.m_Positions.SetValue(c.positions);
        const DDataField* field = nullptr;
        EXPECT_EQ(e->Verify(&banner, field), c.code) << c.line << " " << c.positions;
        EXPECT_EQ(std::string(field ? field->GetKeyword() : ""), c.field) << c.line << " " << c.positions;
    }

    DGrAlarmBanner banner(12, 34);
    banner.m_Font.SetSize("8x8");
    banner.m_ListLineNo.SetValue(2);
    banner.m_Positions.SetValue(25);
    banner.m_Index.SetValue(3);
    banner.m_ShowDate.SetValue(1);
    const Fields sent = fieldsOf(banner);
    // The index does not travel as its own value: 3 is sent as the code 96 in field 4, and the
    // reader has to turn it back.
    EXPECT_EQ(sent, (Fields{"12", "34", "25", "2", "96", "0", "0", "1", "0", "1", "1"}));
    DGrAlarmBanner back;
    readInto(back, sent);
    EXPECT_EQ(back.m_Index.GetValue(), 3);
    EXPECT_EQ(fieldsOf(back), sent);
    // A code that belongs to no index. The object still holds 3 from the previous read, so the 0
    // expected below shows that the field is reset and not left as it was.
    Fields odd = sent;
    odd[4] = "50";
    readInto(back, odd);
    EXPECT_EQ(back.m_Index.GetValue(), 0);
    EXPECT_EQ(e->GetSize(&back), 13);

    RecordingDrawing drawing;
    banner.Draw();
    EXPECT_EQ(drawing.calls, (Fields{"DrawAlarmBannerB(12,34,1,25)"}));
}

// ===== speedometer

TEST(ChartAndDialMeter, TheRadiusComesFromTheWidthOrForNarrowSweepsTheHeight)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    RecordingDrawing drawing; // the dial's box is the square around its circle
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    ASSERT_NE(e, nullptr);
    struct Case {
        int angle;
        bool framed;
        int radius;
    };
    // x 10 to 73, y 0 to 39.
    for (const Case& c :
         {Case{300, false, 31}, Case{300, true, 27}, Case{180, false, 31}, Case{179, false, 36}, Case{179, true, 28}}) {
        DGrAnaSMeter meter;
        meter.m_Angle.SetValue(c.angle);
        meter.m_Frame.SetValue(c.framed ? 1 : 0);
        DPoint centre;
        int radius = 0;
        ASSERT_TRUE(e->ComputeCentre(&meter, DRect(10, 0, 73, 39), centre, radius)) << c.angle;
        EXPECT_EQ(radius, c.radius) << c.angle << " " << c.framed;
        // The box the dial takes starts at the rectangle's corner.
        DRect box;
        // ComputeCentre has to place the centre so that a layout made from its results begins at
        // the requested corner; centre and radius are passed on unchanged.
        ASSERT_TRUE(e->LayoutMeter(&meter, box, centre, radius));
        EXPECT_EQ(box.TopLeft(), DPoint(10, 0)) << c.angle << " " << c.framed;
    }
    // Without a layout there is no centre to give, and ComputeCentre reports that through its
    // return value.
    drawing.dialLayoutFails = true;
    DGrAnaSMeter meter;
    DPoint centre;
    int radius = 0;
    EXPECT_FALSE(e->ComputeCentre(&meter, DRect(10, 0, 73, 39), centre, radius));
}

TEST(ChartAndDialMeter, ChecksOfGainOffsetAndAngle)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    ASSERT_NE(e, nullptr);
    // One meter serves all the cases. The lambdas set the field and check it in the same
    // expression, so a value left by an earlier case does not reach the check of another field.
    DGrAnaSMeter meter;
    struct Case {
        const char* what;
        std::function<int()> check;
        int code;
    };
    // An offset of exactly 0 is accepted while a tiny one such as 1e-38 is refused, so the lower
    // limit applies to the absolute value of non-zero offsets. An angle of 0 gets another code
    // than one above 360.
    for (const Case& c : {
             Case{"gain 0", [&] { return meter.m_Gain.SetValue(0), e->CheckGain(meter.m_Gain); }, kErrValueTooSmall},
             Case{"gain 2", [&] { return meter.m_Gain.SetValue(2), e->CheckGain(meter.m_Gain); }, 0},
             Case{"offset 1e-38", [&] { return meter.m_Offset.SetValue(1e-38), e->CheckOffset(meter.m_Offset); },
                  kErrAbsoluteTooSmall},
             Case{"offset 0", [&] { return meter.m_Offset.SetValue(0), e->CheckOffset(meter.m_Offset); }, 0},
             Case{"angle 360", [&] { return e->CheckAngle(360); }, 0},
             Case{"angle 361", [&] { return e->CheckAngle(361); }, kErrValueTooLarge},
             Case{"angle 0", [&] { return e->CheckAngle(0); }, kErrEntryNotValid},
         })
        EXPECT_EQ(c.check(), c.code) << c.what;

    // The whole meter: the gain is checked before the range.
    DGrAnaSMeter whole;
    // The meter has two faults at once, since a minimum of 100 equals the default maximum. Verify
    // stops at the first one, so the range is reported after the gain has been put right.
    whole.m_Gain.SetValue(0);
    whole.m_MinValue.SetValue(100);
    const DDataField* field = nullptr;
    EXPECT_EQ(e->Verify(&whole, field), kErrValueTooSmall);
    EXPECT_STREQ(field->GetKeyword(), "Gain");
    whole.m_Gain.SetValue(1);
    EXPECT_EQ(e->Verify(&whole, field), kErrMinEqualsMax);
    EXPECT_STREQ(field->GetKeyword(), "MinValue");
}

TEST(ChartAndDialMeter, RecordsCarryTheDialAndReadBackIntoItsBox)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    RecordingDrawing drawing;
    DGrAnaSMeter meter;
    meter.DGrObject::SetRect(DRect(10, 0, 73, 63));
    SetAddress(meter.m_IO, "D7");
    meter.m_MinValue.SetValue(-12.5);
    meter.m_Gain.SetValue(0.25);
    meter.m_Angle.SetValue(300);
    const Fields sent = fieldsOf(meter);
    // The record starts with the centre, 10 + 31 = 41 and 31, followed by the occupied rectangle.
    // Its bottom is 59 and not 62 because a sweep of 300 degrees leaves a gap at the bottom of the
    // circle. Field 7 is compared with itself, so its value is left open here.
    const Fields expected = {"41",  "31", "10", "0", "72",   "59",  "D7", sent[7], "-12.5",
                             "100", "20", "10", "0", "0.25", "300", "31", "0"};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(GetTerminal()->GetEncoder(kKindGrAnaSMeter)->GetSize(&meter), 39);

    DGrAnaSMeter back;
    readInto(back, sent);
    // The box is one pixel smaller than the 64 x 64 rectangle sent from. The next write still
    // gives the same record, because 63 pixels hold the same radius of 31.
    EXPECT_EQ(chartAndDialEncoderRectOf(back), DRect(10, 0, 72, 62)); // the box of the dial received
    EXPECT_EQ(back.m_IO.GetAddress(), "D7");
    EXPECT_EQ(back.m_MinValue.GetValue(), -12.5);
    EXPECT_EQ(back.m_Gain.GetValue(), 0.25);
    EXPECT_EQ(fieldsOf(back), sent);

    // Half a dial reaches 3 pixels below its centre.
    meter.m_Angle.SetValue(180);
    int left = 0, top = 0, right = 0, bottom = 0;
    // The centre lies at y 31, so the occupied rectangle ends at 31 + 3 = 34; left, top and right
    // are those of the full circle.
    ASSERT_TRUE(GetCurrentAnaSMeterEncoder()->ComputeOccupiedRect(&meter, left, top, right, bottom));
    EXPECT_EQ(DRect(left, top, right, bottom), DRect(10, 0, 72, 34));

    // A dial whose centre lies past x 239 is still written, with no
    // occupied rectangle.
    meter.SetX(220); // 220 to 283
    meter.m_Angle.SetValue(300);
    const Fields far = fieldsOf(meter);
    ASSERT_EQ(far.size(), 17u);
    // The centre is 220 + 31 = 251. Centre and radius keep their real values, and the four zeros
    // in fields 2 to 5 stand for the missing occupied rectangle.
    EXPECT_EQ(far[0], "251");
    EXPECT_EQ(Fields(far.begin() + 2, far.begin() + 6), (Fields{"0", "0", "0", "0"}));
    EXPECT_EQ(far[15], "31");
}

TEST(ChartAndDialMeter, WithoutALayoutTheDialIsSentEmptyAndThePreviewDrawsNothing)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    DGrAnaSMeter meter;
    meter.DGrObject::SetRect(DRect(10, 0, 73, 63));
    // No drawing exists yet at this point, so there is no layout to take a centre from. The record
    // keeps its 17 fields, with zeros for centre, rectangle and radius.
    const Fields sent = fieldsOf(meter);
    ASSERT_EQ(sent.size(), 17u);
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 6), (Fields{"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(sent[15], "0");
    DGrAnaSMeter back;
    back.DGrObject::SetRect(DRect(1, 2, 65, 66));
    // A record with radius 0 describes no box, so the read must not shrink the object to an empty
    // rectangle.
    readInto(back, sent);
    EXPECT_EQ(chartAndDialEncoderRectOf(back), DRect(1, 2, 65, 66)); // kept

    // From here on there is a layout, and the same meter is drawn with centre (41, 31), radius 31
    // and the recording drawing's full square down to 62.
    RecordingDrawing drawing;
    meter.Draw();
    EXPECT_EQ(drawing.calls, (Fields{"DrawSpeedometerB(41,31,31,10,0,72,62,300,0,100,20,10,0)"}));
}

// ===== files

TEST(ChartAndDialFiles, TheNamedModelJudgesTheFieldsAndKeepsWhatItHas)
{
    TextObjectProject project;
    CurrentModel model("VOX90_110");
    const std::string head = "CreateTime=20240401\nModTime=20240402\nDoc=\nObjectId=0\nx=10\ny=20\n";
    struct Section {
        const char* keyword;
        std::string lines;   // as read
        // Left empty when the model writes back just what it read; the loop then compares with the
        // lines as read.
        std::string written; // as the model writes it back
    };
    const Section sections[] = {
        {"GrAlarmBanner",
         head + "Font=Standard,8x8\nListLineNo=3\nIndex=2\nPositions=25\nShowSymbol=TRUE\nShowDayOfWeek=FALSE\n"
                "ShowDate=TRUE\nShowTime=TRUE\nAck=FALSE\n",
         ""},
        // The model draws neither colours nor a band: those lines go.
        {"GrAnaSMeter",
         head + "xSize=65\nySize=65\nIO=D12\nIO_Name=\nMinValue=0\nMaxValue=200\nScaleDiv=50\nScaleTic=10\n"
                "Angle=270\nOffset=0\nGain=1\nFrame=TRUE\nBgColor=0\nScaleColor=1\nNeedleColor=4\n",
         head + "xSize=65\nySize=65\nIO=D12\nIO_Name=\nMinValue=0\nMaxValue=200\nScaleDiv=50\nScaleTic=10\n"
                "Angle=270\nOffset=0\nGain=1\nFrame=TRUE\n"},
    };
    for (const Section& s : sections) {
        const int kind = GetTypeIdFromKeyword(s.keyword);
        std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
        ASSERT_TRUE(object) << s.keyword;
        TextArchive ar;
        ar.OpenText("[" + std::string(s.keyword) + "]\n" + s.lines + "[End]\n");
        // ReadText expects an archive that already stands inside the section, so the header is
        // passed and the level entered before the object reads its fields.
        ar.NextLine();
        ar.NextLine();
        ar.EnterLevel();
        ASSERT_TRUE(object->ReadText(ar)) << s.keyword;
        const std::string expected = s.written.empty() ? s.lines : s.written;
        EXPECT_EQ(WrittenFields(*object), expected) << s.keyword;
        // Adapting after the load changes nothing the model has.
        object->RemoveUnsupported(1);
        EXPECT_EQ(WrittenFields(*object), expected) << s.keyword;
    }
}

// ===== with drawing library B installed

TEST(ChartAndDialLibraryB, TheMeterAndDiagramRecordsCarryTheLibrarysLayouts)
{
    TextObjectProject project;
    CurrentModel model("VOX90_110");
    ScreenDrawing library;
    // The library is a local object of this test, so the drawing that was set before is kept here
    // and put back at the end.
    TerminalDrawing* previous = GetTerminalDrawing();
    SetTerminalDrawing(&library);

    // The new meter (Angle 300, no frame): radius 24 and centre (24, 24);
    // the dial runs across the circle, 0 to 48, from its top 0 down to
    // r + (y of the arc's start) + cy - (y of the lowest point) + 1 =
    // 24 + (24 + 20) + 24 - (24 + 23) + 1 = 46: the start lies 120 degrees
    // round (24 x 28377 / 32768 = 20), the lowest point at 90 (the table's
    // sine of 32767 makes 24 x it 23).
    DGrAnaSMeter meter;
    // The numbers worked out above hold for these defaults alone, so a changed default stops the
    // test here and not at a puzzling coordinate.
    ASSERT_EQ(meter.m_Angle.GetValue(), 300);
    ASSERT_EQ(meter.m_Frame.GetValue(), 0);
    const Fields sent = fieldsOf(meter);
    ASSERT_EQ(sent.size(), 17u);
    EXPECT_EQ(Fields(sent.begin(), sent.begin() + 6), (Fields{"24", "24", "0", "0", "48", "46"}));
    EXPECT_EQ(sent[15], "24");
    int left = 0, top = 0, right = 0, bottom = 0;

    DGrDiagram diagram;
    const Fields record = fieldsOf(diagram);
    ASSERT_GE(record.size(), 8u);
    // The expected plot area is not written down as numbers but asked of the library directly,
    // with the diagram's corners and its limits cut to whole numbers. The record must carry the
    // same answer in fields 4 to 7.
    ASSERT_EQ(LayoutDiagramB(diagram.GetX(), diagram.GetY(), diagram.GetRight(), diagram.GetBottom(),
                             int(diagram.m_YMinValue.GetValue()), int(diagram.m_YMaxValue.GetValue()),
                             int(diagram.m_XMinValue.GetValue()), int(diagram.m_XMaxValue.GetValue()), left, top, right,
                             bottom),
              1);
    EXPECT_EQ(Fields(record.begin() + 4, record.begin() + 8),
              (Fields{std::to_string(left), std::to_string(top), std::to_string(right), std::to_string(bottom)}));
    // Guards against a record that repeats the rectangle's left edge, which would mean the layout
    // had not moved the plot area.
    EXPECT_NE(record[4], record[0]) << "the plot area, not the rectangle";
    SetTerminalDrawing(previous);
}
