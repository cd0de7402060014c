/*
 * Reads and writes text in two forms and settles the form when the file is opened: for writing
 * from the flag set beforehand, for reading from the first bytes. The form kept in m_unicode then
 * steers the reads and writes, so Open has to come first. Both string writers pass 16-bit output
 * through writeUnits, while 8-bit text is left to the base class.
 */
#include "docmodel/CStdioFileEx.h"

#include "platform/base/CodePage.h"

bool CStdioFileEx::Open(const char* path, unsigned flags, CFileException* error)
{
    if (flags & (modeWrite | modeReadWrite)) {
        // Text mode would put a 0D byte before a 0A byte even inside a unit such as U+010A (bytes
        // 0A 01) and shift all that follows.
        if (m_unicode)
            flags = (flags & ~unsigned(typeText)) | typeBinary;
        if (!CStdioFile::Open(path, flags, error))
            return false;
        if (m_unicode) {
            // A mark that cannot be written leaves no file behind; the
            // caller learns why from the exception.
            const unsigned char mark[2] = {0xFF, 0xFE};
            try {
                CStdioFile::Write(mark, 2);
            } catch (...) {
                CStdioFile::Abort();
                throw;
            }
        }
        return true;
    }
    m_unicode = 0;
    m_utf8Mark = 0;
    if (!CStdioFile::Open(path, modeRead | typeBinary | shareDenyNone, error))
        return false;
    unsigned char head[3] = {0, 0, 0};
    const unsigned n = CStdioFile::Read(head, 3);
    m_utf8Mark = n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 1 : 0;
    if (n >= 2 && head[1] == 0xFE) {
        m_unicode = 1;
        // The mark is read again as the unit FEFF, which ReadStringW drops.
        CStdioFile::Seek(0, begin);
        return true;
    }
    CStdioFile::Close();
    return CStdioFile::Open(path, modeRead | typeText | shareDenyNone, error);
}

void CStdioFileEx::writeUnits(const std::u16string& units)
{
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        // Low byte first whatever the machine's byte order: U+20AC goes out as AC 20.
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    CStdioFile::Write(bytes.data(), unsigned(bytes.size()));
}

void CStdioFileEx::WriteString(const char* text)
{
    if (!text)
        return;
    if (!m_unicode) {
        CStdioFile::WriteString(text);
        return;
    }
    std::string withCr;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            withCr += '\r';
        withCr += *p;
    }
    writeUnits(MultiByteToWide(GetAnsiCodePage(), withCr).str());
}

void CStdioFileEx::WriteStringW(const CStringW& text)
{
    if (m_unicode)
        writeUnits(text.str());
}

bool CStdioFileEx::ReadString(CString& line)
{
    if (m_unicode) {
        line.Empty();
        return false;
    }
    return CStdioFile::ReadString(line);
}

bool CStdioFileEx::ReadStringW(CStringW& line)
{
    line.Empty();
    if (!m_unicode)
        return false;
    std::u16string& s = line.str();
    unsigned char unit[2];
    // A single byte left over at the end makes no unit and is dropped.
    while (CStdioFile::Read(unit, 2) == 2) {
        const char16_t u = char16_t(unit[0] | (unit[1] << 8));
        if (u == u'\r' || u == 0xFEFF)
            continue;
        s += u;
        if (u == u'\n')
            return true;
    }
    // A last line without its line feed is a line too.
    return !s.empty();
}
