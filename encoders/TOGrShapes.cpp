/*
 * Converts shape objects to and from the terminal's records, checks them, fits their rectangles
 * and draws their previews. Writers and readers work in pairs that must name the fields in the
 * same order, since a record carries values without labels; the helpers for the head and tail of a
 * K record hold that order for the derived classes. Ellipses and arcs take their centre, radii and
 * aspect from one function, so record, drawn area and preview agree. A preview goes from Draw
 * through Preview to a pen that changes the shared drawing's settings and restores them
 * afterwards.
 */
#include "encoders/TOGrShapes.h"

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

namespace {

// Gives 1 when both writes succeed; the first that fails stops the chain, so nothing is sent after
// it. The pattern goes before the width, the order readPatternAndWidth expects.
int writePatternAndWidth(TransferMessage* m, DGrPrimitive* o)
{
    return m->WriteInt(PatternToCode(o->m_Pattern.GetValue())) && m->WriteInt(o->m_LineWidth.GetValue()) ? 1 : 0;
}

void readPatternAndWidth(TransferMessage* m, DGrPrimitive* o)
{
    CodeToPattern(ReadUnsignedNumber(m), o->m_Pattern);
    o->m_LineWidth.SetValue(ReadUnsignedNumber(m));
}

// Half a line drawn centred on an edge: lead pixels outside the edge before
// it (left, top), trail after it (right, bottom).
int leadOf(int lineWidth) { return std::max(lineWidth, 0) / 2; }
// An even width has no middle pixel, so the side after the edge gets one pixel less: width 4 gives
// lead 2 and trail 1, width 5 gives 2 and 2. Lead, trail and the edge pixel add up to the width.
// The outer max stops width 0 from giving a trail of -1.
int trailOf(int lineWidth) { return std::max(0, leadOf(lineWidth) - (lineWidth % 2 == 0 ? 1 : 0)); }

// What an ellipse and an arc compute their geometry from.
struct Curve {
    int rx, ry, cx, cy, outer;
    float aspect;
};

// Derives the geometry from the object's present rectangle with whole-number halves: height 21
// gives ry 10. Nothing is cached, so a later change of size or line width needs a new call.
Curve curveOf(const DGrPrimitive* o)
{
    Curve c;
    // A size of 1 halves to 0. Raising both radii to at least 1 keeps the aspect above zero and
    // the division that forms it valid; PointOnEllipse and PointOnArc later divide by that aspect.
    c.rx = std::max(1, o->GetWidth() / 2);
    c.ry = std::max(1, o->GetHeight() / 2);
    c.cx = (o->GetX() + o->GetRight()) / 2;
    c.cy = (o->GetY() + o->GetBottom()) / 2;
    c.aspect = float(c.ry) / float(c.rx);
    const int lw = o->m_LineWidth.GetValue();
    // The vertical radius of the outline's outermost pixels: ry plus the larger half of the width,
    // less the pixel on the radius itself. With ry 10, width 1 gives 10, width 3 gives 11 and
    // width 4 also gives 11.
    c.outer = c.ry + (lw - lw / 2) - 1;
    return c;
}

// The requested rectangle with the height a thick outline needs, and the
// width and height made odd (ellipse) or even (arc).
DRect fitCurve(const DGrPrimitive* o, const DRect& requested, bool odd)
{
    DRect r = requested;
    const int lw = o->m_LineWidth.GetValue();
    // The radius must not be smaller than half the outline. Height 3 with width 10 compares 1 with
    // 5, so the height becomes 11; the parity step below then leaves 11 for an ellipse and makes
    // it 12 for an arc.
    if (r.Height() / 2 < lw / 2)
        r.SetHeight(2 * (lw / 2) + 1);
    // This is the remainder that has to be corrected: 0 when odd sizes are wanted, 1 when even
    // ones are. It runs after the height was raised, because that step yields an odd height. Sizes
    // grow by one and do not shrink.
    const int parity = odd ? 0 : 1;
    if (r.Height() % 2 == parity)
        r.SetHeight(r.Height() + 1);
    if (r.Width() % 2 == parity)
        r.SetWidth(r.Width() + 1);
    return r;
}

// A preview's pen: the library of the encoder's generation, whose line
// width (library B also its dash pattern) is set for one drawing and put
// back after, and what the shape draws in: the colour on the colour
// raster, the pattern code as a grey on library A.
class ShapePen {
public:
    ShapePen(TerminalDrawing& d, ShapeLibrary library, int color, int pattern)
        : m_d(d), m_library(library), m_color(color), m_pattern(pattern)
    {
    }

    // Runs draw between setting and restoring the drawing's state, so the callback must do its
    // drawing before it returns. Anything drawn later would use the restored width and pattern.
    template <class Draw>
    void WithWidth(int width, Draw draw)
    {
        struct Width {
            int (TerminalDrawing::*get)();
            void (TerminalDrawing::*set)(int);
        };
        // Indexed by the numeric value of ShapeLibrary, so the rows must stay in the order B,
        // Raster, A. Reordering the enumeration without this table would set the width of the
        // wrong library.
        static const Width widths[] = {
            {&TerminalDrawing::GetLineWidthB, &TerminalDrawing::SetLineWidthB},
            {&TerminalDrawing::GetLineWidth, &TerminalDrawing::SetLineWidth},
            {&TerminalDrawing::GetLineWidthA, &TerminalDrawing::SetLineWidthA},
        };
        const Width& w = widths[int(m_library)];
        const bool dashes = m_library == ShapeLibrary::B;
        // Both old values are read before either is changed. The pattern is fetched just for
        // library B, the one whose pattern is a setting; library A gets it as an argument with
        // each call.
        const int oldPattern = dashes ? m_d.GetLinePatternB() : 0, oldWidth = (m_d.*w.get)();
        if (dashes)
            m_d.SetLinePatternB(m_pattern);
        (m_d.*w.set)(width);
        draw();
        (m_d.*w.set)(oldWidth);
        if (dashes)
            m_d.SetLinePatternB(oldPattern);
    }

    // Corners are passed as given. Library B receives neither colour nor pattern here and relies
    // on the pattern that WithWidth has set, so call this from inside WithWidth.
    void Box(int l, int t, int r, int b, bool filled)
    {
        switch (m_library) {
        case ShapeLibrary::B:
            filled ? m_d.FillBoxB(l, t, r, b) : m_d.DrawRectangleB(l, t, r, b);
            return;
        case ShapeLibrary::Raster:
            filled ? m_d.ScrFillBox(l, t, r, b, m_color) : m_d.DrawRectOutline(l, t, r, b, m_color);
            return;
        case ShapeLibrary::A:
            filled ? m_d.FillBoxA(l, t, r, b, m_pattern) : m_d.DrawRectangleA(l, t, r, b, m_pattern);
            return;
        }
    }

    void Line(const DPoint& a, const DPoint& b)
    {
        switch (m_library) {
        case ShapeLibrary::B:
            return m_d.DrawLineB(a.x, a.y, b.x, b.y);
        case ShapeLibrary::Raster:
            return m_d.DrawLine(a.x, a.y, b.x, b.y, m_color);
        case ShapeLibrary::A:
            return m_d.DrawLineA(a.x, a.y, b.x, b.y, m_pattern);
        }
    }

    // The first models fill a filled ellipse; the K models also draw its
    // outline over the fill.
    void Ellipse(const Curve& c, bool filled)
    {
        switch (m_library) {
        case ShapeLibrary::B:
            filled ? m_d.FillEllipseB(c.cx, c.cy, c.ry, c.aspect) : m_d.DrawEllipseB(c.cx, c.cy, c.ry, c.aspect);
            return;
        case ShapeLibrary::Raster:
            if (filled)
                m_d.FillEllipseAC(c.cx, c.cy, c.ry, m_color, c.aspect);
            // The raster calls take the colour before the aspect, the library A calls the aspect
            // before the pattern. Int and float convert silently, so swapped arguments would still
            // compile.
            return m_d.DrawEllipseAC(c.cx, c.cy, c.ry, m_color, c.aspect);
        case ShapeLibrary::A:
            if (filled)
                m_d.FillEllipseA(c.cx, c.cy, c.ry, c.aspect, m_pattern);
            return m_d.DrawEllipseA(c.cx, c.cy, c.ry, c.aspect, m_pattern);
        }
    }

    void Arc(const Curve& c, int start, int end)
    {
        switch (m_library) {
        case ShapeLibrary::B:
            return m_d.DrawArcB(c.cx, c.cy, c.ry, start, end, c.aspect);
        case ShapeLibrary::Raster:
            return m_d.DrawArcAC(c.cx, c.cy, c.ry, start, end, m_color, c.aspect);
        case ShapeLibrary::A:
            return m_d.DrawArcA(c.cx, c.cy, c.ry, start, end, c.aspect, m_pattern);
        }
    }

private:
    TerminalDrawing& m_d;
    ShapeLibrary m_library;
    int m_color, m_pattern;
};

// The K records: x - 1 and y - 1 of an arc, x and y of an ellipse, then the
// radii, vertical first.
int writeCurveHead(TransferMessage* m, int x, int y, const Curve& c)
{
    // The casts to unsigned keep the value because curveOf yields radii of at least 1.
    return m->WriteInt(x) && m->WriteInt(y) && m->WriteUInt(uint32_t(c.ry)) && m->WriteUInt(uint32_t(c.rx)) ? 1 : 0;
}

// What follows the geometry in a K record: the width and the colour
// (K700) or the pattern code and the width (K300), the fill flag and the
// frame where the shape has them, and the object number.
struct KTail {
    bool pattern;
    // A null pointer means that the record has no such field, for writing and reading alike. The
    // pointers refer to fields of the shape itself, so a tail must not outlive its shape.
    DBoolean* filled;
    DEnumerated* frame;
};

// The order depends on the generation: pattern then width, or width then colour. readKTail
// branches on the same tail, so a new field has to be added at the same place in both.
int writeKTail(TransferMessage* m, DGrPrimitive* o, const KTail& tail)
{
    const bool head = tail.pattern
                          ? writePatternAndWidth(m, o) != 0
                          : m->WriteInt(o->m_LineWidth.GetValue()) && m->WriteUInt(uint32_t(o->m_FgColor.GetValue()));
    return head && (!tail.filled || m->WriteInt(tail.filled->GetValue() ? 1 : 0)) &&
                   (!tail.frame || m->WriteInt(tail.frame->GetValue())) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

// The same fields read back; one that arrived empty keeps the default.
void readKTail(KeepingReader& r, DGrPrimitive* o, const KTail& tail)
{
    int v = 0;
    // The test on the tail comes first so that Number is not called for a field the record lacks.
    // Calling it anyway would consume the next field, and every later value would land one place
    // off.
    if (tail.pattern && r.Number(v))
        CodeToPattern(v, o->m_Pattern);
    ReadNumberInto(r, o->m_LineWidth);
    // The colour follows the width, whereas the pattern precedes it; that is why the two tests
    // stand on either side of the width. v is reused, so it counts only where Number has
    // succeeded.
    if (!tail.pattern && r.Number(v))
        o->m_FgColor.SetValue(v);
    if (tail.filled && r.Number(v))
        tail.filled->SetValue(v != 0);
    if (tail.frame && r.Number(v))
        tail.frame->SetValue(v);
    ReadNumberInto(r, o->m_ObjectId);
}

// The end points of a K line record, 0 where a coordinate arrived empty,
// set at once.
void readKEnds(KeepingReader& r, DGrLine* o)
{
    int p[4] = {0, 0, 0, 0};
    for (int& v : p)
        if (!r.Number(v))
            v = 0;
    o->SetCorners(DPoint(p[0], p[1]), DPoint(p[2], p[3]));
}

// Position and radii of a K ellipse record: radius r gives 2r + 1 pixels.
void readKEllipseHead(KeepingReader& r, DGrEllipse* o)
{
    TOGrObject::ReadPosition(r, *o);
    int v = 0;
    // The vertical radius arrives first, so the height is set before the width. Height 21 is sent
    // as 10 and comes back as 2 * 10 + 1 = 21. An empty radius leaves the size that InitDefaults
    // gave.
    if (r.Number(v))
        o->SetHeight(2 * v + 1);
    if (r.Number(v))
        o->SetWidth(2 * v + 1);
}

int writeArcHead(TransferMessage* m, DGrArc* o)
{
    // The position is sent one pixel up and to the left, which readArcHead adds back: x 11 travels
    // as 10. Changing one side alone would move the arc at each transfer.
    return writeCurveHead(m, o->GetX() - 1, o->GetY() - 1, curveOf(o)) &&
                   m->WriteInt(int(o->m_StartAngle.GetValue())) && m->WriteInt(int(o->m_EndAngle.GetValue()))
               ? 1
               : 0;
}

// The head of a K arc record: the pixel before the top-left corner, the
// radii (the size is twice each) and the angles.
void readArcHead(KeepingReader& r, DGrArc* o)
{
    int v = 0;
    if (r.Number(v))
        o->SetX(v + 1);
    if (r.Number(v))
        o->SetY(v + 1);
    // Twice the radius without the extra pixel of an ellipse, which suits the even sizes
    // AdjustRect gives an arc: height 20 travels as 10 and returns as 20.
    if (r.Number(v))
        o->SetHeight(2 * v);
    if (r.Number(v))
        o->SetWidth(2 * v);
    ReadNumbersInto(r, o->m_StartAngle, o->m_EndAngle);
}

// A K record read: the encoder's defaults, the shape's geometry as head
// reads it, then the tail.
template <class Encoder, class Shape, class Head>
int shapesReadKRecord(Encoder& encoder, TransferMessage* m, Shape* o, Head head, const KTail& tail)
{
    // The defaults must be in place before reading starts, since the reader skips empty fields;
    // set afterwards they would overwrite what arrived. The tail holds pointers to the fields, not
    // values, so building it before this call does no harm.
    encoder.InitDefaults(o);
    KeepingReader r(m);
    head(r, o);
    readKTail(r, o, tail);
    return 1;
}

// Gives ReadCorners the two-argument form in which shapesReadKRecord calls its head.
void shapesReadKCorners(KeepingReader& r, DGrRectangle* o) { TOGrObject::ReadCorners(r, *o); }

// A K rectangle sends its fill, and its frame where the model has one.
KTail shapesRectangleTail(TOGrRectangle_K700& e, DGrRectangle* o)
{
    // The encoder is asked through virtual methods, so this one function serves both K
    // generations: the K300 answers 0 for the frame and gets a null pointer, and the frame then
    // drops out of writing and reading together.
    return {e.SendsPattern(), &o->m_Filled, e.IsFrameSupported(&o->m_Frame) ? &o->m_Frame : nullptr};
}

} // namespace

TOGrPrimitive* GetCurrentPrimitiveEncoder() { return CurrentEncoder<TOGrPrimitive>(&Terminal::GetGrPrimitiveEncoder); }
TOGrRectangle* GetCurrentRectangleEncoder() { return CurrentEncoder<TOGrRectangle>(&Terminal::GetGrRectangleEncoder); }
TOGrLine* GetCurrentLineEncoder() { return CurrentEncoder<TOGrLine>(&Terminal::GetGrLineEncoder); }
TOGrEllipse* GetCurrentEllipseEncoder() { return CurrentEncoder<TOGrEllipse>(&Terminal::GetGrEllipseEncoder); }
TOGrArc* GetCurrentArcEncoder() { return CurrentEncoder<TOGrArc>(&Terminal::GetGrArcEncoder); }

// ----- TOGrShape

int TOGrShape::GetKSize(int fixed, bool color)
{
    // Without a terminal there are no sizes to add up and the result is 0. Otherwise the sum grows
    // from the coordinates: a coordinate size of 2 with 4 fixed bytes starts at 12, before the
    // overheads and the optional parts.
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    int size = 4 * t->GetCoordinateSize() + fixed + t->GetObjectOverheadA() + t->GetObjectOverheadB();
    if (color && t->IsColor())
        size += t->GetColorValueSize();
    if (t->GetDigitalPropertyEncoder())
        size += 2;
    return size;
}

// Limits a copy for drawing and leaves the field alone: 0 draws as 1 and 25 as 10. The limits
// match those of ValidateLineWidth, so a valid width is previewed unchanged.
int TOGrShape::PreviewWidth(const DFLineWidth& width) { return std::clamp(int(width.GetValue()), 1, 10); }

int TOGrShape::ValidateLineWidth(const DFLineWidth& width)
{
    return width.GetValue() < 1 || width.GetValue() > 10 ? kErrInvalidLineWidth : 0;
}

// Returns the first code found in the order of the table, so that order decides which error is
// reported when several fields are wrong. The offending field stays null when everything passes.
int TOGrShape::ValidateShared(DGrPrimitive* o, const DDataField*& offending, const DEnumerated* frame)
{
    offending = nullptr;
    struct Step {
        bool applies;
        const DDataField* field;
        int code;
    };
    const bool pattern = IsPatternSupported(&o->m_Pattern) != 0;
    // All codes are computed while the table is built, before the loop looks at them. The pattern
    // and the frame are therefore guarded by their own conditions, the frame because its pointer
    // may be null. The colour check runs even for a model without colour, and applies then
    // discards its result.
    const Step steps[] = {
        {true, &o->m_LineWidth, ValidateLineWidth(o->m_LineWidth)},
        {pattern, &o->m_Pattern, pattern ? ValidatePattern(o->m_Pattern) : 0},
        {IsFgColorSupported(&o->m_FgColor) != 0, &o->m_FgColor, ValidateFgColor(o->m_FgColor)},
        {frame != nullptr, frame, frame ? ValidateFrameOf(*frame) : 0},
    };
    for (const Step& s : steps) {
        if (s.applies && s.code != 0) {
            offending = s.field;
            return s.code;
        }
    }
    // This rule concerns a pair of fields, so no single field is named. It is skipped where the
    // model has no pattern: width 3 with a dashed pattern fails on the first models but passes on
    // the colour ones.
    if (o->m_LineWidth.GetValue() != 1 && pattern && o->m_Pattern.GetValue() != DFPattern::Solid)
        return kErrLineWidthWithPattern;
    return 0;
}

// ----- TOGrRectangle

IMPLEMENT_RECORD_IO(TOGrRectangle, DGrRectangle, WriteRecord, ReadRecord)

const char* TOGrRectangle::GetRecordCodeOf(const DBase* object)
{
    // The cast gives null for a null object and for one of another type; both then get the plain
    // record code.
    auto* r = dynamic_cast<const DGrRectangle*>(object);
    return r ? GetShapeCode(r) : GetRecordCode();
}

const char* TOGrRectangle::GetShapeCodeOf(const DGrRectangle* o)
{
    return o->m_Filled.GetValue() ? "FS" : GetRecordCode();
}

int TOGrRectangle::Validate(DGrRectangle* o, const DDataField*& offending)
{
    return ValidateShared(o, offending, IsFrameSupported(&o->m_Frame) ? &o->m_Frame : nullptr);
}

int TOGrRectangle::WriteRecord(TransferMessage* m, DGrRectangle* o)
{
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->GetRight()) &&
                   m->WriteInt(o->GetBottom()) && writePatternAndWidth(m, o)
               ? 1
               : 0;
}

int TOGrRectangle::ReadRecord(TransferMessage* m, DGrRectangle* o)
{
    // Takes the fields in WriteRecord's order: left, top, right, bottom, pattern, width. The
    // result is 1 whatever the values are; judging them is left to Validate.
    ReadPositionAsSent(m, *o);
    o->SetRight(ReadUnsignedNumber(m));
    o->SetBottom(ReadUnsignedNumber(m));
    readPatternAndWidth(m, o);
    return 1;
}

void TOGrRectangle::AdjustRect(DGrRectangle* o, const DRect& requested)
{
    // Width 4 on a display 240 pixels wide needs 2 pixels before the left edge and 1 after the
    // right one, so a request from 0 to 239 becomes 2 to 238.
    const int lw = o->m_LineWidth.GetValue();
    const int lead = leadOf(lw), trail = trailOf(lw);
    const int W = GetDisplayWidth(), H = GetDisplayHeight();
    DRect r = requested;
    // An edge pulled in never passes the opposite one: a rectangle turned
    // inside out would get a negative extent, which a primitive takes for a
    // shape drawn backwards, and would land outside the display.
    if (r.left < lead) {
        r.left = lead;
        r.right = std::max(r.right, r.left - 1);
    }
    if (r.top < lead) {
        r.top = lead;
        r.bottom = std::max(r.bottom, r.top - 1);
    }
    // The right and bottom edges are handled last and so have the final say when a rectangle does
    // not fit between both margins.
    if (r.right + trail > W - 1) {
        r.right = W - trail - 1;
        r.left = std::min(r.left, r.right + 1);
    }
    if (r.bottom + trail > H - 1) {
        r.bottom = H - trail - 1;
        r.top = std::min(r.top, r.bottom + 1);
    }
    // The qualified name calls the base version directly and bypasses an override in the shape's
    // class.
    o->DGrObject::SetRect(r);
}

void TOGrRectangle::GetDrawRect(const DGrRectangle* o, DRect& out)
{
    // Undoes the margins of AdjustRect by the same two helpers: width 4 with edges 2 and 238
    // covers 0 to 239. If the two methods used different halves, the covered area could leave the
    // display or miss part of the outline.
    const int lw = o->m_LineWidth.GetValue();
    o->GetRect(out);
    out.left -= leadOf(lw);
    out.top -= leadOf(lw);
    out.right += trailOf(lw);
    out.bottom += trailOf(lw);
}

// ----- TOGrLine

IMPLEMENT_RECORD_IO(TOGrLine, DGrLine, WriteRecord, ReadRecord)

int TOGrLine::Validate(DGrLine* o, const DDataField*& offending) { return ValidateShared(o, offending, nullptr); }

void TOGrLine::InitDefaults(DGrLine* o)
{
    o->m_LineWidth.SetValue(1);
    o->m_Pattern.SetValue(DFPattern::Solid);
}

int TOGrLine::WriteRecord(TransferMessage* m, DGrLine* o)
{
    // A rectangle alone would not tell which of its two diagonals the line follows; the start and
    // end points do.
    DPoint start, end;
    o->GetCorners(start, end);
    return m->WriteInt(start.x) && m->WriteInt(start.y) && m->WriteInt(end.x) && m->WriteInt(end.y) &&
                   writePatternAndWidth(m, o)
               ? 1
               : 0;
}

int TOGrLine::ReadRecord(TransferMessage* m, DGrLine* o)
{
    // Both points are collected first and handed over together, so the line is never set from one
    // new and one old end.
    DPoint start, end;
    start.x = ReadWholeNumber(m);
    start.y = ReadWholeNumber(m);
    end.x = ReadWholeNumber(m);
    end.y = ReadWholeNumber(m);
    o->SetCorners(start, end);
    readPatternAndWidth(m, o);
    return 1;
}

// ----- TOGrEllipse

IMPLEMENT_RECORD_IO(TOGrEllipse, DGrEllipse, WriteRecord, ReadRecord)

const char* TOGrEllipse::GetRecordCodeOf(const DBase* object)
{
    auto* e = dynamic_cast<const DGrEllipse*>(object);
    return e ? GetShapeCode(e) : GetRecordCode();
}

const char* TOGrEllipse::GetShapeCodeOf(const DGrEllipse* o) { return o->m_Filled.GetValue() ? "FC" : "CI"; }

int TOGrEllipse::Validate(DGrEllipse* o, const DDataField*& offending) { return ValidateShared(o, offending, nullptr); }

int TOGrEllipse::WriteRecord(TransferMessage* m, DGrEllipse* o)
{
    // The position sent is the top-left corner, unlike the arc's record, which carries the centre.
    // The radii come from curveOf and are thus at least 1.
    const Curve c = curveOf(o);
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteUInt(uint32_t(c.ry)) &&
                   m->WriteUInt(uint32_t(c.rx)) && writePatternAndWidth(m, o)
               ? 1
               : 0;
}

int TOGrEllipse::ReadRecord(TransferMessage* m, DGrEllipse* o)
{
    ReadPositionAsSent(m, *o);
    o->SetHeight(2 * ReadUnsignedNumber(m) + 1);
    o->SetWidth(2 * ReadUnsignedNumber(m) + 1);
    readPatternAndWidth(m, o);
    return 1;
}

void TOGrEllipse::AdjustRect(DGrEllipse* o, const DRect& requested)
{
    // Odd sizes survive a transfer: 21 is sent as radius 10 and read as 21, while 20 would also be
    // sent as 10 and return as 21.
    o->DGrObject::SetRect(fitCurve(o, requested, true));
}

void TOGrEllipse::PointOnEllipse(int cx, int cy, int r, float aspect, int angle, int& x, int& y)
{
    // The cosine is scaled by 32767, so it is multiplied by the radius before the division;
    // dividing first would truncate nearly every value to 0. Dividing by the aspect turns the
    // vertical radius into the horizontal one: radius 10 with aspect 0.5 reaches 20 pixels
    // sideways at full cosine.
    x = cx + int(float(CosDegB(angle) * r / 32767) / aspect);
    y = cy + SinDegB(angle) * r / 32767;
}

void TOGrEllipse::GetDrawRect(const DGrEllipse* o, DRect& out)
{
    const Curve c = curveOf(o);
    // Starts as the centre pixel and grows with each point. The outer radius is scaled by the
    // aspect as well: with ry 10, rx 20 and width 3 the outline reaches 11 pixels vertically and
    // 22 horizontally.
    out = DRect(DPoint(c.cx, c.cy));
    for (int angle : {0, 90, 180, 270}) {
        DPoint p;
        PointOnEllipse(c.cx, c.cy, c.outer, c.aspect, angle, p.x, p.y);
        out.IncludePoint(p);
    }
    out.IncludePoint(DPoint(o->GetX(), o->GetY()));
}

// ----- TOGrArc

IMPLEMENT_RECORD_IO(TOGrArc, DGrArc, WriteRecord, ReadRecord)

int TOGrArc::Validate(DGrArc* o, const DDataField*& offending)
{
    // The angles are looked at when the shared checks return 0; any other code is passed on with
    // its field. Equal angles fail too, so 180 to 180 is rejected.
    const int code = ValidateShared(o, offending, nullptr);
    if (code)
        return code;
    return o->m_StartAngle.GetValue() >= o->m_EndAngle.GetValue() ? kErrMinNotBelowMax : 0;
}

void TOGrArc::InitDefaults(DGrArc* o)
{
    o->m_StartAngle.SetValue(180);
    o->m_EndAngle.SetValue(360);
}

int TOGrArc::WriteRecord(TransferMessage* m, DGrArc* o)
{
    const Curve c = curveOf(o);
    return m->WriteInt(c.cx) && m->WriteInt(c.cy) && m->WriteUInt(uint32_t(c.ry)) && m->WriteUInt(uint32_t(c.rx)) &&
                   m->WriteInt(o->m_StartAngle.GetValue()) && m->WriteInt(o->m_EndAngle.GetValue()) &&
                   writePatternAndWidth(m, o)
               ? 1
               : 0;
}

int TOGrArc::ReadRecord(TransferMessage* m, DGrArc* o)
{
    // The declarators are evaluated from left to right, so the reads follow the record: centre x,
    // centre y, vertical radius, horizontal radius. Reordering them would exchange values.
    const int cx = ReadWholeNumber(m), cy = ReadWholeNumber(m);
    const int ry = ReadWholeNumber(m), rx = ReadWholeNumber(m);
    o->m_StartAngle.SetValue(ReadUnsignedNumber(m));
    o->m_EndAngle.SetValue(ReadUnsignedNumber(m));
    readPatternAndWidth(m, o);
    // Rebuilds the corner from the centre. An arc with left 11 and right 30 has centre 20 and
    // radius 10, and 20 - 10 + 1 gives 11 again.
    o->SetY(cy - ry + 1);
    o->SetX(cx - rx + 1);
    o->SetWidth(2 * rx);
    o->SetHeight(2 * ry);
    return 1;
}

// Even sizes make that return trip exact. With left 11 and right 31 the centre is 21 and the
// radius 10, so the arc would come back at 12 with width 20.
void TOGrArc::AdjustRect(DGrArc* o, const DRect& requested) { o->DGrObject::SetRect(fitCurve(o, requested, false)); }

void TOGrArc::PointOnArc(int cx, int cy, int r, float aspect, int angle, int& x, int& y)
{
    x = cx + int(float(CosDegB(angle) * r / 32767) / aspect);
    y = cy + SinDegB(angle) * r / 32767;
}

void TOGrArc::GetDrawRect(const DGrArc* o, DRect& out)
{
    const Curve c = curveOf(o);
    const int start = o->m_StartAngle.GetValue(), end = o->m_EndAngle.GetValue();
    // The centre is the starting point, so the result contains it even for a short arc far from
    // it.
    out = DRect(DPoint(c.cx, c.cy));
    auto include = [&](int angle) {
        DPoint p;
        PointOnArc(c.cx, c.cy, c.outer, c.aspect, angle, p.x, p.y);
        out.IncludePoint(p);
    };
    include(start);
    include(end);
    // Sorting the angles lets the loop work for a shape whose start is above its end, which
    // Validate rejects but which may still be measured.
    const int low = std::min(start, end), high = std::max(start, end);
    // Rounds the lower angle up to a multiple of 90 and steps through the quarters: 45 to 200 adds
    // 90 and 180. Between its ends an arc reaches furthest at these points, so the two ends alone
    // would give too small an area. The upper angle is already included.
    for (int angle = (low + 89) / 90 * 90; angle < high; angle += 90)
        include(angle);
}

// ----- previews

template <class Draw>
void TOGrShape::Preview(const DGrPrimitive* o, Draw draw)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // The pen refers to the drawing and lives for this call. Colour and pattern are both prepared,
    // and the library decides which of them is used.
    ShapePen pen(*d, PreviewLibrary(), PreviewColor(o->m_FgColor), PatternToCode(o->m_Pattern.GetValue()));
    pen.WithWidth(PreviewWidth(o->m_LineWidth), [&] { draw(pen); });
}

void TOGrRectangle::Draw(const DGrRectangle* o)
{
    Preview(o, [&](ShapePen& pen) {
        pen.Box(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), o->m_Filled.GetValue());
    });
}

void TOGrLine::Draw(const DGrLine* o)
{
    DPoint a, b;
    o->GetCorners(a, b);
    Preview(o, [&](ShapePen& pen) { pen.Line(a, b); });
}

void TOGrEllipse::Draw(const DGrEllipse* o)
{
    Preview(o, [&](ShapePen& pen) { pen.Ellipse(curveOf(o), o->m_Filled.GetValue()); });
}

void TOGrArc::Draw(const DGrArc* o)
{
    Preview(
        o, [&](ShapePen& pen) { pen.Arc(curveOf(o), int(o->m_StartAngle.GetValue()), int(o->m_EndAngle.GetValue())); });
}

// ----- TOGrRectangle_K700 and _K300

int TOGrRectangle_K700::GetSize(const DBase*) { return GetKSize(4, true); }

int TOGrRectangle_K700::ValidateFrame(const DEnumerated& frame)
{
    Terminal* t = GetTerminal();
    // With no terminal to ask, every frame passes.
    return t ? t->ValidateFrameType(frame) : 0;
}

void TOGrRectangle_K700::InitDefaults(DGrRectangle* o)
{
    o->m_LineWidth.SetValue(1);
    // Without a terminal the colour is left as it was, and an empty colour field in a record then
    // keeps that value.
    if (Terminal* t = GetTerminal())
        o->m_FgColor.SetValue(t->GetDefaultColor2());
    o->m_Filled.SetValue(0);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    o->SetX(0);
    o->SetY(0);
    o->SetRight(0);
    o->SetBottom(0);
}

int TOGrRectangle_K700::WriteRecord(TransferMessage* m, DGrRectangle* o)
{
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->GetRight()) &&
                   m->WriteInt(o->GetBottom()) && writeKTail(m, o, shapesRectangleTail(*this, o))
               ? 1
               : 0;
}

int TOGrRectangle_K700::ReadRecord(TransferMessage* m, DGrRectangle* o)
{
    return shapesReadKRecord(*this, m, o, shapesReadKCorners, shapesRectangleTail(*this, o));
}

void TOGrRectangle_K700::Draw(const DGrRectangle* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    const int frame = o->m_Frame.GetValue();
    // A frame value can remain in an object whose model has no frames, so the encoder is asked as
    // well and the plain drawing is used. A missing drawing also takes this way, and Preview then
    // does nothing.
    if (!d || frame == DFFrame::NoFrame || !IsFrameSupported(&o->m_Frame))
        return TOGrRectangle::Draw(o);
    // The frame call receives its width and colour as arguments, so no drawing state has to be set
    // or restored around it.
    d->Draw3DFrame(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom(), PreviewColor(o->m_FgColor),
                   o->m_Filled.GetValue() ? 1 : 0, PreviewWidth(o->m_LineWidth), frame == DFFrame::Raised ? 1 : 0);
}

void TOGrRectangle_K700::AdjustRect(DGrRectangle* o, const DRect& requested)
{
    // There is no outline beyond the edges to make room for: with width 10 an unfilled rectangle
    // at left 0 moves to 5, while a filled one stays at 0. GetDrawRect tests the same condition,
    // and the two must change together.
    if (o->m_Filled.GetValue() || o->m_Frame.GetValue() != DFFrame::NoFrame)
        o->DGrObject::SetRect(requested);
    else
        TOGrRectangle::AdjustRect(o, requested);
}

void TOGrRectangle_K700::GetDrawRect(const DGrRectangle* o, DRect& out)
{
    if (o->m_Filled.GetValue() || o->m_Frame.GetValue() != DFFrame::NoFrame)
        o->GetRect(out);
    else
        TOGrRectangle::GetDrawRect(o, out);
}

// ----- TOGrLine_K700 and _K300

int TOGrLine_K700::GetSize(const DBase*) { return GetKSize(3, false); }

void TOGrLine_K700::InitDefaults(DGrLine* o)
{
    o->m_LineWidth.SetValue(1);
    o->m_FgColor.SetValue(0);
}

int TOGrLine_K700::WriteRecord(TransferMessage* m, DGrLine* o)
{
    DPoint a, b;
    o->GetCorners(a, b);
    // The null pointers say that a line has neither fill nor frame; ReadRecord passes the same
    // tail.
    return m->WriteInt(a.x) && m->WriteInt(a.y) && m->WriteInt(b.x) && m->WriteInt(b.y) &&
                   writeKTail(m, o, {SendsPattern(), nullptr, nullptr})
               ? 1
               : 0;
}

int TOGrLine_K700::ReadRecord(TransferMessage* m, DGrLine* o)
{
    return shapesReadKRecord(*this, m, o, readKEnds, {SendsPattern(), nullptr, nullptr});
}

// The pattern is not set here, so an empty pattern field leaves the one the line already has.
void TOGrLine_K300::InitDefaults(DGrLine* o) { o->m_LineWidth.SetValue(1); }

// ----- TOGrEllipse_K700 and _K300

int TOGrEllipse_K700::GetSize(const DBase*) { return GetKSize(4, false); }

void TOGrEllipse_K700::InitDefaults(DGrEllipse* o)
{
    if (Terminal* t = GetTerminal())
        o->m_FgColor.SetValue(t->GetDefaultColor2());
    o->SetX(0);
    o->SetY(0);
    // One pixel is what radius 0 means in the 2r + 1 rule of the reader, so the default fits an
    // ellipse whose radii arrive empty.
    o->SetWidth(1);
    o->SetHeight(1);
    o->m_LineWidth.SetValue(1);
    o->m_Filled.SetValue(0);
}

int TOGrEllipse_K700::WriteRecord(TransferMessage* m, DGrEllipse* o)
{
    return writeCurveHead(m, o->GetX(), o->GetY(), curveOf(o)) &&
                   writeKTail(m, o, {SendsPattern(), &o->m_Filled, nullptr})
               ? 1
               : 0;
}

int TOGrEllipse_K700::ReadRecord(TransferMessage* m, DGrEllipse* o)
{
    return shapesReadKRecord(*this, m, o, readKEllipseHead, {SendsPattern(), &o->m_Filled, nullptr});
}

void TOGrEllipse_K700::GetDrawRect(const DGrEllipse* o, DRect& out)
{
    // The base result comes first because the extra row is added to its bottom edge.
    TOGrEllipse::GetDrawRect(o, out);
    if (o->m_Filled.GetValue())
        out.bottom += 1;
}

// ----- TOGrArc_K700 and _K300

int TOGrArc_K700::GetSize(const DBase*) { return GetKSize(7, false); }

void TOGrArc_K700::InitDefaults(DGrArc* o)
{
    o->m_LineWidth.SetValue(1);
    if (Terminal* t = GetTerminal())
        o->m_FgColor.SetValue(t->GetDefaultColor2());
    o->m_StartAngle.SetValue(180);
    o->m_EndAngle.SetValue(360);
    // Position 1 corresponds to 0 in the record, because the reader adds one pixel. Width and
    // height are not set, so empty radii keep the size the arc had.
    o->SetX(1);
    o->SetY(1);
}

int TOGrArc_K700::WriteRecord(TransferMessage* m, DGrArc* o)
{
    // The tail is written only after the whole head has succeeded; a failure in either gives 0.
    return writeArcHead(m, o) && writeKTail(m, o, {SendsPattern(), nullptr, nullptr}) ? 1 : 0;
}

int TOGrArc_K700::ReadRecord(TransferMessage* m, DGrArc* o)
{
    return shapesReadKRecord(*this, m, o, readArcHead, {SendsPattern(), nullptr, nullptr});
}
