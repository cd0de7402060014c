#pragma once
// dynamic_cast<To*>(from) that remembers its answers by the dynamic type of
// the object. The C++ runtime walks the class tree of the object for every
// cast (and compares the type names of each level); the answer depends only
// on the object's class, on which of its bases `from` points to and on To,
// so a load, which casts hundreds of thousands of objects of a few dozen
// classes, asks the runtime about once per class and target. The classes
// here use no virtual bases, so the answer is an offset from `from` (or
// none).

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace cachedcast {

struct Entry {
    const std::type_info* type = nullptr; // the object's class
    const std::type_info* to = nullptr;   // the target
    std::ptrdiff_t base = 0;              // where `from` lies in the whole object
    std::ptrdiff_t delta = 0;             // from `from` to the answer
    bool found = false;

    bool Answers(const std::type_info* t, const std::type_info* target, std::ptrdiff_t b) const
    {
        return type == t && to == target && base == b;
    }
};

// Two answers a set: the pairs a walk asks in turn (an object's class to
// two targets, two classes to one) often share a set, and one answer a
// set made them push each other out.
struct Set {
    Entry recent;
    Entry older;
};

constexpr int kBits = 8;
// Each thread keeps its own answers; a new answer goes first in its set
// and the one before it second.
inline thread_local Set t_sets[1 << kBits];

inline Set& SetOf(const std::type_info* type, const std::type_info* to, std::ptrdiff_t base)
{
    const std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(type)) ^
                              (std::uint64_t(reinterpret_cast<std::uintptr_t>(to)) << 1) ^ std::uint64_t(base);
    return t_sets[(key * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
}

// Asks the runtime and keeps its answer first in the set; kept out of line,
// so that the question answered from the set stays small where it is asked.
template <class To, class From>
[[gnu::noinline]] To* Ask(From* from, Set& set, const std::type_info* type, const std::type_info* to,
                          std::ptrdiff_t base)
{
    To* answer = dynamic_cast<To*>(from);
    set.older = set.recent;
    set.recent.type = type;
    set.recent.to = to;
    set.recent.base = base;
    set.recent.found = answer != nullptr;
    set.recent.delta = answer ? reinterpret_cast<const char*>(answer) - reinterpret_cast<const char*>(from) : 0;
    return answer;
}

} // namespace cachedcast

template <class To, class From>
To* CachedCast(From* from)
{
    static_assert(std::is_polymorphic_v<From>, "a cast by the object's class needs a class with virtual functions");
    if (!from)
        return nullptr;
    const std::type_info* type = &typeid(*from);
    const std::type_info* to = &typeid(To);
    const std::ptrdiff_t base =
        reinterpret_cast<const char*>(from) - static_cast<const char*>(dynamic_cast<const void*>(from));
    cachedcast::Set& set = cachedcast::SetOf(type, to, base);
    const cachedcast::Entry* e = &set.recent;
    if (!e->Answers(type, to, base)) {
        e = &set.older;
        if (!e->Answers(type, to, base))
            return cachedcast::Ask<To>(from, set, type, to, base);
    }
    return e->found ? reinterpret_cast<To*>(reinterpret_cast<std::uintptr_t>(from) + std::uintptr_t(e->delta))
                    : nullptr;
}
