#include "render/TextBoxGeometry.h"

#include <gtest/gtest.h>

// The box of a block of character cells: the cell and its blank gap, the
// 5x5 font's shorter box, the 32x32 font's wider one, the blank last row
// of fonts 1, 2 and 4 that only a frame keeps, and the room of the frame.
TEST(TextBoxGeometryTest, TheBoxFollowsTheCellsGapsAndFrame)
{
    struct Case {
        int font, columns, rows, framed, x1, y1;
        int right, bottom;
    };
    const Case cases[] = {
        {0, 4, 2, 0, 0, 0, 18, 9},  {0, 4, 2, 1, 0, 0, 28, 19}, {1, 3, 1, 0, 1, 0, 19, 7},  {1, 3, 1, 1, 1, 0, 29, 18},
        {3, 3, 1, 0, 0, 0, 24, 15}, {3, 3, 1, 1, 0, 0, 34, 25}, {6, 1, 1, 0, 0, 0, 31, 31}, {9, 3, 1, 0, 0, 0, 4, 2},
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = 0, y2 = 0;
        GetTextBoxRect(x1, y1, x2, y2, c.font, c.columns, c.rows, c.framed);
        EXPECT_EQ(x2, c.right) << "font " << c.font << " framed " << c.framed;
        EXPECT_EQ(y2, c.bottom) << "font " << c.font << " framed " << c.framed;
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
    // Inside a frame the text starts 5 pixels in, 6 down below a font
    // other than 5x5.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetTextBoxRectInner(x1, y1, x2, y2, 3, 2, 1, 1);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y1, 6);
    EXPECT_EQ(x2, 21);
    EXPECT_EQ(y2, 21);
}
