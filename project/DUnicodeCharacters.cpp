/*
 * Works out which characters a project's Unicode texts need and supplies their bitmaps to the
 * terminal. The glyph table and its loaded flag are shared by the whole process, while each store
 * object holds only its project and the last computed size. Sizing and downloading both start from
 * CollectCharacters, so they follow the same selection rule. Bitmaps are looked up only while
 * sending, and the first lookup triggers the file read. GetSize reports a stale value until
 * ComputeSize has run again after a text change.
 */
#include "project/DUnicodeCharacters.h"

#include "docmodel/ProgressReporter.h"
#include "encoders/TObject.h"
#include "encoders/UnicodeTableQuery.h"
#include "platform/base/CLocale.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "strings/project.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The table is shared by every project of the run and filled once.
std::unordered_map<uint16_t, DUnicodeCharacters::Glyph> g_glyphs;
// Means that a load was attempted, not that it succeeded; an empty table with this flag set is a
// valid state.
bool g_loaded = false;

REGISTER_STATE_RESET("project.UnicodeGlyphs", [] { DUnicodeCharacters::ResetGlyphTable(); });

// Handed to reserve before the first record, so the table does not rehash while it fills up to
// this many glyphs.
constexpr size_t kBuckets = 44497;
// The progress moves once per this many records.
constexpr long kProgressStep = 1000L * DUnicodeCharacters::kRecordBytes;
// The download's transfer step and its "UC" message.
constexpr int kGlyphState = 30;
constexpr int kGlyphCommand = 48;
// A frame with less room than this goes before the next glyph.
constexpr int kGlyphRoom = 100;
// Where the extra characters of every Unicode project begin and end, and
// the frame character the terminal draws its boxes with.
constexpr uint16_t kFirstExtra = 0x20;
constexpr uint16_t kLastExtra = 0xFE;
constexpr uint16_t kBoxCorner = 0x2518;
constexpr int kLanguageSlots = 10;

// Closes the file on every way out of the reader. unique_ptr skips the deleter for a null pointer,
// so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void reportFailure(const std::string& path, const char* reason)
{
    GetShellServices().ReportFailedLoad(path.c_str(), reason);
}

// Adds each 16-bit unit of the table's texts to the set, which drops repeats. A missing table, one
// that is not Unicode, or an entry of another type adds nothing.
void addTableCodes(DTextLibraryTable* table, std::set<uint16_t>& codes)
{
    if (!table || !table->IsUnicode())
        return;
    std::vector<int> keys = table->GetKeys();
    std::sort(keys.begin(), keys.end());
    for (int key : keys) {
        auto* text = dynamic_cast<DTextLibraryTextLang*>(table->Lookup(key));
        if (!text)
            continue;
        const CStringW& wide = text->m_TextW.GetValue();
        for (int i = 0; i < wide.GetLength(); ++i)
            codes.insert(uint16_t(wide.GetAt(i)));
    }
}

} // namespace

// ----- the glyph table

void DUnicodeCharacters::ResetGlyphTable()
{
    // Table and flag go together: with the flag left set, lookups would find an empty table and
    // never read the file again.
    g_glyphs.clear();
    g_loaded = false;
}

size_t DUnicodeCharacters::GetGlyphCount() { return g_glyphs.size(); }

bool DUnicodeCharacters::ReadGlyphFile(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        reportFailure(path, "The file cannot be opened.");
        return false;
    }
    std::fseek(file.get(), 0, SEEK_END);
    const long length = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    // ftell gives -1 on failure, so the length is raised to at least 0 before the unsigned
    // conversion, which would otherwise make it huge.
    std::unique_ptr<ProgressReporter> progress = GetShellServices().OpenProgress(
        (LoadResString(IDS_READING) + "...").c_str(), uint64_t(std::max(0L, length)), false);
    // The graphic editors are hidden while the file is read, and shown
    // again however the reading ends.
    struct HiddenGraphicViews {
        HiddenGraphicViews() { GetShellServices().ShowGraphicBlockViews(0); }
        ~HiddenGraphicViews() { GetShellServices().ShowGraphicBlockViews(1); }
        HiddenGraphicViews(const HiddenGraphicViews&) = delete;
        HiddenGraphicViews& operator=(const HiddenGraphicViews&) = delete;
    } hidden;
    if (g_glyphs.empty())
        g_glyphs.reserve(kBuckets);
    long read = 0;
    try {
        for (;;) {
            uint8_t code[2];
            if (std::fread(code, 1, 2, file.get()) < 2)
                break;
            Glyph glyph;
            if (std::fread(glyph.data(), 1, kGlyphBytes, file.get()) < size_t(kGlyphBytes)) {
                reportFailure(path, "The file ends inside a glyph.");
                return false;
            }
            // The low byte comes first: bytes 18 25 give 0x18 | 0x2500 = 0x2518. Assigning through
            // the index replaces an earlier glyph of the same code.
            g_glyphs[uint16_t(code[0] | (code[1] << 8))] = glyph;
            read += kRecordBytes;
            // The count grows by 34 a record and the step is 34000, so the remainder is 0 exactly
            // at every 1000th record.
            if (progress && read % kProgressStep == 0)
                progress->SetPosCheckCancel(uint64_t(read));
        }
    } catch (CFileException& e) {
        // Cancelled: the records read so far stay.
        reportFailure(path, e.GetErrorMessage().c_str());
        return false;
    }
    return true;
}

void DUnicodeCharacters::LoadGlyphFile()
{
    // Set before reading, so a missing or damaged file is reported once and not tried again at
    // every lookup. ReadGlyphFile itself leaves the flag alone, so calling it directly does not
    // stop this later load.
    g_loaded = true;
    ReadGlyphFile(std::string(GetShellServices().GetProgramFolder().c_str()) + kGlyphFileName);
}

bool DUnicodeCharacters::IsGlyphFileLoaded() { return g_loaded; }

// The caller provides room for 32 bytes, which are written in full whether or not the code is
// found.
int DUnicodeCharacters::GetGlyph(uint16_t code, uint8_t* glyph)
{
    if (!g_loaded)
        LoadGlyphFile();
    auto found = g_glyphs.find(code);
    if (found == g_glyphs.end())
        std::fill(glyph, glyph + kGlyphBytes, uint8_t(0xFF));
    else
        std::copy(found->second.begin(), found->second.end(), glyph);
    return 1;
}

bool DUnicodeCharacters::HasGlyph(uint16_t code)
{
    if (!g_loaded)
        LoadGlyphFile();
    return g_glyphs.count(code) != 0;
}

// ----- the project's characters

DProject* DUnicodeCharacters::Project() const { return m_project ? m_project : GetProject(); }

// A Unicode system table alone is enough here, whereas CollectCharacters asks for a Unicode user
// table before it gathers anything.
bool DUnicodeCharacters::HasUnicodeLanguage() const
{
    DProject* project = Project();
    if (!project)
        return false;
    for (int slot = 0; slot < kLanguageSlots; ++slot) {
        DTextLibraryTable* user = project->GetUserLanguageTable(slot);
        DTextLibraryTable* system = project->GetSystemLanguageTable(slot);
        if ((user && user->IsUnicode()) || (system && system->IsUnicode()))
            return true;
    }
    return false;
}

void DUnicodeCharacters::CollectCharacters(std::set<uint16_t>& codes) const
{
    // The language tool's cached answer (and its removal of what Unicode
    // texts do not allow) is not asked here: sizing must not change the
    // project, and its answer may predate the latest language.
    DProject* project = Project();
    if (!project || project->GetLanguageCount() == 0)
        return;
    bool unicode = false;
    // Only user tables decide whether glyphs are needed; the loop stops at the first Unicode one.
    // System texts are gathered further down once that is settled.
    for (int slot = 0; slot < kLanguageSlots && !unicode; ++slot) {
        DTextLibraryTable* table = project->GetUserLanguageTable(slot);
        unicode = table && table->IsUnicode();
    }
    if (!unicode)
        return;
    for (int slot = 0; slot < kLanguageSlots; ++slot)
        addTableCodes(project->GetUserLanguageTable(slot), codes);
    for (int slot = 0; slot < kLanguageSlots; ++slot)
        addTableCodes(project->GetSystemLanguageTable(slot), codes);
    // Tests the caller's set, so it should be passed in empty. Unicode tables without any text
    // then need no glyphs, not even the extra ones.
    if (codes.empty())
        return;
    // The extras are 223 codes plus the box corner, 224 in all. A project whose only text is "AB"
    // needs just these, and one further character such as 0x4E2D makes 225.
    for (uint16_t code = kFirstExtra; code <= kLastExtra; ++code)
        codes.insert(code);
    codes.insert(kBoxCorner);
}

void DUnicodeCharacters::ComputeSize()
{
    Terminal* terminal = GetTerminal();
    if (!terminal) {
        m_size = 0;
        return;
    }
    std::set<uint16_t> codes;
    CollectCharacters(codes);
    // With overheads of 4 and 6, for example, 225 characters take (4 + 6 + 34) * 225 = 9900 bytes.
    m_size = uint32_t(terminal->GetObjectOverheadA() + terminal->GetObjectOverheadB() + kRecordBytes) *
             uint32_t(codes.size());
}

int DUnicodeCharacters::Download(TransferMessage* message)
{
    Terminal* terminal = GetTerminal();
    auto* texts = terminal ? dynamic_cast<UnicodeTableQuery*>(terminal->GetEncoder(kKindTextLibraryTable)) : nullptr;
    // A model without Unicode texts counts as success, even with a null message, because this test
    // comes before the one for the message.
    if (!texts || !texts->SupportsUnicode())
        return 1;
    if (!message)
        return 0;
    message->m_state = kGlyphState;
    message->BeginMessage(kGlyphCommand);
    if (!message->WriteStartMark())
        return 0;
    std::set<uint16_t> codes;
    CollectCharacters(codes);
    message->m_itemNumber = 0;
    // The set is ordered, so glyphs go out by ascending code. An empty set still sends the start
    // and end marks.
    for (uint16_t code : codes) {
        // Checked before each glyph so that its code and 64 hex digits go into one frame. These
        // flushes pass true, the closing one false.
        if (message->GetAvailable() < kGlyphRoom && !message->Flush(0, true))
            return 0;
        uint8_t glyph[kGlyphBytes];
        GetGlyph(code, glyph);
        std::string hex;
        // Two digits a byte with a leading zero, so 0x0A becomes "0A" and the text length stays
        // fixed at 64.
        for (uint8_t byte : glyph)
            hex += CFormat("%2.2X", byte);
        if (!message->WriteInt(code) || !message->WriteString(hex.c_str()))
            return 0;
        ++message->m_itemNumber;
    }
    return message->WriteEndMark() && message->Flush(0, false) ? 1 : 0;
}
