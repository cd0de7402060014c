/*
 * Describes terminal panels as plain numbers: a table row of fixed data per panel, and lists of
 * regions for keys, LEDs, label strips and frames. GetPanelRegions makes a new builder, runs the
 * case of the panel, inline or through a helper for the longer layouts, and returns what the
 * builder collected in call order. A region can hold a rectangle on the panel, where negative
 * coordinates lie left of or above the origin, and a second one in millimetres for labels. Strips
 * carry both, plus the numbers of their LED and key, so renumbering keys or LEDs means adjusting
 * the strips too.
 */
#include "render/PanelLayouts.h"

#include <initializer_list>
#include <utility>

namespace {

// clang-format off
const PanelDesign kPanelLayoutsDesigns[kPanelDesignCount] = {
    {"TerminalPainter_K150",         "K150",          43.3, 25,  45,  30,  521, 4, 1, 120, 16},
    {"TerminalPainter_K900",         "K900",          145,  156, 138, 160, 496, 1, 0, 640, 480},
    {"TerminalPainter_K910",         "K910",          106,  118, 101, 150, 484, 1, 1, 640, 480},
    {"TerminalPainter_K100",         "K100",          43,   30,  45,  44,  467, 4, 1, 120, 16},
    {"TerminalPainter_K600",         "K600",          88,   75,  62,  98,  494, 2, 1, 240, 128},
    {"TerminalPainter_K710",         "K710",          125,  115, 91,  130, 488, 1, 1, 320, 240},
    {"TerminalPainter_K300",         "K300",          83,   80,  75,  76,  493, 2, 1, 240, 64},
    {"TerminalPainter_K900_VT",      "K910_VT",       135,  134, 140, 500, 459, 1, 0, 640, 480},
    {"TerminalPainter_K610",         "K610Landscape", 125,  95,  95,  60,  567, 1, 1, 320, 240},
    {"TerminalPainter_K610Portrait", "K610Portrait",  98,   125, 55,  95,  572, 1, 1, 240, 320},
    {"TerminalPainter_K700",         "K700",          128,  126, 118, 135, 487, 1, 1, 320, 240},
    {"TerminalPainter_K200",         "K200",          62,   47,  56,  62,  492, 4, 1, 120, 32},
    {"TerminalPainter_TALVEN20",     "TALVEN20",      58,   39,  59,  63,  506, 4, 1, 120, 32},
    {"TerminalPainter_K910WEMO",     "K910/WEMO",     174,  117, 155, 105, 636, 1, 1, 640, 480},
    {"TerminalPainter_TALVEN30",     "TALVEN30",      81,   77,  65,  77,  507, 2, 1, 240, 64},
    {"TerminalPainter_K600T",        "K600T",         91,   75,  62,  160, 633, 2, 1, 240, 128},
    {"TerminalPainter_K50",          "K50",           30,   30,  25,  44,  532, 4, 1, 96,  16},
    {"TerminalPainter_Kkey16",       nullptr,         0,    0,   0,   0,   649, 1, 1, 520, 250},
};
// clang-format on

class PanelLayoutsBuilder {
public:
    std::vector<PanelRegion> regions;

    void key(int id, double l, double t, double r, double b)
    {
        // The two -1 mean no linked LED or key, and the zeros that there is no label rectangle.
        regions.push_back({PanelRegion::Key, id, l, t, r, b, -1, -1, 0, 0, 0, 0});
    }
    void led(int id, double l, double t, double r, double b)
    {
        regions.push_back({PanelRegion::Led, id, l, t, r, b, -1, -1, 0, 0, 0, 0});
    }
    void strip(int id, double l, double t, double r, double b, int ledNo, int keyNo, double ml, double mt, double mr,
               double mb)
    {
        // The first rectangle is the strip's place on the panel, the second the place of its
        // label. A ledNo or keyNo of -1 stands for none.
        regions.push_back({PanelRegion::Strip, id, l, t, r, b, ledNo, keyNo, ml, mt, mr, mb});
    }
    void frame(double ml, double mt, double mr, double mb)
    {
        // A frame exists only in label coordinates, so its number and panel rectangle stay zero.
        regions.push_back({PanelRegion::Frame, 0, 0, 0, 0, 0, -1, -1, ml, mt, mr, mb});
    }
    // A row of keys or LEDs numbered from first, one per left edge, each of
    // the given width.
    void keyRow(int first, std::initializer_list<double> xs, double top, double width, double bottom)
    {
        // Width is a size but top and bottom are coordinates. With first 13, lefts 7 and 72 and
        // width 50, key 13 spans 7 to 57 and key 14 spans 72 to 122.
        int id = first;
        for (double x : xs)
            key(id++, x, top, x + width, bottom);
    }
    void ledRow(int first, std::initializer_list<double> xs, double top, double width, double bottom)
    {
        int id = first;
        for (double x : xs)
            led(id++, x, top, x + width, bottom);
    }
    // A row of strips numbered from first: LED n, key n + keyOffset (no key
    // when noKey), the labels stepping right by step millimetres.
    void stripRow(int first, std::initializer_list<double> xs, double top, double width, double bottom, bool noKey,
                  int keyOffset, double ml, double mt, double mr, double mb, double step)
    {
        // The strip number doubles as the LED number. With first 9 and keyOffset -8, strip 9
        // belongs to LED 9 and key 1. Labels advance evenly whatever the panel spacing: from ml 7
        // with step 21.1 the third starts at 49.2.
        int id = first, k = 0;
        for (double x : xs) {
            strip(id, x, top, x + width, bottom, id, noKey ? -1 : id + keyOffset, ml + step * k, mt, mr + step * k, mb);
            ++id;
            ++k;
        }
    }
    // Strips whose rectangles are given by (left, right) pairs.
    void stripPairs(int first, std::initializer_list<std::pair<double, double>> lr, double top, double bottom,
                    bool noKey, int keyOffset, double ml, double mt, double mr, double mb, double step)
    {
        // Numbers and labels run as in stripRow; only the panel rectangles differ, as each pair
        // can have its own width.
        int id = first, k = 0;
        for (auto [l, r] : lr) {
            strip(id, l, top, r, bottom, id, noKey ? -1 : id + keyOffset, ml + step * k, mt, mr + step * k, mb);
            ++id;
            ++k;
        }
    }
};

void panelLayoutsK900Keys(PanelLayoutsBuilder& b)
{
    // Shared by the K900 and K900_VT layouts, so a change here moves both. Keys 1 to 6 go down the
    // left side and 7 to 12 down the right, each 64 high.
    const double ts[] = {17, 96, 171, 247, 321, 398};
    for (int i = 0; i < 6; ++i)
        b.key(1 + i, -79, ts[i], -7, ts[i] + 64);
    for (int i = 0; i < 6; ++i)
        b.key(7 + i, 645, ts[i], 716, ts[i] + 64);
    // Keys 13 to 22 lie along the bottom with LEDs 11 to 20 just above them. This is why the
    // strips of that row use a key number two higher than their LED.
    b.keyRow(13, {7, 72, 135, 199, 263, 328, 390, 455, 520, 582}, 571, 50, 620);
    b.ledRow(1, {23, 87, 151, 214, 278, 342, 406, 469, 534, 598}, -79, 18, -63);
    b.ledRow(11, {23, 87, 151, 214, 278, 342, 406, 469, 534, 598}, 548, 18, 564);
}

// Left edges of strips 1 to 10, shared by two layouts. Initialising the list straight from braces
// keeps its backing array alive for the whole run; assigning a temporary list would leave it
// dangling.
const std::initializer_list<double> kPanelLayoutsK900Strips1 = {4, 68, 132, 196, 260, 323, 387, 452, 516, 578};
// Left edges of strips 11 to 20, which sit slightly further left than the upper row.
const std::initializer_list<double> kPanelLayoutsK900Strips2 = {2, 66, 129, 193, 258, 322, 385, 449, 514, 577};

void panelLayoutsK600(PanelLayoutsBuilder& b)
{
    // The side columns differ only in their first key, so each has its own list.
    const double left[] = {3, 34, 66, 97}, right[] = {4, 34, 66, 97};
    for (int i = 0; i < 4; ++i)
        b.key(1 + i, -40, left[i], -3, left[i] + 28);
    for (int i = 0; i < 4; ++i)
        b.key(5 + i, 244, right[i], 280, right[i] + 28);
    b.keyRow(9, {-32, 7, 47, 87, 127, 166, 205, 246}, 187, 25, 211);
    // LEDs 1 to 8 are the row above the screen and have no keys. LEDs 9 to 16 share their numbers
    // with the bottom keys, so the second strip row below uses offset 0.
    b.ledRow(1, {-23, 16, 56, 96, 136, 176, 216, 256}, -45, 8, -37);
    b.ledRow(9, {-24, 16, 56, 96, 136, 175, 215, 255}, 174, 9, 183);
    b.frame(6.5, 7.5, 196.5, 15.7);
    b.frame(6.5, 17.5, 196.5, 29.6);
    // These labels, 8 to 14.7 high up, lie within the first frame (7.5 to 15.7), and those of
    // strips 9 to 16 within the second. Moving a frame means moving its labels.
    b.stripRow(1, {-35, 5, 44, 84, 124, 164, 204, 244}, -32, 31, -19, true, 0, 7, 8, 23.2, 14.7, 20.4);
    b.stripRow(9, {-35, 4, 44, 84, 124, 163, 203, 243}, 146, 31, 168, false, 0, 7, 18, 23.2, 28.6, 20.4);
}

void panelLayoutsK900VT(PanelLayoutsBuilder& b)
{
    panelLayoutsK900Keys(b);
    // Top and bottom of eight frames, one for each label group below: two groups for strips 1 to
    // 10, two for 11 to 20 and four for 21 to 48.
    const double tb[8][2] = {{0.5, 10},  {11.5, 21}, {23.5, 36}, {37.5, 50},
                             {51.5, 64}, {65.5, 78}, {79.5, 92}, {93.5, 106}};
    for (const auto& f : tb)
        b.frame(10, f[0], 230, f[1]);
    // Strips 1-10 as the K900's, labels in two groups of five.
    int k = 0;
    for (double x : kPanelLayoutsK900Strips1) {
        const int no = 1 + k;
        const bool first = k < 5;
        // The label step starts again at 0 for the second group of five: k = 2 and k = 7 both give
        // 42.
        const double step = 21.0 * (first ? k : k - 5);
        if (first)
            b.strip(no, x, -56, x + 55, -29, no, -1, 126.5 + step, 1, 145.5 + step, 9.5);
        else
            b.strip(no, x, -56, x + 55, -29, no, -1, -23.5 + step, 10.5, -4.5 + step, 19);
        ++k;
    }
    k = 0;
    for (double x : kPanelLayoutsK900Strips2) {
        // The key is no + 2, so strip 11 goes with key 13, matching the shared K900 keys. The
        // label heights lie in the third and fourth frames.
        const int no = 11 + k;
        const bool first = k < 5;
        const double step = 21.0 * (first ? k : k - 5);
        if (first)
            b.strip(no, x, 495, x + 59, 531, no, no + 2, 126.5 + step, 24, 145.5 + step, 35.75);
        else
            b.strip(no, x, 495, x + 59, 531, no, no + 2, -23.5 + step, 37.75, -4.5 + step, 49.75);
        ++k;
    }
    // Four rows of seven strips, numbered 21 to 48, name keys 23 to 50. The seventh label here
    // ends at 103.5 + 6 * 21 = 229.5, just inside the frame's right edge of 230.
    b.stripRow(21, {-112, -49, 14, 76, 139, 201, 264}, 864, 57, 900, false, 2, 84.5, 51.75, 103.5, 63.75, 21);
    b.stripRow(28, {327, 389, 452, 515, 578, 641, 704}, 864, 57, 900, false, 2, -23.5, 65.75, -4.5, 77.75, 21);
    b.stripRow(35, {-112, -49, 14, 76, 139, 201, 264}, 984, 57, 1020, false, 2, 84.5, 79.75, 103.5, 91.75, 21);
    b.stripRow(42, {327, 389, 452, 515, 578, 641, 704}, 984, 57, 1020, false, 2, -23.5, 93.75, -4.5, 105.75, 21);
}

void panelLayoutsK700(PanelLayoutsBuilder& b)
{
    const double left[] = {1, 62, 122, 182}, right[] = {2, 62, 122, 182};
    for (int i = 0; i < 4; ++i)
        b.key(1 + i, -68, left[i], -5, left[i] + 55);
    for (int i = 0; i < 4; ++i)
        b.key(5 + i, 324, right[i], 386, right[i] + 57);
    b.keyRow(9, {-51, 3, 58, 112, 167, 221, 275, 330}, 321, 38, 360);
    // Six LEDs sit above the screen and eight below it, so the lower row starts at 7 while its
    // keys start at 9; the lower strips therefore use offset 2.
    b.ledRow(1, {16, 70, 124, 178, 234, 287}, -61, 14, -48);
    b.ledRow(7, {-38, 16, 71, 125, 180, 234, 288, 343}, 301, 14, 315);
    // The upper frame starts 20 mm further right than the lower one, exactly one label step, and
    // the upper labels (30.2 against 10.2) follow it.
    b.frame(28.2, 0.5, 195.2, 9);
    b.frame(8.2, 11.7, 195.2, 24.7);
    b.stripRow(1, {1, 55, 108, 163, 218, 272}, -41, 46, -19, true, 0, 30.2, 1, 47.1, 8.5, 20);
    b.stripRow(7, {-55, 0, 55, 109, 164, 219, 273, 327}, 260, 47, 294, false, 2, 10.2, 12.2, 27.1, 24.2, 20);
}

void panelLayoutsTALVEN20(PanelLayoutsBuilder& b)
{
    // Left and right edges are listed in pairs because the widths are not all equal: the first key
    // is 28 wide, the last 29.
    const double keys[5][2] = {{-40, -12}, {3, 31}, {47, 75}, {90, 118}, {133, 162}};
    const double leds[5][2] = {{-31, -21}, {12, 22}, {56, 66}, {99, 110}, {143, 153}};
    for (int i = 0; i < 5; ++i)
        b.key(1 + i, keys[i][0], 73, keys[i][1], 95);
    for (int i = 0; i < 5; ++i)
        b.led(1 + i, leds[i][0], 64, leds[i][1], 72);
    b.frame(6.5, 7.5, 145.5, 17);
    // Key, LED and strip share one number here. The fifth label ends at 25.25 + 4 * 26.5 = 131.25,
    // inside the frame's 145.5.
    b.stripPairs(1, {{-40, -13}, {3, 31}, {47, 75}, {90, 118}, {134, 161}}, 47, 59, false, 0, 7.75, 8.25, 25.25, 16.25,
                 26.5);
}

void panelLayoutsTALVEN30(PanelLayoutsBuilder& b)
{
    const double keys[8][2] = {{-46, -12}, {-3, 30},   {38, 72},   {81, 115},
                               {124, 158}, {168, 200}, {210, 243}, {251, 284}};
    // The two LED rows have separate tables since their edges differ by up to one unit.
    const double leds1[8][2] = {{-36, -23}, {7, 20},    {49, 61},   {92, 103},
                                {134, 147}, {177, 188}, {219, 232}, {261, 273}};
    const double leds2[8][2] = {{-35, -23}, {8, 19},    {49, 61},   {92, 104},
                                {135, 147}, {178, 189}, {220, 232}, {262, 274}};
    for (int i = 0; i < 8; ++i)
        b.key(1 + i, keys[i][0], 113, keys[i][1], 139);
    for (int i = 0; i < 8; ++i)
        b.led(1 + i, leds1[i][0], -46, leds1[i][1], -38);
    for (int i = 0; i < 8; ++i)
        b.led(9 + i, leds2[i][0], 102, leds2[i][1], 110);
    b.frame(6.5, 7.5, 198.5, 17);
    b.frame(6.5, 17.5, 198.5, 27);
    // Both strip rows use the same edges. The named list keeps its array alive until the function
    // returns.
    const std::initializer_list<std::pair<double, double>> pairs = {{-45, -13}, {-3, 29},   {40, 72},   {82, 114},
                                                                    {125, 157}, {167, 199}, {209, 242}, {252, 284}};
    b.stripPairs(1, pairs, -31, -18, true, 0, 7.75, 8.25, 25.25, 16.25, 22.5);
    // Strips 9 to 16 belong to the lower LEDs 9 to 16 but to keys 1 to 8, hence the offset of -8.
    // The upper strips have no key.
    b.stripPairs(9, pairs, 83, 96, false, -8, 7.75, 18.25, 25.25, 26.25, 22.5);
}

void panelLayoutsK600T(PanelLayoutsBuilder& b)
{
    const double ts[] = {3, 34, 66, 97};
    for (int i = 0; i < 4; ++i)
        b.key(1 + i, -43, ts[i], -7, ts[i] + 28);
    for (int i = 0; i < 4; ++i)
        b.key(5 + i, 241, ts[i], 277, ts[i] + 29);
    // Two key rows lie below the screen: 9 to 16, then 17 to 24 beneath them.
    b.keyRow(9, {-32, 7, 47, 87, 127, 166, 205, 246}, 184, 25, 208);
    b.keyRow(17, {-32, 7, 47, 87, 127, 166, 205, 246}, 261, 25, 285);
    // The upper of the two rows has LEDs 9 to 16 and the lower one 1 to 8, so LED numbers do not
    // rise down the panel. At a pitch of 40.5, LED 11 spans 54 to 63.
    for (int k = 0; k < 8; ++k)
        b.led(9 + k, -27 + 40.5 * k, 174, -18 + 40.5 * k, 183);
    for (int k = 0; k < 8; ++k)
        b.led(1 + k, -27 + 40.5 * k, 243, -18 + 40.5 * k, 252);
    b.frame(6.5, 17.5, 196.5, 29.6);
    b.frame(6.5, 37.5, 196.5, 49.6);
    for (int k = 0; k < 8; ++k)
        b.strip(9 + k, -38 + 40.5 * k, 146, -4 + 40.5 * k, 168, 9 + k, 9 + k, 7 + 20.4 * k, 18, 23.2 + 20.4 * k, 28.6);
    // The lower strips join LEDs 1 to 8 with keys 17 to 24, and their labels go into the second
    // frame. In the loop before, LED and key numbers are equal.
    for (int k = 0; k < 8; ++k)
        b.strip(1 + k, -38 + 40.5 * k, 220, -4 + 40.5 * k, 242, 1 + k, 17 + k, 7 + 20.4 * k, 38, 23.2 + 20.4 * k, 48.6);
}

} // namespace

const PanelDesign& GetPanelDesign(int id)
{
    // The id indexes the table directly, so rows must stay in the order of the panel ids. An id
    // outside the table gets the K910 row; the reference stays valid for the whole run.
    return kPanelLayoutsDesigns[id >= 0 && id < kPanelDesignCount ? id : kPanelK910];
}

std::vector<PanelRegion> GetPanelRegions(int id)
{
    // A builder per call keeps layouts apart. An id without a case returns an empty list, unlike
    // GetPanelDesign, which falls back to another panel.
    PanelLayoutsBuilder b;
    switch (id) {
    case kPanelK150:
        // Six keys at a pitch of 29.85, the last from 129.25 to 143.25; the labels advance by 20.5
        // mm instead.
        for (int k = 0; k < 6; ++k)
            b.key(1 + k, -20 + 29.85 * k, 42, -6 + 29.85 * k, 56);
        b.frame(6.5, 7.5, 140, 17);
        for (int k = 0; k < 6; ++k)
            b.strip(1 + k, -27.3 + 29.85 * k, 27, -1.3 + 29.85 * k, 39, 1 + k, 1 + k, 9.75 + 20.5 * k, 7.9,
                    27.75 + 20.5 * k, 15.9);
        break;
    case kPanelK900:
        panelLayoutsK900Keys(b);
        // The first frame holds the labels of strips 1 to 10, the second those of 11 to 20.
        b.frame(10, 0.5, 230, 10);
        b.frame(10, 11.5, 230, 24);
        b.stripRow(1, kPanelLayoutsK900Strips1, -56, 55, -29, true, 0, 21.5, 1, 40.5, 9.5, 21);
        // Offset 2 ties strip 11 to key 13, the first key of the bottom row.
        b.stripRow(11, kPanelLayoutsK900Strips2, 506, 59, 542, false, 2, 21.5, 11.75, 40.5, 23.75, 21);
        break;
    case kPanelK100:
        // Keys alone, without LEDs, strips or frames; the fourth spans 96 to 114.
        for (int k = 0; k < 4; ++k)
            b.key(1 + k, 6 + 30 * k, 36, 24 + 30 * k, 56);
        break;
    case kPanelK600:
        panelLayoutsK600(b);
        break;
    case kPanelK710:
        b.keyRow(1, {-49, 3, 57, 110, 165, 219, 272, 327}, 317, 41, 359);
        b.ledRow(1, {-35, 17, 72, 126, 181, 234, 287, 342}, 301, 12, 312);
        b.frame(9, 0, 195, 9);
        // Key, LED and strip n belong together, so the offset is 0.
        b.stripRow(1, {-50, 3, 56, 110, 165, 220, 273, 327}, 277, 42, 293, false, 0, 10, 1, 27, 8, 20);
        break;
    case kPanelK300:
        b.keyRow(1, {-32, 7, 47, 88, 126, 168, 207, 246}, 117, 25, 141);
        b.ledRow(1, {-28, 12, 52, 93, 132, 173, 214, 254}, -43, 9, -34);
        b.ledRow(9, {-24, 15, 55, 96, 136, 175, 216, 254}, 104, 9, 113);
        b.frame(6.5, 7.5, 196.5, 15.7);
        b.frame(6.5, 17.5, 196.5, 28.1);
        b.stripRow(1, {-41, -1, 39, 79, 119, 160, 200, 239}, -29, 36, -17, true, 0, 7, 8, 26.7, 15.2, 21.1);
        // The lower LEDs are 9 to 16 while their keys are 1 to 8, so the offset is -8.
        b.stripRow(9, {-38, 1, 41, 81, 122, 162, 202, 241}, 83, 36, 98, false, -8, 7, 18, 26.7, 27.6, 21.1);
        break;
    case kPanelK900_VT:
        panelLayoutsK900VT(b);
        break;
    case kPanelK700:
        panelLayoutsK700(b);
        break;
    case kPanelK200:
        for (int k = 0; k < 5; ++k)
            b.key(1 + k, -30 + 40 * k, 69, -12 + 40 * k, 88);
        for (int k = 0; k < 5; ++k)
            b.led(1 + k, -26 + 40 * k, 57, -18 + 40 * k, 65);
        b.frame(6.5, 7.5, 145.5, 17);
        // Panel pitch (40) and label pitch (25) are independent; changing one does not call for
        // changing the other.
        for (int k = 0; k < 5; ++k)
            b.strip(1 + k, -36 + 40 * k, 41, -7 + 40 * k, 53, 1 + k, 1 + k, 7.75 + 25 * k, 8.4, 25.75 + 25 * k, 16.4);
        break;
    case kPanelTALVEN20:
        panelLayoutsTALVEN20(b);
        break;
    case kPanelK910WEMO:
        // A single row of fifteen keys, the last from 745 to 795.
        for (int k = 0; k < 15; ++k)
            b.key(1 + k, -151 + 64 * k, 506, -101 + 64 * k, 556);
        break;
    case kPanelTALVEN30:
        panelLayoutsTALVEN30(b);
        break;
    case kPanelK600T:
        panelLayoutsK600T(b);
        break;
    case kPanelK50:
        // The pitch is 35, so the fourth key spans 90 to 110.
        for (int k = 0; k < 4; ++k)
            b.key(1 + k, -15 + 35 * k, 36, 5 + 35 * k, 76);
        break;
    case kPanelKkey16:
        b.frame(7, 8.75, 200, 21.75);
        b.frame(7, 28.75, 200, 41.75);
        // Each pass adds one column of both rows, with k + 1 above and k + 9 below. The lower row
        // is the upper one moved down by 106 on the panel and by 20 mm in the labels and frames,
        // so the two must be kept in step.
        for (int k = 0; k < 8; ++k) {
            const double x = 55.4 * k;
            b.key(k + 1, 31 + x, 87, 81 + x, 132);
            b.key(k + 9, 31 + x, 193, 81 + x, 238);
            b.led(k + 1, 49 + x, 70, 64 + x, 85);
            b.led(k + 9, 49 + x, 176, 64 + x, 191);
            b.strip(k + 1, 31 + x, 36, 81.5 + x, 66, k + 1, k + 1, 9 + 22 * k, 9.25, 28 + 22 * k, 21.25);
            b.strip(k + 9, 31 + x, 142, 81.5 + x, 172, k + 9, k + 9, 9 + 22 * k, 29.25, 28 + 22 * k, 41.25);
        }
        break;
    default: // the touch panels: only their picture
        break;
    }
    return b.regions;
}
