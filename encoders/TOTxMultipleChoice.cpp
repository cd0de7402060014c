/*
 * Checks a multiple-choice object, gives it its empty values and lists its record fields for each
 * model branch. TxRecord walks such a list when it writes, reads or sizes, so the order of calls
 * in AddFields is the order of the fields in the record. Verify asks the virtual checks and
 * counts, so a branch changes its outcome by overriding those.
 */
#include "encoders/TOTxMultipleChoice.h"

#include "screenobjects/DTxDigital.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>

TOTxMultipleChoice* GetCurrentTxMultipleChoiceEncoder() { return GetCurrentEncoderOf<TOTxMultipleChoice>(68); }

void TOTxMultipleChoice::SetDefaults(DTxMultipleChoice* o)
{
    for (auto& io : o->m_IO)
        ClearAddress(io);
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
    // The smaller count bounds the loop: a branch that answers 1 has item 0 checked alone, and a
    // larger answer cannot push the index past kSignals.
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
    // One filled text is enough: with seven of the eight empty this test does not apply.
    if (empty == DTxMultipleChoice::kChoices)
        failed(3, o->m_Text[0]);
    return failed.Code();
}

namespace {

// The texts and the Man flags of a K record.
TxRecord& multipleChoiceFields(TxRecord& record, DTxMultipleChoice& o)
{
    for (auto& text : o.m_Text)
        record.ChoiceText(text);
    for (auto& man : o.m_Man)
        record.Flag(man);
    return record;
}

} // namespace

void TOTxMultipleChoice::AddFields(TxRecord& record, DTxMultipleChoice& o)
{
    for (auto& io : o.m_IO)
        record.Address(io);
    // Text and flag alternate here (text 0, Man 0, text 1, ...), whereas multipleChoiceFields puts
    // all texts before the flags; the two orders are not interchangeable.
    for (int i = 0; i < DTxMultipleChoice::kChoices; ++i)
        record.ChoiceText(o.m_Text[i]).Flag(o.m_Man[i]);
    if (SendsTypeCode())
        for (auto& io : o.m_IO)
            record.TypeCode(io);
}

void TOTxMultipleChoice_K700::AddFields(TxRecord& record, DTxMultipleChoice& o)
{
    for (auto& io : o.m_IO)
        record.Address(io);
    multipleChoiceFields(record, o);
}

void TOTxMultipleChoice_K300::AddFields(TxRecord& record, DTxMultipleChoice& o)
{
    const bool securityLevel = IsSecurityLevelApplicable() != 0;
    record.Address(o.m_IO[0]);
    // These two addresses stay out of the record but still add to the size when set.
    if (!securityLevel)
        record.Address(o.m_IO[1], TxRecord::CountedOnly).Address(o.m_IO[2], TxRecord::CountedOnly);
    multipleChoiceFields(record, o);
    // Sent in both cases so that the record keeps the same number of fields; only the count in the
    // size depends on the branch.
    record.UInt(o.m_SecurityLevel, 2, securityLevel ? TxRecord::SentAndCounted : TxRecord::SentOnly);
}
