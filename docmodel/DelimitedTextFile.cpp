/*
 * Reads and writes text files whose lines are split into columns by one separator character, and
 * moves name lists between such a file and a DocNameList. An object has at most one file open, for
 * reading or for writing, and the open flags decide which calls do anything; the others answer 0.
 * The cell helpers are templates, so that 8-bit and 16-bit lines follow the same quoting rules.
 * The separator and the column numbers, counted from 1, must be set before columns are read or
 * names are moved. With m_oem set, 8-bit fields and name entries are converted between the
 * program's OEM page and the file's ANSI page.
 */
#include "docmodel/DelimitedTextFile.h"

#include "docmodel/DocDriver.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "strings/textfiles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The bounds [begin, end) of column n (from 1) of the line; false when the
// line has fewer columns. A cell that begins with a quote runs to its
// closing quote (a doubled quote stays inside) before the next separator
// ends it.
template <class Ch>
bool delimitedColumnBounds(const std::basic_string<Ch>& line, int n, Ch separator, size_t& begin, size_t& end)
{
    if (n < 1)
        return false;
    size_t at = 0;
    for (int column = 1;; ++column) {
        const size_t start = at;
        // A quote has a meaning only as the first character of a cell. With ';' the line "a;b";c
        // has column 1 at [0, 5), quotes included, and column 2 at [6, 7).
        bool quoted = at < line.size() && line[at] == Ch('"');
        if (quoted)
            ++at;
        // A line break ends the line even inside quotes, which is why the quoted writers refuse
        // texts that hold one.
        while (at < line.size() && line[at] != Ch('\n') && line[at] != Ch('\r')) {
            if (quoted) {
                if (line[at] == Ch('"')) {
                    // Steps onto the second quote of a pair; the common step below then passes it,
                    // and the cell stays quoted.
                    if (at + 1 < line.size() && line[at + 1] == Ch('"'))
                        ++at;
                    else
                        quoted = false;
                }
            } else if (line[at] == separator) {
                break;
            }
            ++at;
        }
        // Tested before the end of the line is, so "a;" has an empty column 2, but no column 3.
        if (column == n) {
            begin = start;
            end = at;
            return true;
        }
        if (at >= line.size() || line[at] != separator)
            return false;
        ++at;
    }
}

template <class Ch>
std::basic_string<Ch> delimitedColumn(const std::basic_string<Ch>& line, int n, Ch separator)
{
    size_t begin = 0, end = 0;
    // A missing column and an empty one both give the empty text; callers cannot tell them apart.
    if (!delimitedColumnBounds(line, n, separator, begin, end))
        return {};
    return line.substr(begin, end - begin);
}

// The cell without its enclosing quotes, a doubled quote made one.
template <class Ch>
std::basic_string<Ch> delimitedUnquote(const std::basic_string<Ch>& cell)
{
    if (cell.size() < 2 || cell.front() != Ch('"') || cell.back() != Ch('"'))
        return cell;
    std::basic_string<Ch> out;
    for (size_t i = 1; i + 1 < cell.size(); ++i) {
        out += cell[i];
        // Of a doubled quote one is kept: "a""b" gives a"b. The bound i + 2 keeps the closing
        // quote from being taken as the second of a pair.
        if (cell[i] == Ch('"') && i + 2 < cell.size() && cell[i + 1] == Ch('"'))
            ++i;
    }
    return out;
}

// The reverse of delimitedUnquote: a"b becomes "a""b".
template <class Ch>
std::basic_string<Ch> delimitedQuote(const std::basic_string<Ch>& text)
{
    std::basic_string<Ch> out(1, Ch('"'));
    for (Ch c : text) {
        if (c == Ch('"'))
            out += c;
        out += c;
    }
    out += Ch('"');
    return out;
}

template <class Ch>
bool delimitedHasLineBreak(const std::basic_string<Ch>& text)
{
    return text.find(Ch('\n')) != std::basic_string<Ch>::npos || text.find(Ch('\r')) != std::basic_string<Ch>::npos;
}

// True for an empty line and for one that starts with two slashes. A line of blanks alone is not
// passed over, nor is one whose first cell is quoted, even if its text starts with slashes.
template <class Ch>
bool delimitedPassedOver(const std::basic_string<Ch>& line)
{
    size_t length = line.size();
    while (length > 0 && (line[length - 1] == Ch('\n') || line[length - 1] == Ch('\r')))
        --length;
    return length == 0 || (length >= 2 && line[0] == Ch('/') && line[1] == Ch('/'));
}

// Counts the separator candidates of one line outside quoted cells.
template <class Ch>
void delimitedCount(const std::basic_string<Ch>& line, int counts[4])
{
    bool quoted = false;
    for (Ch c : line) {
        // A doubled quote switches twice and so leaves the state as it was. The state starts anew
        // with each line.
        if (c == Ch('"'))
            quoted = !quoted;
        else if (!quoted)
            switch (c) {
            case Ch('\t'):
                ++counts[0];
                break;
            case Ch(';'):
                ++counts[1];
                break;
            case Ch(','):
                ++counts[2];
                break;
            case Ch(' '):
                ++counts[3];
                break;
            default:
                break;
            }
    }
}

} // namespace

// A file still open is dropped by way of Abort; a caller that wants the normal end of the file
// must call Close first.
DelimitedTextFile::~DelimitedTextFile() { Abort(); }

int DelimitedTextFile::Abort()
{
    if (m_openRead || m_openWrite)
        m_file.Abort();
    m_open = m_openRead = m_openWrite = 0;
    // The constant 0 lets a failing method end with "return Abort()".
    return 0;
}

int DelimitedTextFile::OpenWrite(const char* name)
{
    // An object that is already open keeps its file and ignores the name. It answers m_open here,
    // while OpenRead answers 0 in the same case.
    if (m_open)
        return m_open;
    if (m_file.Open(name, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        m_open = 1;
        m_openWrite = 1;
    }
    return m_open;
}

int DelimitedTextFile::OpenRead(const char* name)
{
    if (m_open)
        return 0;
    // Other programs may keep the file open, even for writing, while it is read.
    if (m_file.Open(name, CFile::modeRead | CFile::shareDenyNone)) {
        m_open = 1;
        m_openRead = 1;
        return 1;
    }
    AfxMessageBox(LoadResString(IDS_COULD_NOT_OPEN_FILE).c_str(), MB_OK | MB_ICONEXCLAMATION);
    m_open = 0;
    return 0;
}

int DelimitedTextFile::Close()
{
    const int wasOpen = m_openRead || m_openWrite;
    if (wasOpen)
        m_file.Close();
    // Cleared only after m_file.Close has returned: if that throws, the flags still stand and the
    // destructor aborts the file.
    m_open = m_openRead = m_openWrite = 0;
    return wasOpen;
}

// Nothing is checked here. A number below 1 means "no such column": nameCell gives the empty text
// for it, and ExportNames accepts it for the comment only.
void DelimitedTextFile::SetColumns(int name, int address, int comment)
{
    m_nameColumn = name;
    m_addressColumn = address;
    m_commentColumn = comment;
}

// ----- writing

int DelimitedTextFile::WriteField(const CString& text)
{
    if (!m_openWrite)
        return 0;
    // The text goes out without quotes, so a separator inside it would start a new column when
    // read. Each field is followed by the separator, the last of a row too, and WriteNewline ends
    // the row.
    std::string piece = m_oem ? OemToAnsi(text.view()).str() : text.str();
    piece += m_separator;
    m_file.WriteString(piece.c_str());
    return 1;
}

int DelimitedTextFile::WriteQuotedField(const CString& text)
{
    // Refused before anything is written, so the row is still intact after a 0.
    if (!m_openWrite || delimitedHasLineBreak(text.str()))
        return 0;
    std::string piece = delimitedQuote(m_oem ? OemToAnsi(text.view()).str() : text.str());
    piece += m_separator;
    m_file.WriteString(piece.c_str());
    return 1;
}

int DelimitedTextFile::WriteQuotedFieldW(const CStringW& text)
{
    if (!m_openWrite || delimitedHasLineBreak(text.str()))
        return 0;
    std::u16string piece = delimitedQuote(text.str());
    // Widened through unsigned char, since a plain char may be signed: the byte 0xA7 must become
    // 0x00A7 and not 0xFFA7.
    piece += char16_t(static_cast<unsigned char>(m_separator));
    m_file.WriteStringW(CStringW(piece.c_str()));
    return 1;
}

int DelimitedTextFile::WriteRow3(const CString& a, const CString& b, const CString& c)
{
    if (!m_openWrite)
        return 0;
    // Unlike a row made of WriteField calls, this one has no separator after its last column. The
    // cells are not quoted.
    std::string row = a.str() + m_separator + b.str() + m_separator + c.str();
    if (m_oem)
        row = OemToAnsi(row).str();
    row += '\n';
    m_file.WriteString(row.c_str());
    return 1;
}

int DelimitedTextFile::WriteNewline()
{
    if (!m_openWrite)
        return 0;
    m_file.WriteString("\n");
    return 1;
}

// ----- reading

int DelimitedTextFile::ReadLine(CString& line) { return m_openRead && m_file.ReadString(line) ? 1 : 0; }

int DelimitedTextFile::ReadLineW(CStringW& line) { return m_openRead && m_file.ReadStringW(line) ? 1 : 0; }

CString DelimitedTextFile::GetColumn(const CString& line, int n) const
{
    return CString(delimitedColumn(line.str(), n, m_separator).c_str());
}

CStringW DelimitedTextFile::GetColumnW(const CStringW& line, int n) const
{
    return CStringW(delimitedColumn(line.str(), n, char16_t(static_cast<unsigned char>(m_separator))).c_str());
}

int DelimitedTextFile::GetQuotedColumn(const CString& line, int n, CString& out) const
{
    out = CString(delimitedUnquote(GetColumn(line, n).str()).c_str());
    // 0 stands for a missing column as well as for an empty cell.
    return out.IsEmpty() ? 0 : 1;
}

int DelimitedTextFile::GetQuotedColumn(const CStringW& line, int n, CStringW& out) const
{
    out = CStringW(delimitedUnquote(GetColumnW(line, n).str()).c_str());
    return out.IsEmpty() ? 0 : 1;
}

CString DelimitedTextFile::JoinColumns(const CString& line, int from, int to) const
{
    std::string out;
    // Each cell gets a blank in front, the first one too: "DB1", "DBW" and "4" give " DB1 DBW 4".
    // ImportNames trims that first blank. A missing column adds just its blank.
    for (int n = from; n <= to; ++n)
        out += " " + GetColumn(line, n).str();
    return CString(out.c_str());
}

bool DelimitedTextFile::IsPassedOver(const CString& line) { return delimitedPassedOver(line.str()); }

bool DelimitedTextFile::IsPassedOver(const CStringW& line) { return delimitedPassedOver(line.str()); }

int DelimitedTextFile::Rewind()
{
    if (!m_openRead)
        return 0;
    m_file.Seek(0, CFile::begin);
    return 1;
}

// Goes back to the start and consumes the first line that is neither empty nor a comment, so the
// next read gives the line after it. Answers 0 when there is no such line.
int DelimitedTextFile::SkipHeader()
{
    if (!Rewind())
        return 0;
    if (m_file.IsUnicode()) {
        CStringW line;
        while (m_file.ReadStringW(line))
            if (!IsPassedOver(line))
                return m_open;
    } else {
        CString line;
        while (m_file.ReadString(line))
            if (!IsPassedOver(line))
                return m_open;
    }
    return 0;
}

int DelimitedTextFile::DetectSeparator(char& out)
{
    out = 0;
    // Counts from the start of the file up to the first empty line, comment lines included. The
    // file is left where counting stopped, so a caller must rewind before reading lines.
    if (!Rewind())
        return 0;
    int counts[4] = {0, 0, 0, 0}; // tab, semicolon, comma, blank
    if (m_file.IsUnicode()) {
        CStringW line;
        while (m_file.ReadStringW(line) && !(line.IsEmpty() || line.str() == u"\n"))
            delimitedCount(line.str(), counts);
    } else {
        CString line;
        while (m_file.ReadString(line) && !line.IsEmpty())
            delimitedCount(line.str(), counts);
    }
    const int tabs = counts[0], semicolons = counts[1], commas = counts[2], blanks = counts[3];
    if (tabs + semicolons + commas + blanks == 0)
        return 0;
    // On a tie tab wins over all others and semicolon over comma and blank, but a comma must
    // outnumber the blanks: 4 commas and 4 blanks give a blank.
    if (tabs >= semicolons && tabs >= commas && tabs >= blanks)
        out = '\t';
    else if (semicolons >= commas && semicolons >= blanks)
        out = ';';
    else if (commas > blanks)
        out = ',';
    else
        out = ' ';
    return 1;
}

// ----- name files

CString DelimitedTextFile::nameCell(const CString& line, int n) const
{
    const std::string cell = delimitedColumn(line.str(), n, m_separator);
    const std::string inner =
        cell.size() >= 2 && cell.front() == '"' && cell.back() == '"' ? cell.substr(1, cell.size() - 2) : std::string();
    // Quotes are removed only where the writer must have added them; "Pump" in plain quotes keeps
    // them as part of the name. A name that has quotes itself is written as """Pump""", whose
    // doubled quotes are found here, and comes back as "Pump".
    if (!inner.empty() && (inner.find(m_separator) != std::string::npos || inner.find("\"\"") != std::string::npos ||
                           inner.rfind("//", 0) == 0))
        return CString(delimitedUnquote(cell).c_str());
    return CString(cell.c_str());
}

CString DelimitedTextFile::nameCellToWrite(const CString& text) const
{
    // A quote further inside needs no quoting, because only one at the start of a cell counts when
    // reading: a"b is written and read as it stands.
    const std::string& s = text.str();
    // Quoted: a text with the separator, one that begins with a quote, and
    // one that would make its line read as a comment.
    if (s.find(m_separator) == std::string::npos && (s.empty() || s.front() != '"') && s.rfind("//", 0) != 0)
        return text;
    return CString(delimitedQuote(s).c_str());
}

int DelimitedTextFile::ExportNames(const char* product, const char* version, DocNameList& list)
{
    if (!m_openWrite)
        return 0;
    // Address, name, comment: the titles and the texts from GetNameEntry use this same order, and
    // the index c ties the three together.
    const int columns[3] = {m_addressColumn, m_nameColumn, m_commentColumn};
    const char* const titles[3] = {"Address", "Name", "Comment"};
    // Checked before the row is sized by the highest column number.
    for (int column : columns)
        if (column > kMaxNameColumn)
            return Abort();
    // Name and address need a column each, and no two may share one, or the later text would
    // replace the earlier in the row. A comment column below 1 leaves the comments out.
    if (m_nameColumn < 1 || m_addressColumn < 1 || m_nameColumn == m_addressColumn || m_commentColumn == m_nameColumn ||
        m_commentColumn == m_addressColumn)
        return Abort();
    // Columns between the used ones stay empty: address 1, name 3 and no comment give three cells,
    // the middle one empty.
    const int count = std::max({m_nameColumn, m_addressColumn, m_commentColumn});
    std::vector<std::string> row(static_cast<size_t>(count));
    auto joined = [&] {
        std::string line;
        for (int n = 0; n < count; ++n) {
            if (n > 0)
                line += m_separator;
            line += row[size_t(n)];
        }
        return line;
    };

    // All lines are collected before the first is written, so a text that cannot be exported ends
    // the export with no line in the file.
    std::vector<std::string> lines;
    lines.push_back(std::string("// Name file exported from ") + (product ? product : "") + " " +
                    (version ? version : ""));
    for (int c = 0; c < 3; ++c)
        if (columns[c] >= 1)
            row[size_t(columns[c] - 1)] = titles[c];
    // Behind the slashes the titles read as a comment, so ImportNames passes over them.
    lines.push_back("// " + joined());
    for (int i = 0; i < list.GetNameCount(); ++i) {
        CString texts[3];
        if (!list.GetNameEntry(i, texts[0], texts[1], texts[2]))
            continue;
        std::fill(row.begin(), row.end(), std::string());
        for (int c = 0; c < 3; ++c) {
            // One line break in any of the three texts gives up the whole export, even in a
            // comment that has no column.
            if (delimitedHasLineBreak(texts[c].str()))
                return Abort();
            if (columns[c] >= 1)
                row[size_t(columns[c] - 1)] = nameCellToWrite(texts[c]).str();
        }
        lines.push_back(m_oem ? OemToAnsi(joined()).str() : joined());
    }
    try {
        for (const std::string& line : lines)
            m_file.WriteString((line + "\n").c_str());
        m_file.WriteString("\n");
    } catch (const CFileException&) {
        return Abort();
    }
    return 1;
}

CString DelimitedTextFile::scanNodeFile(DocNameList& list)
{
    CString node, checksum;
    bool haveNode = false, haveChecksum = false;
    CString line;
    while (!(haveNode && haveChecksum) && m_file.ReadString(line)) {
        // The same limit as in ImportNames, so an overlong line is not searched for a node either.
        if (line.GetLength() > kNameLineLimit)
            continue;
        if (!haveNode && line.Find("node:") >= 0) {
            // Takes what follows the first five characters: "node: PLC1" gives PLC1. If nothing is
            // left, the search for a node goes on.
            node = line.Mid(5);
            node.Trim();
            haveNode = !node.IsEmpty();
        } else if (!haveChecksum && line.Find("checksum:") >= 0) {
            checksum = line.Mid(9);
            checksum.Trim();
            haveChecksum = true;
        }
    }
    // Without a node the prefix is empty and the names are imported as they stand; a checksum
    // alone has no effect.
    if (!haveNode)
        return CString();
    m_nodeName = node;
    // The colon is part of the prefix, so removing the names of PLC1 does not match those of
    // PLC10.
    const CString prefix = node + ":";
    if (!haveChecksum)
        return prefix;
    // Both known: the driver learns the node and its checksum, and the
    // node's names are replaced as a whole by those of the file.
    if (DocDriver* driver = list.GetNameListDriver()) {
        CString firstKey, firstValue;
        // Fetched before the new set of strings is started, and put in again as its first. For
        // node PLC1 the strings PLC1_N and PLC1_C follow.
        const bool haveFirst = DriverSucceeded(driver->GetConfigurationString(0, firstKey, firstValue));
        driver->StartConfigurationStrings();
        if (haveFirst)
            driver->SetConfigurationString(firstKey, firstValue);
        driver->SetConfigurationString(node + "_N", node);
        driver->SetConfigurationString(node + "_C", checksum);
        driver->EndConfigurationStrings();
    }
    list.RemoveNamesContaining(prefix);
    return prefix;
}

int DelimitedTextFile::ImportNames(DocNameList& list, int format)
{
    m_lineCount = 0;
    m_skippedCount = 0;
    if (format < NAMES_PLAIN || format > NAMES_GLOBAL_VARIABLES || !Rewind())
        return 0;
    CString prefix;
    if (format == NAMES_NODE_PREFIXED) {
        prefix = scanNodeFile(list);
        // The scan has read part of the file, perhaps all of it, so the import starts from the top
        // again.
        Rewind();
    }
    DocDriver* driver = list.GetNameListDriver();
    // Only the low 16 bits count, read as a signed number. Without a driver, or with a result of 0
    // or less, addresses are not cut.
    const int maxAddress = driver ? int16_t(driver->MaxLenAddress()) : 0;

    CString line;
    while (m_file.ReadString(line)) {
        if (IsPassedOver(line))
            continue;
        // Counts the node and checksum lines too, though they are neither imported nor counted as
        // skipped.
        ++m_lineCount;
        if (line.GetLength() > kNameLineLimit) {
            ++m_skippedCount;
            continue;
        }
        CString name, address, comment;
        if (format == NAMES_NODE_PREFIXED) {
            if (line.Find("node:") >= 0 || line.Find("checksum:") >= 0)
                continue;
            name = nameCell(line, m_nameColumn);
            // The address fills three columns in this format, so the comment moves by two. With
            // address column 2 and comment column 3, the address comes from columns 2 to 4 and the
            // comment from column 5.
            address = CString(JoinColumns(line, m_addressColumn, m_addressColumn + 2).TrimLeft());
            comment = nameCell(line, m_commentColumn + 2);
        } else if (format == NAMES_PLAIN || line.Left(10) == "VAR_GLOBAL") {
            name = nameCell(line, m_nameColumn);
            address = nameCell(line, m_addressColumn);
            comment = nameCell(line, m_commentColumn);
        }
        address.Trim();
        // Tested before the prefix is added, which would hide an empty name.
        if (name.IsEmpty() || address.IsEmpty()) {
            ++m_skippedCount;
            continue;
        }
        // Converted only after the line has been split, so the separator is compared with the
        // characters as they stand in the file.
        if (m_oem) {
            name = AnsiToOem(name.view());
            address = AnsiToOem(address.view());
            comment = AnsiToOem(comment.view());
        }
        // The node names the entry; the address stays the controller's own.
        name = prefix + name;
        // Cut after the conversion, so the limit applies to the text that the list gets.
        if (maxAddress > 0 && address.GetLength() > maxAddress)
            address = address.Left(maxAddress);
        if (!list.AddNameEntry(address, name, comment))
            ++m_skippedCount;
    }
    // Answers success even if each line was skipped; the two counters tell how much was taken.
    return m_open;
}
