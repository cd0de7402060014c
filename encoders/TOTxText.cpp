#include "encoders/TOTxText.h"

#include "screenobjects/DTxDateTime.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxText* GetCurrentTxTextEncoder() { return GetCurrentEncoderOf<TOTxText>(71); }

void TOTxText::SetDefaults(DTxText* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_Positions.SetValue(8);
    o->m_Man.SetValue(0);
    o->m_SecurityLevel.SetValue(0);
}

int TOTxText::CheckPositions(const DUnsigned& positions)
{
    return CheckCellCount(positions, GetTextColumns() * GetTextRows());
}

int TOTxText::Verify(DTxText* o, DDataField*& out)
{
    out = nullptr;
    int code = 0;
    if ((code = CheckIO(o->m_IO)))
        out = &o->m_IO;
    else if ((code = CheckPositions(o->m_Positions)))
        out = &o->m_Positions;
    else if ((code = DefaultFalseQuery(o)))
        out = &o->m_Man;
    else if (IsSecurityLevelApplicable() && (code = DefaultFalseQuery(o)))
        out = &o->m_SecurityLevel;
    return code;
}

int TOTxText::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    const bool ok = m->WriteString(IOAddressToText(o->m_IO)) && m->WriteInt(o->m_Positions.GetValue()) &&
                    m->WriteString(YesNoText(o->m_Man)) && (!SendsTypeCode() || m->WriteInt(t->GetIOType(o->m_IO)));
    return ok ? 1 : 0;
}

int TOTxText::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    // Stored as read: an empty field gives an empty address or 0.
    CString text;
    m->ReadString(text);
    AssignReceivedAddress(o->m_IO, text);
    uint32_t number = 0;
    m->ReadUInt(number);
    o->m_Positions.SetValue(int(number));
    text.Empty();
    m->ReadString(text);
    o->m_Man.SetValue(IsYesText(text));
    if (SendsTypeCode()) {
        number = 0;
        m->ReadUInt(number);
        t->SetIOType(o->m_IO, int(number));
    }
    return 1;
}

int TOTxText_K700::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    auto* o = dynamic_cast<DTxText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    bool ok = WritePosition(m, row, col) && WriteAddress(m, o->m_IO) && m->WriteInt(o->m_Positions.GetValue()) &&
              m->WriteInt(o->m_Man.GetValue() ? 1 : 0);
    if (ok && IsSecurityLevelApplicable())
        ok = m->WriteUInt(uint32_t(o->m_SecurityLevel.GetValue()));
    return ok ? 1 : 0;
}

int TOTxText_K700::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    SetDefaults(o);
    ReadKPosition(m, row, col);
    KeepingReader read(m);
    ReadAddress(read, o->m_IO);
    int value = 0;
    if (read.Number(value))
        o->m_Positions.SetValue(value);
    if (read.Number(value))
        o->m_Man.SetValue(value != 0 ? 1 : 0);
    if (IsSecurityLevelApplicable() && read.Number(value))
        o->m_SecurityLevel.SetValue(value);
    return 1;
}

int TOTxText_K700::GetSize(const DBase* object)
{
    DTxText reference;
    SetDefaults(&reference);
    auto* o = dynamic_cast<const DTxText*>(object);
    if (!o)
        o = &reference;
    int size = PositionCost(*o) + IOCost(o->m_IO);
    if (o->m_Positions.GetValue() != reference.m_Positions.GetValue())
        size += 2;
    if (o->m_Man.GetValue() != reference.m_Man.GetValue())
        size += 2;
    if (IsSecurityLevelApplicable() && o->m_SecurityLevel.GetValue() != reference.m_SecurityLevel.GetValue())
        size += 2;
    return size + GetObjectSizes() + 1;
}
