#include "encoders/TOTxAnaBar.h"

#include "screenobjects/DTxAnalog.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxAnaBar* GetCurrentTxAnaBarEncoder() { return GetCurrentEncoderOf<TOTxAnaBar>(63); }

void TOTxAnaBar::SetDefaults(DTxAnaBar* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Positions.SetValue(GetTextColumns());
    o->m_MinValue.SetValue(0.0);
    o->m_MaxValue.SetValue(100.0);
    o->m_Offset.SetValue(0.0);
    o->m_Gain.SetValue(1.0);
    o->m_Direction.SetValue(DTxAnaBar::Right);
}

void TOTxAnaBar::SetReadDefaults(DTxAnaBar* o)
{
    SetDefaults(o);
    o->m_MaxValue.SetValue(32767.0);
    o->m_MinValue.SetValue(-32768.0);
}

int TOTxAnaBar::CheckDirection(const DEnumerated& direction)
{
    const int value = direction.GetValue();
    return value == DTxAnaBar::Left || value == DTxAnaBar::Right ? 0 : 1005;
}

int TOTxAnaBar::CheckPositions(const DUnsigned& positions)
{
    return CheckCellCount(positions, GetTextColumns() * GetTextRows());
}

int TOTxAnaBar::Verify(DTxAnaBar* o, DDataField*& out)
{
    FirstFinding failed(out);
    if (failed(CheckIO(o->m_IO), o->m_IO) || failed(CheckPositions(o->m_Positions), o->m_Positions) ||
        failed(CheckMinValue(o->m_MinValue), o->m_MinValue) || failed(CheckMaxValue(o->m_MaxValue), o->m_MaxValue) ||
        failed(CheckOffset(o->m_Offset), o->m_Offset) || failed(CheckGain(o->m_Gain), o->m_Gain) ||
        failed(CheckDirection(o->m_Direction), o->m_Direction))
        return failed.Code();
    if (o->m_MaxValue.GetValue() < o->m_MinValue.GetValue())
        failed(1006, o->m_MinValue);
    return failed.Code();
}

int TOTxAnaBar::DirectionToCode(int direction) { return direction == DTxAnaBar::Left ? 1 : 0; }

int TOTxAnaBar::CodeToDirection(int code, DEnumerated& direction)
{
    return direction.SetValue(code == 1 ? DTxAnaBar::Left : DTxAnaBar::Right);
}

int TOTxAnaBar::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxAnaBar*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    return m->WriteString(IOAddressToText(o->m_IO)) && m->WriteInt(t->GetIOType(o->m_IO)) &&
                   m->WriteInt(o->m_Positions.GetValue()) && m->WriteDouble(o->m_MinValue.GetValue()) &&
                   m->WriteDouble(o->m_MaxValue.GetValue()) && m->WriteDouble(o->m_Offset.GetValue()) &&
                   m->WriteDouble(o->m_Gain.GetValue()) && m->WriteInt(DirectionToCode(o->m_Direction.GetValue()))
               ? 1
               : 0;
}

int TOTxAnaBar::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxAnaBar*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    SetReadDefaults(o);
    FieldsAsReceived read(m);
    AssignReceivedAddress(o->m_IO, read.Text());
    t->SetIOType(o->m_IO, read.Number());
    o->m_Positions.SetValue(read.Number());
    for (DDouble* field : {static_cast<DDouble*>(&o->m_MinValue), static_cast<DDouble*>(&o->m_MaxValue),
                           static_cast<DDouble*>(&o->m_Offset), static_cast<DDouble*>(&o->m_Gain)})
        field->SetValue(read.Real());
    CodeToDirection(read.Number(), o->m_Direction);
    return 1;
}

TxKRecord TOTxAnaBar_K700::KFields(DTxAnaBar& o)
{
    TxKRecord record(*this);
    return record.Address(o.m_IO)
        .Code(o.m_Direction, &DirectionToCode, &CodeToDirection)
        .Int(o.m_Positions)
        .Real(o.m_MinValue)
        .Real(o.m_MaxValue)
        .Real(o.m_Offset)
        .Real(o.m_Gain);
}

void TOTxAnaBar_K300::SetDefaults(DTxAnaBar* o)
{
    TOTxAnaBar_K700::SetDefaults(o);
    o->m_Positions.SetValue(20);
}
