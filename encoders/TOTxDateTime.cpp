/*
 * Sets the defaults, the checks and the records of the date/time and the jump object. The
 * date/time encoders only list their flags as record entries, while the jump encoders read and
 * write the message themselves, each form building on the one before: the bare block number, then
 * row and column in front of it, then defaults for a number that arrives empty. WriteFields and
 * ReadFields return 1 for success and 0 for failure, and an object of another class is a failure.
 */
#include "encoders/TOTxDateTime.h"

#include "docmodel/ErrorCodes.h"
#include "screenobjects/DTxDateTime.h"
#include "screenobjects/DTxJump.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxDateTime* GetCurrentTxDateTimeEncoder() { return GetCurrentEncoderOf<TOTxDateTime>(64); }

TOTxJump* GetCurrentTxJumpEncoder() { return GetCurrentEncoderOf<TOTxJump>(67); }

// ===== date/time

void TOTxDateTime::SetDefaults(DTxDateTime* o)
{
    o->m_Weekday.SetValue(0);
    // With the time set, a new object passes the last check of Verify.
    o->m_Time.SetValue(1);
    o->m_Date.SetValue(0);
    o->m_Man.SetValue(0);
    o->m_SecurityLevel.SetValue(0);
}

int TOTxDateTime::Verify(DTxDateTime* o, DDataField*& out)
{
    // Cleared first because kErrNoOptionSelected at the end is returned without a field.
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
        return kErrNoOptionSelected;
    return 0;
}

void TOTxDateTime::AddFields(TxRecord& record, DTxDateTime& o)
{
    record.Flag(o.m_Weekday).Flag(o.m_Date).Flag(o.m_Time).Flag(o.m_Man);
}

void TOTxDateTime::Received(DTxObject* object) { static_cast<DTxDateTime*>(object)->UpdateSize(); }

void TOTxDateTime_K700::AddFields(TxRecord& record, DTxDateTime& o)
{
    record.CountedWhereSized()
        .Flag(o.m_Weekday)
        .Flag(o.m_Date)
        .Flag(o.m_Time)
        .Flag(o.m_Man)
        .SecurityLevel(o.m_SecurityLevel, IsSecurityLevelApplicable());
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
    o->m_BlockNo.SetValue(FieldsAsReceived(m).Number());
    return 1;
}

int TOTxJump_90::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    return WritePosition(m, row, col) && TOTxJump::WriteFields(m, object, row, col) ? 1 : 0;
}

int TOTxJump_90::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxJump*>(object);
    uint32_t number = 0;
    // The number goes into a local first, so a failed read leaves the object's block number as it
    // was.
    if (!o || !ReadPosition(m, row, col) || !m->ReadUInt(number))
        return 0;
    o->m_BlockNo.SetValue(int(number));
    return 1;
}

int TOTxJump_K700::GetSize(const DBase*)
{
    Terminal* t = GetTerminal();
    return t && t->HasObjectMemorySizes() ? GetObjectSizes() + 6 : 0;
}

int TOTxJump_K700::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxJump*>(object);
    if (!o)
        return 0;
    // Set before anything is read, so an empty or missing number leaves block 0 and not the
    // object's old number.
    SetDefaults(o);
    const bool position = ReadKPosition(m, row, col);
    uint32_t number = 0;
    const bool blockNo = position && m->ReadUInt(number);
    // An empty field counts as read but keeps the default. LastFieldEmpty has to be asked right
    // after ReadUInt, as it speaks of the last field.
    if (blockNo && !m->LastFieldEmpty())
        o->m_BlockNo.SetValue(int(number));
    return blockNo ? 1 : 0;
}
