/*
 * Describes the bar graph's record, its starting values and its checks. AddFields names the fields
 * once, with a conversion for each direction where the stored and transferred values differ, so
 * the order of its calls is the record's layout. The starting values matter beyond new objects,
 * since a received record is filled in over the read defaults.
 */
#include "encoders/TOTxAnaBar.h"

#include "docmodel/ErrorCodes.h"
#include "screenobjects/DTxAnalog.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxAnaBar* GetCurrentTxAnaBarEncoder() { return GetCurrentEncoderOf<TOTxAnaBar>(63); }

void TOTxAnaBar::SetDefaults(DTxAnaBar* o)
{
    ClearAddress(o->m_IO);
    o->m_Positions.SetValue(GetTextColumns());
    o->m_MinValue.SetValue(0.0);
    o->m_MaxValue.SetValue(100.0);
    o->m_Offset.SetValue(0.0);
    o->m_Gain.SetValue(1.0);
    o->m_Direction.SetValue(DTxAnaBar::Right);
}

void TOTxAnaBar::SetReadDefaults(DTxAnaBar* o)
{
    // The call is virtual, so a model's own bar length also reaches the read defaults; only the
    // range is then replaced.
    SetDefaults(o);
    o->m_MaxValue.SetValue(32767.0);
    o->m_MinValue.SetValue(-32768.0);
}

int TOTxAnaBar::CheckDirection(const DEnumerated& direction)
{
    const int value = direction.GetValue();
    return value == DTxAnaBar::Left || value == DTxAnaBar::Right ? 0 : kErrEntryNotValid;
}

int TOTxAnaBar::CheckPositions(const DUnsigned& positions)
{
    // The limit is the whole text area, not one row: with 20 columns and 4 rows, 80 cells pass and
    // 81 do not.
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
    // Compared only once each field has passed by itself. Equal limits are accepted.
    if (o->m_MaxValue.GetValue() < o->m_MinValue.GetValue())
        failed(kErrMinNotBelowMax, o->m_MinValue);
    return failed.Code();
}

int TOTxAnaBar::DirectionToCode(int direction) { return direction == DTxAnaBar::Left ? 1 : 0; }

int TOTxAnaBar::CodeToDirection(int code, DEnumerated& direction)
{
    return direction.SetValue(code == 1 ? DTxAnaBar::Left : DTxAnaBar::Right);
}

void TOTxAnaBar::AddFields(TxRecord& record, DTxAnaBar& o)
{
    record.Address(o.m_IO)
        .TypeCode(o.m_IO)
        .Int(o.m_Positions)
        .Scale(o.m_MinValue, o.m_MaxValue, o.m_Offset, o.m_Gain)
        .Code(o.m_Direction, &DirectionToCode, &CodeToDirection);
}

// The direction code moves ahead of Positions here, so this list cannot be shared with the base
// layout.
void TOTxAnaBar_K700::AddFields(TxRecord& record, DTxAnaBar& o)
{
    record.Address(o.m_IO)
        .Code(o.m_Direction, &DirectionToCode, &CodeToDirection)
        .Int(o.m_Positions)
        .Scale(o.m_MinValue, o.m_MaxValue, o.m_Offset, o.m_Gain);
}

void TOTxAnaBar_K300::SetDefaults(DTxAnaBar* o)
{
    TOTxAnaBar_K700::SetDefaults(o);
    // Must follow the base call, which sets the length to the display's text columns.
    o->m_Positions.SetValue(20);
}
