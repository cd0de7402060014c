// Damaged object graphs in the binary archive: references that would make
// an object its own parent, give an object still being read an owner, nest
// without end or store an impossible size are refused with an archive
// exception, and what was read is freed once (the sanitizer build sees
// leaks and double frees).

#include "tests/docmodel/DocObjects.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DFuncContainer.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list that stores its children with their parent references, as a
// damaged archive may hold them.
class DBackRefList : public DThingList {
    DECLARE_SERIAL(DBackRefList)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            DThingList::Serialize(ar);
            return;
        }
        DBase::Serialize(ar);
        ar.WriteCount(DWORD(GetCount()));
        POSITION p;
        for (DBase* c = GetFirst(p); c; c = GetNext(p))
            ar.WriteObject(c);
    }
};
IMPLEMENT_SERIAL(DBackRefList, DThingList, 0)

std::vector<unsigned char> stored(const CObject* object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(object);
    ar.Close();
    return file.Detach();
}

// The cause of the archive exception that loading the bytes ends in; -1
// when it loads.
int loadCause(const std::vector<unsigned char>& bytes)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    try {
        delete ar.ReadObject(RUNTIME_CLASS(DBase));
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// A chain of n >= 2 lists, each the only child of the one before. A list of
// a class met before is stored the same way at every level, so the bytes
// are the first level of a two-level chain, the middle level of a
// three-level chain repeated, and the last level of the two-level chain.
std::vector<unsigned char> nestedLists(size_t n)
{
    auto chain = [](int levels) {
        auto top = std::make_unique<DThingList>();
        DThingList* last = top.get();
        for (int i = 1; i < levels; ++i) {
            auto* next = new DThingList;
            last->AddTailNoSize(next);
            last = next;
        }
        return stored(top.get());
    };
    const std::vector<unsigned char> two = chain(2), three = chain(3);
    const auto level = long(three.size() - two.size());
    const auto first = long(two.size()) - level;
    std::vector<unsigned char> bytes(two.begin(), two.begin() + first);
    for (size_t i = 2; i < n; ++i)
        bytes.insert(bytes.end(), three.begin() + first, three.begin() + first + level);
    bytes.insert(bytes.end(), two.begin() + first, two.end());
    return bytes;
}

// A dynamics container whose dynamics hold dynamics, n containers in all,
// each stored without a parent reference. Dynamics are read in place by
// their owner, not as objects of their own, so every level below the first
// stores the same bytes: the container's own part with the dynamics flag
// and, after the levels below it, its child count.
std::vector<unsigned char> nestedDynamics(size_t n)
{
    auto withDynamics = [](DBase& owner) {
        auto* dynamics = new DFuncContainer;
        owner.SetDynamics(dynamics);
        dynamics->SetParent(nullptr);
    };
    DFuncContainer innermost;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        innermost.Serialize(ar);
        ar.Close();
    }
    const std::vector<unsigned char> last = file.Detach();
    DFuncContainer outer;
    withDynamics(outer);
    const std::vector<unsigned char> two = stored(&outer);
    const size_t countBytes = 2; // a count below 0xFFFF
    // two: the header, the outer level, the innermost one, the outer count.
    const auto header = long(two.size() - 2 * last.size());
    std::vector<unsigned char> bytes(two.begin(), two.begin() + header);
    for (size_t i = 1; i < n; ++i)
        bytes.insert(bytes.end(), two.begin() + header, two.begin() + header + long(last.size() - countBytes));
    bytes.insert(bytes.end(), last.begin(), last.end());
    for (size_t i = 1; i < n; ++i)
        bytes.insert(bytes.end(), two.end() - long(countBytes), two.end());
    return bytes;
}

} // namespace

TEST_F(DocObjectTest, DamagedObjectReferencesAreRefused)
{
    struct Case {
        const char* what;
        std::function<std::vector<unsigned char>()> bytes;
    };
    const Case cases[] = {
        {"an object whose stored parent is itself",
         [] {
             DThing self;
             self.SetParent(&self);
             auto bytes = stored(&self);
             self.SetParent(nullptr);
             return bytes;
         }},
        {"a self-parented list with a child",
         [] {
             DThingList list;
             list.AddTail(new DThing);
             list.SetParent(&list);
             auto bytes = stored(&list);
             list.SetParent(nullptr);
             return bytes;
         }},
        {"a dynamics section that holds its own owner",
         [] {
             DThing owner;
             auto* dynamics = new DFuncContainer;
             owner.SetDynamics(dynamics);
             dynamics->AddTailNoSize(&owner);
             owner.SetParent(nullptr);
             auto bytes = stored(&owner);
             dynamics->RemoveHead();
             return bytes;
         }},
        {"an object saved with its parent, whose child list names it",
         [] {
             DThingList parent;
             auto* child = new DThing;
             parent.AddTail(child);
             return stored(child);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadCause(c.bytes()), CArchiveException::badIndex) << c.what;
}

TEST_F(DocObjectTest, AParentReferenceToTheObjectStillBeingReadIsNotTakenAsOwner)
{
    // Children stored with a reference to their list, which is still being
    // read when they are: the list takes them over as any other children.
    DBackRefList list;
    list.AddTail(new DThing);
    list.AddTail(new DThing);
    const std::vector<unsigned char> bytes = stored(&list);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<DBackRefList> back(static_cast<DBackRefList*>(ar.ReadObject(RUNTIME_CLASS(DBackRefList))));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetCount(), 2);
    POSITION p;
    for (DBase* c = back->GetFirst(p); c; c = back->GetNext(p))
        EXPECT_EQ(c->GetParent(), back.get());
}

TEST_F(DocObjectTest, ObjectsNestedBeyondAnyDocumentAreRefused)
{
    // As deep as documents nest (and far deeper) loads; 20000 levels would
    // exhaust the stack and are refused.
    // The bytes made up for the chain are what a real chain stores.
    auto top = std::make_unique<DThingList>();
    auto* middle = new DThingList;
    top->AddTailNoSize(middle);
    middle->AddTailNoSize(new DThingList);
    EXPECT_EQ(nestedLists(3), stored(top.get()));
    EXPECT_EQ(loadCause(nestedLists(100)), -1);
    EXPECT_EQ(loadCause(nestedLists(CArchive::kMaxNesting)), -1);
    EXPECT_EQ(loadCause(nestedLists(CArchive::kMaxNesting + 1)), CArchiveException::genericException);
    EXPECT_EQ(loadCause(nestedLists(20000)), CArchiveException::genericException);
}

TEST_F(DocObjectTest, DynamicsNestedBeyondAnyDocumentAreRefused)
{
    // Each dynamics container counts one level, as an object read does;
    // 20000 levels would exhaust the stack.
    DFuncContainer two;
    two.SetDynamics(new DFuncContainer);
    two.GetDynamics()->SetParent(nullptr);
    EXPECT_EQ(nestedDynamics(2), stored(&two));
    EXPECT_EQ(loadCause(nestedDynamics(100)), -1);
    EXPECT_EQ(loadCause(nestedDynamics(CArchive::kMaxNesting)), -1);
    EXPECT_EQ(loadCause(nestedDynamics(CArchive::kMaxNesting + 1)), CArchiveException::genericException);
    EXPECT_EQ(loadCause(nestedDynamics(20000)), CArchiveException::genericException);
}

TEST_F(DocObjectTest, AStoredSizeOutsideWhatASizeCanBeIsRefused)
{
    // A list whose stored size is a marker, replaced by each case's value.
    const int32_t marker = 0x5A5A1234;
    DThingList list;
    list.AddSize(marker);
    ASSERT_EQ(list.GetSize(), marker);
    const std::vector<unsigned char> bytes = stored(&list);
    unsigned char pattern[4];
    std::memcpy(pattern, &marker, sizeof pattern);
    const auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
    ASSERT_NE(at, bytes.end());
    const struct {
        uint32_t size;
        int cause;
    } cases[] = {{0, -1},
                 {0x7FFFFFFF, -1},
                 {0x80000000, CArchiveException::genericException},
                 {0xFFFFFFFF, CArchiveException::genericException}};
    for (const auto& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        std::memcpy(&damaged[size_t(at - bytes.begin())], &c.size, sizeof c.size);
        EXPECT_EQ(loadCause(damaged), c.cause) << std::hex << c.size;
    }
}

TEST_F(DocObjectTest, SizeSumsStopAtTheLargestSize)
{
    ASSERT_EQ(IsSizeAccounting(), 1);
    DThingList outer;
    auto* inner = new DThingList;
    outer.AddTail(inner);
    for (int i = 0; i < 2; ++i) {
        auto* big = new DThingList;
        big->AddSize(INT_MAX);
        inner->AddTail(big);
    }
    EXPECT_EQ(inner->GetSize(), INT_MAX);
    EXPECT_EQ(outer.GetSize(), INT_MAX);
}

TEST_F(DocObjectTest, AnObjectStoredWithItsParentLoadsWithoutIt)
{
    // An object's own binary form stores its parent whole; read back, that
    // copy belongs to nothing and is freed with the archive, and the object
    // keeps the parent it has.
    auto* thing = new DThing;
    thing->m_Count.SetValue(42);
    DThingList parent;
    parent.AddTail(thing);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        thing->Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    DThingList holder;
    auto* back = new DThing;
    holder.AddTail(back);
    {
        CArchive ar(&file, CArchive::load);
        back->Serialize(ar);
    }
    EXPECT_EQ(back->m_Count.GetValue(), 42);
    EXPECT_EQ(back->GetParent(), &holder);
}
