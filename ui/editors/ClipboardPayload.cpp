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
    bool operator==(const ControllerIdentity&) const = default;
};

ControllerIdentity identityOf(PLCDriver* driver)
{
    ControllerIdentity id;
    if (driver) {
        id.driver = driver->GetFileTitle();
        driver->GetSelectedPLCModel(id.protocol, id.model);
    }
    return id;
}

void reportFailure(const CException* e, bool saving)
{
    if (CZPWinDoc* doc = GetActiveChildDocument())
        doc->ReportSaveLoadException(kClipboardName, e, saving ? TRUE : FALSE, saving ? kFailedToSave : kFailedToOpen);
}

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
        if (!second.IsEmpty())
            m_second = OpenSelectedDriver(second, modelId);
        if (m_first)
            m_terminal = TerminalRegistry::CreateTerminal(modelId);
        if (!m_terminal) {
            m_first.reset();
            m_second.reset();
            return;
        }
        SetConversionDriver(m_ownFirst);
        SetConversionTerminal(m_ownTerminal);
        project->SetDriver(m_first.get(), 0, 1);
        project->SetDriver(m_second.get(), 0, 2);
        project->SetTerminal(m_terminal.get(), 0);
        m_installed = true;
    }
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
        restore();
        SetConversionDriver(m_first.get());
        SetConversionTerminal(m_terminal.get());
        container->ValidateIOFields();
        container->RemoveUnsupported(1);
    }

private:
    void restore()
    {
        if (!m_installed)
            return;
        m_project->SetDriver(m_ownFirst, 0, 1);
        m_project->SetDriver(m_ownSecond, 0, 2);
        m_project->SetTerminal(m_ownTerminal, 0);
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
    if (container->GetTypeId() != kKindBlockContainer)
        return true;
    std::set<unsigned> numbers;
    POSITION p;
    for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p)) {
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
    size_t limit = SIZE_MAX;
    if (kind == kKindGrMultiSymbol) {
        Terminal* terminal = GetTerminal();
        auto* encoder = terminal ? dynamic_cast<TOGrMultiSymbol*>(terminal->GetGrMultiSymbolEncoder()) : nullptr;
        limit = encoder ? size_t(std::max(0, encoder->GetSymbolCount())) : 0;
    }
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
    if (GetActiveChildDocument())
        wait.emplace();
}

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

std::vector<uint8_t> MakeClipboardPayload(DBase* object)
{
    if (!object)
        return {};
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    ControllerIdentity first = identityOf(project ? project->GetDriver(1) : nullptr);
    ControllerIdentity second = identityOf(project ? project->GetDriver(2) : nullptr);
    CMemFile file(4096);
    std::optional<CWaitCursor> wait;
    waitForDocument(wait);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        ar << WORD(object->GetTypeId());
        ar << WORD(terminal ? terminal->GetModelId() : 0);
        ar << first.driver << first.protocol << first.model;
        ar << second.driver << second.protocol << second.model;
        object->Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        wait.reset();
        reportFailure(&e, true);
        return {};
    }
    const BYTE* data = file.GetData();
    return std::vector<uint8_t>(data, data + file.GetLength());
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
    CMemFile file(bytes.data(), bytes.size());
    std::optional<CWaitCursor> wait;
    waitForDocument(wait);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        WORD kind = 0;
        ar >> kind;
        if (int(kind) != object->GetTypeId())
            return 0;
        WORD modelId = 0;
        ControllerIdentity first;
        ControllerIdentity second;
        ar >> modelId >> first.driver >> first.protocol >> first.model >> second.driver >> second.protocol >>
            second.model;
        std::unique_ptr<ConversionContext> context;
        if (!terminal || int(modelId) != terminal->GetModelId() || !(first == ownFirst) || !(second == ownSecond)) {
            context = std::make_unique<ConversionContext>(
                project, int(modelId), DriverSelection(first.driver, first.protocol, first.model),
                DriverSelection(second.driver, second.protocol, second.model));
            if (!context->IsActive())
                context.reset();
        }
        object->Serialize(ar);
        ar.Close();
        if (container && !isConsistent(container))
            AfxThrowArchiveException(CArchiveException::badIndex, kClipboardName);
        object->ComputeSize();
        if (context)
            context->Convert(object);
    } catch (const CException& e) {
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
    for (const CString& name : CollectSymbolNames(container))
        AddReferencedSymbol(container, name);
}

void AddReferencedSymbol(DContainer* container, const char* name)
{
    if (!container || !name || !*name)
        return;
    Terminal* terminal = GetTerminal();
    TBuiltInSymbol builtIn;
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
        POSITION here = p;
        DBase* next = container->GetNext(p);
        if (child->GetTypeId() == kKindSymbol) {
            auto* pasted = static_cast<DSymbol*>(child);
            if (!library->FindSymbol(pasted->m_Name.GetString())) {
                DSymbol* created = library->CreateElement();
                created->CopyFrom(pasted);
                library->AddTail(created);
                UpdateActiveDocViews(nullptr, HINT_SYMBOL_ADDED, created);
            }
            container->DeleteAt(here);
        }
        child = next;
    }
}
