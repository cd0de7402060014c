// The VU meter, slider and K-series speedometer encoders on the real
// models: the class each model hands out, the VOX90 dial and groove
// rectangles, the records of each family, checks, defaults, the fitting of
// a rectangle and the dial geometry in the colour library's units.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrAnaSlide.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "render/DrawLibADials.h"
#include "render/RasterGeometry.h"
#include "render/ScreenDrawing.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaSlide.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/EncoderFields.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/TextObjectProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Packs four edges in the order left, top, right, bottom, so one EXPECT_EQ compares a whole
// rectangle and a failure prints all four values.
std::vector<int> edges(int l, int t, int r, int b) { return {l, t, r, b}; }
// Right and bottom are inclusive here: an object at 0, 0, 23, 23 is 24 wide and 24 high.
std::vector<int> edgesOf(const DGrObject& o) { return {o.GetX(), o.GetY(), o.GetRight(), o.GetBottom()}; }

// Runs the encoder's Validate and pairs its code with the keyword of the field it blames. The
// pointer starts as null, so a check that names no field gives an empty string instead of reading
// through a stray pointer.
template <class Object, class Encoder>
std::pair<int, std::string> validated(Encoder* e, Object& o)
{
    const DDataField* field = nullptr;
    const int code = e->Validate(&o, field);
    return {code, field ? field->GetKeyword() : ""};
}

} // namespace

TEST(KMeterModels, EachModelHandsOutItsMeterSliderAndVUMeter)
{
    struct Case {
        const char* model;
        const char* vu;
        const char* slider;
        const char* meter;
    };
    // Neighbouring rows differ where a model has its own class: VOX90_110 changes only the slider,
    // while VOXK700_600 and VOXK410_620 share the VU meter and slider of VOXK700_100 and change
    // only the speedometer.
    for (const Case& c : {Case{"VOX90_100", "TOGrAnaVU", "TOGrAnaSlide", "TOGrAnaSMeter"},
                          Case{"VOX90_110", "TOGrAnaVU", "TOGrAnaSlide_110", "TOGrAnaSMeter"},
                          Case{"VOXK700_100", "TOGrAnaVU_K700", "TOGrAnaSlide_K700", "TOGrAnaSMeter_K700"},
                          Case{"VOXK700_600", "TOGrAnaVU_K700", "TOGrAnaSlide_K700", "TOGrAnaSMeter_K700_600"},
                          Case{"VOXK410_620", "TOGrAnaVU_K700", "TOGrAnaSlide_K700", "TOGrAnaSMeter_TALVEN41_420"},
                          Case{"VOXK300_100", "TOGrAnaVU_K300", "TOGrAnaSlide_K300", "TOGrAnaSMeter_K300"}}) {
        std::unique_ptr<Terminal> t = ModelOfClass(c.model);
        ASSERT_NE(t, nullptr) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAnaVU), c.vu) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAnaSlide), c.slider) << c.model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAnaSMeter), c.meter) << c.model;
    }
}

// ===== VU meter

TEST(KMeterVU, TheVOX90RecordCarriesTheDialAndTheValueForm)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    // The encoder is fetched after CurrentModel is set, because the getter answers for the model
    // that is current at the time of the call.
    TOGrAnaVU* e = GetCurrentAnaVUEncoder();
    DGrAnaVU vu;
    // The edges are set one by one because SetRect runs the model's fitting, which may change
    // them; a fitting case below turns a width of 10 into 30.
    vu.SetX(0);
    vu.SetY(0);
    vu.SetRight(92);
    vu.SetBottom(48);
    vu.m_Frame.SetValue(DFFrame::NoFrame);
    int l = 0, t = 0, r = 0, b = 0;
    e->GetDialRect(&vu, l, t, r, b);
    // Without a frame the dial is inset by 11 at the left, top and right (92 - 81) and by 9 at the
    // bottom (48 - 39).
    EXPECT_EQ(edges(l, t, r, b), edges(11, 11, 81, 39));
    SetAddress(vu.m_IO, "D5");
    vu.m_ValueForm.SetValue(DFValueForm::Logarithmic);
    const Fields f = fieldsOf(vu);
    ASSERT_EQ(f.size(), 18u);
    // Fields 4 to 7 carry the dial rectangle that GetDialRect worked out above, not the object's
    // own edges.
    EXPECT_EQ(Fields(f.begin() + 4, f.begin() + 8), Fields({"11", "11", "81", "39"}));
    EXPECT_EQ(f[8], "D5");
    EXPECT_EQ(f[16], "1");
    DGrAnaVU back;
    readInto(back, f);
    EXPECT_EQ(edgesOf(back), edges(0, 0, 92, 48));
    EXPECT_EQ(back.m_ValueForm.GetValue(), DFValueForm::Logarithmic);
}

TEST(KMeterVU, ValidationRunsOnPastALogarithmicForm)
{
    TextObjectProject project;
    for (const char* name : {"VOX90_100", "VOXK700_100"}) {
        CurrentModel model(name);
        TOGrAnaVU* e = GetCurrentAnaVUEncoder();
        DGrAnaVU vu;
        // The form and the gain are both 0 here and the form is the one reported. The gain is then
        // set to 1 so that the checks can go on to the value range.
        vu.m_ValueForm.SetValue(0);
        vu.m_Gain.SetValue(0);
        EXPECT_EQ(validated(e, vu), std::make_pair(kErrEntryNotValid, std::string("ValueForm"))) << name;
        vu.m_Gain.SetValue(1);
        // 200 is not below the default maximum, so the range check has something to find whichever
        // valid form is set.
        vu.m_MinValue.SetValue(200);
        for (int form : {DFValueForm::Linear, DFValueForm::Logarithmic}) {
            vu.m_ValueForm.SetValue(form);
            // A logarithmic scale is as valid as a linear one, and the later
            // checks still find the empty range.
            EXPECT_EQ(validated(e, vu), std::make_pair(kErrMinNotBelowMax, std::string("MinValue"))) << name << form;
        }
    }
}

TEST(KMeterVU, KSeriesRecordsStartFromTheDefaults)
{
    TextObjectProject project;
    struct Case {
        const char* model;
        size_t fields;
    };
    // The K300 record is three fields shorter and has no scale colour, which is why that field is
    // blanked further down only when there are 18.
    for (const Case& c : {Case{"VOXK700_100", 18}, Case{"VOXK300_100", 15}}) {
        CurrentModel model(c.model);
        DGrAnaVU vu;
        GetCurrentAnaVUEncoder()->SetDefaultSize(&vu);
        // 93 by 49 is the size of the rectangle 0, 0, 92, 48 used for the VOX90 above, counted
        // with inclusive edges.
        EXPECT_EQ(vu.GetWidth(), 93) << c.model;
        EXPECT_EQ(vu.GetHeight(), 49) << c.model;
        EXPECT_EQ(vu.m_Frame.GetValue(), DFFrame::Raised) << c.model;
        // The object id is the last field in both record lengths, so it is looked up with back()
        // and not by index.
        vu.m_ObjectId.SetValue(9);
        Fields f = fieldsOf(vu);
        ASSERT_EQ(f.size(), c.fields) << c.model;
        EXPECT_EQ(f.back(), "9") << c.model;
        DGrAnaVU back;
        // These two values must not survive the read. An empty field has to give the default, and
        // on the K300, whose record has no scale colour, the 14 must go as well; a reader that
        // merely skipped such fields would leave 14 and 7 in place.
        back.m_ScaleColor.SetValue(14);
        back.m_MaxValue.SetValue(7);
        if (c.fields == 18)
            f[15] = ""; // the scale colour
        f[8] = "";      // the maximum
        readInto(back, f);
        EXPECT_EQ(back.m_MaxValue.GetValue(), 100) << c.model;
        EXPECT_EQ(back.m_ScaleColor.GetValue(), vu.m_ScaleColor.GetValue()) << c.model;
        EXPECT_EQ(back.m_ObjectId.GetValue(), 9) << c.model;
    }
}

// Fitting has two steps: a minimum width, which works without a drawing library, and a growth in
// height, which needs the library's layout and so a RecordingDrawing.
TEST(KMeterVU, FittingWidensForTheLabelsThenGrowsForTheNeedle)
{
    TextObjectProject project;
    {
        CurrentModel model("VOX90_100");
        DGrAnaVU vu;
        vu.m_Frame.SetValue(DFFrame::NoFrame);
        vu.SetRect(DRect(0, 0, 9, 59)); // no drawing library: the width rule alone
        EXPECT_EQ(vu.GetWidth(), 30);
        EXPECT_EQ(vu.GetHeight(), 60);
    }
    CurrentModel model("VOXK700_100");
    RecordingDrawing d;
    // The font the layout answers with must end up in the object; the last check of this test
    // reads the same 2 back through GetFontNumber.
    d.layoutFont = 2;
    DGrAnaVU vu;
    vu.SetRect(DRect(0, 0, 99, 29));
    // The dial (inset 11, 11, 11, 9) is 77 wide; the needle needs the
    // dial's height to pass its span plus its swing plus 2.
    const int span = VUMeterSpan(88, 11);
    EXPECT_EQ(span, 67);
    // The left side is the dial's height after the 9 and 11 insets are taken off. It has to exceed
    // span plus swing plus 2, so the first height that passes is that sum plus 3, with the swing
    // worked out from 67 + 2 = 69.
    EXPECT_EQ(vu.GetBottom() - 9 - (vu.GetY() + 11), span + ScaleBySin(span + 2, 708) + 3);
    EXPECT_EQ(GetCurrentAnaVUEncoder()->GetFontNumber(vu.m_Font), 2);
}

// ===== slider

TEST(KMeterSlider, TheVOX90GrooveAreaAndMinimumSize)
{
    TextObjectProject project;
    CurrentModel model("VOX90_100");
    TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
    DGrAnaSlide up;
    up.m_Direction.SetValue(DGrAnaSlide::Up);
    up.m_Frame.SetValue(DFFrame::NoFrame);
    up.SetX(0);
    up.SetY(0);
    up.SetRight(39);
    up.SetBottom(99);
    int l = 0, t = 0, r = 0, b = 0;
    e->GetSliderRect(&up, l, t, r, b);
    // An upward slider without a frame loses 18 at the left and 7 at the top and bottom (99 - 92),
    // and nothing at the right.
    EXPECT_EQ(edges(l, t, r, b), edges(18, 7, 39, 92));
    DGrAnaSlide right;
    right.m_Direction.SetValue(DGrAnaSlide::Right);
    right.m_Frame.SetValue(DFFrame::Raised);
    right.SetX(0);
    right.SetY(0);
    right.SetRight(119);
    right.SetBottom(34);
    e->GetSliderRect(&right, l, t, r, b);
    // The raised slider to the right is inset by 12 at both ends (119 - 107), 14 at the top and 6
    // at the bottom (34 - 28).
    EXPECT_EQ(edges(l, t, r, b), edges(12, 14, 107, 28));
    const Fields f = fieldsOf(right);
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(Fields(f.begin() + 4, f.begin() + 8), Fields({"12", "14", "107", "28"}));
    EXPECT_EQ(f[16], "1"); // to the right

    // Asks for 10 by 10 and gets 24 by 24; the upper left corner stays and the right and bottom
    // edges move out to 23.
    up.SetRect(DRect(0, 0, 9, 9));
    EXPECT_EQ(edgesOf(up), edges(0, 0, 23, 23));
}

TEST(KMeterSlider, ChecksDefaultsAndRecordsPerFamily)
{
    TextObjectProject project;
    struct Case {
        const char* model;
        int direction;
        size_t fields;
    };
    // The default direction depends on the family, and the default size follows it: 40 by 100 for
    // an upright slider, 120 by 35 for one to the right.
    for (const Case& c : {Case{"VOXK700_100", DGrAnaSlide::Up, 21}, Case{"VOXK300_100", DGrAnaSlide::Right, 18}}) {
        CurrentModel model(c.model);
        TOGrAnaSlide* e = GetCurrentAnaSlideEncoder();
        DGrAnaSlide slider;
        e->SetDefaultSize(&slider);
        EXPECT_EQ(slider.m_Direction.GetValue(), c.direction) << c.model;
        EXPECT_EQ(slider.GetWidth(), c.direction == DGrAnaSlide::Up ? 40 : 120) << c.model;
        EXPECT_EQ(slider.GetHeight(), c.direction == DGrAnaSlide::Up ? 100 : 35) << c.model;
        slider.m_Man.SetValue(1);
        slider.m_SecurityLevel.SetValue(4);
        const Fields f = fieldsOf(slider);
        ASSERT_EQ(f.size(), c.fields) << c.model;
        EXPECT_EQ(f[14], "1") << c.model; // Man
        // The security level is the last field but one, index 19 of 21 or 16 of 18, so it is
        // counted from the end.
        EXPECT_EQ(f[f.size() - 2], "4") << c.model;
        DGrAnaSlide back;
        readInto(back, f);
        EXPECT_EQ(back.m_Man.GetValue(), 1) << c.model;
        EXPECT_EQ(back.m_SecurityLevel.GetValue(), 4) << c.model;

        slider.m_Direction.SetValue(3);
        EXPECT_EQ(validated(e, slider), std::make_pair(kErrEntryNotValid, std::string("Direction"))) << c.model;
        // The direction goes back to a valid one first, so that the range checks are what Validate
        // reports next.
        slider.m_Direction.SetValue(c.direction);
        // With the maximum at 100, a minimum of 100 gives the code for equal limits and 101 the
        // code for reversed ones. The slider tells the two apart.
        slider.m_MinValue.SetValue(100);
        EXPECT_EQ(validated(e, slider), std::make_pair(kErrMinEqualsMax, std::string("MinValue"))) << c.model;
        slider.m_MinValue.SetValue(101);
        EXPECT_EQ(validated(e, slider), std::make_pair(kErrMinNotBelowMax, std::string("MinValue"))) << c.model;
    }
}

TEST(KMeterSlider, TheKSeriesFitGrowsUntilTheGrooveHasRoom)
{
    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    RecordingDrawing d;
    // A groove area 30 narrower and 20 lower than the rectangle.
    d.sliderLayout = [](int x, int y, int right, int bottom, int& l, int& t, int& r, int& b) {
        l = x + 15, r = right - 15, t = y + 10, b = bottom - 10;
    };
    DGrAnaSlide slider;
    slider.SetRect(DRect(5, 5, 24, 14)); // 20 x 10
    // Laid out in (1, 1)-(W, H): wide enough once W - 21 > 16, high
    // enough once H - 16 > 11.
    EXPECT_EQ(slider.GetWidth(), 38);
    EXPECT_EQ(slider.GetHeight(), 28);
    // Only the size grows; the left edge stays where SetRect was asked to put it.
    EXPECT_EQ(slider.GetX(), 5);
}

// ===== speedometer

TEST(KMeterDial, TheDialBoxAndGeometryInThirdDegrees)
{
    // The font starts at -1, a value neither call should answer, so a call that left it untouched
    // would show.
    int l = 0, t = 0, r = 0, b = 0, font = -1;
    SpeedometerDialBox(31, 31, 27, 300, 1, l, t, r, b, font);
    // With 1 as the fifth argument the box reaches 31 from the centre, 4 more than the radius of
    // 27.
    EXPECT_EQ(edges(l, t, r, b), edges(0, 0, 62, 62));
    EXPECT_EQ(font, 0);
    // A narrow arc: from its start to its end point, below the centre.
    SpeedometerDialBox(50, 50, 40, 90, 0, l, t, r, b, font);
    EXPECT_EQ(font, 1);
    EXPECT_LT(50 - l, 40);
    // With 0 as the fifth argument there is no margin: the top is the centre less the radius, 50 -
    // 40 = 10.
    EXPECT_EQ(t, 10);

    TextObjectProject project;
    CurrentModel model("VOXK700_100");
    // The figures below hold for a model without resizable symbols and with a display 320 wide, so
    // the test stops here if either changes.
    ASSERT_EQ(GetTerminal()->SupportsResizableSymbols(), 0);
    ASSERT_EQ(GetTerminal()->GetDisplay()->GetWidth(), 320);
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    DGrAnaSMeter meter;
    EXPECT_EQ(meter.m_Frame.GetValue(), DFFrame::Raised);
    EXPECT_EQ(meter.m_Angle.GetValue(), 300);
    DPoint centre;
    int radius = 0;
    ASSERT_TRUE(e->ComputeCentre(&meter, DRect(0, 0, 63, 63), centre, radius));
    // Radius 27 and centre 31, 31 are the values passed to SpeedometerDialBox at the top, whose
    // box of 0 to 62 fits inside this rectangle.
    EXPECT_EQ(radius, 27);
    EXPECT_EQ(std::vector<int>({centre.x, centre.y}), std::vector<int>({31, 31}));

    // The qualified call goes to the base class and skips the meter's own fitting, so
    // GetMinimumSide sees exactly the rectangle given.
    meter.DGrObject::SetRect(DRect(0, 0, 63, 63));
    EXPECT_EQ(e->GetMinimumSide(&meter), 48);
    meter.SetRect(DRect(0, 0, 63, 63));
    // The fitted meter is one pixel larger each way than asked, 65 instead of 64. The minimum side
    // of 48 is not the reason, as 64 is already above it.
    EXPECT_EQ(edgesOf(meter), edges(0, 0, 64, 64));
}

TEST(KMeterDial, RecordsPerFamilyAndTheBarReadBack)
{
    TextObjectProject project;
    struct Case {
        const char* model;
        size_t fields;
        int frame;
    };
    for (const Case& c : {Case{"VOXK700_100", 18, 1}, Case{"VOXK700_600", 24, 1}, Case{"VOXK300_100", 15, 0}}) {
        CurrentModel model(c.model);
        // The meter is made after the model is set because its defaults come from the model: the
        // frame starts as 1 on the K700 and 0 on the K300.
        DGrAnaSMeter meter;
        EXPECT_EQ(meter.m_Frame.GetValue(), c.frame) << c.model;
        meter.m_ObjectId.SetValue(5);
        const Fields f = fieldsOf(meter);
        ASSERT_EQ(f.size(), c.fields) << c.model;
        EXPECT_EQ(f.back(), "5") << c.model;
    }

    CurrentModel model("VOXK700_600");
    ASSERT_EQ(GetTerminal()->SupportsResizableSymbols(), 1);
    RecordingDrawing d;
    DGrAnaSMeter meter;
    meter.SetRect(DRect(10, 10, 80, 80));
    Fields f = fieldsOf(meter);
    // Bar off: the background three times and the needle.
    const std::string bg = f[14];
    EXPECT_EQ(Fields(f.begin() + 17, f.begin() + 20), Fields({bg, bg, bg}));
    EXPECT_EQ(f[22], "0");
    DGrAnaSMeter back;
    readInto(back, f);
    EXPECT_EQ(back.m_ShowBar.GetValue(), 0);
    // Picks a colour that surely differs from the background, \"2\" if that is \"1\" and \"1\"
    // otherwise. One differing bar colour is enough for the read to switch the bar on.
    f[18] = bg == "1" ? "2" : "1";
    readInto(back, f);
    EXPECT_EQ(back.m_ShowBar.GetValue(), 1);
    // The colour goes back to the background, so now the indicator field alone has to account for
    // the bar.
    f[18] = bg;
    f[22] = "2";
    readInto(back, f);
    EXPECT_EQ(back.m_ShowBar.GetValue(), 1);
    EXPECT_EQ(back.m_Indicator.GetValue(), DGrAnaSMeter::Both);

    // The radius: 30 when the record ends before it, 0 when it is empty.
    // The first layout after reading shows the radius it was given.
    auto radiusRead = [&](const Fields& fields) {
        DGrAnaSMeter o;
        // Drops the calls recorded so far, so the first layout found below belongs to this read.
        d.calls.clear();
        readInto(o, fields);
        for (const std::string& call : d.calls)
            if (call.rfind("LayoutSpeedometerAC(", 0) == 0)
                return std::stoi(call.substr(call.find(',', call.find(',') + 1) + 1));
        // -1 stands for no layout at all, which keeps that case apart from a radius of 0.
        return -1;
    };
    // Twelve fields are indexes 0 to 11, so the record ends just before the radius at index 12.
    EXPECT_EQ(radiusRead(Fields(f.begin(), f.begin() + 12)), 30);
    Fields empty = f;
    empty[12] = "";
    EXPECT_EQ(radiusRead(empty), 0);
}

TEST(KMeterDial, TheResizableModelsPlaceTheDialFromTheColourLayoutsBox)
{
    // A 90-degree dial: its box starts at the start ray's end, left of the
    // rectangle's left edge by the layout; the record's position moves by
    // that much once the installed drawing lays the dial out.
    CurrentModel model("VOXK700_600");
    DGrAnaSMeter meter;
    meter.m_Angle.SetValue(90);
    meter.SetRect(DRect(10, 10, 110, 60));
    // The same meter is written twice, first with no drawing installed and then with a real one,
    // so any difference comes from the layout. The previous drawing must be put back before the
    // local one goes out of scope.
    TerminalDrawing* previous = GetTerminalDrawing();
    SetTerminalDrawing(nullptr);
    const Fields plain = fieldsOf(meter);
    ScreenDrawing drawing;
    SetTerminalDrawing(&drawing);
    const Fields placed = fieldsOf(meter);
    SetTerminalDrawing(previous);

    DRect r;
    meter.GetRect(r);
    // Repeats the encoder's geometry by hand. For a rectangle of 10, 10, 110, 60 the radius is 50
    // - 10 = 40 and the centre 60, 50. The edges are read back first because SetRect may have
    // fitted them.
    const int radius = r.bottom - r.top - 10;
    const int cx = (r.left + r.right) / 2, cy = r.top + radius;
    ChartRectA box;
    int font = 0;
    ASSERT_EQ(LayoutSpeedometerAC(cx - radius, cy - radius, radius, 90, box, font, 1), 1);
    // If the box began exactly at the rectangle's left edge the expected shift would be 0, and the
    // comparison below would prove nothing.
    ASSERT_NE(box.x1, r.left);
    EXPECT_EQ(std::stoi(placed[0]) - std::stoi(plain[0]), r.left - box.x1);
    EXPECT_EQ(std::stoi(placed[1]) - std::stoi(plain[1]), r.top - box.y1);
}
