#pragma once
// A list of number texts kept in ascending numeric order and held as
// comma-separated text ("2,10,33"): lists of numbers of some download
// records and the e-mail recipient lists of the setup dialogs.

#include "platform/base/CString.h"

#include <list>

class CCommaList {
public:
    CCommaList() = default;
    // Splits text at every ',' (no trimming) and adds each piece with
    // AddSorted; an empty text gives an empty list, a trailing comma one
    // empty piece.
    explicit CCommaList(const char* text);

    // Inserts text before the first entry whose numeric value (its decimal
    // prefix, 0 when none) is greater than that of text, else at the end;
    // equal values keep their order of insertion.
    void AddSorted(const char* text);
    // Removes the first entry equal to text; 1 when one was removed.
    int Remove(const char* text);
    // The first entry equal to text, or null.
    const CString* Find(const char* text) const;
    // The entries joined by ',' in list order.
    CString ToString() const;
    CString GetText() const { return ToString(); }

    int GetCount() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    void RemoveAll() { entries_.clear(); }
    std::list<CString>::const_iterator begin() const { return entries_.begin(); }
    std::list<CString>::const_iterator end() const { return entries_.end(); }

private:
    std::list<CString> entries_;
};
