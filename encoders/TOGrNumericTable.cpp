/*
 * Carries a grid of numeric cells between the object model and a terminal: it writes and reads the
 * record, counts its size, checks the fields and the fit, and measures, places and previews the
 * table. Encode and Decode mirror each other field by field, and the model's colour and font
 * support decides which optional fields take part. Measuring has two paths: a resizable font can
 * hold the pixel size of the whole table, while a fixed font gives one cell box that is multiplied
 * by the columns and rows. FitRect sizes the font through the virtual GetWidth and GetHeight, so
 * the K600 form changes the fitting as well.
 */
#include "encoders/TOGrNumericTable.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrBases.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "render/TextBoxGeometry.h"
#include "screenobjects/DGrNumericTable.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>

TOGrNumericTable* GetCurrentNumericTableEncoder()
{
    return CurrentEncoder<TOGrNumericTable>(&Terminal::GetGrNumericTableEncoder);
}

namespace {

// A cell of a resizable font whose size is not given.
bool hasFreeCell(const DFFont& font) { return font.GetCellWidth() == 0 || font.GetCellWidth() == unsigned(-1); }

// The largest extent a table answers: a record's coordinates carry no
// more. Columns, rows and positions reach 65535 each, so the extents are
// computed wide and a table larger than this is held at it; the check
// refuses such a table, as it does every table wider than the display.
constexpr long long kNumericTableLargestExtent = 32767;

// The clamp comes before the narrowing to int, so a large sum cannot wrap: 65535 columns of 20
// characters at 8 pixels make 10485600 and return 32767, and a negative extent returns 0.
int numericTableExtent(long long pixels) { return int(std::clamp(pixels, 0LL, kNumericTableLargestExtent)); }

} // namespace

IMPLEMENT_RECORD_IO(TOGrNumericTable, DGrNumericTable, Encode, Decode)

int TOGrNumericTable::GetSize(const DBase* object)
{
    // The colour steps take the same support answers as Encode and Decode, so a form that
    // overrides them affects the count and the record together.
    return SizeByDifference<DGrNumericTable>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrNumericTable& o, const DGrNumericTable& fresh) {
            // The width and height count once more where fonts are resizable.
            size.Coordinate(o.GetWidth(), fresh.GetWidth())
                .Coordinate(o.GetHeight(), fresh.GetHeight())
                .Values(o, fresh, &DGrNumericTable::m_Direction)
                .Position(o, fresh)
                .Address(o.m_StartIO, fresh.m_StartIO)
                .Differs(o.m_MinValue, fresh.m_MinValue, 5)
                .Differs(o.m_MaxValue, fresh.m_MaxValue, 5)
                .Differs(o.m_Offset, fresh.m_Offset, 5)
                .Differs(o.m_Gain, fresh.m_Gain, 5)
                .Values(o, fresh, &DGrNumericTable::m_Positions, &DGrNumericTable::m_Decimals, &DGrNumericTable::m_Man,
                        &DGrNumericTable::m_TableFrame, &DGrNumericTable::m_ItemFrame, &DGrNumericTable::m_Adjust,
                        &DGrNumericTable::m_ZeroFill)
                .FontSize(o.m_Font, fresh.m_Font)
                .Color(IsTextColorSupported(), o.m_TextColor, fresh.m_TextColor)
                .Color(IsBgColorSupported(), o.m_BgColor, fresh.m_BgColor)
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                .ResizableFont(o, fresh)
                .Dynamics(o);
        });
}

int TOGrNumericTable::Encode(TransferMessage* m, DGrNumericTable* o)
{
    Terminal* t = GetTerminal();
    // The order of these writes is the record format and must stay in step with the reads in
    // Decode. The chain stops at the first write that fails and returns 0. The adjust is reduced
    // to 1 for centred and 0 for everything else.
    if (!t || !m->WriteInt(o->m_Columns.GetValue()) || !m->WriteInt(o->m_Rows.GetValue()) ||
        !m->WriteInt(DirectionToCode(o->m_Direction.GetValue())) || !WritePosition(m, *o) ||
        !WriteAddress(m, o->m_StartIO) || !m->WriteDouble(o->m_MinValue.GetValue()) ||
        !m->WriteDouble(o->m_MaxValue.GetValue()) || !m->WriteDouble(o->m_Offset.GetValue()) ||
        !m->WriteDouble(o->m_Gain.GetValue()) || !m->WriteInt(o->m_Positions.GetValue()) ||
        !m->WriteInt(o->m_Decimals.GetValue()) || !WriteValue(m, o->m_Man) || !m->WriteInt(IsCentred(o->m_Adjust)) ||
        !WriteValue(m, o->m_ZeroFill) || !WriteFont(m, o->m_Font) || !WriteValue(m, o->m_ItemFrame))
        return 0;
    // The background colour goes before the text colour, and each is left out completely on a
    // model without it. Decode asks the same two questions, otherwise every later field would
    // shift.
    if (IsBgColorSupported() && !m->WriteUInt(uint32_t(o->m_BgColor.GetValue())))
        return 0;
    if (IsTextColorSupported() && !m->WriteUInt(uint32_t(o->m_TextColor.GetValue())))
        return 0;
    if (!m->WriteUInt(uint32_t(o->m_SecurityLevel.GetValue())) || !WriteValue(m, o->m_TableFrame))
        return 0;
    return WriteTextRecordEnd(m, *o, t);
}

int TOGrNumericTable::Decode(TransferMessage* m, DGrNumericTable* o)
{
    // The defaults must be set before the first read, because a field that is missing or empty
    // leaves the object's value alone and would otherwise keep what the object held earlier.
    SetDefaults(o);
    Terminal* t = GetTerminal();
    KeepingReader r(m);
    int v = 0;
    ReadNumbersInto(r, o->m_Columns, o->m_Rows);
    if (r.Number(v))
        o->m_Direction.SetValue(DirectionFromCode(v));
    ReadPosition(r, *o);
    ReadAddress(r, o->m_StartIO);
    ReadRealsInto(r, o->m_MinValue, o->m_MaxValue, o->m_Offset, o->m_Gain);
    ReadNumbersInto(r, o->m_Positions, o->m_Decimals);
    ReadValue(r, o->m_Man);
    // Encode sends only centred or not centred, so 0 and any other code than 1 become Right here.
    if (r.Number(v))
        o->m_Adjust.SetValue(v == 1 ? DFTextAdjust::Center : DFTextAdjust::Right);
    ReadValue(r, o->m_ZeroFill);
    ReadFont(r, o->m_Font);
    ReadValue(r, o->m_ItemFrame);
    if (IsBgColorSupported() && r.Number(v))
        o->m_BgColor.SetValue(v);
    if (IsTextColorSupported() && r.Number(v))
        o->m_TextColor.SetValue(v);
    ReadNumberInto(r, o->m_SecurityLevel);
    ReadValue(r, o->m_TableFrame);
    // Both edges are read even when the font turns out to be fixed, since they take their places
    // in the record and the style byte and object number follow them.
    if (t && t->SupportsResizableFonts()) {
        int right = 0, bottom = 0;
        r.Number(right);
        r.Number(bottom);
        // The edges are inclusive, so the size is the difference plus 1: X 10 with right 109 gives
        // a width of 100. An edge of 0 means no box, and an edge before the position is ignored
        // because the difference would wrap when cast to unsigned. The position and the font must
        // have been read by now.
        if (right != 0 && bottom != 0 && o->m_Font.IsResizable() && right >= o->GetX() && bottom >= o->GetY())
            o->m_Font.SetResizableSize(unsigned(right - o->GetX() + 1), unsigned(bottom - o->GetY() + 1));
        if (r.Number(v))
            o->m_Font.SetStyleByte(v);
    }
    ReadNumberInto(r, o->m_ObjectId);
    // Missing or empty fields are not reported to the caller; the result is 1 in every case.
    return 1;
}

void TOGrNumericTable::Draw(DGrNumericTable* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // The width and height come from the virtual measuring methods, so the preview has the extent
    // that FitRect worked with. The minimum and maximum are narrowed to float here, while gain and
    // offset are handed over as they are stored.
    d->DrawNumericTableAC(
        o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Font.GetSizeText().c_str(), GetWidth(o), GetHeight(o),
        o->m_Positions.GetValue(), o->m_Decimals.GetValue(), o->m_ZeroFill.GetValue(), IsCentred(o->m_Adjust),
        float(o->m_MinValue.GetValue()), float(o->m_MaxValue.GetValue()), o->m_Gain.GetValue(), o->m_Offset.GetValue(),
        o->m_BgColor.GetValue(), o->m_TextColor.GetValue(), o->m_Columns.GetValue(), o->m_Rows.GetValue(),
        DirectionToCode(o->m_Direction.GetValue()), o->m_ItemFrame.GetValue(), o->m_TableFrame.GetValue());
}

// A display of 40 character columns gives 20, one of 16 columns gives 16.
int TOGrNumericTable::GetPositionLimit() const { return std::min(ModelDisplayColumns(GetTerminal()), 20); }

void TOGrNumericTable::GetCellBox(const DFFont& font, int chars, int framed, int& left, int& top, int& right,
                                  int& bottom) const
{
    // The callers pass uninitialised variables, and the left and top also go into GetTextBoxRect,
    // so all four are zeroed first. The box is for one line of text.
    left = top = right = bottom = 0;
    GetTextBoxRect(left, top, right, bottom, GetFontNumber(font), chars, 1, framed);
}

int TOGrNumericTable::Verify(DGrNumericTable* o, const DDataField*& offending)
{
    Terminal* t = GetTerminal();
    // Held as long long because the products below can exceed an int: 65535 rows of 65535 columns
    // are 4294836225 cells.
    const long long columns = o->m_Columns.GetValue(), rows = o->m_Rows.GetValue();
    InstrumentCheck check(t, offending);
    check.Step(o->m_StartIO, IsFieldApplicable(&o->m_StartIO), [&] { return CheckStartIO(o->m_StartIO); })
        .Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
        .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
        .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
        .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
        .Step(o->m_TableFrame, IsFieldApplicable(&o->m_TableFrame), [&] { return CheckTableFrame(o->m_TableFrame); })
        .Step(o->m_ItemFrame, IsFieldApplicable(&o->m_ItemFrame), [&] { return CheckItemFrame(o->m_ItemFrame); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); });
    if (o->m_SecurityLevel.IsSupportedByTerminal())
        check.SecurityLevel(o->m_SecurityLevel);
    // The block check gets the offset of the last register from the first, one register for each
    // cell: 3 rows of 4 columns give 11. With no cells the product minus 1 would be -1, so it is
    // held at 0. It runs only for a set address.
    check.Step(o->m_Columns, IsFieldApplicable(&o->m_Columns), [&] { return CheckColumns(o->m_Columns); })
        .Step(o->m_Rows, IsFieldApplicable(&o->m_Rows), [&] { return CheckRows(o->m_Rows); })
        .Step(o->m_Direction, IsFieldApplicable(&o->m_Direction), [&] { return CheckDirection(o->m_Direction); })
        .Step(o->m_StartIO, IsIOSet(o->m_StartIO),
              [&] { return CheckRegisterBlockEnd(o->m_StartIO, long(std::max(rows * columns - 1, 0LL))); })
        .Range(o->m_MinValue, o->m_MaxValue, false);
    // The fit is worked out only after all the steps above have passed, so a field error takes
    // precedence over a table that is too large.
    if (check.Code())
        return check.Code();

    // The table must fit the display.
    const long long W = ModelDisplayWidth(t), H = ModelDisplayHeight(t), n = o->GetCharCount();
    const bool framed = o->m_TableFrame.GetValue() != 0;
    const DDataField* tooLarge = nullptr;
    // A resizable font is judged by the least size it can shrink to, the same sums FitRect uses as
    // its lower limit. With 4 characters, 3 columns and no table frame the width is 5*4*3 + 4*3 =
    // 72, and a frame adds 10*3 + 10 to make 112. When both directions are too large, Rows is the
    // field reported, because it is tested last.
    if (o->m_Font.IsResizable()) {
        long long width = 5 * n * columns + 4 * columns, height = 5 * rows + 4 * rows;
        if (framed) {
            width += 10 * columns + 10;
            height += 10 * rows + 10;
        }
        if (width > W)
            tooLarge = &o->m_Columns;
        if (height > H)
            tooLarge = &o->m_Rows;
    } else {
        int left, top, right, bottom;
        GetCellBox(o->m_Font, int(n), o->m_ItemFrame.GetValue() != 0, left, top, right, bottom);
        // Each cell takes its box plus 5 pixels, one more than GetWidth counts. With left 2, right
        // 41 and 3 columns the width is 44*3 + 2 = 134.
        long long width = (right - left + 5) * columns + left, height = (bottom - top + 5) * rows + top;
        if (framed) {
            width += 10;
            height += 10;
        }
        // The starting offset is taken off again before comparing, so the 134 above counts as 132.
        // A result equal to the display already fails here, unlike in the resizable case, and
        // Columns is reported ahead of Rows.
        if (width - left >= W)
            tooLarge = &o->m_Columns;
        else if (height - top >= H)
            tooLarge = &o->m_Rows;
    }
    if (!tooLarge)
        return 0;
    // The caller's pointer is changed by the fit check only when there is an error to report.
    offending = tooLarge;
    return kErrValueTooLarge;
}

int TOGrNumericTable::CheckRows(const DUnsigned& rows) { return rows.GetValue() > 0 ? 0 : kErrValueTooSmall; }

int TOGrNumericTable::CheckColumns(const DUnsigned& columns) { return columns.GetValue() > 0 ? 0 : kErrValueTooSmall; }

int TOGrNumericTable::CheckItemFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrNumericTable::CheckTableFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrNumericTable::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrNumericTable::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrNumericTable::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrNumericTable::CheckGain(const DDouble& value)
{
    // Only an exact 0 is refused as too small; a negative gain goes on to the range check.
    return value.GetValue() == 0.0 ? kErrValueTooSmall : CheckDoubleRange(value.GetValue());
}

int TOGrNumericTable::CheckDecimals(const DUnsigned& decimals)
{
    // There is no lower limit, so 0 decimals pass, whereas CheckPositions needs at least 1. With a
    // limit of 20, both accept 20 and refuse 21.
    return decimals.GetValue() > GetPositionLimit() ? kErrValueTooLarge : 0;
}

int TOGrNumericTable::CheckPositions(const DUnsigned& positions)
{
    const int n = positions.GetValue();
    return n < 1 ? kErrValueTooSmall : n > GetPositionLimit() ? kErrValueTooLarge : 0;
}

int TOGrNumericTable::CheckStartIO(const DIOValue& io)
{
    if (const int code = ValidateWordIO(io))
        return code;
    // An address that is not set passes, since it has no datatype to judge.
    return !IsIOSet(io) || IsSingleWordDatatype(io) ? 0 : kErrIONotWord;
}

int TOGrNumericTable::IsSingleWordDatatype(const DIOValue& io)
{
    // The helper answers with an error code, where 0 means the datatype fits, so the result is
    // turned into a yes or no.
    return CheckSingleWordDatatype(GetTerminal(), io) == 0 ? 1 : 0;
}

int TOGrNumericTable::DirectionToCode(int direction) { return direction == DGrNumericTable::Horizontal ? 1 : 0; }

int TOGrNumericTable::DirectionFromCode(int code)
{
    return code != 0 ? DGrNumericTable::Horizontal : DGrNumericTable::Vertical;
}

void TOGrNumericTable::SetDefaults(DGrNumericTable* o)
{
    Terminal* t = GetTerminal();
    o->SetX(0);
    o->SetY(0);
    CString ignored;
    o->m_StartIO.AssignText(ignored, "");
    SetNumberDefaults(o);
    o->m_TableFrame.SetValue(DFFrame::Raised);
    o->m_ItemFrame.SetValue(DFFrame::Raised);
    // Without a terminal the two colours keep the values they had.
    if (t) {
        o->m_TextColor.SetValue(t->GetDefaultColor2());
        o->m_BgColor.SetValue(t->GetDefaultColor1());
    }
    o->m_SecurityLevel.SetValue(0);
    SetFontNumber(o->m_Font, 1);
    o->m_Rows.SetValue(2);
    o->m_Columns.SetValue(2);
    o->m_Direction.SetValue(DGrNumericTable::Horizontal);
}

int TOGrNumericTable::GetWidth(const DGrNumericTable* o)
{
    const long long columns = o->m_Columns.GetValue(), n = o->GetCharCount();
    const long long frame = o->m_TableFrame.GetValue() != 0 ? 10 : 0;
    if (o->m_Font.IsResizable()) {
        // The font's size stands for the whole table, so it is returned without multiplying by the
        // columns; FitRect and Decode also give SetResizableSize the size of the whole table.
        if (!hasFreeCell(o->m_Font))
            return numericTableExtent(o->m_Font.GetCellWidth());
        // With no size given, 8 pixels a character are assumed rather than the least 5. Two
        // columns of 4 characters give 64 + 8 = 72, or 102 with a table frame. The frame value
        // serves only as a flag here.
        return numericTableExtent(columns * n * 8 + columns * 4 + (frame ? columns * 10 + 10 : 0));
    }
    int left, top, right, bottom;
    GetCellBox(o->m_Font, int(n), o->m_ItemFrame.GetValue() != 0, left, top, right, bottom);
    // With left 2, right 41 and 3 columns this gives 43*3 + 2 = 131, or 141 with a table frame,
    // which counts once for the table and not for each column.
    return numericTableExtent(columns * (right - left + 4LL) + left + frame);
}

int TOGrNumericTable::GetHeight(const DGrNumericTable* o)
{
    const long long rows = o->m_Rows.GetValue();
    const long long frame = o->m_TableFrame.GetValue() != 0 ? 10 : 0;
    if (o->m_Font.IsResizable()) {
        // The cell width alone decides whether a size was given, so the height is used or ignored
        // together with it.
        if (!hasFreeCell(o->m_Font))
            return numericTableExtent(o->m_Font.GetCellHeight());
        // Two rows give 16 + 8 = 24, or 54 with a table frame.
        return numericTableExtent(rows * 8 + rows * 4 + (frame ? rows * 10 + 10 : 0));
    }
    int left, top, right, bottom;
    GetCellBox(o->m_Font, o->GetCharCount(), o->m_ItemFrame.GetValue() != 0, left, top, right, bottom);
    return numericTableExtent(rows * (bottom - top + 4LL) + top + frame);
}

void TOGrNumericTable::FitRect(DGrNumericTable* o, const DRect& r)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t), H = ModelDisplayHeight(t);
    o->SetX(r.left);
    o->SetY(r.top);
    if (t && t->SupportsResizableFonts() && o->m_Font.IsResizable()) {
        const long long columns = o->m_Columns.GetValue(), rows = o->m_Rows.GetValue(), n = o->GetCharCount();
        const bool framed = o->m_TableFrame.GetValue() != 0;
        // These sums match the ones in Verify and must change with them, otherwise a table fitted
        // here could be judged by a different least size.
        const int leastWidth = numericTableExtent(columns * n * 5 + columns * 4 + (framed ? columns * 10 + 10 : 0));
        const int leastHeight = numericTableExtent(rows * 5 + rows * 4 + (framed ? rows * 10 + 10 : 0));
        // The least size is applied last and wins over both the rectangle and the display. On a
        // display 320 wide with a least width of 72, a rectangle of 50 gives 72 and one of 400
        // gives 320. A least width above 320 is kept, and Verify then reports it.
        const int width = std::max(std::min(r.Width(), W), leastWidth);
        const int height = std::max(std::min(r.Height(), H), leastHeight);
        o->m_Font.SetResizableSize(unsigned(width), unsigned(height));
    } else {
        // The fixed sizes from the largest down.
        for (int n = o->m_Font.DFFixedFont::GetSizeCount() - 1; n >= 0; --n) {
            DFFont candidate;
            candidate.CopyFrom(o->m_Font);
            candidate.SetSize(o->m_Font.DFFixedFont::GetSizeName(n));
            // Without a terminal no size can be accepted, and the font stays as it was.
            if (!t || t->ValidateFont(candidate) != 0)
                continue;
            // The candidate is stored before measuring because GetWidth and GetHeight read the
            // font from the object. If no size fits, the last one the terminal accepted, the
            // lowest in the list, remains in place.
            o->m_Font.CopyFrom(candidate);
            const int width = GetWidth(o);
            if (width <= r.Width() && GetHeight(o) <= r.Height() && width <= W)
                break;
        }
    }
    // This comes last because moving the table inside needs its final size.
    MoveDrawRectIntoDisplay(t, o);
}

// ----- TOGrNumericTable_K600

void TOGrNumericTable_K600::MeasureCell(const DGrNumericTable* o, int left, int top, int& right, int& bottom) const
{
    GetTextBoxMeasure().MeasureTextA(left, top, right, bottom, GetFontNumber(o->m_Font), o->GetCharCount(), 1,
                                     o->m_ItemFrame.GetValue() != 0);
}

int TOGrNumericTable_K600::GetWidth(const DGrNumericTable* o)
{
    // Only fixed fonts are measured with library A; a resizable font follows the base class's
    // rules.
    if (o->m_Font.IsResizable())
        return TOGrNumericTable::GetWidth(o);
    int right = 0, bottom = 0;
    MeasureCell(o, 1, 0, right, bottom);
    // The measurement started at 1, so the right edge already includes that offset. A right edge
    // of 40 with 3 columns gives 43*3 + 1 = 130, or 140 with a table frame.
    return numericTableExtent((right + 3LL) * o->m_Columns.GetValue() + 1 + (o->m_TableFrame.GetValue() != 0 ? 10 : 0));
}

int TOGrNumericTable_K600::GetHeight(const DGrNumericTable* o)
{
    if (o->m_Font.IsResizable())
        return TOGrNumericTable::GetHeight(o);
    int right = 0, bottom = 0;
    // Here the start of 1 is in the vertical direction, and the right edge is not used. A bottom
    // of 16 with 2 rows gives 19*2 + 1 = 39.
    MeasureCell(o, 0, 1, right, bottom);
    return numericTableExtent((bottom + 3LL) * o->m_Rows.GetValue() + 1 + (o->m_TableFrame.GetValue() != 0 ? 10 : 0));
}

void TOGrNumericTable_K600::Draw(DGrNumericTable* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int x = o->GetX(), y = o->GetY();
    // This call takes the offset before the gain, the reverse of the base class's call, and has no
    // minimum, maximum or colours. The far corner is inclusive: X 10 with a width of 130 ends at
    // 139.
    d->DrawNumericTableA(x, y, GetFontNumber(o->m_Font), o->m_Positions.GetValue(), o->m_Decimals.GetValue(),
                         o->m_ZeroFill.GetValue(), IsCentred(o->m_Adjust), float(o->m_Offset.GetValue()),
                         float(o->m_Gain.GetValue()), o->m_ItemFrame.GetValue(), o->m_Columns.GetValue(),
                         o->m_Rows.GetValue(), DirectionToCode(o->m_Direction.GetValue()), o->m_TableFrame.GetValue(),
                         x + GetWidth(o) - 1, y + GetHeight(o) - 1, o->m_Font.GetStyleByte());
}
