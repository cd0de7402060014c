#pragma once
// The keywords of one object kind in the earlier project format, each with
// the id its reader acts on. A search starts after the entry found last and
// wraps around, so entries that come in table order are found at once.

#include <cstddef>
#include <initializer_list>
#include <vector>

class KeywordTable {
public:
    struct Entry {
        const char* keyword;
        int id;
    };

    KeywordTable(std::initializer_list<Entry> entries) : m_entries(entries) {}
    // Adds entries after those there are.
    void Add(std::initializer_list<Entry> entries) { m_entries.insert(m_entries.end(), entries); }

    // The id of the keyword, compared without regard to case; -1 after a
    // whole pass without a hit.
    int Find(const char* keyword);

private:
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};
