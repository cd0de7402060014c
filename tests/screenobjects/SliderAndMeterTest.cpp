/*
 * Checks the analog slider, the speedometer and the VU meter: which settings they accept, how
 * SetRect corrects their size, and which lines they read and write. Every test builds its own
 * project, and the objects then reach their encoder through the current terminal. Speedometer
 * tests that need a dial layout or the coloured band register a replacement encoder before they
 * create the first meter. Refused values are reported through the global error code, so it is read
 * right after the call that sets it.
 */
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaSlide.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Each entry in lines needs its own newline at the end, because [End] is put straight after the
// last one.
void sliderAndMeterReadLines(DBase& o, const char* section, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText(std::string("[") + section + "]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

DRect sliderAndMeterRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

// A speedometer encoder whose dial box is the square around the centre,
// as a stand-in for the rendering library's dial layout.
struct SquareDialMeter : TOGrAnaSMeter {
    using TOGrAnaSMeter::TOGrAnaSMeter;
    // These report success without touching the message, as the tests use this encoder only for
    // its layout.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // The box is 2 * r + 1 pixels wide and high, so it is odd for every radius: r 20 gives 41.
    // Returning true tells the meter that a layout exists.
    bool LayoutMeter(const DGrAnaSMeter*, DRect& out, const DPoint& c, int r) override
    {
        out = DRect(c.x - r, c.y - r, c.x + r, c.y + r);
        return true;
    }
};

// The speedometer of a model with the coloured band.
struct BandMeter : TOGrAnaSMeter {
    using TOGrAnaSMeter::TOGrAnaSMeter;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    // The answers do not depend on the field passed in, so whether the colours appear in a file is
    // left to the value of ShowBar alone.
    int IsShowBarSupported(const DDataField*) override { return 1; }
    int IsBarColor1Supported(const DDataField*) override { return 1; }
    int IsBarColor2Supported(const DDataField*) override { return 1; }
    int IsBarColor3Supported(const DDataField*) override { return 1; }
};

void useSquareDials()
{
    // The factory is stored under the encoder's name and called with the terminal that needs it;
    // each call makes a new encoder.
    RegisterEncoderFactory("TestGrAnaSMeter", [](Terminal* t) -> TObject* { return new SquareDialMeter(t); });
}

} // namespace

TEST(SliderTest, DirectionDefaultsAndChecks)
{
    GraphicProject project;
    DGrAnaSlide slide;
    EXPECT_EQ(slide.m_Direction.GetValue(), int(DGrAnaSlide::Up));
    EXPECT_EQ(slide.m_Frame.GetValue(), int(DFFrame::Raised));
    EXPECT_EQ(slide.m_MaxValue.GetValue(), 100.0);
    EXPECT_TRUE(slide.m_Direction.IsAllowed(DGrAnaSlide::Right));
    EXPECT_FALSE(slide.m_Direction.IsAllowed(3));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    EXPECT_TRUE(slide.m_ScaleTic.IsValidText("1e30")); // related to the range only by the object's check

    // Each change starts from a valid default slider. Where two fields are wrong at once, as with
    // direction 3 and gain 0, the expected field shows which check comes first.
    struct Case {
        const char* what;
        std::function<void(DGrAnaSlide&)> change;
        int code;
        const char* field;
    };
    const Case cases[] = {
        {"valid", [](DGrAnaSlide&) {}, 0, nullptr},
        {"equal range", [](DGrAnaSlide& s) { s.m_MinValue.SetValue(100); }, kErrMinEqualsMax, "MinValue"},
        {"reversed range", [](DGrAnaSlide& s) { s.m_MinValue.SetValue(150); }, kErrMinNotBelowMax, "MinValue"},
        {"direction before gain", [](DGrAnaSlide& s) { s.m_Direction.SetValue(3), s.m_Gain.SetValue(0); },
         kErrEntryNotValid, "Direction"},
        {"division above range", [](DGrAnaSlide& s) { s.m_ScaleDiv.SetValue(200), s.m_ScaleTic.SetValue(0); },
         kErrScaleDivisionTooLarge, "ScaleDiv"},
        {"tic above division", [](DGrAnaSlide& s) { s.m_ScaleDiv.SetValue(10), s.m_ScaleTic.SetValue(20); },
         kErrTicksAboveDivision, "ScaleTic"},
    };
    TOGrAnaSlide* encoder = GetCurrentAnaSlideEncoder();
    ASSERT_TRUE(encoder);
    for (const Case& c : cases) {
        DGrAnaSlide s;
        c.change(s);
        const DDataField* field = nullptr;
        EXPECT_EQ(encoder->Validate(&s, field), c.code) << c.what;
        // EXPECT_STREQ accepts two null pointers as equal, which covers the valid case, where no
        // field is named.
        EXPECT_STREQ(field ? field->GetKeyword() : nullptr, c.field) << c.what;
    }
}

// The slider needs at least 24 pixels along its direction. Across it, frame and scale decide: the
// upright slider with both and a maximum of 1000 needs 36, while without them the same maximum
// needs only 6.
TEST(SliderTest, TheRectangleKeepsTheSlidersMinimumSize)
{
    GraphicProject project;
    struct Case {
        int direction, frame;
        double scaleDiv, max;
        int width, height;
    };
    const Case cases[] = {
        {DGrAnaSlide::Right, 0, 0, 100, 24, 5},
        {DGrAnaSlide::Right, 1, 20, 100, 24, 21},
        {DGrAnaSlide::Up, 1, 20, 1000, 36, 24},
        {DGrAnaSlide::Up, 0, 0, 1000, 6, 24},
    };
    for (const Case& c : cases) {
        DGrAnaSlide slide(10, 10);
        slide.m_Direction.SetValue(c.direction);
        slide.m_Frame.SetValue(c.frame);
        slide.m_ScaleDiv.SetValue(c.scaleDiv);
        slide.m_MaxValue.SetValue(c.max);
        // The asked size is 2 x 2, so the minimum applies. The upper left corner stays and the
        // right and bottom edges move: a width of 24 ends at 10 + 24 - 1 = 33.
        slide.SetRect(DRect(10, 10, 11, 11));
        EXPECT_EQ(sliderAndMeterRectOf(slide), DRect(10, 10, 10 + c.width - 1, 10 + c.height - 1))
            << c.direction << c.frame;
        slide.SetRect(DRect(10, 10, 109, 59)); // larger stays
        EXPECT_EQ(sliderAndMeterRectOf(slide), DRect(10, 10, 109, 59));
    }
}

TEST(SliderTest, FileLinesAndListText)
{
    GraphicProject project;
    DGrAnaSlide slide(3, 4);
    sliderAndMeterReadLines(slide, "GrAnaSlide",
                            "IO=D5\nMinValue=-10\nMaxValue=10\nDirection=Right\nMan=TRUE\nScaleDiv=5\nScaleTic=1\n"
                            "Offset=2\nGain=0.5\nFrame=None\nButtonColor=7\nSecurityLevel=1\n");
    EXPECT_EQ(slide.m_Direction.GetValue(), int(DGrAnaSlide::Right));
    EXPECT_EQ(slide.m_ButtonColor.GetValue(), 7);
    const std::string text = WrittenFields(slide);
    DGrAnaSlide again;
    sliderAndMeterReadLines(again, "GrAnaSlide", text);
    // The written text is compared with its own second writing, not with the input, since the
    // model decides which lines are written.
    EXPECT_EQ(WrittenFields(again), text);

    LinePrinter compact(1);
    ASSERT_TRUE(slide.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    // The columns are separated by tabs: the address, then the range -10 to 10, the conversion as
    // offset + gain * X, and MAN from Man=TRUE.
    EXPECT_NE(compact.lines[0].find("\tD5\t-10 - 10 2+0.5*X MAN\t"), std::string::npos) << compact.lines[0];
}

TEST(MeterTest, AngleAndValueFormChecks)
{
    GraphicProject project;
    DGrAnaSMeter meter;
    EXPECT_EQ(meter.m_Angle.GetValue(), 300);
    for (auto [text, code] : {std::pair{"0", kErrEntryNotValid}, {"1", 0}, {"360", 0}, {"361", kErrValueTooLarge}}) {
        // The code is cleared for each text, so an error from the previous pass cannot satisfy the
        // check below.
        SetErrorCode(0);
        EXPECT_EQ(meter.m_Angle.IsValidText(text), code ? 0 : 1) << text;
        if (code) {
            EXPECT_EQ(GetErrorCode(), code) << text;
        }
    }
    EXPECT_FALSE(meter.m_ShowBar.IsSupportedByTerminal()); // the band is a later colour model's

    DGrAnaVU vu;
    EXPECT_EQ(vu.m_ValueForm.GetValue(), int(DFValueForm::Linear));
    EXPECT_TRUE(vu.m_ValueForm.IsAllowed(DFValueForm::Logarithmic));
    EXPECT_FALSE(vu.m_ValueForm.IsAllowed(3));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    vu.m_ValueForm.SetValue(DFValueForm::Logarithmic);
    SetAddress(vu.m_IO, "D1");
    EXPECT_EQ(vu.Verify(nullptr), 1); // a logarithmic scale lets the later checks run
    // The maximum is 100 from the start, so this makes the range empty and shows that the range
    // check also runs with a logarithmic scale.
    vu.m_MinValue.SetValue(100);
    EXPECT_EQ(vu.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrMinEqualsMax);
}

TEST(MeterTest, TheBarColoursFollowShowBar)
{
    GraphicProject project;
    RegisterEncoderFactory("TestGrAnaSMeter", [](Terminal* t) -> TObject* { return new BandMeter(t); });
    DGrAnaSMeter meter;
    // ShowBar is off in a new meter, so the colours stay out of the file even though this model
    // supports them.
    EXPECT_FALSE(Contains(WrittenFields(meter), "BarColor"));

    meter.m_ShowBar.SetValue(1);
    const std::string shown = WrittenFields(meter);
    const size_t showBar = shown.find("ShowBar=TRUE\n");
    ASSERT_NE(showBar, std::string::npos) << shown;
    // Comparing everything from ShowBar on also proves that the three colours follow it directly,
    // in this order, and that nothing comes after them.
    EXPECT_EQ(shown.substr(showBar), "ShowBar=TRUE\nBarColor1=11\nBarColor2=15\nBarColor3=12\n");

    // Lines before a FALSE ShowBar are not read; after a TRUE one they are.
    DGrAnaSMeter read;
    sliderAndMeterReadLines(read, "GrAnaSMeter", "BarColor1=3\nShowBar=FALSE\n");
    EXPECT_EQ(read.m_BarColor1.GetValue(), 11);
    sliderAndMeterReadLines(read, "GrAnaSMeter", "ShowBar=TRUE\nBarColor1=3\n");
    EXPECT_EQ(read.m_BarColor1.GetValue(), 3);

    // The comparison follows the same list.
    DGrAnaSMeter a, b;
    // The colours now differ (15 against 1), but this counts only once both meters show the band.
    b.m_BarColor2.SetValue(1);
    EXPECT_TRUE(a.IsEqual(&b));
    a.m_ShowBar.SetValue(1);
    b.m_ShowBar.SetValue(1);
    EXPECT_FALSE(a.IsEqual(&b));
}

// The format has the Frame line twice. Both must be read without upsetting the other fields and
// both must be written again, even when the frame is off.
TEST(MeterTest, TheVUMeterCarriesTwoFrameLines)
{
    GraphicProject project;
    DGrAnaVU vu;
    sliderAndMeterReadLines(
        vu, "GrAnaVU",
        "IO=D2\nMinValue=0\nMaxValue=50\nScaleDiv=10\nScaleTic=5\nValueForm=Logaritm\nOffset=0\nGain=1\n"
        "Frame=FALSE\nFrame=FALSE\n");
    EXPECT_EQ(vu.m_Frame.GetValue(), int(DFFrame::NoFrame));
    const std::string text = WrittenFields(vu);
    EXPECT_NE(text.find("Gain=1\nFrame=FALSE\nFrame=FALSE\n"), std::string::npos) << text; // no colours here
    DGrAnaVU again;
    sliderAndMeterReadLines(again, "GrAnaVU", text);
    EXPECT_EQ(WrittenFields(again), text);

    // The width leaves room for the maximum's label.
    vu.SetRect(DRect(0, 0, 9, 49));
    // Only 10 columns were asked for. The label "50" takes 6 pixels for each of its two
    // characters, and 12 more bring the width to 24.
    EXPECT_EQ(sliderAndMeterRectOf(vu).Width(), 6 * 2 + 12);
}

TEST(MeterTest, TheSpeedometerFitsItsDial)
{
    GraphicProject project; // 320 x 240
    useSquareDials();
    DGrAnaSMeter meter(10, 10);
    // Room for the labels ("100" and a blank on each side of 5-pixel cells).
    const int b = 2 * 5 * (3 + 1);
    EXPECT_EQ(sliderAndMeterRectOf(meter).Width() % 2, 1);
    EXPECT_GE(sliderAndMeterRectOf(meter).Width(), b);

    // A pure height change takes the width along by the whole ratio.
    meter.SetRect(DRect(10, 10, 10 + 63, 10 + 63));
    // The reference is the rectangle after fitting, because SetRect may have changed the 64 x 64
    // that was asked for.
    const DRect before = sliderAndMeterRectOf(meter);
    meter.SetRect(DRect(before.left, before.top, before.right, before.top + 2 * before.Height() - 1));
    EXPECT_EQ(sliderAndMeterRectOf(meter).Width() % 2, 1);
    // Twice the width is even and the dial's width is odd, so one pixel less is allowed: from 65
    // the result must be at least 129.
    EXPECT_GE(sliderAndMeterRectOf(meter).Width(), 2 * before.Width() - 1);

    // Larger than the display: the dial shrinks until it fits.
    meter.SetRect(DRect(0, 0, 399, 399));
    const DRect fitted = sliderAndMeterRectOf(meter);
    EXPECT_LE(fitted.Width(), 320);
    EXPECT_LE(fitted.Height(), 240);
    EXPECT_GE(fitted.top, 0);
    EXPECT_LE(fitted.bottom, 239);
}

// With no dial layout to fit to, SetRect must keep the old rectangle entirely, position and size,
// instead of taking over the asked one.
TEST(MeterTest, WithoutADialLayoutTheRectangleStays)
{
    GraphicProject project;
    DGrAnaSMeter meter(10, 10);
    const DRect before = sliderAndMeterRectOf(meter);
    meter.SetRect(DRect(10, 10, 100, 100));
    EXPECT_EQ(sliderAndMeterRectOf(meter), before);
}
