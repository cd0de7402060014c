/*
 * Looks up the current terminal's setup encoder for a kind and builds on it what setup objects
 * share: defaults, the check, adaptation to another model and the text section. Defaults and the
 * check are handed to the encoder, while the text code depends on which fields the current model
 * writes. ReadText and WriteText work as a pair, since the lines the first one keeps are put back
 * by the second.
 */
#include "project/DSetupObject.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/KeptSections.h"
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
    // The lookup must run before WasLastEncoderMissing, which speaks about the latest one; the
    // order of the && terms ensures that.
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
    std::vector<std::string> keys;
    scratch.SetWrittenKeys(&keys);
    WriteFields(scratch);
    // keys is destroyed before scratch, so the archive must let go of the pointer first.
    scratch.SetWrittenKeys(nullptr);
    scratch.Close();
    return std::set<std::string>(keys.begin(), keys.end());
}

int DSetupObject::ReadText(TextArchive& ar)
{
    // Every line is kept as it is read; a line a field took goes again
    // below when a field of the current model writes its key.
    auto lines = std::make_unique<KeptLines>();
    std::vector<bool> taken;
    while (!ar.IsEof() && !ar.IsSection()) {
        if (!ar.IsEmptyLine() && !KeptLines::IsBlank(ar)) {
            // taken and the kept lines grow together, so index i in KeepOnly means the same line
            // in both.
            taken.push_back(ReadField(ar) != 0);
            lines->Keep(ar);
        }
        ar.NextLine();
    }
    const std::set<std::string> written = WrittenKeys();
    // A taken line is dropped only if its key is written again: a taken "NoProtOn" line stays when
    // the model lacks that field, because WrittenKeys then has no such key.
    lines->KeepOnly([&](int i, const std::string* key) { return !taken[size_t(i)] || (key && !written.count(*key)); });
    SetKeptLines(std::move(lines));
    return 1;
}

int DSetupObject::WriteText(TextArchive& ar)
{
    const char* keyword = GetKeyword();
    return keyword && ar.WriteSection(keyword) && WriteFieldsAndKeptLines(ar) ? 1 : 0;
}
