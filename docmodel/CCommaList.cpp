/*
 * Keeps number texts in a list sorted by their parsed value: the constructor cuts the text at
 * commas and hands each piece to AddSorted, and ToString joins the entries again, so "10,2,33"
 * comes back as "2,10,33".
 */
#include "docmodel/CCommaList.h"

#include "docmodel/NumberText.h"

#include <cstring>

CCommaList::CCommaList(const char* text)
{
    if (!text || !*text)
        return;
    const char* start = text;
    for (;;) {
        const char* comma = std::strchr(start, ',');
        if (!comma) {
            AddSorted(CString(start));
            break;
        }
        AddSorted(CString(start, int(comma - start)));
        start = comma + 1;
    }
}

void CCommaList::AddSorted(const char* text)
{
    CString entry(text);
    int32_t value = ParseLong(entry);
    auto it = entries_.begin();
    // Equal values are passed too, which puts the new entry behind them: 10 added to 2,10,33 stops
    // at 33.
    while (it != entries_.end() && ParseLong(*it) <= value)
        ++it;
    entries_.insert(it, entry);
}

int CCommaList::Remove(const char* text)
{
    CString wanted(text);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        // The text is compared, not the value, so "02" does not remove "2".
        if (*it == wanted) {
            entries_.erase(it);
            return 1;
        }
    }
    return 0;
}

const CString* CCommaList::Find(const char* text) const
{
    CString wanted(text);
    for (const CString& entry : entries_)
        if (entry == wanted)
            return &entry;
    return nullptr;
}

CString CCommaList::ToString() const
{
    CString result;
    bool first = true;
    for (const CString& entry : entries_) {
        if (!first)
            result += ',';
        result += entry;
        first = false;
    }
    return result;
}
