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
    out = nullptr;
    int code = 0;
    if ((code = CheckIO(o->m_IO)))
        out = &o->m_IO;
    else if ((code = CheckTextOff(o->m_TextOff)))
        out = &o->m_TextOff;
    else if ((code = CheckTextOn(o->m_TextOn)))
        out = &o->m_TextOn;
    else if ((code = CheckMan(o->m_Man)))
        out = &o->m_Man;
    else if (IsSecurityLevelApplicable() && (code = DefaultFalseQuery(o)))
        out = &o->m_SecurityLevel;
    else if (o->m_TextOn.EqualsText("") && o->m_TextOff.EqualsText("")) {
        code = 3;
        out = &o->m_TextOn;
    }
    return code;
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
    CString text;
    auto next = [&]() {
        text.Empty();
        m->ReadString(text);
        return text;
    };
    AssignReceivedAddress(o->m_IO, next());
    o->m_Man.SetValue(IsYesText(next()));
    o->m_TextOff.ParseIndexText(next());
    o->m_TextOn.ParseIndexText(next());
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
