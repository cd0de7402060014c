#pragma once
// The line reader of the earlier project format: bracketed section headers
// ("[TextBlock]", "[[Analog]]": the number of opening brackets is the
// section's depth) and Key=Value lines. Each entry read is split into a
// section header, a key line or neither; a line may also be taken whole,
// for the raw text rows of a block. Lines end with LF or CR LF and may be
// of any length.

#include "platform/base/CString.h"

#include <string>

class TextLineStream {
public:
    TextLineStream() = default;
    explicit TextLineStream(std::string text) { OpenText(std::move(text)); }

    // Reads from the text given; the stream starts before its first line.
    void OpenText(std::string text);
    // Reads the whole file; false (and an empty stream) when it cannot.
    bool Open(const char* path);

    // The next line, split: leading blanks and tabs are skipped; a line
    // that then starts with "[" is a section header, one holding "=" a key
    // line. False at the end of the text.
    bool ReadEntry();
    // The next line whole as the value (neither section nor key). False at
    // the end of the text.
    bool ReadLine();

    // What the last line read was.
    bool IsSection() const { return m_isSection; }
    bool HasKey() const { return m_hasKey; }
    // Neither section nor key, and nothing but blanks and tabs.
    bool IsBlank() const;
    // The name and depth of the last section header read (kept over the
    // lines after it).
    const CString& GetSection() const { return m_section; }
    int GetDepth() const { return m_depth; }
    const CString& GetKey() const { return m_key; }
    // The value of a key line or the line read whole; "" when absent.
    const CString& GetValue() const { return m_value; }
    // The value as a signed decimal integer (0 when it holds none).
    int GetValueBool() const;
    // The key of the current line is this one, without regard to case.
    bool IsKey(const char* key) const;
    // The number of the last line read (from 1); 0 before the first.
    int GetLineNumber() const { return m_lineNumber; }
    // The last read found no more lines.
    bool IsAtEnd() const { return m_atEnd; }

private:
    // The next raw line without its line end; false at the end.
    bool NextRawLine(std::string& line);

    std::string m_text;
    size_t m_pos = 0;
    int m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_isSection = false;
    bool m_hasKey = false;
    int m_depth = 0;
    CString m_section;
    CString m_key;
    CString m_value;
};
