/*
 * Gives the text object its defaults, its checks and the tables of its record. Writing and reading
 * run from the table that AddFields builds, so the order of the calls there is the order of the
 * fields in the record.
 */
#include "encoders/TOTxText.h"

#include "screenobjects/DTxDateTime.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxText* GetCurrentTxTextEncoder() { return GetCurrentEncoderOf<TOTxText>(71); }

void TOTxText::SetDefaults(DTxText* o)
{
    ClearAddress(o->m_IO);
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
    // The conditions stop at the first error, so their order decides which field is reported.
    if (failed(CheckIO(o->m_IO), o->m_IO) || failed(CheckPositions(o->m_Positions), o->m_Positions) ||
        failed(DefaultFalseQuery(o), o->m_Man))
        return failed.Code();
    if (IsSecurityLevelApplicable())
        failed(DefaultFalseQuery(o), o->m_SecurityLevel);
    return failed.Code();
}

void TOTxText::AddFields(TxRecord& record, DTxText& o)
{
    // Stored as read: an empty field gives an empty address or 0.
    record.Address(o.m_IO).Int(o.m_Positions).Flag(o.m_Man);
    if (SendsTypeCode())
        record.TypeCode(o.m_IO);
}

void TOTxText_K700::AddFields(TxRecord& record, DTxText& o)
{
    // Address brings the type code along in the K form, so no TypeCode entry may follow.
    record.Address(o.m_IO)
        .Int(o.m_Positions)
        .Flag(o.m_Man)
        .SecurityLevel(o.m_SecurityLevel, IsSecurityLevelApplicable());
}
