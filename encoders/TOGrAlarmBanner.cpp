#include "encoders/TOGrAlarmBanner.h"

#include "docmodel/DocumentContext.h"
#include "encoders/TOTxObject.h"
#include "project/DAlarmGroup.h"
#include "project/SetupLookups.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "terminals/Terminal.h"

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
        failed(CheckFont(o->m_Font), o->m_Font) ||
        (IsBgColorSupported() && failed(CheckBgColor(o->m_BgColor), o->m_BgColor)) ||
        (t && t->GetSecurityLevelField() && failed(t->ValidateSecurityLevel(o->m_SecurityLevel), o->m_SecurityLevel)) ||
        (IsFrameSupported() && failed(CheckFrame(o->m_Frame), o->m_Frame)) ||
        (IsGroupNameSupported() && failed(CheckGroupName(o->m_GroupName), o->m_GroupName)))
        return code;
    return 0;
}
