#include "encoders/TOTxMultipleChoice.h"

#include "screenobjects/DTxDigital.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

TOTxMultipleChoice* GetCurrentTxMultipleChoiceEncoder() { return GetCurrentEncoderOf<TOTxMultipleChoice>(68); }

void TOTxMultipleChoice::SetDefaults(DTxMultipleChoice* o)
{
    CString ignored;
    for (auto& io : o->m_IO)
        io.AssignText(ignored, "");
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        o->m_Text[i].ParseIndexText("");
        o->m_Man[i].SetValue(0);
    }
}

int TOTxMultipleChoice::Verify(DTxMultipleChoice* o, DDataField*& out)
{
    FirstFinding failed(out);
    if (IsSecurityLevelApplicable() && failed(DefaultFalseQuery(o), o->m_SecurityLevel))
        return failed.Code();
    const int signals = std::min(GetSignalCount(), int(DTxMultipleChoice::kSignals));
    for (int i = 0; i < signals; ++i)
        if (failed(CheckIO(o->m_IO[i]), o->m_IO[i]))
            return failed.Code();
    int empty = 0;
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        if (failed(CheckText(o->m_Text[i]), o->m_Text[i]) || failed(CheckMan(o->m_Man[i]), o->m_Man[i]))
            return failed.Code();
        if (o->m_Text[i].EqualsText(""))
            ++empty;
    }
    if (empty == DTxMultipleChoice::kChoices)
        failed(3, o->m_Text[0]);
    return failed.Code();
}

namespace {

// The texts and the Man flags of a K record.
TxKRecord& addChoices(TxKRecord& record, DTxMultipleChoice& o)
{
    for (auto& text : o.m_Text)
        record.ChoiceText(text);
    for (auto& man : o.m_Man)
        record.Flag(man);
    return record;
}

} // namespace

int TOTxMultipleChoice::WriteFields(TransferMessage* m, DBase* object, unsigned, unsigned)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    for (const auto& io : o->m_IO)
        if (!m->WriteString(IOAddressToText(io)))
            return 0;
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i)
        if (!m->WriteString(RecordText(o->m_Text[i].GetIndexText())) || !m->WriteString(YesNoText(o->m_Man[i])))
            return 0;
    if (SendsTypeCode())
        for (const auto& io : o->m_IO)
            if (!m->WriteInt(t->GetIOType(io)))
                return 0;
    return 1;
}

int TOTxMultipleChoice::ReadFields(TransferMessage* m, DBase* object, unsigned&, unsigned&)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    FieldsAsReceived read(m);
    for (auto& io : o->m_IO)
        AssignReceivedAddress(io, read.Text());
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        o->m_Text[i].ParseIndexText(read.Text());
        o->m_Man[i].SetValue(read.YesNo());
    }
    if (SendsTypeCode())
        for (auto& io : o->m_IO)
            t->SetIOType(io, read.Number());
    return 1;
}

TxKRecord TOTxMultipleChoice_K700::KFields(DTxMultipleChoice& o)
{
    TxKRecord record(*this);
    for (auto& io : o.m_IO)
        record.Address(io);
    return addChoices(record, o);
}

TxKRecord TOTxMultipleChoice_K300::KFields(DTxMultipleChoice& o)
{
    TxKRecord record(*this);
    const bool securityLevel = IsSecurityLevelApplicable() != 0;
    record.Address(o.m_IO[0]);
    if (!securityLevel)
        record.Address(o.m_IO[1], TxKRecord::CountedOnly).Address(o.m_IO[2], TxKRecord::CountedOnly);
    addChoices(record, o);
    return record.UInt(o.m_SecurityLevel, 2, securityLevel ? TxKRecord::SentAndCounted : TxKRecord::SentOnly);
}
