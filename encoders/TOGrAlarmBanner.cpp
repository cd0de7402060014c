/*
 * Checks, fills with defaults, writes, reads, sizes and previews the banner that shows a line of
 * the terminal's alarm list. The base class handles the smallest form, and the K-series classes
 * put further fields behind the same head, so WriteHead and ReadHead serve both. Writer and reader
 * have to go through the fields in one order and ask the same support questions, since these
 * decide which optional fields a record has. The banner names its alarm group while the record
 * carries a number: writing looks the number up, reading only keeps it in the banner.
 */
#include "encoders/TOGrAlarmBanner.h"

#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TOGrBases.h"
#include "encoders/TOTxObject.h"
#include "project/DAlarmGroup.h"
#include "project/SetupLookups.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOGrAlarmBanner* GetCurrentAlarmBannerEncoder() { return GetCurrentEncoderOf<TOGrAlarmBanner>(TOGrAlarmBanner::kKind); }

unsigned TOGrAlarmBanner::GetAlarmListLength()
{
    unsigned length = 0;
    return GetAlarmListLengthSetting(length) ? length : 0u;
}

int TOGrAlarmBanner::CheckGroupReference(const DMultiLangString& name)
{
    if (const int code = CheckAlarmGroupReference(name))
        return code;
    // The document decides which form of the name is tested; without a context it is the byte
    // form. Code 33 is the lowest one allowed, so a blank (32) and a tab (9) are refused.
    DocumentContext* context = GetDocumentContext();
    if (context && context->UseUnicodeTexts()) {
        const CStringW& text = name.GetWText();
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] < 33)
                return kErrInvalidCharacter;
    } else {
        // Bytes are compared as unsigned, because a plain char may be signed and a letter above
        // 127 would then count as less than 33.
        const CString& text = name.GetText();
        for (int i = 0; i < text.GetLength(); ++i)
            if (static_cast<unsigned char>(text[i]) < 33)
                return kErrInvalidCharacter;
    }
    return 0;
}

int TOGrAlarmBanner::CheckFont(const DFFont& font)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateFont(font) : kErrAccepted;
}

int TOGrAlarmBanner::CheckPositions(unsigned positions)
{
    if (positions == 0)
        return kErrValueTooSmall;
    // A negative count arrives as a huge unsigned number and is reported as too large: -1 becomes
    // 4294967295.
    return positions > unsigned(GetMaxPositions()) ? kErrValueTooLarge : 0;
}

int TOGrAlarmBanner::CheckIndex(unsigned index) { return index > 3 ? kErrValueOutOfRange : 0; }

int TOGrAlarmBanner::CheckListLineNo(unsigned line)
{
    return line == 0 || line > GetAlarmListLength() ? kErrUndefinedAlarmLine : 0;
}

void TOGrAlarmBanner::SetDefaults(DGrAlarmBanner* o)
{
    o->m_ListLineNo.SetValue(1);
    o->m_Positions.SetValue(30);
    o->m_ShowSymbol.SetValue(0);
    o->m_ShowDayOfWeek.SetValue(0);
    o->m_ShowDate.SetValue(0);
    o->m_ShowTime.SetValue(0);
    o->m_Ack.SetValue(1);
}

int TOGrAlarmBanner::Verify(DGrAlarmBanner* o, const DDataField*& offending)
{
    FirstFinding failed(offending);
    Terminal* t = GetTerminal();
    // The chain of || stops at the first failure, so the order here decides which field is
    // reported when several are wrong. Background, frame and group are checked only where the
    // model has them, the security level only where the terminal has such a field.
    if (failed(CheckListLineNo(unsigned(o->m_ListLineNo.GetValue())), o->m_ListLineNo) ||
        failed(CheckPositions(unsigned(o->m_Positions.GetValue())), o->m_Positions) ||
        failed(CheckShowSymbol(o->m_ShowSymbol), o->m_ShowSymbol) ||
        failed(CheckShowDayOfWeek(o->m_ShowDayOfWeek), o->m_ShowDayOfWeek) ||
        failed(CheckShowDate(o->m_ShowDate), o->m_ShowDate) || failed(CheckShowTime(o->m_ShowTime), o->m_ShowTime) ||
        failed(CheckAck(o->m_Ack), o->m_Ack) || failed(CheckFont(o->m_Font), o->m_Font) ||
        (IsBgColorSupported() && failed(CheckBgColor(o->m_BgColor), o->m_BgColor)) ||
        (t && t->GetSecurityLevelField() && failed(t->ValidateSecurityLevel(o->m_SecurityLevel), o->m_SecurityLevel)) ||
        (IsFrameSupported() && failed(CheckFrame(o->m_Frame), o->m_Frame)) ||
        (IsGroupNameSupported() && failed(CheckGroupName(o->m_GroupName), o->m_GroupName)))
        return failed.Code();
    return 0;
}

// ----- record and preview

IMPLEMENT_RECORD_IO(TOGrAlarmBanner, DGrAlarmBanner, Encode, Decode)

int TOGrAlarmBanner::IndexToCode(int index) { return index >= 1 && index <= 3 ? index * 32 : 0; }

int TOGrAlarmBanner::IndexFromCode(int code, int& index)
{
    // Only the three exact codes are divided; 48 would otherwise come out as 1 and not as 0.
    index = code == 32 || code == 64 || code == 96 ? code / 32 : 0;
    return 1;
}

int TOGrAlarmBanner::WriteHead(TransferMessage* m, DGrAlarmBanner* o)
{
    return WritePosition(m, *o) && WriteUnsignedFields(m, o->m_Positions, o->m_ListLineNo) &&
                   m->WriteInt(IndexToCode(o->m_Index.GetValue())) && WriteValue(m, o->m_ShowSymbol) &&
                   WriteValue(m, o->m_ShowDayOfWeek) && WriteValue(m, o->m_ShowDate) && WriteValue(m, o->m_ShowTime) &&
                   WriteValue(m, o->m_Ack) && WriteFont(m, o->m_Font)
               ? 1
               : 0;
}

void TOGrAlarmBanner::ReadHead(KeepingReader& r, DGrAlarmBanner* o, bool indexZero)
{
    ReadPosition(r, *o);
    ReadNumbersInto(r, o->m_Positions, o->m_ListLineNo);
    int v = 0, index = 0;
    // Tells an empty field from a code of 0. A code of 0 sets index 0 in both forms; without a
    // code the object's index stays as it is unless indexZero is set.
    const bool sent = r.Number(v);
    if (sent)
        IndexFromCode(v, index);
    if (sent || indexZero)
        o->m_Index.SetValue(index);
    ReadValue(r, o->m_ShowSymbol);
    ReadValue(r, o->m_ShowDayOfWeek);
    ReadValue(r, o->m_ShowDate);
    ReadValue(r, o->m_ShowTime);
    ReadValue(r, o->m_Ack);
    ReadFont(r, o->m_Font);
}

int TOGrAlarmBanner::Encode(TransferMessage* m, DGrAlarmBanner* o) { return WriteHead(m, o); }

int TOGrAlarmBanner::Decode(TransferMessage* m, DGrAlarmBanner* o)
{
    KeepingReader r(m);
    ReadHead(r, o, false);
    return 1;
}

void TOGrAlarmBanner::Draw(DGrAlarmBanner* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawAlarmBannerB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue());
}

// ----- the K series

int TOGrAlarmBanner_K700::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

int TOGrAlarmBanner_K700::CheckPositions(unsigned positions)
{
    // The cast back to a signed number lets a negative count be reported as too small: a stored -1
    // comes in as 4294967295 and is -1 again here, where the base check would call it too large.
    const int value = int(positions);
    if (value > GetMaxPositions())
        return kErrValueTooLarge;
    return value <= 0 ? kErrValueTooSmall : 0;
}

int TOGrAlarmBanner_K700::CheckIndex(unsigned index) { return int(index) > 8 ? kErrValueOutOfRange : 0; }

int TOGrAlarmBanner_K700::CheckListLineNo(unsigned) { return GetAlarmListLength() != 0 ? 0 : kErrUndefinedAlarmLine; }

void TOGrAlarmBanner_K700::SetDefaults(DGrAlarmBanner* o)
{
    TOGrAlarmBanner::SetDefaults(o);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_BgColor.SetValue(15);
    o->m_GroupName.ClearText();
    o->m_SecurityLevel.SetValue(0);
    SetFontNumber(o->m_Font, 1);
    o->SetX(0);
    o->SetY(0);
    // Replaces the 30 of the base defaults. A display 640 pixels wide starts with 70, one of
    // exactly 600 stays at 30.
    o->m_Positions.SetValue(ModelDisplayWidth(GetTerminal()) > 600 ? 70 : 30);
}

void TOGrAlarmBanner_K300::SetDefaults(DGrAlarmBanner* o)
{
    TOGrAlarmBanner_K700::SetDefaults(o);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

int TOGrAlarmBanner_K700::IndexToCode(int index) { return index * 16; }

int TOGrAlarmBanner_K700::IndexFromCode(int code, int& index)
{
    // The lower four bits are dropped, so 48 and 50 both give index 3.
    index = int(unsigned(code) / 16);
    return 1;
}

int TOGrAlarmBanner_K700::GroupNumber(const DGrAlarmBanner& o)
{
    const CString& name = o.m_GroupName.GetText();
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    const DAlarmGroup* found = name.IsEmpty() || !groups ? nullptr : groups->FindGroup(name);
    // FindGroup yields the group itself but the record needs its place, so the container is walked
    // until the same pointer turns up; a null from GetGroupAt ends the walk. The third group gives
    // 3, and 0 stays free for no group.
    for (int i = 0; found && groups->GetGroupAt(i); ++i)
        if (groups->GetGroupAt(i) == found)
            return i + 1;
    return 0;
}

int TOGrAlarmBanner_K700::WriteK(TransferMessage* m, DGrAlarmBanner* o, bool mono)
{
    Terminal* t = GetTerminal();
    // Head and frame are common to both forms. What follows depends on mono and on the model, and
    // ReadK has to take the same branches in the same order.
    if (!(WriteHead(m, o) && WriteValue(m, o->m_Frame)))
        return 0;
    if (!mono && !m->WriteUInt(uint32_t(o->m_BgColor.GetValue())))
        return 0;
    // The monochrome models take "ALL" as every group.
    const int group = mono && o->m_GroupName.GetText() == "ALL" ? 0 : GroupNumber(*o);
    if (!(m->WriteInt(group) && m->WriteUInt(uint32_t(o->m_SecurityLevel.GetValue()))))
        return 0;
    // The monochrome form has this flag here, before the text edges; the colour form sends it
    // after the object id. A model with the flag therefore writes it in one of the two places, not
    // in both.
    if (mono && IsShowActiveOnlySupported() && !WriteValue(m, o->m_ShowActiveOnly))
        return 0;
    if (t->SupportsResizableFonts() && !WriteTextEdges(m, *o))
        return 0;
    if (!m->WriteUInt(uint32_t(o->m_ObjectId.GetValue())))
        return 0;
    return (mono || !IsShowActiveOnlySupported() || WriteValue(m, o->m_ShowActiveOnly)) &&
                   (!IsShowRepeatCountSupported() || WriteValue(m, o->m_ShowRepeatCount)) &&
                   (!IsSortDescendingSupported() || WriteValue(m, o->m_SortDescending))
               ? 1
               : 0;
}

int TOGrAlarmBanner_K700::ReadK(TransferMessage* m, DGrAlarmBanner* o, bool mono)
{
    // Defaults first, so that an empty field ends with a known value. SetDefaults leaves the index
    // alone, which is why ReadHead is told to set 0 when the code is missing.
    SetDefaults(o);
    KeepingReader r(m);
    ReadHead(r, o, true);
    ReadValue(r, o->m_Frame);
    int v = 0;
    // mono is tested before the read, so a monochrome record, which has no background, does not
    // lose its group number to this line.
    if (!mono && r.Number(v))
        o->m_BgColor.SetValue(v);
    int group = 0;
    r.Number(group);
    // Only the number is kept; m_GroupName stays empty, as SetDefaults left it.
    o->m_receivedGroupNumber = uint32_t(group);
    ReadNumberInto(r, o->m_SecurityLevel);
    if (mono && IsShowActiveOnlySupported())
        ReadValue(r, o->m_ShowActiveOnly);
    ReadTextRecordEnd(r, *o);
    if (!mono && IsShowActiveOnlySupported())
        ReadValue(r, o->m_ShowActiveOnly);
    if (IsShowRepeatCountSupported())
        ReadValue(r, o->m_ShowRepeatCount);
    if (IsSortDescendingSupported())
        ReadValue(r, o->m_SortDescending);
    return 1;
}

int TOGrAlarmBanner_K700::Encode(TransferMessage* m, DGrAlarmBanner* o) { return WriteK(m, o, Monochrome()); }
int TOGrAlarmBanner_K700::Decode(TransferMessage* m, DGrAlarmBanner* o) { return ReadK(m, o, Monochrome()); }

int TOGrAlarmBanner_K700::GetSize(const DBase* object)
{
    // Compared with a banner as this encoder makes a new one.
    return SizeByDifference<DGrAlarmBanner>(
        GetTerminal(), object, [this](DGrAlarmBanner& fresh) { SetDefaults(&fresh); },
        [this](DifferenceSize& size, const DGrAlarmBanner& o, const DGrAlarmBanner& fresh) {
            // The banner is compared with one filled by this encoder's SetDefaults, so changing a
            // default there changes the sizes too. The number given to Differs and Add is what a
            // difference costs, and the support answers leave out fields the model lacks. Dynamics
            // looks at the banner alone.
            size.Position(o, fresh)
                .Value(o.m_Positions.GetValue(), fresh.m_Positions.GetValue())
                .Differs(o.m_ListLineNo, fresh.m_ListLineNo, 3)
                .Values(o, fresh, &DGrAlarmBanner::m_Index, &DGrAlarmBanner::m_Frame)
                .Font(o.m_Font, fresh.m_Font)
                .Values(o, fresh, &DGrAlarmBanner::m_ShowSymbol, &DGrAlarmBanner::m_ShowDayOfWeek,
                        &DGrAlarmBanner::m_ShowDate, &DGrAlarmBanner::m_ShowTime, &DGrAlarmBanner::m_Ack)
                .Add(!o.m_GroupName.EqualsText(fresh.m_GroupName.GetText()), 2)
                .Color(IsBgColorSupported(), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .SecurityLevel(o.m_SecurityLevel, fresh.m_SecurityLevel)
                .ResizableFont(o, fresh)
                .Dynamics(o)
                .Differs(o.m_ShowActiveOnly, fresh.m_ShowActiveOnly, 2, IsShowActiveOnlySupported())
                .Differs(o.m_ShowRepeatCount, fresh.m_ShowRepeatCount, 2, IsShowRepeatCountSupported());
            // SortDescending is sent where it is switched on, but takes no
            // part in the size.
        });
}

void TOGrAlarmBanner_K700::Draw(DGrAlarmBanner* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const int font = GetFontNumber(o->m_Font);
    // Both edges are inclusive: a banner at X 10 with a width of 100 ends at 109.
    const int right = o->GetX() + o->GetWidth() - 1, bottom = o->GetY() + o->GetHeight() - 1;
    if (Monochrome())
        d->DrawAlarmBannerA(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), o->m_Frame.GetValue(), right, bottom,
                            o->m_Font.GetStyleByte());
    else
        d->DrawAlarmBannerAC(o->GetX(), o->GetY(), font, o->m_Positions.GetValue(), o->m_Frame.GetValue(),
                             PreviewColor(o->m_BgColor), right, bottom, o->m_Font.GetStyleByte());
}
