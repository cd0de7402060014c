/*
 * Gives the digital text its defaults, its checks and two record layouts. The base layout sends
 * Man before the texts and ends with the type code where SendsTypeCode says so; the K700 layout
 * sends Man after the texts, followed by the security level where it applies.
 */
#include "encoders/TOTxDigText.h"

#include "screenobjects/DTxDigital.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxDigText* GetCurrentTxDigTextEncoder() { return GetCurrentEncoderOf<TOTxDigText>(65); }

void TOTxDigText::SetDefaults(DTxDigText* o)
{
    ClearAddress(o->m_IO);
    o->m_TextOn.ParseIndexText("");
    o->m_TextOff.ParseIndexText("");
    o->m_Man.SetValue(0);
    o->m_SecurityLevel.SetValue(0);
}

int TOTxDigText::Verify(DTxDigText* o, DDataField*& out)
{
    FirstFinding failed(out);
    if (failed(CheckIO(o->m_IO), o->m_IO) || failed(CheckTextOff(o->m_TextOff), o->m_TextOff) ||
        failed(CheckTextOn(o->m_TextOn), o->m_TextOn) || failed(CheckMan(o->m_Man), o->m_Man) ||
        (IsSecurityLevelApplicable() && failed(DefaultFalseQuery(o), o->m_SecurityLevel)))
        return failed.Code();
    // Reached only when each single check has passed. Both texts have to match for the error, so
    // one differing text is enough.
    if (o->m_TextOn.EqualsText("") && o->m_TextOff.EqualsText(""))
        failed(3, o->m_TextOn);
    return failed.Code();
}

void TOTxDigText::AddFields(TxRecord& record, DTxDigText& o)
{
    record.Address(o.m_IO).Flag(o.m_Man).Text(o.m_TextOff).Text(o.m_TextOn);
    if (SendsTypeCode())
        record.TypeCodeWhenThere(o.m_IO);
}

void TOTxDigText_K700::AddFields(TxRecord& record, DTxDigText& o)
{
    record.CountedWhereSized()
        .Address(o.m_IO)
        .Text(o.m_TextOff)
        .Text(o.m_TextOn)
        .Flag(o.m_Man)
        .SecurityLevel(o.m_SecurityLevel, IsSecurityLevelApplicable());
}
