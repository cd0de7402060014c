/*
 * Builds and searches the tables that map a text key to the indexes of the fields reading it.
 * ofTable runs when the small cache misses: it lists the fields once, feeds their keys to add and
 * remembers the outcome, a varying list included. The finished table is then only read, through
 * find and the hash bits that add sets.
 */
#include "docmodel/FieldKeyTable.h"

#include "platform/base/ScopeGuard.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace {

struct FieldKeyTableEntry {
    bool varies = false;
    std::unique_ptr<FieldKeyTable> table;
};

thread_local bool t_listingEveryField = false;

std::unordered_map<FieldEnumerator, FieldKeyTableEntry>& fieldKeyTables()
{
    static std::unordered_map<FieldEnumerator, FieldKeyTableEntry> tables;
    return tables;
}

} // namespace

bool ListingEveryField() { return t_listingEveryField; }

namespace {

// How far from a field's address its own members lie, at most.
constexpr uintptr_t kFieldReach = 512;

} // namespace

const FieldKeyTable* FieldKeyTable::ofTable(FieldEnumerator enumerator, DBase* object)
{
    if (!enumerator || !object)
        return nullptr;
    Recent& slot = s_recent[(reinterpret_cast<uintptr_t>(enumerator) >> 4) % kRecent];
    auto [it, made] = fieldKeyTables().try_emplace(enumerator);
    FieldKeyTableEntry& entry = it->second;
    if (made) {
        auto table = std::make_unique<FieldKeyTable>();
        std::vector<std::string> keys;
        FieldRef ref;
        t_listingEveryField = true;
        // Switches the flag off however the block is left, including by an exception from an
        // enumerator.
        ScopeExit listed([] { t_listingEveryField = false; });
        for (int i = 0; enumerator(object, i, ref); ++i) {
            // One varying field rules out the whole level: the partial table is dropped, and the
            // entry stays with a null table so that the listing is not repeated.
            if (ref.varies) {
                entry.varies = true;
                break;
            }
            keys.clear();
            ref.field->ListReadKeys(keys);
            for (const std::string& key : keys)
                table->add(key, i);
            OnlyKey only;
            if (keys.size() == 1 && !keys[0].empty()) {
                only.hash = TextArchive::HashKey(keys[0]);
                only.single = true;
                // A keyword the field holds in itself (a numbered entry's)
                // has an address of that one object: only a text outside
                // it is every object's.
                const char* keyword = ref.field->GetKeyword();
                const uintptr_t at = reinterpret_cast<uintptr_t>(keyword),
                                field = reinterpret_cast<uintptr_t>(ref.field);
                if (keyword && keys[0] == keyword && (at < field || at - field >= kFieldReach)) {
                    only.keyword = keyword;
                    only.length = uint32_t(keys[0].size());
                }
            }
            // Added for every field, even one with several keys or none, so that the position
            // equals the field's index.
            table->m_onlyKey.push_back(only);
        }
        if (!entry.varies)
            entry.table = std::move(table);
    }
    slot.enumerator = enumerator;
    slot.table = entry.table.get();
    return slot.table;
}

void FieldKeyTable::add(const std::string& key, int index)
{
    if (key.empty())
        return;
    // Keeps the table at most half full, so every probe meets a free slot and ends. With 16 slots,
    // 8 keys fit and the next call doubles them to 32. Sizes stay powers of two, which the masking
    // needs.
    if ((m_used + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot());
        m_used = 0;
        for (Slot& s : old)
            if (!s.indexes.empty()) {
                size_t i = s.hash & (m_slots.size() - 1);
                while (!m_slots[i].indexes.empty())
                    i = (i + 1) & (m_slots.size() - 1);
                m_slots[i] = std::move(s);
                ++m_used;
            }
    }
    const uint32_t hash = TextArchive::HashKey(key);
    size_t i = hash & (m_slots.size() - 1);
    while (!m_slots[i].indexes.empty()) {
        Slot& s = m_slots[i];
        if (s.hash == hash && s.key == key) {
            // A key listed twice by one field (key and old key alike).
            if (s.indexes.back() != index)
                s.indexes.push_back(index);
            return;
        }
        i = (i + 1) & (m_slots.size() - 1);
    }
    m_slots[i].key = key;
    m_slots[i].hash = hash;
    // Must match hasBit. The top eight hash bits choose the bit: 0x9D000000 gives word 1, bit 39.
    m_keyBits[(hash >> 24) & 3] |= uint64_t(1) << ((hash >> 26) & 63);
    m_slots[i].indexes.push_back(index);
    ++m_used;
}

const std::vector<int>* FieldKeyTable::find(std::string_view key, uint32_t hash) const
{
    if (m_slots.empty())
        return nullptr;
    // Probes as add does, and a free slot proves the key absent.
    for (size_t i = hash & (m_slots.size() - 1); !m_slots[i].indexes.empty(); i = (i + 1) & (m_slots.size() - 1))
        if (m_slots[i].hash == hash && m_slots[i].key == key)
            return &m_slots[i].indexes;
    return nullptr;
}
