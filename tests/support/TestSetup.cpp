#include "tests/support/TestSetup.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/Archive.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/TestTerminal.h"

#include <string>

// ----- the recording setup encoder

int RecordingSetupEncoder::IsFieldApplicable(const DDataField* field)
{
    // A null field counts as not applicable. This question leaves no entry in the script's calls.
    return field && m_script->unsupported.count(field->GetKeyword()) == 0 ? 1 : 0;
}

void RecordingSetupEncoder::SetDefaults(DBase* object)
{
    m_script->calls.push_back("Defaults " + std::to_string(object->GetTypeId()));
    // Keywords the object does not have are passed over, so one script can serve objects of
    // several classes.
    for (const auto& [key, text] : m_script->defaults)
        if (DDataField* field = object->FindField(key.c_str()))
            field->FromString(text.c_str());
}

int RecordingSetupEncoder::Verify(DBase* object, DDataField*& offending)
{
    m_script->calls.push_back("Verify " + std::to_string(object->GetTypeId()));
    // The out parameter is written in either case, and the answer comes from verifyCode alone,
    // whether or not a field is named.
    offending = m_script->offending.empty() ? nullptr : object->FindField(m_script->offending.c_str());
    return m_script->verifyCode;
}

int RecordingSetupEncoder::CheckField(const DDataField* candidate)
{
    // A candidate with keyword Value and text 12 is noted as "Check Value 12".
    m_script->calls.push_back(std::string("Check ") + candidate->GetKeyword() + " " + candidate->GetText().c_str());
    auto it = m_script->checks.find(candidate->GetKeyword());
    return it == m_script->checks.end() ? 0 : it->second;
}

std::shared_ptr<SetupEncoderScript> GiveSetupEncoder(TestTerminal& terminal, Terminal::EncoderSlot slot)
{
    auto script = std::make_shared<SetupEncoderScript>();
    // Slot number and script address make the name unique, so two terminals using the same slot do
    // not replace each other's factory. The factory holds the script too, which keeps the address
    // from being reused while it is registered.
    const std::string name = "RecordingSetupEncoder#" + std::to_string(int(slot)) + "#" +
                             std::to_string(reinterpret_cast<uintptr_t>(script.get()));
    RegisterEncoderFactory(name.c_str(),
                           [script](Terminal* t) -> TObject* { return new RecordingSetupEncoder(t, script); });
    terminal.SetEncoderClass(slot, name.c_str());
    return script;
}

// ----- the test setup class

IMPLEMENT_SERIAL(TestSetupObject, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(TestSetupObject, DSetupObject)

int TestSetupObject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The cast is unchecked: the enumerator may only be given a TestSetupObject. The order of the
    // list fixes each field's index.
    auto* o = static_cast<TestSetupObject*>(object);
    return PickField(ref, index, {&o->m_Value, &o->m_Extra, &o->m_Label});
}

int TestSetupObject::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter->PrintLine(CString("Value ") + m_Value.GetText());
}

// ----- the recording member

std::vector<std::string>& MemberLog()
{
    // Created on first call and returned by reference, so callers can clear it as well as read it.
    static std::vector<std::string> log;
    return log;
}

namespace {

void note(const char* operation, int kind)
{
    MemberLog().push_back(std::string(operation) + " " + std::to_string(kind));
}

} // namespace

std::set<int>& RecordingMember::Unsupported()
{
    // The sets go by kind, not by object: inserting 75 makes every member of kind 75 unsupported.
    static std::set<int> kinds;
    return kinds;
}

std::set<int>& RecordingMember::Invalid()
{
    static std::set<int> kinds;
    return kinds;
}

int RecordingMember::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* member = static_cast<RecordingMember*>(object);
    const int found = PickField(ref, index, {&member->m_Value, &member->m_Init});
    // Init stays in the enumeration but is flagged as not belonging to the text; the flag can be
    // set only after PickField has filled in the field.
    ref.inText = ref.field != &member->m_Init;
    return found;
}

FieldEnumerator RecordingMember::GetFieldEnumerator(short level) const
{
    // Level 0 is this class, and level 1 goes straight to level 0 of DBase. The cast is needed
    // because the subtraction yields an int.
    return level == 0 ? &RecordingMember::EnumFields : DBase::GetFieldEnumerator(short(level - 1));
}

int RecordingMember::WriteFields(TextArchive& ar)
{
    // The base fields come first, and if writing them fails the own fields are not written.
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &RecordingMember::EnumFields);
}

int RecordingMember::ReadField(TextArchive& ar)
{
    // The own fields are tried first; the base is asked only when they answer 0.
    return ReadFieldWith(ar, this, &RecordingMember::EnumFields) || DBase::ReadField(ar);
}

void RecordingMember::Serialize(CArchive& ar)
{
    // Like the other operations, this is noted before any work is done, so the log shows the order
    // of calls. Base part and own fields must keep their order, as one sequence serves both
    // storing and loading.
    note("Archive", m_kind);
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &RecordingMember::EnumFields);
}

void RecordingMember::Reset()
{
    note("Reset", m_kind);
    DSetupObject::Reset();
}

void RecordingMember::CopyFrom(const DBase* source)
{
    note("Copy", m_kind);
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &RecordingMember::EnumFields);
}

int RecordingMember::Verify(void*)
{
    note("Verify", m_kind);
    if (!Invalid().count(m_kind))
        return 1;
    // The code is set first so that it is in place when LogCheckResult runs.
    SetErrorCode(kErrEntryNotValid);
    return LogCheckResult(0);
}

int RecordingMember::IsEqual(const DBase* other)
{
    note("Compare", m_kind);
    // A comparison with an object of another type is still logged, but its fields are not looked
    // at.
    return IsSameType(other) && CompareFieldsWith(this, other, &RecordingMember::EnumFields);
}

int RecordingMember::RemoveUnsupported(int)
{
    // Nothing is removed; the call only leaves its trace in the log.
    note("Adapt", m_kind);
    return 0;
}

int RecordingMember::ValidateIOFields()
{
    note("ValidateIO", m_kind);
    return 1;
}

int RecordingMember::AddIOReferences(IORefRange*)
{
    note("IO", m_kind);
    return 1;
}

int RecordingMember::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    note("Print", m_kind);
    return formatter->PrintLine(CString("Member ") + std::to_string(m_kind).c_str());
}

// ----- registering them

namespace {

// A factory takes no argument, so the kind has to be fixed at compile time, with one function for
// each kind.
template <int Kind>
DBase* makeMember()
{
    return new RecordingMember(Kind);
}

ObjectFactory memberFactory(int kind)
{
    // Turns a run-time kind into its compile-time factory. A kind without a case gives null and
    // the guard leaves it as it was, so a new kind must be added here before tests can record it.
    switch (kind) {
    case 14:
        return &makeMember<14>;
    case 73:
        return &makeMember<73>;
    case 74:
        return &makeMember<74>;
    case 75:
        return &makeMember<75>;
    case 76:
        return &makeMember<76>;
    case 77:
        return &makeMember<77>;
    case 78:
        return &makeMember<78>;
    case 81:
        return &makeMember<81>;
    case 82:
        return &makeMember<82>;
    case 83:
        return &makeMember<83>;
    case 85:
        return &makeMember<85>;
    case 87:
        return &makeMember<87>;
    case 88:
        return &makeMember<88>;
    case 89:
        return &makeMember<89>;
    case 95:
        return &makeMember<95>;
    case 99:
        return &makeMember<99>;
    case 100:
        return &makeMember<100>;
    case 101:
        return &makeMember<101>;
    case 115:
        return &makeMember<115>;
    case 116:
        return &makeMember<116>;
    case 117:
        return &makeMember<117>;
    case 118:
        return &makeMember<118>;
    case 130:
        return &makeMember<130>;
    case 132:
        return &makeMember<132>;
    case 142:
        return &makeMember<142>;
    default:
        return nullptr;
    }
}

} // namespace

SetupClassesGuard::SetupClassesGuard(const std::vector<int>& memberKinds, bool testObjectForClock)
{
    for (int kind : memberKinds)
        if (ObjectFactory f = memberFactory(kind))
            m_saved.emplace(kind, ReplaceObjectFactory(kind, f));
    // If 74 is also among the member kinds, the first loop has already saved the previous factory.
    // This call then installs TestSetupObject, and emplace drops the RecordingMember factory it
    // gets back because the key exists, so the destructor still restores the right one.
    if (testObjectForClock)
        m_saved.emplace(TestSetupObject::KIND,
                        ReplaceObjectFactory(TestSetupObject::KIND, []() -> DBase* { return new TestSetupObject; }));
    MemberLog().clear();
    RecordingMember::Unsupported().clear();
    RecordingMember::Invalid().clear();
}

SetupClassesGuard::~SetupClassesGuard()
{
    // Each guard puts back what it found, so nested guards must end in reverse order. An inner
    // guard also empties the log of the outer one.
    for (auto& [kind, factory] : m_saved)
        ReplaceObjectFactory(kind, factory);
    MemberLog().clear();
}
