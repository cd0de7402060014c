/*
 * Keeps a whole text in memory and hands it out line by line from one position. ReadEntry and
 * ReadLine both clear the previous result, take the next line through NextRawLine and leave what
 * they find in the members the getters read, so both can be used in turn on one stream.
 */
#include "docmodel/TextLineStream.h"

#include "docmodel/RuntimeNumbers.h"
#include "platform/base/File.h"

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

} // namespace

void TextLineStream::OpenText(std::string text)
{
    *this = TextLineStream();
    m_text = std::move(text);
}

bool TextLineStream::Open(const char* path)
{
    // Emptied before the read, so a file that fails leaves an empty stream and not the previous
    // text.
    OpenText(std::string());
    try {
        std::vector<unsigned char> data = CFile::ReadAll(path);
        m_text.assign(data.begin(), data.end());
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

bool TextLineStream::NextRawLine(std::string& line)
{
    m_atEnd = m_pos >= m_text.size();
    if (m_atEnd)
        return false;
    ++m_lineNumber;
    size_t end = m_text.find('\n', m_pos);
    const size_t next = end == std::string::npos ? m_text.size() : end + 1;
    if (end == std::string::npos)
        end = m_text.size();
    // The test against m_pos keeps an empty line from looking at a character before its own start;
    // at position 0 the index would wrap.
    if (end > m_pos && m_text[end - 1] == '\r')
        --end;
    line.assign(m_text, m_pos, end - m_pos);
    m_pos = next;
    return true;
}

bool TextLineStream::ReadEntry()
{
    m_isSection = false;
    m_hasKey = false;
    m_key.Empty();
    m_value.Empty();
    std::string line;
    if (!NextRawLine(line))
        return false;
    size_t at = 0;
    while (at < line.size() && isBlankChar(line[at]))
        ++at;
    if (at < line.size() && line[at] == '[') {
        int depth = 0;
        while (at < line.size() && line[at] == '[') {
            ++depth;
            ++at;
        }
        // For "[[Analog]]" the depth is 2 and the first closing bracket ends the name Analog;
        // without one the name runs to the line's end.
        const size_t close = line.find(']', at);
        m_section = CString(line.substr(at, close == std::string::npos ? std::string::npos : close - at));
        m_depth = depth;
        m_isSection = true;
        return true;
    }
    const size_t equals = line.find('=', at);
    if (equals == std::string::npos) {
        // Neither section nor key: the rest is kept as the value.
        m_value = CString(line.substr(at));
        return true;
    }
    size_t keyEnd = equals;
    while (keyEnd > at && isBlankChar(line[keyEnd - 1]))
        --keyEnd;
    m_key = CString(line.substr(at, keyEnd - at));
    // Only the key loses its trailing blanks, and the first "=" splits: "A = b=c" gives the key
    // "A" and the value " b=c".
    m_value = CString(line.substr(equals + 1));
    m_hasKey = true;
    return true;
}

bool TextLineStream::ReadLine()
{
    m_isSection = false;
    m_hasKey = false;
    m_key.Empty();
    m_value.Empty();
    std::string line;
    if (!NextRawLine(line))
        return false;
    m_value = CString(line);
    return true;
}

bool TextLineStream::IsBlank() const
{
    if (m_isSection || m_hasKey)
        return false;
    for (int i = 0; i < m_value.GetLength(); ++i)
        if (!isBlankChar(m_value[i]))
            return false;
    // Also the answer after a read that found no more lines, so a loop over blank lines must test
    // the read itself.
    return true;
}

int TextLineStream::GetValueBool() const { return RtAtol(m_value); }

bool TextLineStream::IsKey(const char* key) const { return m_hasKey && key && m_key.CompareNoCase(key) == 0; }
