#pragma once
// The key table of a class level: which of the fields its enumerator lists
// read a key line. The text reader asks the table for the few fields that
// may take a line instead of offering the line to every field of the level
// (and of every level above the one the line belongs to).
//
// A table is made once per enumerator, from the fields it lists for the
// first object read (each field names the keys it reads: ListReadKeys). An
// enumerator whose list depends on the object's values says so
// (FieldRef::varies); its level has no table and the reader scans it,
// unless its list only grows at its end (GrowingListField).

#include "docmodel/DBase.h"
#include "docmodel/TextArchive.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Whether a key table is being made: an enumerator whose list only grows
// at its end (a field it lists at an index is always the field at that
// index, when the list reaches it) then lists every field it can hold.
bool ListingEveryField();
// What such an enumerator answers for every index: the found result,
// marked as varying except while the key table lists every field. The
// table then holds every key the level can read; the reader still asks
// the enumerator for each field the table names, so a field the object
// does not list at the moment reads nothing.
inline int GrowingListField(FieldRef& ref, int found) { return ListingEveryField() ? found : VaryingField(ref, found); }

class FieldKeyTable {
public:
    // The table of the enumerator, made from the object's fields on the
    // first call; null where the enumerator's list varies.
    static const FieldKeyTable* Of(FieldEnumerator enumerator, DBase* object)
    {
        // Every line asks each level of its object: a small cache by the
        // enumerator's address answers most of them.
        const Recent& slot = s_recent[(reinterpret_cast<uintptr_t>(enumerator) >> 4) % kRecent];
        if (slot.enumerator == enumerator && enumerator && object)
            return slot.table;
        return ofTable(enumerator, object);
    }

    // Whether some field of the level may read the line's key (the key or
    // its stem): false is certain, true may be wrong. A line is offered to
    // every level above its own on its way, and each of those answers
    // here instead of looking the key up.
    bool MayHold(const TextArchive::KeyParts& key) const
    {
        return hasBit(key.keyHash) || (!key.stem.empty() && hasBit(key.stemHash));
    }
    // Whether the field at the index may read the line: false only where
    // the field reads one key and the line's key (or its stem) has another
    // hash. The reader asks this before it offers the line to the field it
    // expects next, a cheaper miss than the field's own key compare.
    bool MayRead(int index, const TextArchive::KeyParts& key) const
    {
        if (index < 0 || size_t(index) >= m_onlyKey.size())
            return false;
        const OnlyKey& only = m_onlyKey[size_t(index)];
        return !only.single || key.keyHash == only.hash || (!key.stem.empty() && key.stemHash == only.hash);
    }

    // How the line's key stands to the field at the index, where the field
    // reads its keyword alone (most do) and that keyword is keyword (the
    // one the table was made with): the keyword is the whole key (Whole),
    // the key without its index suffix (Stem), or neither (Neither).
    // Unknown for any other field.
    enum Match { Unknown, Whole, Stem, Neither };
    Match MatchOf(int index, const char* keyword, const TextArchive::KeyParts& key) const
    {
        const OnlyKey& only = m_onlyKey[size_t(index)];
        if (!only.keyword || only.keyword != keyword)
            return Unknown;
        // The key (or its stem) has the keyword's hash already: the text
        // decides, compared in place.
        const auto same = [&only](std::string_view text) {
            return text.size() == only.length && std::memcmp(text.data(), only.keyword, only.length) == 0;
        };
        return same(key.key) ? Whole : same(key.stem) ? Stem : Neither;
    }
    // The same for a field the table names for the line's key as a whole
    // (whole) or for its stem.
    Match MatchOfCandidate(int index, const char* keyword, bool whole) const
    {
        const OnlyKey& only = m_onlyKey[size_t(index)];
        return only.keyword && only.keyword == keyword ? (whole ? Whole : Stem) : Unknown;
    }
    // Whether the field at the index reads its keyword alone.
    bool ReadsItsKeywordAlone(int index) const { return m_onlyKey[size_t(index)].keyword != nullptr; }

    // Calls take(index, whole) for every field that reads the line's key
    // (the key itself, whole, or the key without its index suffix), in the
    // enumerator's order, until take answers true; answers whether one did.
    template <class Take>
    bool ForEachCandidate(const TextArchive::KeyParts& key, Take&& take) const
    {
        const std::vector<int>* whole = find(key.key, key.keyHash);
        if (key.stem.empty()) {
            if (whole)
                for (int index : *whole)
                    if (take(index, true))
                        return true;
            return false;
        }
        const std::vector<int>* stem = find(key.stem, key.stemHash);
        static const std::vector<int> none;
        const std::vector<int>& a = whole ? *whole : none;
        const std::vector<int>& b = stem ? *stem : none;
        size_t i = 0, j = 0;
        while (i < a.size() || j < b.size()) {
            int next;
            bool byWhole = true;
            if (j == b.size() || (i < a.size() && a[i] < b[j]))
                next = a[i++];
            else if (i == a.size() || b[j] < a[i])
                next = b[j++], byWhole = false;
            else
                next = (++j, a[i++]);
            if (take(next, byWhole))
                return true;
        }
        return false;
    }

private:
    // Zero at the start, as every static.
    struct Recent {
        FieldEnumerator enumerator;
        const FieldKeyTable* table;
    };
    static constexpr size_t kRecent = 64;
    static inline Recent s_recent[kRecent];
    static const FieldKeyTable* ofTable(FieldEnumerator enumerator, DBase* object);

    // The one key a field reads, where it reads exactly one.
    struct OnlyKey {
        uint32_t hash = 0;
        bool single = false;
        // The field's keyword, where that is the one key (its own text,
        // whose address the field answers for every object).
        const char* keyword = nullptr;
        uint32_t length = 0;
    };
    bool hasBit(uint32_t hash) const { return (m_keyBits[(hash >> 24) & 3] >> ((hash >> 26) & 63)) & 1; }
    struct Slot {
        std::string key;
        uint32_t hash = 0;
        std::vector<int> indexes; // ascending
    };
    void add(const std::string& key, int index);
    const std::vector<int>* find(std::string_view key, uint32_t hash) const;

    std::vector<Slot> m_slots;      // open addressing; a slot with no indexes is free
    std::vector<OnlyKey> m_onlyKey; // by the enumerator's index
    uint64_t m_keyBits[4] = {};     // a bit for each key's hash (hasBit)
    size_t m_used = 0;
};
