/*
 * Implements the four shapes on top of their encoders: constructors, checks, rectangles and
 * drawing look up the current terminal's encoder on each call, so the same object can behave
 * differently once the terminal changes. The line does its own geometry, and its methods share one
 * convention: a start point plus signed inclusive extents, read through GetEnd and GetCorners and
 * written through SetCorners. Arc, rectangle and ellipse leave their rectangles to the encoder and
 * fall back to the base class or the plain rectangle. The sized constructors run the default
 * constructor first, so the given geometry replaces the defaults.
 */
#include "screenobjects/DGrShapes.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrShapes.h"
#include "platform/base/Archive.h"
#include "project/DFunc.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/EncoderCheck.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// The arc and the rectangle also get a graphic kind level below, because they declare fields of
// their own; the line and the ellipse add none.
IMPLEMENT_SERIAL(DGrLine, DGrPrimitive, 0)
IMPLEMENT_SERIAL(DGrArc, DGrPrimitive, 0)
IMPLEMENT_SERIAL(DGrRectangle, DGrShape, 0)
IMPLEMENT_SERIAL(DGrEllipse, DGrShape, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrArc, DGrPrimitive)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrRectangle, DGrShape)
REGISTER_OBJECT_FACTORY(DGrLine, kKindGrLine);
REGISTER_OBJECT_FACTORY(DGrArc, kKindGrArc);
REGISTER_OBJECT_FACTORY(DGrRectangle, kKindGrRectangle);
REGISTER_OBJECT_FACTORY(DGrEllipse, kKindGrEllipse);

namespace {

// The whole-object check: the encoder's code through the error record,
// then into the project check.
template <class Encoder, class Object>
int verifyShape(Encoder* e, Object* o)
{
    // Stays 0 when the terminal has no encoder for the shape; LogCheckResult is called in that
    // case too.
    int result = 0;
    if (e) {
        // Validate wants somewhere to name the offending field; only the code is used here.
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(o, offending));
    }
    return o->LogCheckResult(result);
}

// The end point of a signed inclusive extent.
int endOf(int start, int extent) { return extent > 0 ? start + extent - 1 : extent < 0 ? start + extent + 1 : start; }

// The signed inclusive extent from one coordinate to another.
int extentOf(int from, int to) { return to > from ? to - from + 1 : to < from ? to - from - 1 : 0; }

// Low is tested first. Should low lie above high, a value under low gives low and every other
// value gives high.
int clampTo(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

// The numbers of a version text ("3.12" gives 3 and 12), up to the first
// character that is neither a digit nor a dot between numbers; none when
// the text does not start with a digit.
std::vector<unsigned long> shapesVersionNumbers(const char* text)
{
    std::vector<unsigned long> numbers;
    const char* p = text;
    while (*p >= '0' && *p <= '9') {
        unsigned long n = 0;
        // A number stops growing once it has nine digits, so a long run of digits cannot overflow;
        // the remaining digits are still skipped.
        for (; *p >= '0' && *p <= '9'; ++p)
            n = n < 100000000ul ? n * 10 + unsigned(*p - '0') : n;
        numbers.push_back(n);
        // A dot counts only with a digit after it: "3." gives 3 alone, and "3.12 beta" ends after
        // 12.
        if (p[0] != '.' || p[1] < '0' || p[1] > '9')
            break;
        ++p;
    }
    return numbers;
}

// Files of program versions up to 3.12, never this program's own (of any
// version), stored a line's negative extents 2 short. Versions compare by
// their numbers (10.1 is newer than 3.12); a text that is no version number
// ("an older version") compares as text, as it always did.
bool isOldLineFile()
{
    DProject* project = GetProject();
    if (!project)
        return false;
    const CString& version = project->m_ProductVersion.GetString();
    if (IsOwnProgramVersion(version))
        return false;
    const std::vector<unsigned long> numbers = shapesVersionNumbers(version.c_str());
    if (numbers.empty())
        return std::strcmp(version.c_str(), "3.12") <= 0;
    const std::vector<unsigned long> lastOld = {3, 12};
    // Old means not greater than {3, 12}. 3.2 is old since 2 is below 12, and 3.12 itself is old;
    // 3.12.1 is newer, because a longer list with the same beginning sorts after the shorter one.
    return !std::lexicographical_compare(lastOld.begin(), lastOld.end(), numbers.begin(), numbers.end());
}

using grArcAsk = EncoderAsks<&GetCurrentArcEncoder>;

using grRectangleAsk = EncoderAsks<&GetCurrentRectangleEncoder>;

} // namespace

// ----- DGrLine

DGrLine::DGrLine()
{
    // The encoder's defaults come first, so that the project's width and pattern win where both
    // set them.
    ByEncoder<&GetCurrentLineEncoder, &TOGrLine::InitDefaults>(this);
    // A new line takes the project's line width and pattern.
    if (DProject* p = GetProject()) {
        m_LineWidth.CopyFrom(p->m_LineWidth);
        m_Pattern.CopyFrom(p->m_Pattern);
    }
}

DGrLine::DGrLine(int x, int y, int xSize, int ySize) : DGrLine()
{
    m_x.SetValue(x);
    m_y.SetValue(y);
    m_xSize.SetValue(xSize);
    m_ySize.SetValue(ySize);
}

void DGrLine::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DGrPrimitive::CopyFrom(source);
    // Worked out again only after the base class has copied the fields it depends on.
    ComputeSize();
}

int DGrLine::IsSupportedByTerminal() const { return GetCurrentLineEncoder() ? 1 : 0; }

int DGrLine::Verify(void*) { return verifyShape(GetCurrentLineEncoder(), this); }

int DGrLine::ReadField(TextArchive& ar)
{
    // Asked before the base class reads the field, as that call may move the archive on to the
    // next key.
    const bool lineWidth = ar.IsKey("LineWidth") != 0;
    const int taken = DGrPrimitive::ReadField(ar);
    // Both extents must already have been read when the line width arrives, as this is the one
    // place they are corrected. A stored -8 becomes -10; zero and positive extents stay as they
    // are.
    if (taken && lineWidth && isOldLineFile()) {
        if (m_xSize.GetValue() < 0)
            m_xSize.SetValue(m_xSize.GetValue() - 2);
        if (m_ySize.GetValue() < 0)
            m_ySize.SetValue(m_ySize.GetValue() - 2);
    }
    return taken;
}

// With x 10, an extent of 5 ends at 14 and one of -5 at 6. Extents 0, 1 and -1 all end at the
// start itself, but extentOf writes 0 for that case.
DPoint DGrLine::GetEnd() const
{
    return DPoint(endOf(m_x.GetValue(), m_xSize.GetValue()), endOf(m_y.GetValue(), m_ySize.GetValue()));
}

// For a line drawn right to left this is the end, not m_x: x 10 with extent -5 gives 6.
int DGrLine::GetX() const
{
    const int end = GetEnd().x;
    return end < m_x.GetValue() ? end : m_x.GetValue();
}

int DGrLine::GetY() const
{
    const int end = GetEnd().y;
    return end < m_y.GetValue() ? end : m_y.GetValue();
}

// A vertical line gives 0 here, although it covers one column; GetDrawRect relies on that to
// recognise it.
int DGrLine::GetWidth() const { return std::abs(m_xSize.GetValue()); }

int DGrLine::GetHeight() const { return std::abs(m_ySize.GetValue()); }

void DGrLine::GetCorners(DPoint& start, DPoint& end) const
{
    start = DPoint(m_x.GetValue(), m_y.GetValue());
    end = GetEnd();
}

void DGrLine::GetRect(DRect& out) const
{
    DPoint start, end;
    GetCorners(start, end);
    out = DRect(start, end);
}

void DGrLine::SetCorners(DPoint p1, DPoint p2)
{
    int W, H;
    GetDisplaySize(W, H);
    const int lw = m_LineWidth.GetValue();
    const int dx = std::abs(p2.x - p1.x), dy = std::abs(p2.y - p1.y);
    int top = 0, bottom = 0, left = 0, right = 0;
    // The width spreads across the line's main direction, so only that axis needs a margin; a line
    // at 45 degrees counts as horizontal. Width 5 gives 3 above and 2 below, which on a display 64
    // high keeps y between 3 and 61.
    if (dx >= dy && lw > 1) {
        top = (lw + 1) / 2;
        bottom = lw / 2;
    } else if (lw > 1) {
        left = (lw + 1) / 2;
        right = lw / 2;
    }
    // The drawn line stays on the display: up to the last row and column.
    for (DPoint* p : {&p1, &p2}) {
        // Each end is clamped by itself, so a line pulled over an edge changes its length or slope
        // instead of moving as a whole.
        p->y = clampTo(p->y, top, H - 1 - bottom);
        p->x = clampTo(p->x, left, W - 1 - right);
    }
    m_x.SetValue(p1.x);
    m_y.SetValue(p1.y);
    m_xSize.SetValue(extentOf(p1.x, p2.x));
    m_ySize.SetValue(extentOf(p1.y, p2.y));
}

void DGrLine::GetDrawRect(DRect& out) const
{
    GetRect(out);
    // GetRect gives the corners in drawing order; without normalising, the widening below would
    // shrink a line drawn leftwards or upwards.
    out.Normalize();
    const int lw = m_LineWidth.GetValue();
    if (lw < 2)
        return;
    const int dx = GetWidth(), dy = GetHeight();
    // The same split of the width as in SetCorners: an odd width puts its extra pixel on the left
    // or the top.
    if (dx == 0 || (dy != 0 && dx < dy)) {
        out.left -= (lw + 1) / 2;
        out.right += lw / 2;
    } else {
        out.top -= (lw + 1) / 2;
        out.bottom += lw / 2;
    }
}

bool DGrLine::HitTest(int px, int py) const
{
    DPoint p1, p2;
    GetCorners(p1, p2);
    const int lw = m_LineWidth.GetValue();
    int d;
    // Vertical lines are taken apart first, because the slope below divides by the difference in
    // x.
    if (p1.x == p2.x) {
        d = std::abs(px - p1.x);
    } else if (p1.y == p2.y) {
        d = std::abs(py - p1.y);
    } else {
        const double m = double(p2.y - p1.y) / double(p2.x - p1.x);
        // Distance from the point to the endless line through both ends, cut to whole pixels. From
        // (0,0) to (40,30) the slope is 0.75 and the root 1.25, so (20,20) lies 5 / 1.25 = 4 away
        // and (20,25) lies 8 away. With width 1 the first passes the test below and the second
        // fails.
        d = int(std::fabs(-m * px + py - (p2.y - m * p2.x)) / std::sqrt(m * m + 1.0));
    }
    if (d > lw / 2 + 4)
        return false;
    // The point must also lie within the circle around the middle that passes through the start;
    // this cuts off the endless line beyond its ends.
    const DPoint c((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
    auto distance = [&c](int x, int y) { return int(std::hypot(double(x - c.x), double(y - c.y))); };
    return distance(px, py) <= distance(p1.x, p1.y);
}

bool DGrLine::GetHandle(int index, int& cursorKind, DPoint& position) const
{
    DPoint start, end;
    GetCorners(start, end);
    // The index counts from 0, while the kind handed out counts from 1; MoveHandle expects the
    // kind.
    switch (index) {
    case 0:
        position = start;
        cursorKind = 1;
        return true;
    case 1:
        position = end;
        cursorKind = 2;
        return true;
    default:
        return false;
    }
}

bool DGrLine::MoveHandle(int kind, const DPoint& p)
{
    DPoint start, end;
    GetCorners(start, end);
    if (kind == 1)
        start = p;
    else if (kind == 2)
        end = p;
    else
        return false;
    // Going through SetCorners clamps both ends, so the end that was not dragged can move as well.
    SetCorners(start, end);
    return true;
}

int DGrLine::RemoveUnsupported(int apply)
{
    Terminal* conversion = GetConversionTerminal();
    Terminal* current = GetTerminal();
    TDisplay* from = conversion ? conversion->GetDisplay() : nullptr;
    TDisplay* to = current ? current->GetDisplay() : nullptr;
    if (!apply || !from || !to)
        return 0;
    // Done before the size tests, so the colour changes even when the line already fits.
    if (from->GetColorCount() == 2 && to->GetColorCount() > 2)
        m_FgColor.SetValue(current->GetDefaultColor2());
    const int W = to->GetWidth(), H = to->GetHeight();
    if (W >= from->GetWidth() && H >= from->GetHeight())
        return 0;
    if (IsInsideRect(0, 0, W - 1, H - 1))
        return 0;

    // A line longer than the display spans it; one that reaches beyond an
    // edge is moved back so that it ends in the last column (row). A line
    // drawn right to left (bottom to top) starts in the last column (row).
    if (GetWidth() > W) {
        // On a display 128 wide the line becomes x 0 with extent 128, or x 127 with extent -128;
        // both cover columns 0 to 127.
        const bool rightwards = m_xSize.GetValue() >= 0;
        m_x.SetValue(rightwards ? 0 : W - 1);
        m_xSize.SetValue(rightwards ? W : -W);
    }
    if (GetHeight() > H) {
        const bool downwards = m_ySize.GetValue() >= 0;
        m_y.SetValue(downwards ? 0 : H - 1);
        m_ySize.SetValue(downwards ? H : -H);
    }
    if (IsInsideRect(0, 0, W - 1, H - 1))
        return 1;
    // For a rightward line xEnd is one past its last column, hence the comparison with W and not W
    // - 1. With W 128, x 120 and extent 20, xEnd is 140 and x moves to 108, ending in column 127.
    const int x = m_x.GetValue(), xEnd = x + m_xSize.GetValue();
    if (x > xEnd) {
        if (x > W - 1)
            m_x.SetValue(W - 1);
    } else if (xEnd > W) {
        m_x.SetValue(W - m_xSize.GetValue());
    }
    const int y = m_y.GetValue(), yEnd = y + m_ySize.GetValue();
    if (y > yEnd) {
        if (y > H - 1)
            m_y.SetValue(H - 1);
    } else if (yEnd > H) {
        m_y.SetValue(H - m_ySize.GetValue());
    }
    return 1;
}

void DGrLine::Draw() { ByEncoder<&GetCurrentLineEncoder, &TOGrLine::Draw>(this); }

// ----- DGrArc

int DGrArc::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The cast is unchecked: object must be a DGrArc.
    auto* a = static_cast<DGrArc*>(object);
    return PickField(ref, index, {&a->m_StartAngle, &a->m_EndAngle});
}

// Both angles ask the encoder only whether they are supported; their values have no check in these
// rows.
const FieldAsk DGrArc::AskStartAngle = grArcAsk::Row<&TOGrArc::IsStartAngleSupported, nullptr, grArcAsk::Unchecked>();
const FieldAsk DGrArc::AskEndAngle = grArcAsk::Row<&TOGrArc::IsEndAngleSupported, nullptr, grArcAsk::Unchecked>();

DGrArc::DGrArc()
{
    // Set before the encoder is asked, so its defaults can replace this half circle, which
    // otherwise stays.
    m_StartAngle.SetValue(180);
    m_EndAngle.SetValue(360);
    ByEncoder<&GetCurrentArcEncoder, &TOGrArc::InitDefaults>(this);
}

DGrArc::DGrArc(int x, int y, int width, int height) : DGrArc()
{
    m_x.SetValue(x);
    m_y.SetValue(y);
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
}

DEFINE_ENCODED_KIND_CHECKS(DGrArc, DGrObject, GetCurrentArcEncoder)

int DGrArc::Verify(void*) { return verifyShape(GetCurrentArcEncoder(), this); }

void DGrArc::SetRect(const DRect& r)
{
    // AdjustRect has to store the rectangle itself, since DGrObject::SetRect is called only when
    // ByEncoder gives false.
    if (!ByEncoder<&GetCurrentArcEncoder, &TOGrArc::AdjustRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrArc::GetDrawRect(DRect& out) const
{
    if (!ByEncoder<&GetCurrentArcEncoder, &TOGrArc::GetDrawRect>(this, out))
        GetRect(out);
}

void DGrArc::Draw() { ByEncoder<&GetCurrentArcEncoder, &TOGrArc::Draw>(this); }

// ----- DGrRectangle

int DGrRectangle::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DGrRectangle*>(object)->m_Frame});
}

// Unlike the arc's angles, the frame also has its value checked by the encoder.
const FieldAsk DGrRectangle::AskFrame =
    grRectangleAsk::Row<&TOGrRectangle::IsFrameSupported, &TOGrRectangle::ValidateFrame>();

DGrRectangle::DGrRectangle() { ByEncoder<&GetCurrentRectangleEncoder, &TOGrRectangle::InitDefaults>(this); }

DGrRectangle::DGrRectangle(int x, int y, int width, int height) : DGrRectangle()
{
    m_x.SetValue(x);
    m_y.SetValue(y);
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
}

DEFINE_ENCODED_KIND_CHECKS(DGrRectangle, DGrObject, GetCurrentRectangleEncoder)

int DGrRectangle::Verify(void*) { return verifyShape(GetCurrentRectangleEncoder(), this); }

void DGrRectangle::SetRect(const DRect& r)
{
    if (!ByEncoder<&GetCurrentRectangleEncoder, &TOGrRectangle::AdjustRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrRectangle::GetDrawRect(DRect& out) const
{
    // Where the encoder gives no drawn area, the plain rectangle stands in, so out is filled
    // either way.
    if (!ByEncoder<&GetCurrentRectangleEncoder, &TOGrRectangle::GetDrawRect>(this, out))
        GetRect(out);
}

void DGrRectangle::Draw() { ByEncoder<&GetCurrentRectangleEncoder, &TOGrRectangle::Draw>(this); }

// ----- DGrEllipse

DGrEllipse::DGrEllipse() { ByEncoder<&GetCurrentEllipseEncoder, &TOGrEllipse::InitDefaults>(this); }

DGrEllipse::DGrEllipse(int x, int y, int width, int height) : DGrEllipse()
{
    m_x.SetValue(x);
    m_y.SetValue(y);
    m_xSize.SetValue(width);
    m_ySize.SetValue(height);
}

// Written out because the ellipse uses no kind checks macro; it also keeps the inherited
// RemoveUnsupported.
int DGrEllipse::IsSupportedByTerminal() const { return GetCurrentEllipseEncoder() ? 1 : 0; }

int DGrEllipse::Verify(void*) { return verifyShape(GetCurrentEllipseEncoder(), this); }

void DGrEllipse::SetRect(const DRect& r)
{
    if (!ByEncoder<&GetCurrentEllipseEncoder, &TOGrEllipse::AdjustRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrEllipse::GetDrawRect(DRect& out) const
{
    if (!ByEncoder<&GetCurrentEllipseEncoder, &TOGrEllipse::GetDrawRect>(this, out))
        GetRect(out);
}

void DGrEllipse::Draw() { ByEncoder<&GetCurrentEllipseEncoder, &TOGrEllipse::Draw>(this); }
