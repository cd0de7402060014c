#include "platform/base/CodePage.h"
#include "platform/base/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iconv.h>
#include <string>

namespace {

// The same conversion through iconv directly, as the independent reference.
std::string viaIconv(const std::string& in, const char* from, const char* to)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, iconv_t(-1));
    std::string out(in.size() * 4 + 4, '\0');
    char* ip = const_cast<char*>(in.data());
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1));
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

TEST(CodePage, AgreesWithIconvOnEveryPage)
{
    // Every byte of every page converts to the Unicode that iconv gives,
    // and back to the same byte.
    for (int cp : {437, 850, 852, 866, 869, 1250, 1251, 1252, 1253}) {
        std::string name = "CP" + std::to_string(cp);
        for (int b = 0x20; b < 256; ++b) {
            std::string one(1, char(b));
            iconv_t cd = iconv_open("UTF-8", name.c_str());
            char* ip = one.data();
            char buf[8];
            char* op = buf;
            size_t il = 1, ol = sizeof buf;
            bool defined = iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
            iconv_close(cd);
            if (!defined)
                continue;
            std::string utf8(buf, sizeof buf - ol);
            EXPECT_EQ(Utf16ToUtf8(MultiByteToWide(cp, std::string(1, char(b))).view()), utf8) << cp << " byte " << b;
            EXPECT_EQ(WideToMultiByte(cp, MultiByteToWide(cp, std::string(1, char(b))).view()).str(),
                      std::string(1, char(b)))
                << cp << " byte " << b;
        }
    }
}

TEST(CodePage, KnownCharactersAndConversions)
{
    // 'Ä' is 0xC4 in 1252 and 0x8E in both 437 and 850.
    EXPECT_EQ(ConvertCodePage("\xC4", 1252, 437).str(), "\x8E");
    EXPECT_EQ(ConvertCodePage("\xC4", 1252, 850).str(), "\x8E");
    EXPECT_EQ(ConvertCodePage("\x8E", 850, 1252).str(), "\xC4");
    // A Cyrillic text survives 866 and 1251.
    std::string utf8 = "Привет, мир";
    std::string cp866 = viaIconv(utf8, "UTF-8", "CP866");
    CString w866 = WideToMultiByte(866, Utf8ToUtf16(utf8));
    EXPECT_EQ(w866.str(), cp866);
    EXPECT_EQ(Utf16ToUtf8(MultiByteToWide(866, cp866).view()), utf8);
    EXPECT_EQ(ConvertCodePage(ConvertCodePage(cp866, 866, 1251).view(), 1251, 866).str(), cp866);
    // A character the target lacks becomes '?'.
    EXPECT_EQ(WideToMultiByte(1252, u"\u0416x").str(), "?x");
}

// A plain ASCII text takes a shorter way between two pages: it must give
// what the way through Unicode gives, on every pair of pages and for every
// byte below 0x80 (control characters included).
TEST(CodePage, AsciiTextsConvertAsThroughUnicode)
{
    std::string ascii;
    for (int b = 1; b < 0x80; ++b)
        ascii += char(b);
    const int pages[] = {437, 850, 852, 866, 869, 1250, 1251, 1252, 1253, 999};
    for (int from : pages)
        for (int to : pages) {
            if (from == to) // a text passes unchanged between a page and itself
                continue;
            const CString expected = WideToMultiByte(to, MultiByteToWide(from, ascii).view());
            EXPECT_EQ(ConvertCodePage(ascii, from, to).str(), expected.str()) << from << " to " << to;
            EXPECT_EQ(ConvertCodePage("Tank_1", from, to).str(), from == 999 ? "??????" : "Tank_1")
                << from << " to " << to;
        }
}

TEST(CodePage, AnsiOemCallsFollowTheSettings)
{
    char buf[8] = "\xC4\xD6";
    CharToOem(buf, buf);
    EXPECT_STREQ(buf, "\x8E\x99");
    OemToChar(buf, buf);
    EXPECT_STREQ(buf, "\xC4\xD6");

    ASSERT_TRUE(SetOemCodePage(437));
    EXPECT_EQ(AnsiToOem("\xE9").str(), "\x82");
    EXPECT_FALSE(SetOemCodePage(999));
    EXPECT_EQ(GetOemCodePage(), 437);
    SetOemCodePage(850);
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "café");
    EXPECT_EQ(Utf8ToAnsi("café").str(), "caf\xE9");
}

// Every name the file system holds comes back from the program's form to
// the same bytes, whatever the page can spell; what the page spells is held
// as its own text, the rest as escapes that path cutting cannot split.
TEST(CodePage, AFileNameOfAnyLettersComesBackAsTheSameBytes)
{
    struct Case {
        const char* utf8;
        const char* held; // under page 1252; null: escaped
    };
    const Case cases[] = {
        {"/plans/Jürgen/plant.zpa", "/plans/J\xFCrgen/plant.zpa"},
        {"/plans/Папка/plant.zpa", nullptr},
        {"/plans/图纸/设备.zpa", nullptr},
        {"/plans/\xF0\x9F\x98\x80.zpa", nullptr}, // beyond the 16-bit units
        {"/plans/latin\xE9\xFF.zpa", nullptr},    // bytes that are no UTF-8
        {"/plans/sub\x1A"
         "0041.zpa",
         nullptr}, // a SUB of the name's own
        {"/plans/ascii.zpa", "/plans/ascii.zpa"},
    };
    for (const Case& c : cases) {
        const CString held = FileNameFromUtf8(c.utf8);
        EXPECT_EQ(AnsiToUtf8(held.view()), c.utf8) << c.utf8;
        if (c.held) {
            EXPECT_EQ(held.str(), c.held) << c.utf8;
            continue;
        }
        // The folder, the title and the extension cut as they do in the name.
        const std::string utf8 = c.utf8;
        EXPECT_EQ(AnsiToUtf8(held.Mid(held.ReverseFind('/') + 1).view()), utf8.substr(utf8.rfind('/') + 1));
        EXPECT_EQ(held.Mid(held.ReverseFind('.')).str(), ".zpa") << c.utf8;
        // Made lower case (as a compare of names may), the escapes still
        // stand for the same letters.
        CString lower = held;
        lower.MakeLower();
        EXPECT_EQ(AnsiToUtf8(lower.view()), c.utf8) << c.utf8;
    }
    // A letter the page lacks shows as itself on the screen, and as '?' in a
    // text made of the name.
    EXPECT_EQ(FileNameAsText(FileNameFromUtf8("Папка/J\xC3\xBCrgen").view()).str(), "\?\?\?\?\?/J\xFCrgen");
    // Under page 1251 the Cyrillic name is the page's own text.
    ASSERT_TRUE(SetAnsiCodePage(1251));
    EXPECT_EQ(FileNameFromUtf8("Папка").str(), "\xCF\xE0\xEF\xEA\xE0");
    SetAnsiCodePage(1252);
}

// The system's pages are those of the user's locale, as the environment
// names it: LC_ALL before LC_CTYPE before LANG, an empty one not counted;
// PNF_CODE_PAGES names them when the locale does not fit.
TEST(CodePage, TheSystemsPagesFollowTheLocaleUnlessTheyAreNamed)
{
    struct Case {
        const char* named;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        int ansi, oem;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", 1251, 866},
        {nullptr, nullptr, nullptr, "uk_UA.UTF-8", 1251, 866},
        {nullptr, nullptr, nullptr, "bg_BG", 1251, 866},
        {nullptr, nullptr, nullptr, "sr_RS", 1251, 866},
        {nullptr, nullptr, nullptr, "sr_RS@latin", 1250, 852},
        {nullptr, nullptr, nullptr, "el_GR.UTF-8", 1253, 869},
        {nullptr, nullptr, nullptr, "pl_PL.UTF-8", 1250, 852},
        {nullptr, nullptr, nullptr, "cs_CZ", 1250, 852},
        {nullptr, nullptr, nullptr, "sk_SK", 1250, 852},
        {nullptr, nullptr, nullptr, "hu_HU", 1250, 852},
        {nullptr, nullptr, nullptr, "sl_SI", 1250, 852},
        {nullptr, nullptr, nullptr, "hr_HR", 1250, 852},
        {nullptr, nullptr, nullptr, "ro_RO", 1250, 852},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", 1252, 850},
        {nullptr, nullptr, nullptr, "C.UTF-8", 1252, 850},
        {nullptr, nullptr, nullptr, nullptr, 1252, 850},
        // "ru" is no prefix of "rus..." or of Romanian.
        {nullptr, nullptr, nullptr, "rue_UA", 1252, 850},
        {nullptr, "el_GR.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8", 1253, 869},
        {nullptr, "", "pl_PL.UTF-8", "ru_RU.UTF-8", 1250, 852},
        {nullptr, "", "", "ru_RU.UTF-8", 1251, 866},
        {"1251,866", nullptr, nullptr, "de_DE.UTF-8", 1251, 866},
        {"1253", nullptr, nullptr, "de_DE.UTF-8", 1253, 869},
        {" 1250 , 852 ", nullptr, nullptr, "ru_RU.UTF-8", 1250, 852},
        {"1252,437", "ru_RU.UTF-8", nullptr, nullptr, 1252, 437},
        // Pages that cannot be: the locale's.
        {"1254,857", nullptr, nullptr, "ru_RU.UTF-8", 1251, 866},
        {"850,1252", nullptr, nullptr, "el_GR", 1253, 869},
        {"Cyrillic", nullptr, nullptr, "pl_PL", 1250, 852},
    };
    for (const Case& c : cases) {
        const SystemCodePages pages = SystemCodePagesOf(c.named, c.lcAll, c.lcCtype, c.lang);
        EXPECT_EQ(pages.ansi, c.ansi) << (c.named ? c.named : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
                                      << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(pages.oem, c.oem) << (c.named ? c.named : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// The program starts with the pages the environment names, and a reset
// gives them back after a change.
TEST(CodePage, AResetGivesTheSystemsPagesBack)
{
    const char* before = std::getenv("PNF_CODE_PAGES");
    const std::string kept = before ? before : "";
    setenv("PNF_CODE_PAGES", "1251,866", 1);
    ResetProcessState();
    EXPECT_EQ(GetAnsiCodePage(), 1251);
    EXPECT_EQ(GetOemCodePage(), 866);
    EXPECT_EQ(AnsiToOem("\xC4").str(), "\x84") << "Cyrillic capital De";
    ASSERT_TRUE(SetAnsiCodePage(1250));
    before ? setenv("PNF_CODE_PAGES", kept.c_str(), 1) : unsetenv("PNF_CODE_PAGES");
    ResetProcessState();
    EXPECT_EQ(GetAnsiCodePage(), 1252);
    EXPECT_EQ(GetOemCodePage(), 850);
}

// An 8-bit text of the OEM page holds a character both pages have.
TEST(CodePage, AnOemTextHoldsWhatBothPagesHave)
{
    EXPECT_TRUE(IsOemTextCharacter(u'A'));
    EXPECT_TRUE(IsOemTextCharacter(u'ä'));
    EXPECT_FALSE(IsOemTextCharacter(u'€')) << "in 1252, not in 850";
    EXPECT_FALSE(IsOemTextCharacter(u'д'));
    // A text, and a page alone.
    EXPECT_TRUE(IsOemText(u"Grüße"));
    EXPECT_FALSE(IsOemText(u"cœur"));
    EXPECT_TRUE(CodePageHasText(1252, u"Vitesse – cœur €"));
    EXPECT_FALSE(CodePageHasText(850, u"cœur"));
    EXPECT_FALSE(CodePageHasText(1252, u"\U0001F600")) << "no page has a surrogate";
    EXPECT_EQ(WideToOemText(u"Vitesse – cœur €"), CString("Vitesse ? c?ur ?"));
    EXPECT_EQ(WideToOemText(u"Grüße"), AnsiToOem("Gr\xFC\xDF"
                                                 "e"));
    ASSERT_TRUE(SetAnsiCodePage(1251));
    ASSERT_TRUE(SetOemCodePage(866));
    EXPECT_TRUE(IsOemTextCharacter(u'д'));
    EXPECT_FALSE(IsOemTextCharacter(u'ä'));
    EXPECT_FALSE(IsOemTextCharacter(u'€')) << "in 1251, not in 866";
    ResetProcessState();
}

// A terminal text of a German system (page 850) edited under the Greek
// pages: "ö" shows as '?'. The letters an edit leaves keep their bytes,
// wherever the edits were; what was typed is converted, a '?' too.
TEST(CodePage, AnEditOfAnotherSystemsTextKeepsTheBytesItLeft)
{
    ASSERT_TRUE(SetAnsiCodePage(1253));
    ASSERT_TRUE(SetOemCodePage(869));
    const std::string original = "F\x81llstand \x94l \xE1"; // "Füllstand öl ß" in page 850
    const std::string shown = OemToAnsi(original).str();
    ASSERT_EQ(shown[10], '?') << "the Greek pages lack the letter";
    ASSERT_NE(AnsiToOem(shown).str(), original) << "so a plain conversion loses it";
    struct Case {
        std::string edited;
        std::string kept;
    };
    const Case cases[] = {
        {shown + "X", original + "X"},
        {"X" + shown, "X" + original},
        {"f" + shown.substr(1, 11) + "-" + shown.substr(12), "f" + original.substr(1, 11) + "-" + original.substr(12)},
        {shown.substr(0, 10) + shown.substr(11), original.substr(0, 10) + original.substr(11)},
        {"?" + shown.substr(0, 10) + shown.substr(11), "?" + original.substr(0, 10) + original.substr(11)},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiToOemKeeping(c.edited, original).str(), c.kept) << c.edited;
    ResetProcessState();
}

TEST(CodePage, AnEscapedLetterOfAFileNameIsOneCharacter)
{
    const CString name = FileNameFromUtf8("a图\xF0\x9F\x98\x80"
                                          "b");
    const std::vector<int> starts = FileNameCharacterStarts(name.view());
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts, (std::vector<int>{0, 1, 6, 16}));
    EXPECT_EQ(name[starts[3]], 'b');
}

} // namespace
