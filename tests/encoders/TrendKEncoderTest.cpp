// The K-series trend encoders on the real models: the class each model
// hands out (the K300 with historical trends too), the time and name
// checks, the sample limits, the size with the sample store, the records
// of the four layouts, and the colour preview with its time axis.

#include "docmodel/ErrorRecord.h"
#include "encoders/TOGrTrend.h"
#include "encoders/TrendPreview.h"
#include "platform/base/Profile.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DLogger.h"
#include "project/DProject.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the current model's trend encoder over the whole trend and returns its code with the
// keyword of the field it blames. field starts at null, so a check that names no field gives an
// empty keyword, and a trend that passes compares equal to {0, ""}. The encoder is looked up at
// each call, so the answer follows the CurrentModel in force.
std::pair<int, std::string> verified(DGrTrend& o)
{
    const DDataField* field = nullptr;
    const int code = GetCurrentTrendEncoder()->Verify(&o, field);
    return {code, field ? field->GetKeyword() : ""};
}

void setCurve(DIOValue& io, const char* address, uint32_t datatype)
{
    SetAddress(io, address);
    io.SetDatatype(datatype);
}

bool has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST(KTrendModels, EachModelHandsOutItsTrend)
{
    // The class cannot be read off the model's name: VOXK610_600 hands out the K700_500 trend and
    // VOXK700_610 the K700_600 one, so each pair is spelled out.
    const std::pair<const char*, const char*> cases[] = {
        {"VOXK700_100", "TOGrTrend_K700"},     {"VOXK710_110", "TOGrTrend_K710"},
        {"VOXK300_100", "TOGrTrend_K300"},     {"VOXK600_400", "TOGrTrend_K600"},
        {"VOXK700_200", "TOGrTrend_K700_200"}, {"VOXK700_400", "TOGrTrend_K700_400"},
        {"VOXK700_500", "TOGrTrend_K700_500"}, {"VOXK610_600", "TOGrTrend_K700_500"},
        {"VOXK700_610", "TOGrTrend_K700_600"}, {"VOXK410_620", "TOGrTrend_TALVEN41_420"},
        {"VOXK300_510", "TOGrTrend_K300"},
    };
    for (const auto& [model, trend] : cases) {
        std::unique_ptr<Terminal> t = ModelOfClass(model);
        ASSERT_NE(t, nullptr) << model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrTrend), trend) << model;
    }
    EXPECT_TRUE(HasEncoderFactory("TOGrTrend_WithDataType")); // the base of the TALVEN41 trend
}

TEST(KTrendModels, HistoricalTrendsTurnTheK300IntoTheK600)
{
    TextObjectProject project;
    WriteProfileString("General", "K300HistoricalTrend", "Yes");
    {
        CurrentModel model("VOXK300_600");
        TOGrTrend* e = GetCurrentTrendEncoder();
        ASSERT_NE(dynamic_cast<TOGrTrend_K600*>(e), nullptr);
        EXPECT_EQ(e->IsNameSupported(), 1);
        DGrTrend trend;
        trend.m_Name.SetText("T1");
        const Fields f = fieldsOf(trend);
        // The K700_100 record has 32 fields too but keeps its name at index 26, so the count alone
        // does not tell the two layouts apart.
        ASSERT_EQ(f.size(), 32u);
        EXPECT_EQ(f[23], "T1"); // the name after the frame
        EXPECT_EQ(f[24], "100");
    }
    WriteProfileString("General", "K300HistoricalTrend", "yes"); // exactly "Yes" only
    CurrentModel model("VOXK300_600");
    TOGrTrend* e = GetCurrentTrendEncoder();
    EXPECT_EQ(EncoderClassOf(e), "TOGrTrend_K300");
    EXPECT_EQ(e->IsNameSupported(), 0);
    EXPECT_EQ(e->GetMaxTrendCount(), 10);
    WriteProfileString("General", "K300HistoricalTrend", "");
}

TEST(KTrendChecks, TimesAreNormalisedAndSampleCountsLimitedPerModel)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    TOGrTrend* e = GetCurrentTrendEncoder();
    struct TimeCase {
        const char* text;
        int code;
        const char* after;
    };
    // A lone number counts as hours. Parts that are too large are cut to their maximum one by one:
    // 100:75:75 becomes 99:59:59, while 10:75:75 keeps its hours. Four parts are refused and the
    // text stays as typed.
    for (const TimeCase& c : {TimeCase{"5", 0, "05:00:00"}, TimeCase{"100:75:75", 0, "99:59:59"},
                              TimeCase{"10:75:75", 0, "10:59:59"}, TimeCase{"1:2:3:4", kErrInvalidTime, "1:2:3:4"}}) {
        DGrTrend trend;
        DFTimeHMS& time = trend.m_XTimeRange;
        time.SetText(c.text);
        EXPECT_EQ(e->CheckTimeText(time), c.code) << c.text;
        EXPECT_EQ(time.GetString(), c.after) << c.text;
    }

    struct LimitCase {
        const char* model;
        unsigned most;
    };
    // Each limit is tried on both sides, so 4800 passes and 4801 fails. The highest, 65534 + 1 =
    // 65535, still fits in 16 bits, so the count arrives at the check unchanged.
    for (const LimitCase& c : {LimitCase{"VOXK700_100", 4800}, LimitCase{"VOXK700_500", 13000},
                               LimitCase{"VOXK700_610", 65534}, LimitCase{"VOXK410_620", 65534}}) {
        CurrentModel m(c.model);
        TOGrTrend* k = GetCurrentTrendEncoder();
        DGrTrend trend;
        DUnsigned& count = trend.m_XSampleCount;
        count.SetValue(int(c.most));
        EXPECT_EQ(k->CheckSampleCount(count), 0) << c.model;
        count.SetValue(int(c.most + 1));
        EXPECT_EQ(k->CheckSampleCount(count), kErrValueTooLarge) << c.model;
        // Refused over the limit by the whole-trend check too.
        trend.m_Name.SetText("T1"); // a K-series trend must be named
        trend.m_XSampleCount.SetValue(int(c.most + 1));
        EXPECT_EQ(verified(trend), std::make_pair(kErrValueTooLarge, std::string("XSampleCount"))) << c.model;
        // No samples: the check's own code, not a "too large".
        trend.m_XSampleCount.SetValue(0);
        EXPECT_EQ(verified(trend), std::make_pair(kErrNotPositive, std::string("XSampleCount"))) << c.model;
    }
}

TEST(KTrendChecks, NamesAreUniqueAmongTrendsAndDataLoggers)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    TOGrTrend* e = GetCurrentTrendEncoder();
    DBlockContainer* blocks = project.Get()->GetBlockContainer();
    ASSERT_NE(blocks, nullptr);
    // The two trends go into different blocks, so a clash found between them shows that the search
    // covers more than the trend's own block.
    auto* first = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(1, 1));
    auto* second = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(2, 1));
    ASSERT_TRUE(first && second);
    auto* a = new DGrTrend;
    a->m_Name.SetText("T1");
    first->AddTail(a);
    // The trend is already in the project at this point, so this also shows that a name does not
    // clash with its own trend.
    EXPECT_EQ(e->CheckName(a->m_Name), 0);
    auto* b = new DGrTrend;
    b->m_Name.SetText("T1");
    second->AddTail(b);
    EXPECT_EQ(e->CheckName(a->m_Name), kErrNameNotUnique);
    EXPECT_EQ(e->CheckName(b->m_Name), kErrNameNotUnique);
    b->m_Name.SetText("t1"); // case counts
    EXPECT_EQ(e->CheckName(a->m_Name), 0);

    DLoggerContainer* loggers = project.Get()->GetLoggerContainer();
    ASSERT_NE(loggers, nullptr);
    DLogger logger;
    logger.m_Name.SetText("T1");
    ASSERT_NE(loggers->AddLoggerCopy(&logger), nullptr);
    // With b renamed to t1 the only other T1 is the logger's, so trends and loggers share one set
    // of names.
    EXPECT_EQ(e->CheckName(a->m_Name), kErrNameNotUnique);

    DGrTrend other;
    DString& name = other.m_Name;
    // DATABUFF is refused for the word itself and not for its length, since it has eight
    // characters and it takes the nine of ABCDEFGHI to be too long. The hyphen is no name
    // character, while the underscore and the digit in FREE_1 are.
    for (const auto& [text, code] : {std::pair<const char*, int>{"DATABUFF", kErrEntryNotValid},
                                     {"ABCDEFGHI", kErrStringTooLong},
                                     {"A-B", kErrInvalidCharacter},
                                     {"", kErrFieldBlank},
                                     {"FREE_1", 0}}) {
        name.SetText(text);
        EXPECT_EQ(e->CheckName(name), code) << text;
    }
}

TEST(KTrendSize, SampleStoresPerModelAndDatatype)
{
    TextObjectProject project;
    {
        CurrentModel model("VOXK700_100");
        TOGrTrend_K700* e = dynamic_cast<TOGrTrend_K700*>(GetCurrentTrendEncoder());
        ASSERT_NE(e, nullptr);
        DGrTrend trend;
        // A new trend outside a block: 1, the model's two object sizes, 1.
        EXPECT_EQ(e->GetSize(&trend), 6);
        setCurve(trend.m_IO[0], "D10", 2);
        setCurve(trend.m_IO[1], "D11", 2);
        EXPECT_EQ(e->GetSampleBufferSize(&trend), 2576);
        trend.m_XSampleCount.SetValue(99);
        // One sample less than the default 100 halves the store, 2576 = 2 * 1288, so the size
        // moves in steps and not by the sample.
        EXPECT_EQ(e->GetSampleBufferSize(&trend), 1288);
        // Two curve addresses and the sample count differ from a new trend.
        const int io = GetTerminal()->GetIORefSize() + 1;
        // The 6 of an untouched trend, an address reference plus one for each of the two curves, 3
        // for the sample count and the 1288 of the store. Fields left at their defaults add
        // nothing.
        EXPECT_EQ(e->GetSize(&trend), 6 + 2 * io + 3 + 1288);
        // Past 65535 the K700 refuses the trend before its sample count.
        trend.m_Name.SetText("T1");
        // 5000 breaks the limit of 4800 as well, so the code that comes back tells which of the
        // two checks runs first.
        trend.m_XSampleCount.SetValue(5000);
        EXPECT_EQ(verified(trend), std::make_pair(kErrObjectTooLarge, std::string("XSampleCount")));
    }
    CurrentModel model("VOXK700_200");
    TOGrTrend_K700* e = dynamic_cast<TOGrTrend_K700*>(GetCurrentTrendEncoder());
    ASSERT_NE(e, nullptr);
    for (const auto& [datatype, size] : {std::pair<uint32_t, int>{2, 2510}, {16, 3310}, {0x40000, 0}}) {
        DGrTrend trend;
        setCurve(trend.m_IO[0], datatype == 0x40000 ? "M10" : "D10", datatype); // an inverted bit
        // Makes sure the value took the datatype as given; otherwise the size below would be that
        // of some other type.
        ASSERT_EQ(trend.m_IO[0].GetDatatype(), datatype);
        EXPECT_EQ(e->GetSampleBufferSize(&trend), size) << datatype;
    }
    DGrTrend big;
    big.m_Name.SetText("T1");
    setCurve(big.m_IO[0], "D10", 2);
    setCurve(big.m_IO[1], "D11", 2);
    setCurve(big.m_IO[2], "D12", 2);
    big.m_XSampleCount.SetValue(4800);
    // Without this the pass below would prove nothing: the trend has to be larger than the 65535
    // at which the K700 refuses it.
    ASSERT_GT(e->GetSize(&big), 65535);
    EXPECT_EQ(verified(big), std::make_pair(0, std::string())); // no size limit from here on
}

TEST(KTrendChecks, SampleFullLimitFitsFiveDigitsAndRangeRegistersAreWords)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_200");
    TOGrTrend* e = GetCurrentTrendEncoder();
    DGrTrend trend;
    DUnsigned& limit = trend.m_SampleFullLimit;
    limit.SetValue(99999);
    EXPECT_EQ(e->CheckSampleFullLimit(limit), 0);
    // The field keeps 16 bits, so no limit of six digits reaches the record.
    limit.SetValue(100000);
    EXPECT_LE(limit.GetValue(), 65535);
    EXPECT_EQ(e->CheckSampleFullLimit(limit), 0);
    DIOValue io;
    EXPECT_EQ(e->CheckYMinValueIO(io), 0);
    setCurve(io, "D10", IODatatype::Signed32);
    EXPECT_EQ(e->CheckYMinValueIO(io), kErrDoubleWordUnsupported);
    setCurve(io, "D10", IODatatype::Bcd16);
    EXPECT_EQ(e->CheckYMaxValueIO(io), 0);
    SetAddress(io, "M1");
    // The sample-full reference asks the opposite of the range registers: a bit such as M1 passes
    // and the word D10 is refused.
    EXPECT_EQ(e->CheckSampleFullIO(io), 0);
    SetAddress(io, "D10");
    EXPECT_EQ(e->CheckSampleFullIO(io), kErrIONotBit);
}

TEST(KTrendRecords, TheFourLayoutsAndTheirReaders)
{
    TextObjectProject project;
    {
        CurrentModel model("VOXK700_100");
        DGrTrend trend;
        trend.m_XTimeRange.SetText("00:05:00");
        trend.m_Name.SetText("T7");
        // Indexes count from 0, so f[10] is the eleventh field. It holds the time range in
        // seconds: 00:05:00 is 5 * 60 = 300.
        const Fields f = fieldsOf(trend);
        ASSERT_EQ(f.size(), 32u); // no object number
        EXPECT_EQ(f[8], "10");    // seconds
        EXPECT_EQ(f[9], "100");   // XSampleCount
        EXPECT_EQ(f[10], "300");
        EXPECT_EQ(f[11], "2"); // Right
        EXPECT_EQ(f[22], "0");
        EXPECT_EQ(f[26], "T7");
        DGrTrend back;
        Fields changed = f;
        changed[11] = "7"; // an unknown scale code
        changed[26] = "";  // an empty field keeps the default
        readInto(back, changed);
        EXPECT_EQ(back.m_YScale.GetValue(), DGrTrend::ScaleOff);
        EXPECT_EQ(back.m_XTimeRange.GetString(), "00:05:00");
        EXPECT_EQ(back.m_Name.GetString(), "");
    }
    {
        CurrentModel model("VOXK300_100");
        DGrTrend trend;
        trend.m_XTimeRange.SetText("00:05:00");
        trend.m_ObjectId.SetValue(12);
        const Fields f = fieldsOf(trend);
        ASSERT_EQ(f.size(), 24u);
        // Index 9 is the sample count in the K700 record and the time range here, so a record read
        // with the other layout would mix up the two.
        EXPECT_EQ(f[9], "300"); // field 10 is the time range
        EXPECT_EQ(f[23], "12");
        DGrTrend back;
        readInto(back, f);
        EXPECT_EQ(back.m_XTimeRange.GetString(), "00:05:00");
        EXPECT_EQ(back.m_ObjectId.GetValue(), 12);
    }
    // The K700_400 record is one field longer, yet the address and the limit checked below sit at
    // the same indexes in both. The object number comes last, at index 52 or 53, which is why it
    // is reached through back().
    for (const auto& [name, count] : {std::pair<const char*, size_t>{"VOXK700_200", 53}, {"VOXK700_400", 54}}) {
        CurrentModel model(name);
        DGrTrend trend;
        SetAddress(trend.m_IO[5], "D16");
        trend.m_SampleFullLimit.SetValue(500);
        trend.m_ObjectId.SetValue(3);
        const Fields f = fieldsOf(trend);
        ASSERT_EQ(f.size(), count) << name;
        EXPECT_EQ(f[35], "D16") << name;
        EXPECT_EQ(f[48], "500") << name;
        EXPECT_EQ(f.back(), "3") << name;
        DGrTrend back;
        readInto(back, f);
        EXPECT_EQ(back.m_IO[5].GetText(), "D16") << name;
        EXPECT_EQ(back.m_SampleFullLimit.GetValue(), 500) << name;
        EXPECT_EQ(back.m_ObjectId.GetValue(), 3) << name;
    }
}

TEST(KTrendDefaults, EachFamilyStartsWithItsOwnValues)
{
    TextObjectProject project;
    struct Case {
        const char* model;
        int frame;
        int plot3, plot4, plot5, plot6;
    };
    for (const Case& c : {Case{"VOXK700_100", 1, 3, 2, 5, 15}, Case{"VOXK300_100", 0, 3, 2, 5, 15},
                          Case{"VOXK700_500", 1, 3, 10, 0, 15}, Case{"VOXK410_620", 1, 7, 7, 7, 7}}) {
        CurrentModel model(c.model);
        // A trend takes its defaults when it is constructed, from the model current at that
        // moment, so it has to be built after CurrentModel.
        DGrTrend trend;
        EXPECT_EQ(trend.m_Frame.GetValue(), c.frame) << c.model;
        EXPECT_EQ(trend.m_YScale.GetValue(), DGrTrend::ScaleRight) << c.model;
        EXPECT_EQ(trend.m_TimeScaleDiv.GetString(), "00:02:00") << c.model;
        const int plots[] = {c.plot3, c.plot4, c.plot5, c.plot6};
        // Curve numbers start at 1 and indexes at 0: i = 0 is curve 3 at m_PlotColor[2], and i = 3
        // is curve 6 at m_PlotColor[5].
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(trend.m_PlotColor[2 + i].GetValue(), plots[i]) << c.model << " curve " << i + 3;
    }
}

TEST(KTrendPreview, TheDefaultTrendAndItsTimeAxis)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    ASSERT_EQ(GetTerminal()->GetGrTouchKeyEncoder(), nullptr);
    DGrTrend trend;
    trend.SetX(0);
    trend.SetY(0);
    trend.SetRight(99);
    trend.SetBottom(49);
    int top = 0, left = 0, bottom = 0, right = 0, font = -1;
    LayoutTrendC(0, 100, 2, 0, 0, 49, 99, top, left, bottom, right, 1, 1, 120, font, 0);
    int w = 0, h = 0;
    GetFontCellSize(0, w, h);
    EXPECT_EQ(font, 0);
    // The layout hands back top, left, bottom, right, while the vectors compare left, top, right,
    // bottom. The bottom edge depends on the cell height h of font 0, hence 37 - h in place of a
    // fixed number.
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({17, 8, 74, 37 - h}));

    RecordingDrawing d;
    TOGrTrend* e = GetCurrentTrendEncoder();
    // Set to another font on purpose, so that the 0 read after Draw shows that the layout's choice
    // was written into the trend.
    e->SetFontNumber(trend.m_Font, 2);
    e->Draw(&trend);
    EXPECT_EQ(e->GetFontNumber(trend.m_Font), 0) << "the layout's font is kept";
    std::vector<std::string> labels;
    for (const std::string& c : d.calls)
        if (c.rfind("DrawColorTextC", 0) == 0)
            labels.push_back(c.substr(c.find('"'), 7));
    EXPECT_EQ(labels, std::vector<std::string>({"\"22:56\"", "\"22:58\"", "\"23:00\"", "\"23:02\""}));
    // Division tics at 17, 45 and 74 (the curve area's right edge); the
    // fourth, at 102, lies outside the clip rectangle.
    auto drawsTic = [&](int x) {
        // A tic starts two pixels below the curve area, whose bottom edge is 37 - h. The text
        // stops after the third argument and leaves the last one open.
        const std::string start = "ScrVLine(" + std::to_string(x) + "," + std::to_string(37 - h + 2) + ",3,";
        return std::any_of(d.calls.begin(), d.calls.end(),
                           [&](const std::string& c) { return c.rfind(start, 0) == 0; });
    };
    // The area is 74 - 17 = 57 pixels wide and holds two divisions of 28.5, which puts the tics at
    // 17, 45.5, 74 and 102.5, cut to whole pixels. The fourth label, 23:02, belongs to the tic at
    // 102 that is not drawn.
    EXPECT_TRUE(drawsTic(17) && drawsTic(45) && drawsTic(74));
    EXPECT_FALSE(drawsTic(102));
}

TEST(KTrendPreview, ZeroTimesAndRangesDrawNoAxisButNeverFail)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    // Counts vertical lines and labels, the marks of the time axis; horizontal grid lines do not
    // count.
    auto tics = [](const RecordingDrawing& d) {
        return std::count_if(d.calls.begin(), d.calls.end(), [](const std::string& c) {
            return c.rfind("ScrVLine", 0) == 0 || c.rfind("DrawColorTextC", 0) == 0;
        });
    };
    struct Case {
        unsigned long range, division, tic;
    };
    // No range, no steps, and steps longer than the range.
    for (const Case& c : {Case{0, 120, 30}, Case{240, 0, 0}, Case{240, 300, 300}}) {
        RecordingDrawing d;
        DrawTrendTimeAxisC(d, 0, 99, 17, 8, 74, 34, c.range, c.division, c.tic, kTrendPreviewEndTime, 1, 1, 0, 7, 0);
        DrawTrendGridC(d, 17, 8, 74, 32, 100, 0, c.range, c.tic, 0, 0, kTrendPreviewEndTime, 3);
        EXPECT_EQ(tics(d), 0) << c.range << " " << c.division << " " << c.tic;
    }
    // A curve area four pixels wide with one tic step: the grid still
    // advances (and draws the line inside the area).
    {
        RecordingDrawing d;
        DrawTrendGridC(d, 10, 8, 14, 32, 100, 0, 30, 30, 0, 0, kTrendPreviewEndTime, 3);
        EXPECT_EQ(tics(d), 0); // 0 and 4 lie on the edges, 8 beyond
        // Two steps share the 4 pixels now, so the lines fall at 10, 12 and 14 and the middle one
        // lies inside the area.
        DrawTrendGridC(d, 10, 8, 14, 32, 100, 0, 60, 30, 0, 0, kTrendPreviewEndTime, 3);
        EXPECT_TRUE(has(d.calls, "ScrVLine(12,8,25,3)"));
    }
    // An empty Y range or no Y steps: no horizontal lines; tiny steps draw
    // each row once.
    {
        RecordingDrawing d;
        DrawTrendGridC(d, 17, 8, 74, 32, 50, 50, 0, 0, 10, 20, kTrendPreviewEndTime, 3);
        DrawTrendGridC(d, 17, 8, 74, 32, 100, 0, 0, 0, 0, 0, kTrendPreviewEndTime, 3);
        EXPECT_TRUE(d.calls.empty());
        // 100 / 1e-30 would be 1e32 lines, yet rows 8 to 32 offer only 25 places, which bounds the
        // number of calls.
        DrawTrendGridC(d, 17, 8, 74, 32, 1e30f, 0, 0, 0, 1e-30f, 0, kTrendPreviewEndTime, 3);
        EXPECT_LE(d.calls.size(), 25u);
        // More lines than a float counts: each row below the top edge once.
        d.calls.clear();
        // The span 3e38 - (-3e38) = 6e38 is beyond the largest float, about 3.4e38. Row 32 up to
        // row 9 makes 24 lines, and row 8, the top edge, gets none.
        DrawTrendGridC(d, 17, 8, 74, 32, 3e38f, -3e38f, 0, 0, 1e-30f, 0, kTrendPreviewEndTime, 3);
        EXPECT_EQ(d.calls.size(), 24u);
        // A horizontal line is recorded with its right edge, 74, as third argument, while a
        // vertical one carries its length: rows 8 to 32 gave 25 above.
        EXPECT_TRUE(has(d.calls, "ScrHLine(17,32,74,3)"));
        EXPECT_TRUE(has(d.calls, "ScrHLine(17,9,74,3)"));
    }
    // The layout with no step and no range still lays out.
    int top = 0, left = 0, bottom = 0, right = 0, font = -1;
    LayoutTrendC(5, 5, 3, 0, 0, 200, 300, top, left, bottom, right, 0, 0, 0, font, 1);
    EXPECT_EQ(font, 2);
    EXPECT_LT(left, right);

    // A whole trend of zero times previews without an axis.
    DGrTrend trend;
    trend.SetRight(99);
    trend.SetBottom(49);
    trend.m_XTimeRange.SetSeconds(0);
    trend.m_TimeScaleTic.SetSeconds(0);
    RecordingDrawing d;
    GetCurrentTrendEncoder()->Draw(&trend);
    // Something has to be drawn, or the zero count of tics would also pass for a Draw that did
    // nothing.
    EXPECT_FALSE(d.calls.empty());
    EXPECT_EQ(tics(d), 0);
}

TEST(KTrendFit, MovedInsideTheDisplayThenGrownUntilTheCurveAreaHasRoom)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    const int W = GetTerminal()->GetDisplay()->GetWidth(), H = GetTerminal()->GetDisplay()->GetHeight();
    DGrTrend trend;
    // SetRect itself moves and enlarges the rectangle; GetRect reads back the result with no other
    // call between them.
    trend.SetRect(DRect(-10, -5, 19, 14)); // 30 x 20, partly off the display
    DRect r;
    trend.GetRect(r);
    // The time labels and the value labels need more than 30 x 20.
    int top = 0, left = 0, bottom = 0, right = 0, font = 0;
    LayoutTrendC(0, 100, 2, r.top, r.left, r.bottom, r.right, top, left, bottom, right, 1, 1, 120, font, 0);
    EXPECT_LE(top, bottom);
    EXPECT_LE(left, right);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    // Strict, because the right edge is a pixel of the trend and the last column of the display is
    // W - 1.
    EXPECT_LT(r.right, W);
    EXPECT_LT(r.bottom, H);
}
