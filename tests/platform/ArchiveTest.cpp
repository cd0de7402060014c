/*
 * Checks that CArchive turns values and linked objects into a fixed byte form and back, over
 * memory files and one file on disk. Small serializable classes are joined by makeGraph into a
 * graph with shared and circular pointers. store runs a write function and returns the bytes, load
 * feeds bytes to a read function, and archiveCause turns a thrown CArchiveException into its code.
 * Round trips pass through store and then load, while the damage tests cut the bytes or build them
 * by hand and compare the cause.
 */
#include "platform/base/Archive.h"
#include "platform/base/File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

class TestItem : public CObject {
    DECLARE_SERIAL(TestItem)
public:
    CString name;
    LONG value = 0;
    double ratio = 0;
    CObject* owner = nullptr; // not owned
    TestItem* peer = nullptr; // not owned

    void Serialize(CArchive& ar) override
    {
        // Loading names the members in the order of storing. The stream carries bare values
        // without names or tags, so a swap in one branch alone would misread what follows.
        if (ar.IsStoring()) {
            ar << name << value << ratio << owner << peer;
        } else {
            ar >> name >> value >> ratio >> owner >> peer;
        }
    }
};
IMPLEMENT_SERIAL(TestItem, CObject, 0)

class TestSpecialItem : public TestItem {
    DECLARE_SERIAL(TestSpecialItem)
public:
    WORD flags = 0;
    void Serialize(CArchive& ar) override
    {
        TestItem::Serialize(ar);
        if (ar.IsStoring())
            ar << flags;
        else
            ar >> flags;
    }
};
IMPLEMENT_SERIAL(TestSpecialItem, TestItem, 0)

class TestGroup : public CObject {
    DECLARE_SERIAL(TestGroup)
public:
    ~TestGroup() override
    {
        // favourite is left alone here: it points to one of the items, and deleting it too would
        // free that item twice.
        for (CObject* o : items)
            delete o;
    }
    std::vector<CObject*> items;   // owned
    TestItem* favourite = nullptr; // one of the items

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(items.size()));
            for (CObject* o : items)
                ar.WriteObject(o);
            // Written after the items, so that at load time it refers back to an object the list
            // already owns.
            ar << favourite;
        } else {
            DWORD n = ar.ReadCount();
            // Each object enters the list as soon as it is read, so when a later read throws, the
            // group's destructor still finds the earlier ones to delete.
            for (DWORD i = 0; i < n; ++i)
                items.push_back(ar.ReadObject(RUNTIME_CLASS(TestItem)));
            ar >> favourite;
        }
    }
};
IMPLEMENT_SERIAL(TestGroup, CObject, 0)

// Knows its class at run time but cannot be created or stored.
class TestPlain : public CObject {
    DECLARE_DYNAMIC(TestPlain)
};
IMPLEMENT_DYNAMIC(TestPlain, CObject)

// A second version of a stored class, to check schema mismatches.
class TestVersioned : public CObject {
    DECLARE_SERIAL(TestVersioned)
};
IMPLEMENT_SERIAL(TestVersioned, CObject, 2)

std::vector<BYTE> store(const std::function<void(CArchive&)>& write, int bufferSize = 4096)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, bufferSize);
    write(ar);
    // Close writes out what still sits in the archive's buffer; detaching the bytes before it
    // would lose the end of the data.
    ar.Close();
    return file.Detach();
}

template <class Fn>
void load(const std::vector<BYTE>& bytes, Fn read, int bufferSize = 4096)
{
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load, bufferSize);
    read(ar);
}

int archiveCause(const std::function<void()>& fn)
{
    // A result of -1 means that no CArchiveException came; an exception of another type passes
    // through to the test.
    try {
        fn();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// A group of three items, one of a derived class, with a shared favourite,
// references between items and back to the group.
std::unique_ptr<TestGroup> makeGraph()
{
    auto g = std::make_unique<TestGroup>();
    auto* a = new TestItem;
    auto* b = new TestSpecialItem;
    auto* c = new TestItem;
    a->name = "alpha";
    a->value = -7;
    a->ratio = 0.25;
    b->name = CString('b', 300);
    b->value = 70000;
    b->flags = 0xBEEF;
    c->name = "";
    c->value = 3;
    for (TestItem* i : {a, static_cast<TestItem*>(b), c}) {
        i->owner = g.get();
        g->items.push_back(i);
    }
    // a comes before c in the list, so c is first stored through this pointer and its own place in
    // the list becomes a reference. b points to itself, which works only if an object is
    // registered before its members are written.
    a->peer = c;
    c->peer = a;
    b->peer = b;
    g->favourite = b;
    return g;
}

TEST(RunTimeClass, KindNameAndCreationByName)
{
    TestSpecialItem special;
    EXPECT_TRUE(special.IsKindOf(RUNTIME_CLASS(TestSpecialItem)));
    EXPECT_TRUE(special.IsKindOf(RUNTIME_CLASS(TestItem)));
    EXPECT_TRUE(special.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(special.IsKindOf(RUNTIME_CLASS(TestGroup)));
    EXPECT_STREQ(special.GetRuntimeClass()->m_lpszClassName, "TestSpecialItem");
    EXPECT_EQ(RUNTIME_CLASS(TestVersioned)->m_wSchema, 2u);

    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("TestSpecialItem"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(TestSpecialItem));

    EXPECT_EQ(CRuntimeClass::FromName("TestPlain"), RUNTIME_CLASS(TestPlain));
    EXPECT_EQ(CRuntimeClass::CreateObject("TestPlain"), nullptr); // no factory
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    EXPECT_FALSE(TestPlain().IsSerializable());
}

TEST(Archive, ObjectGraphRoundTripKeepsSharedReferences)
{
    auto original = makeGraph();
    auto bytes = store([&](CArchive& ar) { ar << original.get() << original.get(); });

    CObject* first = nullptr;
    CObject* second = nullptr;
    load(bytes, [&](CArchive& ar) { ar >> first >> second; });
    // Takes one of the two pointers, since both should be the same object and a second owner would
    // delete it again.
    std::unique_ptr<CObject> owner(first);
    EXPECT_EQ(first, second); // the second write is a reference
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(TestGroup)));
    auto* g = static_cast<TestGroup*>(first);
    ASSERT_EQ(g->items.size(), 3u);
    auto* a = static_cast<TestItem*>(g->items[0]);
    auto* b = static_cast<TestItem*>(g->items[1]);
    auto* c = static_cast<TestItem*>(g->items[2]);
    EXPECT_EQ(a->GetRuntimeClass(), RUNTIME_CLASS(TestItem));
    ASSERT_EQ(b->GetRuntimeClass(), RUNTIME_CLASS(TestSpecialItem));
    EXPECT_EQ(c->GetRuntimeClass(), RUNTIME_CLASS(TestItem));

    EXPECT_EQ(a->name, "alpha");
    EXPECT_EQ(a->value, -7);
    EXPECT_EQ(a->ratio, 0.25);
    EXPECT_EQ(b->name, CString('b', 300));
    EXPECT_EQ(b->value, 70000);
    EXPECT_EQ(static_cast<TestSpecialItem*>(b)->flags, 0xBEEF);
    EXPECT_EQ(c->name, "");

    EXPECT_EQ(g->favourite, b);
    EXPECT_EQ(a->peer, c);
    EXPECT_EQ(c->peer, a);
    EXPECT_EQ(b->peer, b);
    for (CObject* i : g->items)
        EXPECT_EQ(static_cast<TestItem*>(i)->owner, g);
}

TEST(Archive, NumbersAreLittleEndianWithFixedWidths)
{
    auto bytes = store([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << short(-2) << DWORD(0x789ABCDE) << LONG(-3) << int(5) << true << float(1.5f)
           << double(-2.0) << 'x';
    });
    // Low bytes come first: WORD 0x3456 is 56 34 and short -2 is FE FF. int takes four bytes and
    // bool one. 1.5f has the bits 0x3FC00000, stored as 00 00 C0 3F, and -2.0 is seven zeros and
    // C0.
    const std::vector<BYTE> expected = {
        0x12, 0x56, 0x34, 0xFE, 0xFF, 0xDE, 0xBC, 0x9A, 0x78, 0xFD, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0x00, 0xC0, 'x',
    };
    EXPECT_EQ(bytes, expected);

    BYTE b;
    WORD w;
    short s;
    DWORD d;
    LONG l;
    int i;
    bool f;
    float fl;
    double db;
    char ch;
    load(bytes, [&](CArchive& ar) { ar >> b >> w >> s >> d >> l >> i >> f >> fl >> db >> ch; });
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(f);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(db, -2.0);
    EXPECT_EQ(ch, 'x');
}

TEST(Archive, StringLengthForms)
{
    struct Case {
        int length;
        std::vector<BYTE> prefix;
    };
    // Up to 254 the length is one byte. From 255 it is FF and 16 bits, and from 0xFFFE it is FF,
    // FFFF and 32 bits, so 0xFFFD is the last length in the middle form. 70000 is 0x11170, stored
    // as 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        // The byte after the text shows that reading stopped exactly at its end. With a buffer of
        // 512 the long strings have to cross its border many times.
        auto bytes = store([&](CArchive& ar) { ar << text << BYTE(0x5A); }, 512);
        ASSERT_EQ(bytes.size(), c.prefix.size() + size_t(c.length) + 1);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        CString back;
        BYTE after = 0;
        load(
            bytes, [&](CArchive& ar) { ar >> back >> after; }, 512);
        EXPECT_EQ(back, text);
        EXPECT_EQ(after, 0x5A);
    }
}

TEST(Archive, CountsAndRawBlocks)
{
    std::vector<BYTE> block(10000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7);
    auto bytes = store(
        [&](CArchive& ar) {
            ar.WriteCount(0xFFFE);
            ar.WriteCount(0xFFFF);
            ar.WriteCount(100000);
            ar << BYTE(1);
            ar.Write(block.data(), static_cast<UINT>(block.size()));
            ar << BYTE(2);
        },
        256);
    // A count of 0xFFFE still takes 2 bytes, although a string of that length already needs its
    // longest form; 0xFFFF and 100000 take 6 each. The two single bytes frame the block, so a
    // block read too short or too long shows up.
    ASSERT_EQ(bytes.size(), 2u + 6 + 6 + 1 + block.size() + 1);
    load(
        bytes,
        [&](CArchive& ar) {
            EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
            EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
            EXPECT_EQ(ar.ReadCount(), 100000u);
            BYTE x;
            ar >> x;
            EXPECT_EQ(x, 1);
            std::vector<BYTE> back(block.size());
            EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), back.size());
            EXPECT_EQ(back, block);
            ar >> x;
            EXPECT_EQ(x, 2);
            // At the end, Read answers short and the operators throw.
            EXPECT_EQ(ar.Read(&x, 1), 0u);
            EXPECT_EQ(archiveCause([&] { ar >> x; }), CArchiveException::endOfFile);
        },
        256);
}

// Every cut of a stored graph must fail cleanly with endOfFile: the reader
// deletes what it had built (the leak checker watches), and each cut copy
// is exactly as long as the data so that a read past it is caught.
TEST(Archive, TruncatedArchiveThrowsEndOfFile)
{
    auto graph = makeGraph();
    // No forward reference here: an object first met through a reference
    // that does not own it has no owner to delete it when a later read fails.
    static_cast<TestItem*>(graph->items[0])->peer = nullptr;
    auto bytes = store([&](CArchive& ar) { ar << graph.get() << CString("tail"); });
    // A cut of 0 is an empty file. The full length is left out, because it would load without an
    // exception.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CObject* object = nullptr;
        CString tail;
        int cause = archiveCause([&] {
            load(
                part, [&](CArchive& ar) { ar >> object >> tail; }, 128);
        });
        EXPECT_EQ(cause, CArchiveException::endOfFile);
        delete object; // set only when the cut falls in the tail
    }

    // A damaged length that claims far more than there is.
    std::vector<BYTE> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    CString s;
    // The bytes FF, FF FF select the 32-bit length FF FF FF 7F, which is 0x7FFFFFFF, with only
    // three characters behind it.
    EXPECT_EQ(archiveCause([&] { load(huge, [&](CArchive& ar) { ar >> s; }); }), CArchiveException::endOfFile);
}

TEST(Archive, DamagedObjectTagsAreRejected)
{
    // Builds a class record by hand: the mark FF FF, the schema and the name length with their low
    // bytes first, then the letters. TestItem gives FF FF 00 00 08 00 and its 8 letters. The high
    // byte of the length is fixed at 0, so names have to stay under 256 characters.
    auto newClass = [](const char* name, WORD schema) {
        std::vector<BYTE> v = {0xFF, 0xFF, BYTE(schema), BYTE(schema >> 8), BYTE(std::strlen(name)), 0};
        for (const char* p = name; *p; ++p)
            v.push_back(static_cast<BYTE>(*p));
        return v;
    };
    auto itemRecord = newClass("TestItem", 0);
    // 1 byte for the name, 4 for value, 8 for ratio and 2 for each null pointer make the 17 zeros;
    // a new member in TestItem needs its bytes here too.
    for (BYTE b : {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        itemRecord.push_back(b); // empty name, value, ratio, null owner and peer
    auto withTail = [&](std::vector<BYTE> tail) {
        auto v = itemRecord;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const CRuntimeClass* requested;
        int cause;
    };
    // A tag is an index with its low byte first, and the top bit marks a class reference. In
    // itemRecord the class gets index 1 and the object index 2, so 01 00 asks for a class as an
    // object and 02 80 for an object as a class. The mark 0x7FFF announces a 32-bit index, here
    // 0x00010000.
    const Case cases[] = {
        {"unknown class name", newClass("NoSuchClass", 0), nullptr, CArchiveException::badClass},
        {"class without factory", newClass("TestPlain", 0xFFFF), nullptr, CArchiveException::badClass},
        {"schema mismatch", newClass("TestVersioned", 1), nullptr, CArchiveException::badSchema},
        {"object of another class", newClass("TestGroup", 0), RUNTIME_CLASS(TestItem), CArchiveException::badClass},
        {"reference before any object", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
        {"class reference out of range", {0x03, 0x80}, nullptr, CArchiveException::badIndex},
        {"reference to the item's class as object", withTail({0x01, 0x00}), nullptr, CArchiveException::badIndex},
        {"class reference to an object", withTail({0x02, 0x80}), nullptr, CArchiveException::badClass},
        {"big reference out of range", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, nullptr, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owns the objects read before the bad tag, such as the valid item in front of a tail. A
        // case must not hold a valid reference to an object already read, or two entries would own
        // it. The loop below ends only through the exception.
        std::vector<std::unique_ptr<CObject>> got;
        int cause = archiveCause([&] {
            load(c.bytes, [&](CArchive& ar) {
                for (;;)
                    got.emplace_back(ar.ReadObject(c.requested));
            });
        });
        EXPECT_EQ(cause, c.cause);
    }
}

TEST(Archive, WrongDirectionAndUnstorableObjects)
{
    CMemFile file;
    CArchive out(&file, CArchive::store);
    BYTE b = 0;
    // The cause names what the archive is limited to: reading from a storing archive gives
    // writeOnly, and writing to a loading one gives readOnly.
    EXPECT_EQ(archiveCause([&] { out >> b; }), CArchiveException::writeOnly);
    TestPlain plain;
    EXPECT_EQ(archiveCause([&] { out << &plain; }), CArchiveException::badClass);

    CMemFile source("x", 1);
    CArchive in(&source, CArchive::load);
    EXPECT_EQ(archiveCause([&] { in << b; }), CArchiveException::readOnly);
}

TEST(Archive, ClosingALoadingArchiveLeavesTheFileAtTheArchivePosition)
{
    const char data[] = "0123456789";
    CMemFile file(data, 10);
    {
        CArchive ar(&file, CArchive::load);
        BYTE a, b, c;
        ar >> a >> b >> c;
        EXPECT_EQ(c, '2');
        // The archive may have read ahead of the three bytes taken from it, so Close has to set
        // the file back to the first byte not consumed, at position 3.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 3u);

    CMemFile target;
    {
        CArchive ar(&target, CArchive::store);
        ar << WORD(0x4241);
    } // the destructor writes the buffer
    EXPECT_EQ(target.GetLength(), 2u);
}

TEST(Archive, RoundTripThroughAFileOnDisk)
{
    std::string path = (std::filesystem::path(std::getenv("PNF_CONFIG_HOME")) / "graph.bin").string();
    auto graph = makeGraph();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 128);
        ar << graph.get() << CString("end");
        // Comes before file.Close, because bytes still in the archive's buffer have to reach a
        // file that is open.
        ar.Close();
        file.Close();
    }
    CFile file(path.c_str(), CFile::modeRead);
    CObject* object = nullptr;
    CString end;
    {
        CArchive ar(&file, CArchive::load, 128);
        ar >> object >> end;
        ar.Close();
    }
    std::unique_ptr<CObject> owner(object);
    EXPECT_EQ(end, "end");
    // The archive is closed by now, so the file's position is the archive's own; being at the end
    // means that the load used up each byte that was stored.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(TestGroup)));
    auto* g = static_cast<TestGroup*>(object);
    ASSERT_EQ(g->items.size(), 3u);
    EXPECT_EQ(g->favourite, g->items[1]);
    EXPECT_EQ(static_cast<TestItem*>(g->items[1])->name, CString('b', 300));
}

} // namespace
