#pragma once
// Setup objects for the tests of the setup pattern and the setup root:
//  - a recording setup encoder whose defaults, checks, lengths and unknown
//    fields a test scripts, and which notes every question it is asked;
//  - TestSetupObject, a setup class built by the pattern (under the clock's
//    kind): "Value" asks support and value, "Extra" support only, "Label"
//    support and length;
//  - RecordingMember, a member of any setup kind that notes each whole-object
//    operation it receives, so that tests see the setup root's walk orders;
//  - a guard that registers such classes for setup kinds and puts the
//    previous factories back.

#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOSetupObject.h"
#include "project/DSetupObject.h"
#include "terminals/Terminal.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TestTerminal;

struct SetupEncoderScript {
    std::map<std::string, std::string> defaults; // keyword -> text set by SetDefaults
    std::set<std::string> unsupported;           // keywords IsFieldApplicable refuses
    std::map<std::string, int> checks;           // keyword -> CheckField's code (0 when absent)
    int maxLength = 0;                           // GetMaxLength of every field
    int verifyCode = 0;                          // Verify's answer
    std::string offending;                       // ... and the field it names
    int size = 0;                                // GetSize of every object
    std::vector<std::string> calls;              // "Defaults <kind>", "Verify <kind>", "Check <key>"
};

class RecordingSetupEncoder : public TOSetupObject {
public:
    RecordingSetupEncoder(Terminal* terminal, std::shared_ptr<SetupEncoderScript> script)
        : TOSetupObject(terminal), m_script(std::move(script))
    {
    }
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int IsFieldApplicable(const DDataField* field) override;
    int GetSize(const DBase*) override { return m_script->size; }
    void SetDefaults(DBase* object) override;
    int Verify(DBase* object, DDataField*& offending) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField*) override { return m_script->maxLength; }

private:
    std::shared_ptr<SetupEncoderScript> m_script;
};

// Gives the terminal a recording setup encoder for a family slot.
std::shared_ptr<SetupEncoderScript> GiveSetupEncoder(TestTerminal& terminal, Terminal::EncoderSlot slot);

class TestSetupObject : public DSetupObject {
    DECLARE_SERIAL(TestSetupObject)
    DECLARE_FIELD_LEVEL(TestSetupObject, DSetupObject)
public:
    static constexpr int KIND = 74;
    struct ValueField : DSetupField<ValueField, DUnsigned, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "Value"; }
    };
    struct ExtraField : DSetupField<ExtraField, DUnsigned, KIND> {
        const char* GetKeyword() const override { return "Extra"; }
    };
    struct LabelField : DSetupTextField<LabelField, DString, KIND> {
        const char* GetKeyword() const override { return "Label"; }
    };

    TestSetupObject() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new TestSetupObject; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    ValueField m_Value;
    ExtraField m_Extra;
    LabelField m_Label;
};

// The log of the whole-object operations that RecordingMember objects
// received: "<operation> <kind>".
std::vector<std::string>& MemberLog();

class RecordingMember : public DSetupObject {
public:
    struct ValueField : DUnsigned {
        const char* GetKeyword() const override { return "Value"; }
    };
    // Not in the file: the modem's initialisation text, which the setup
    // root sets by its keyword.
    struct InitField : DString {
        const char* GetKeyword() const override { return "Init"; }
    };

    explicit RecordingMember(int kind) : m_kind(kind) {}
    int GetTypeId() const override { return m_kind; }
    DBase* CreateSameType() const override { return new RecordingMember(m_kind); }

    // Supported and valid unless a test says otherwise (by kind).
    static std::set<int>& Unsupported();
    static std::set<int>& Invalid();

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    void Reset() override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return Unsupported().count(m_kind) ? 0 : 1; }
    int Verify(void* context) override;
    int IsEqual(const DBase* other) override;
    int RemoveUnsupported(int remove) override;
    int ValidateIOFields() override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    ValueField m_Value;
    InitField m_Init;

private:
    int m_kind;
};

// Registers RecordingMember (or, for its kind, TestSetupObject when asked)
// for setup kinds while it lives.
class SetupClassesGuard {
public:
    explicit SetupClassesGuard(const std::vector<int>& memberKinds, bool testObjectForClock = false);
    ~SetupClassesGuard();
    SetupClassesGuard(const SetupClassesGuard&) = delete;
    SetupClassesGuard& operator=(const SetupClassesGuard&) = delete;

private:
    std::map<int, ObjectFactory> m_saved;
};

// Takes away the class of a kind while it lives: the program then reads
// and writes that kind as one it has no class for.
class ClassWithdrawn {
public:
    explicit ClassWithdrawn(int kind) : m_kind(kind), m_saved(ReplaceObjectFactory(kind, nullptr)) {}
    ~ClassWithdrawn() { ReplaceObjectFactory(m_kind, m_saved); }
    ClassWithdrawn(const ClassWithdrawn&) = delete;
    ClassWithdrawn& operator=(const ClassWithdrawn&) = delete;

private:
    int m_kind;
    ObjectFactory m_saved;
};
