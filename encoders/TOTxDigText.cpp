#include "encoders/TOTxDigText.h"

#include "screenobjects/DTxDigital.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TOTxDigText* GetCurrentTxDigTextEncoder() { return GetCurrentEncoderOf<TOTxDigText>(65); }

void TOTxDigText::SetDefaults(DTxDigText* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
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
    if (o->m_TextOn.EqualsText("") && o->m_TextOff.EqualsText(""))
        failed(3, o->m_TextOn);
    return failed.Code();
}

int TOTxDigText::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxDigText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    const bool ok = m->WriteString(IOAddressToText(o->m_IO)) && m->WriteString(YesNoText(o->m_Man)) &&
                    m->WriteString(RecordText(o->m_TextOff.GetIndexText())) &&
                    m->WriteString(RecordText(o->m_TextOn.GetIndexText())) &&
                    (!SendsTypeCode() || m->WriteInt(t->GetIOType(o->m_IO)));
    return ok ? 1 : 0;
}

int TOTxDigText::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxDigText*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    FieldsAsReceived read(m);
    AssignReceivedAddress(o->m_IO, read.Text());
    o->m_Man.SetValue(read.YesNo());
    o->m_TextOff.ParseIndexText(read.Text());
    o->m_TextOn.ParseIndexText(read.Text());
    uint32_t code = 0;
    if (SendsTypeCode() && m->ReadUInt(code))
        t->SetIOType(o->m_IO, int(code));
    return 1;
}

TxKRecord TOTxDigText_K700::KFields(DTxDigText& o)
{
    return TxKRecord(*this)
        .CountedWhereSized()
        .Address(o.m_IO)
        .Text(o.m_TextOff)
        .Text(o.m_TextOn)
        .Flag(o.m_Man)
        .SecurityLevel(o.m_SecurityLevel, IsSecurityLevelApplicable());
}
