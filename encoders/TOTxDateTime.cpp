#include "encoders/TOTxDateTime.h"

#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxJump.h"
#include "transfer/TransferMessage.h"

TOTxDateTime* GetCurrentTxDateTimeEncoder() { return GetCurrentEncoderOf<TOTxDateTime>(64); }

TOTxJump* GetCurrentTxJumpEncoder() { return GetCurrentEncoderOf<TOTxJump>(67); }

// ===== date/time

void TOTxDateTime::SetDefaults(DTxDateTime* o)
{
    o->m_Weekday.SetValue(0);
    o->m_Time.SetValue(1);
    o->m_Date.SetValue(0);
    o->m_Man.SetValue(0);
    o->m_SecurityLevel.SetValue(0);
}

int TOTxDateTime::Verify(DTxDateTime* o, DDataField*& out)
{
    out = nullptr;
    int code = 0;
    for (DDataField* flag : {static_cast<DDataField*>(&o->m_Weekday), static_cast<DDataField*>(&o->m_Time),
                             static_cast<DDataField*>(&o->m_Date), static_cast<DDataField*>(&o->m_Man)}) {
        if ((code = DefaultFalseQuery(o))) {
            out = flag;
            return code;
        }
    }
    if (IsSecurityLevelApplicable() && (code = DefaultFalseQuery(o))) {
        out = &o->m_SecurityLevel;
        return code;
    }
    if (!o->m_Weekday.GetValue() && !o->m_Time.GetValue() && !o->m_Date.GetValue())
        return 1017;
    return 0;
}

int TOTxDateTime::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxDateTime*>(object);
    if (!o)
        return 0;
    return m->WriteString(YesNoText(o->m_Weekday)) && m->WriteString(YesNoText(o->m_Date)) &&
                   m->WriteString(YesNoText(o->m_Time)) && m->WriteString(YesNoText(o->m_Man))
               ? 1
               : 0;
}

int TOTxDateTime::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxDateTime*>(object);
    if (!o)
        return 0;
    for (DBoolean* flag : {static_cast<DBoolean*>(&o->m_Weekday), static_cast<DBoolean*>(&o->m_Date),
                           static_cast<DBoolean*>(&o->m_Time), static_cast<DBoolean*>(&o->m_Man)}) {
        CString text;
        m->ReadString(text);
        flag->SetValue(IsYesText(text));
    }
    return 1;
}

// ===== jump

void TOTxJump::SetDefaults(DTxJump* o) { o->m_BlockNo.SetValue(0); }

int TOTxJump::Verify(DTxJump* o, DDataField*& out)
{
    const int code = CheckBlockNo(o->m_BlockNo);
    out = code ? &o->m_BlockNo : nullptr;
    return code;
}

int TOTxJump::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxJump*>(object);
    return o && m->WriteInt(o->m_BlockNo.GetValue()) ? 1 : 0;
}

int TOTxJump::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxJump*>(object);
    if (!o)
        return 0;
    uint32_t number = 0;
    m->ReadUInt(number);
    o->m_BlockNo.SetValue(int(number));
    return 1;
}
