#pragma once
// The root of every document object. A document object holds data only, in
// typed field members (DDataField); every generic operation (copy, compare,
// the project text file, the binary form, verification, sizes, printing,
// download) walks those fields through one field enumerator per class level.
//
// A document class declares its fields once, in order:
//
//   class DAlarm : public DBase {
//       DECLARE_SERIAL(DAlarm)
//       DECLARE_FIELD_LEVEL(DAlarm, DBase)
//   public:
//       struct IOAckField : DUnsigned { const char* GetKeyword() const override { return "IOAck"; } };
//       IOAckField m_IOAck;
//       int GetTypeId() const override { return kKindAlarm; }
//   };
//   IMPLEMENT_FIELD_LEVEL(DAlarm, DBase)
//   int DAlarm::EnumFields(DBase* o, int i, FieldRef& r)
//   { auto* s = static_cast<DAlarm*>(o); return PickField(r, i, {&s->m_IOAck}); }
//
// and inherits everything else. The order of the fields is the order of the
// key lines in the project file and of the binary form.

#include "docmodel/DDataField.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

class BlockDiagram;
class CArchive;
class CPageData;
class CPrintFormatter;
class DBase;
class DFuncContainer;
class DIOValue;
class DocEncoder;
class DocPrintOptions;
struct DReplacement;
class IORefRange;
class KeptLines;
class TextArchive;
class TransferMessage;

// The record a field enumerator fills.
struct FieldRef {
    DDataField* field = nullptr;
    int inText = 1;      // written to and read from the project file
    int inArchive = 1;   // in the binary form
    int inCompare = 1;   // compared, and adapted to another terminal
    int arrayIndex = -1; // -1: a plain key; else the element index ("Key_3")
    // The enumerator's list depends on the object's values (which fields,
    // or which field at an index): the text reader then scans the level
    // instead of using its key table (FieldKeyTable.h).
    int varies = 0;

    void Reset() { *this = FieldRef(); }
};

// (object, index, out) -> 1 while there is a field at the index.
using FieldEnumerator = int (*)(DBase* object, int index, FieldRef& ref);

// Fills ref with the index-th of the listed fields; 0 past the last.
int PickField(FieldRef& ref, int index, std::initializer_list<DDataField*> fields);
// A long list of a level's fields kept as places in the object (each with
// its element index, -1 for a plain key): taken once from the first object
// listed, so an enumerator picks the one field asked for instead of
// building the whole list on every call. The places are those of the
// class's own layout, the same in every object of it.
struct FieldSlot {
    DDataField* field;
    int element;
};
template <size_t N>
class FieldPlaces {
public:
    template <class T>
    FieldPlaces(const T* object, const FieldSlot (&fields)[N])
    {
        const char* base = reinterpret_cast<const char*>(object);
        for (size_t i = 0; i < N; ++i) {
            m_offset[i] = reinterpret_cast<const char*>(fields[i].field) - base;
            m_element[i] = fields[i].element;
        }
    }
    // Fills ref with the index-th field of the object; 0 past the last.
    template <class T>
    int Pick(T* object, int index, FieldRef& ref) const
    {
        ref.Reset();
        if (index < 0 || size_t(index) >= N)
            return 0;
        ref.field = reinterpret_cast<DDataField*>(reinterpret_cast<char*>(object) + m_offset[index]);
        ref.arrayIndex = m_element[index];
        return 1;
    }
    static constexpr int Count() { return int(N); }

private:
    ptrdiff_t m_offset[N];
    int m_element[N];
};

// What an enumerator whose list depends on the object's values answers for
// every index: the found result, with the ref marked as varying.
inline int VaryingField(FieldRef& ref, int found)
{
    ref.varies = 1;
    return found;
}

// Terminal sizes of objects lie in 0 .. kMaxObjectSize; a sum of sizes is
// taken in 64 bits and clamped to that range.
inline constexpr int kMaxObjectSize = INT_MAX;
inline int ClampObjectSize(int64_t size) { return size < 0 ? 0 : size > kMaxObjectSize ? kMaxObjectSize : int(size); }

class DBase : public CObject {
    DECLARE_DYNAMIC(DBase)
public:
    enum : uint32_t {
        STATUS_MODIFIED = 0x1,
        STATUS_VALID = 0x2,
        MAGIC_ALIVE = 0xABCD,
        MAGIC_DESTROYED = 0xDCBA,
    };

    // The fields of this class level.
    struct CreateTimeField : DFTimeStamp {
        using DFTimeStamp::DFTimeStamp;
        const char* GetKeyword() const override { return "CreateTime"; }
    };
    struct ModTimeField : DFTimeStamp {
        using DFTimeStamp::DFTimeStamp;
        const char* GetKeyword() const override { return "ModTime"; }
    };
    struct DocField : DFMultiString {
        const char* GetKeyword() const override { return "Doc"; }
    };
    struct ObjectIdField : DUnsigned {
        const char* GetKeyword() const override { return "ObjectId"; }
    };

    DBase();
    // Copies nothing: copies are made with CreateSameType and CopyFrom.
    DBase(const DBase& other);
    DBase& operator=(const DBase&) = delete;
    ~DBase() override;

    // ----- virtual operations
    void Serialize(CArchive& ar) override;
    virtual void Reset();
    virtual void CopyFrom(const DBase* source);
    virtual int GetSize() const { return m_size; }
    virtual void AddSize(int delta) { (void)delta; }
    virtual int IsSupportedByTerminal() const;
    // The terminal's model names an encoder class for the object's kind
    // that no factory makes: nothing can judge the object, so a terminal
    // change or a load keeps it as it is.
    virtual int IsUnjudgedByTerminal() const;
    virtual int CanHaveDigitalProperty() const { return 0; }
    virtual int CanHaveAnalogProperty() const { return 0; }
    virtual int CanHaveEvent() const { return 0; }
    virtual int CanHaveSizeFunc() const { return 0; }
    virtual int CanHaveMoveFunc() const { return 0; }
    // The context is passed on unchanged to children and encoders.
    virtual int Verify(void* context)
    {
        (void)context;
        return 1;
    }
    virtual int VerifyWithOwner();
    virtual int GetTypeId() const { return 0; }
    virtual int IsEqual(const DBase* other);
    virtual const char* GetKeyword() const;
    virtual int WriteText(TextArchive& ar);
    virtual int WriteFields(TextArchive& ar);
    virtual int ReadText(TextArchive& ar);
    virtual int ReadField(TextArchive& ar);
    virtual int Download(TransferMessage* message);
    virtual int Upload(TransferMessage* message);
    virtual int EditProperties(int page)
    {
        (void)page;
        return 0;
    }
    virtual DBase* CreateSameType() const;
    virtual void GetTypeName(CString& text) const;
    // The type name as the user reads it, in UTF-16: objects named by a text
    // of a Unicode language give that text as written; the others, their
    // 8-bit name in the Windows page.
    virtual void GetTypeNameW(CStringW& text) const;
    virtual int RemoveUnsupported(int remove)
    {
        (void)remove;
        return 0;
    }
    // The objects that are to take this object's place after its
    // RemoveUnsupported (DReplacement.h); null while it stays itself.
    virtual std::unique_ptr<DReplacement> TakeReplacement();
    virtual int ValidateIOFields();
    virtual void ComputeSize();
    virtual FieldEnumerator GetFieldEnumerator(short level) const;
    virtual int CollectBlockRefs(BlockDiagram* diagram);
    virtual int AddIOReferences(IORefRange* range);
    virtual int ApplyColorScheme();
    virtual int CanDelete() const { return 1; }
    virtual int CanEdit() const { return 1; }
    virtual int Print(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    virtual int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options);
    virtual int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options);
    virtual int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options);
    virtual int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options);

    // ----- non-virtual operations
    // Sets the modified bit; when set, stamps ModTime here and marks and
    // stamps every ancestor up to the root.
    void SetModified(int flag);
    int IsModified() const { return (m_status & STATUS_MODIFIED) ? 1 : 0; }
    int IsValidObject() const { return (m_status & STATUS_VALID) ? 1 : 0; }
    uint32_t GetStatus() const { return m_status; }
    void SetStatus(uint32_t status) { m_status = status; }
    uint32_t GetMagic() const { return m_magic; }

    DBase* GetParent() const { return m_parent; }
    // The parent owns the object.
    bool KeepsOwner() const override { return true; }
    bool HasOwner() const override { return m_parent != nullptr; }
    void SetParent(DBase* parent) { m_parent = parent; }
    DFuncContainer* GetDynamics() const { return m_dynamics; }
    // Takes ownership; deletes the container held before.
    void SetDynamics(DFuncContainer* dynamics);
    // Hands the container over to the caller.
    DFuncContainer* DetachDynamics();

    CString GetTypeName() const
    {
        CString t;
        GetTypeName(t);
        return t;
    }
    int IsSameType(const DBase* other) const { return other && other->GetTypeId() == GetTypeId(); }
    int IsNotSameType(const DBase* other) const { return !IsSameType(other); }

    static void CopyFieldsWith(DBase* target, const DBase* source, FieldEnumerator enumerator);
    static int CompareFieldsWith(DBase* a, const DBase* b, FieldEnumerator enumerator);
    static void SerializeFieldsWith(CArchive& ar, DBase* object, FieldEnumerator enumerator);
    static int WriteFieldsWith(TextArchive& ar, DBase* object, FieldEnumerator enumerator);
    static int ReadFieldWith(TextArchive& ar, DBase* object, FieldEnumerator enumerator);
    static int ResetUnsupportedFields(int remove, DBase* object, FieldEnumerator enumerator);
    // Forgets the field-lookup cache of the text reader.
    static void ResetReadCache();

    // Reports a failed comparison (result 0) to the verify list while the
    // difference report is on; answers the result unchanged.
    int ReportVerifyFailure(int result, const char* message = nullptr);
    int LogCheckResult(int result);

    // Generic documentation of all fields that the terminal supports.
    int PrintFields(CPrintFormatter* formatter);
    // During a verification run an empty address is a finding: error kErrNoIO
    // and the object's kind name go to the test list; answers 0 then.
    int VerifyIOSet(const DIOValue& field);
    // The check result logged, then the address checked as VerifyIOSet
    // does: 1 when both pass.
    int VerifyWithAddress(int result, const DIOValue& field);
    // "\t<label>\t<address, index register, datatype, name>" as one body
    // line; 1 without output when the terminal lacks the field or its
    // address is empty.
    int PrintIOField(CPrintFormatter* formatter, const char* label, const DIOValue& field, const char* nameLabel);
    int PrintIOFieldById(CPrintFormatter* formatter, unsigned labelId, const DIOValue& field, const char* nameLabel);
    // The printed form of an address; with a width above 0 the I/O name is
    // shortened until it fits in width - 10 device units.
    static CString FormatIOPrintText(CPrintFormatter* formatter, const DIOValue& field, const char* nameLabel,
                                     int width);
    static CString FormatChoice(int flag, const char* setText, const char* clearedText);
    static CString FormatYesNo(int flag);
    int PrintFlagLine(CPrintFormatter* formatter, const char* label, const char* yesText, const char* noText, int flag);
    int PrintYesNoLine(CPrintFormatter* formatter, const char* label, int flag);
    int PrintYesNoLineById(CPrintFormatter* formatter, unsigned labelId, int flag);
    int PrintChoiceLineById(CPrintFormatter* formatter, unsigned labelId, unsigned yesId, unsigned noId, int flag);

    // The encoder of this object's kind from the current terminal; null
    // when there is no terminal or it has none for the kind.
    DocEncoder* GetEncoder() const;
    // Field lookup by key over every class level; null when none.
    DDataField* FindField(const char* key, int arrayIndex = -1);

    static int EnumFields(DBase* object, int index, FieldRef& ref);

protected:
    // For a class that reads its own key lines: the lines of its section
    // that it keeps (KeptLines), in place of those kept before.
    void SetKeptLines(std::unique_ptr<KeptLines> lines);
    // WriteFields, then the key lines kept from the file that no field
    // wrote now.
    int WriteFieldsAndKeptLines(TextArchive& ar);

private:
    // Both date stamps take the one day's text: a new object asks the
    // clock once.
    explicit DBase(const CString& today);

public:
    CreateTimeField m_CreateTime;
    ModTimeField m_ModTime;
    DocField m_Doc;
    ObjectIdField m_ObjectId;

protected:
    uint32_t m_status = STATUS_VALID;
    uint32_t m_magic = MAGIC_ALIVE;
    DBase* m_parent = nullptr;
    int m_size = 0;
    DFuncContainer* m_dynamics = nullptr;

private:
    // The key lines of the object's section that no field took; none for
    // almost every object.
    std::unique_ptr<KeptLines> m_keptLines;
};

// Is the pointer a live document object? A destroyed object's memory can
// not be read safely, so holders of stored pointers ask this registry of
// live objects instead of reading the marker.
bool IsLiveObject(const DBase* object);

// Declares the field level of a class: its enumerator and the overrides
// that every class level makes the same way.
#define DECLARE_FIELD_LEVEL(cls, base)                                                                                 \
public:                                                                                                                \
    static int EnumFields(DBase* object, int index, FieldRef& ref);                                                    \
    FieldEnumerator GetFieldEnumerator(short level) const override                                                     \
    {                                                                                                                  \
        return level == 0 ? &cls::EnumFields : level > 0 ? base::GetFieldEnumerator(short(level - 1)) : nullptr;       \
    }                                                                                                                  \
    void CopyFrom(const DBase* source) override;                                                                       \
    int IsEqual(const DBase* other) override;                                                                          \
    int WriteFields(TextArchive& ar) override;                                                                         \
    int ReadField(TextArchive& ar) override;                                                                           \
    void Serialize(CArchive& ar) override;                                                                             \
                                                                                                                       \
public:

#define IMPLEMENT_FIELD_LEVEL(cls, base)                                                                               \
    void cls::CopyFrom(const DBase* source)                                                                            \
    {                                                                                                                  \
        base::CopyFrom(source);                                                                                        \
        DBase::CopyFieldsWith(this, source, &cls::EnumFields);                                                         \
    }                                                                                                                  \
    IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(cls, base)

// The level's comparison, text lines and binary form, for a class that
// copies in its own way.
#define IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(cls, base)                                                                   \
    int cls::IsEqual(const DBase* other)                                                                               \
    {                                                                                                                  \
        int result = base::IsEqual(other);                                                                             \
        if (result || (IsVerifyDiffReportOn() && IsSameType(other)))                                                   \
            result = DBase::CompareFieldsWith(this, other, &cls::EnumFields) && result;                                \
        return ReportVerifyFailure(result);                                                                            \
    }                                                                                                                  \
    int cls::WriteFields(TextArchive& ar)                                                                              \
    {                                                                                                                  \
        return base::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &cls::EnumFields);                            \
    }                                                                                                                  \
    int cls::ReadField(TextArchive& ar)                                                                                \
    {                                                                                                                  \
        return DBase::ReadFieldWith(ar, this, &cls::EnumFields) || base::ReadField(ar);                                \
    }                                                                                                                  \
    void cls::Serialize(CArchive& ar)                                                                                  \
    {                                                                                                                  \
        base::Serialize(ar);                                                                                           \
        DBase::SerializeFieldsWith(ar, this, &cls::EnumFields);                                                        \
    }

// The difference-report switch, for the macro above.
int IsVerifyDiffReportOn();
