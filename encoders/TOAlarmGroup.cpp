#include "encoders/TOAlarmGroup.h"

#include "encoders/TOTxObject.h"
#include "project/DAlarmGroup.h"
#include "terminals/Terminal.h"

TOAlarmGroup* GetCurrentAlarmGroupEncoder() { return GetCurrentEncoderOf<TOAlarmGroup>(TOAlarmGroup::kKind); }

int TOAlarmGroup::HasColors()
{
    Terminal* t = GetTerminal();
    return t && t->IsColor() ? 1 : 0;
}

int TOAlarmGroup::ValidateColor(const DFColor& color)
{
    Terminal* t = GetTerminal();
    return t ? t->ValidateColor(color) : 1001;
}

int TOAlarmGroup::ValidateGroupName(const DMultiLangString& name)
{
    const CString& text = name.GetText();
    if (text.GetLength() > GetMaxNameLength())
        return 1015;
    if (text.IsEmpty())
        return 1039;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == '.' || c == '\\')
            return 1043;
    }
    return 0;
}

void TOAlarmGroup::SetDefaults(DAlarmGroup* g)
{
    CString ignored;
    g->m_IOActive.AssignText(ignored, "");
    g->m_IOUnAck.AssignText(ignored, "");
    g->m_IOGrpAck.AssignText(ignored, "");
    g->m_GroupName.SetText("DEFAULT", 0);
    const bool colors = HasColors() != 0;
    auto set = [colors](DFColor& field, int value) { field.SetValue(colors ? value : 65535); };
    set(g->m_ActiveBgColor, 4);
    set(g->m_ActiveFgColor, 15);
    set(g->m_AckBgColor, 4);
    set(g->m_AckFgColor, 14);
    set(g->m_InactiveBgColor, 7);
    set(g->m_InactiveFgColor, 14);
    set(g->m_NormalBgColor, 7);
    set(g->m_NormalFgColor, 0);
}

int TOAlarmGroup::Verify(DAlarmGroup* g, DDataField*& out)
{
    FirstFinding failed(out);
    if (failed(ValidateIOActive(g->m_IOActive), g->m_IOActive) || failed(ValidateIOUnAck(g->m_IOUnAck), g->m_IOUnAck) ||
        failed(ValidateIOGrpAck(g->m_IOGrpAck), g->m_IOGrpAck))
        return failed.Code();
    if (HasColors())
        for (DFColor* color : {&g->m_ActiveBgColor, &g->m_ActiveFgColor, &g->m_AckBgColor, &g->m_AckFgColor,
                               &g->m_InactiveBgColor, &g->m_InactiveFgColor, &g->m_NormalBgColor, &g->m_NormalFgColor})
            if (failed(ValidateColor(*color), *color))
                return failed.Code();
    failed(ValidateGroupName(g->m_GroupName), g->m_GroupName);
    return failed.Code();
}
