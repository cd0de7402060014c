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
};

constexpr int kBits = 9;
// Each thread keeps its own answers; a slot holds the latest of the pairs
// that share it.
inline thread_local Entry t_entries[1 << kBits];

inline Entry& SlotOf(const std::type_info* type, const std::type_info* to, std::ptrdiff_t base)
{
    const std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(type)) ^
                              (std::uint64_t(reinterpret_cast<std::uintptr_t>(to)) << 1) ^ std::uint64_t(base);
    return t_entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - kBits)];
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
    cachedcast::Entry& e = cachedcast::SlotOf(type, to, base);
    if (e.type != type || e.to != to || e.base != base) {
        To* answer = dynamic_cast<To*>(from);
        e.type = type;
        e.to = to;
        e.base = base;
        e.found = answer != nullptr;
        e.delta = answer ? reinterpret_cast<const char*>(answer) - reinterpret_cast<const char*>(from) : 0;
        return answer;
    }
    return e.found ? reinterpret_cast<To*>(reinterpret_cast<std::uintptr_t>(from) + std::uintptr_t(e.delta)) : nullptr;
}
