// The models create the bar graph, analog fill, static text and property
// encoders that the program builds, by the class names in their tables.

#include "terminals/VoxModels.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

TEST(GraphicEncoderClasses, ModelsCreateTheProgramsOwnClasses)
{
    MakeUnknownEncodersAsTestEncoders();
    struct Case {
        int id;
        int kind;
        const char* encoder;
    };
    // The same kind gives another class for each line and generation: kind 57 is
    // TOGrStaticText_K300 on id 16 but TOGrStaticText_K300_610 on id 62. The property kinds show
    // the same step, with 137 missing on id 27 and present on id 56.
    for (const Case& c :
         {Case{27, 30, "TOGrAnaBar_K700"}, Case{27, 31, "TOGrAnaFill"}, Case{27, 57, "TOGrStaticText_K700"},
          Case{27, 137, "none"}, Case{16, 30, "TOGrAnaBar_K300"}, Case{16, 31, "none"},
          Case{16, 57, "TOGrStaticText_K300"}, Case{69, 57, "TOGrStaticText_K700_610"},
          Case{62, 57, "TOGrStaticText_K300_610"}, Case{56, 137, "TODigitalProperty"},
          Case{56, 138, "TOAnalogProperty"}, Case{56, 139, "TOFuncContainer"}}) {
        auto t = ModelOfId(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(EncoderClassOf(*t, c.kind), c.encoder) << c.id << " kind " << c.kind;
    }
}

TEST(GraphicEncoderClasses, ShapesAndFillsOfEachGeneration)
{
    MakeUnknownEncodersAsTestEncoders();
    struct Case {
        int id;
        const char* suffix; // null: the model has none
        const char* anaFill;
    };
    // VOX90_100 (which the registry never creates), a K700 model, a K300
    // model, VOXK200_100.
    for (const Case& c : {Case{7, "", "none"}, Case{27, "_K700", "TOGrAnaFill"}, Case{16, "_K300", "none"},
                          Case{14, nullptr, "none"}}) {
        // Id 7 has to be built directly, and the conditional turns it into the same pointer type
        // that ModelOfId returns.
        auto t = c.id == 7 ? std::make_unique<VOX90_100>() : ModelOfId(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        // A null suffix and an empty one mean different things, and a std::string must not be
        // built from null. For "TOGrLine" the lambda below gives "TOGrLine_K700" for id 27, plain
        // "TOGrLine" for id 7 and "none" for id 14.
        const std::string suffix = c.suffix ? c.suffix : "";
        auto expected = [&](const char* name) { return c.suffix ? name + suffix : std::string("none"); };
        EXPECT_EQ(EncoderClassOf(*t, 55), expected("TOGrRectangle")) << c.id;
        EXPECT_EQ(EncoderClassOf(*t, 50), expected("TOGrLine")) << c.id;
        EXPECT_EQ(EncoderClassOf(*t, 45), expected("TOGrEllipse")) << c.id;
        EXPECT_EQ(EncoderClassOf(*t, 36), expected("TOGrArc")) << c.id;
        EXPECT_EQ(EncoderClassOf(*t, 41), expected("TOGrDigFill")) << c.id;
        EXPECT_EQ(EncoderClassOf(t->GetGrPrimitiveEncoder()), expected("TOGrPrimitive")) << c.id;
        // Has its own column because the class carries no suffix even on the K700 model.
        EXPECT_EQ(EncoderClassOf(*t, 31), c.anaFill) << c.id;
    }
}
