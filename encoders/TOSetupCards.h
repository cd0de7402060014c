#pragma once
// The encoder families of the expansion card slots and of the card
// settings. The slot encoder says which card types the model takes in its
// slots, checks the pair of cards and sends one "EX" message per slot; each
// card encoder gives its card's settings their defaults, checks them and
// writes and reads them between the start and end marks of that message
// (the setup record of the later K700 models carries the 128-key and the
// memory card's fields too).

#include "encoders/TOSetupObject.h"
#include "project/DSetupExpansionPorts.h"

class DIOValue;
class DSetupCardMemory;
class DSetupCardPBDP;
class DSetupCardXP128E;
class DSetupCardXP64E;
class DSetupExpansionPorts;
class DUnsigned;

// The transfer state while the card records are sent or received.
inline constexpr int kExpansionPortsState = 22;
// The message type of a card record ("EX").
inline constexpr int kExpansionPortsMessage = 40;

// The expansion card slots (kind 89).
class TOSetupExpansionPorts : public TOSetupOf<DSetupExpansionPorts> {
public:
    using TOSetupOf::TOSetupOf;

    // Encode: the state 22, then one "EX" message per slot.
    int Write(TransferMessage* message, DBase* ports) override;
    // The state 22, then Decode.
    int Read(TransferMessage* message, DBase* ports) override;

    // The type of slot 1 or 2 (on its own field), then the pair: the same
    // type other than "Not used" in both slots, or two Ethernet cards,
    // give kErrSameAsOther on "Card2Type".
    virtual int ValidateCard(DBase* ports, DDataField*& offending, int slot);
    // Slot 1, then slot 2 where the model has two.
    virtual int Validate(DBase* ports, DDataField*& offending);
    // The card types the model takes: "Not used", PROFIBUS-DP and the
    // 128-key card; the serial card unless controller 1 is the controller
    // it cannot serve (kErrControllerNotCombinable). Any other type, or a type the edition does
    // not offer: kErrEntryNotValid.
    virtual int CheckCardType(const DEnumerated& type);
    // Both slots "Not used".
    void SetObjectDefaults(DSetupExpansionPorts& ports) override;
    // Per slot one message: the slot number, the card's code, then the
    // card's settings between the start and end marks, sent and
    // acknowledged before the next slot. A record that does not fit, a
    // failed send or a refusal stop with the state 38 ("Transmission
    // error"); a stop by the user keeps its own state. 1 when every slot
    // was acknowledged.
    virtual int Encode(TransferMessage* message, DBase* ports);
    // One received card record: its slot, its card type and the card's
    // settings. A record for a slot the model lacks, or one without its
    // slot number or its start mark, is refused (0) and changes nothing.
    virtual int Decode(TransferMessage* message, DBase* ports);
    // The number of card slots: 2.
    virtual int GetCardSlotCount();
    // The terminal's code of a card type; 0 for a value outside the list.
    virtual int EncodeCardType(const DEnumerated& type);
    // The card type of a terminal's code; "Not used" for an unknown code.
    virtual int DecodeCardType(int code);

    // "Card2Type" "Not used".
    void ClearSecondCard(DBase* ports);

    // A candidate card type: CheckCardType.
    int CheckField(const DDataField* candidate) override;
    int Verify(DBase* ports, DDataField*& offending) override { return Validate(ports, offending); }

protected:
    // The card settings of a slot (0 or 1) written or read by the
    // encoder of the card's kind; a card without settings writes and
    // reads nothing. The writer answers 0 when a field did not fit.
    int WriteCard(TransferMessage* message, DSetupExpansionPorts& ports, int slot, int type);
    void ReadCard(TransferMessage* message, DSetupExpansionPorts& ports, int slot, int type);
};

// A branch that takes more card types than its base: each of added passes
// where the edition offers it; the base answers for the others.
template <class Base, int... added>
class WithCardTypes : public Base {
public:
    using Base::Base;
    int CheckCardType(const DEnumerated& type) override;
};

// The 400 firmware on a branch: the printer card and the twisted-pair
// Ethernet card, the coaxial and compact-flash Ethernet cards where the
// terminal has their ports, no serial card; a type the edition does not
// offer is refused (kErrEntryNotValid); the branch answers for the others.
template <class Base>
class WithCardsOf400 : public Base {
public:
    using Base::Base;
    int CheckCardType(const DEnumerated& type) override;
};

// One slot; the PROFIBUS-DP card and the 128-key card.
class TOSetupExpansionPorts_K300 : public TOSetupExpansionPorts {
public:
    using TOSetupExpansionPorts::TOSetupExpansionPorts;
    int GetCardSlotCount() override { return 1; }
};

// The memory card too.
class TOSetupExpansionPorts_K300_110 : public WithCardTypes<TOSetupExpansionPorts_K300, DFCardType::Memory> {
public:
    using WithCardTypes::WithCardTypes;
};

// The cards of the 400 firmware.
class TOSetupExpansionPorts_K300_400 : public WithCardsOf400<TOSetupExpansionPorts_K300_110> {
public:
    using WithCardsOf400::WithCardsOf400;
};

// The twisted-pair Ethernet card only, fitted by default.
class TOSetupExpansionPorts_K150ET_410 : public TOSetupExpansionPorts_K300_400 {
public:
    using TOSetupExpansionPorts_K300_400::TOSetupExpansionPorts_K300_400;
    int CheckCardType(const DEnumerated& type) override;
    void SetObjectDefaults(DSetupExpansionPorts& ports) override;
};

// Two slots; the memory card too.
class TOSetupExpansionPorts_K700_200 : public WithCardTypes<TOSetupExpansionPorts, DFCardType::Memory> {
public:
    using WithCardTypes::WithCardTypes;
};

// As the K300 line of the same firmware, with two slots.
class TOSetupExpansionPorts_K700_400 : public WithCardsOf400<TOSetupExpansionPorts_K700_200> {
public:
    using WithCardsOf400::WithCardsOf400;
};

// One slot with the built-in compact-flash Ethernet card, whatever the
// edition offers.
class TOSetupExpansionPorts_TALVEN41 : public TOSetupExpansionPorts_K700_400 {
public:
    using TOSetupExpansionPorts_K700_400::TOSetupExpansionPorts_K700_400;
    int CheckCardType(const DEnumerated& type) override;
    int GetCardSlotCount() override { return 1; }
    void SetObjectDefaults(DSetupExpansionPorts& ports) override;
};

// The graphics card and the printer card too.
class TOSetupExpansionPorts_K900
    : public WithCardTypes<TOSetupExpansionPorts_K700_200, DFCardType::GA, DFCardType::PI> {
public:
    using WithCardTypes::WithCardTypes;
};

// The cards of the 400 firmware.
class TOSetupExpansionPorts_K900_400 : public WithCardsOf400<TOSetupExpansionPorts_K900> {
public:
    using WithCardsOf400::WithCardsOf400;
};

// The 64-key card too, fitted in slot 1 by default.
class TOSetupExpansionPorts_K900_VT : public WithCardTypes<TOSetupExpansionPorts_K900_400, DFCardType::XPC64E> {
public:
    using WithCardTypes::WithCardTypes;
    void SetObjectDefaults(DSetupExpansionPorts& ports) override;
};

// "Not used", the PROFIBUS-DP card and the memory card only.
class TOSetupExpansionPorts_TALVEN : public TOSetupExpansionPorts {
public:
    using TOSetupExpansionPorts::TOSetupExpansionPorts;
    int CheckCardType(const DEnumerated& type) override;
};

// The PROFIBUS-DP card of a slot (kind 90).
class TOSetupCardPBDP : public TOSetupOf<DSetupCardPBDP> {
public:
    using TOSetupOf::TOSetupOf;

    int Write(TransferMessage* message, DBase* card) override { return WriteRecord(message, card); }
    int Read(TransferMessage* message, DBase* card) override { return ReadRecord(message, card); }

    int Verify(DBase* card, DDataField*& offending) override;
    // 1 to 200 bytes, else kErrEntryNotValid.
    virtual int CheckIOAreaSize(const DUnsigned& size);
    // "IOAreaSize" 32, "EightBitDevsPerByte" TRUE.
    void SetObjectDefaults(DSetupCardPBDP& card) override;
    // 0, the I/O area size, the packing flag (1 or 0); 1 when all fitted.
    virtual int WriteRecord(TransferMessage* message, DBase* card);
    // The same fields; a field that is empty or missing keeps its value.
    virtual int ReadRecord(TransferMessage* message, DBase* card);
    int CheckField(const DDataField* candidate) override;
};

// The 128-key keyboard card (kind 91).
class TOSetupCardXP128E : public RecordOf<DSetupCardXP128E, TOSetupOf<DSetupCardXP128E>> {
public:
    using RecordOf::RecordOf;

    // At most 128 keys (kErrValueTooLarge).
    virtual int CheckNumberOfKeys(const DUnsigned& keys);
    // The driver must accept the address and it must be a bit address
    // (kErrIONotBit); empty passes.
    virtual int CheckStartIO(const DIOValue& io);
    // "AllKeysOnExp": not in this family.
    virtual int IsAllKeysOnExpApplicable(const DDataField* field);
    // No start address, no keys, "AllKeysOnExp" off.
    void SetObjectDefaults(DSetupCardXP128E& card) override;
    // The start address, the number of keys and, where the model has it,
    // "AllKeysOnExp" (1 or 0); 1 when all fitted.
    int WriteObject(TransferMessage* message, DSetupCardXP128E& card) override;
    // The same fields: the address as sent (an empty one clears it), the
    // numbers unless empty or missing.
    int ReadObject(TransferMessage* message, DSetupCardXP128E& card) override;
    int IsFieldApplicable(const DDataField* field) override;
    // The start address, the key count, a key count without an address
    // (kErrNoIO) or an address without keys (kErrNotPositive), and all keys on the card
    // with fewer keys than the terminal's own keyboard (kErrValueTooSmall).
    int VerifyObject(DSetupCardXP128E& card, DDataField*& offending) override;
};

// The 64-key keyboard card with LEDs (kind 92).
class TOSetupCardXP64E : public RecordOf<DSetupCardXP64E, TOSetupOf<DSetupCardXP64E>> {
public:
    using RecordOf::RecordOf;

    // As the 128-key card's, for both start addresses.
    virtual int CheckStartIO(const DIOValue& io);
    // Both start addresses empty.
    void SetObjectDefaults(DSetupCardXP64E& card) override;
    // The two addresses, then kErrNoIO on the first that is empty.
    int VerifyObject(DSetupCardXP64E& card, DDataField*& offending) override;
    // The key and the LED start address; 1 when both fitted.
    int WriteObject(TransferMessage* message, DSetupCardXP64E& card) override;
    // Both addresses as sent; a missing field keeps its address.
    int ReadObject(TransferMessage* message, DSetupCardXP64E& card) override;
};

// "AllKeysOnExp" too.
class TOSetupCardXP128E_K700_200 : public TOSetupCardXP128E {
public:
    using TOSetupCardXP128E::TOSetupCardXP128E;
    int IsAllKeysOnExpApplicable(const DDataField*) override { return 1; }
};

// The memory card (kind 94). A value outside a choice's list is refused
// (kErrEntryNotValid).
class TOSetupCardMemory : public TOSetupOf<DSetupCardMemory> {
public:
    using TOSetupOf::TOSetupOf;

    int Write(TransferMessage* message, DBase* card) override { return WriteRecord(message, card); }
    int Read(TransferMessage* message, DBase* card) override { return ReadRecord(message, card); }

    // The use, the maker, then the size: the first refusal with its field.
    int VerifyObject(DSetupCardMemory& card, DDataField*& offending) override;
    virtual int CheckSize(const DEnumerated& size);
    virtual int CheckManufacturer(const DEnumerated& manufacturer);
    virtual int CheckUse(const DEnumerated& use);
    // "Backup", "AMD", "4MB".
    void SetObjectDefaults(DSetupCardMemory& card) override;
    // The use code, the maker code, the device code and the size in bytes;
    // 1 when all fitted.
    virtual int WriteRecord(TransferMessage* message, DBase* card);
    // The same fields; the use and the maker unless empty, the size unless
    // both the device code and the size are empty (an empty size is
    // 0 bytes).
    virtual int ReadRecord(TransferMessage* message, DBase* card);
    // The one maker: 1.
    virtual int ManufacturerCode(const DEnumerated& manufacturer);
    // 1 for "MemExp", 2 for anything else.
    virtual int UseCode(const DEnumerated& use);
    // "AMD" whatever the code; answers 1.
    virtual int ManufacturerFromCode(int code, DEnumerated& manufacturer);
    // "MemExp" for 1, "Backup" for anything else; answers 1.
    virtual int UseFromCode(int code, DEnumerated& use);
    // The memory device of the one maker: 15677.
    virtual int DeviceCode(const DEnumerated& manufacturer, const DEnumerated& size);
    // "AMD", and "8MB" for 8388608 bytes, else "4MB"; answers 1.
    virtual int SizeFromRecord(int deviceCode, unsigned long bytes, DEnumerated& manufacturer, DEnumerated& size);
    int CheckField(const DDataField* candidate) override;
};
