#pragma once
// A text file that is either 8-bit text (text mode, a line feed written as
// CR LF) or UTF-16 little-endian text beginning with the byte-order mark
// FF FE. A file opened for reading finds out which by its second byte.

#include "platform/base/CString.h"
#include "platform/base/File.h"

class CStdioFileEx : public CStdioFile {
public:
    // Writing: a UTF-16 file is opened binary and gets its mark. Reading:
    // the flags are not used; the file opens with sharing allowed, as UTF-16
    // when its second byte is FE, else as 8-bit text.
    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;

    // Set before opening for writing.
    void SetUnicode(int flag) { m_unicode = flag ? 1 : 0; }
    int IsUnicode() const { return m_unicode; }
    // After opening for reading: whether the file begins with the UTF-8
    // mark EF BB BF (it is read as 8-bit text all the same).
    int HasUtf8Mark() const { return m_utf8Mark; }

    // UTF-16: every line feed gets a carriage return before it and the text
    // (ANSI code page) goes out as 16-bit units; 8-bit: a text-mode write.
    void WriteString(const char* text) override;
    // The units as they are, no carriage return added; UTF-16 files only.
    void WriteStringW(const CStringW& text);
    // 8-bit files only: one line without its line end; false at the end.
    bool ReadString(CString& line) override;
    // UTF-16 files only: the units up to and including the line feed (a last
    // line may have none), without carriage returns and byte-order marks;
    // false at the end of the file.
    bool ReadStringW(CStringW& line);

private:
    void writeUnits(const std::u16string& units);

    int m_unicode = 0;
    int m_utf8Mark = 0;
};
