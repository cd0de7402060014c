#pragma once
// The encoder families of the expansion card slots and of the card
// settings. The slot encoder says which card types the model takes in its
// slots and checks the pair of cards; each card encoder gives its card's
// settings their defaults and checks them. Their download records come
// with the model families that write them.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DUnsigned;

// The expansion card slots (kind 89).
class TOSetupExpansionPorts : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // The card types the model takes: "Not used", PROFIBUS-DP and the
    // 128-key card; the serial card unless controller 1 is the controller
    // it cannot serve (1067). Any other type, or a type the edition does
    // not offer: 1005.
    virtual int CheckCardType(const DEnumerated& type);
    // The type of slot 1 or 2 (on its own field), then the pair: the same
    // type other than "Not used" in both slots, or two Ethernet cards,
    // give 1059 on "Card2Type".
    virtual int ValidateCard(DBase* ports, DDataField*& offending, int slot);
    // Slot 1, then slot 2 where the model has two.
    virtual int Validate(DBase* ports, DDataField*& offending);
    // The number of card slots: 2.
    virtual int GetCardSlotCount();
    // "Card2Type" "Not used".
    void ClearSecondCard(DBase* ports);

    // Both slots "Not used".
    void SetDefaults(DBase* ports) override;
    // A candidate card type: CheckCardType.
    int CheckField(const DDataField* candidate) override;
    int Verify(DBase* ports, DDataField*& offending) override { return Validate(ports, offending); }
};

// The PROFIBUS-DP card of a slot (kind 90).
class TOSetupCardPBDP : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // 1 to 200 bytes, else 1005.
    virtual int CheckIOAreaSize(const DUnsigned& size);
    // "IOAreaSize" 32, "EightBitDevsPerByte" TRUE.
    void SetDefaults(DBase* card) override;
    int CheckField(const DDataField* candidate) override;
    int Verify(DBase* card, DDataField*& offending) override;
};

// The 128-key keyboard card (kind 91).
class TOSetupCardXP128E : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // At most 128 keys (1004).
    virtual int CheckNumberOfKeys(const DUnsigned& keys);
    // The driver must accept the address and it must be a bit address
    // (1010); empty passes.
    virtual int CheckStartIO(const DIOValue& io);
    // "AllKeysOnExp": not in this family.
    virtual int IsAllKeysOnExpApplicable(const DDataField* field);
    // No start address, no keys, "AllKeysOnExp" off.
    void SetDefaults(DBase* card) override;
    int IsFieldApplicable(const DDataField* field) override;
    // The start address, the key count, a key count without an address
    // (1031) or an address without keys (1021), and all keys on the card
    // with fewer keys than the terminal's own keyboard (1003).
    int Verify(DBase* card, DDataField*& offending) override;
};

// The 64-key keyboard card with LEDs (kind 92).
class TOSetupCardXP64E : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    // As the 128-key card's, for both start addresses.
    virtual int CheckStartIO(const DIOValue& io);
    // Both start addresses empty.
    void SetDefaults(DBase* card) override;
    // The two addresses, then 1031 on the first that is empty.
    int Verify(DBase* card, DDataField*& offending) override;
};

// The memory card (kind 94). A value outside its list answers 1001, which
// counts as no error: a memory card never fails its check.
class TOSetupCardMemory : public TOSetupObject {
public:
    using TOSetupObject::TOSetupObject;

    virtual int CheckUse(const DEnumerated& use);
    virtual int CheckManufacturer(const DEnumerated& manufacturer);
    virtual int CheckSize(const DEnumerated& size);
    // "Backup", "AMD", "4MB".
    void SetDefaults(DBase* card) override;
    int CheckField(const DDataField* candidate) override;
    int Verify(DBase* card, DDataField*& offending) override;
};
