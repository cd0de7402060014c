/*
 * Stores lines an owner cannot read and writes them back, moved to the level of the new place.
 * Reading and writing count siblings in the same way: NoteSibling numbers each keyword's
 * occurrences and Keep stamps the latest one on the section, while Writer::After counts the
 * children written and looks for sections with the same stamp. An owner therefore has to report
 * each child on both sides, in both cases right after or at its header, and finish with End. Key
 * lines have no such place and go out together.
 */
#include "docmodel/KeptSections.h"

#include "docmodel/TextArchive.h"

#include <algorithm>
#include <strings.h>

namespace {

bool sameKeyword(const std::string& a, const std::string& b)
{
    // The sizes are compared first, because strncasecmp looks at the length of a only and would
    // take "ab" for equal to "abc".
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

int& countFor(std::vector<std::pair<std::string, int>>& counts, const std::string& keyword)
{
    for (auto& entry : counts)
        if (sameKeyword(entry.first, keyword))
            return entry.second;
    // A new keyword starts at 0, so the callers' increment makes its first occurrence 1. The
    // reference returned holds only until another keyword is added.
    counts.emplace_back(keyword, 0);
    return counts.back().second;
}

// A line of a kept section moved by delta levels: four blanks more or
// fewer in front of it and, for a section header, delta brackets more or
// fewer on each side of its keyword.
std::string shifted(const std::string& line, int delta)
{
    // Only blanks count here: a line led by a tab keeps the tab behind the new blanks and is not
    // treated as a header.
    size_t lead = line.find_first_not_of(' ');
    if (lead == std::string::npos)
        return line; // empty or blank: no level of its own
    std::string body = line.substr(lead);
    size_t spaces = lead;
    if (delta > 0)
        spaces += size_t(delta) * 4;
    else
        spaces -= std::min(spaces, size_t(-delta) * 4);
    // With delta 1, four blanks and "[[Name]]" become eight blanks and "[[[Name]]]": open is 2,
    // close 6 and closeEnd 8, so both sides go from two brackets to three. Text behind the closing
    // brackets is kept.
    if (!body.empty() && body[0] == '[') {
        size_t open = body.find_first_not_of('[');
        if (open == std::string::npos)
            open = body.size();
        size_t close = body.find(']', open);
        size_t closeEnd = close == std::string::npos ? body.size() : body.find_first_not_of(']', close);
        if (closeEnd == std::string::npos)
            closeEnd = body.size();
        // At least one bracket stays, however far the line moves up, so a header remains a header.
        const int depth = std::max(1, int(open) + delta);
        std::string name = body.substr(open, (close == std::string::npos ? body.size() : close) - open);
        std::string rest = close == std::string::npos ? std::string() : body.substr(closeEnd);
        // A header without closing brackets gets none added.
        const int closing = close == std::string::npos ? 0 : std::max(1, int(closeEnd - close) + delta);
        body = std::string(size_t(depth), '[') + name + std::string(size_t(closing), ']') + rest;
    }
    return std::string(spaces, ' ') + body;
}

} // namespace

void KeptSections::NoteSibling(const char* keyword)
{
    // A null keyword is noted as an empty one with a count from 1, which keeps it apart from the
    // state before any sibling, whose count is 0.
    m_lastSibling = keyword ? keyword : "";
    m_lastOccurrence = ++countFor(m_siblings, m_lastSibling);
}

void KeptSections::Keep(TextArchive& ar)
{
    Section section;
    section.anchor = m_lastSibling;
    section.occurrence = m_lastOccurrence;
    section.depth = ar.GetSectionDepth();
    section.level = ar.GetLevel();
    section.lines.emplace_back(ar.GetRawLine());
    // A header of depth 2 takes those of depth 3 below it and stops at the next one of depth 2 or
    // 1. That line is already current, so the caller must not call NextLine again.
    while (ar.NextLine() && !(ar.IsSection() && ar.GetSectionDepth() <= section.depth))
        section.lines.emplace_back(ar.GetRawLine());
    // Empty lines at the end separate the next section from this one; the
    // writer puts them back in front of whatever follows.
    while (section.lines.size() > 1 && section.lines.back().find_first_not_of(" \t") == std::string::npos)
        section.lines.pop_back();
    m_sections.push_back(std::move(section));
    ar.NoteKeptSection();
}

void KeptSections::Clear()
{
    m_sections.clear();
    m_siblings.clear();
    m_lastSibling.clear();
    m_lastOccurrence = 0;
}

CString KeptSections::GetKeyword(int index) const
{
    if (index < 0 || index >= GetCount())
        return CString();
    const std::string& header = m_sections[size_t(index)].lines.front();
    // Skips indentation and opening brackets in one go; without a closing bracket the rest of the
    // line is the keyword.
    size_t open = header.find_first_not_of(" \t[");
    if (open == std::string::npos)
        return CString();
    size_t close = header.find(']', open);
    return CString(header.substr(open, close == std::string::npos ? std::string::npos : close - open));
}

std::string KeptSections::GetText(int index) const
{
    std::string text;
    if (index < 0 || index >= GetCount())
        return text;
    for (const std::string& line : m_sections[size_t(index)].lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

int KeptSections::WriteSection(TextArchive& ar, int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    // A section read at level 2 and written by an owner at level 1 gets delta 0 and goes out
    // unchanged; with the owner at level 2 it gets delta 1.
    const Section& section = m_sections[size_t(index)];
    // An owner reads at the level one above the one it writes at.
    const int delta = ar.GetLevel() + 1 - section.level;
    // Stands in for the separating empty lines that Keep left out.
    ar.WriteEmptyLine();
    for (const std::string& line : section.lines)
        // The line's bytes as read, whatever they hold.
        if (delta == 0)
            ar.WriteLine(std::string_view(line));
        else
            ar.WriteLine(std::string_view(shifted(line, delta)));
    return 1;
}

// ----- putting them back

KeptSections::Writer::Writer(const KeptSections& kept, TextArchive& ar)
    : m_kept(kept), m_ar(ar), m_done(kept.m_sections.size(), false)
{
}

int KeptSections::Writer::writeAnchored(const std::string& keyword, int occurrence)
{
    // Goes on after a match, since several sections can follow the same sibling; they come out in
    // the order read.
    for (size_t i = 0; i < m_kept.m_sections.size(); ++i) {
        const Section& s = m_kept.m_sections[i];
        if (m_done[i] || s.occurrence != occurrence || !sameKeyword(s.anchor, keyword))
            continue;
        m_done[i] = true;
        if (!m_kept.WriteSection(m_ar, int(i)))
            return 0;
    }
    return 1;
}

// Occurrence 0 belongs to no noted sibling, so this matches only sections kept before the first
// NoteSibling.
int KeptSections::Writer::Begin() { return writeAnchored(std::string(), 0); }

int KeptSections::Writer::After(const char* keyword)
{
    std::string k = keyword ? keyword : "";
    // Counts even when nothing is kept after this child. A section kept after the second child of
    // a keyword is passed over at count 1 and written at count 2; if only one such child is
    // written, End takes it.
    return writeAnchored(k, ++countFor(m_counts, k));
}

int KeptSections::Writer::End()
{
    for (size_t i = 0; i < m_kept.m_sections.size(); ++i) {
        if (m_done[i])
            continue;
        m_done[i] = true;
        if (!m_kept.WriteSection(m_ar, int(i)))
            return 0;
    }
    return 1;
}

// ----- key lines

bool KeptLines::IsBlank(const TextArchive& ar)
{
    return ar.GetRawLine().find_first_not_of(" \t\r") == std::string_view::npos;
}

void KeptLines::Keep(TextArchive& ar)
{
    Line line;
    line.text = ar.GetRawLine();
    if (const TextArchive::KeyParts* key = ar.GetKeyParts()) {
        // The key is stored apart from the text so that Write can compare it without parsing the
        // line again.
        line.key = key->key;
        line.hasKey = true;
    }
    // One level serves all lines, so the lines of one object must be kept at the same level.
    m_level = ar.GetLevel();
    m_lines.push_back(std::move(line));
}

int KeptLines::Write(TextArchive& ar, const std::vector<std::string>& written) const
{
    // An object reads at the level one above the one it writes at.
    const int delta = ar.GetLevel() + 1 - m_level;
    for (const Line& line : m_lines) {
        // Keys are compared exactly, letter case included, unlike section keywords. A line without
        // a key is written in any case.
        if (line.hasKey && std::find(written.begin(), written.end(), line.key) != written.end())
            continue;
        // The line's bytes as read, whatever they hold.
        if (delta == 0)
            ar.WriteLine(std::string_view(line.text));
        else
            ar.WriteLine(std::string_view(shifted(line.text, delta)));
    }
    return 1;
}
