/*
 * Encodes, decodes, checks and previews the objects that mark a starting point for filling an
 * area, one bound to a bit and one to a word address. Both records open with the same head of
 * point, address and type code, and both previews use the same marker strokes, so the helpers at
 * the top serve the two classes. The K-series digital fill and the analog fill lay down defaults
 * before reading, while the first digital form takes the values as they arrive. For the digital K
 * records, SendsPattern selects one of two field layouts, and writer and reader must both follow
 * it.
 */
#include "encoders/TOGrFill.h"

#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrDigFill.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

namespace {

// The fill marker: four two-pixel diagonal strokes round the point, the
// point itself left open.
template <class Line>
void drawMarker(int x, int y, Line line)
{
    // The two loops give the four diagonal directions. For a point at (10, 10), dx = 1 and dy = -1
    // draw from (11, 9) to (12, 8), so the strokes reach two pixels out on each side.
    for (int dx : {-1, 1})
        for (int dy : {-1, 1})
            line(x + dx, y + dy, x + 2 * dx, y + 2 * dy);
}

void drawColorMarker(const DGrObject* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // drawMarker leaves the centre open, so the point itself is set separately here.
    d->ScrPutPixel(o->GetX(), o->GetY(), 0);
    drawMarker(o->GetX(), o->GetY(), [d](int x1, int y1, int x2, int y2) { d->DrawLine(x1, y1, x2, y2, 0); });
}

// The margin of 2 matches the reach of the strokes in drawMarker: a point at (10, 10) gives 8 to
// 12 both ways. Longer strokes would need a larger margin here.
DRect markerRect(const DGrObject* o) { return DRect(o->GetX() - 2, o->GetY() - 2, o->GetX() + 2, o->GetY() + 2); }

// What every fill record starts with: the point, then the address and its
// type code.
bool fillWriteHead(TransferMessage* m, Terminal* t, DGrObject& o, DIOValue& io)
{
    // Without a terminal the type code goes out as 0, which keeps the number of fields in the head
    // the same.
    return m->WriteInt(o.GetX()) && m->WriteInt(o.GetY()) && m->WriteString(IOAddressToText(io)) &&
           m->WriteInt(t ? t->GetIOType(io) : 0);
}

// The same in a K record, read over the encoder's defaults; an empty field
// keeps the default.
template <class Encoder, class Fill>
void fillReadKHead(Encoder& e, KeepingReader& r, Fill* o)
{
    // Defaults come first because they overwrite the object, including the position and address
    // read next. The call reaches the encoder's own override of InitDefaults.
    e.InitDefaults(o);
    TOGrObject::ReadPosition(r, *o);
    e.ReadAddress(r, o->m_IO);
}

} // namespace

TOGrDigFill* GetCurrentDigFillEncoder() { return CurrentEncoder<TOGrDigFill>(&Terminal::GetGrDigFillEncoder); }

// ----- TOGrDigFill

IMPLEMENT_RECORD_IO(TOGrDigFill, DGrDigFill, WriteRecord, ReadRecord)

int TOGrDigFill::ValidateIO(const DIOValue& io)
{
    if (int error = TObject::ValidateIO(io))
        return error;
    // An address that is not set passes; only a set one has to be a bit.
    return IsIOSet(io) && !IsDigitalIO(io) ? kErrIONotBit : 0;
}

int TOGrDigFill::Validate(DGrDigFill* o, const DDataField*& offending)
{
    // Cleared up front so that a successful check leaves no field marked. The first failure
    // returns at once, in the order address, off colour, on colour, security level.
    offending = nullptr;
    if (int code = ValidateIO(o->m_IO)) {
        offending = &o->m_IO;
        return code;
    }
    if (IsOffColorSupported(&o->m_OffColor))
        if (int code = ValidateOffColor(o->m_OffColor)) {
            offending = &o->m_OffColor;
            return code;
        }
    if (IsOnColorSupported(&o->m_OnColor))
        if (int code = ValidateOnColor(o->m_OnColor)) {
            offending = &o->m_OnColor;
            return code;
        }
    Terminal* t = GetTerminal();
    // The level is checked by the terminal's own field checker; a terminal that supplies none, or
    // no terminal at all, skips the step.
    if (TField* checker = t ? t->GetSecurityLevelField() : nullptr)
        if (int code = checker->Check(o->m_SecurityLevel)) {
            offending = &o->m_SecurityLevel;
            return code;
        }
    return 0;
}

void TOGrDigFill::InitDefaults(DGrDigFill* o)
{
    // The position is left untouched here, unlike in the K700 and analog versions.
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Pattern.SetValue(DFPattern::Solid);
    o->m_Man.SetValue(0);
    o->m_xSize.SetValue(1);
    o->m_ySize.SetValue(1);
}

int TOGrDigFill::WriteRecord(TransferMessage* m, DGrDigFill* o)
{
    return fillWriteHead(m, GetTerminal(), *o, o->m_IO) && m->WriteInt(PatternToCode(o->m_Pattern.GetValue())) &&
                   m->WriteInt(o->m_Man.GetValue() ? 1 : 0)
               ? 1
               : 0;
}

int TOGrDigFill::ReadRecord(TransferMessage* m, DGrDigFill* o)
{
    // No defaults are set beforehand, since this form replaces the object's values with whatever
    // the message delivers. The calls must stay in WriteRecord's order.
    ReadPositionAsSent(m, *o);
    ReadAddressAsSent(m, GetTerminal(), o->m_IO);
    CodeToPattern(ReadUnsignedNumber(m), o->m_Pattern);
    // Any nonzero number counts as maneuverable, though WriteRecord sends just 0 or 1.
    o->m_Man.SetValue(ReadUnsignedNumber(m) != 0);
    return 1;
}

void TOGrDigFill::Draw(const DGrDigFill* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    drawMarker(o->GetX(), o->GetY(), [d](int x1, int y1, int x2, int y2) { d->DrawLineB(x1, y1, x2, y2); });
}

void TOGrDigFill::GetDrawRect(const DGrDigFill* o, DRect& out) { out = markerRect(o); }

// ----- TOGrDigFill_K700 and _K300

int TOGrDigFill_K700::GetSize(const DBase* object)
{
    // Each field is compared with that of a fresh object. The support queries keep the pattern out
    // of the size on colour models, and the colours out of it on models without them.
    return SizeByDifference<DGrDigFill>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrDigFill& o, const DGrDigFill& fresh) {
            size.Position(o, fresh)
                .Address(o.m_IO, fresh.m_IO)
                .Differs(o.m_Man, fresh.m_Man)
                .Differs(o.m_Pattern, fresh.m_Pattern, 2, IsPatternSupported(&o.m_Pattern) != 0)
                .Color(IsOffColorSupported(&o.m_OffColor), o.m_OffColor, fresh.m_OffColor)
                .Color(IsOnColorSupported(&o.m_OnColor), o.m_OnColor, fresh.m_OnColor)
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel, 2)
                .Dynamics(o);
        });
}

void TOGrDigFill_K700::InitDefaults(DGrDigFill* o)
{
    o->SetX(0);
    o->SetY(0);
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Man.SetValue(0);
    o->m_xSize.SetValue(1);
    o->m_ySize.SetValue(1);
    // The default colours belong to the terminal, so without one the object keeps the colours it
    // had.
    if (Terminal* t = GetTerminal()) {
        o->m_OnColor.SetValue(t->GetDefaultColor7());
        o->m_OffColor.SetValue(t->GetDefaultColor8());
    }
    o->m_SecurityLevel.SetValue(0);
}

// The K records: the monochrome models send the pattern code before the
// maneuverable flag where the colour models send the on and off colours
// after it.
int TOGrDigFill_K700::WriteRecord(TransferMessage* m, DGrDigFill* o)
{
    // A term such as !pattern || ... counts as success when its field is not sent, so the chain
    // goes on. Colour models send nine fields: X, Y, address, type, maneuverable, on, off, level
    // and object id. Monochrome models send eight, with the pattern code in place of the two
    // colours.
    const bool pattern = SendsPattern();
    return fillWriteHead(m, GetTerminal(), *o, o->m_IO) &&
                   (!pattern || m->WriteInt(PatternToCode(o->m_Pattern.GetValue()))) &&
                   m->WriteInt(o->m_Man.GetValue() ? 1 : 0) &&
                   (pattern || WriteUnsignedFields(m, o->m_OnColor, o->m_OffColor)) &&
                   WriteUnsignedFields(m, o->m_SecurityLevel, o->m_ObjectId)
               ? 1
               : 0;
}

int TOGrDigFill_K700::ReadRecord(TransferMessage* m, DGrDigFill* o)
{
    KeepingReader r(m);
    // This must stay ahead of the other reads, because it resets the object to its defaults.
    fillReadKHead(*this, r, o);
    const bool pattern = SendsPattern();
    int v = 0;
    if (pattern && r.Number(v))
        CodeToPattern(v, o->m_Pattern);
    if (r.Number(v))
        o->m_Man.SetValue(v != 0);
    if (!pattern)
        ReadNumbersInto(r, o->m_OnColor, o->m_OffColor);
    // InitDefaults does not set the object id, so a record without one leaves the id the object
    // already had.
    ReadNumbersInto(r, o->m_SecurityLevel, o->m_ObjectId);
    return 1;
}

void TOGrDigFill_K700::Draw(const DGrDigFill* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    // A missing drawing also takes this branch; drawColorMarker then finds none and returns, so d
    // is non-null below.
    if (!d || !SendsPattern())
        return drawColorMarker(o);
    drawMarker(o->GetX(), o->GetY(), [d](int x1, int y1, int x2, int y2) { d->DrawLineA(x1, y1, x2, y2, 0); });
}

// ----- TOGrAnaFill

TOGrAnaFill* GetCurrentAnaFillEncoder() { return CurrentEncoder<TOGrAnaFill>(&Terminal::GetGrAnaFillEncoder); }

IMPLEMENT_RECORD_IO(TOGrAnaFill, DGrAnaFill, WriteRecord, ReadRecord)

int TOGrAnaFill::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    // The size depends on the model and on whether an object is given, not on the object's
    // contents. With coordinates of 2, an address of 4, property encoders and overheads of 3 in
    // total, an object takes 2 * 2 + 4 + 1 + 2 + 3 = 14; a null object takes 1 + 3 = 4.
    const int overheads = t->GetObjectOverheadA() + t->GetObjectOverheadB();
    if (!object)
        return 1 + overheads;
    int size = 2 * t->GetCoordinateSize() + t->GetIORefSize() + 1;
    if (t->GetDigitalPropertyEncoder())
        size += 2;
    return size + overheads;
}

int TOGrAnaFill::ValidateIO(const DIOValue& io)
{
    if (int error = TObject::ValidateIO(io))
        return error;
    return IsIOSet(io) && !IsAnalogIO(io) ? kErrIONotWord : 0;
}

int TOGrAnaFill::Validate(DGrAnaFill* object, const DDataField*& offending)
{
    // offending is written on failure only; on success the caller's pointer stays as it was.
    const int code = ValidateIO(object->m_IO);
    if (code)
        offending = &object->m_IO;
    return code;
}

void TOGrAnaFill::InitDefaults(DGrAnaFill* object)
{
    CString ignored;
    object->m_IO.AssignText(ignored, "");
    object->m_xSize.SetValue(1);
    object->m_ySize.SetValue(1);
    object->SetX(0);
    object->SetY(0);
}

int TOGrAnaFill::WriteRecord(TransferMessage* message, DGrAnaFill* object)
{
    return fillWriteHead(message, GetTerminal(), *object, object->m_IO) ? 1 : 0;
}

int TOGrAnaFill::ReadRecord(TransferMessage* message, DGrAnaFill* object)
{
    KeepingReader r(message);
    // The head is the whole analog record, so nothing is left to read after it.
    fillReadKHead(*this, r, object);
    return 1;
}

void TOGrAnaFill::GetDrawRect(const DGrAnaFill* object, DRect& out) { out = markerRect(object); }

void TOGrAnaFill::Draw(const DGrAnaFill* object) { drawColorMarker(object); }
