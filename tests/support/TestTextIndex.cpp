/*
 * Keeps user texts in one map per language and serves as the document context from construction
 * until destruction, when the previous context returns; nested indexes must therefore end in
 * reverse order. Adding and duplicating touch every language, while lookups, edits and searches
 * use languages[0], so the list must never be empty.
 */
#include "tests/support/TestTextIndex.h"

#include <algorithm>

// Entry 0 is taken from the start, so the first text added to a fresh index gets number 1.
TestTextIndex::TestTextIndex() : languages(1), m_previous(SetDocumentContext(this)) { Put(0, ""); }

TestTextIndex::~TestTextIndex() { SetDocumentContext(m_previous); }

void TestTextIndex::Put(uint32_t index, const char* text)
{
    // Replaces the whole entry, so a wide text stored under the number is lost.
    for (Language& language : languages)
        language.entries[index] = Entry{text, CStringW()};
}

CString TestTextIndex::TextOf(uint32_t index) const
{
    auto it = languages[0].entries.find(index);
    return it == languages[0].entries.end() ? CString() : it->second.text;
}

int TestTextIndex::GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode)
{
    auto it = languages[0].entries.find(index);
    if (it == languages[0].entries.end())
        return 0;
    // Only the text that matches the flag is written; the caller reads unicode to know which one.
    unicode = languages[0].unicode;
    if (unicode)
        wideText = it->second.wideText;
    else
        text = it->second.text;
    return 1;
}

int TestTextIndex::SetUserText(uint32_t index, const CString& text)
{
    auto it = languages[0].entries.find(index);
    if (it == languages[0].entries.end())
        return 0;
    // Other languages keep their own text for this entry.
    it->second.text = text;
    return 1;
}

int TestTextIndex::SetUserTextW(uint32_t index, const CStringW& text)
{
    auto it = languages[0].entries.find(index);
    if (it == languages[0].entries.end())
        return 0;
    it->second.wideText = text;
    return 1;
}

uint32_t TestTextIndex::NextFreeIndex() const
{
    // Finds the lowest unused number, filling gaps: with 0, 1 and 3 in use the answer is 2.
    uint32_t n = 0;
    while (languages[0].entries.count(n))
        ++n;
    return n;
}

uint32_t TestTextIndex::AddUserText(const CString& text, int reuse)
{
    // The map is walked in ascending order, so the lowest matching number wins; on a fresh index
    // an empty text gives 0.
    if (reuse)
        for (const auto& [index, entry] : languages[0].entries)
            if (entry.text == text)
                return index;
    const uint32_t index = NextFreeIndex();
    for (Language& language : languages)
        language.entries[index] = Entry{text, CStringW()};
    return index;
}

uint32_t TestTextIndex::AddUserTextW(const CStringW& text, int reuse)
{
    if (reuse)
        for (const auto& [index, entry] : languages[0].entries)
            if (entry.wideText == text)
                return index;
    const uint32_t index = NextFreeIndex();
    for (Language& language : languages)
        language.entries[index] = Entry{CString(), text};
    return index;
}

uint32_t TestTextIndex::DuplicateUserText(uint32_t index)
{
    // Entry 0 is never copied; it stands for itself.
    if (index == 0)
        return 0;
    const uint32_t copy = NextFreeIndex();
    for (Language& language : languages) {
        // A language without the entry gets no copy either.
        auto it = language.entries.find(index);
        if (it != language.entries.end())
            language.entries[copy] = it->second;
    }
    return copy;
}

int TestTextIndex::GetMaxUserTextLength(uint32_t index)
{
    int longest = 0;
    for (const Language& language : languages) {
        auto it = language.entries.find(index);
        // One language without the entry makes the whole answer 0. Otherwise lengths 3 and 7 give
        // 7, each measured on the kind of text its language uses.
        if (it == language.entries.end())
            return 0;
        const int length = language.unicode ? it->second.wideText.GetLength() : it->second.text.GetLength();
        longest = std::max(longest, length);
    }
    return longest;
}
