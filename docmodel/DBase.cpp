#include "docmodel/DBase.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/DReplacement.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/FieldKeyTable.h"
#include "docmodel/IORefRange.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/ProgressReporter.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/File.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "strings/docmodel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(DBase, CObject)

namespace {

// The live document objects, for holders of stored pointers: a bit for
// each 8 bytes of memory (an object starts on its vtable pointer), in
// bitmaps of 64 kB of address space each, found by a hash of the region.
// A load makes hundreds of thousands of objects one after the other, mostly
// next to each other, so its insertions stay in the bitmap used last; a set
// keyed by each pointer's hash touched a random slot of a table larger than
// the cache for every object.
class LiveObjectSet {
public:
    void Insert(const DBase* object)
    {
        const uintptr_t address = uintptr_t(object);
        Region* region = regionOf(address >> kRegionShift);
        if (!region)
            region = addRegion(address >> kRegionShift);
        const size_t bit = bitOf(address);
        uint64_t& word = region->bits[bit / 64];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        if (!(word & mask)) {
            word |= mask;
            ++region->count;
        }
    }
    void Erase(const DBase* object)
    {
        const uintptr_t address = uintptr_t(object);
        Region* region = regionOf(address >> kRegionShift);
        if (!region)
            return;
        const size_t bit = bitOf(address);
        uint64_t& word = region->bits[bit / 64];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        if (!(word & mask))
            return;
        word &= ~mask;
        if (--region->count == 0)
            emptied(address >> kRegionShift);
    }
    bool Contains(const DBase* object) const
    {
        const uintptr_t address = uintptr_t(object);
        if (!object || (address & (kGrain - 1)))
            return false;
        const Region* region = regionOf(address >> kRegionShift);
        if (!region)
            return false;
        const size_t bit = bitOf(address);
        return (region->bits[bit / 64] >> (bit % 64)) & 1;
    }

private:
    static constexpr uintptr_t kGrain = 8;
    static constexpr int kRegionShift = 16;
    static constexpr size_t kBitsPerRegion = (size_t(1) << kRegionShift) / kGrain;
    struct Region {
        uint64_t bits[kBitsPerRegion / 64] = {};
        size_t count = 0;
    };
    static size_t bitOf(uintptr_t address) { return (address / kGrain) & (kBitsPerRegion - 1); }

    Region* regionOf(uintptr_t key) const
    {
        if (m_lastRegion && key == m_lastKey)
            return m_lastRegion;
        const auto found = m_regions.find(key);
        if (found == m_regions.end())
            return nullptr;
        m_lastKey = key;
        m_lastRegion = found->second.get();
        return m_lastRegion;
    }
    Region* addRegion(uintptr_t key)
    {
        auto& held = m_regions[key];
        held = std::make_unique<Region>();
        m_lastKey = key;
        m_lastRegion = held.get();
        return m_lastRegion;
    }
    // The region emptied last stays: objects made and deleted in turn (on
    // the stack, say) would otherwise make and drop it again for each
    // object. An emptied region drops the one emptied before it, if that
    // is still empty.
    void emptied(uintptr_t key)
    {
        if (m_emptied && *m_emptied != key) {
            const auto found = m_regions.find(*m_emptied);
            if (found != m_regions.end() && found->second->count == 0) {
                if (m_lastRegion == found->second.get())
                    m_lastRegion = nullptr;
                m_regions.erase(found);
            }
        }
        m_emptied = key;
    }

    std::unordered_map<uintptr_t, std::unique_ptr<Region>> m_regions;
    mutable uintptr_t m_lastKey = 0;
    mutable Region* m_lastRegion = nullptr;
    std::optional<uintptr_t> m_emptied; // the region emptied last
};

LiveObjectSet& liveObjects()
{
    static LiveObjectSet s;
    return s;
}

// The field-lookup cache of the text reader: {enumerator, next index} of
// the levels read, a slot for each by the enumerator's address (a line of
// an object's root level passes every level of its class, and a block
// holds objects of many classes), each with its level's key table once
// asked for (a table, once made, stays for the program's run).
struct ReadCacheEntry {
    FieldEnumerator enumerator = nullptr;
    int next = 0;
    bool tableKnown = false;
    const FieldKeyTable* table = nullptr;
};
constexpr size_t kReadCacheSlots = 128;
ReadCacheEntry g_readCache[kReadCacheSlots];

ProgressReporter* g_progress = nullptr;

void resetDocState()
{
    DBase::ResetReadCache();
    g_progress = nullptr;
}

REGISTER_STATE_RESET("docmodel.DBase", resetDocState);

bool isBlockKind(int kind) { return kind == kKindGraphicBlock || kind == kKindSystemBlock || kind == kKindTextBlock; }

// The key of a field as the reports show it: key, or key[index].
CString fieldKey(const FieldRef& ref)
{
    CString key(ref.field->GetKeyword());
    if (ref.arrayIndex >= 0)
        key += CFormat("[%d]", ref.arrayIndex).c_str();
    return key;
}

} // namespace

ProgressReporter* GetCurrentProgress() { return g_progress; }

ProgressReporter* SetCurrentProgress(ProgressReporter* progress)
{
    ProgressReporter* previous = g_progress;
    g_progress = progress;
    return previous;
}

int IsVerifyDiffReportOn() { return IsVerifyDiffReport(); }

bool IsLiveObject(const DBase* object) { return liveObjects().Contains(object); }

int PickField(FieldRef& ref, int index, std::initializer_list<DDataField*> fields)
{
    ref.Reset();
    if (index < 0 || size_t(index) >= fields.size())
        return 0;
    ref.field = *(fields.begin() + index);
    return 1;
}

// ----- life

DBase::DBase() : DBase(DFTimeStamp::Today()) {}

DBase::DBase(const CString& today) : m_CreateTime(today), m_ModTime(today)
{
    DBase::Reset();
    liveObjects().Insert(this);
}

DBase::DBase(const DBase& other)
    : CObject(other), m_CreateTime(DFTimeStamp::Today()), m_ModTime(m_CreateTime.GetString())
{
    DBase::Reset();
    liveObjects().Insert(this);
}

DBase::~DBase()
{
    m_magic = MAGIC_DESTROYED;
    liveObjects().Erase(this);
    delete m_dynamics;
    m_dynamics = nullptr;
}

void DBase::Reset()
{
    m_status = (m_status & ~uint32_t(STATUS_MODIFIED)) | STATUS_VALID;
    m_magic = MAGIC_ALIVE;
    m_parent = nullptr;
    m_size = 0;
    // The container is owned: forgetting it would leak it.
    delete m_dynamics;
    m_dynamics = nullptr;
}

void DBase::SetDynamics(DFuncContainer* dynamics)
{
    if (dynamics == m_dynamics)
        return;
    delete m_dynamics;
    m_dynamics = dynamics;
    if (m_dynamics)
        m_dynamics->SetParent(this);
}

DFuncContainer* DBase::DetachDynamics()
{
    DFuncContainer* d = m_dynamics;
    m_dynamics = nullptr;
    // The container may outlive the object now: it names no owner.
    if (d)
        d->SetParent(nullptr);
    return d;
}

void DBase::SetModified(int flag)
{
    if (!flag) {
        m_status &= ~uint32_t(STATUS_MODIFIED);
        return;
    }
    NoteProjectChange();
    for (DBase* o = this; o; o = o->m_parent) {
        o->m_status |= STATUS_MODIFIED;
        o->m_ModTime.Touch();
    }
}

// ----- fields of this level

int DBase::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&object->m_CreateTime, &object->m_ModTime, &object->m_Doc, &object->m_ObjectId});
}

FieldEnumerator DBase::GetFieldEnumerator(short level) const { return level == 0 ? &DBase::EnumFields : nullptr; }

DDataField* DBase::FindField(const char* key, int arrayIndex)
{
    if (!key)
        return nullptr;
    for (short level = 0;; ++level) {
        FieldEnumerator e = GetFieldEnumerator(level);
        if (!e)
            return nullptr;
        FieldRef ref;
        for (int i = 0; e(this, i, ref); ++i)
            if (ref.arrayIndex == arrayIndex && std::strcmp(ref.field->GetKeyword(), key) == 0)
                return ref.field;
    }
}

void DBase::CopyFieldsWith(DBase* target, const DBase* source, FieldEnumerator enumerator)
{
    if (!target || !source || !enumerator)
        return;
    FieldRef t, s;
    for (int i = 0; enumerator(target, i, t) && enumerator(const_cast<DBase*>(source), i, s); ++i)
        t.field->CopyFrom(*s.field);
}

int DBase::CompareFieldsWith(DBase* a, const DBase* b, FieldEnumerator enumerator)
{
    int result = 1;
    if (!a || !b || !enumerator)
        return 0;
    const bool report = IsVerifyDiffReport() != 0;
    FieldRef ra, rb;
    for (int i = 0; enumerator(a, i, ra) && enumerator(const_cast<DBase*>(b), i, rb); ++i) {
        if (!ra.inCompare || !ra.field->IsSupportedByTerminal() || ra.field->IsEqual(*rb.field))
            continue;
        result = 0;
        if (!report)
            break;
        CString name = a->GetTypeName();
        CString message = CString("\n") + LoadResString(IDS_VERIFY_FAILED_ON_OBJECT) + " " + name + ", " +
                          fieldKey(ra) + ":[" + ra.field->GetText() + "] != [" + rb.field->GetText() + "]" + "\n";
        AddVerifyPoint(message, name, a);
    }
    return result;
}

void DBase::SerializeFieldsWith(CArchive& ar, DBase* object, FieldEnumerator enumerator)
{
    FieldRef ref;
    for (int i = 0; enumerator(object, i, ref); ++i)
        if (ref.inArchive)
            ref.field->Serialize(ar);
}

int DBase::WriteFieldsWith(TextArchive& ar, DBase* object, FieldEnumerator enumerator)
{
    int result = 1;
    FieldRef ref;
    for (int i = 0; result && enumerator(object, i, ref); ++i) {
        if (!ref.inText)
            continue;
        if (ref.field->IsSupportedByTerminal() ||
            (isBlockKind(object->GetTypeId()) && ref.field->IsKind(FieldKind::Name)))
            result = ref.field->WriteText(ar, ref.arrayIndex);
    }
    return result;
}

void DBase::ResetReadCache()
{
    for (ReadCacheEntry& e : g_readCache)
        e = ReadCacheEntry();
}

int DBase::ReadFieldWith(TextArchive& ar, DBase* object, FieldEnumerator enumerator)
{
    // The entry of this enumerator; a new one takes its slot over.
    ReadCacheEntry* entry = &g_readCache[(reinterpret_cast<uintptr_t>(enumerator) >> 4) % kReadCacheSlots];
    const bool known = entry->enumerator == enumerator;
    if (!known) {
        *entry = ReadCacheEntry();
        entry->enumerator = enumerator;
    }
    FieldRef ref;
    // The level's key table: which fields read the line's key. A level
    // whose list varies has none and is scanned; so is every level while a
    // difference report runs (some lists are shorter then, so no table is
    // made then either).
    const FieldKeyTable* table = entry->table;
    if (!entry->tableKnown && !IsVerifyDiffReport()) {
        table = entry->table = FieldKeyTable::Of(enumerator, object);
        entry->tableKnown = true;
    }
    const TextArchive::KeyParts* key = nullptr;
    if (table) {
        // A line passes every level above its own: those answer from the
        // table's key bits alone (a shorter list reads no other keys).
        key = ar.GetKeyParts();
        if (!key || !table->MayHold(*key))
            return 0;
        if (IsVerifyDiffReport())
            table = nullptr;
    }
    if (table) {
        // The line offered to a field; one that reads its keyword alone is
        // told whether the line is its own, from how its keyword stands to
        // the line's key, instead of comparing the key again.
        auto offer = [&](FieldKeyTable::Match match) {
            if (match == FieldKeyTable::Unknown)
                return ref.field->ReadText(ar, ref.arrayIndex);
            // The answer holds for this line (the next one forgets it).
            ar.TellOwnLine(
                ref.field, ref.arrayIndex,
                match == FieldKeyTable::Neither ? 0 : ar.IsKeyOfIndex(match == FieldKeyTable::Whole, ref.arrayIndex));
            return ref.field->ReadText(ar, ref.arrayIndex);
        };
        // 1. The field after the one this level read last (most lines of
        // a level follow one another), unless it reads another key.
        if (known && table->MayRead(entry->next, *key) && enumerator(object, entry->next, ref) && ref.inText &&
            offer(table->ReadsItsKeywordAlone(entry->next) ? table->MatchOf(entry->next, ref.field->GetKeyword(), *key)
                                                           : FieldKeyTable::Unknown)) {
            ++entry->next;
            return 1;
        }
        // 2. The fields that read the line's key.
        return table->ForEachCandidate(*key, [&](int i, bool whole) {
            if (!enumerator(object, i, ref) || !ref.inText ||
                !offer(table->ReadsItsKeywordAlone(i) ? table->MatchOfCandidate(i, ref.field->GetKeyword(), whole)
                                                      : FieldKeyTable::Unknown))
                return false;
            entry->next = i + 1;
            return true;
        });
    }
    if (known && enumerator(object, entry->next, ref) && ref.inText && ref.field->ReadText(ar, ref.arrayIndex)) {
        ++entry->next;
        return 1;
    }
    for (int i = 0; enumerator(object, i, ref); ++i) {
        if (ref.inText && ref.field->ReadText(ar, ref.arrayIndex)) {
            entry->next = i + 1;
            return 1;
        }
    }
    return 0;
}

std::unique_ptr<DReplacement> DBase::TakeReplacement() { return nullptr; }

int DBase::ResetUnsupportedFields(int remove, DBase* object, FieldEnumerator enumerator)
{
    DocTerminal* conversion = GetConversionDocTerminal();
    if (!remove || !conversion || !object || !enumerator)
        return 0;
    std::unique_ptr<DBase> fresh = CreateObjectByTypeId(object->GetTypeId());
    if (!fresh)
        return 0;
    const int kind = object->GetTypeId();
    DocTerminal* current = GetCurrentDocTerminal();
    const bool schemeColors = current && current->UsesSchemeColors();
    FieldRef ref, def;
    for (int i = 0; enumerator(object, i, ref) && enumerator(fresh.get(), i, def); ++i) {
        bool byConversion;
        {
            CurrentScope asConversion(SetCurrentDocTerminal, conversion);
            byConversion = object->IsSupportedByTerminal() && ref.field->IsSupportedByTerminal();
        }
        const bool byCurrent = ref.field->IsSupportedByTerminal() != 0;
        if (ref.inCompare && (!byCurrent || (!byConversion && kind != kKindGrKeyBox && kind != kKindGrTouchKey)) &&
            !ref.field->IsEqual(*def.field))
            ref.field->CopyFrom(*def.field);
        if (schemeColors && ref.field->IsKind(FieldKind::Color))
            ref.field->CopyFrom(*def.field);
    }
    return 0;
}

// ----- copy and compare

void DBase::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    CopyFieldsWith(this, source, &DBase::EnumFields);
    if (source->m_dynamics) {
        if (!m_dynamics)
            SetDynamics(new DFuncContainer);
        m_dynamics->CopyFrom(source->m_dynamics);
    }
    // The lines kept from the file go with the copy, as the dynamics do.
    if (source->m_keptLines)
        m_keptLines = std::make_unique<KeptLines>(*source->m_keptLines);
}

int DBase::IsEqual(const DBase* other) { return IsSameType(other); }

int DBase::ReportVerifyFailure(int result, const char* message)
{
    if (result == 0 && IsVerifyDiffReport())
        AddVerifyPoint(message, GetTypeName(), this);
    return result;
}

int DBase::LogCheckResult(int result)
{
    if (!IsVerifying())
        return result;
    if (result == 0)
        AddVerifyError(GetTypeName(), this);
    if (m_dynamics && !m_dynamics->VerifyWithOwner()) {
        AddVerifyError(AnsiToOem(LoadResString(IDS_DYNAMICS).view()), this);
        result = 0;
    }
    return result;
}

int DBase::VerifyWithOwner()
{
    DBase* self = this;
    return Verify(&self);
}

// ----- kinds and the terminal

const char* DBase::GetKeyword() const { return GetKeywordOfType(GetTypeId()); }

DBase* DBase::CreateSameType() const { return CreateObjectByTypeId(GetTypeId()).release(); }

void DBase::GetTypeName(CString& text) const { GetTypeDisplayName(GetTypeId(), text); }

void DBase::GetTypeNameW(CStringW& text) const { text = OemToWide(GetTypeName().view()); }

DocEncoder* DBase::GetEncoder() const
{
    DocTerminal* t = GetCurrentDocTerminal();
    return t ? t->GetObjectEncoder(GetTypeId()) : nullptr;
}

int DBase::IsSupportedByTerminal() const
{
    const int kind = GetTypeId();
    if (kind == kKindTxStaticString || kind == kKindTextStrip)
        return 1;
    return GetEncoder() ? 1 : 0;
}

int DBase::IsUnjudgedByTerminal() const
{
    DocTerminal* t = GetCurrentDocTerminal();
    return t && t->IsObjectKindUnjudged(GetTypeId()) ? 1 : 0;
}

// ----- the project text file

int DBase::WriteText(TextArchive& ar)
{
    const char* keyword = GetKeyword();
    if (!keyword)
        return 0;
    if (ProgressReporter* progress = GetCurrentProgress())
        progress->Advance(GetTypeId() == kKindTxStaticString ? GetSize() : m_size);
    int result = ar.WriteSection(keyword) && WriteFieldsAndKeptLines(ar);
    if (m_dynamics) {
        ar.EnterLevel();
        int dyn = m_dynamics->WriteText(ar);
        ar.LeaveLevel();
        result = result && dyn;
    }
    return result;
}

int DBase::WriteFields(TextArchive& ar) { return WriteFieldsWith(ar, this, &DBase::EnumFields); }

int DBase::WriteFieldsAndKeptLines(TextArchive& ar)
{
    if (!m_keptLines)
        return WriteFields(ar);
    // The keys the object writes itself now.
    std::vector<std::string> written;
    int result;
    {
        std::vector<std::string>* outer = ar.SetWrittenKeys(&written);
        ScopeExit restore([&] { ar.SetWrittenKeys(outer); });
        result = WriteFields(ar);
    }
    return result && m_keptLines->Write(ar, written);
}

void DBase::SetKeptLines(std::unique_ptr<KeptLines> lines)
{
    m_keptLines = lines && !lines->IsEmpty() ? std::move(lines) : nullptr;
}

int DBase::ReadText(TextArchive& ar)
{
    // A line that no field takes is kept with the object and written back
    // after its own lines.
    m_keptLines.reset();
    while (!ar.IsEof() && !ar.IsSection()) {
        if (!ar.IsEmptyLine() && !ReadField(ar) && !KeptLines::IsBlank(ar)) {
            if (!m_keptLines)
                m_keptLines = std::make_unique<KeptLines>();
            m_keptLines->Keep(ar);
        }
        ar.NextLine();
    }
    // Dynamics: a one-level deeper "FuncContainer" section directly after
    // the key lines. A dynamics container has no dynamics of its own.
    if (!ar.IsEof() && GetTypeId() != kKindFuncContainer && ar.IsSubSection() &&
        GetTypeIdFromKeyword(ar.GetSectionName()) == kKindFuncContainer) {
        ar.NextLine();
        ar.EnterLevel();
        auto* dynamics = new DFuncContainer;
        SetDynamics(dynamics);
        dynamics->ReadText(ar);
        ar.LeaveLevel();
    }
    return 1;
}

int DBase::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, &DBase::EnumFields); }

// ----- binary form

void DBase::Serialize(CArchive& ar)
{
    SerializeFieldsWith(ar, this, &DBase::EnumFields);
    if (ar.IsStoring()) {
        ar << DWORD(m_dynamics ? 1 : 0);
        ar << LONG(GetSize());
        ar.WriteObject(m_parent);
        if (ProgressReporter* progress = GetCurrentProgress())
            progress->Advance(m_size);
        if (m_dynamics)
            m_dynamics->Serialize(ar);
    } else {
        // The object that holds this one while it loads (the owner of a
        // dynamics container); none for an object the archive creates.
        DBase* const owner = m_parent;
        m_parent = nullptr;
        DWORD hasDynamics;
        LONG size;
        ar >> hasDynamics >> size;
        // The stored size stands for the object and all it holds; none is
        // negative or larger than a size can be.
        if (size < 0 || size > kMaxObjectSize)
            AfxThrowArchiveException(CArchiveException::genericException);
        AddSize(int(size) - GetSize());
        const size_t mark = ar.GetLoadMark();
        CObject* parent = ar.ReadObject(nullptr);
        // The parent is the owner, whatever was stored: the object that takes
        // this one over sets itself. A stored parent that is this object
        // itself is damage and refused; one stored whole here (an object
        // saved together with its parent) belongs to nothing, and the
        // archive frees it.
        if (parent && parent != owner) {
            if (parent == this)
                AfxThrowArchiveException(CArchiveException::badIndex);
            if (ar.WasCreatedSince(parent, mark) && !parent->HasOwner())
                ar.DisposeAfterLoading(parent);
        }
        m_parent = owner;
        if (ProgressReporter* progress = GetCurrentProgress())
            if (CFile* file = ar.GetFile())
                progress->SetPosCheckCancel(file->GetPosition());
        if (hasDynamics == 1) {
            auto* dynamics = new DFuncContainer;
            SetDynamics(dynamics);
            // Read in place, but one level deeper like any object read.
            ar.SerializeNested(dynamics);
        }
    }
}

// ----- download and sizes

int DBase::Download(TransferMessage* message)
{
    int number = 0;
    if (m_dynamics && m_dynamics->GetCount() > 0) {
        if (DocumentContext* context = GetDocumentContext())
            number = context->NextDynamicsNumber() & 0xFFFF;
    }
    m_ObjectId.SetValue(number);
    DocEncoder* encoder = GetEncoder();
    if (!encoder)
        return 1;
    int result = encoder->Write(message, this) ? 1 : 0;
    if (result && m_dynamics) {
        DocTerminal* t = GetCurrentDocTerminal();
        if (DocEncoder* dynEncoder = t ? t->GetObjectEncoder(139) : nullptr)
            result = dynEncoder->Write(message, m_dynamics) ? 1 : 0;
    }
    return result;
}

int DBase::Upload(TransferMessage* message)
{
    DocEncoder* encoder = GetEncoder();
    if (!encoder)
        return 1;
    return encoder->Read(message, this) ? 1 : 0;
}

void DBase::ComputeSize()
{
    DocEncoder* encoder = GetEncoder();
    m_size = encoder ? encoder->GetSize(this) : 0;
    if (m_dynamics) {
        m_dynamics->ComputeSize();
        m_size = ClampObjectSize(int64_t(m_size) + m_dynamics->GetSize());
    }
}

// ----- walks over field kinds

int DBase::ValidateIOFields()
{
    // Every address field of every class level converts its address into
    // the notation of its slot's driver; the first failure ends the walk.
    for (short level = 0;; ++level) {
        FieldEnumerator e = GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(this, i, ref); ++i) {
            if (ref.field->IsKind(FieldKind::IOValue) && !static_cast<DIOValue*>(ref.field)->ConvertAddress())
                return 0;
        }
    }
    if (m_dynamics)
        m_dynamics->ValidateIOFields(); // its result is not used
    return 1;
}

int DBase::AddIOReferences(IORefRange* range)
{
    if (range) {
        for (short level = 0;; ++level) {
            FieldEnumerator e = GetFieldEnumerator(level);
            if (!e)
                break;
            FieldRef ref;
            for (int i = 0; e(this, i, ref); ++i) {
                if (!ref.field->IsKind(FieldKind::IOValue))
                    continue;
                auto* io = static_cast<DIOValue*>(ref.field);
                if (!range->AddReference(*io, this, io))
                    break; // a refused addition ends this class level
            }
        }
    }
    if (m_dynamics) {
        m_dynamics->AddIOReferences(range);
        m_dynamics->SetParent(this);
    }
    return 1;
}

int DBase::CollectBlockRefs(BlockDiagram* diagram)
{
    // An event function that runs a macro leads where the macro's jump
    // steps lead, from the graphic block that holds the object.
    DocProject* project = GetCurrentDocProject();
    if (!m_dynamics || !project)
        return 0;
    DBase* block = GetParent();
    while (block && block->GetTypeId() != kKindGraphicBlock && block->GetTypeId() != kKindProject)
        block = block->GetParent();
    DDataField* number = block && block->GetTypeId() == kKindGraphicBlock ? block->FindField("No") : nullptr;
    if (!number)
        return 0;
    const unsigned from = unsigned(std::strtoul(number->GetText().c_str(), nullptr, 10));
    POSITION p;
    for (DBase* f = m_dynamics->GetFirst(p); f; f = m_dynamics->GetNext(p)) {
        if (f->GetTypeId() != kKindEvent)
            continue;
        DDataField* action = f->FindField("Action");
        DDataField* macro = f->FindField("Parameter2");
        if (!action || !macro || action->GetText() != "RUNMACRO")
            continue;
        for (unsigned to : project->GetMacroJumpTargets(std::atoi(macro->GetText().c_str())))
            AddBlockReference(diagram, from, to, 6, this);
    }
    return 0;
}

int DBase::ApplyColorScheme()
{
    DocTerminal* t = GetCurrentDocTerminal();
    DocumentContext* context = GetDocumentContext();
    if (!t || !t->UsesSchemeColors() || !context || !context->HasColorScheme())
        return 0;
    int result = 0;
    for (short level = 0;; ++level) {
        FieldEnumerator e = GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(this, i, ref); ++i) {
            if (!ref.field->IsKind(FieldKind::Color))
                continue;
            int index = 0;
            if (context->GetSchemeColor(GetTypeId(), ref.field->GetKeyword(), index)) {
                ref.field->FromString(CFormat("%d", index).c_str());
                result = 1;
            }
        }
    }
    return result;
}

// ----- printing

int DBase::Print(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter || !page || !IsSupportedByTerminal() || !IsSelectedForPrint(formatter, options))
        return 1;
    if (page->NeedsOutput(formatter)) {
        CColumnSpec* columns = formatter->GetColumns();
        const int newPage = NeedsNewPage(formatter, options);
        if (newPage && !formatter->IsAtPageTop())
            formatter->NewPage();
        const CPrintPosition saved = formatter->GetPageState();
        const CPageData savedPage(*page);
        page->MarkStart(formatter);
        PrintContents(formatter, page, options);
        if (!newPage && formatter->IsCountingPages() && IsKeptOnOnePage(formatter, options) &&
            formatter->GetPageNo() != saved.page) {
            formatter->GetPageState() = saved;
            *page = savedPage;
            formatter->NewPage();
            page->MarkStart(formatter);
            PrintContents(formatter, page, options);
        }
        page->MarkEnd(formatter);
        formatter->SetColumns(columns);
    }
    return page->KeepPrinting(formatter) ? 1 : 0;
}

int DBase::PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) { return 1; }

int DBase::NeedsNewPage(CPrintFormatter*, const DocPrintOptions*) { return 0; }

int DBase::IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) { return 0; }

int DBase::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions*) { return 1; }

int DBase::PrintFields(CPrintFormatter* formatter)
{
    formatter->PrintSeparator(0);
    CString name = GetTypeName();
    if (name.IsEmpty())
        return 0;
    if (!formatter->PrintBoldField(OemToAnsi(name.view()), ""))
        return 0;
    for (short level = 0;; ++level) {
        FieldEnumerator e = GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(this, i, ref); ++i) {
            if (!ref.field->IsSupportedByTerminal())
                continue;
            // A multi-language text in the current language as shown (its
            // 8-bit text may be a library index).
            CStringW value;
            if (ref.field->IsKind(FieldKind::MultiLangString)) {
                value = CPrintFormatter::PrintedText(*static_cast<const DMultiLangString*>(ref.field));
            } else {
                CString text;
                if (ref.field->IsKind(FieldKind::IOValue))
                    static_cast<const DIOValue*>(ref.field)->GetDescription(text);
                else
                    text = ref.field->GetText();
                value = CPrintFormatter::PrintedAnsi(text);
            }
            if (value.IsEmpty())
                continue;
            CString head = CString("\t") + ref.field->GetKeyword();
            if (ref.arrayIndex >= 0)
                head += CFormat("[%d]", ref.arrayIndex).c_str();
            head += "\t: ";
            if (!formatter->PrintTextLine(CPrintFormatter::PrintedAnsi(head) + value))
                return 0;
        }
    }
    return 1;
}

int DBase::VerifyWithAddress(int result, const DIOValue& field)
{
    result = LogCheckResult(result);
    return VerifyIOSet(field) && result ? 1 : 0;
}

int DBase::VerifyIOSet(const DIOValue& field)
{
    if (!IsVerifying() || !field.GetAddress().IsEmpty())
        return 1;
    SetErrorCode(kErrNoIO);
    AddVerifyError(GetTypeName(), this);
    return 0;
}

CString DBase::FormatIOPrintText(CPrintFormatter* formatter, const DIOValue& field, const char* nameLabel, int width)
{
    if (field.IsEmpty())
        return CString();
    CString part, name;
    int16_t indexRegister = 0;
    uint32_t datatype = 0;
    field.SplitAddress(&part, &indexRegister, &datatype, &name);
    CString datatypeText;
    if (field.ShowsDatatype()) {
        CString shortText;
        int16_t number = 0;
        field.GetDatatypeString(datatype, shortText, datatypeText, number);
    }
    CString text = part + " ";
    if (indexRegister != 0)
        text += CFormat("I%u", unsigned(uint16_t(indexRegister))).c_str();
    if (!datatypeText.IsEmpty())
        text += CString(" ") + datatypeText;
    text += CString(" ") + (nameLabel ? nameLabel : "") + "\t";
    if (width > 0 && formatter) {
        while (!name.IsEmpty() && formatter->GetTextWidth(name) > width - 10)
            name = name.Left(name.GetLength() - 1);
    }
    return text + name + " ";
}

int DBase::PrintIOField(CPrintFormatter* formatter, const char* label, const DIOValue& field, const char* nameLabel)
{
    if (!field.IsSupportedByTerminal())
        return 1;
    CString part;
    field.SplitAddress(&part, nullptr, nullptr, nullptr);
    if (part.IsEmpty())
        return 1;
    CString line = CString("\t") + (label ? label : "") + "\t" + FormatIOPrintText(formatter, field, nameLabel, 0);
    return formatter->PrintLine(OemToAnsi(line.view()));
}

int DBase::PrintIOFieldById(CPrintFormatter* formatter, unsigned labelId, const DIOValue& field, const char* nameLabel)
{
    return PrintIOField(formatter, LoadResString(labelId), field, nameLabel);
}

CString DBase::FormatChoice(int flag, const char* setText, const char* clearedText)
{
    return CString(flag ? setText : clearedText);
}

CString DBase::FormatYesNo(int flag) { return LoadResString(flag ? IDS_YES : IDS_NO); }

int DBase::PrintFlagLine(CPrintFormatter* formatter, const char* label, const char* yesText, const char* noText,
                         int flag)
{
    CString line =
        CString("\t") + (label ? label : "") + "\t: " + ((flag ? yesText : noText) ? (flag ? yesText : noText) : "");
    return formatter->PrintLine(line);
}

int DBase::PrintYesNoLine(CPrintFormatter* formatter, const char* label, int flag)
{
    return PrintFlagLine(formatter, label, FormatYesNo(1), FormatYesNo(0), flag);
}

int DBase::PrintYesNoLineById(CPrintFormatter* formatter, unsigned labelId, int flag)
{
    return PrintYesNoLine(formatter, LoadResString(labelId), flag);
}

int DBase::PrintChoiceLineById(CPrintFormatter* formatter, unsigned labelId, unsigned yesId, unsigned noId, int flag)
{
    return PrintFlagLine(formatter, LoadResString(labelId), LoadResString(yesId), LoadResString(noId), flag);
}
