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
    FirstFinding failed(out);
    if (failed(CheckIO(o->m_IO), o->m_IO) || failed(CheckPositions(o->m_Positions), o->m_Positions) ||
        failed(DefaultFalseQuery(o), o->m_Man))
        return failed.Code();
    if (IsSecurityLevelApplicable())
        failed(DefaultFalseQuery(o), o->m_SecurityLevel);
    return failed.Code();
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
    FieldsAsReceived read(m);
    AssignReceivedAddress(o->m_IO, read.Text());
    o->m_Positions.SetValue(read.Number());
    o->m_Man.SetValue(read.YesNo());
    if (SendsTypeCode())
        t->SetIOType(o->m_IO, read.Number());
    return 1;
}

TxKRecord TOTxText_K700::KFields(DTxText& o)
{
    return TxKRecord(*this)
        .Address(o.m_IO)
        .Int(o.m_Positions)
        .Flag(o.m_Man)
        .SecurityLevel(o.m_SecurityLevel, IsSecurityLevelApplicable());
}
