#pragma once
// The fields of one kind (FieldKind) of objects, over every class level,
// for one walk over many objects. Where a level lists the fields of the
// kind is found once per level, from the first object the walk meets: the
// walk then asks each level of the other objects for those fields alone
// instead of listing all of its fields.

#include "docmodel/DBase.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class FieldsOfKind {
public:
    // Made while a difference report runs, it scans every level: some
    // lists are shorter then.
    explicit FieldsOfKind(int kind);

    // Calls visit(field) for every field of the kind, level by level from
    // the object's own, each level in its enumerator's order.
    template <class Visit>
    void ForEach(DBase* object, Visit&& visit)
    {
        for (short level = 0;; ++level) {
            const FieldEnumerator e = object->GetFieldEnumerator(level);
            if (!e)
                return;
            FieldRef ref;
            if (const std::vector<int>* indexes = IndexesOf(e, object)) {
                for (int i : *indexes)
                    if (e(object, i, ref) && ref.field->IsKind(m_kind))
                        visit(*ref.field);
            } else {
                for (int i = 0; e(object, i, ref); ++i)
                    if (ref.field->IsKind(m_kind))
                        visit(*ref.field);
            }
        }
    }

    // The indexes at which the enumerator lists fields of the kind,
    // ascending; null where the enumerator's list depends on the object's
    // values (FieldRef::varies): that level is scanned field by field.
    const std::vector<int>* IndexesOf(FieldEnumerator enumerator, DBase* object)
    {
        const std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(enumerator));
        RecentSet& set = m_recent[(key * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
        if (set.recent.enumerator == enumerator)
            return set.recent.indexes;
        if (set.older.enumerator != enumerator) {
            set.older.enumerator = enumerator;
            set.older.indexes = find(enumerator, object);
        }
        std::swap(set.recent, set.older);
        return set.recent.indexes;
    }

private:
    const std::vector<int>* find(FieldEnumerator enumerator, DBase* object);

    struct Recent {
        FieldEnumerator enumerator = nullptr;
        const std::vector<int>* indexes = nullptr;
    };
    // The levels last asked, two a set: a walk over objects of a few dozen
    // classes asks about a hundred levels in turn.
    struct RecentSet {
        Recent recent;
        Recent older;
    };
    static constexpr int kRecentBits = 7;
    struct Entry {
        bool scanned = false;
        std::vector<int> indexes;
    };
    int m_kind;
    bool m_scanAll;
    RecentSet m_recent[1 << kRecentBits];
    std::unordered_map<FieldEnumerator, std::unique_ptr<Entry>> m_entries;
};

// The fields of a kind for a walk whose objects check their own fields
// (each object's RemoveUnsupported): while a hold of the kind is in force,
// Find(kind) answers the innermost one's FieldsOfKind, else null. A walk
// may hold one only where no class level changes its list meanwhile, which
// FieldsOfKind already asks of every level it does not scan.
class FieldsOfKindHeld {
public:
    explicit FieldsOfKindHeld(int kind);
    ~FieldsOfKindHeld();
    FieldsOfKindHeld(const FieldsOfKindHeld&) = delete;
    FieldsOfKindHeld& operator=(const FieldsOfKindHeld&) = delete;

    static FieldsOfKind* Find(int kind);

private:
    int m_kind;
    FieldsOfKind m_fields;
    FieldsOfKindHeld* m_outer;
};
