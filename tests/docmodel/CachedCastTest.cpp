#include "docmodel/CachedCast.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A class tree with a second base (answers at an offset from the pointer
// cast), a class that fails every downcast, and a third base reached only
// through the second.
struct CachedCastRoot {
    virtual ~CachedCastRoot() = default;
    int root = 0;
};
struct CachedCastSide {
    virtual ~CachedCastSide() = default;
    double side = 0;
};
struct CachedCastMiddle : CachedCastRoot {
    int middle = 0;
};
struct CachedCastLeaf : CachedCastMiddle, CachedCastSide {
    int leaf = 0;
};
struct CachedCastOther : CachedCastRoot {
    int other = 0;
};
template <int N>
struct CachedCastMany : CachedCastMiddle {
    int many = N;
};

template <class To, class From>
void cachedCastExpectSame(From* from, const char* what)
{
    // Twice: the runtime's answer first, the remembered one after.
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(CachedCast<To>(from), dynamic_cast<To*>(from)) << what << " pass " << pass;
}

} // namespace

// The remembered answer is the runtime's for downcasts, cross casts to a
// second base (another address), failing casts and null, whatever the
// static type of the pointer cast and however many classes share the
// table.
TEST(CachedCast, AnswersAsTheRuntimeDoes)
{
    CachedCastLeaf leaf;
    CachedCastOther other;
    CachedCastMiddle middle;
    CachedCastRoot* leafAsRoot = &leaf;
    CachedCastSide* leafAsSide = &leaf;
    CachedCastRoot* otherAsRoot = &other;
    CachedCastRoot* middleAsRoot = &middle;

    cachedCastExpectSame<CachedCastLeaf>(leafAsRoot, "leaf from root");
    cachedCastExpectSame<CachedCastSide>(leafAsRoot, "side from root");
    cachedCastExpectSame<CachedCastRoot>(leafAsSide, "root from side");
    cachedCastExpectSame<CachedCastLeaf>(leafAsSide, "leaf from side");
    cachedCastExpectSame<CachedCastMiddle>(leafAsSide, "middle from side");
    cachedCastExpectSame<CachedCastLeaf>(otherAsRoot, "leaf from other");
    cachedCastExpectSame<CachedCastSide>(otherAsRoot, "side from other");
    cachedCastExpectSame<CachedCastLeaf>(middleAsRoot, "leaf from middle");
    cachedCastExpectSame<CachedCastMiddle>(middleAsRoot, "middle from middle");
    cachedCastExpectSame<const CachedCastSide>(static_cast<const CachedCastRoot*>(&leaf), "const side");
    EXPECT_NE(static_cast<void*>(CachedCast<CachedCastSide>(leafAsRoot)), static_cast<void*>(leafAsRoot))
        << "the second base lies at an offset";
    EXPECT_EQ(CachedCast<CachedCastLeaf>(static_cast<CachedCastRoot*>(nullptr)), nullptr);

    // Many classes, each cast to two targets, in turns: the answers of one
    // never stand in for another's.
    std::vector<std::unique_ptr<CachedCastRoot>> objects;
    auto add = [&](auto tag) { objects.push_back(std::make_unique<decltype(tag)>()); };
    [&]<int... N>(std::integer_sequence<int, N...>) { (add(CachedCastMany<N>()), ...); }
    (std::make_integer_sequence<int, 40>());
    objects.push_back(std::make_unique<CachedCastLeaf>());
    objects.push_back(std::make_unique<CachedCastOther>());
    for (int round = 0; round < 3; ++round)
        for (const auto& o : objects) {
            EXPECT_EQ(CachedCast<CachedCastMiddle>(o.get()), dynamic_cast<CachedCastMiddle*>(o.get()));
            EXPECT_EQ(CachedCast<CachedCastSide>(o.get()), dynamic_cast<CachedCastSide*>(o.get()));
            EXPECT_EQ(CachedCast<CachedCastMany<7>>(o.get()), dynamic_cast<CachedCastMany<7>*>(o.get()));
        }
}
