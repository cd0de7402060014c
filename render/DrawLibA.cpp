// Drawing library A: lines, boxes, frames, ellipses and arcs of both halves.

#include "render/DrawLibA.h"

#include "render/RasterGeometry.h"
#include "render/RasterWalks.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Selects a pattern for a scope and selects 0 when it ends.
class DrawLibAPattern {
public:
    explicit DrawLibAPattern(int pattern) { SetLinePatternA(pattern); }
    ~DrawLibAPattern() { SetLinePatternA(0); }
    DrawLibAPattern(const DrawLibAPattern&) = delete;
    DrawLibAPattern& operator=(const DrawLibAPattern&) = delete;
};

// Sets the pattern half's line width for a scope.
class DrawLibAWidth {
public:
    // The initializer reads the old width before the body sets the new one, so the destructor can
    // put it back. Copying is deleted because the end of a copy would restore the width too early.
    explicit DrawLibAWidth(int width) : m_previous(GetLineWidthA()) { SetLineWidthA(width); }
    ~DrawLibAWidth() { SetLineWidthA(m_previous); }
    DrawLibAWidth(const DrawLibAWidth&) = delete;
    DrawLibAWidth& operator=(const DrawLibAWidth&) = delete;

private:
    int m_previous;
};

// The slanted line's walk: the steps the step flags allow, 2 (w / 2) + 1
// pixels across.
void DrawLibASlanted(int x1, int y1, int x2, int y2)
{
    // Whole division makes widths 2 and 3 both run from -1 to 1, three pixels across.
    const int half = GetLineWidthA() / 2;
    WalkLine8Bit(x1, y1, x2, y2, [half](int x, int y, int k, bool alongX) {
        if (!GetStepFlagA(k))
            return;
        for (int o = -half; o <= half; ++o) {
            // The thickness lies across the walk: pixels stack in y while it advances along x, and
            // sit side by side in x otherwise.
            if (alongX)
                ScrPlotPixel(x, y + o);
            else
                ScrPlotPixel(x + o, y);
        }
    });
}

// The rings of an outline of the width: r - w / 2 outwards.
template <class Plot>
void DrawLibARings(int r, float ratio, int width, Plot plot)
{
    // Width 4 at r 10 walks the radii 8, 9, 10 and 11, so an even width has its extra ring on the
    // inside.
    for (int i = 0; i < width; ++i)
        WalkEllipse(r - width / 2 + i, ratio, plot);
}

// Which octants of an arc are drawn and how: the first and last only on
// their side of the start and end points.
enum DrawLibAOctant : uint8_t { kOctantNone, kOctantWhole, kOctantFirst, kOctantLast, kOctantSingle };

// Splits one ring into octants of 45 degrees, numbered clockwise from +x, with 0 to 3 below the
// centre and 4 to 7 above it. The constructor settles how each octant is treated; Takes then needs
// only a point's octant and its x.
struct DrawLibAArc {
    DrawLibAOctant octants[8] = {};
    // The x of the arc's start and end points on this ring. A whole outline leaves them 0, since
    // whole octants never read them.
    int sx = 0, ex = 0;

    DrawLibAArc(int cx, int horizontal, int startDeg, int endDeg)
    {
        const int span = endDeg - startDeg;
        if (span >= 360 || span <= -360) {
            std::fill(std::begin(octants), std::end(octants), kOctantWhole);
            return;
        }
        // The % operator keeps the sign, so 360 is added and the remainder taken again: -30
        // becomes 330, octant 7.
        const int s = ((startDeg % 360 + 360) % 360) / 45, e = ((endDeg % 360 + 360) % 360) / 45;
        sx = cx + ScaleByCosDeg(horizontal, startDeg);
        ex = cx + ScaleByCosDeg(horizontal, endDeg);
        if (s == e) {
            octants[s] = kOctantSingle;
            return;
        }
        octants[s] = kOctantFirst;
        // The octants strictly between the ends are whole, and the count wraps after 7: from 300
        // to 100 degrees, s is 6 and e is 2, so 7, 0 and 1 are filled in.
        for (int k = (s + 1) % 8; k != e; k = (k + 1) % 8)
            octants[k] = kOctantWhole;
        octants[e] = kOctantLast;
    }

    bool Takes(int octant, int x) const
    {
        // Going clockwise, x grows through the upper half and shrinks through the lower one, so
        // "after the start" means a larger x above the centre and a smaller x below it.
        const bool upper = octant >= 4;
        switch (octants[octant]) {
        case kOctantWhole:
            return true;
        case kOctantFirst:
            return upper ? x >= sx : x <= sx;
        case kOctantLast:
            return upper ? x <= ex : x >= ex;
        case kOctantSingle:
            return upper ? sx <= x && x <= ex : ex <= x && x <= sx;
        default:
            return false;
        }
    }
};

// Walks the arc's rings and hands each point that lies on the arc to put;
// answers the largest y handed on (cy for none).
template <class Put>
int DrawLibAArcWalk(int cx, int cy, int r, int startDeg, int endDeg, float ratio, int width, bool steps, Put put)
{
    int lowest = cy;
    bool any = false;
    for (int i = 0; i < width; ++i) {
        const int ring = r - width / 2 + i;
        // A wide line on a small radius gives negative rings (r 1 and width 5 start at -1), which
        // are skipped. The negated test also turns away a NaN ratio before the division below.
        if (ring < 0 || !(ratio > 0.0f))
            continue;
        // Each ring has its own horizontal radius, hence its own end points, so the arc is built
        // anew for every ring.
        const DrawLibAArc arc(cx, int(float(ring) / ratio), startDeg, endDeg);
        WalkEllipse(ring, ratio, [&](int x, int y, int k, int region) {
            if (steps && !GetStepFlagA(k))
                return;
            // The octants of the four mirrored points (+x -y, -x -y, +x +y,
            // -x +y) in either region.
            static const int kOctants[2][4] = {{6, 5, 1, 2}, {7, 4, 0, 3}};
            // The order of these four points must match the columns of kOctants, or points would
            // be tested against the wrong octant.
            const int px[4] = {cx + x, cx - x, cx + x, cx - x};
            const int py[4] = {cy - y, cy - y, cy + y, cy + y};
            for (int j = 0; j < 4; ++j) {
                if (!arc.Takes(kOctants[region][j], px[j]))
                    continue;
                put(px[j], py[j]);
                // The first point replaces cy even when it lies higher, so an arc wholly above the
                // centre answers its own largest y and not cy.
                if (!any || py[j] > lowest)
                    lowest = py[j];
                any = true;
            }
        });
    }
    return lowest;
}

bool DrawLibAMonochrome()
{
    RenderModel* model = GetCurrentRenderModel();
    return model && model->IsMonochromeDisplay();
}

} // namespace

// ----- lines, boxes and frames

void DrawLineA(int x1, int y1, int x2, int y2, int grey)
{
    const int w = GetLineWidthA(), h = w / 2;
    if (x1 == x2 || y1 == y2) {
        const bool vertical = x1 == x2;
        if (w > 1) {
            // An even width has one pixel less on the far side: width 4 covers x1 - 2 to x1 + 1,
            // width 3 covers x1 - 1 to x1 + 1.
            const int far = w % 2 ? h : h - 1;
            if (vertical)
                FillBoxA(x1 - h, y1, x2 + far, y2, grey);
            else
                FillBoxA(x1, y1 - h, x2, y2 + far, grey);
        } else if (vertical) {
            // For a straight line grey only switches the dashes on; the parity of the coordinate
            // picks pattern 1 or 2, as in FillBoxA. The slanted branch uses grey itself as the
            // pattern number.
            if (grey)
                SetLinePatternA(x1 & 1 ? 2 : 1);
            ScrVLinePattern(x1, std::min(y1, y2), std::max(y1, y2));
        } else {
            if (grey)
                SetLinePatternA(1 + (y1 & 1));
            ScrHLinePattern(std::min(x1, x2), y1, std::max(x1, x2));
        }
    } else {
        SetLinePatternA(grey);
        DrawLibASlanted(x1, y1, x2, y2);
    }
    // This selects 0, not the earlier pattern, so a caller cannot keep a pattern of its own across
    // this call.
    SetLinePatternA(0);
}

void DrawRectangleA(int x1, int y1, int x2, int y2, int grey)
{
    const int w = GetLineWidthA();
    if (w == 1) {
        DrawLibAPattern pattern(grey);
        ScrFramePattern(x1, y1, x2, y2);
        return;
    }
    // The horizontal sides reach out to close the corners: with width 4, x1 10 and x2 50 they run
    // from 8 to 51, the outermost columns of the vertical sides.
    const int g = w / 2, h = x2 + (w - 1) / 2;
    DrawLineA(x1 - g, y1, h, y1, grey);
    DrawLineA(x1 - g, y2, h, y2, grey);
    DrawLineA(x1, y1 + g, x1, y2 - g, grey);
    DrawLineA(x2, y1 + g, x2, y2 - g, grey);
}

void FillBoxA(int x1, int y1, int x2, int y2, int grey)
{
    // The ends are ordered first because the loops count upwards and the shape test below needs
    // differences that are not negative.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x2 - x1 < (y2 - y1) / 2) {
        for (int x = x1; x <= x2; ++x) {
            // The parity is that of the screen coordinate, not the distance from the box's edge,
            // so neighbouring boxes filled in the same direction continue one dash pattern.
            if (grey)
                SetLinePatternA(x & 1 ? 2 : 1);
            ScrVLinePattern(x, y1, y2);
        }
    } else {
        for (int y = y1; y <= y2; ++y) {
            if (grey)
                SetLinePatternA(y & 1 ? 2 : 1);
            ScrHLinePattern(x1, y, x2);
        }
    }
    SetLinePatternA(0);
}

void Frame3DA(int x1, int y1, int x2, int y2)
{
    DrawRectangleA(x1, y1, x2, y2, 0);
    DrawRectangleA(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 0);
    // These lines fill the one-pixel gap between the two frames on the right and bottom only,
    // making those sides three pixels thick at line width 1.
    DrawLineA(x2 - 1, y1 + 1, x2 - 1, y2 - 1, 0);
    DrawLineA(x1 + 1, y2 - 1, x2 - 1, y2 - 1, 0);
}

void Draw3DFrameA(int x1, int y1, int x2, int y2, int erase, int depth)
{
    // The double frame's parts lie one and two pixels apart, so a wider line would run them
    // together.
    DrawLibAWidth width(1);
    if (erase)
        ScrEraseRect(x1, y1, x2, y2);
    if (depth == 3)
        Frame3DA(x1, y1, x2, y2);
    else
        DrawRectangleA(x1, y1, x2, y2, 0);
}

void DrawRadiusA(int x, int y, int r, int angle)
{
    DrawLineA(x, y, x + ScaleByCos(r, angle), y + ScaleBySin(r, angle), 0);
}

void DrawRadiusExA(int x, int y, int r, int angle, int& outX, int& outY, int draw)
{
    // The end point is set even when draw is 0, so a caller can ask for the position alone.
    outX = x + ScaleByCos(r, angle);
    outY = y + ScaleBySin(r, angle);
    if (draw)
        DrawLineA(x, y, outX, outY, 0);
}

// ----- ellipses and arcs

void DrawEllipseA(int cx, int cy, int r, float ratio, int grey)
{
    DrawLibAPattern pattern(grey);
    DrawLibARings(r, ratio, GetLineWidthA(), [&](int x, int y, int k, int) {
        if (!GetStepFlagA(k))
            return;
        ScrPlotPixel(cx + x, cy - y);
        ScrPlotPixel(cx - x, cy - y);
        ScrPlotPixel(cx + x, cy + y);
        ScrPlotPixel(cx - x, cy + y);
    });
}

void FillEllipseA(int cx, int cy, int r, float ratio, int grey)
{
    // The step flags are not consulted, and no pattern scope is needed because DrawLineA selects
    // and clears the pattern for each span.
    DrawLibARings(r, ratio, GetLineWidthA(), [&](int x, int y, int, int) {
        DrawLineA(cx + x, cy - y, cx + x, cy + y, grey);
        DrawLineA(cx - x, cy - y, cx - x, cy + y, grey);
    });
}

int DrawArcA(int cx, int cy, int r, int startDeg, int endDeg, float ratio, int grey)
{
    DrawLibAPattern pattern(grey);
    return DrawLibAArcWalk(cx, cy, r, startDeg, endDeg, ratio, GetLineWidthA(), true,
                           [](int x, int y) { ScrPlotPixel(x, y); });
}

void DrawEllipseAC(int cx, int cy, int r, int color, float ratio)
{
    DrawLibARings(r, ratio, GetLineWidth(), [&](int x, int y, int, int) {
        ScrPutPixel(cx + x, cy - y, color);
        ScrPutPixel(cx - x, cy - y, color);
        ScrPutPixel(cx + x, cy + y, color);
        ScrPutPixel(cx - x, cy + y, color);
    });
}

void FillEllipseAC(int cx, int cy, int r, int color, float ratio)
{
    DrawLibARings(r, ratio, GetLineWidth(), [&](int x, int y, int, int) {
        DrawLine(cx + x, cy - y, cx + x, cy + y, color);
        DrawLine(cx - x, cy - y, cx - x, cy + y, color);
    });
}

int DrawArcAC(int cx, int cy, int r, int startDeg, int endDeg, int color, float ratio)
{
    return DrawLibAArcWalk(cx, cy, r, startDeg, endDeg, ratio, GetLineWidth(), false,
                           [color](int x, int y) { ScrPutPixel(x, y, color); });
}

int DrawShadedArcAC(int cx, int cy, int r, int startDeg, int endDeg, int color, float ratio, int raised)
{
    if (DrawLibAMonochrome())
        return DrawArcAC(cx, cy, r, startDeg, endDeg, color, ratio);
    int light = 0, dark = 0;
    GetShadeColors(color, light, dark);
    const int inside = raised ? light : dark, outside = raised ? dark : light;
    // The range as one run from start upwards, split at 135 and 315 and
    // their turns.
    const int start = (startDeg % 360 + 360) % 360;
    // The end is kept at or above the start, past 360 if need be: 300 to 60 becomes 300 to 420.
    // Equal angles leave an empty run, which draws nothing and answers cy.
    int end = endDeg - startDeg >= 360 ? start + 360 : start + ((endDeg - startDeg) % 360 + 360) % 360;
    int lowest = cy;
    bool any = false;
    int from = start;
    while (from < end) {
        // The start of the current turn keeps the limits in the run's own count. For 300 to 420
        // the pieces are 300 to 315 in the inside shade, then 315 to 360 and 360 to 420 in the
        // outside shade.
        const int cycle = from - from % 360;
        const int inBand = from % 360;
        int to = end;
        int shade = outside;
        if (inBand < 135) {
            to = std::min(end, cycle + 135);
        } else if (inBand < 315) {
            to = std::min(end, cycle + 315);
            shade = inside;
        } else {
            to = std::min(end, cycle + 360);
        }
        const int y = DrawArcAC(cx, cy, r, from, to, shade, ratio);
        if (!any || y > lowest)
            lowest = y;
        any = true;
        // Each limit lies beyond from, so every pass moves forward and the loop ends.
        from = to;
    }
    return lowest;
}
