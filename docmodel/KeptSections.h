#pragma once
// Child sections an owner cannot read, kept as they stand.
//
// An object that reads child sections of its own (the project, a container,
// the setup root) meets sections it has no class for, such as those a newer
// program version writes. Such a section is never dropped. The owner keeps
// it, with everything below it, byte for byte, and writes it back at its
// place among its siblings when it is saved.
//
// The place is remembered as "after the n-th sibling section of keyword K
// that the owner did read" (or "before every sibling"), so an owner may
// write its own children in its fixed order and the kept sections fall
// back between them where they stood in the file.
//
// Reading the children, with the archive on a child section header (the
// owner's ReadText, after its key lines):
//
//     while (!ar.IsEof() && ar.IsSubSection()) {
//         if (I take this section) {
//             m_kept.NoteSibling(ar.GetSectionName());
//             ...NextLine, EnterLevel, child->ReadText(ar), LeaveLevel...
//         } else {
//             m_kept.Keep(ar);   // takes the section and all below it
//         }
//     }
//
// Writing the children, with the archive at the owner's own level (where
// the owner writes its own header), each child one level deeper:
//
//     KeptSections::Writer kept(m_kept, ar);
//     int ok = kept.Begin();                      // those before every sibling
//     for (each child to write) {
//         ok = ok && WriteChild(ar, child);       // empty line, level + 1, WriteText
//         ok = ok && kept.After(child->GetKeyword());
//     }
//     return ok && kept.End();                    // those whose sibling is gone
//
// Kept sections are copied with their owner (CopyFrom) but take no part in
// comparisons, the binary form, checks or downloads: the program does not
// know what they mean.

#include "platform/base/CString.h"

#include <string>
#include <vector>

class TextArchive;

// Key lines an object cannot read, kept as they stand.
//
// A line of an object's own section that no field of the object takes (a
// key a newer program version writes, a line without "=") is never
// dropped: the object keeps it, byte for byte, and writes it back after its
// own key lines, in the order read. A kept line whose key the object has
// just written itself is the field's now (a change of model made a field
// take the key) and is left out, so that no stale value follows the
// field's own line in the file.
class KeptLines {
public:
    // The current line holds nothing but blanks, tabs and carriage returns:
    // no line to keep.
    static bool IsBlank(const TextArchive& ar);
    // Keeps the current line, a key line of an object whose section the
    // archive reads (at the object's level).
    void Keep(TextArchive& ar);
    // Keeps, of the lines kept so far, those for which keep(index, key)
    // holds; key is null for a line without a key.
    template <class Predicate>
    void KeepOnly(Predicate keep)
    {
        std::vector<Line> kept;
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (keep(int(i), m_lines[i].hasKey ? &m_lines[i].key : nullptr))
                kept.push_back(std::move(m_lines[i]));
        m_lines.swap(kept);
    }
    bool IsEmpty() const { return m_lines.empty(); }

    // Writes the lines, after the key lines an object has written at the
    // archive's current level, but those whose key is among written (the
    // keys of the object's own lines). The lines move by as many levels as
    // the object stands apart from where it was read.
    int Write(TextArchive& ar, const std::vector<std::string>& written) const;

private:
    struct Line {
        std::string text; // as the file holds it
        std::string key;
        bool hasKey = false;
    };
    std::vector<Line> m_lines;
    int m_level = 0; // the object's level while it was read
};

class KeptSections {
public:
    // ----- reading
    // The current line is a section header that the owner reads itself: a
    // section kept after this one is put back after it.
    void NoteSibling(const char* keyword);
    // The current line is a section header that the owner cannot read: the
    // header and every line up to the end of the archive or the next
    // section header that is not deeper than it are kept; empty lines at
    // its end (the separator of the next section) are not. The archive then
    // stands on that next header. Counts the section on the archive
    // (TextArchive::GetKeptSectionCount).
    void Keep(TextArchive& ar);
    // Forgets everything (an owner that reads its section again).
    void Clear();

    bool IsEmpty() const { return m_sections.empty(); }
    int GetCount() const { return int(m_sections.size()); }
    // The keyword of the i-th kept section, as the file spells it.
    CString GetKeyword(int index) const;
    // Its lines as read (the header first), joined by line feeds.
    std::string GetText(int index) const;

    // Writes one kept section (after an empty line) as a child of an owner
    // writing at the archive's current level; its lines move by as many
    // levels as the owner stands apart from where it was read.
    int WriteSection(TextArchive& ar, int index) const;

    // Puts the kept sections back between an owner's children (see above).
    class Writer {
    public:
        Writer(const KeptSections& kept, TextArchive& ar);
        // The sections kept before every sibling.
        int Begin();
        // A child section of this keyword has just been written: the
        // sections kept after that sibling follow it.
        int After(const char* keyword);
        // Every section not written yet (its sibling was not written again),
        // in the order they were read.
        int End();

    private:
        int writeAnchored(const std::string& keyword, int occurrence);

        const KeptSections& m_kept;
        TextArchive& m_ar;
        std::vector<bool> m_done;
        std::vector<std::pair<std::string, int>> m_counts;
    };

private:
    struct Section {
        std::string anchor; // keyword of the sibling before it ("" = none)
        int occurrence = 0; // ... its n-th occurrence (from 1)
        int depth = 0;      // brackets of the header as read
        int level = 0;      // the owner's level while it was read
        std::vector<std::string> lines;
    };
    std::vector<Section> m_sections;
    // Siblings noted so far, by keyword (letter case ignored).
    std::vector<std::pair<std::string, int>> m_siblings;
    std::string m_lastSibling;
    int m_lastOccurrence = 0;
};
