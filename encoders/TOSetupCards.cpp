/*
 * Checks, sends and reads the card types of a terminal's two expansion slots together with the
 * settings of the cards in them. Encode sends one record per slot: the slot number, the code of
 * the card type, and between two marks the settings, which WriteCard leaves to the card's own
 * encoder. Decode takes one such record and must read it in the same order, setting the type first
 * because ReadCard picks the encoder by it. CheckCardType decides which cards a model takes; the
 * slot variants either add to the base's answer or replace it.
 */
#include "encoders/TOSetupCards.h"

#include "docmodel/CachedCast.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/DriverSelection.h"
#include "encoders/AcknowledgedRecord.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

template class TOSetupOf<DSetupExpansionPorts>;
template class TOSetupOf<DSetupCardPBDP>;
template class TOSetupOf<DSetupCardXP128E>;
template class TOSetupOf<DSetupCardXP64E>;
template class TOSetupOf<DSetupCardMemory>;
// Only the two key cards get the record base, to which their encoders supply WriteObject and
// ReadObject. The PROFIBUS-DP and memory cards have a WriteRecord and ReadRecord of their own.
template class RecordOf<DSetupCardXP128E, TOSetupOf<DSetupCardXP128E>>;
template class RecordOf<DSetupCardXP64E, TOSetupOf<DSetupCardXP64E>>;

namespace {

// The controller model that the serial card cannot serve.
constexpr int kSerialCardExcludedModel = 38;

// Relies on the Ethernet types standing side by side in the enumeration: a type inserted between
// EthernetTP and CFET would count as an Ethernet card.
bool isEthernetCard(int type) { return type >= DFCardType::EthernetTP && type <= DFCardType::CFET; }

// Hands the code through so that a caller can check and return in one expression. The offending
// field is set only on an error and otherwise left as it was.
int setupCardsChecked(int code, DDataField* field, DDataField*& offending)
{
    if (code != 0)
        offending = field;
    return code;
}

// The terminal's code of each card type, from "Not used" (1) on.
constexpr int kCardCodes[] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8, 10};
// Taken from the table, so a code added at its end widens both EncodeCardType and DecodeCardType.
// The position is the type's value less one.
constexpr int kCardTypeCount = int(sizeof kCardCodes / sizeof kCardCodes[0]);

// The card types of the 400 firmware: the printer card, the twisted-pair
// Ethernet card, and the coaxial and compact-flash Ethernet cards where
// the terminal has their ports; no serial card. -1 leaves the type to the
// older rules of the family.
int checkOf400(Terminal* terminal, int type)
{
    switch (type) {
    case DFCardType::PI:
    case DFCardType::EthernetTP:
        return 0;
    case DFCardType::EthernetCX:
        // Without a terminal the ports can't be asked for, so this card and the compact-flash one
        // are refused.
        return terminal && terminal->IsPortKindAvailable(DPortSel::Ethernet_CX) ? 0 : kErrEntryNotValid;
    case DFCardType::CFET:
        return terminal && terminal->IsPortKindAvailable(DPortSel::CFET) ? 0 : kErrEntryNotValid;
    case DFCardType::XPC50E:
        return kErrEntryNotValid;
    default:
        return -1;
    }
}

// An address field as sent: an empty text clears the address; a missing
// field keeps it.
void setupCardsReadAddress(TransferMessage* message, DIOValue& io)
{
    CString text;
    if (!message->ReadString(text))
        return;
    CString assigned;
    io.AssignText(assigned, TextToIOAddress(text.c_str()));
}

// The setup's network port, which the serial card's settings are.
DBase* netPortOf(DSetupExpansionPorts& ports)
{
    // The ports' own parent comes first; the global setup serves only when the ports don't hang
    // under a DSetup. With neither, the answer is null, and WriteCard and ReadCard then pass over
    // the serial card's settings.
    auto* setup = dynamic_cast<DSetup*>(ports.GetParent());
    if (!setup)
        setup = GetSetup();
    return setup ? setup->GetMemberOfKind(kKindNetPort) : nullptr;
}

} // namespace

// ===== the slots

int TOSetupExpansionPorts::CheckCardType(const DEnumerated& type)
{
    if (!IsCardTypeAllowed(&type))
        return kErrEntryNotValid;
    switch (type.GetValue()) {
    case DFCardType::NotUsed:
    case DFCardType::PBDP:
    case DFCardType::XPC128E:
        return 0;
    case DFCardType::XPC50E: {
        DProject* project = GetProject();
        int terminalId = 0;
        DriverSelection selection;
        // Only a driver selection that is found and names the excluded model refuses the card.
        // With no project, or no selection, the card is accepted.
        if (project && project->GetDriverSelection(terminalId, selection, 1) &&
            selection.GetLegacyModelId() == kSerialCardExcludedModel)
            return kErrControllerNotCombinable;
        return 0;
    }
    default:
        return kErrEntryNotValid;
    }
}

// Checks one slot's card type and then the pair. The slot counts from 1 here, whereas WriteCard,
// ReadCard and the records count from 0. An object of another class passes with 0 and no offending
// field.
int TOSetupExpansionPorts::ValidateCard(DBase* object, DDataField*& offending, int slot)
{
    offending = nullptr;
    auto* ports = dynamic_cast<DSetupExpansionPorts*>(object);
    if (!ports)
        return 0;
    // The cast gives both branches the common type DFCardType, so that the result is a reference
    // to the field itself, which can be reported as offending.
    DFCardType& own = slot == 1 ? static_cast<DFCardType&>(ports->m_Card1Type) : ports->m_Card2Type;
    if (const int code = CheckCardType(own))
        return setupCardsChecked(code, &own, offending);
    const int a = ports->m_Card1Type.GetValue();
    const int b = ports->m_Card2Type.GetValue();
    // Two unused slots are fine, but the same card twice is not, nor are two Ethernet cards of
    // different types, such as EthernetTP beside CFET. The second slot's field is blamed whichever
    // slot was asked about.
    if ((a == b && a != DFCardType::NotUsed) || (isEthernetCard(a) && isEthernetCard(b)))
        return setupCardsChecked(kErrSameAsOther, &ports->m_Card2Type, offending);
    return 0;
}

// The first error wins: the second slot is looked at only when the first one passed and the model
// has two slots.
int TOSetupExpansionPorts::Validate(DBase* ports, DDataField*& offending)
{
    const int code = ValidateCard(ports, offending, 1);
    if (code == 0 && GetCardSlotCount() >= 2)
        return ValidateCard(ports, offending, 2);
    return code;
}

int TOSetupExpansionPorts::GetCardSlotCount() { return 2; }

// Looks the code up by position: a type value of 5 reads index 4 and gives 9. A value outside the
// table gives 0, the same code as an unused slot.
int TOSetupExpansionPorts::EncodeCardType(const DEnumerated& type)
{
    const int value = type.GetValue();
    return value >= 1 && value <= kCardTypeCount ? kCardCodes[value - 1] : 0;
}

// The way back from EncodeCardType: 9 is found at index 4 and gives 5. The search is unambiguous
// because the codes in the table are all different; an unknown code leaves the slot unused.
int TOSetupExpansionPorts::DecodeCardType(int code)
{
    for (int i = 0; i < kCardTypeCount; ++i)
        if (kCardCodes[i] == code)
            return i + 1;
    return DFCardType::NotUsed;
}

int TOSetupExpansionPorts::Write(TransferMessage* message, DBase* ports)
{
    // A null message is let through to Encode, which answers 0 for it; Read does the same with
    // Decode.
    if (message)
        message->m_state = kExpansionPortsState;
    return Encode(message, ports);
}

int TOSetupExpansionPorts::Read(TransferMessage* message, DBase* ports)
{
    if (message)
        message->m_state = kExpansionPortsState;
    return Decode(message, ports);
}

// Writes what stands between the marks of a slot record. The answer 1 also covers having nothing
// to write: no terminal, no encoder, or a type without settings such as an unused slot. The record
// then goes out with an empty body, and only a card encoder that fails stops it.
int TOSetupExpansionPorts::WriteCard(TransferMessage* message, DSetupExpansionPorts& ports, int slot, int type)
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return 1;
    switch (type) {
    case DFCardType::PBDP:
        // The PROFIBUS-DP settings exist once per slot, so the slot, counted from 0, picks them.
        // The key and memory cards have one set of settings for both slots.
        if (auto* e = CachedCast<TOSetupCardPBDP>(terminal->GetSetupCardPBDPEncoder()))
            return e->WriteRecord(message, &ports.m_PBDP[slot]);
        return 1;
    case DFCardType::XPC50E: {
        // The serial card has no settings object among the ports: it is the setup's network port,
        // written by that port's encoder.
        TObject* e = terminal->GetEncoder(kKindNetPort);
        DBase* port = netPortOf(ports);
        return e && port ? e->Write(message, port) : 1;
    }
    case DFCardType::XPC128E:
        if (TObject* e = terminal->GetSetupCardXP128EEncoder())
            return e->Write(message, &ports.m_XP128E);
        return 1;
    case DFCardType::XPC64E:
        if (TObject* e = terminal->GetSetupCardXP64EEncoder())
            return e->Write(message, &ports.m_XP64E);
        return 1;
    case DFCardType::Memory:
        if (auto* e = CachedCast<TOSetupCardMemory>(terminal->GetSetupCardMemoryEncoder()))
            return e->WriteRecord(message, &ports.m_Memory);
        return 1;
    default:
        return 1;
    }
}

// The counterpart of WriteCard: each type must go to the same encoder and the same settings object
// in both. Nothing is reported back, and a type without settings leaves the message where it is.
void TOSetupExpansionPorts::ReadCard(TransferMessage* message, DSetupExpansionPorts& ports, int slot, int type)
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return;
    switch (type) {
    case DFCardType::PBDP:
        if (auto* e = CachedCast<TOSetupCardPBDP>(terminal->GetSetupCardPBDPEncoder()))
            e->ReadRecord(message, &ports.m_PBDP[slot]);
        break;
    case DFCardType::XPC50E: {
        TObject* e = terminal->GetEncoder(kKindNetPort);
        if (DBase* port = netPortOf(ports); e && port)
            e->Read(message, port);
        break;
    }
    case DFCardType::XPC128E:
        if (TObject* e = terminal->GetSetupCardXP128EEncoder())
            e->Read(message, &ports.m_XP128E);
        break;
    case DFCardType::XPC64E: {
        // Only where the model takes the card.
        DFCardType candidate;
        // CheckCardType takes a field and not a number, so the type is wrapped in a local one.
        candidate.SetValue(type);
        TObject* e = terminal->GetSetupCardXP64EEncoder();
        if (e && CheckCardType(candidate) != kErrEntryNotValid)
            e->Read(message, &ports.m_XP64E);
        break;
    }
    case DFCardType::Memory:
        if (auto* e = CachedCast<TOSetupCardMemory>(terminal->GetSetupCardMemoryEncoder()))
            e->ReadRecord(message, &ports.m_Memory);
        break;
    default:
        break;
    }
}

int TOSetupExpansionPorts::Encode(TransferMessage* message, DBase* object)
{
    auto* ports = dynamic_cast<DSetupExpansionPorts*>(object);
    if (!message || !ports)
        return 0;
    const int slots = GetCardSlotCount();
    // The ports hold just two card types, so the slots are bounded by 2 whatever GetCardSlotCount
    // answers.
    for (int slot = 0; slot < slots && slot < 2; ++slot) {
        const DFCardType& type = slot == 0 ? static_cast<const DFCardType&>(ports->m_Card1Type) : ports->m_Card2Type;
        // The order is the one Decode relies on, and the first write that fails ends the record. A
        // PROFIBUS-DP card with default settings in the first slot gives 0, the code of its type,
        // the start mark, then 0, 32 and 1, and the end mark.
        const auto card = [&] {
            return message->WriteUInt(uint32_t(slot)) && message->WriteInt(EncodeCardType(type)) &&
                   message->WriteStartMark() && WriteCard(message, *ports, slot, type.GetValue()) &&
                   message->WriteEndMark();
        };
        if (!SendWholeRecord(message, kExpansionPortsState, kExpansionPortsMessage, card))
            return 0;
        // Asked after each slot, the last one included, so a stop at that point makes the whole
        // call answer 0 although records have gone out.
        if (!message->KeepGoing())
            return 0;
    }
    return 1;
}

int TOSetupExpansionPorts::Decode(TransferMessage* message, DBase* object)
{
    auto* ports = dynamic_cast<DSetupExpansionPorts*>(object);
    if (!message || !ports)
        return 0;
    // Everything that names the record is read before anything changes: a
    // damaged record is refused whole.
    int32_t slot = 0;
    // A slot number that is unreadable, negative or beyond the model's slots refuses the record:
    // with one slot, only 0 is taken. The test against 1 keeps to the two types that the ports
    // hold.
    if (!KeepingReader(message).Signed(slot) || slot < 0 || slot >= GetCardSlotCount() || slot > 1) {
        ++message->m_skippedRecords;
        return 0;
    }
    uint32_t code = 0;
    // A missing code is remembered and doesn't refuse the record. The type is not touched yet,
    // because the start mark may still be missing.
    const bool hasCode = KeepingReader(message).Unsigned(code);
    if (!message->SkipToStartMark()) {
        ++message->m_skippedRecords;
        return 0;
    }
    DFCardType& type = slot == 0 ? static_cast<DFCardType&>(ports->m_Card1Type) : ports->m_Card2Type;
    // Without a code the slot keeps its present type, and the settings that follow are read as
    // those of that type.
    if (hasCode)
        type.SetValue(DecodeCardType(int(code)));
    // Must follow the new type, which selects the reader. An unknown code has become NotUsed by
    // now, and nothing more is read.
    ReadCard(message, *ports, slot, type.GetValue());
    return 1;
}

// Only the type is reset; the settings of the card that was there stay in the object.
void TOSetupExpansionPorts::ClearSecondCard(DBase* object)
{
    if (auto* ports = dynamic_cast<DSetupExpansionPorts*>(object))
        ports->m_Card2Type.SetValue(DFCardType::NotUsed);
}

void TOSetupExpansionPorts::SetObjectDefaults(DSetupExpansionPorts& ports)
{
    ports.m_Card1Type.SetValue(DFCardType::NotUsed);
    ports.m_Card2Type.SetValue(DFCardType::NotUsed);
}

// Covers the type fields of both slots, since both are DFCardType, and answers 0 for other fields.
// A clash between the two slots is found only by ValidateCard.
int TOSetupExpansionPorts::CheckField(const DDataField* candidate)
{
    auto* type = dynamic_cast<const DFCardType*>(candidate);
    return type ? CheckCardType(*type) : 0;
}

// ===== the slot variants

template <class Base, int... added>
int WithCardTypes<Base, added...>::CheckCardType(const DEnumerated& type)
{
    // The fold is true when the type equals one of the added ones, for example GA or PI on top of
    // K700_200. An added type that isn't allowed goes on to the base like the rest.
    if (((type.GetValue() == added) || ...) && IsCardTypeAllowed(&type))
        return 0;
    return Base::CheckCardType(type);
}

template <class Base>
int WithCardsOf400<Base>::CheckCardType(const DEnumerated& type)
{
    if (!IsCardTypeAllowed(&type))
        return kErrEntryNotValid;
    // The 400 rules come before the base's and can overrule them: the serial card is refused here
    // without a look at the controller. The memory card gives -1 and is left to the base.
    const int code = checkOf400(this->GetTerminal(), type.GetValue());
    return code >= 0 ? code : Base::CheckCardType(type);
}

// The bodies of the two templates stand in this file alone, so each combination that a variant
// class builds on has to be instantiated here. A new combination without its line would fail to
// link.
template class WithCardTypes<TOSetupExpansionPorts_K300, DFCardType::Memory>;
template class WithCardsOf400<TOSetupExpansionPorts_K300_110>;
template class WithCardTypes<TOSetupExpansionPorts, DFCardType::Memory>;
template class WithCardsOf400<TOSetupExpansionPorts_K700_200>;
template class WithCardTypes<TOSetupExpansionPorts_K700_200, DFCardType::GA, DFCardType::PI>;
template class WithCardsOf400<TOSetupExpansionPorts_K900>;
template class WithCardTypes<TOSetupExpansionPorts_K900_400, DFCardType::XPC64E>;

// Replaces the base check instead of adding to it: even an unused slot is refused.
int TOSetupExpansionPorts_K150ET_410::CheckCardType(const DEnumerated& type)
{
    return IsCardTypeAllowed(&type) && type.GetValue() == DFCardType::EthernetTP ? 0 : kErrEntryNotValid;
}

void TOSetupExpansionPorts_K150ET_410::SetObjectDefaults(DSetupExpansionPorts& ports)
{
    // NotUsed would fail this model's own check, so the one card it takes is preset. The second
    // slot's type is left alone.
    ports.m_Card1Type.SetValue(DFCardType::EthernetTP);
}

// The compact-flash Ethernet card is the only answer, and IsCardTypeAllowed isn't consulted. As an
// unused slot is refused too, the defaults below preset this card.
int TOSetupExpansionPorts_TALVEN41::CheckCardType(const DEnumerated& type)
{
    return type.GetValue() == DFCardType::CFET ? 0 : kErrEntryNotValid;
}

void TOSetupExpansionPorts_TALVEN41::SetObjectDefaults(DSetupExpansionPorts& ports)
{
    ports.m_Card1Type.SetValue(DFCardType::CFET);
}

void TOSetupExpansionPorts_K900_VT::SetObjectDefaults(DSetupExpansionPorts& ports)
{
    ports.m_Card1Type.SetValue(DFCardType::XPC64E);
    ports.m_Card2Type.SetValue(DFCardType::NotUsed);
}

// A list of its own in place of the base's: the memory card is added, while the serial and 128-key
// cards, which the base can accept, are refused.
int TOSetupExpansionPorts_TALVEN::CheckCardType(const DEnumerated& type)
{
    if (!IsCardTypeAllowed(&type))
        return kErrEntryNotValid;
    switch (type.GetValue()) {
    case DFCardType::NotUsed:
    case DFCardType::PBDP:
    case DFCardType::Memory:
        return 0;
    default:
        return kErrEntryNotValid;
    }
}

// ===== PROFIBUS-DP

int TOSetupCardPBDP::CheckIOAreaSize(const DUnsigned& size)
{
    // Both ends are included, and a size outside them gives kErrEntryNotValid on either side: 0
    // and 201 get the same answer.
    return size.GetValue() >= 1 && size.GetValue() <= 200 ? 0 : kErrEntryNotValid;
}

void TOSetupCardPBDP::SetObjectDefaults(DSetupCardPBDP& card)
{
    card.m_IOAreaSize.SetValue(32);
    card.m_EightBitDevsPerByte.SetValue(1);
}

// Only the area size has a limit; other fields pass with 0.
int TOSetupCardPBDP::CheckField(const DDataField* candidate)
{
    auto* size = dynamic_cast<const DSetupCardPBDP::IOAreaSizeField*>(candidate);
    return size ? CheckIOAreaSize(*size) : 0;
}

int TOSetupCardPBDP::Verify(DBase* object, DDataField*& offending)
{
    // Cleared first, so that after a result of 0 the caller doesn't find a field from an earlier
    // check.
    offending = nullptr;
    auto* card = dynamic_cast<DSetupCardPBDP*>(object);
    return card ? setupCardsChecked(CheckIOAreaSize(card->m_IOAreaSize), &card->m_IOAreaSize, offending) : 0;
}

int TOSetupCardPBDP::WriteRecord(TransferMessage* message, DBase* object)
{
    auto* card = dynamic_cast<DSetupCardPBDP*>(object);
    if (!message || !card)
        return 0;
    // Three numbers in a fixed order: a constant 0, the area size and the flag as 1 or 0. The
    // defaults give 0, 32, 1.
    return message->WriteUInt(0) && message->WriteUInt(uint32_t(card->m_IOAreaSize.GetValue())) &&
                   message->WriteInt(card->m_EightBitDevsPerByte.GetValue() ? 1 : 0)
               ? 1
               : 0;
}

int TOSetupCardPBDP::ReadRecord(TransferMessage* message, DBase* object)
{
    auto* card = dynamic_cast<DSetupCardPBDP*>(object);
    if (!message || !card)
        return 0;
    uint32_t value = 0;
    // The leading 0 is read only to step over it; without this the area size would be taken from
    // the wrong place.
    message->ReadUInt(value); // always 0
    // A value that can't be read leaves its field as it was. The limits of 1 to 200 aren't tested
    // here but in CheckIOAreaSize.
    if (KeepingReader(message).Unsigned(value))
        card->m_IOAreaSize.SetValue(value);
    if (KeepingReader(message).Unsigned(value))
        card->m_EightBitDevsPerByte.SetValue(value != 0);
    return 1;
}

// ===== the 128-key card

int TOSetupCardXP128E::CheckNumberOfKeys(const DUnsigned& keys)
{
    // A count of 0 passes here; whether it goes with the start address is settled in VerifyObject.
    return keys.GetValue() > 128 ? kErrValueTooLarge : 0;
}

int TOSetupCardXP128E::CheckStartIO(const DIOValue& io) { return ValidateBitIO(io); }

// Decides more than whether the field applies: WriteObject and ReadObject both ask it whether the
// record has a third value, so the two sides must get the same answer.
int TOSetupCardXP128E::IsAllKeysOnExpApplicable(const DDataField*) { return 0; }

void TOSetupCardXP128E::SetObjectDefaults(DSetupCardXP128E& card)
{
    card.m_StartIO.SetAddress("");
    card.m_NumberOfKeys.SetValue(0);
    card.m_AllKeysOnExp.SetValue(0);
}

int TOSetupCardXP128E::IsFieldApplicable(const DDataField* field)
{
    if (dynamic_cast<const DSetupCardXP128E::AllKeysOnExpField*>(field))
        return IsAllKeysOnExpApplicable(field);
    return 1;
}

// Checks each field alone first, then how they go together. The start address and the number of
// keys must be given both or not at all: neither passes, 16 keys without an address give kErrNoIO,
// and an address with 0 keys gives kErrNotPositive.
int TOSetupCardXP128E::VerifyObject(DSetupCardXP128E& card, DDataField*& offending)
{
    if (const int code = CheckStartIO(card.m_StartIO))
        return setupCardsChecked(code, &card.m_StartIO, offending);
    if (const int code = CheckNumberOfKeys(card.m_NumberOfKeys))
        return setupCardsChecked(code, &card.m_NumberOfKeys, offending);
    const bool hasStart = !card.m_StartIO.GetAddress().IsEmpty();
    const int keys = card.m_NumberOfKeys.GetValue();
    if (!hasStart && keys > 0)
        return setupCardsChecked(kErrNoIO, &card.m_StartIO, offending);
    if (hasStart && keys == 0)
        return setupCardsChecked(kErrNotPositive, &card.m_NumberOfKeys, offending);
    Terminal* terminal = GetTerminal();
    // With the all-keys setting on, the count must reach the terminal's minimum; at the minimum
    // itself it passes. Without a terminal there is no minimum to compare with.
    if (card.m_AllKeysOnExp.GetValue() && terminal && keys < terminal->GetMinExpansionKeys())
        return setupCardsChecked(kErrValueTooSmall, &card.m_NumberOfKeys, offending);
    return 0;
}

int TOSetupCardXP128E::WriteObject(TransferMessage* message, DSetupCardXP128E& card)
{
    if (!message->WriteString(IOAddressToText(card.m_StartIO).c_str()) ||
        !message->WriteUInt(uint32_t(card.m_NumberOfKeys.GetValue())))
        return 0;
    // The flag goes last and only where it applies, so the address and the count stand in the same
    // place in either form of the record.
    if (IsAllKeysOnExpApplicable(&card.m_AllKeysOnExp) && !message->WriteUInt(card.m_AllKeysOnExp.GetValue() ? 1 : 0))
        return 0;
    return 1;
}

int TOSetupCardXP128E::ReadObject(TransferMessage* message, DSetupCardXP128E& card)
{
    setupCardsReadAddress(message, card.m_StartIO);
    int32_t value = 0;
    // A negative count is no count of keys: the field keeps its value.
    if (KeepingReader(message).Signed(value) && value >= 0)
        card.m_NumberOfKeys.SetValue(value);
    // Where the flag doesn't apply, no third value is read, since WriteObject sends none.
    if (IsAllKeysOnExpApplicable(&card.m_AllKeysOnExp) && KeepingReader(message).Signed(value))
        card.m_AllKeysOnExp.SetValue(value != 0);
    return 1;
}

// ===== the 64-key card

int TOSetupCardXP64E::CheckStartIO(const DIOValue& io) { return ValidateBitIO(io); }

void TOSetupCardXP64E::SetObjectDefaults(DSetupCardXP64E& card)
{
    card.m_StartIO.SetAddress("");
    card.m_StartIOLed.SetAddress("");
}

int TOSetupCardXP64E::VerifyObject(DSetupCardXP64E& card, DDataField*& offending)
{
    // Both addresses go through the same bit check before either is tested for being there, so a
    // wrong second address is reported ahead of a missing first one. Unlike the 128-key card, this
    // one can't do without its addresses.
    if (const int code = CheckStartIO(card.m_StartIO))
        return setupCardsChecked(code, &card.m_StartIO, offending);
    if (const int code = CheckStartIO(card.m_StartIOLed))
        return setupCardsChecked(code, &card.m_StartIOLed, offending);
    if (card.m_StartIO.GetAddress().IsEmpty())
        return setupCardsChecked(kErrNoIO, &card.m_StartIO, offending);
    if (card.m_StartIOLed.GetAddress().IsEmpty())
        return setupCardsChecked(kErrNoIO, &card.m_StartIOLed, offending);
    return 0;
}

int TOSetupCardXP64E::WriteObject(TransferMessage* message, DSetupCardXP64E& card)
{
    return message->WriteString(IOAddressToText(card.m_StartIO).c_str()) &&
                   message->WriteString(IOAddressToText(card.m_StartIOLed).c_str())
               ? 1
               : 0;
}

int TOSetupCardXP64E::ReadObject(TransferMessage* message, DSetupCardXP64E& card)
{
    // Read in the order in which WriteObject sends them; both are plain texts, so a swap would go
    // unnoticed and exchange the addresses.
    setupCardsReadAddress(message, card.m_StartIO);
    setupCardsReadAddress(message, card.m_StartIOLed);
    return 1;
}

// ===== the memory card

int TOSetupCardMemory::CheckUse(const DEnumerated& use)
{
    return use.GetValue() == DSetupCardMemory::MemExp || use.GetValue() == DSetupCardMemory::Backup ? 0
                                                                                                    : kErrEntryNotValid;
}

int TOSetupCardMemory::CheckManufacturer(const DEnumerated& manufacturer)
{
    return manufacturer.GetValue() == DSetupCardMemory::AMD ? 0 : kErrEntryNotValid;
}

int TOSetupCardMemory::CheckSize(const DEnumerated& size)
{
    return size.GetValue() == DSetupCardMemory::Size4MB || size.GetValue() == DSetupCardMemory::Size8MB
               ? 0
               : kErrEntryNotValid;
}

void TOSetupCardMemory::SetObjectDefaults(DSetupCardMemory& card)
{
    card.m_Use.SetValue(DSetupCardMemory::Backup);
    card.m_Manufacturer.SetValue(DSetupCardMemory::AMD);
    card.m_Size.SetValue(DSetupCardMemory::Size4MB);
}

// Picks the check by the class of the field and not by its keyword, as the three fields are
// enumerations with different valid values.
int TOSetupCardMemory::CheckField(const DDataField* candidate)
{
    return FieldChecks(this, candidate)
        .For<DSetupCardMemory::UseField>(&TOSetupCardMemory::CheckUse)
        .For<DSetupCardMemory::ManufacturerField>(&TOSetupCardMemory::CheckManufacturer)
        .For<DSetupCardMemory::SizeField>(&TOSetupCardMemory::CheckSize);
}

int TOSetupCardMemory::VerifyObject(DSetupCardMemory& card, DDataField*& offending)
{
    if (const int code = CheckUse(card.m_Use))
        return setupCardsChecked(code, &card.m_Use, offending);
    if (const int code = CheckManufacturer(card.m_Manufacturer))
        return setupCardsChecked(code, &card.m_Manufacturer, offending);
    // The last check needs no test of its own: a result of 0 passes through and leaves the
    // offending field alone.
    return setupCardsChecked(CheckSize(card.m_Size), &card.m_Size, offending);
}

namespace {

// The one maker's memory device.
constexpr int kMemoryDeviceCode = 0x3D3D;
// 8 * 1024 * 1024 bytes, the one count that SizeFromRecord takes for the larger card.
constexpr unsigned long kEightMegabytes = 8388608;

} // namespace

// The argument doesn't matter: CheckManufacturer accepts a single maker, and its enumeration value
// is also the code that is sent.
int TOSetupCardMemory::ManufacturerCode(const DEnumerated&) { return DSetupCardMemory::AMD; }

int TOSetupCardMemory::UseCode(const DEnumerated& use)
{
    // Anything other than MemExp is sent as Backup, so no invalid use reaches the record.
    // UseFromCode treats an unknown code the same way.
    return use.GetValue() == DSetupCardMemory::MemExp ? DSetupCardMemory::MemExp : DSetupCardMemory::Backup;
}

// The code is ignored in favour of the only maker there is, and the answer is 1 even for an
// unknown code.
int TOSetupCardMemory::ManufacturerFromCode(int, DEnumerated& manufacturer)
{
    manufacturer.SetValue(DSetupCardMemory::AMD);
    return 1;
}

int TOSetupCardMemory::UseFromCode(int code, DEnumerated& use)
{
    use.SetValue(code == DSetupCardMemory::MemExp ? DSetupCardMemory::MemExp : DSetupCardMemory::Backup);
    return 1;
}

// The same code for both sizes, so the size can be told only from the byte count that follows it
// in the record.
int TOSetupCardMemory::DeviceCode(const DEnumerated&, const DEnumerated&) { return kMemoryDeviceCode; }

// Goes by the byte count alone and ignores the device code: 8388608 gives the 8 MB size, and any
// other count, such as 4194304 or 0, gives 4 MB.
int TOSetupCardMemory::SizeFromRecord(int, unsigned long bytes, DEnumerated& manufacturer, DEnumerated& size)
{
    manufacturer.SetValue(DSetupCardMemory::AMD);
    size.SetValue(bytes == kEightMegabytes ? DSetupCardMemory::Size8MB : DSetupCardMemory::Size4MB);
    return 1;
}

int TOSetupCardMemory::WriteRecord(TransferMessage* message, DBase* object)
{
    auto* card = dynamic_cast<DSetupCardMemory*>(object);
    if (!message || !card)
        return 0;
    // Use, maker, device and size in bytes, in the order ReadRecord expects; the first write that
    // fails ends the record with 0.
    return message->WriteInt(UseCode(card->m_Use)) && message->WriteInt(ManufacturerCode(card->m_Manufacturer)) &&
                   message->WriteInt(DeviceCode(card->m_Manufacturer, card->m_Size)) &&
                   message->WriteULong(uint32_t(card->GetSizeInBytes()))
               ? 1
               : 0;
}

int TOSetupCardMemory::ReadRecord(TransferMessage* message, DBase* object)
{
    auto* card = dynamic_cast<DSetupCardMemory*>(object);
    if (!message || !card)
        return 0;
    uint32_t value = 0;
    // The use and the maker are each changed only when their value could be read.
    if (KeepingReader(message).Unsigned(value))
        UseFromCode(int(value), card->m_Use);
    if (KeepingReader(message).Unsigned(value))
        ManufacturerFromCode(int(value), card->m_Manufacturer);
    uint32_t device = 0;
    // Device and size are both read before either is used, as SizeFromRecord takes them together.
    const bool hasDevice = KeepingReader(message).Unsigned(device);
    uint32_t bytes = 0;
    const bool hasSize = KeepingReader(message).Unsigned(bytes);
    // One of the two values is enough: a device without a size counts as 0 bytes and gives 4 MB.
    // With neither, the card keeps its size.
    if (hasDevice || hasSize)
        SizeFromRecord(int(device), hasSize ? bytes : 0, card->m_Manufacturer, card->m_Size);
    return 1;
}
