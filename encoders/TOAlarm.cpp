#include "encoders/TOAlarm.h"

#include "encoders/TOTxObject.h"
#include "project/DAlarm.h"

TOAlarm* GetCurrentAlarmEncoder() { return GetCurrentEncoderOf<TOAlarm>(TOAlarm::kKind); }

void TOAlarm::SetDefaults(DAlarm* a)
{
    CString ignored;
    a->m_IOActive.AssignText(ignored, "");
    a->m_IOAck.AssignText(ignored, "");
    a->m_Text.SetText("");
    a->m_Printer.SetValue(0);
    a->m_Acknowledge.SetValue(1);
    a->m_History.SetValue(1);
    a->m_AckIOReset.SetValue(0);
    a->m_GroupName.SetText(CString(), 0);
    a->m_BlockNo.SetValue(0);
    a->m_AlarmOnFalling.SetValue(0);
}

int TOAlarm::ValidateText(const CString& text)
{
    if (text.GetLength() > GetMaxTextLength())
        return 1015;
    if (text.IsEmpty())
        return 1039;
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            return 1043;
    return 0;
}

int TOAlarm::ValidateCondition(int condition, const DIOValue& io)
{
    const int digital = IsDigitalIO(io), analog = IsAnalogIO(io);
    if (condition != 0 && digital && !analog)
        return 1005;
    if (condition == 0 && analog && !digital)
        return 1039;
    return 0;
}

int TOAlarm::ValidateConditionValue(const CString& value, const DIOValue& io)
{
    const int digital = IsDigitalIO(io), analog = IsAnalogIO(io);
    if (!value.IsEmpty() && digital && !analog)
        return 1005;
    if (value.IsEmpty() && analog && !digital)
        return 1039;
    return 0;
}

int TOAlarm::Verify(DAlarm* a, DDataField*& out)
{
    out = nullptr;
    // A finding ends the check with its field; 1001 ends it without one.
    int code = 0;
    auto failed = [&](int c, DDataField& field) {
        code = c;
        if (c == 1001) {
            code = 0;
            return true;
        }
        if (c)
            out = &field;
        return c != 0;
    };
    if (failed(ValidateIOActive(a->m_IOActive), a->m_IOActive) ||
        failed(ValidateText(a->m_Text.GetString()), a->m_Text) ||
        failed(a->UpdateLength() > unsigned(GetMaxTextLength()) ? 1015 : 0, a->m_Text) ||
        failed(ValidateToPrinter(a->m_Printer.GetValue()), a->m_Printer) ||
        failed(ValidateAcknowledge(a->m_Acknowledge.GetValue()), a->m_Acknowledge) ||
        failed(ValidateHistory(a->m_History.GetValue()), a->m_History) ||
        failed(ValidateAckIOReset(a->m_AckIOReset.GetValue()), a->m_AckIOReset) ||
        failed(ValidateIOAck(a->m_IOAck), a->m_IOAck) || failed(ValidateGroupName(a->m_GroupName), a->m_GroupName) ||
        failed(ValidateBlockNo(unsigned(a->m_BlockNo.GetValue())), a->m_BlockNo))
        return code;
    if (HasRemoteAck() && failed(ValidateIORemoteAck(a->m_IORemoteAck), a->m_IORemoteAck))
        return code;
    if (HasMailTo() && failed(ValidateMailTo(a->m_MailTo.GetString()), a->m_MailTo))
        return code;
    if (failed(ValidateCondition(a->m_Condition.GetValue(), a->m_IOActive), a->m_Condition) ||
        failed(ValidateConditionValue(a->m_ConditionValue.GetString(), a->m_IOActive), a->m_ConditionValue))
        return code;
    return 0;
}
