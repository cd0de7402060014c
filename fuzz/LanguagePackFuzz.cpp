// The language pack: a file of any bytes beside the program read as the
// translated string table, its version line read, and every text it names
// looked up in an ANSI code page the first byte picks (the table converts
// from UTF-8 on first use), whole and cut into a small buffer. The
// program's own table comes back after each input.

#include "fuzz/FuzzSupport.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "ui/shell/LanguagePack.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    static const int kLanguagePackPages[] = {1252, 1250, 1251, 1253};
    const int page = kLanguagePackPages[in.Byte() % (sizeof kLanguagePackPages / sizeof *kLanguagePackPages)];
    const std::string text = in.Rest();
    const std::string path = FuzzWriteFile("language.lng", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    const int previousPage = GetAnsiCodePage();
    SetAnsiCodePage(page);
    FileVersion version{};
    ReadLanguagePackVersion(path.c_str(), version);
    if (LoadLanguagePack(path.c_str()) == LanguagePackLoad::Unusable)
        std::abort(); // the file is there: it is read, damaged or not
    char buffer[8];
    // A translation whose conversions differ from the program's text is
    // passed over; every text is looked up all the same.
    for (const auto& [id, translated] : ParseStringTable(text)) {
        LoadResString(id);
        LoadResStringBuf(buffer, id, int(sizeof buffer));
    }
    ResetStringTable();
    SetAnsiCodePage(previousPage);
    return 0;
}
