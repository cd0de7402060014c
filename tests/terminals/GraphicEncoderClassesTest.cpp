// The models create the bar graph, analog fill, static text and property
// encoders that the program builds, by the class names in their tables.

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
