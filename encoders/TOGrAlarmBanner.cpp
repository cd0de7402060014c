#include "encoders/TOGrAlarmBanner.h"

#include "docmodel/DocumentContext.h"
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
    DocumentContext* context = GetDocumentContext();
    const bool unicode = context && context->UseUnicodeTexts();
    if (unicode ? name.GetWText().IsEmpty() : name.GetText().IsEmpty())
        return 0;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    const DAlarmGroup* found = nullptr;
    if (groups && unicode) {
        found = groups->FindGroupW(name.GetWText());
    } else if (groups) {
        for (int i = 0; !found && groups->GetGroupAt(i); ++i)
            if (groups->GetGroupAt(i)->m_GroupName.GetText() == name.GetText())
                found = groups->GetGroupAt(i);
    }
    if (!found)
        return 1065;
    if (unicode) {
        const CStringW& text = name.GetWText();
        for (int i = 0; i < text.GetLength(); ++i)
            if (text[i] < 33)
                return 1043;
    } else {
        const CString& text = name.GetText();
        for (int i = 0; i < text.GetLength(); ++i)
            if (static_cast<unsigned char>(text[i]) < 33)
                return 1043;
    }
    return 0;
}

int TOGrAlarmBanner::CheckFont(const DFFont& font)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateFont(font) : 1001;
}

int TOGrAlarmBanner::CheckPositions(unsigned positions)
{
    if (positions == 0)
        return 1003;
    return positions > unsigned(GetMaxPositions()) ? 1004 : 0;
}

int TOGrAlarmBanner::CheckIndex(unsigned index) { return index > 3 ? 1002 : 0; }

int TOGrAlarmBanner::CheckListLineNo(unsigned line) { return line == 0 || line > GetAlarmListLength() ? 1056 : 0; }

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
    offending = nullptr;
    int code = 0;
    auto failed = [&](int c, const DDataField& field) {
        if (!IsCheckError(c))
            return false;
        code = c;
        offending = &field;
        return true;
    };
    Terminal* t = GetTerminal();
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
        return code;
    return 0;
}

// ----- record and preview

int TOGrAlarmBanner::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAlarmBanner*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrAlarmBanner::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAlarmBanner*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrAlarmBanner::IndexToCode(int index) { return index >= 1 && index <= 3 ? index * 32 : 0; }

int TOGrAlarmBanner::IndexFromCode(int code, int& index)
{
    index = code == 32 || code == 64 || code == 96 ? code / 32 : 0;
    return 1;
}

int TOGrAlarmBanner::Encode(TransferMessage* m, DGrAlarmBanner* o)
{
    return WritePosition(m, *o) && m->WriteUInt(unsigned(o->m_Positions.GetValue())) &&
                   m->WriteUInt(unsigned(o->m_ListLineNo.GetValue())) &&
                   m->WriteInt(IndexToCode(o->m_Index.GetValue())) && WriteValue(m, o->m_ShowSymbol) &&
                   WriteValue(m, o->m_ShowDayOfWeek) && WriteValue(m, o->m_ShowDate) && WriteValue(m, o->m_ShowTime) &&
                   WriteValue(m, o->m_Ack) && WriteFont(m, o->m_Font)
               ? 1
               : 0;
}

int TOGrAlarmBanner::Decode(TransferMessage* m, DGrAlarmBanner* o)
{
    KeepingReader r(m);
    ReadPosition(r, *o);
    int v = 0;
    if (r.Number(v))
        o->m_Positions.SetValue(v);
    if (r.Number(v))
        o->m_ListLineNo.SetValue(v);
    if (r.Number(v)) {
        int index = 0;
        IndexFromCode(v, index);
        o->m_Index.SetValue(index);
    }
    ReadValue(r, o->m_ShowSymbol);
    ReadValue(r, o->m_ShowDayOfWeek);
    ReadValue(r, o->m_ShowDate);
    ReadValue(r, o->m_ShowTime);
    ReadValue(r, o->m_Ack);
    ReadFont(r, o->m_Font);
    return 1;
}

void TOGrAlarmBanner::Draw(DGrAlarmBanner* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawAlarmBannerB(o->GetX(), o->GetY(), GetFontNumber(o->m_Font), o->m_Positions.GetValue());
}
