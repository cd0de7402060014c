#pragma once
// The fields of one kind (FieldKind) of objects, over every class level,
// for one walk over many objects. Where a level lists the fields of the
// kind is found once per level, from the first object the walk meets: the
// walk then asks each level of the other objects for those fields alone
// instead of listing all of its fields.

#include "docmodel/DBase.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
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
        Recent& slot = m_recent[(reinterpret_cast<uintptr_t>(enumerator) >> 4) % std::size(m_recent)];
        if (slot.enumerator != enumerator) {
            slot.enumerator = enumerator;
            slot.indexes = find(enumerator, object);
        }
        return slot.indexes;
    }

private:
    const std::vector<int>* find(FieldEnumerator enumerator, DBase* object);

    struct Recent {
        FieldEnumerator enumerator = nullptr;
        const std::vector<int>* indexes = nullptr;
    };
    struct Entry {
        bool scanned = false;
        std::vector<int> indexes;
    };
    int m_kind;
    bool m_scanAll;
    Recent m_recent[64];
    std::unordered_map<FieldEnumerator, std::unique_ptr<Entry>> m_entries;
};
