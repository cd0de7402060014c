/*
 * Draws the shell's tool-bar strips, window icons and cursors at run time. RegisterShellImages
 * hands the widget layer a painter and a size for each picture, and nothing is drawn until such a
 * painter is called with a DC. A strip's painter fills the background and runs drawSteps once for
 * each entry of its table; an icon's painter runs it for one entry, while the cursors are drawn by
 * direct calls. The position in a strip's table is the picture's place in the strip, so inserting
 * or removing an entry shifts all the pictures behind it.
 */
#include "ui/shell/ShellImages.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/Icons.h"
#include "ui/shell/CMainFrame.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Each image is a short drawing of 16 x 15 pixels on the light grey that
// the tool bars take as their own face. A drawing is a list of steps
// separated by blanks: a single letter picks a colour, the others draw
// with the current colour, their coordinates inclusive:
//   Lx1,y1,x2,y2 line   Rx1,y1,x2,y2 frame   Fx1,y1,x2,y2 filled box
//   Ex1,y1,x2,y2 ellipse   Ox1,y1,x2,y2 filled ellipse   Px,y pixel
//   Tx,y,text  text in a small bold face, its baseline at y
constexpr int kImageWidth = 16;
// Strip drawings are not clipped to their cell: an x above 15 lands in the next image of the
// strip, and a y above 14 falls below the strip's last row.
constexpr int kImageHeight = 15;

// A letter without a case of its own gives black, the same as 'k', so a mistyped colour shows up
// only as a wrong picture.
COLORREF colorOf(char c)
{
    switch (c) {
    case 'k':
        return RGB(0, 0, 0);
    case 'w':
        return RGB(255, 255, 255);
    case 'g':
        return RGB(128, 128, 128);
    case 's':
        return RGB(160, 160, 164);
    case 'r':
        return RGB(200, 30, 30);
    case 'b':
        return RGB(40, 90, 200);
    case 'n':
        return RGB(0, 0, 128);
    case 'y':
        return RGB(240, 200, 40);
    case 'd':
        return RGB(20, 140, 40);
    case 'c':
        return RGB(0, 150, 150);
    case 'o':
        return RGB(230, 140, 40);
    case 'm':
        return RGB(140, 60, 20);
    case 'l':
        return RGB(150, 190, 240);
    default:
        return RGB(0, 0, 0);
    }
}

// Splits a step's arguments at the commas. With text given, only the first two parts are numbers
// and the rest is taken verbatim, further commas included: "4,12,A" gives {4, 12} and the text
// "A". Without text every part is converted.
std::vector<int> numbers(std::string_view args, std::string* text)
{
    std::vector<int> out;
    size_t pos = 0;
    // The comparison includes the end, so a trailing comma still yields a last part: "3," gives
    // {3, 0}. Empty arguments give {0}.
    while (pos <= args.size()) {
        size_t comma = args.find(',', pos);
        std::string part(args.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        // Tested before the conversion below, or the text would be pushed as a third number. With
        // fewer than three parts the text stays as the caller passed it.
        if (text && out.size() == 2) {
            *text = std::string(args.substr(pos));
            break;
        }
        // atoi reads the leading digits and gives 0 for a part that has none, so a malformed
        // coordinate raises no error.
        out.push_back(std::atoi(part.c_str()));
        if (comma == std::string_view::npos)
            break;
        pos = comma + 1;
    }
    return out;
}

// Runs one drawing with its left edge at x0; the y values are used as they stand. The colour
// starts as black in each call, so an image never inherits the last colour of its neighbour. Steps
// paint in order, later ones over earlier ones.
void drawSteps(CDC& dc, int x0, std::string_view steps)
{
    COLORREF color = RGB(0, 0, 0);
    size_t pos = 0;
    while (pos < steps.size()) {
        // Blanks split the steps before a step is looked at, so the text of a T step cannot
        // contain one.
        size_t end = steps.find(' ', pos);
        if (end == std::string_view::npos)
            end = steps.size();
        std::string_view step = steps.substr(pos, end - pos);
        pos = end + 1;
        // Two blanks in a row, or one at the end, make an empty step; it is skipped because
        // step[0] is read below.
        if (step.empty())
            continue;
        // Length alone tells a colour from a drawing step, so a command letter without arguments
        // would be taken as a colour and turn the pen black.
        if (step.size() == 1) {
            color = colorOf(step[0]);
            continue;
        }
        std::string text;
        std::vector<int> v = numbers(step.substr(1), step[0] == 'T' ? &text : nullptr);
        // Coordinates that a step leaves out count as 0, and surplus ones are ignored, so a short
        // step draws somewhere instead of reading past the vector.
        auto at = [&](size_t i) { return i < v.size() ? v[i] : 0; };
        CPen pen(PS_SOLID, 1, color);
        CBrush brush(color);
        CBrush face(RGB(192, 192, 192));
        CPen* oldPen = dc.SelectObject(&pen);
        switch (step[0]) {
        case 'L':
            dc.MoveTo(x0 + at(0), at(1));
            dc.LineTo(x0 + at(2), at(3));
            // LineTo stops one pixel short of its end point, so the end is set by hand. Without
            // this L2,5,2,6 would show one pixel instead of two, and a line whose two ends are the
            // same would show none.
            dc.SetPixel(x0 + at(2), at(3), color);
            break;
        case 'R':
            // CRect leaves out its right and bottom edge while the steps include theirs, hence the
            // + 1: R2,3,13,11 becomes (2,3)-(14,12), a frame 12 pixels wide and 9 high. The same
            // colour given twice makes a plain frame, and the inside stays as it was.
            dc.Draw3dRect(CRect(x0 + at(0), at(1), x0 + at(2) + 1, at(3) + 1), color, color);
            break;
        case 'F':
            dc.FillSolidRect(CRect(x0 + at(0), at(1), x0 + at(2) + 1, at(3) + 1), color);
            break;
        case 'E':
        case 'O': {
            CBrush* oldBrush = dc.SelectObject(step[0] == 'O' ? &brush : &face);
            // The bounding box also excludes its right and bottom edge, so the + 1 keeps the
            // coordinates inclusive as for the boxes.
            dc.Ellipse(x0 + at(0), at(1), x0 + at(2) + 1, at(3) + 1);
            dc.SelectObject(oldBrush);
            break;
        }
        case 'P':
            dc.SetPixel(x0 + at(0), at(1), color);
            break;
        case 'T': {
            LOGFONT lf;
            // A negative height asks for the height of the characters themselves, not of the line
            // cell with its internal leading.
            lf.lfHeight = -9;
            lf.lfWeight = FW_BOLD;
            std::strcpy(lf.lfFaceName, "Liberation Sans");
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* oldFont = dc.SelectObject(&font);
            // The text goes over what earlier steps drew: in "d F1,3,14,11 w T2,10,On" the white
            // letters stand directly on the green box.
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(color);
            dc.SetTextAlign(TA_LEFT | TA_BASELINE);
            dc.TextOut(x0 + at(0), at(1), text.c_str());
            // A DC without a font of its own gets an empty one back (its
            // default), never this local font.
            static CFont noFont;
            dc.SelectObject(oldFont ? oldFont : &noFont);
            break;
        }
        // An unknown command draws nothing and is not reported.
        default:
            break;
        }
        // The pen is local to this step and must leave the DC before it is destroyed. Each drawing
        // step therefore hands the DC back with its former pen.
        dc.SelectObject(oldPen);
    }
}

// ---- the drawings ----

#define ARROW "k L4,1,4,12 L5,2,5,11 L6,3,6,10 L7,4,7,9 L8,5,8,8 L9,6,9,8 L10,7,10,8 L7,9,9,13 L8,9,10,13"
// The literals join into one string, and the blank that ends the first one is needed. Without it
// "L13,6,13,7L13,10,13,12" would be a single step that uses its first four numbers, and the last
// dash would vanish.
#define DASHED                                                                                                         \
    "k L2,2,3,2 L6,2,7,2 L10,2,11,2 L2,12,3,12 L6,12,7,12 L10,12,11,12 L2,5,2,6 L2,9,2,9 L13,2,13,3 L13,6,13,7 "       \
    "L13,10,13,12"
#define LINE "k L2,12,13,2"
#define ARC "k L2,13,2,10 L2,10,3,7 L3,7,5,5 L5,5,8,4 L8,4,11,4 L11,4,13,5"
#define RECT "k R2,3,13,11"
// The fill comes before the frame. In the other order the blue box, which has the same corners,
// would cover the black frame.
#define FRECT "b F2,3,13,11 k R2,3,13,11"
#define ELLIPSE "k E1,3,14,11"
#define FELLIPSE "b O1,3,14,11 k E1,3,14,11"
#define POLY "k L1,12,4,3 L4,3,9,10 L9,10,14,2"
#define TEXT "k T4,12,A"
#define ZOOMIN "k E1,1,10,10 L3,5,8,5 L5,3,5,8 L9,9,14,14 L10,9,14,13"
#define ZOOMOUT "k E1,1,10,10 L3,5,8,5 L9,9,14,14 L10,9,14,13"
#define JUMP "k R1,2,14,12 b L3,7,11,7 L8,4,11,7 L8,10,11,7"
#define NUMERIC "k R0,3,15,11 T1,10,123"
#define CHOICE "k R1,1,14,13 L1,5,14,5 L1,9,14,9 b F2,6,13,8"
#define MESSAGE "w F1,2,14,11 k R1,2,14,11 L1,2,7,7 L7,7,14,2"
#define CLOCK "w O1,0,14,14 k E1,0,14,14 L7,7,7,3 L7,7,10,8"
// No steps at all: the cell shows just the strip's background but still takes its 16 pixels, so
// the images behind it keep their places.
#define BLANK ""
#define PAGE "w F3,1,12,13 k L3,1,9,1 L9,1,12,4 L12,4,12,13 L3,13,12,13 L3,1,3,13 L9,1,9,4 L9,4,12,4"
#define FOLDER "y F1,4,12,12 k R1,4,12,12 L2,3,5,3 o F4,7,14,12 k L4,7,15,7 L15,7,12,12 L4,7,1,12"
#define HEADER "w F2,1,13,13 k R2,1,13,13 n F3,2,12,4"
#define GEAR                                                                                                           \
    "k E3,3,12,12 s O5,5,10,10 k L7,0,7,2 L7,13,7,14 L0,7,2,7 L13,7,15,7 L2,2,3,3 L12,12,13,13 L2,12,3,11 L12,3,13,2"

// The 16 entries make a strip of 256 x 15 pixels. The width follows the table, but whatever picks
// images by index has to be kept in step by hand.
const char* const kStandard[] = {
    PAGE,                                                                                             // new
    FOLDER,                                                                                           // open
    "n F2,1,13,14 w F4,1,11,6 s F5,9,10,14 k R2,1,13,14 n F8,2,9,5",                                  // save
    "k E1,9,5,13 E9,9,13,13 L4,9,10,1 L10,9,4,1",                                                     // cut
    "w F1,1,8,10 k R1,1,8,10 w F6,4,13,13 k R6,4,13,13 g L8,6,11,6 L8,8,11,8 L8,10,11,10",            // copy
    "o F2,2,11,13 k R2,2,11,13 s F5,1,8,3 k R5,1,8,3 w F7,6,14,14 k R7,6,14,14",                      // paste
    "w O2,1,10,9 k E2,1,10,9 L9,9,14,14 L10,9,14,13 L9,10,13,14",                                     // find
    "b L4,4,11,4 L11,4,13,6 L13,6,13,9 L13,9,11,11 L11,11,6,11 L4,4,7,1 L4,4,7,7",                    // undo
    "w F4,1,11,6 k R4,1,11,6 s F1,6,14,11 k R1,6,14,11 w F4,10,11,14 k R4,10,11,14 d P12,8",          // print
    "n O2,1,13,13 w F7,3,8,4 F7,6,8,11",                                                              // about
    "k L1,1,1,11 L1,1,8,8 L1,11,4,8 L4,8,6,12 L5,8,8,8 b T9,13,?",                                    // context help
    "d L2,8,5,11 L5,11,12,3 L2,9,5,12 L5,12,12,4 L3,8,5,10",                                          // project test
    "s F1,1,9,8 k R1,1,9,8 l F2,2,8,7 k R5,9,14,14 s F6,10,13,13 r L10,3,14,3 L12,1,14,3 L12,5,14,3", // transfer
    "w F2,1,13,13 k R2,1,13,13 n L4,4,11,4 L4,7,11,7 L4,10,11,10",                                    // block list
    HEADER,                                                                                           // block header
    "y L3,12,11,4 L4,12,12,4 L3,11,11,3 k L1,14,3,12 m F11,1,14,4",                                   // bitmap editor
};

// The BLANK entries, one before ZOOMIN and two at the end, hold places in the strip; dropping the
// first would move every later picture one place to the left.
const char* const kGraphic[] = {
    ARROW,
    DASHED,
    "d F3,3,12,11 k R3,3,12,11 y O5,5,9,9",
    "w L1,2,14,2 L1,2,1,12 k L14,2,14,12 L1,12,14,12 w L2,3,13,3 L2,3,2,11 g L13,3,13,11 L2,11,13,11",
    LINE,
    ARC,
    RECT,
    FRECT,
    "o O2,2,12,12 k E2,2,12,12 y O5,5,9,9",
    "k T1,12,Ab",
    ELLIPSE,
    FELLIPSE,
    "d F1,3,14,11 w T2,10,On",
    "d O3,3,12,12 k E3,3,12,12 w F7,1,8,7",
    "k R3,2,12,12 r F4,7,11,11",
    JUMP,
    NUMERIC,
    "k R5,1,10,13 d F6,6,9,12",
    "k L2,1,2,13 L2,13,14,13 r L3,10,6,6 L6,6,9,8 L9,8,13,3",
    "k R1,3,14,13 r L8,12,12,5 k L3,7,4,8 L6,5,6,6 L9,5,9,6 L12,7,11,8",
    "k R0,3,15,11 T1,10,abc",
    "k L1,7,14,7 s F6,3,9,11 k R6,3,9,11",
    "k R1,1,14,13 d L2,10,5,6 L5,6,8,9 L8,9,13,3",
    "k E1,2,14,15 r L8,12,4,5",
    "y F1,4,14,10 k R1,4,14,10 r F3,6,4,8 F6,6,7,8 F9,6,10,8 F12,6,12,8",
    "k R3,1,12,13 b F4,5,11,12",
    CLOCK,
    "k F1,3,14,11 d L3,5,3,9 L5,5,7,5 L7,5,7,7 L5,7,7,7 L5,7,5,9 L5,9,7,9 P9,6 P9,8 L11,5,13,5 L13,5,13,9",
    "o O1,1,8,8 k E1,1,8,8 b O6,6,13,13 k E6,6,13,13",
    CHOICE,
    "s F1,3,14,11 k R1,3,14,11 T3,10,F1",
    "s F2,2,13,12 w L2,2,13,2 L2,2,2,12 k L13,2,13,12 L2,12,13,12 r O6,5,9,8",
    MESSAGE,
    "k R1,1,14,13 L1,5,14,5 L1,9,14,9 L7,1,7,13",
    "k F1,2,14,12 w L3,5,5,7 L5,7,3,9 L7,9,10,9",
    BLANK,
    ZOOMIN,
    ZOOMOUT,
    "s F1,1,9,9 k R1,1,9,9 b F5,5,14,13 k R5,5,14,13",
    "b F1,1,9,9 k R1,1,9,9 s F5,5,14,13 k R5,5,14,13",
    "g L1,4,14,4 L1,9,14,9 L4,1,4,13 L9,1,9,13 k R1,1,14,13",
    POLY,
    BLANK,
    BLANK,
};

// Light lines at the top and left with dark ones at the bottom and right look raised; the second
// picture swaps them and looks sunken. The last two repeat the pair around a blue box, which stays
// inside the inner frame (3,4 to 12,10).
const char* const kRect[] = {
    "w L1,2,14,2 L1,2,1,12 k L14,2,14,12 L1,12,14,12 w L2,3,13,3 L2,3,2,11 g L13,3,13,11 L2,11,13,11",
    "k L1,2,14,2 L1,2,1,12 w L14,2,14,12 L1,12,14,12 g L2,3,13,3 L2,3,2,11 w L13,3,13,11 L2,11,13,11",
    "b F3,4,12,10 w L1,2,14,2 L1,2,1,12 k L14,2,14,12 L1,12,14,12 w L2,3,13,3 L2,3,2,11 g L13,3,13,11 L2,11,13,11",
    "b F3,4,12,10 k L1,2,14,2 L1,2,1,12 w L14,2,14,12 L1,12,14,12 g L2,3,13,3 L2,3,2,11 w L13,3,13,11 L2,11,13,11",
};

// The black or red line is what the blue boxes are lined up with. In the fifth picture the boxes
// span x 2 to 12 and 4 to 10, both centred on 7, where the red line stands; a change to a box has
// to keep such a centre.
const char* const kAlign[] = {
    "k L1,1,1,13 b F3,2,12,5 F3,8,9,11",
    "k L14,1,14,13 b F3,2,12,5 F6,8,12,11",
    "k L1,1,14,1 b F2,3,5,12 F8,3,11,9",
    "k L1,13,14,13 b F2,2,5,11 F8,5,11,11",
    "b F2,2,12,5 F4,8,10,11 r L7,0,7,14",
    "b F2,2,5,12 F8,4,11,10 r L0,7,15,7",
    "b F3,2,12,5 F3,8,12,11 k L3,13,12,13 L3,12,3,14 L12,12,12,14",
    "b F2,2,5,12 F8,2,11,12 k L13,2,13,12 L12,2,14,2 L12,12,14,12",
    "b F2,2,7,7 F9,7,14,12 k R2,2,7,7 R9,7,14,12",
    "b F3,1,12,3 F3,6,12,8 F3,11,12,13",
    "b F1,2,3,12 F6,2,8,12 F11,2,13,12",
    "b F2,1,13,6 F2,8,13,13 k R2,1,13,6 R2,8,13,13",
    "b F1,2,6,12 F8,2,13,12 k R1,2,6,12 R8,2,13,12",
};

const char* const kBlock[] = {
    ARROW,
    "w F1,1,10,10 k R1,1,10,10 d L12,8,12,14 L9,11,15,11",
    HEADER,
    "w F1,1,6,6 k R1,1,6,6 w F9,8,14,13 k R9,8,14,13 b L6,4,11,8",
    "s F1,1,7,6 k R1,1,7,6 b L7,4,11,8 w F9,8,14,13 k R9,8,14,13",
    "r O1,1,6,6 b L6,4,11,8 w F9,8,14,13 k R9,8,14,13",
    "r L2,2,13,12 L3,2,14,12 L13,2,2,12 L14,2,3,12",
    FOLDER,
    GEAR,
    ZOOMIN,
    ZOOMOUT,
    BLANK,
};

const char* const kText[] = {
    "d F1,3,14,11 w T2,10,On",
    CHOICE,
    NUMERIC,
    "k R1,4,14,10 d F2,5,9,9",
    TEXT,
    JUMP,
    CLOCK,
    MESSAGE,
    BLANK,
    BLANK,
    ZOOMIN,
    ZOOMOUT,
};

const char* const kSymbol[] = {
    "k L2,13,12,3 L3,13,13,3 r F12,1,14,3",
    "m L2,13,9,6 L3,13,10,6 b O9,2,14,7",
    "k L2,13,9,6 L3,13,10,6 s F9,2,13,6 k R9,2,13,6",
    LINE,
    RECT,
    ELLIPSE,
    ARC,
    FRECT,
    FELLIPSE,
    POLY,
    BLANK,
    TEXT,
    "b F1,3,6,11 k L7,1,7,13 s F9,3,14,11 k R9,3,14,11",
    "b F3,1,11,6 k L1,7,14,7 s F3,9,11,13 k R3,9,11,13",
    "k L3,8,3,4 L3,4,6,1 L6,1,10,1 L10,1,13,4 L13,4,13,8 L11,6,13,8 L13,8,15,6",
    "k F1,1,7,13 w F8,1,14,13 k R1,1,14,13",
    "k R1,5,9,13 L6,1,14,1 L14,1,14,9 L10,5,14,1",
    "s F3,5,10,12 k R3,5,10,12 b F11,7,13,13",
    DASHED,
    ZOOMIN,
    ZOOMOUT,
};

// "In" starts at x 3 and the digits at x 5, because the text is drawn from its left edge and the
// wider one needs the room.
const char* const kController[] = {
    "s F1,1,14,13 k R1,1,14,13 T5,11,1",
    "s F1,1,14,13 k R1,1,14,13 T5,11,2",
    "s F1,1,14,13 k R1,1,14,13 T3,11,In",
};

// Two drawings occur twice and differ only in colour: the # in black and red, and the arrows in
// green and grey. A change to one of a pair belongs in the other too.
const char* const kLanguage[] = {
    "w F1,1,14,13 k R1,1,14,13 b T2,11,Ab",
    "k T3,12,#",
    "d L3,4,11,4 L11,4,13,6 L13,6,13,9 L13,9,11,11 L11,11,4,11 L4,11,2,9 L2,9,2,6 L10,1,12,4 L12,4,10,7",
    "w F1,1,9,13 k R1,1,9,13 r L8,7,15,7 L12,4,15,7 L12,10,15,7",
    "w F6,1,14,13 k R6,1,14,13 d L0,7,9,7 L6,4,9,7 L6,10,9,7",
    GEAR,
    "k R1,1,6,6 R9,8,14,13 b L6,6,9,8",
    "r T3,12,#",
    "g L3,4,11,4 L11,4,13,6 L13,6,13,9 L13,9,11,11 L11,11,4,11 L4,11,2,9 L2,9,2,6 L10,1,12,4 L12,4,10,7",
};

// N comes from the table itself, so the painted width agrees with the one registerStrip computes
// from the same table.
template <size_t N>
void paintStrip(CDC& dc, const char* const (&images)[N])
{
    // Fills the whole strip first: the drawings leave gaps, and a BLANK entry paints nothing of
    // its own.
    dc.FillSolidRect(CRect(0, 0, int(N) * kImageWidth, kImageHeight), RGB(192, 192, 192));
    for (size_t i = 0; i < N; ++i)
        drawSteps(dc, int(i) * kImageWidth, images[i]);
}

// The table is passed for its length alone, and its contents are not read here. The painter must
// draw the same table, or the registered width belongs to another strip.
template <size_t N>
void registerStrip(UINT id, const char* const (&)[N], BitmapPainter paint)
{
    RegisterBitmapResource(id, int(N) * kImageWidth, kImageHeight, paint);
}

// ---- cursors: a 32 x 32 picture drawn black with a white edge ----

void crossHair(CDC& dc)
{
    // Both white bars come before the black ones. If the black horizontal bar came before the
    // white vertical one, the white would cut it at x 15 to 17. The black arms run from 10 to 22
    // and cross at pixel (16,16).
    dc.FillSolidRect(CRect(9, 15, 24, 18), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(15, 9, 18, 24), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(10, 16, 23, 17), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(16, 10, 17, 23), RGB(0, 0, 0));
}

void paintDrawCursor(CDC& dc, int, int)
{
    crossHair(dc);
    // A small pen beside the cross.
    for (int i = 0; i < 7; ++i) {
        dc.FillSolidRect(CRect(20 + i, 10 - i, 23 + i, 12 - i), RGB(255, 255, 255));
        dc.FillSolidRect(CRect(21 + i, 10 - i, 22 + i, 11 - i), RGB(0, 0, 0));
    }
}

void paintPointCursor(CDC& dc, int, int)
{
    crossHair(dc);
    // One-pixel frames, white from 20 to 26 and black from 21 to 25, so the black square keeps a
    // light edge on a dark ground.
    dc.Draw3dRect(CRect(20, 20, 27, 27), RGB(255, 255, 255), RGB(255, 255, 255));
    dc.Draw3dRect(CRect(21, 21, 26, 26), RGB(0, 0, 0), RGB(0, 0, 0));
}

void paintTextCursor(CDC& dc, int, int)
{
    // The white parts reach one pixel beyond the black ones drawn afterwards, except at the stem's
    // ends, which the cross bars cover. The black stem stands at x 16 from y 8 to 24, so its
    // middle is (16,16) as for the cross.
    dc.FillSolidRect(CRect(11, 7, 22, 10), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(11, 23, 22, 26), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(15, 8, 18, 25), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(12, 8, 21, 9), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(12, 24, 21, 25), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(16, 8, 17, 25), RGB(0, 0, 0));
}

} // namespace

namespace {

struct ShellImagesIcon {
    UINT id;
    const char* steps;
};

// Each entry carries its own id, so the order here is free, unlike in the strips. A new entry is
// registered without further changes, because the count is taken from the table.
const ShellImagesIcon kIcons[] = {
    {IDI_PROJECT_DOCUMENT, PAGE},
    {IDI_TEXT_BLOCK, "w F2,1,13,13 k R2,1,13,13 T4,11,A"},
    {IDI_GRAPHIC_BLOCK, "w F1,2,14,12 k R1,2,14,12 b O3,4,8,9 r F8,6,12,10"},
    {IDI_BLOCK_LIST, "w F2,1,13,13 k R2,1,13,13 n L4,4,11,4 L4,7,11,7 L4,10,11,10"},
    {IDI_FUNCTION_KEYS, "s F1,3,14,12 k R1,3,14,12 w L2,4,13,4 L2,4,2,11 b T4,11,F"},
    {IDI_TIME_CHANNELS, CLOCK},
    {IDI_LEDS, "d O4,2,11,9 k E4,2,11,9 L6,10,6,14 L9,10,9,14"},
    {IDI_ALARMS, "y O3,1,12,12 F3,7,12,11 k E3,1,12,12 L2,11,13,11 L7,12,8,13"},
    {IDI_SYMBOL_MANAGER, "w F1,1,14,13 k R1,1,14,13 r O3,3,8,8 b F8,7,12,11"},
    {IDI_TEST_RESULTS, "d L2,8,5,11 L5,11,12,3 L2,9,5,12 L5,12,12,4 L3,8,5,10"},
    {IDI_BLOCK_DIAGRAM, "w F1,1,6,5 k R1,1,6,5 w F9,9,14,13 k R9,9,14,13 L4,5,4,11 L4,11,9,11"},
    {IDI_SYMBOL_EDITOR, "y L3,12,11,4 L4,12,12,4 L3,11,11,3 k L1,14,3,12 m F11,1,14,4"},
    {IDI_NAME_LIST, "w F2,1,13,13 k R2,1,13,13 b T3,7,IO n L4,10,11,10 L4,12,11,12"},
};

// The painter's signature has no room for an entry, so the index is a template argument and each
// icon gets a function of its own. No background is filled here; pixels the steps do not touch
// stay as the DC had them.
template <size_t N>
void shellImagesPaintIcon(CDC& dc, int, int)
{
    drawSteps(dc, 0, kIcons[N].steps);
}

// The fold expression makes one registration call for each index, in table order.
template <size_t... N>
void shellImagesRegisterIcons(std::index_sequence<N...>)
{
    (RegisterIconResource(kIcons[N].id, 16, &shellImagesPaintIcon<N>), ...);
}

} // namespace

// The first call registers everything whatever again says; later calls do nothing unless again is
// true, and then the whole set is registered anew.
void RegisterShellImages(bool again)
{
    static bool done = false;
    if (done && !again)
        return;
    done = true;
    // The table is named twice, once for the size and once inside the painter, and both must be
    // the same. The lambdas need no capture because the tables have static storage.
    registerStrip(IDB_STANDARD_BAR, kStandard, [](CDC& dc, int, int) { paintStrip(dc, kStandard); });
    registerStrip(IDB_GRAPHIC_PALETTE, kGraphic, [](CDC& dc, int, int) { paintStrip(dc, kGraphic); });
    registerStrip(IDB_RECT_PALETTE, kRect, [](CDC& dc, int, int) { paintStrip(dc, kRect); });
    registerStrip(IDB_ALIGN_PALETTE, kAlign, [](CDC& dc, int, int) { paintStrip(dc, kAlign); });
    registerStrip(IDB_BLOCK_PALETTE, kBlock, [](CDC& dc, int, int) { paintStrip(dc, kBlock); });
    registerStrip(IDB_TEXT_PALETTE, kText, [](CDC& dc, int, int) { paintStrip(dc, kText); });
    registerStrip(IDB_SYMBOL_PALETTE, kSymbol, [](CDC& dc, int, int) { paintStrip(dc, kSymbol); });
    registerStrip(IDB_CONTROLLER_BAR, kController, [](CDC& dc, int, int) { paintStrip(dc, kController); });
    registerStrip(IDB_LANGUAGE_BAR, kLanguage, [](CDC& dc, int, int) { paintStrip(dc, kLanguage); });
    // The 16, 16 is the pixel where the black arms of the cross meet; whoever moves the drawing
    // has to move these numbers with it.
    RegisterCursorResource(IDC_EDITOR_DRAW, 32, 32, 16, 16, paintDrawCursor);
    RegisterCursorResource(IDC_EDITOR_POINT, 32, 32, 16, 16, paintPointCursor);
    RegisterCursorResource(IDC_EDITOR_TEXT, 32, 32, 16, 16, paintTextCursor);
    // Expands to the indices 0 to 12 for the 13 entries of kIcons.
    shellImagesRegisterIcons(std::make_index_sequence<std::size(kIcons)>());
}
