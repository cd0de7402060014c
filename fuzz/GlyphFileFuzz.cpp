// The glyph file: a file of any bytes beside the program read into the
// glyph table, then every code of its records asked for its glyph, which
// is the bitmap of the code's last record. A file cut inside a record is
// reported and keeps only the records before the cut.

#include "fuzz/FuzzSupport.h"
#include "project/DUnicodeCharacters.h"
#include "project/ShellServices.h"

#include <cstdlib>
#include <cstring>

namespace {

void glyphCheck(bool ok)
{
    if (!ok)
        std::abort();
}

// The program's folder is the run's own, where the input lies.
class GlyphFileShell : public ShellServices {
public:
    CString GetProgramFolder() override { return CString((FuzzFolder() + "/").c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    static GlyphFileShell shell;
    SetShellServices(&shell);
    DUnicodeCharacters::ResetGlyphTable();
    const std::string path = FuzzWriteFile(DUnicodeCharacters::kGlyphFileName, data, size);
    const size_t records = size / DUnicodeCharacters::kRecordBytes;
    const bool whole = size % DUnicodeCharacters::kRecordBytes == 0 || size % DUnicodeCharacters::kRecordBytes == 1;
    glyphCheck(DUnicodeCharacters::ReadGlyphFile(path) == whole);
    glyphCheck(DUnicodeCharacters::GetGlyphCount() <= records);
    // The first request loads the same file again, as the program does.
    DUnicodeCharacters::ResetGlyphTable();
    // Each code read answers the bitmap of its last record.
    uint8_t glyph[DUnicodeCharacters::kGlyphBytes];
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* record = data + i * DUnicodeCharacters::kRecordBytes;
        const auto code = uint16_t(record[0] | record[1] << 8);
        glyphCheck(DUnicodeCharacters::HasGlyph(code));
        DUnicodeCharacters::GetGlyph(code, glyph);
        bool later = false;
        for (size_t j = i + 1; j < records && !later; ++j)
            later = data[j * DUnicodeCharacters::kRecordBytes] == record[0] &&
                    data[j * DUnicodeCharacters::kRecordBytes + 1] == record[1];
        if (!later)
            glyphCheck(std::memcmp(glyph, record + 2, sizeof glyph) == 0);
    }
    SetShellServices(nullptr);
    return 0;
}
