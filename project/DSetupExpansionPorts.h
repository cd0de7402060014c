#pragma once
// The terminal's expansion card slots: the type of the card in each of the
// two slots and the settings of the card kinds that have settings (the
// PROFIBUS-DP card of each slot, the 128-key and the 64-key keyboard cards
// and the memory card). The settings of a card kind stay in the project
// while no such card is fitted and come back into force when one is. Which
// cards the model takes comes from its expansion-slot encoder, the card
// settings' defaults and checks from the card encoders.

#include "docmodel/DFEnumTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "project/DPortSel.h"
#include "project/DSetupObject.h"

class DProject;
class TOSetupExpansionPorts;
struct ExpansionCardSettings;

// The current model's expansion-slot encoder; null without one.
TOSetupExpansionPorts* GetExpansionPortsEncoder();

// The card in a slot.
class DFCardType : public DEnumerated {
public:
    enum : int {
        NotUsed = 1,
        PBDP = 2,
        XPC50E = 3,
        XPC128E = 4,
        XPC64E = 5,
        Memory = 6,
        GA = 7,
        PI = 8,
        EthernetTP = 9,
        EthernetCX = 10,
        CFET = 11,
    };
    DFCardType() = default;
    DFCardType(const DFCardType& other) : DEnumerated(other), m_value(other.m_value) {}
    DFCardType& operator=(const DFCardType& other)
    {
        m_value = other.m_value;
        return *this;
    }

    const char* GetKeyword() const override { return "CardType"; }
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override;
    int GetCount() const override;
    // The expansion-slot encoder's check of the type; no type is accepted
    // without the encoder.
    int IsValidText(const char* text) const override;
    int IsValid() const override;

    // The port-selection kind of port 1 to 3 of a card of the type; 0 when
    // the card has no such port.
    static int GetPortKind(int type, int port);

private:
    mutable int m_value = NotUsed;
};

// The PROFIBUS-DP card of one slot (kind 90).
class DSetupCardPBDP : public DSetupObject {
    DECLARE_SERIAL(DSetupCardPBDP)
    DECLARE_FIELD_LEVEL(DSetupCardPBDP, DSetupObject)
public:
    static constexpr int KIND = kKindSetupCardPBDP;
    struct IOAreaSizeField : DSetupField<IOAreaSizeField, DUnsigned, KIND, SETUP_VALUE> {
        IOAreaSizeField() { SetValue(32); }
        const char* GetKeyword() const override { return "IOAreaSize"; }
    };
    struct EightBitDevsPerByteField : DBoolean {
        EightBitDevsPerByteField() { SetValue(1); }
        const char* GetKeyword() const override { return "EightBitDevsPerByte"; }
    };

    DSetupCardPBDP() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupCardPBDP; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    IOAreaSizeField m_IOAreaSize;
    EightBitDevsPerByteField m_EightBitDevsPerByte;
};

// A start address of a keyboard card: a bit address.
template <int Kind>
struct CardStartIO : DIOValue {
    int IsValidAddressText(const DIOValue& candidate) const override;
};

// The 128-key keyboard card (kind 91); shared by both slots.
class DSetupCardXP128E : public DSetupObject {
    DECLARE_SERIAL(DSetupCardXP128E)
    DECLARE_FIELD_LEVEL(DSetupCardXP128E, DSetupObject)
public:
    static constexpr int KIND = kKindSetupCardXPC128E;
    struct StartIOField : CardStartIO<KIND> {
        const char* GetKeyword() const override { return "StartIO"; }
    };
    struct NumberOfKeysField : DUnsigned {
        const char* GetKeyword() const override { return "NumberOfKeys"; }
    };
    struct AllKeysOnExpField : DSetupField<AllKeysOnExpField, DBoolean, KIND> {
        const char* GetKeyword() const override { return "AllKeysOnExp"; }
    };

    DSetupCardXP128E() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupCardXP128E; }
    // The base part only: the defaults are not applied again.
    void Reset() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    StartIOField m_StartIO;
    NumberOfKeysField m_NumberOfKeys;
    AllKeysOnExpField m_AllKeysOnExp;
};

// The 64-key keyboard card with LEDs (kind 92); shared by both slots.
class DSetupCardXP64E : public DSetupObject {
    DECLARE_SERIAL(DSetupCardXP64E)
    DECLARE_FIELD_LEVEL(DSetupCardXP64E, DSetupObject)
public:
    static constexpr int KIND = kKindSetupCardXPC64E;
    struct StartIOField : CardStartIO<KIND> {
        const char* GetKeyword() const override { return "StartIO"; }
    };
    struct StartIOFieldLed : StartIOField {
        const char* GetKeyword() const override { return "StartIOLed"; }
    };

    DSetupCardXP64E() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupCardXP64E; }
    void Reset() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    StartIOField m_StartIO;
    StartIOFieldLed m_StartIOLed;
};

// The memory card (kind 94); shared by both slots.
class DSetupCardMemory : public DSetupObject {
    DECLARE_SERIAL(DSetupCardMemory)
    DECLARE_FIELD_LEVEL(DSetupCardMemory, DSetupObject)
public:
    static constexpr int KIND = kKindSetupCardMemory;
    enum : int { MemExp = 1, Backup = 2, AMD = 1, Size4MB = 1, Size8MB = 2 };

    // A choice without a value (0) until the defaults are applied.
    template <const EnumArray& (*Table)()>
    class Choice : public DEnumFamily {
    public:
        Choice() : DEnumFamily(0) {}
        int GetExcludedValue() const override { return -1; }

    protected:
        const EnumArray& GetTable() const override { return Table(); }
    };
    static const EnumArray& UseTable();
    static const EnumArray& ManufacturerTable();
    static const EnumArray& SizeTable();
    struct UseType : Choice<&UseTable> {
        const char* GetKeyword() const override { return "Use"; }
    };
    struct ManufacturerType : Choice<&ManufacturerTable> {
        const char* GetKeyword() const override { return "Manufacturer"; }
    };
    struct SizeType : Choice<&SizeTable> {
        const char* GetKeyword() const override { return "Size"; }
    };
    struct UseField : DSetupField<UseField, UseType, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct ManufacturerField : DSetupField<ManufacturerField, ManufacturerType, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct SizeField : DSetupField<SizeField, SizeType, KIND, SETUP_SUPPORT | SETUP_VALUE> {};

    DSetupCardMemory() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupCardMemory; }
    void Reset() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    // 4 MB for "Size" 1, 8 MB for 2, 0 otherwise.
    unsigned long GetSizeInBytes() const;

    UseField m_Use;
    ManufacturerField m_Manufacturer;
    SizeField m_Size;
};

// The card slots (kind 89) with the five card settings as members.
class DSetupExpansionPorts : public DSetupObject, public ExpansionCardPorts {
    DECLARE_SERIAL(DSetupExpansionPorts)
    DECLARE_FIELD_LEVEL(DSetupExpansionPorts, DSetupObject)
public:
    static constexpr int KIND = kKindSetupExpansionPorts;
    struct Card1TypeField : DFCardType {
        const char* GetKeyword() const override { return "Card1Type"; }
    };
    struct Card2TypeField : DFCardType {
        const char* GetKeyword() const override { return "Card2Type"; }
    };

    // Both slots "Not used", the card settings each with its defaults,
    // then the model's defaults.
    DSetupExpansionPorts();
    ~DSetupExpansionPorts() override;
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupExpansionPorts; }
    // The base part and the model's defaults; the card settings stay.
    // CopyFrom takes the own fields, then each card setting from its
    // counterpart; IsEqual compares the card types, then the settings of
    // the fitted cards only.
    void Reset() override;
    // Slot 1, then slot 2 where the model has two: the encoder's slot
    // check, then the fitted card's settings.
    int Verify(void* context) override;
    // The own section, then all five card sections one level deeper (the
    // two PROFIBUS-DP ones first).
    int WriteText(TextArchive& ar) override;
    // The card sections in file order: kind 90 goes to slot 1 and the next
    // one of kind 90 to slot 2, alternately, from slot 1 in every
    // expansion section; other sections are skipped.
    // ReadField offers a key line to the own fields, the base part, then
    // to the five card settings in their order.
    int ReadText(TextArchive& ar) override;
    // After a change of model: a one-slot model empties slot 2, the card
    // types and settings lose what the model lacks, a model without the
    // 64-key card empties the slots that held it.
    int RemoveUnsupported(int remove) override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The port-selection kind of port 1 to 3 of the card in slot 1 or 2; 0
    // for a port the card lacks, out of range, or without the encoder.
    int GetCardPortKind(int slot, int port) const override;
    // The settings of the card in a slot; null for a card without them.
    DSetupObject* GetCardSetting(int slot) const;
    int GetCardType(int slot) const;

    Card1TypeField m_Card1Type;
    Card2TypeField m_Card2Type;
    DSetupCardPBDP m_PBDP[2];
    DSetupCardXP128E m_XP128E;
    DSetupCardXP64E m_XP64E;
    DSetupCardMemory m_Memory;

private:
    // The five settings in their fixed order.
    DSetupObject* cards(int index);

    KeptSections m_kept;
};

DSetupExpansionPorts* GetSetupExpansionPorts();
// The cards of a project's setup as the models read them for their memory
// size; 0 when the project has no expansion cards. Installed with the
// project.
int ReadProjectExpansionCards(const DProject& project, ExpansionCardSettings& out);
