#pragma once
// A separated text file as other tools exchange them: one record a line,
// cells divided by one separator character, 8-bit text (ANSI code page, or
// converted from and to the terminal's OEM page) or UTF-16 text.
//
// A cell between double quotes keeps its separators, and a doubled quote
// inside it stands for one quote; writing a quoted cell doubles its quotes.
// A line break cannot travel inside a cell: a quoted cell holding one is
// refused.
//
// Name files carry a controller slot's I/O names: one entry a line with its
// name, address and comment in the chosen columns. A cell is written
// between quotes only when it has to be (it holds the separator, begins
// with a quote, or begins with "//" and would make its line a comment),
// and only such a cell loses its quotes when read: a name that other tools
// wrote between quotes is taken with them.

#include "docmodel/CStdioFileEx.h"
#include "platform/base/CString.h"

class DocNameList;

class DelimitedTextFile {
public:
    DelimitedTextFile() = default;
    // Gives up a file still open: a file being written replaces the one
    // before it only through an explicit Close.
    ~DelimitedTextFile();
    DelimitedTextFile(const DelimitedTextFile&) = delete;
    DelimitedTextFile& operator=(const DelimitedTextFile&) = delete;

    // Opens for writing (created, text mode; UTF-16 after SetUnicode) unless
    // a file is open; answers whether one is open.
    int OpenWrite(const char* name);
    // Opens for reading unless a file is open; a file that cannot be opened
    // is reported to the user ("Could not open file.") and answers 0.
    int OpenRead(const char* name);
    // 1 when a file was open. A file being written replaces the one before
    // it here; when it cannot be completed, CFileException is thrown and
    // the file before it stays as it was.
    int Close();
    // Gives the file up: one being written leaves the file it would have
    // replaced as it was. Answers 0.
    int Abort();
    int IsOpen() const { return m_open; }
    // Before OpenWrite: write UTF-16. After OpenRead: whether the file is.
    void SetUnicode(int flag) { m_file.SetUnicode(flag); }
    int IsUnicode() const { return m_file.IsUnicode(); }
    // After OpenRead: whether the file begins with the UTF-8 mark.
    int HasUtf8Mark() const { return m_file.HasUtf8Mark(); }

    void SetSeparator(char separator) { m_separator = separator; }
    char GetSeparator() const { return m_separator; }
    // Columns counted from 1.
    void SetColumns(int name, int address, int comment);
    int GetNameColumn() const { return m_nameColumn; }
    int GetAddressColumn() const { return m_addressColumn; }
    int GetCommentColumn() const { return m_commentColumn; }
    // 8-bit texts of the program are in the OEM page: they are written in
    // the ANSI page and read back into the OEM page. Cannot be undone.
    void SetOem() { m_oem = 1; }
    int IsOem() const { return m_oem; }
    // The lines the last name import read and the lines it could not use.
    int GetLineCount() const { return m_lineCount; }
    int GetSkippedCount() const { return m_skippedCount; }
    // The node of the last node-prefixed import ("0" before one).
    const CString& GetNodeName() const { return m_nodeName; }

    // ----- writing: each answers 0 and writes nothing unless the file is
    // open for writing.
    // The text and the separator.
    int WriteField(const CString& text);
    // The text between double quotes (its quotes doubled) and the
    // separator; 0 and nothing written for a text holding a line break.
    int WriteQuotedField(const CString& text);
    int WriteQuotedFieldW(const CStringW& text);
    // a, separator, b, separator, c and the line end.
    int WriteRow3(const CString& a, const CString& b, const CString& c);
    int WriteNewline();

    // ----- reading
    // One line: 8-bit without its line end, UTF-16 with its line feed.
    int ReadLine(CString& line);
    int ReadLineW(CStringW& line);
    // Column n (from 1) as it stands in the line, quotes included; empty
    // when the line has fewer columns or n < 1.
    CString GetColumn(const CString& line, int n) const;
    CStringW GetColumnW(const CStringW& line, int n) const;
    // Column n without its enclosing quotes (a doubled quote inside becomes
    // one); answers whether the result is not empty.
    int GetQuotedColumn(const CString& line, int n, CString& out) const;
    int GetQuotedColumn(const CStringW& line, int n, CStringW& out) const;
    // A blank and the column, for each column from `from` to `to`.
    CString JoinColumns(const CString& line, int from, int to) const;
    // From the start, reads up to and including the first line that is
    // neither empty nor a "//" comment; 0 when the file ends before.
    int SkipHeader();
    // The separator the file most likely uses (TAB, ';', ',' or a blank),
    // counted outside quoted cells up to the first empty line; 0 when the
    // file holds none of them.
    int DetectSeparator(char& out);

    // An empty line or a "//" comment (an UTF-16 line holding only its line
    // end is empty too).
    static bool IsPassedOver(const CString& line);
    static bool IsPassedOver(const CStringW& line);

    // ----- name files
    // The formats of a name file read by ImportNames.
    enum NameFormat { NAMES_PLAIN = 0, NAMES_NODE_PREFIXED = 1, NAMES_GLOBAL_VARIABLES = 2 };
    // Longer lines of a name file are not used (counted as skipped).
    static constexpr int kNameLineLimit = 4096;
    // The furthest column a name file is written with.
    static constexpr int kMaxNameColumn = 255;

    // Writes the list (open for writing): a title line naming the program,
    // a line of column titles and one line per entry with its address, name
    // and comment in their columns. Answers 0 and gives up the file, so
    // that a file it would replace stays as it was, when the name and
    // address columns are not both chosen, two columns share a place, a column
    // lies beyond kMaxNameColumn, or an entry holds a line break.
    int ExportNames(const char* product, const char* version, DocNameList& list);
    // Appends the entries of the file (open for reading, 8-bit) to the list
    // and counts the lines read and skipped; a line without name or address
    // is skipped, comment and empty lines are not counted. The addresses
    // are trimmed and cut to the length the slot's driver takes. Answers
    // whether the file is open (0 for a format it does not know).
    int ImportNames(DocNameList& list, int format);

private:
    int Rewind();
    CString nameCell(const CString& line, int n) const;
    CString nameCellToWrite(const CString& text) const;
    CString scanNodeFile(DocNameList& list);

    int m_open = 0;
    int m_openWrite = 0;
    int m_openRead = 0;
    int m_oem = 0;
    CStdioFileEx m_file;
    char m_separator = '\t';
    int m_nameColumn = 1;
    int m_addressColumn = 2;
    int m_commentColumn = 3;
    int m_lineCount = 0;
    int m_skippedCount = 0;
    CString m_nodeName = "0";
};
