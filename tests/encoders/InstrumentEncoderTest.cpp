// The encoders of the clocks, the analog numeric and the bar graph on the
// real models: the class each model hands out, the records of each family
// written and read back, the readers' treatment of empty fields, the sizes
// by difference from a new object, the analog face's fitting, the K-series
// bar fitting and the previews.

#include "encoders/TOGrAnaBar.h"
#include "encoders/TOGrAnaNumeric.h"
#include "encoders/TOGrClocks.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrClocks.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::string sentText(DBase& o)
{
    std::string text;
    for (const std::string& f : fieldsOf(o))
        text += f + "\n";
    return text;
}

// Reads a record ("a\nb\n...") into the object through its encoder.
void instrumentEncoderReadInto(DBase& o, const std::string& record)
{
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, record));
    TObject* e = GetTerminal()->GetEncoder(o.GetTypeId());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Read(&m, &o), 1);
}

DRect instrumentEncoderRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

GraphicTerminal::Options withClockSettings()
{
    GraphicTerminal::Options o;
    o.dateFormat = "YY-MM-DD";
    o.timeFormat = "HH:MM:SS";
    return o;
}

int instrumentEncoderSizeOf(DBase& o) { return GetTerminal()->GetEncoder(o.GetTypeId())->GetSize(&o); }

} // namespace

// ===== which class each model hands out

TEST(InstrumentEncoderModels, EveryModelHandsOutTheFamilyOfItsBarGraph)
{
    // The bar graph's family decides the others: the same models take the
    // VOX90, the K700 or the K300 form of each, and the others none.
    const std::pair<int, std::string> kinds[] = {{kKindGrAnaNumeric, "TOGrAnaNumeric"},
                                                 {kKindGrClockAnalog, "TOGrClockAnalog"},
                                                 {kKindGrClockDigital, "TOGrClockDigital"}};
    int families[3] = {0, 0, 0};
    for (const std::string& name : EveryModelClass()) {
        std::unique_ptr<Terminal> t = ModelOfClass(name);
        ASSERT_NE(t, nullptr) << name;
        const std::string bar = EncoderClassOf(*t, kKindGrAnaBar);
        const std::string suffix = bar == "none" ? "" : bar.substr(std::string("TOGrAnaBar").size());
        for (const auto& [kind, base] : kinds)
            EXPECT_EQ(EncoderClassOf(*t, kind), bar == "none" ? "none" : base + suffix) << name << " kind " << kind;
        if (bar != "none")
            ++families[suffix.empty() ? 0 : suffix == "_K700" ? 1 : 2];
    }
    for (int f : families)
        EXPECT_GT(f, 0);
}

// ===== analog clock

TEST(AnalogClockRecords, EachFamilyWritesItsFieldsAndReadsTheRadiusAsAnOddSide)
{
    GraphicProject project;
    {
        CurrentModel model("VOXK300_100");
        DGrClockAnalog clock; // 61 x 61, no second hand, no frame
        clock.SetX(10);
        clock.SetY(20);
        EXPECT_EQ(sentText(clock), "10\n20\n30\n0\n0\n0\n");
        DGrClockAnalog back;
        back.SetWidth(99);
        instrumentEncoderReadInto(back, "10\n20\n30\n0\n0\n0\n");
        EXPECT_EQ(instrumentEncoderRectOf(back), DRect(10, 20, 70, 80));
    }
    {
        CurrentModel model("VOXK700_100");
        DGrClockAnalog clock;
        clock.SetWidth(60); // even: comes back one pixel larger
        clock.SetHeight(60);
        clock.m_Seconds.SetValue(1);
        clock.m_BgColor.SetValue(3);
        clock.m_ScaleColor.SetValue(5);
        clock.m_HandColor.SetValue(7);
        clock.m_ObjectId.SetValue(12);
        const Fields sent = fieldsOf(clock);
        EXPECT_EQ(sent, (Fields{"0", "0", "30", "1", "1", "3", "5", "7", "12"}));
        DGrClockAnalog back;
        instrumentEncoderReadInto(back, sentText(clock));
        EXPECT_EQ(back.GetWidth(), 61);
        EXPECT_EQ(back.GetHeight(), 61);
        EXPECT_EQ(back.m_HandColor.GetValue(), 7);
        EXPECT_EQ(back.m_ObjectId.GetValue(), 12u);

        // The reader starts from a new clock: what arrives empty is the
        // default, not what the object held.
        back.m_Seconds.SetValue(1);
        back.m_HandColor.SetValue(9);
        instrumentEncoderReadInto(back, "5\n6\n\n\n\n\n\n\n\n");
        EXPECT_EQ(instrumentEncoderRectOf(back), DRect(5, 6, 85, 86)); // 81 x 81
        EXPECT_EQ(back.m_Seconds.GetValue(), 0);
        EXPECT_EQ(back.m_HandColor.GetValue(), GetTerminal()->GetDefaultColor6());
    }
    {
        CurrentModel model("VOX90_100");
        DGrClockAnalog clock;
        clock.SetX(3);
        clock.SetY(4);
        clock.SetWidth(41);
        EXPECT_EQ(fieldsOf(clock), (Fields{"3", "4", "20", "1", "0"}));
        // Stored whatever arrives: an empty radius gives a one-pixel face.
        instrumentEncoderReadInto(clock, "7\n8\n\n0\n2\n");
        EXPECT_EQ(instrumentEncoderRectOf(clock), DRect(7, 8, 7, 8));
        EXPECT_EQ(clock.m_Seconds.GetValue(), 0);
        EXPECT_EQ(clock.m_Frame.GetValue(), 2);
    }
}

TEST(AnalogClockGeometry, SmallestFaceSizeAndPlace)
{
    GraphicProject project;
    struct Case {
        const char* model;
        int side;
    };
    for (const Case& c : {Case{"VOXK700_100", 25}, Case{"VOXK300_100", 25}, Case{"VOX90_100", 17}}) {
        CurrentModel model(c.model);
        DGrClockAnalog clock;
        clock.SetRect(DRect(20, 30, 29, 39)); // 10 x 10
        EXPECT_EQ(instrumentEncoderRectOf(clock), DRect(20, 30, 20 + c.side - 1, 30 + c.side - 1)) << c.model;
    }

    // The K series may reach the display's last pixel; the VOX90 keeps one
    // free.
    CurrentModel k700("VOXK700_100");
    const int W = GetTerminal()->GetDisplay()->GetWidth();
    DGrClockAnalog clock;
    clock.SetRect(DRect(W - 10, 0, W + 30, 40)); // 41 x 41 past the edge
    EXPECT_EQ(instrumentEncoderRectOf(clock).right, W - 1);
    CurrentModel vox90("VOX90_100");
    const int W90 = GetTerminal()->GetDisplay()->GetWidth();
    clock.SetRect(DRect(W90 - 10, 0, W90 + 30, 40));
    EXPECT_EQ(instrumentEncoderRectOf(clock).right, W90 - 2);
}

TEST(AnalogClockGeometry, TheSizeCountsWhatDiffersFromANewClock)
{
    GraphicProject project;
    CurrentModel model("VOXK700_100");
    Terminal* t = GetTerminal();
    const int fresh = 2 + t->GetObjectOverheadA() + t->GetObjectOverheadB();
    DGrClockAnalog clock; // 81 x 81, framed
    EXPECT_EQ(fresh, 6);
    EXPECT_EQ(instrumentEncoderSizeOf(clock), fresh);
    EXPECT_EQ(t->GetEncoder(kKindGrClockAnalog)->GetSize(nullptr), fresh);
    const int coordinate = t->GetCoordinateSize() + 1;
    clock.SetX(10); // x and the right edge move
    EXPECT_EQ(instrumentEncoderSizeOf(clock), fresh + 2 * coordinate);
    clock.m_HandColor.SetValue(clock.m_HandColor.GetValue() + 1);
    clock.m_Seconds.SetValue(1);
    EXPECT_EQ(instrumentEncoderSizeOf(clock), fresh + 2 * coordinate + 2 + 2);

    // The VOX90 clock has one size.
    CurrentModel vox90("VOX90_100");
    EXPECT_EQ(instrumentEncoderSizeOf(clock), 6);
}

TEST(AnalogClockPreview, EachFamilyDrawsAroundTheCentre)
{
    GraphicProject project;
    RecordingDrawing drawing;
    {
        CurrentModel model("VOX90_100");
        DGrClockAnalog clock;
        clock.SetX(10);
        clock.SetY(20);
        clock.SetWidth(41);
        clock.Draw();
    }
    std::string k700;
    {
        CurrentModel model("VOXK700_100");
        DGrClockAnalog clock;
        clock.m_BgColor.SetValue(200); // received: drawn within the palette
        clock.Draw();
        Terminal* t = GetTerminal();
        k700 = "DrawAnalogClockAC(40,40,40,0,1," + std::to_string(t->GetDisplay()->GetColorCount() - 1) + "," +
               std::to_string(t->GetDefaultColor2()) + "," + std::to_string(t->GetDefaultColor6()) + ",1)";
    }
    {
        CurrentModel model("VOXK300_100");
        DGrClockAnalog clock;
        clock.SetX(4);
        clock.m_Seconds.SetValue(1);
        clock.Draw();
    }
    // The K300 dial draws its own hands at the editor's sample time: no
    // second set of hands at the computer's time over them.
    ASSERT_EQ(drawing.calls.size(), 3u);
    EXPECT_EQ(drawing.calls[0], "DrawAnalogClockB(30,40,20,0)");
    EXPECT_EQ(drawing.calls[1], k700);
    EXPECT_EQ(drawing.calls[2], "DrawClockDialA(34,30,30,1,0,0)");
}

// ===== digital clock

TEST(DigitalClockRecords, TheFamiliesOrderManAndTheFontApartAndKReadersStartFromTheDefaults)
{
    GraphicProject project(withClockSettings());
    {
        CurrentModel model("VOX90_100");
        DGrClockDigital clock;
        clock.SetX(8);
        clock.SetY(16);
        clock.m_Man.SetValue(1);
        const Fields sent = fieldsOf(clock);
        ASSERT_EQ(sent.size(), 8u);
        EXPECT_EQ(Fields(sent.begin(), sent.begin() + 5), (Fields{"8", "16", "0", "0", "1"}));
        EXPECT_EQ(sent[6], "1"); // Man after the font
        EXPECT_EQ(sent[7], "1"); // framed
        DGrClockDigital back;
        instrumentEncoderReadInto(back, sentText(clock));
        EXPECT_EQ(fieldsOf(back), sent);
    }
    {
        CurrentModel model("VOXK700_100");
        DGrClockDigital clock;
        clock.m_Man.SetValue(1);
        clock.m_AMPM.SetValue(1);
        clock.m_SecurityLevel.SetValue(3);
        clock.m_ObjectId.SetValue(9);
        const Fields sent = fieldsOf(clock);
        ASSERT_EQ(sent.size(), 13u);
        EXPECT_EQ(sent[5], "1"); // Man before the font
        EXPECT_EQ(Fields(sent.begin() + 10, sent.end()), (Fields{"3", "1", "9"}));
        DGrClockDigital back;
        instrumentEncoderReadInto(back, sentText(clock));
        EXPECT_EQ(fieldsOf(back), sent);

        // An empty AMPM field gives the default, not what the object held.
        instrumentEncoderReadInto(back, "1\n2\n\n\n\n\n\n\n\n\n\n\n\n");
        EXPECT_EQ(back.m_AMPM.GetValue(), 0);
        EXPECT_EQ(back.m_Man.GetValue(), 0);
        EXPECT_EQ(back.GetX(), 1);
    }
    {
        CurrentModel model("VOXK300_100");
        DGrClockDigital clock;
        EXPECT_EQ(fieldsOf(clock).size(), 11u); // no colours
    }
    {
        // Resizable fonts add the right and bottom edges and the style.
        CurrentModel model("VOXK700_600");
        DGrClockDigital clock;
        EXPECT_EQ(fieldsOf(clock).size(), 16u);
    }
}

TEST(DigitalClockText, CellsFollowThePartsShownAndTheTwelveHourMark)
{
    GraphicProject project(withClockSettings());
    CurrentModel model("VOXK700_100");
    DGrClockDigital clock;
    EXPECT_EQ(clock.GetCharCount(), 8); // HH:MM:SS
    clock.m_AMPM.SetValue(1);
    EXPECT_EQ(clock.GetCharCount(), 9); // and "a" or "p"
    clock.m_Time.SetValue(0);
    EXPECT_EQ(clock.GetCharCount(), 1); // nothing shown: still one cell
    CurrentModel vox90("VOX90_100");
    EXPECT_EQ(clock.GetCharCount(), 1);
}

TEST(DigitalClockText, SizeAndPreviewOfTheKSeries)
{
    GraphicProject project(withClockSettings());
    CurrentModel model("VOXK700_100");
    Terminal* t = GetTerminal();
    DGrClockDigital clock;
    const int fresh = 2 + t->GetObjectOverheadA() + t->GetObjectOverheadB();
    EXPECT_EQ(instrumentEncoderSizeOf(clock), fresh);
    clock.m_AMPM.SetValue(1);
    clock.m_TextColor.SetValue(clock.m_TextColor.GetValue() + 1);
    EXPECT_EQ(instrumentEncoderSizeOf(clock), fresh + 2 + t->GetColorValueSize() + 1);

    RecordingDrawing drawing;
    clock.SetX(5);
    clock.Draw();
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0].rfind("DrawDigitalClockAC(5,0,0,0,1,1,", 0), 0u) << drawing.calls[0];
}

// ===== analog numeric

TEST(AnaNumericRecords, LayoutsAdjustmentAndEmptyFields)
{
    GraphicProject project;
    {
        CurrentModel model("VOXK700_100");
        DGrAnaNumeric n;
        SetAddress(n.m_IO, "D100");
        n.m_Adjust.SetValue(DFTextAdjust::Left);
        n.m_Positions.SetValue(7);
        const Fields sent = fieldsOf(n);
        ASSERT_EQ(sent.size(), 19u);
        EXPECT_EQ(sent[2], "D100");
        EXPECT_EQ(sent[8], "7");
        EXPECT_EQ(sent[11], "0"); // "Left" is not centred
        DGrAnaNumeric back;
        instrumentEncoderReadInto(back, sentText(n));
        EXPECT_EQ(back.m_Adjust.GetValue(), int(DFTextAdjust::Right));
        EXPECT_EQ(back.m_Positions.GetValue(), 7u);
        n.m_Adjust.SetValue(DFTextAdjust::Right);
        EXPECT_EQ(fieldsOf(back), fieldsOf(n));

        // An empty Positions field gives the default, whatever was there.
        std::string record;
        for (size_t i = 0; i < sent.size(); ++i)
            record += (i == 8 ? std::string() : sent[i]) + "\n";
        instrumentEncoderReadInto(back, record);
        EXPECT_EQ(back.m_Positions.GetValue(), 5u);

        n.m_Adjust.SetValue(DFTextAdjust::Center);
        EXPECT_EQ(fieldsOf(n)[11], "1");
    }
    {
        CurrentModel model("VOXK700_600"); // resizable fonts
        DGrAnaNumeric n;
        EXPECT_EQ(fieldsOf(n).size(), 22u);
        // A right or bottom of 0 leaves the box to the font.
        const DRect before = instrumentEncoderRectOf(n);
        Fields f = fieldsOf(n);
        f[18] = "0";
        f[19] = "300";
        std::string record;
        for (const std::string& x : f)
            record += x + "\n";
        instrumentEncoderReadInto(n, record);
        EXPECT_EQ(instrumentEncoderRectOf(n), before);
    }
    {
        CurrentModel model("VOXK300_100");
        DGrAnaNumeric n;
        EXPECT_EQ(n.m_Frame.GetValue(), 0);
        EXPECT_EQ(fieldsOf(n).size(), 17u); // no colours
    }
    {
        CurrentModel model("VOX90_100");
        DGrAnaNumeric n;
        const Fields sent = fieldsOf(n);
        EXPECT_EQ(sent.size(), 15u);
        // Stored whatever arrives.
        DGrAnaNumeric back;
        back.m_Positions.SetValue(9);
        instrumentEncoderReadInto(back, "1\n2\nD7\n0\n0\n10\n0\n1\n\n0\n0\n1\n0\n0\n0\n");
        EXPECT_EQ(back.m_Positions.GetValue(), 0u);
        EXPECT_EQ(back.m_Adjust.GetValue(), int(DFTextAdjust::Center));
    }
}

TEST(AnaNumericRecords, SizeByDifferenceAndPreviews)
{
    GraphicProject project;
    CurrentModel model("VOXK700_100");
    Terminal* t = GetTerminal();
    DGrAnaNumeric n;
    const int fresh = 2 + t->GetObjectOverheadA() + t->GetObjectOverheadB();
    EXPECT_EQ(instrumentEncoderSizeOf(n), fresh);
    n.m_Gain.SetValue(2);
    n.m_Positions.SetValue(8);
    SetAddress(n.m_IO, "D10");
    EXPECT_EQ(instrumentEncoderSizeOf(n), fresh + 5 + 2 + t->GetIORefSize() + 1);
    n.m_SecurityLevel.SetValue(4);
    EXPECT_EQ(instrumentEncoderSizeOf(n), fresh + 5 + 2 + t->GetIORefSize() + 1 + (t->GetSecurityLevelField() ? 3 : 0));

    RecordingDrawing drawing;
    n.m_Adjust.SetValue(DFTextAdjust::Center);
    n.Draw();
    CurrentModel vox90("VOX90_100");
    n.Draw();
    ASSERT_EQ(drawing.calls.size(), 2u);
    EXPECT_EQ(drawing.calls[0].rfind("DrawAnaNumericAC(0,0,1,8,0,0,1,0,2,1,", 0), 0u) << drawing.calls[0];
    EXPECT_EQ(drawing.calls[1].rfind("DrawAnaNumericB(0,0,", 0), 0u) << drawing.calls[1];
}

// ===== bar graph

TEST(AnaBarKSeries, TheMonochromeRecordHasTwentyFields)
{
    GraphicProject project;
    CurrentModel model("VOXK300_100");
    DGrAnaBar bar;
    const Fields sent = fieldsOf(bar);
    ASSERT_EQ(sent.size(), 20u);
    EXPECT_EQ(sent[16], "2"); // "Right"
    DGrAnaBar back;
    instrumentEncoderReadInto(back, sentText(bar));
    EXPECT_EQ(fieldsOf(back), sent);
}

TEST(AnaBarKSeries, TheRectangleGrowsUntilTheLayoutLeavesTheBarRoom)
{
    GraphicProject project; // the K700 bar graph, 320 x 240
    RecordingDrawing drawing;
    // A layout that needs 30 pixels of width and 20 of height around the bar.
    drawing.barLayout = [](int x, int y, int right, int bottom, int& bl, int& bt, int& br, int& bb, int& font) {
        bl = x + 15;
        br = right - 15;
        bt = y + 10;
        bb = bottom - 10;
        font = 2;
        return 1;
    };
    DGrAnaBar bar;
    bar.SetRect(DRect(10, 10, 20, 15));
    EXPECT_EQ(instrumentEncoderRectOf(bar), DRect(10, 10, 41, 31)); // one pass for the width, one for the height
    EXPECT_EQ(drawing.calls.size(), 3u);

    // With an indicator the margin is kept.
    bar.m_Indicator.SetValue(DGrAnaBar::Max);
    bar.SetRect(DRect(10, 0, 60, 239));
    EXPECT_EQ(instrumentEncoderRectOf(bar), DRect(10, 1, 60, 238));

    // A layout that never leaves room stops after ten passes.
    drawing.calls.clear();
    drawing.barLayout = [](int x, int y, int, int, int& bl, int& bt, int& br, int& bb, int&) {
        bl = br = x;
        bt = bb = y;
        return 1;
    };
    bar.SetRect(DRect(10, 10, 20, 20));
    EXPECT_EQ(drawing.calls.size(), 10u);
    EXPECT_EQ(instrumentEncoderRectOf(bar), DRect(10, 10, 30, 20)); // the width grew by 1 each pass
}

TEST(AnaBarPreview, OutlineOrTheWholeGraphAndTheLayoutsFont)
{
    RecordingDrawing drawing;
    {
        GraphicProject project(GraphicTerminal::Options{.family = ""});
        DGrAnaBar bar;
        bar.SetRect(DRect(0, 0, 44, 99));
        bar.m_Scale.SetValue(0);
        drawing.widthB = 3;
        bar.Draw(); // no scale, no frame: the outline in width 1
        EXPECT_EQ(drawing.widthB, 3);
        bar.m_Scale.SetValue(1);
        SetAddress(bar.m_IO, "D10");
        bar.Draw();
        bar.m_Gain.SetValue(2);
        bar.Draw();
    }
    ASSERT_EQ(drawing.calls.size(), 5u);
    EXPECT_EQ(drawing.calls[1], "DrawRectangleB(0,0,44,99)");
    // Integer labels for a plain 16-bit word, real ones once it is scaled.
    EXPECT_EQ(drawing.calls[3], "DrawBarGraphB(0,0,44,99,1,1,0,0,100,10,20,0,0,0)");
    EXPECT_EQ(drawing.calls[4], "DrawBarGraphB(0,0,44,99,1,1,0,0,100,10,20,0,0,1)");

    drawing.calls.clear();
    {
        GraphicProject project; // K700
        drawing.barLayout = [](int x, int y, int right, int bottom, int& bl, int& bt, int& br, int& bb, int& font) {
            bl = x + 5;
            bt = y + 5;
            br = right - 5;
            bb = bottom - 5;
            font = 2;
            return 1;
        };
        DGrAnaBar bar;
        bar.SetRect(DRect(0, 0, 44, 99));
        drawing.calls.clear();
        bar.Draw();
        EXPECT_EQ(GetTerminal()->GetFontCode(bar.m_Font), 2); // the layout's font is kept
        ASSERT_EQ(drawing.calls.size(), 2u);
        EXPECT_EQ(drawing.calls[1], "DrawBarGraphAC(0,0,44,99,1,1,1,0,100,10,20,0,5,5,39,94,2," +
                                        std::to_string(GetTerminal()->GetDefaultColor1()) + "," +
                                        std::to_string(GetTerminal()->GetDefaultColor2()) + ")");
    }
}
