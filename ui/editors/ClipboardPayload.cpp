/*
 * Turns a document object into bytes for the clipboard and reads such bytes back into an object of
 * the open project. The bytes open with the object's kind, the terminal model and the identities
 * of both controllers; the serialized object follows and, where library texts were noted while
 * writing, those texts come last. When the project's terminal or controllers differ from the
 * payload's, the object is read under the payload's drivers and terminal and converted afterwards.
 * Further functions copy library symbols into a container whose objects show them, and move
 * symbols from a container into the project's library.
 */
#include "ui/editors/ClipboardPayload.h"

#include "docmodel/DContainer.h"
#include "docmodel/DDataField.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOGrSymbols.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// The standard texts of a failed save and a failed open.
constexpr unsigned kFailedToSave = 61698;
constexpr unsigned kFailedToOpen = 61697;
const char* const kClipboardName = "ClipBoard";

// The identity of one controller: driver file title, protocol, model.
struct ControllerIdentity {
    CString driver;
    CString protocol;
    CString model;
    // The three strings must match together: the same driver with another protocol or model counts
    // as another controller and makes a read convert.
    bool operator==(const ControllerIdentity&) const = default;
};

// Without a driver the strings stay empty, so a project and a payload that both lack a second
// controller compare equal there and need no conversion on its account.
ControllerIdentity identityOf(PLCDriver* driver)
{
    ControllerIdentity id;
    if (driver) {
        id.driver = driver->GetFileTitle();
        driver->GetSelectedPLCModel(id.protocol, id.model);
    }
    return id;
}

// Without an active child document nothing is reported, and the caller's return value is the one
// sign of the failure.
void reportFailure(const CException* e, bool saving)
{
    if (CZPWinDoc* doc = GetActiveChildDocument())
        doc->ReportSaveLoadException(kClipboardName, e, saving ? TRUE : FALSE, saving ? kFailedToSave : kFailedToOpen);
}

// Answers 1 when the payload was built and the clipboard took it. MakeClipboardPayload answers a
// failure with no bytes, and these are not handed to the clipboard.
int writePayload(DBase* object)
{
    if (!object || !GetObjectClipboardFormat())
        return 0;
    const std::vector<uint8_t> bytes = MakeClipboardPayload(object);
    return !bytes.empty() && SetClipboardBytes(GetObjectClipboardFormat(), bytes) ? 1 : 0;
}

// The project's own drivers and terminal while a payload of another
// context is read; the destructor puts everything back.
class ConversionContext {
public:
    ConversionContext(DProject* project, int modelId, const DriverSelection& first, const DriverSelection& second)
        : m_project(project)
    {
        m_ownFirst = project->GetDriver(1);
        m_ownSecond = project->GetDriver(2);
        m_ownTerminal = project->GetTerminal();
        m_first = OpenSelectedDriver(first, modelId);
        // A payload without a second controller leaves m_second null, and the project then has no
        // second driver during the read either.
        if (!second.IsEmpty())
            m_second = OpenSelectedDriver(second, modelId);
        if (m_first)
            m_terminal = TerminalRegistry::CreateTerminal(modelId);
        // Without the first driver no terminal is created, so this one test covers both failures.
        // Nothing has been installed yet: IsActive answers false and the project keeps its own
        // context.
        if (!m_terminal) {
            m_first.reset();
            m_second.reset();
            return;
        }
        // During the read the project carries the payload's drivers and terminal, and the
        // conversion side holds the project's own. Convert swaps the two roles.
        SetConversionDriver(m_ownFirst);
        SetConversionTerminal(m_ownTerminal);
        // The objects are read into this project: their texts take its
        // text library as it is, whether the payload's terminal shows one
        // language or several.
        project->HoldTextAnswers();
        project->SetDriver(m_first.get(), 0, 1);
        project->SetDriver(m_second.get(), 0, 2);
        project->SetTerminal(m_terminal.get(), 0);
        m_installed = true;
    }
    // The body runs before the members are destroyed, so the project has its own pointers back
    // before the opened drivers and terminal go. After Convert there is nothing left to restore,
    // and just the conversion pointers are cleared.
    ~ConversionContext()
    {
        restore();
        SetConversionDriver(nullptr);
        SetConversionTerminal(nullptr);
    }
    ConversionContext(const ConversionContext&) = delete;
    ConversionContext& operator=(const ConversionContext&) = delete;

    bool IsActive() const { return m_terminal != nullptr; }

    // The project's own context again; the objects read are then converted
    // from the payload's drivers and terminal to the project's.
    void Convert(DBase* container)
    {
        // The project's own context must be back before the container is checked, since the checks
        // are to measure the objects against the project's drivers and terminal, with the
        // payload's as the source.
        restore();
        SetConversionDriver(m_first.get());
        SetConversionTerminal(m_terminal.get());
        container->ValidateIOFields();
        container->RemoveUnsupported(1);
    }

private:
    void restore()
    {
        // Convert and the destructor both come here; the flag makes the second call do nothing, so
        // HoldTextAnswers is matched by a single ReleaseTextAnswers.
        if (!m_installed)
            return;
        m_project->SetDriver(m_ownFirst, 0, 1);
        m_project->SetDriver(m_ownSecond, 0, 2);
        m_project->SetTerminal(m_ownTerminal, 0);
        m_project->ReleaseTextAnswers();
        m_installed = false;
    }

    DProject* m_project;
    PLCDriver* m_ownFirst = nullptr;
    PLCDriver* m_ownSecond = nullptr;
    Terminal* m_ownTerminal = nullptr;
    std::unique_ptr<PLCDriver> m_first;
    std::unique_ptr<PLCDriver> m_second;
    std::unique_ptr<Terminal> m_terminal;
    bool m_installed = false;
};

// What a block list read from outside must hold: blocks only, each number
// once.
bool isConsistent(DContainer* container)
{
    // Containers of other kinds pass without a look at their children.
    if (container->GetTypeId() != kKindBlockContainer)
        return true;
    std::set<unsigned> numbers;
    POSITION p;
    for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p)) {
        // The insert fails for a number already seen: blocks numbered 1, 2, 2 are refused at the
        // third.
        auto* block = dynamic_cast<DBlock*>(child);
        if (!block || !container->AcceptsType(child->GetTypeId()) || !numbers.insert(block->GetNo()).second)
            return false;
    }
    return true;
}

// The symbol names an object shows, in field order; of a multiple symbol
// as many as the model offers.
void symbolNames(DBase* object, std::vector<CString>& names)
{
    const int kind = object->GetTypeId();
    if (kind != kKindGrStaticSymbol && kind != kKindGrTouchKey && kind != kKindGrDigSymbol &&
        kind != kKindGrMultiSymbol)
        return;
    // No limit for the single-symbol kinds. A multiple symbol is cut to the encoder's count, and
    // without a terminal or encoder it yields no names.
    size_t limit = SIZE_MAX;
    if (kind == kKindGrMultiSymbol) {
        Terminal* terminal = GetTerminal();
        auto* encoder = terminal ? dynamic_cast<TOGrMultiSymbol*>(terminal->GetGrMultiSymbolEncoder()) : nullptr;
        limit = encoder ? size_t(std::max(0, encoder->GetSymbolCount())) : 0;
    }
    // Counted across the levels, not per level: with a limit of 4, three symbol fields on level 0
    // and two on level 1 give the three and the first of the two.
    size_t taken = 0;
    for (short level = 0; FieldEnumerator e = object->GetFieldEnumerator(level); ++level) {
        FieldRef ref;
        for (int i = 0; e(object, i, ref); ++i)
            if (ref.field->IsKind(FieldKind::Symbol) && taken < limit) {
                names.push_back(ref.field->GetText());
                ++taken;
            }
    }
}

// The wait cursor while a payload is written or read for the active
// document.
void waitForDocument(std::optional<CWaitCursor>& wait)
{
    // The optional stays empty without an active document; where it is filled, the caller can end
    // the wait cursor early with reset.
    if (GetActiveChildDocument())
        wait.emplace();
}

// After the object, the payload carries the texts of the library entries
// its values refer to, in every language, with the file of the project
// they were copied from; a footer of its length and a mark ends it, so
// that a reader finds the texts before it reads the object, and a reader
// that does not know them reads the object as before.
constexpr DWORD kCarriedTextsMark = 0x54584C50; // "PLXT"
constexpr size_t kCarriedTextsFooter = 8;

// The file of the project the payload is written from or read into (empty
// for a project never saved).
CString projectFilePath(DProject* project)
{
    // The path counts only when the active document belongs to this very project; otherwise the
    // answer is empty, as for an unsaved one.
    CZPWinDoc* doc = GetActiveChildDocument();
    return doc && project && doc->GetProject() == project ? doc->GetPathName() : CString();
}

void appendCarriedTexts(std::vector<uint8_t>& bytes, const CarriedTexts& texts, const CString& path)
{
    // Without entries not even the footer is written, so the payload ends with the object.
    if (texts.entries.empty())
        return;
    CMemFile file(4096);
    CArchive ar(&file, CArchive::store, 4096);
    ar << DWORD(texts.languages.size());
    // The order of the languages is fixed here: the texts of each entry follow in the same order
    // without naming their language, and the unicode flag tells the reader which form to expect.
    for (const CarriedTexts::Language& language : texts.languages)
        ar << DWORD(language.table) << language.name << DWORD(language.unicode ? 1 : 0);
    ar << DWORD(texts.current) << path << DWORD(texts.entries.size());
    for (const auto& [index, perLanguage] : texts.entries) {
        ar << DWORD(index);
        for (size_t i = 0; i < perLanguage.size(); ++i) {
            if (!texts.languages[i].unicode) {
                ar << perLanguage[i].text;
                continue;
            }
            // A wide text goes as its number of 16-bit units and then the units, so "Ab" becomes
            // 2, 0x41, 0x62.
            ar << DWORD(perLanguage[i].wide.GetLength());
            for (char16_t unit : perLanguage[i].wide.str())
                ar << WORD(unit);
        }
    }
    // Closing flushes the archive's buffer into the file; before that the data and length would be
    // incomplete.
    ar.Close();
    const BYTE* data = file.GetData();
    const size_t length = size_t(file.GetLength());
    bytes.insert(bytes.end(), data, data + length);
    // Both values go lowest byte first, whatever the machine's byte order. A length of 300 (0x12C)
    // becomes 2C 01 00 00, and the mark follows as the letters P, L, X, T.
    for (DWORD value : {DWORD(length), kCarriedTextsMark})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(value >> shift));
}

// The counterpart of the footer's byte order: 2C 01 00 00 gives 0x2C + 0x01 * 256 = 300. The
// caller makes sure that four bytes exist at the position.
DWORD littleEndianAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 | DWORD(bytes[at + 3]) << 24;
}

// The texts at the payload's end; false (and nothing) when it carries
// none or they do not read whole.
bool readCarriedTexts(const std::vector<uint8_t>& bytes, CarriedTexts& texts, CString& path)
{
    // The size is tested first, because the subtractions below are unsigned and would wrap on a
    // shorter payload.
    if (bytes.size() < kCarriedTextsFooter || littleEndianAt(bytes, bytes.size() - 4) != kCarriedTextsMark)
        return false;
    const size_t length = littleEndianAt(bytes, bytes.size() - kCarriedTextsFooter);
    // The texts must fit in front of the footer: of a payload of 100 bytes they can take at most
    // 92.
    if (length > bytes.size() - kCarriedTextsFooter)
        return false;
    CMemFile file(bytes.data() + bytes.size() - kCarriedTextsFooter - length, length);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        DWORD count = 0;
        ar >> count;
        // A count outside 1 to 10 is taken as damage and refused before any language is read.
        if (count == 0 || count > 10)
            return false;
        for (DWORD i = 0; i < count; ++i) {
            CarriedTexts::Language language;
            DWORD table = 0, unicode = 0;
            ar >> table >> language.name >> unicode;
            language.table = table;
            language.unicode = unicode ? 1 : 0;
            texts.languages.push_back(std::move(language));
        }
        DWORD current = 0, entries = 0;
        ar >> current >> path >> entries;
        texts.current = current;
        // Entry by entry: a damaged count ends at the end of the data.
        for (DWORD e = 0; e < entries; ++e) {
            DWORD index = 0;
            ar >> index;
            std::vector<CarriedTexts::Text> perLanguage(texts.languages.size());
            for (size_t i = 0; i < perLanguage.size(); ++i) {
                if (!texts.languages[i].unicode) {
                    ar >> perLanguage[i].text;
                    continue;
                }
                DWORD units = 0;
                ar >> units;
                std::u16string wide;
                // The text grows unit by unit instead of being sized from the count, so a damaged
                // count runs into the end of the data rather than asking for a huge buffer.
                for (DWORD u = 0; u < units; ++u) {
                    WORD unit = 0;
                    ar >> unit;
                    wide.push_back(char16_t(unit));
                }
                perLanguage[i].wide = CStringW(std::move(wide));
            }
            // An index that occurs twice keeps the texts read last.
            texts.entries[index] = std::move(perLanguage);
        }
        ar.Close();
    } catch (const CException&) {
        // Entries read before the failure are dropped too, so the caller never sees half a set.
        texts = CarriedTexts();
        return false;
    }
    return true;
}

// Gathers the objects at every depth, each container ahead of its own children. The children are
// first collected into a list of their own, and the pointers in the result stay owned by the
// containers.
void collectDeep(DContainer* container, std::vector<DBase*>& out)
{
    std::vector<DBase*> children;
    container->CollectChildren(children);
    for (DBase* child : children) {
        out.push_back(child);
        if (auto* inner = dynamic_cast<DContainer*>(child))
            collectDeep(inner, out);
    }
}

} // namespace

// Answers the complete payload, or no bytes for a null object or a failed save, which is reported
// here. It works without a project too: the model is then 0 and the controller strings are empty.
std::vector<uint8_t> MakeClipboardPayload(DBase* object)
{
    if (!object)
        return {};
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    ControllerIdentity first = identityOf(project ? project->GetDriver(1) : nullptr);
    ControllerIdentity second = identityOf(project ? project->GetDriver(2) : nullptr);
    CMemFile file(4096);
    std::set<uint32_t> written;
    std::optional<CWaitCursor> wait;
    waitForDocument(wait);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        // ReadClipboardPayload takes these header values in exactly this order, so a change here
        // needs the same change there.
        ar << WORD(object->GetTypeId());
        ar << WORD(terminal ? terminal->GetModelId() : 0);
        ar << first.driver << first.protocol << first.model;
        ar << second.driver << second.protocol << second.model;
        // The project holds a pointer to a local set while the object is written. The guard takes
        // it back on the way out, also when Serialize throws.
        ScopeExit unnoted([project] {
            if (project)
                project->SetWrittenTexts(nullptr);
        });
        if (project)
            project->SetWrittenTexts(&written);
        object->Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        // The wait cursor ends before the failure is reported.
        wait.reset();
        reportFailure(&e, true);
        return {};
    }
    const BYTE* data = file.GetData();
    std::vector<uint8_t> bytes(data, data + file.GetLength());
    // The entries noted during Serialize decide what is carried; an object that refers to no
    // library text gets no tail.
    if (project && !written.empty())
        appendCarriedTexts(bytes, project->CarryTexts(written), projectFilePath(project));
    return bytes;
}

int WriteClipboardPayload(DBase* object) { return writePayload(object); }
int WriteClipboardPayload(DTextLibraryTable* table) { return writePayload(table); }
int WriteClipboardPayload(DContainer* container) { return writePayload(container); }

int ReadClipboardPayload(DContainer* container)
{
    if (!container || !GetObjectClipboardFormat())
        return 0;
    return ReadClipboardPayload(container, GetClipboardBytes(GetObjectClipboardFormat()));
}

int ReadClipboardPayload(DBase* object)
{
    if (!object || !GetObjectClipboardFormat())
        return 0;
    return ReadClipboardPayload(object, GetClipboardBytes(GetObjectClipboardFormat()));
}

int ReadClipboardPayload(DContainer* container, const std::vector<uint8_t>& bytes)
{
    // The cast selects the DBase overload; without it this function would call itself without end.
    // The other overload finds the container again with dynamic_cast.
    return ReadClipboardPayload(static_cast<DBase*>(container), bytes);
}

int ReadClipboardPayload(DBase* object, const std::vector<uint8_t>& bytes)
{
    auto* container = dynamic_cast<DContainer*>(object);
    if (!object || bytes.empty())
        return 0;
    DProject* project = GetProject();
    if (!project)
        return 0;
    Terminal* terminal = project->GetTerminal();
    ControllerIdentity ownFirst = identityOf(project->GetDriver(1));
    ControllerIdentity ownSecond = identityOf(project->GetDriver(2));
    CarriedTexts carried;
    CString carriedFrom;
    // When no texts can be read, carried stays empty and the object is read all the same.
    if (readCarriedTexts(bytes, carried, carriedFrom)) {
        const CString path = projectFilePath(project);
        // Two projects that were never saved both have an empty path, and that must not make them
        // the same file.
        carried.sameFile = !path.IsEmpty() && path == carriedFrom;
    }
    CMemFile file(bytes.data(), bytes.size());
    std::optional<CWaitCursor> wait;
    waitForDocument(wait);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        WORD kind = 0;
        ar >> kind;
        // A payload of another kind is no failure to report: the object is left untouched and the
        // answer is 0.
        if (int(kind) != object->GetTypeId())
            return 0;
        WORD modelId = 0;
        ControllerIdentity first;
        ControllerIdentity second;
        ar >> modelId >> first.driver >> first.protocol >> first.model >> second.driver >> second.protocol >>
            second.model;
        std::unique_ptr<ConversionContext> context;
        // One difference is enough: the same terminal model with another protocol on the second
        // controller still calls for a conversion. A project without a terminal takes this way as
        // well.
        if (!terminal || int(modelId) != terminal->GetModelId() || !(first == ownFirst) || !(second == ownSecond)) {
            context = std::make_unique<ConversionContext>(
                project, int(modelId), DriverSelection(first.driver, first.protocol, first.model),
                DriverSelection(second.driver, second.protocol, second.model));
            // If the payload's context cannot be built, the object is read under the project's own
            // and Convert is skipped.
            if (!context->IsActive())
                context.reset();
        }
        {
            // The project points at the local texts just for the duration of Serialize; the guard
            // clears the pointer even when reading fails.
            ScopeExit unpasted([project] { project->SetPastedTexts(nullptr); });
            project->SetPastedTexts(&carried);
            object->Serialize(ar);
        }
        ar.Close();
        // Bytes can read without error and still hold a bad block list. The exception leads to the
        // same cleanup as a failed read.
        if (container && !isConsistent(container))
            AfxThrowArchiveException(CArchiveException::badIndex, kClipboardName);
        object->ComputeSize();
        if (context)
            context->Convert(object);
    } catch (const CException& e) {
        // The context was destroyed while leaving the try block, so the project has its own
        // drivers and terminal again when the half-read children are deleted. An object that is no
        // container keeps what was read into it.
        if (container)
            container->DeleteAll();
        wait.reset();
        reportFailure(&e, false);
        return 0;
    }
    return 1;
}

std::vector<CString> CollectSymbolNames(DContainer* container)
{
    // Names come in the order of the walk and are not made unique; a symbol shown by two objects
    // appears twice.
    std::vector<CString> names;
    if (!container)
        return names;
    std::vector<DBase*> objects;
    collectDeep(container, objects);
    for (DBase* object : objects)
        symbolNames(object, names);
    return names;
}

void AddReferencedSymbols(DContainer* container)
{
    // The names are collected in full before the first symbol is added, so the container does not
    // grow during the walk. A repeated name is harmless, as the second call finds the symbol
    // already there.
    for (const CString& name : CollectSymbolNames(container))
        AddReferencedSymbol(container, name);
}

void AddReferencedSymbol(DContainer* container, const char* name)
{
    if (!container || !name || !*name)
        return;
    Terminal* terminal = GetTerminal();
    TBuiltInSymbol builtIn;
    // A symbol built into the terminal needs no copy in the container.
    if (terminal && terminal->FindBuiltInSymbol(name, builtIn))
        return;
    POSITION p;
    for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
        if (child->GetTypeId() == kKindSymbol && static_cast<DSymbol*>(child)->m_Name.GetString() == name)
            return;
    DProject* project = GetProject();
    DSymbolContainer* library = project ? project->GetSymbolContainer() : nullptr;
    DSymbol* symbol = library ? library->FindSymbol(name) : nullptr;
    if (!symbol)
        return;
    // The container gets a copy, so that the library's own symbol stays where it is and is not
    // shared.
    DBase* copy = symbol->CreateSameType();
    copy->CopyFrom(symbol);
    container->AddTail(copy);
}

void MergePastedSymbols(DContainer* container)
{
    DProject* project = GetProject();
    DSymbolContainer* library = project ? project->GetSymbolContainer() : nullptr;
    if (!container || !library)
        return;
    POSITION p;
    DBase* child = container->GetFirst(p);
    while (child) {
        // The position is kept before GetNext moves on, because DeleteAt below needs the place of
        // this child and the walk must already have the next one.
        POSITION here = p;
        DBase* next = container->GetNext(p);
        if (child->GetTypeId() == kKindSymbol) {
            auto* pasted = static_cast<DSymbol*>(child);
            // A name the library already has keeps the library's symbol, and the pasted one is
            // dropped. Of two pasted symbols with one new name the first goes in.
            if (!library->FindSymbol(pasted->m_Name.GetString())) {
                DSymbol* created = library->CreateElement();
                created->CopyFrom(pasted);
                library->AddTail(created);
                UpdateActiveDocViews(nullptr, HINT_SYMBOL_ADDED, created);
            }
            // Symbols leave the container whether they were copied or not, so that just the other
            // objects remain in it.
            container->DeleteAt(here);
        }
        child = next;
    }
}
