/*
 * Checks, sizes, writes, reads and previews a library text object according to the current
 * terminal model. Virtual questions such as IsStartIndexSupported and IsRightAdjustAllowed steer
 * these steps, so a model class can change an answer without a record routine of its own. Encode
 * and Decode match fields by order alone and must therefore visit them in the same sequence under
 * the same conditions. SetDefaults supplies starting values, and the colour class at the end
 * replaces only those and the preview.
 */
#include "encoders/TOGrLibText.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/TOGrBases.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/DIOValue.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/LibraryTextChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAscii.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

TOGrLibText* GetCurrentGrLibTextEncoder() { return CurrentEncoder<TOGrLibText>(&Terminal::GetGrLibTextEncoder); }

// Write and Read, the overrides declared in the class, get their bodies from this macro, which is
// handed Encode and Decode as the typed routines.
IMPLEMENT_RECORD_IO(TOGrLibText, DGrLibText, Encode, Decode)

int TOGrLibText::GetSize(const DBase* object)
{
    return SizeByDifference<DGrLibText>(GetTerminal(), object,
                                        [this](DifferenceSize& size, const DGrLibText& o, const DGrLibText& fresh) {
                                            // The number after a pair of values is that field's
                                            // cost, and the last argument, where present, says
                                            // whether the model has the field. On a model with the
                                            // index range, a message that differs in both indexes
                                            // gains 3 + 3 = 6.
                                            size.Position(o, fresh)
                                                .Address(o.m_IO, fresh.m_IO)
                                                .Differs(o.m_No, fresh.m_No, 3)
                                                .Values(o, fresh, &DGrLibText::m_Positions)
                                                .FontSize(o.m_Font, fresh.m_Font)
                                                .Values(o, fresh, &DGrLibText::m_Adjust, &DGrLibText::m_Frame)
                                                .Differs(o.m_BgColor, fresh.m_BgColor, 2, IsBgColorSupported())
                                                .Differs(o.m_TextColor, fresh.m_TextColor, 2, IsTextColorSupported())
                                                .Differs(o.m_StartIndex, fresh.m_StartIndex, 3, IsStartIndexSupported())
                                                .Differs(o.m_EndIndex, fresh.m_EndIndex, 3, IsEndIndexSupported())
                                                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                                                .ResizableFont(o, fresh)
                                                .Dynamics(o);
                                        });
}

int TOGrLibText::CheckAdjust(const DEnumerated& adjust) { return CheckTextAdjust(adjust, IsRightAdjustAllowed()); }

int TOGrLibText::Verify(DGrLibText* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(), [&] { return CheckTextColor(o->m_TextColor); })
        .Step(o->m_Frame, IsFrameSupported(), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_No, IsFieldApplicable(&o->m_No), [&] { return CheckLibraryTable(o->m_No); })
        .Step(o->m_Positions, IsPositionsSupported(), [&] { return CheckPositions(o->m_Positions); })
        .Step(o->m_StartIndex, IsStartIndexSupported(), [&] { return CheckStartIndex(o->m_StartIndex); })
        .Step(o->m_EndIndex, IsEndIndexSupported(), [&] { return CheckEndIndex(o->m_EndIndex); })
        .Step(o->m_Adjust, 1, [&] { return CheckAdjust(o->m_Adjust); });
    // Both values are widened to 64 bits so that the subtraction below cannot overflow, whatever
    // the two fields hold.
    const int64_t start = o->m_StartIndex.GetValue(), end = o->m_EndIndex.GetValue();
    // This check needs both indexes, so it follows their single checks. It runs on every model,
    // and the default range 0 to 0 passes. Both ends count: 100 to 163 differs by 63 and gives 64
    // numbers, which is accepted, while 100 to 164 differs by 64 and is refused.
    check.Step(o->m_StartIndex, 1, [&] {
        return start > end ? kErrMinNotBelowMax : end - start > 63 ? kErrValueOutOfRange : 0;
    });
    return check.Code();
}

int TOGrLibText::CheckEndIndex(const DUnsigned& index)
{
    // The cast lets one comparison catch both ends: -1 becomes 4294967295 and is refused as too
    // large, just like 65536.
    return unsigned(index.GetValue()) > 65535u ? kErrValueTooLarge : 0;
}

int TOGrLibText::CheckStartIndex(const DUnsigned& index)
{
    return unsigned(index.GetValue()) > 65535u ? kErrValueTooLarge : 0;
}

int TOGrLibText::GetMaxPositions() { return LibraryTextMaxPositions(GetTerminal()); }

int TOGrLibText::CheckPositions(const DUnsigned& positions)
{
    // The limit comes through the virtual GetMaxPositions, so a model class can change it without
    // replacing this check.
    return CheckLibraryTextPositions(positions, GetMaxPositions());
}

int TOGrLibText::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrLibText::CheckLibraryTable(const DUnsigned& number) { return CheckLibraryTableNumber(number); }

int TOGrLibText::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

// Positions, colours, security level and the block's placement are not touched here, so they keep
// whatever the object already holds.
void TOGrLibText::SetDefaults(DGrLibText* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Adjust.SetValue(DFTextAdjust::Center);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    o->m_No.SetValue(0);
    SetFontNumber(o->m_Font, 1);
    o->m_StartIndex.SetValue(0);
    o->m_EndIndex.SetValue(0);
}

// Returns 0 at the first write that fails. Fields written before that are not taken back, so a
// message from a failed call holds only part of a record.
int TOGrLibText::Encode(TransferMessage* m, DGrLibText* o)
{
    Terminal* t = GetTerminal();
    if (!t || !WritePosition(m, *o) || !WriteAddress(m, o->m_IO) || !m->WriteInt(o->m_No.GetValue()) ||
        !m->WriteInt(o->m_Positions.GetValue()) || !WriteFont(m, o->m_Font) || !WriteAdjust(m, o->m_Adjust) ||
        !WriteValue(m, o->m_Frame))
        return 0;
    // The colours travel as a group, decided by the terminal's IsColor. Decode asks the same
    // question, and if the two disagreed, every later field would be read from the wrong place.
    if (!WriteTextColors(m, o->m_BgColor, o->m_TextColor, t->IsColor()))
        return 0;
    if (IsSecurityLevelSupported() && !m->WriteInt(o->m_SecurityLevel.GetValue()))
        return 0;
    if (IsStartIndexSupported() && !m->WriteUInt(uint32_t(o->m_StartIndex.GetValue())))
        return 0;
    if (IsEndIndexSupported() && !m->WriteUInt(uint32_t(o->m_EndIndex.GetValue())))
        return 0;
    return WriteTextRecordEnd(m, *o, t);
}

int TOGrLibText::Decode(TransferMessage* m, DGrLibText* o)
{
    Terminal* t = GetTerminal();
    // One reader serves the whole record, since each read continues where the previous one ended.
    KeepingReader r(m);
    ReadPosition(r, *o);
    ReadAddress(r, o->m_IO);
    int v = 0;
    ReadNumbersInto(r, o->m_No, o->m_Positions);
    ReadFont(r, o->m_Font);
    ReadAdjust(r, o->m_Adjust);
    ReadValue(r, o->m_Frame);
    // Encode gives up without a terminal, but reading goes on and treats the record as one without
    // colours.
    ReadTextColors(r, o->m_BgColor, o->m_TextColor, t && t->IsColor());
    // The support question stands first so that a model without the field consumes nothing from
    // the record. When Number reports no value, v is not used and the object keeps its own level.
    if (IsSecurityLevelSupported() && r.Number(v))
        o->m_SecurityLevel.SetValue(v);
    if (IsStartIndexSupported() && r.Number(v))
        o->m_StartIndex.SetValue(v);
    if (IsEndIndexSupported() && r.Number(v))
        o->m_EndIndex.SetValue(v);
    ReadTextRecordEnd(r, *o);
    return 1;
}

void TOGrLibText::Draw(DGrLibText* o)
{
    // Without a drawing nothing is painted. The last two arguments are the inclusive right and
    // bottom edges: a block at X 10 with width 100 ends at 10 + 100 - 1 = 109.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawLibTextA(o->GetX(), o->GetY(), o->m_No.GetValue(), o->m_Positions.GetValue(), GetFontNumber(o->m_Font),
                        o->m_Font.GetSizeText().c_str(), o->m_Frame.GetValue(), AdjustToCode(o->m_Adjust.GetValue(), 1),
                        o->GetX() + o->GetWidth() - 1, o->GetY() + o->GetHeight() - 1);
}

// ----- TOGrLibText_K700_120z

void TOGrLibText_K700_120z::SetDefaults(DGrLibText* o)
{
    // The base defaults have to come first, because they set the frame to NoFrame and would undo
    // the value given below.
    TOGrLibText::SetDefaults(o);
    // The default colours belong to the terminal; without one the object keeps the colours it has.
    if (Terminal* t = GetTerminal()) {
        o->m_TextColor.SetValue(t->GetDefaultColor2());
        o->m_BgColor.SetValue(t->GetDefaultColor1());
    }
    o->m_Frame.SetValue(1);
}

void TOGrLibText_K700_120z::Draw(DGrLibText* o)
{
    // Unlike the base preview, this one passes both colours and the font's style byte, and it
    // leaves out the font's size text.
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawLibTextAC(o->GetX(), o->GetY(), o->m_No.GetValue(), o->m_Positions.GetValue(), GetFontNumber(o->m_Font),
                         o->m_Frame.GetValue(), AdjustToCode(o->m_Adjust.GetValue(), 1), PreviewColor(o->m_BgColor),
                         PreviewColor(o->m_TextColor), o->GetX() + o->GetWidth() - 1, o->GetY() + o->GetHeight() - 1,
                         o->m_Font.GetStyleByte());
}
