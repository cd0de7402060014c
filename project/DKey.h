#pragma once
// A function key definition: what one hardware key of the terminal does
// (switch a controller bit, jump to a block, log in, run a macro ...). Keys
// live in key lists (DKeyContainer): the project's global keys, each
// block's local keys, the keys of an external key panel.
//
// This header also holds, once for the system, the key actions and key
// types that keys and macro steps share, and the field classes of both:
// the key encoder answers for a key's fields, the macro-step encoder for a
// step's.

#include "docmodel/DBase.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"

#include <functional>

class BlockDiagram;
class DBlock;
class TextLineStream;
class TOKey;

// Where a key's action leads in the block diagram (the function keys and
// the touch keys number their actions differently): to a block, to the
// model's alarm or Main block, to the block jumps of a macro, or to the
// blocks that show the key's address.
struct KeyLead {
    enum Kind { None, Block, AlarmBlock, MainBlock, MacroJumps, SignalBlocks };
    Kind kind = None;
    unsigned block = 0; // Block
    int macro = 0;      // MacroJumps
};

// Adds a key's references from block `source` to the diagram: a jump of
// `jumpKind`, a macro step's jump (always kind 2), a shown address of
// `signalKind` for each block that `showsAddress` accepts. Whether any was
// added.
int AddKeyBlockRefs(BlockDiagram* diagram, DBase* key, unsigned source, const KeyLead& lead, int jumpKind,
                    int signalKind, const std::function<bool(const DBlock&)>& showsAddress);

// The actions of a key (its Type).
struct KeyAction {
    enum : int {
        IO = 1,
        Return = 2,
        PageUp = 3,
        PageDown = 4,
        AlarmAck = 5,
        AlarmList = 6,
        Info = 7,
        Main = 8,
        Increment = 9,
        Decrement = 10,
        BlockJump = 11,
        Momentary = 12,
        Login = 13,
        Logout = 14,
        LogSet = 15,
        RecRead = 16,
        RecWrite = 17,
        RecDelete = 18,
        ZoomUp = 19,
        ZoomDown = 20,
        Enter = 21,
        Diag = 22,
        List = 23,
        Set = 24,
        AlarmInfo = 25,
        RecToCard = 26,
        RecFromCard = 27,
        RecDeleteCard = 28,
        ProjToCard = 29,
        ProjFromCard = 30,
        ProjDeleteCard = 31,
        Connect = 32,
        Disconnect = 33,
        RecAppend = 34,
        Macro = 35,
        RecCD = 36,
        RecMD = 37,
        RecDD = 38,
    };
    // The actions in the order of every choice list.
    static const EnumArray& GetArray();
    // Increment, Decrement and Set carry a value.
    static bool TakesValue(int action) { return action == Increment || action == Decrement || action == Set; }
};

// How an I/O key acts on its address (its IOEventType).
struct KeyType {
    enum : int { Momentary = 1, Toggle, Set, Reset, Grouped, SetAnalog, IncAnalog, DecAnalog };
    static const EnumArray& GetArray();
    // Grouped and the analog types carry an EventValue.
    static bool TakesEventValue(int type) { return type >= Grouped && type <= DecAnalog; }
};

// The fields of keys and macro steps. Rules answers for them on the
// current terminal: Applies(field) (the field is used), Check(field, value)
// and CheckIO(address) (the encoder's code through the error record, 1 when
// it passes).
enum class KeyFieldId { No, Type, IOEventType, IO, Value, BlockNo, EventValue };

template <class Rules>
struct KeyFields {
    struct KeyNoField : DFNo {
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::No); }
        int IsInRange(int value) const override
        {
            return DFNo::IsInRange(value) && Rules::Check(KeyFieldId::No, value);
        }
    };
    struct TypeField : DFType {
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override { return KeyAction::GetArray(); }
        int GetCount() const override { return KeyAction::GetArray().GetCount(); }
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::Type); }
        int IsAllowed(int value) const override { return value != 0 && Rules::Check(KeyFieldId::Type, value); }

    private:
        mutable int m_value = KeyAction::IO;
    };
    struct IOEventTypeField : DEnumerated {
        const char* GetKeyword() const override { return "IOEventType"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override { return KeyType::GetArray(); }
        int GetCount() const override { return KeyType::GetArray().GetCount(); }
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::IOEventType); }
        int IsAllowed(int value) const override { return value != 0 && Rules::Check(KeyFieldId::IOEventType, value); }

    private:
        mutable int m_value = KeyType::Momentary;
    };
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::IO); }
        int IsValidAddressText(const DIOValue& candidate) const override { return Rules::CheckIO(candidate); }
    };
    struct ValueField : DUnsigned {
        const char* GetKeyword() const override { return "Value"; }
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::Value); }
        int IsInRange(int value) const override
        {
            return DUnsigned::IsInRange(value) && Rules::Check(KeyFieldId::Value, value);
        }
    };
    struct BlockNoField : DFBlockNo {
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::BlockNo); }
        int IsInRange(int value) const override
        {
            return DFBlockNo::IsInRange(value) && Rules::Check(KeyFieldId::BlockNo, value);
        }
    };
    struct EventValueField : DString {
        const char* GetKeyword() const override { return "EventValue"; }
        int IsSupportedByTerminal() const override { return Rules::Applies(KeyFieldId::EventValue); }
    };
};

// The key fields of a key or step, in order: No, Type, SecurityLevel,
// IOEventType; position 4 is IO (I/O), BlockNo (block jump) or Value (the
// actions valueFor names), and the list ends there for any other action;
// position 5 is EventValue for an I/O key of a type that takes one.
template <class Key>
int PickKeyField(Key* k, int index, FieldRef& ref, bool (*valueFor)(int action))
{
    // The tail follows the action and the event type.
    if (index < 4)
        return VaryingField(ref, PickField(ref, index, {&k->m_No, &k->m_Type, &k->m_SecurityLevel, &k->m_IOEventType}));
    ref.Reset();
    const int action = k->m_Type.GetValue();
    if (index == 4)
        ref.field = action == KeyAction::IO          ? static_cast<DDataField*>(&k->m_IO)
                    : action == KeyAction::BlockJump ? static_cast<DDataField*>(&k->m_BlockNo)
                    : valueFor(action)               ? static_cast<DDataField*>(&k->m_Value)
                                                     : nullptr;
    else if (index == 5 && action == KeyAction::IO && KeyType::TakesEventValue(k->m_IOEventType.GetValue()))
        ref.field = &k->m_EventValue;
    return VaryingField(ref, ref.field ? 1 : 0);
}
// The key equality of two keys or steps: the same action, block (jumps),
// address (I/O, Increment, Decrement) and security level.
template <class Key>
int KeysEqual(const Key& a, const Key& b)
{
    const int action = a.m_Type.GetValue();
    if (action != b.m_Type.GetValue())
        return 0;
    if (action == KeyAction::BlockJump && a.m_BlockNo.GetValue() != b.m_BlockNo.GetValue())
        return 0;
    if ((action == KeyAction::IO || action == KeyAction::Increment || action == KeyAction::Decrement) &&
        a.m_IO.Compare(b.m_IO) != 0)
        return 0;
    return a.m_SecurityLevel.GetValue() == b.m_SecurityLevel.GetValue() ? 1 : 0;
}
// An I/O key or step without address.
template <class Key>
int IsEmptyKey(const Key& k)
{
    return k.m_Type.GetValue() == KeyAction::IO && k.m_IO.IsEmpty();
}
// Whether the encoder of a key or step uses the field. Without an encoder
// (a model whose key encoder class no factory makes) every field
// counts as used, so that what a project file holds is kept and written
// back.
template <class Encoder>
int EncoderHasKeyField(Encoder* e, KeyFieldId field)
{
    if (!e)
        return 1;
    switch (field) {
    case KeyFieldId::No:
        return e->HasKeyNo();
    case KeyFieldId::Type:
        return e->HasType();
    case KeyFieldId::IOEventType:
        return e->HasIOEventType();
    case KeyFieldId::IO:
        return e->HasIO();
    case KeyFieldId::Value:
        return e->HasValue();
    case KeyFieldId::BlockNo:
        return e->HasBlockNo();
    case KeyFieldId::EventValue:
        return e->HasEventValue();
    }
    return 0;
}

// The fields of a key or macro step and what both do with them alike: the
// field list of the derived class (its EnumFields, level 0), its copy,
// binary and text forms, and the key equality. Rules answers for the
// fields on the current terminal.
template <class Rules>
class KeyDefinition : public DBase {
public:
    using Fields = KeyFields<Rules>;
    using KeyNoField = typename Fields::KeyNoField;
    using TypeField = typename Fields::TypeField;
    using IOEventTypeField = typename Fields::IOEventTypeField;
    using IOField = typename Fields::IOField;
    using ValueField = typename Fields::ValueField;
    using BlockNoField = typename Fields::BlockNoField;
    using EventValueField = typename Fields::EventValueField;

    void Serialize(CArchive& ar) override
    {
        DBase::Serialize(ar);
        SerializeFieldsWith(ar, this, OwnFields());
    }
    // The fields' plain defaults, then the encoder's.
    void Reset() override
    {
        DBase::Reset();
        m_No.SetValue(0);
        m_Type.SetValue(KeyAction::IO);
        m_SecurityLevel.SetValue(0);
        m_IOEventType.SetValue(KeyType::Momentary);
        CString ignored;
        m_IO.AssignText(ignored, "");
        m_Value.SetValue(0);
        m_BlockNo.SetValue(0);
        m_EventValue.SetText("");
        ApplyDefaults();
    }
    void CopyFrom(const DBase* source) override
    {
        if (!source || source == this)
            return;
        DBase::CopyFrom(source);
        CopyFieldsWith(this, source, OwnFields());
        ComputeSize();
    }
    // Action, block (jumps), address (I/O, Increment, Decrement) and
    // security level; Value, IOEventType and EventValue do not count.
    int IsEqual(const DBase* other) override
    {
        auto* key = dynamic_cast<const KeyDefinition*>(other);
        return ReportVerifyFailure(key ? KeysEqual(*this, *key) : 0);
    }
    int WriteFields(TextArchive& ar) override
    {
        return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, OwnFields());
    }
    int ReadField(TextArchive& ar) override { return ReadFieldWith(ar, this, OwnFields()) || DBase::ReadField(ar); }
    int RemoveUnsupported(int remove) override { return ResetUnsupportedFields(remove, this, OwnFields()); }

    // An I/O key or step without an address: it does nothing.
    int IsEmpty() const { return IsEmptyKey(*this); }
    int GetNo() const { return m_No.GetValue(); }
    void SetNo(int no) { m_No.SetValue(no); }

    KeyNoField m_No;
    TypeField m_Type;
    DFSecurityLevel m_SecurityLevel;
    IOEventTypeField m_IOEventType;
    IOField m_IO;
    ValueField m_Value;
    BlockNoField m_BlockNo;
    EventValueField m_EventValue;

protected:
    FieldEnumerator OwnFields() const { return GetFieldEnumerator(0); }
    // The encoder's defaults of the fields (none without an encoder).
    virtual void ApplyDefaults() = 0;
};

// The key encoder's answers for a key's fields.
struct KeyFieldRules {
    static int Applies(KeyFieldId field);
    static int Check(KeyFieldId field, int value);
    static int CheckIO(const DIOValue& io);
};

class DKey : public KeyDefinition<KeyFieldRules> {
    DECLARE_SERIAL(DKey)
public:
    DKey();
    explicit DKey(int no);
    DKey(const DKey& other);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindKey; }
    // The key's record (no functions travel with a key).
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int EditProperties(int) override { return 1; }
    DBase* CreateSameType() const override { return new DKey; }
    // "Global Function key F3", "Block 12: Local Function key F3".
    void GetTypeName(CString& text) const override;
    using DBase::GetTypeName;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int CollectBlockRefs(BlockDiagram* diagram) override;
    // One line: number, action and what it acts on; nothing for an empty
    // key.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }
    int ReprintOnNewPage() const { return 1; }

    // ----- key operations
    int IsEventValueUsed() const;
    // The key belongs to a list owned by something other than the project.
    int IsLocal() const;
    // The owning block's number; 0xFFFF for a global key.
    unsigned GetOwnerNo() const;
    // Reads a "Key" section of the earlier project format. The stream
    // stands on the entry before it (blank lines are passed over); 0 when
    // no such section comes, and the stream then stands on what came.
    int ReadLegacy(TextLineStream& in);

    // The key encoder of the current terminal (or of its key panel).
    static TOKey* GetKeyEncoder();
    static int EnumFields(DBase* object, int index, FieldRef& ref);

private:
    void ApplyDefaults() override;
};

// ----- shared by keys and macro steps

// "123 - name" of a block jump's target; the name, or missing (when not
// null) when there is no such block.
CString FormatBlockTarget(unsigned blockNo, const char* missing);
// A number that starts at the value's first digit ("F12" gives 12); false
// when there is none or it does not fit the 16 bits of a number field.
bool ParseLegacyNumber(const char* text, int& number);
