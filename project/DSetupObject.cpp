#include "project/DSetupObject.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/TextArchive.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(DSetupObject, DBase)

namespace {

TObject* encoderOfKind(Terminal* terminal, int kind)
{
    return kind == kKindSetupDisk     ? terminal->GetSetupDiskEncoder()
           : kind == kKindSetupNoProt ? terminal->GetSetupNoProtEncoder()
           : kind == kKindNetServices ? terminal->GetSetupNetServiceEncoder()
                                      : terminal->GetEncoder(kind);
}

} // namespace

TOSetupObject* GetSetupEncoderOfKind(int kind)
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOSetupObject*>(encoderOfKind(terminal, kind)) : nullptr;
}

bool IsSetupKindUnjudged(int kind)
{
    Terminal* terminal = GetTerminal();
    return terminal && !encoderOfKind(terminal, kind) && terminal->WasLastEncoderMissing();
}

void DSetupObject::ApplyDefaultsOfKind(int kind)
{
    if (TOSetupObject* encoder = GetSetupEncoderOfKind(kind))
        encoder->SetDefaults(this);
}

void DSetupObject::Reset()
{
    DBase::Reset();
    ApplyTerminalDefaults();
}

int DSetupObject::Verify(void*)
{
    m_offending = nullptr;
    int result = 0;
    if (TOSetupObject* encoder = GetSetupEncoder())
        result = SetErrorCode(encoder->Verify(this, m_offending));
    else if (IsSetupKindUnjudged(GetTypeId()))
        result = 1;
    return LogCheckResult(result);
}

int DSetupObject::RemoveUnsupported(int remove)
{
    if (IsSetupKindUnjudged(GetTypeId()))
        return 0;
    ResetUnsupportedFields(remove, this, GetFieldEnumerator(0));
    return 0;
}

// ----- the project file

std::set<std::string> DSetupObject::WrittenKeys()
{
    TextArchive scratch;
    scratch.OpenMemory();
    WriteFields(scratch);
    scratch.Close();
    std::set<std::string> keys;
    const std::string& text = scratch.GetWrittenText();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(' ');
        const size_t equals = line.find('=');
        if (first != std::string::npos && equals != std::string::npos && equals > first)
            keys.insert(line.substr(first, equals - first));
        start = end + 1;
    }
    return keys;
}

int DSetupObject::ReadText(TextArchive& ar)
{
    m_keptLines.clear();
    std::vector<std::pair<std::string, std::string>> lines;
    while (!ar.IsEof() && !ar.IsSection()) {
        if (!ar.IsEmptyLine()) {
            lines.emplace_back(ar.GetKeyText().c_str(), ar.GetValueText().c_str());
            ReadField(ar);
        }
        ar.NextLine();
    }
    const std::set<std::string> written = WrittenKeys();
    for (auto& line : lines)
        if (!line.first.empty() && !written.count(line.first))
            m_keptLines.push_back(std::move(line));
    return 1;
}

int DSetupObject::WriteText(TextArchive& ar)
{
    const char* keyword = GetKeyword();
    if (!keyword || !ar.WriteSection(keyword) || !WriteFields(ar))
        return 0;
    if (m_keptLines.empty())
        return 1;
    // A kept line that a field writes now (the model changed) is the
    // field's.
    const std::set<std::string> written = WrittenKeys();
    for (const auto& [key, value] : m_keptLines)
        if (!written.count(key) && !ar.WriteValue(key.c_str(), value.c_str()))
            return 0;
    return 1;
}

void DSetupObject::CopyFrom(const DBase* source)
{
    DBase::CopyFrom(source);
    if (auto* other = dynamic_cast<const DSetupObject*>(source); other && other != this)
        m_keptLines = other->m_keptLines;
}
