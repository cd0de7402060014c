#include "render/RasterGeometry.h"

#include <gtest/gtest.h>

// The widest scale label in characters: the "%g" texts of the minimum, the
// maximum, the step and the labels next to the ends; a negative minimum
// makes room for a sign before the step's label.
TEST(RasterGeometryTest, ScaleLabelCharsFollowTheShortestNumberTexts)
{
    struct Case {
        float minimum, maximum, step;
        int chars;
    };
    const Case cases[] = {
        {0, 100, 20, 3},                    // "100"
        {-0.5f, 1e7f, 0.1f, 5},             // "1e+07": six significant digits at most
        {-10, 10, 5, 3},                    // "-10"; the step's "5" with its sign is shorter
        {0.000123f, 123456789.f, 1.5f, 11}, // "1.23457e+08"
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetScaleLabelChars(c.minimum, c.maximum, c.step), c.chars) << c.minimum << " " << c.maximum;
}
