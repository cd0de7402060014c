/*
 * Searches circularly from m_next, the index after the last hit; a miss leaves m_next alone, so
 * the next search starts there again.
 */
#include "docmodel/KeywordTable.h"

#include "platform/base/CString.h"

int KeywordTable::Find(const char* keyword)
{
    const size_t n = m_entries.size();
    if (!keyword || n == 0)
        return -1;
    for (size_t i = 0; i < n; ++i) {
        const size_t at = (m_next + i) % n;
        if (CString(m_entries[at].keyword).CompareNoCase(keyword) == 0) {
            m_next = (at + 1) % n;
            return m_entries[at].id;
        }
    }
    return -1;
}
