/*
 * Copies a base table and overlays rows on it, so slots without a row keep the base's entry;
 * lookups then read the result.
 */
#include "terminals/EncoderTable.h"

EncoderTable::EncoderTable(const EncoderTable& base, std::initializer_list<Row> rows)
    : EncoderTable(base, std::span<const Row>(rows.begin(), rows.size()))
{
}

EncoderTable::EncoderTable(const EncoderTable& base, std::span<const Row> rows) : m_entries(base.m_entries)
{
    for (const Row& row : rows)
        Apply(row);
}

void EncoderTable::Apply(const Row& row)
{
    if (row.slot < 0 || row.slot >= SLOT_COUNT)
        return;
    // Replaces both members, so a named class also drops an inherited chooser, and kNoEncoder
    // leaves both null.
    m_entries[size_t(row.slot)] = {row.className, row.choose};
}

const char* EncoderTable::ClassOf(int slot, const Terminal& terminal) const
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return nullptr;
    const Entry& e = m_entries[size_t(slot)];
    return e.choose ? e.choose(terminal) : e.className;
}

bool EncoderTable::NamesNone(int slot) const
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return true;
    const Entry& e = m_entries[size_t(slot)];
    return !e.choose && !e.className;
}
