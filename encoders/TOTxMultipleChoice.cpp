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
    out = nullptr;
    int code = 0;
    if (IsSecurityLevelApplicable() && (code = DefaultFalseQuery(o))) {
        out = &o->m_SecurityLevel;
        return code;
    }
    const int signals = std::min(GetSignalCount(), int(DTxMultipleChoice::kSignals));
    for (int i = 0; i < signals; ++i) {
        if ((code = CheckIO(o->m_IO[i]))) {
            out = &o->m_IO[i];
            return code;
        }
    }
    int empty = 0;
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        if ((code = CheckText(o->m_Text[i]))) {
            out = &o->m_Text[i];
            return code;
        }
        if ((code = CheckMan(o->m_Man[i]))) {
            out = &o->m_Man[i];
            return code;
        }
        if (o->m_Text[i].EqualsText(""))
            ++empty;
    }
    if (empty == DTxMultipleChoice::kChoices) {
        out = &o->m_Text[0];
        return 3;
    }
    return 0;
}

namespace {

// The texts and the Man flags of a K record.
bool writeChoices(TOTxMultipleChoice& e, TransferMessage* m, DTxMultipleChoice* o)
{
    for (const auto& text : o->m_Text)
        if (!m->WriteString(e.RecordText(text.GetIndexText())))
            return false;
    for (const auto& man : o->m_Man)
        if (!m->WriteInt(man.GetValue() ? 1 : 0))
            return false;
    return true;
}

void readChoices(KeepingReader& read, DTxMultipleChoice* o)
{
    CString text;
    for (auto& field : o->m_Text)
        if (read.Text(text))
            field.ParseIndexText(text);
    int value = 0;
    for (auto& man : o->m_Man)
        if (read.Number(value))
            man.SetValue(value != 0 ? 1 : 0);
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
    CString text;
    auto next = [&]() {
        text.Empty();
        m->ReadString(text);
        return text;
    };
    for (auto& io : o->m_IO)
        AssignReceivedAddress(io, next());
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        o->m_Text[i].ParseIndexText(next());
        o->m_Man[i].SetValue(IsYesText(next()));
    }
    if (SendsTypeCode())
        for (auto& io : o->m_IO) {
            uint32_t code = 0;
            m->ReadUInt(code);
            t->SetIOType(io, int(code));
        }
    return 1;
}

int TOTxMultipleChoice_K700::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t || !WritePosition(m, row, col))
        return 0;
    for (const auto& io : o->m_IO)
        if (!WriteAddress(m, io))
            return 0;
    return writeChoices(*this, m, o) ? 1 : 0;
}

int TOTxMultipleChoice_K700::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    SetDefaults(o);
    ReadKPosition(m, row, col);
    KeepingReader read(m);
    for (auto& io : o->m_IO)
        ReadAddress(read, io);
    readChoices(read, o);
    return 1;
}

int TOTxMultipleChoice_K700::GetSize(const DBase* object)
{
    DTxMultipleChoice reference;
    SetDefaults(&reference);
    auto* o = dynamic_cast<const DTxMultipleChoice*>(object);
    if (!o)
        o = &reference;
    const bool securityLevel = IsSecurityLevelApplicable() != 0;
    int size = PositionCost(*o) + IOCost(o->m_IO[0]);
    if (!securityLevel)
        size += IOCost(o->m_IO[1]) + IOCost(o->m_IO[2]);
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i) {
        if (o->m_Text[i].GetIndexText() != reference.m_Text[i].GetIndexText())
            size += o->m_Text[i].GetTextLength() + 3;
        if (o->m_Man[i].GetValue() != reference.m_Man[i].GetValue())
            size += 2;
    }
    if (securityLevel && o->m_SecurityLevel.GetValue() != reference.m_SecurityLevel.GetValue())
        size += 2;
    return size + GetObjectSizes() + 1;
}

int TOTxMultipleChoice_K300::WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    const bool ok = WritePosition(m, row, col) && WriteAddress(m, o->m_IO[0]) && writeChoices(*this, m, o) &&
                    m->WriteUInt(uint32_t(o->m_SecurityLevel.GetValue()));
    return ok ? 1 : 0;
}

int TOTxMultipleChoice_K300::ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col)
{
    auto* o = dynamic_cast<DTxMultipleChoice*>(object);
    Terminal* t = GetTerminal();
    if (!o || !t)
        return 0;
    SetDefaults(o);
    ReadKPosition(m, row, col);
    KeepingReader read(m);
    ReadAddress(read, o->m_IO[0]);
    readChoices(read, o);
    int value = 0;
    if (read.Number(value))
        o->m_SecurityLevel.SetValue(value);
    return 1;
}
