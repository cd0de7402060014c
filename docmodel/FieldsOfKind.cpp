/*
 * Records once per field enumerator where it lists fields of one kind, and links the holders alive
 * on a thread into a chain that Find searches from the innermost outwards. Holders must end in
 * reverse order of their making, on the thread that made them.
 */
#include "docmodel/FieldsOfKind.h"

#include "docmodel/CVerifyPoint.h"

FieldsOfKind::FieldsOfKind(int kind) : m_kind(kind), m_scanAll(IsVerifyDiffReport() != 0) {}

const std::vector<int>* FieldsOfKind::find(FieldEnumerator enumerator, DBase* object)
{
    if (m_scanAll)
        return nullptr;
    // A null entry means that this enumerator was not asked before; the object given now settles
    // the indexes for all later ones.
    std::unique_ptr<Entry>& entry = m_entries[enumerator];
    if (!entry) {
        entry = std::make_unique<Entry>();
        for (int i = 0;; ++i) {
            FieldRef ref;
            const int found = enumerator(object, i, ref);
            // Tested before found, so that a varying list is noticed even on the call that ends
            // it.
            if (ref.varies) {
                entry->scanned = true;
                entry->indexes.clear();
                break;
            }
            if (!found)
                break;
            if (ref.field->IsKind(m_kind))
                entry->indexes.push_back(i);
        }
    }
    return entry->scanned ? nullptr : &entry->indexes;
}

namespace {

thread_local FieldsOfKindHeld* t_innermostFieldsOfKind = nullptr;

} // namespace

FieldsOfKindHeld::FieldsOfKindHeld(int kind) : m_kind(kind), m_fields(kind), m_outer(t_innermostFieldsOfKind)
{
    t_innermostFieldsOfKind = this;
}

FieldsOfKindHeld::~FieldsOfKindHeld() { t_innermostFieldsOfKind = m_outer; }

FieldsOfKind* FieldsOfKindHeld::Find(int kind)
{
    for (FieldsOfKindHeld* held = t_innermostFieldsOfKind; held; held = held->m_outer)
        if (held->m_kind == kind)
            return &held->m_fields;
    return nullptr;
}
