/*
 * Exercises the trend object together with its encoder, which supplies the defaults, the limits,
 * the number of curves and the optional fields of a terminal model. A GraphicProject comes first
 * in each test, because the current encoder depends on its terminal; the trend is then changed and
 * sent through the checks, the text archive, the printer or a transfer message. Other models are
 * had through the curve count, by registering another encoder factory, or by making a Trend9011
 * directly.
 */
#include "screenobjects/DGrTrend.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrTrend.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DProp.h"
#include "project/DSizeMoveFunc.h"
#include "project/Globals.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The terminal options for a model with the given number of curves. Tests that take the default
// options get two.
GraphicTerminal::Options curves(int count)
{
    GraphicTerminal::Options o;
    o.trendCurves = count;
    return o;
}

// Wraps bare field lines in a GrTrend section and reads them into the object. The archive has to
// be past the section's heading and inside its level before ReadText starts, hence the two
// NextLine calls and EnterLevel.
void trendReadLines(DBase& o, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText("[GrTrend]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

// The VOX90 form with enable signal and name, as a model would hold it.
struct Trend9011 : TOGrTrend_90_11 {
    using TOGrTrend_90_11::TOGrTrend_90_11;
    // Both report success without doing anything. Encode and Decode, which the record test calls,
    // are inherited unchanged.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
};

} // namespace

TEST(TrendTest, ANewTrendTakesTheEncodersDefaults)
{
    GraphicProject project;
    DGrTrend trend;
    EXPECT_EQ(trend.m_MaxValue.GetValue(), 100.0);
    EXPECT_EQ(trend.m_XSampleCount.GetValue(), 100);
    // Times are held as text in the form hh:mm:ss, so the defaults are compared as strings.
    EXPECT_EQ(trend.m_XSampleInt.GetString(), "00:00:10");
    EXPECT_EQ(trend.m_XTimeRange.GetString(), "00:04:00");
    EXPECT_EQ(trend.m_TimeScaleDiv.GetString(), "00:02:00");
    EXPECT_EQ(trend.m_TimeScaleTic.GetString(), "00:00:30");
    EXPECT_EQ(trend.m_YScale.GetValue(), DGrTrend::ScaleRight);
    EXPECT_EQ(trend.m_ScaleDiv.GetValue(), 20.0);
    EXPECT_EQ(trend.m_Gain[5].GetValue(), 1.0);
    // The size is a matter for the encoder and is set in a call of its own.
    GetCurrentTrendEncoder()->SetDefaultSize(&trend);
    EXPECT_EQ(trend.GetWidth(), 100);
    EXPECT_EQ(trend.GetHeight(), 50);
    // No curve is connected, yet the check passes, because a missing signal counts just during a
    // verify run.
    EXPECT_EQ(trend.Verify(nullptr), 1);
}

TEST(TrendTest, SizeInTerminalMemoryFollowsCurvesAndSampleBlocks)
{
    GraphicProject project;
    TOGrTrend* encoder = GetCurrentTrendEncoder();
    ASSERT_TRUE(encoder);
    struct Case {
        int samples;
        bool second;
        int size;
    };
    // Samples are stored in blocks of 200, and each block takes 1200 for each connected curve, on
    // top of a fixed 58. 100 and 200 samples both fit one block: 1200 + 58 = 1258. 201 samples
    // need two, so two curves take 2 x 2 x 1200 + 58 = 4858. 4800 samples fill 24 blocks.
    for (const Case& c : {Case{100, false, 1258}, Case{200, false, 1258}, Case{201, true, 4858},
                          Case{4800, true, 24 * 2 * 1200 + 58}}) {
        DGrTrend trend;
        SetAddress(trend.m_IO[0], "D10");
        if (c.second)
            SetAddress(trend.m_IO[1], "D11");
        SetAddress(trend.m_IO[3], "D13"); // past the model's two curves
        trend.m_XSampleCount.SetValue(c.samples);
        EXPECT_EQ(encoder->GetSize(&trend), c.size) << c.samples;
    }
    DGrTrend unconnected;
    // With no curve connected the fixed part remains, and a null trend gives the same figure
    // instead of failing.
    EXPECT_EQ(encoder->GetSize(&unconnected), 58);
    EXPECT_EQ(encoder->GetSize(nullptr), 58);
    Trend9011 named(project.GetTerminal());
    // The form with name and enable signal has a fixed part that is 12 larger.
    EXPECT_EQ(named.GetSize(&unconnected), 70);
}

TEST(TrendTest, TheCheckReportsTheFirstFindingWithItsField)
{
    struct Case {
        const char* what;
        std::function<void(DGrTrend&)> change;
        int code;
        const char* field;
    };
    // The defaults explain the figures: the values run up to 100, so a minimum of 100 is equal to
    // the maximum and 150 is above it, and the time range is four minutes, so a step of five
    // minutes is too long. 4801 is one more than the largest number of samples. 24:00:00 fails
    // because the hours end at 23.
    const Case cases[] = {
        {"valid", [](DGrTrend&) {}, 0, nullptr},
        {"curve on a bit", [](DGrTrend& t) { SetAddress(t.m_IO[1], "M1"); }, kErrIONotWord, "IO"},
        {"no samples", [](DGrTrend& t) { t.m_XSampleCount.SetValue(0); }, kErrNotPositive, "XSampleCount"},
        {"too many samples", [](DGrTrend& t) { t.m_XSampleCount.SetValue(4801); }, kErrValueTooLarge, "XSampleCount"},
        {"zero interval", [](DGrTrend& t) { t.m_XSampleInt.SetText("00:00:00"); }, kErrInvalidTime, "XSampleInt"},
        {"a day as range", [](DGrTrend& t) { t.m_XTimeRange.SetText("24:00:00"); }, kErrInvalidTime, "XTimeRange"},
        {"logarithmic", [](DGrTrend& t) { t.m_ValueForm.SetValue(DFValueForm::Logarithmic); }, 0, nullptr},
        {"scale 5", [](DGrTrend& t) { t.m_YScale.SetValue(5); }, kErrEntryNotValid, "YScale"},
        {"equal range", [](DGrTrend& t) { t.m_MinValue.SetValue(100); }, kErrMinEqualsMax, "MinValue"},
        {"reversed range", [](DGrTrend& t) { t.m_MinValue.SetValue(150); }, kErrMinNotBelowMax, "MinValue"},
        {"division above the range", [](DGrTrend& t) { t.m_ScaleDiv.SetValue(200); }, kErrScaleDivisionTooLarge,
         "ScaleDiv"},
        {"whole numbers only", [](DGrTrend& t) { t.m_ScaleTic.SetValue(0.9), t.m_ScaleDiv.SetValue(0.9); }, 0, nullptr},
        {"tic longer than the range", [](DGrTrend& t) { t.m_TimeScaleTic.SetText("00:05:00"); }, kErrScaleTicTooLarge,
         "TimeScaleTic"},
        {"time division above the range", [](DGrTrend& t) { t.m_TimeScaleDiv.SetText("00:05:00"); },
         kErrScaleDivisionTooLarge, "TimeScaleDiv"},
    };
    GraphicProject project; // a 240-pixel high display
    TOGrTrend* encoder = GetCurrentTrendEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrTrend trend;
        // Curve 0 is connected to a word in every case, so that a finding can come just from the
        // change made next.
        SetAddress(trend.m_IO[0], "D10");
        c.change(trend);
        const DDataField* field = nullptr;
        // The encoder returns the error code itself and sets the field, while the trend's own
        // check below turns the same outcome into 1 or 0.
        EXPECT_EQ(encoder->Verify(&trend, field), c.code) << c.what;
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
        EXPECT_EQ(trend.Verify(nullptr), c.code ? 0 : 1) << c.what;
    }
}

TEST(TrendTest, TooManyTimeScaleStepsNameTheCombination)
{
    GraphicProject project; // 240 pixels: at most 240 steps
    DGrTrend trend;
    SetAddress(trend.m_IO[0], "D10");
    trend.m_XTimeRange.SetText("01:00:00");
    // A zero time switches the divisions off, which leaves the tics as the steps to count: 3600
    // seconds in steps of 10 make 360, more than the 240 allowed.
    trend.m_TimeScaleDiv.SetText("00:00:00");
    trend.m_TimeScaleTic.SetText("00:00:10"); // 360 tics
    const DDataField* field = nullptr;
    // This code says that the message is a text of its own, so the code alone does not tell the
    // fault and the text is compared as well.
    EXPECT_EQ(GetCurrentTrendEncoder()->Verify(&trend, field), kErrOwnText);
    EXPECT_STREQ(field->GetKeyword(), "TimeScaleTic");
    EXPECT_EQ(std::string(GetErrorText().c_str()),
              "The combination of X Time Range & X Time Scale div gives too many scale ticks");
    // The trend's check must hand on the encoder's text; a general message put in its place would
    // show in the comparison below.
    EXPECT_EQ(trend.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrOwnText);
    EXPECT_EQ(std::string(GetErrorText().c_str()),
              "The combination of X Time Range & X Time Scale div gives too many scale ticks");
}

TEST(TrendTest, TimeTextsAreCheckedAndWrittenInTheirNormalForm)
{
    GraphicProject project;
    TOGrTrend* encoder = GetCurrentTrendEncoder();
    struct Case {
        const char* text;
        int code;
        const char* normal;
    };
    // Parts are read from the left and missing ones count as zero, so "5" means five hours. A text
    // that passes is rewritten with two digits for each part, and one that fails is left as it was
    // typed.
    for (const Case& c : {Case{"1:2:3", 0, "01:02:03"}, Case{"23:59:59", 0, "23:59:59"}, Case{"5", 0, "05:00:00"},
                          Case{"24:00:00", kErrInvalidTime, "24:00:00"}, Case{"00:60:00", kErrInvalidTime, "00:60:00"},
                          Case{"1:2:3:4", kErrInvalidTime, "1:2:3:4"}, Case{"ab", kErrInvalidTime, "ab"},
                          Case{"", kErrInvalidTime, ""}}) {
        DGrTrend::TimeScaleDivField time;
        time.SetText(c.text);
        // The check works on the field itself, so the normal form is read back from the same
        // object.
        EXPECT_EQ(encoder->CheckTimeText(time), c.code) << c.text;
        EXPECT_EQ(time.GetString(), c.normal) << c.text;
    }
    DGrTrend trend;
    // A sample interval of zero is refused, while the same text is accepted for a scale tic.
    EXPECT_FALSE(trend.m_XSampleInt.IsValidText("0:0:0"));
    EXPECT_EQ(GetErrorCode(), kErrInvalidTime);
    EXPECT_TRUE(trend.m_TimeScaleTic.IsValidText("0:0:0"));       // a scale may be left out
    // Ten characters. The length is reported rather than the odd number of digits.
    EXPECT_FALSE(trend.m_TimeScaleTic.IsValidText("000:00:005")); // longer than 8
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
}

TEST(TrendTest, TheNamedFormChecksEnableSignalAndName)
{
    GraphicProject project;
    Trend9011 encoder(project.GetTerminal());
    struct Case {
        const char* name;
        int code;
    };
    // Letters of both cases, digits and the underscore are allowed, up to eight characters:
    // "Ab3_xY9z" just fits and "TRENDNAME" is one too long. DATABUFF has a fitting length and
    // valid characters and is refused as a word in itself.
    for (const Case& c : {Case{"TREND_1", 0}, Case{"Ab3_xY9z", 0}, Case{"DATABUFF", kErrEntryNotValid},
                          Case{"TRENDNAME", kErrStringTooLong}, Case{"TOOLONGNAME", kErrStringTooLong},
                          Case{"T-1", kErrInvalidCharacter}, Case{"T 1", kErrInvalidCharacter}}) {
        DFName name;
        name.SetText(c.name);
        EXPECT_EQ(encoder.CheckName(name), c.code) << c.name;
    }
    DIOValue io;
    // The enable signal has to be a bit, so the word D10 fails and M10 passes. This is the reverse
    // of the curves, which need a word.
    SetAddress(io, "D10");
    EXPECT_EQ(encoder.CheckEnableIO(io), kErrIONotBit);
    SetAddress(io, "M10");
    EXPECT_EQ(encoder.CheckEnableIO(io), 0);
    EXPECT_EQ(encoder.IsNameSupported(), 1);
    EXPECT_EQ(encoder.IsEnableIOSupported(), 1);
}

TEST(TrendTest, CurvesPastTheModelsCountNeitherConnectNorStay)
{
    // The same trend is tried on a model that ends before curve index 3 and on one that includes
    // it.
    for (int count : {2, 6}) {
        GraphicProject project(curves(count));
        DGrTrend trend;
        SetAddress(trend.m_IO[3], "D13"); // curve 4 only
        StartVerifyList();
        // Begins a verify run, in which a trend needs at least one curve the model can show. With
        // two curves the address at index 3 does not count and the result is kErrNoIO; with six it
        // does. The error is cleared first so that an old code cannot be taken for a new one.
        SetVerifying(1, 1);
        ClearError();
        EXPECT_EQ(trend.Verify(nullptr), count == 6 ? 1 : 0) << count;
        EXPECT_EQ(GetErrorCode(), count == 6 ? 0 : kErrNoIO) << count;
        // Ends the run. The same trend now passes on both models.
        SetVerifying(0, 1);
        EXPECT_EQ(trend.Verify(nullptr), 1) << "outside a run";

        // The argument 1 asks for the change to be made. The address is emptied where the model
        // stops at two curves and kept where it has six.
        trend.RemoveUnsupported(1);
        EXPECT_EQ(trend.m_IO[3].IsEmpty(), count == 2) << count;
    }
}

TEST(TrendTest, YRangeRegistersBecomeAnalogProperties)
{
    GraphicProject project;
    DGrTrend trend;
    SetAddress(trend.m_YMinValueIO, "D20");
    SetAddress(trend.m_YMaxValueIO, "D21");
    // With 0 the call just reports that there is something to change: both registers keep their
    // addresses and no property appears. With 1 it does the work.
    EXPECT_EQ(trend.RemoveUnsupported(0), 1);
    EXPECT_FALSE(trend.m_YMinValueIO.IsEmpty());
    EXPECT_EQ(trend.GetDynamics(), nullptr);

    EXPECT_EQ(trend.RemoveUnsupported(1), 1);
    EXPECT_TRUE(trend.m_YMinValueIO.IsEmpty());
    EXPECT_TRUE(trend.m_YMaxValueIO.IsEmpty());
    ASSERT_NE(trend.GetDynamics(), nullptr);
    ASSERT_EQ(trend.GetDynamics()->GetCount(), 2);
    POSITION p = nullptr;
    // The order is fixed, minimum first and then maximum. GetFirst sets the position that GetNext
    // goes on from.
    auto* min = dynamic_cast<DAnaProp*>(trend.GetDynamics()->GetFirst(p));
    auto* max = dynamic_cast<DAnaProp*>(trend.GetDynamics()->GetNext(p));
    ASSERT_TRUE(min && max);
    EXPECT_EQ(min->m_PropertyName.GetString(), "MINVAL");
    EXPECT_EQ(min->m_IO.GetAddress(), "D20");
    EXPECT_EQ(max->m_PropertyName.GetString(), "MAXVAL");
    EXPECT_EQ(max->m_IO.GetAddress(), "D21");
    // The registers are empty after the move, so a second call finds nothing and adds no further
    // properties.
    EXPECT_EQ(trend.RemoveUnsupported(1), 0); // nothing left to move
}

TEST(TrendTest, FieldsAcceptOnlyTheDatatypesOfTheirUse)
{
    GraphicProject project;
    DGrTrend trend;
    SetAddress(trend.m_YMaxValueIO, "D20");
    SetAddress(trend.m_IO[0], "D10");
    // The register of a limit and the input of a curve have separate lists: BCD is in both,
    // Preset16 is refused for the limit and Unsigned16 for the curve.
    EXPECT_TRUE(trend.m_YMaxValueIO.IsDatatypeSupported(IODatatype::Bcd16));
    EXPECT_TRUE(trend.m_YMaxValueIO.IsDatatypeSupported(IODatatype::Signed16));
    EXPECT_FALSE(trend.m_YMaxValueIO.IsDatatypeSupported(IODatatype::Preset16));
    EXPECT_TRUE(trend.m_IO[0].IsDatatypeSupported(IODatatype::Bcd16));
    EXPECT_FALSE(trend.m_IO[0].IsDatatypeSupported(IODatatype::Unsigned16));
    EXPECT_FALSE(trend.m_EnableIO.IsSupportedByTerminal()); // the base form has none
    // The field counts as supported even past the two curves of this model, so this question does
    // not tell whether a curve is in use.
    EXPECT_TRUE(trend.m_IO[5].IsSupportedByTerminal());
    // The limits are those of the encoder's check: 0 is refused as not positive and 4800 is the
    // largest number allowed.
    EXPECT_FALSE(trend.m_XSampleCount.IsInRange(0));
    EXPECT_EQ(GetErrorCode(), kErrNotPositive);
    EXPECT_TRUE(trend.m_XSampleCount.IsInRange(4800));
}

TEST(TrendTest, NamesAreUniqueAmongTrendsAndLoggers)
{
    GraphicProject project;
    project.Get()->CreateContents(1);
    DBlockContainer* blocks = project.Get()->GetBlockContainer();
    ASSERT_TRUE(blocks);
    auto* first = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(1, 1));
    auto* second = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(2, 1));
    ASSERT_TRUE(first && second);
    auto* stored = new DGrTrend;
    stored->m_Name.SetText("T1");
    first->AddTail(stored);
    // The other trend sits in a group inside a group.
    auto* outer = new DGrGroup(0, 0, 100, 100);
    auto* inner = new DGrGroup(0, 0, 100, 100);
    auto* grouped = new DGrTrend;
    grouped->m_Name.SetText("T2");
    inner->AddMember(grouped);
    outer->AddMember(inner);
    second->AddTail(outer);

    // A copy stands for the trend while it is being changed. The stored one is passed along so
    // that the search can leave it out; otherwise the unchanged name T1 would clash with itself.
    DGrTrend edited;
    edited.CopyFrom(stored);
    EXPECT_FALSE(DGrTrend::IsTrendNameUsed(stored, &edited)); // its own unchanged name
    edited.m_Name.SetText("T2");
    // T2 is found although its trend lies two groups deep, so the search must go down through
    // nested groups.
    EXPECT_TRUE(DGrTrend::IsTrendNameUsed(stored, &edited));
    // Without a stored trend nothing is left out of the search.
    EXPECT_TRUE(DGrTrend::IsTrendNameUsed(nullptr, &edited)); // a new trend
    edited.m_Name.SetText("t2");
    EXPECT_FALSE(DGrTrend::IsTrendNameUsed(stored, &edited)); // exact comparison
    DGrTrend unnamed;
    // Now a trend in the project and the new one both have an empty name. Empty names do not
    // clash.
    grouped->m_Name.SetText("");
    EXPECT_FALSE(DGrTrend::IsTrendNameUsed(nullptr, &unnamed));

    // Loggers are reached through a lookup that is set from outside. It is shared by all trends,
    // so it is taken out again below, after which LOG1 is free.
    DGrTrend::SetLoggerNameLookup([](const DBase*, const CString& name) { return name == "LOG1"; });
    edited.m_Name.SetText("LOG1");
    EXPECT_TRUE(DGrTrend::IsTrendNameUsed(stored, &edited));
    DGrTrend::SetLoggerNameLookup(nullptr);
    EXPECT_FALSE(DGrTrend::IsTrendNameUsed(stored, &edited));
}

TEST(TrendTest, FileLinesInTheirOrderAndTheOlderKeys)
{
    GraphicProject project(curves(6));
    DGrTrend trend;
    // IO, YMinValue, YMaxValue, YScaleDiv and YScaleTic are the older keys. IO fills curve 0, and
    // the others go to the fields written today without the Y. Six curves are offered so that IO_3
    // belongs to the model.
    trendReadLines(trend, "x=10\ny=20\nxSize=100\nySize=50\nIO=D10\nYMinValue=-5\nYMaxValue=50\nYScaleDiv=5\n"
                          "YScaleTic=1\nIO_3=D13\nGain_4=2.5\nYMinValueIO=D30\n");
    EXPECT_EQ(trend.m_IO[0].GetAddress(), "D10");
    EXPECT_EQ(trend.m_IO[3].GetAddress(), "D13");
    EXPECT_EQ(trend.m_MinValue.GetValue(), -5.0);
    EXPECT_EQ(trend.m_MaxValue.GetValue(), 50.0);
    EXPECT_EQ(trend.m_ScaleDiv.GetValue(), 5.0);
    EXPECT_EQ(trend.m_ScaleTic.GetValue(), 1.0);
    EXPECT_EQ(trend.m_Gain[4].GetValue(), 2.5);
    EXPECT_EQ(trend.m_YMinValueIO.GetAddress(), "D30");

    const std::string text = WrittenFields(trend);
    EXPECT_TRUE(Contains(text, "IO_0=D10"));
    EXPECT_TRUE(Contains(text, "MinValue=-5"));
    // The equals sign matters: the YMinValueIO line may be written and does not match this search.
    EXPECT_FALSE(Contains(text, "YMinValue="));
    EXPECT_TRUE(Contains(text, "ScaleDiv=5"));
    EXPECT_FALSE(Contains(text, "Name=")); // neither is a field of the base form
    // The gain was read into the field above, but a model without gains does not write it.
    EXPECT_FALSE(Contains(text, "Gain_4="));
    // The curves from index 2 on come after the time scale, so the order of the lines is part of
    // the format.
    EXPECT_LT(text.find("TimeScaleTic="), text.find("IO_2="));

    DGrTrend copy;
    trendReadLines(copy, text);
    EXPECT_EQ(WrittenFields(copy), text);
    // The two are equal although the gain of curve 4 was not carried over, so a field that is not
    // written does not count in the comparison. An address, changed below, does.
    EXPECT_TRUE(copy.IsEqual(&trend));
    copy.m_IO[5].SetAddress("D15");
    EXPECT_FALSE(copy.IsEqual(&trend));
}

TEST(TrendTest, PrintOutsListTheModelsCurves)
{
    GraphicProject project; // two curves
    DGrTrend trend(5, 6);
    trend.m_Name.SetText("T1");
    SetAddress(trend.m_IO[1], "D11");
    SetAddress(trend.m_IO[3], "D13"); // past the model's curves
    trend.m_Offset[1].SetValue(3);

    // The argument 1 selects the compact form: a heading with position, name, sample count and
    // interval, then one line for the connected curve. The unconnected curve 0 gets none, and
    // neither does the one past the model's two.
    LinePrinter compact(1);
    ASSERT_TRUE(trend.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 2u);
    EXPECT_NE(compact.lines[0].find("TREND\t[  5,  6]\t\tT1\t100,00:00:10"), std::string::npos) << compact.lines[0];
    EXPECT_NE(compact.lines[1].find("Analog signal 1\t\tD11"), std::string::npos) << compact.lines[1];

    LinePrinter full;
    ASSERT_TRUE(trend.PrintContents(&full, nullptr, nullptr));
    // The lines are joined so that one search covers the whole print-out and a failure shows all
    // of it.
    std::string all;
    for (const std::string& line : full.lines)
        all += line + "\n";
    EXPECT_TRUE(Contains(all, "TREND  [5,6]")) << all;
    EXPECT_TRUE(Contains(all, "\tName\t:T1")) << all;
    EXPECT_TRUE(Contains(all, "\tAnalog signal 1\tD11")) << all;
    EXPECT_FALSE(Contains(all, "Offset")) << all; // the base form has no offsets
    EXPECT_FALSE(Contains(all, "Analog signal 3")) << all;
    EXPECT_TRUE(Contains(all, "\tY Minimum value\t:0")) << all; // no register on this model
    EXPECT_TRUE(Contains(all, "\tX Time range\t:00:04:00")) << all;
    EXPECT_FALSE(Contains(all, "Grid")) << all;

    // An address in the register is enough to drop the row of the constant, even on a model that
    // does not use registers.
    SetAddress(trend.m_YMinValueIO, "D20"); // kept from another model: the constant is not in use
    LinePrinter withRegister;
    ASSERT_TRUE(trend.PrintContents(&withRegister, nullptr, nullptr));
    EXPECT_FALSE(withRegister.Has("\tY Minimum value\t:0"));
}

TEST(TrendTest, ModelsWithOffsetsPrintThemPerCurve)
{
    // A model whose trend has offsets, gains and a grid.
    struct Tuned : TOGrTrend {
        using TOGrTrend::TOGrTrend;
        int Write(TransferMessage*, DBase*) override { return 1; }
        int Read(TransferMessage*, DBase*) override { return 1; }
        int IsOffsetSupported() override { return 1; }
        int IsGainSupported() override { return 1; }
        int IsGridSupported() override { return 1; }
    };
    GraphicProject project;
    // Takes the place of the project's trend encoder. It is registered after the project is set up
    // and before the trend exists, so that the trend and its print-out meet this model.
    RegisterEncoderFactory("TOGrTrend_Curves", [](Terminal* t) -> TObject* { return new Tuned(t); });
    DGrTrend trend;
    trend.m_Offset[1].SetValue(3);
    trend.m_Gain[0].SetValue(2.5);
    LinePrinter full;
    ASSERT_TRUE(trend.PrintContents(&full, nullptr, nullptr));
    // Two curves give the rows 0 and 1. Values never set, such as the gain of curve 1 and the
    // grid, are printed with their defaults, and a third offset row must not appear.
    for (const char* line : {"\tOffset 1\t:3", "\tGain 0\t:2.5", "\tGain 1\t:1", "\tGrid\t:NO"})
        EXPECT_TRUE(full.Has(line)) << line;
    EXPECT_FALSE(full.Has("\tOffset 2\t:0"));
}

TEST(TrendTest, AProjectHoldsNoMoreTrendsThanTheModelAllows)
{
    struct Limited : TOGrTrend {
        using TOGrTrend::TOGrTrend;
        int GetMaxTrendCount() override { return 2; }
    };
    GraphicProject project;
    RegisterEncoderFactory("TOGrTrend_Curves", [](Terminal* t) -> TObject* { return new Limited(t); });
    project.Get()->CreateContents(1);
    DBlockContainer* blocks = project.Get()->GetBlockContainer();
    auto* first = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(1, 1));
    auto* second = dynamic_cast<DGraphicBlock*>(blocks->GetOrCreateBlock(2, 1));
    ASSERT_TRUE(first && second);
    // One trend in each block, because the limit holds for the project as a whole and not for a
    // single block.
    first->AddTail(new DGrTrend);
    second->AddTail(new DGrTrend);
    // A trend inside a group is not counted.
    auto* group = new DGrGroup(0, 0, 100, 100);
    group->AddMember(new DGrTrend);
    second->AddTail(group);
    ClearError();
    // The result is not looked at, as the project may have other findings; what matters is that
    // two trends and a grouped one do not exceed the limit of 2.
    project.Get()->Verify(nullptr);
    EXPECT_NE(GetErrorCode(), kErrTooManyTrends);

    // The third trend that counts takes the project over the limit.
    first->AddTail(new DGrTrend);
    ClearError();
    EXPECT_FALSE(project.Get()->Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrTooManyTrends);
    EXPECT_EQ(GetErrorText(), "Too many trends in project");
}

TEST(TrendTest, TheSchemeGivesTheSixPlotColours)
{
    struct Scheme : DocumentContext {
        int NextDynamicsNumber() override { return 1; }
        int GetSchemeColor(int, const char*, int&) override { return 0; }
        int HasColorScheme() override { return 1; }
        // Answers just for the entries 54 to 59 and gives them the indexes 4 to 9, so that each
        // plot colour can be told from the next.
        int GetSchemeEntryColor(int entry, int& index) override
        {
            index = entry - 50;
            return entry >= 54 && entry <= 59;
        }
    } scheme;
    for (bool color : {true, false}) {
        GraphicTerminal::Options options;
        options.color = color;
        GraphicProject project(options);
        // The context is a global pointer to a local object, so the former one is put back right
        // after the colours are applied.
        DocumentContext* previous = SetDocumentContext(&scheme);
        DGrTrend trend;
        trend.ApplyColorScheme();
        SetDocumentContext(previous);
        // Curve i takes entry 54 + i, which gives index 4 + i. On a display without colour the
        // scheme is not applied and the indexes stay 0.
        for (int i = 0; i < DGrTrend::kCurves; ++i)
            EXPECT_EQ(trend.m_PlotColor[i].GetValue(), color ? 4 + i : 0) << i;
    }
}

TEST(TrendTest, ABlockOfEveryGraphicKindSavesBackByteForByte)
{
    GraphicProject project(curves(6));
    project.Get()->CreateContents(1);
    auto* block = dynamic_cast<DGraphicBlock*>(project.Get()->GetBlockContainer()->GetOrCreateBlock(3, 1));
    ASSERT_TRUE(block);

    // A line in a group in a group, so that the file has three levels below the block.
    auto* outer = new DGrGroup(10, 10, 100, 60);
    auto* inner = new DGrGroup(20, 20, 50, 30);
    inner->AddMember(new DGrLine(20, 20, 30, 10));
    outer->AddMember(inner);
    outer->AddMember(new DGrEllipse(60, 40, 21, 11));
    block->AddTail(outer);

    auto* trend = new DGrTrend(120, 10);
    trend->m_Name.SetText("T1");
    SetAddress(trend->m_IO[0], "D10");
    SetAddress(trend->m_IO[4], "D14");
    SetAddress(trend->m_YMinValueIO, "D20");
    ASSERT_EQ(trend->RemoveUnsupported(1), 1); // the register becomes a MINVAL property
    block->AddTail(trend);

    auto* moved = new DGrRectangle(200, 100, 30, 20);
    // A movement on the rectangle, so that dynamics of an ordinary shape are saved as well as
    // those of the trend.
    auto* move = new DMoveFunc;
    SetAddress(move->m_IO_X, "D30");
    move->m_X2.SetValue(100);
    moved->SetDynamics(new DFuncContainer);
    moved->GetDynamics()->AddTail(move);
    block->AddTail(moved);

    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(block->WriteText(out));
    out.Close();
    const std::string first = out.GetWrittenText();
    // Each level adds two brackets on either side: two for an object of the block, four for the
    // inner group and six for the line in it. These searches make sure that every part was
    // written; the comparison at the end would also pass if one were missing both times.
    for (const char* part : {"[[GrGroup]]", "[[[[GrGroup]]]]", "[[[[[[GrLine]]]]]]", "[[GrTrend]]", "IO_4=D14",
                             "PropertyName=MINVAL", "MoveFunc", "X2=100"})
        EXPECT_TRUE(Contains(first, part)) << part << "\n" << first;

    DGraphicBlock again;
    TextArchive in;
    // The [End] line closes the section for the reader.
    in.OpenText(first + "[End]\n");
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(again.ReadText(in));
    TextArchive back;
    back.OpenMemory();
    ASSERT_TRUE(again.WriteText(back));
    back.Close();
    // Comparing the whole text covers the order of the lines, the nesting and the properties at
    // once.
    EXPECT_EQ(back.GetWrittenText(), first);
}

TEST(TrendTest, ThePlotAreaLeavesRoomForScaleAndTimeLabels)
{
    GraphicProject project;
    TOGrTrend* encoder = GetCurrentTrendEncoder();
    struct Case {
        const char* what;
        int scale;
        const char* timeDiv;
        double min;
        DRect area; // left, top, right, bottom
    };
    // 100 x 50 at (0, 0), labels of 3 characters of 5 pixels.
    for (const Case& c : {Case{"right scale", DGrTrend::ScaleRight, "00:02:00", 0, DRect(12, 3, 81, 41)},
                          Case{"left scale", DGrTrend::ScaleLeft, "00:02:00", 0, DRect(19, 3, 87, 41)},
                          Case{"both, minus sign", DGrTrend::ScaleBoth, "00:01:00", -100, DRect(24, 3, 76, 41)},
                          Case{"no scale, short time div", DGrTrend::ScaleOff, "00:00:59", 0, DRect(20, 3, 79, 41)}}) {
        DGrTrend trend;
        trend.SetWidth(100);
        trend.SetHeight(50);
        trend.m_YScale.SetValue(c.scale);
        trend.m_TimeScaleDiv.SetText(c.timeDiv);
        trend.m_MinValue.SetValue(c.min);
        DRect r;
        // The four edges come back through the references, relative to a trend at (0, 0).
        encoder->ComputePlotArea(&trend, r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(r, c.area) << c.what;
    }
}

TEST(TrendTest, RecordsCarryWholeNumbersAndSeconds)
{
    GraphicProject project;
    project.Get()->CreateContents(1);
    auto* block = dynamic_cast<DGraphicBlock*>(project.Get()->GetBlockContainer()->GetOrCreateBlock(3, 1));
    ASSERT_TRUE(block);
    auto* trend = new DGrTrend(10, 20);
    trend->SetWidth(100);
    trend->SetHeight(50);
    // Both limits need at most three characters as whole numbers, so the plot area has the size of
    // the right scale case in the test before.
    trend->m_MinValue.SetValue(-50.0);
    trend->m_MaxValue.SetValue(99.9);
    trend->m_ValueForm.SetValue(DFValueForm::Logarithmic);
    SetAddress(trend->m_IO[0], "D10");
    block->AddTail(trend);

    Trend9011 encoder(project.GetTerminal());
    trend->m_Name.SetText("T1");
    SetAddress(trend->m_EnableIO, "M5");
    RecordingTransferMessage m;
    // The message is begun before the encoder adds its fields.
    m.BeginMessage(TC_SU);
    ASSERT_EQ(encoder.Encode(&m, trend), 1);
    // Asked of the terminal, so that the expected list does not fix the number it uses for a type.
    const int type = project.GetTerminal()->GetIOType(trend->m_IO[0]);
    // The first four are the inclusive corners: 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69. The next
    // four are the plot area (12, 3, 81, 41) moved by (10, 20). The maximum of 99.9 loses its
    // fraction, and times go as seconds, so 00:04:00 is 240. An unconnected curve within the
    // model's count still takes its places, with an empty address. Enable signal and name come
    // last.
    const std::vector<std::string> expected = {"10",
                                               "20",
                                               "109",
                                               "69",
                                               "22",
                                               "23",
                                               "91",
                                               "61",
                                               "3",
                                               "-50",
                                               "99",
                                               "10",
                                               "100",
                                               "240",
                                               "2",
                                               "20",
                                               "10",
                                               "120",
                                               "30",
                                               "D10",
                                               std::to_string(type),
                                               "",
                                               std::to_string(project.GetTerminal()->GetIOType(trend->m_IO[1])),
                                               "1",
                                               "0",
                                               "M5",
                                               "T1"};
    EXPECT_EQ(m.fields, expected);

    // The fields sent are loaded back into the same message, so that Decode reads exactly what
    // Encode wrote.
    ASSERT_TRUE(ReceiveText(m, SentText(m)));
    DGrTrend back;
    ASSERT_EQ(encoder.Decode(&m, &back), 1);
    EXPECT_EQ(back.GetX(), 10);
    EXPECT_EQ(back.GetBottom(), 69);
    EXPECT_EQ(back.m_MinValue.GetValue(), -50.0);
    // The fraction is not in the record, so 99.9 comes back as 99. The seconds are turned back
    // into the text form below.
    EXPECT_EQ(back.m_MaxValue.GetValue(), 99.0);
    EXPECT_EQ(back.m_XTimeRange.GetString(), "00:04:00");
    EXPECT_EQ(back.m_YScale.GetValue(), DGrTrend::ScaleRight);
    EXPECT_EQ(back.m_ValueForm.GetValue(), DFValueForm::Logarithmic);
    EXPECT_EQ(back.m_IO[0].GetAddress(), "D10");
    EXPECT_EQ(back.m_EnableIO.GetAddress(), "M5");
    EXPECT_EQ(back.m_Name.GetString(), "T1");
}
