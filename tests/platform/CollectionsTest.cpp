/*
 * Pins down how the pointer list CObList, the hash map CMapIntToOb and the owning list OwnedObList
 * behave: their order, how long positions stay good, and who destroys an element. The tests fill a
 * container with small items, walk it by position and compare the values met with a plain vector.
 * CObList and CMapIntToOb are given bare pointers, so the items are declared before the container
 * and outlive it. OwnedObList is given unique_ptrs and destroys what it still holds.
 */
#include "platform/base/Collections.h"
#include "platform/base/OwnedObList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The containers hand back CObject pointers. The casts to Item in this file are right only because
// nothing but an Item is put into those lists.
struct Item : CObject {
    explicit Item(int v) : value(v) {}
    int value;
};

std::vector<int> forward(const CObList& list)
{
    std::vector<int> out;
    // GetNext returns the element at p and moves p on to the following one. After the tail p is
    // null, which ends the loop.
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<Item*>(list.GetNext(p))->value);
    return out;
}

// The same walk over the links that point back. Comparing both directions finds a wrong backward
// link that a forward walk would not notice.
std::vector<int> backward(const CObList& list)
{
    std::vector<int> out;
    for (POSITION p = list.GetTailPosition(); p;)
        out.push_back(static_cast<Item*>(list.GetPrev(p))->value);
    return out;
}

using V = std::vector<int>;

TEST(ObList, InsertionsKeepOrderInBothDirections)
{
    Item i1(1), i2(2), i3(3), i4(4), i5(5), i6(6), i7(7);
    CObList list;
    // p3 and p5 stay in use while neighbours arrive. The list grows as 3, then 1 3, 1 2 3, 1 2 3 5
    // and 1 2 3 4 5, before 6 and 7 go to the ends.
    POSITION p3 = list.AddTail(&i3);
    list.AddHead(&i1);
    list.InsertBefore(p3, &i2);
    POSITION p5 = list.InsertAfter(p3, &i5);
    list.InsertBefore(p5, &i4);
    list.InsertAfter(nullptr, &i6);  // null: at the tail
    list.InsertBefore(nullptr, &i7); // null: at the head
    EXPECT_EQ(forward(list), (V{7, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(backward(list), (V{6, 5, 4, 3, 2, 1, 7}));
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(list.GetHead(), &i7);
    EXPECT_EQ(list.GetTail(), &i6);

    // Appending a list (here: the list itself) keeps its order.
    CObList copy;
    copy.AddTail(&list);
    // Source and target are the same list here, so the copying has to stop at the seven elements
    // present at the start. The result is 14 elements, the sequence twice over.
    copy.AddHead(&copy);
    EXPECT_EQ(forward(copy), (V{7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6}));
}

TEST(ObList, PositionsOfOtherElementsSurviveRemoval)
{
    Item items[] = {Item(0), Item(1), Item(2), Item(3), Item(4)};
    CObList list;
    std::vector<POSITION> at;
    for (Item& i : items)
        at.push_back(list.AddTail(&i));

    list.RemoveAt(at[2]);
    EXPECT_EQ(list.GetAt(at[1]), &items[1]);
    EXPECT_EQ(list.GetAt(at[3]), &items[3]);
    POSITION p = at[1];
    // The step from 1 now lands on 3, so the links were closed over the removed element.
    list.GetNext(p);
    EXPECT_EQ(p, at[3]);
    EXPECT_EQ(list.RemoveHead(), &items[0]);
    EXPECT_EQ(list.RemoveTail(), &items[4]);
    EXPECT_EQ(forward(list), (V{1, 3}));
    EXPECT_EQ(backward(list), (V{3, 1}));

    // SetAt exchanges the pointer and leaves the node where it is, so at[3] stays good and now
    // gives items[4].
    list.SetAt(at[3], &items[4]);
    EXPECT_EQ(forward(list), (V{1, 4}));
    list.RemoveAt(at[1]);
    list.RemoveAt(at[3]);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    // An empty list and null positions answer null and change nothing.
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    EXPECT_EQ(list.GetHead(), nullptr);
    // GetNext changes the position it is given, so the null has to be in a variable.
    POSITION none = nullptr;
    EXPECT_EQ(list.GetNext(none), nullptr);
    list.RemoveAt(nullptr);
    list.SetAt(nullptr, &items[0]);
    EXPECT_EQ(list.GetCount(), 0);

    // The list is usable again after being emptied.
    list.AddTail(&items[2]);
    EXPECT_EQ(forward(list), (V{2}));
    EXPECT_EQ(backward(list), (V{2}));
}

TEST(ObList, ALongListReusesFreedPlacesAndKeepsEveryPosition)
{
    // Many more elements than one block of nodes: removals in the middle
    // and insertions that take the freed places again, against a model.
    std::vector<Item> items;
    // All 2000 items are made before the first address is taken, because a growing vector may move
    // its elements and leave the list with stale pointers.
    for (int i = 0; i < 2000; ++i)
        items.emplace_back(i);
    CObList list;
    std::vector<POSITION> at;
    for (int i = 0; i < 1000; ++i)
        at.push_back(list.AddTail(&items[size_t(i)]));
    V model;
    // Removes 1, 4, 7 and so on up to 997: 333 elements go and 667 stay. The 667 insertions below
    // therefore need more places than were freed.
    for (int i = 0; i < 1000; ++i)
        if (i % 3 == 1)
            list.RemoveAt(at[size_t(i)]);
        else
            model.push_back(i);
    // Each survivor gets a new neighbour after it, from the freed nodes first.
    V grown;
    for (int i : model) {
        // The partner of i is 1000 + i, so the list begins 0, 1000, 2, 1002, 3, 1003.
        list.InsertAfter(at[size_t(i)], &items[size_t(1000 + i)]);
        grown.push_back(i);
        grown.push_back(1000 + i);
    }
    for (int i : model)
        EXPECT_EQ(list.GetAt(at[size_t(i)]), &items[size_t(i)]);
    EXPECT_EQ(forward(list), grown);
    EXPECT_EQ(backward(list), V(grown.rbegin(), grown.rend()));
    EXPECT_EQ(list.GetCount(), int(grown.size()));

    // From here on the positions in at are void and are not used again.
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    for (int i = 0; i < 300; ++i)
        list.AddHead(&items[size_t(i)]);
    EXPECT_EQ(list.GetCount(), 300);
    EXPECT_EQ(static_cast<Item*>(list.GetHead())->value, 299);
    EXPECT_EQ(static_cast<Item*>(list.GetTail())->value, 0);
}

TEST(ObList, FindAndFindIndex)
{
    Item a(1), b(2);
    CObList list;
    POSITION first = list.AddTail(&a);
    list.AddTail(&b);
    POSITION second = list.AddTail(&a);
    EXPECT_EQ(list.Find(&a), first);
    // The search begins after the given position, so it finds the second entry of the same item
    // and not the first again.
    EXPECT_EQ(list.Find(&a, first), second);
    EXPECT_EQ(list.Find(&a, second), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.FindIndex(2), second);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), &b);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(MapIntToOb, LookupReplaceAndRemove)
{
    Item a(1), b(2);
    CMapIntToOb map;
    map.InitHashTable(9941);
    EXPECT_EQ(map.GetHashTableSize(), 9941u);
    CObject* got = &a;
    EXPECT_FALSE(map.Lookup(7, got));
    EXPECT_EQ(got, &a); // untouched when absent

    map.SetAt(7, &a);
    map.SetAt(-7, &b);
    // The key is 159063. Divided by 16 it gives 9941, which modulo 9941 is bucket 0, the same as
    // for 7.
    map.SetAt(7 + 9941 * 16, &b); // same bucket as 7
    EXPECT_EQ(map.GetCount(), 3);
    ASSERT_TRUE(map.Lookup(7, got));
    EXPECT_EQ(got, &a);
    map[7] = &b; // replaces
    EXPECT_EQ(map.GetCount(), 3);
    ASSERT_TRUE(map.Lookup(7, got));
    EXPECT_EQ(got, &b);
    ASSERT_TRUE(map.Lookup(-7, got));

    EXPECT_TRUE(map.RemoveKey(7));
    EXPECT_FALSE(map.RemoveKey(7));
    EXPECT_FALSE(map.Lookup(7, got));
    // Taking 7 out must not cut off the other key in its bucket.
    EXPECT_TRUE(map.Lookup(7 + 9941 * 16, got));
    EXPECT_EQ(map.GetCount(), 2);
    map.InitHashTable(17); // ignored: the map is not empty
    EXPECT_EQ(map.GetHashTableSize(), 9941u);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

// The walk follows the hash table: buckets in order (key / 16 modulo the
// table size, the key taken as unsigned), the newest key first within one.
TEST(MapIntToOb, WalkOrderFollowsTheHashTable)
{
    Item x(0);
    CMapIntToOb map;
    map.InitHashTable(9941);
    // As unsigned, -1 is 4294967295. Divided by 16 that is 268435455, and modulo 9941 it leaves
    // 8573, which is also 137168 / 16.
    for (int key : {5, 16, 3, 159056, 40, -1, 137168, 31})
        map.SetAt(key, &x);
    // Buckets: 5, 3, 159056 -> 0; 16, 31 -> 1; 40 -> 2; -1, 137168 -> 8573.
    std::vector<int> order;
    for (POSITION p = map.GetStartPosition(); p;) {
        int key;
        CObject* value;
        // p has already moved to the next entry when key comes back, so removing key does not
        // disturb the walk.
        map.GetNextAssoc(p, key, value);
        order.push_back(key);
        EXPECT_TRUE(map.RemoveKey(key)); // removing the entry just returned is allowed
    }
    EXPECT_EQ(order, (V{159056, 3, 5, 31, 16, 40, 137168, -1}));
    EXPECT_TRUE(map.IsEmpty());
}

// An item that notes its end.
struct Noted : CObject {
    // Keeps a reference to the vector, so the vector must outlive the item.
    Noted(int v, std::vector<int>& gone) : value(v), ended(gone) {}
    ~Noted() override { ended.push_back(value); }
    int value;
    std::vector<int>& ended;
};

TEST(OwnedObList, DestroysWhatItStillHoldsFromTheHeadAndNotWhatWasTaken)
{
    std::vector<int> gone;
    std::unique_ptr<Noted> taken;
    {
        OwnedObList<Noted> list;
        list.AddTail(std::make_unique<Noted>(2, gone));
        // The list owns the item, and the returned pointer only names it. The list grows as 2, 1
        // 2, 1 2 4 and 1 2 3 4.
        Noted* one = list.AddHead(std::make_unique<Noted>(1, gone));
        list.AddTail(std::make_unique<Noted>(4, gone));
        POSITION four = list.GetTailPosition();
        list.InsertBefore(four, std::make_unique<Noted>(3, gone));
        EXPECT_EQ(list.GetAt(list.GetHeadPosition()), one);
        // Take removes the element and hands its ownership over, so item 1 lives on after the
        // list's block ends.
        taken = list.Take(list.Find(one));
        EXPECT_EQ(taken.get(), one);
        EXPECT_EQ(list.Take(nullptr), nullptr);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_TRUE(gone.empty());
    }
    EXPECT_EQ(gone, (V{2, 3, 4}));
    taken.reset();
    EXPECT_EQ(gone, (V{2, 3, 4, 1}));
}

} // namespace
