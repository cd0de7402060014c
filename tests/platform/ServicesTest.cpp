/*
 * Exercises the base services through their public calls: string editing and formatting, message
 * boxes, the clock and the table of texts. Several tests change state that the whole process
 * shares, such as the locale, the clock or the loaded translation, and put it back at their end,
 * because later tests read the same state. The files made on the way lie in the temporary
 * directory under names with the process id, so two runs at once do not meet.
 */
#include "platform/base/CLocale.h"
#include "platform/base/Clock.h"
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(CString, EditingAndSearching)
{
    // The 17 characters have the indices 0 to 16: the colon is at 11, "D1" begins at 13 and the
    // last '0' is at 16.
    CString s("Controller2: D100");
    EXPECT_EQ(s.Left(10), CString("Controller"));
    EXPECT_EQ(s.Right(4), CString("D100"));
    EXPECT_EQ(s.Mid(12), CString(" D100"));
    // A negative count and a start behind the end both give an empty text.
    EXPECT_EQ(s.Left(-1), CString(""));
    EXPECT_EQ(s.Mid(99), CString(""));
    EXPECT_EQ(s.Find(':'), 11);
    EXPECT_EQ(s.Find("D1"), 13);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.ReverseFind('0'), 16);
    EXPECT_EQ(CString("ab\xC4").MakeUpper(), CString("AB\xC4"));
    EXPECT_EQ(CString("ABC").CompareNoCase("abd"), -1);
    EXPECT_EQ(CString("  x \t").Trim(), CString("x"));
    CString d("abcdef");
    // Two characters from index 1 go, which leaves "adef"; the X in front makes "Xadef".
    d.Delete(1, 2);
    d.Insert(0, 'X');
    EXPECT_EQ(d, CString("Xadef"));
    EXPECT_EQ(d.Replace("de", ""), 1);
    EXPECT_EQ(d, CString("Xaf"));
    char* b = d.GetBuffer(10);
    // The zero ends the text at length 1, and ReleaseBuffer without a length takes over what
    // stands before it.
    b[1] = 0;
    d.ReleaseBuffer();
    EXPECT_EQ(d, CString("X"));
}

// A locale with a decimal comma, made for the test (no system locale needed):
// the POSIX locale but for its numbers, which compiles in a fraction of a
// second where a full national locale takes many.
std::string commaLocaleDir()
{
    // The static is initialised once per process, so localedef runs a single time and later calls
    // get the same path, even for removing the directory.
    static const std::string dir = [] {
        std::string d =
            (std::filesystem::temp_directory_path() / ("pnf-locale-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        {
            // The block closes the stream, so the source is written out whole before localedef
            // reads it.
            std::ofstream source(d + "/comma.src");
            for (const char* category : {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES"})
                source << category << "\ncopy \"POSIX\"\nEND " << category << "\n";
            source << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n";
        }
        // -c: the categories left out are only warned about.
        std::string cmd = "localedef -c -i " + d + "/comma.src -f ANSI_X3.4-1968 " + d + "/comma >/dev/null 2>&1";
        (void)std::system(cmd.c_str());
        // The file made decides, not the exit status. An empty path means that there is no locale
        // to test with.
        return std::filesystem::exists(d + "/comma/LC_NUMERIC") ? d : std::string();
    }();
    return dir;
}

bool setCommaNumbers()
{
    const std::string& dir = commaLocaleDir();
    if (dir.empty())
        return false;
    // glibc looks for the name "comma" in LOCPATH at the setlocale call, so the variable has to be
    // set first.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "comma") != nullptr;
}

TEST(CString, FormattingIgnoresTheProcessLocale)
{
    if (!setCommaNumbers())
        GTEST_SKIP() << "localedef could not make a locale with a decimal comma";
    // The C library's own output must show the comma; otherwise the checks below would pass
    // without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the test locale is not in effect";
    CString s;
    s.Format("%G|%.2f|%d", 0.1, 1.5, -3);
    EXPECT_EQ(s, CString("0.1|1.50|-3"));
    EXPECT_DOUBLE_EQ(CAtoF("2.5"), 2.5);
    double d = 0;
    EXPECT_EQ(CSScanF("3.25", "%lf", &d), 1);
    EXPECT_DOUBLE_EQ(d, 3.25);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(commaLocaleDir());
}

TEST(MessageBoxes, ScriptedAnswersAndUnexpectedQuestions)
{
    {
        ScriptedUser user;
        user.Answer(IDNO);
        EXPECT_EQ(AfxMessageBox("Save in the new version?", MB_YESNO | MB_ICONQUESTION), IDNO);
        ASSERT_EQ(user.Shown().size(), 1u);
        EXPECT_EQ(user.Shown()[0].text, CString("Save in the new version?"));
    }
    // The failure is expected here: the macro catches it and compares its text, so this test
    // itself passes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            AfxMessageBox("Nobody expects this", MB_YESNO);
        },
        "unexpected message box");
    EXPECT_EQ(DefaultMessageBoxAnswer(MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
}

TEST(FakeTime, SleepAndPumpAdvanceTheInstalledClock)
{
    uint64_t before;
    {
        FakeClock clock;
        before = GetTickCount64();
        PlatformSleep(5000);
        clock.SetPumpStep(10);
        PumpMessages();
        // 5000 from the sleep and 10 from the one pump make 5010.
        EXPECT_EQ(GetTickCount64() - before, 5010u);
    }
    // The real clock is back: its ticks are not the fake ones.
    EXPECT_NE(GetTickCount64(), before + 5010);
}

TEST(ResourceStrings, EveryNumberHoldsItsOwnText)
{
    EXPECT_TRUE(DuplicateBuiltinStringIds().empty()) << "a string number is defined twice in resources/strings";
    std::ifstream in(std::string(PNF_FIXTURE_DIR) + "/strings/numbered-texts.str", std::ios::binary);
    ASSERT_TRUE(in);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> bad;
    auto numbered = ParseStringTable(text, &bad);
    ASSERT_TRUE(bad.empty());
    ASSERT_GT(numbered.size(), 500u);
    // Counts the texts really compared, since numbers the program lacks are passed over and the
    // loop could otherwise check nothing.
    int checked = 0;
    for (const auto& [id, expected] : numbered) {
        if (!HasResString(id))
            continue;
        ++checked;
        EXPECT_EQ(std::string(LoadResString(id)), expected) << "string " << id;
    }
    EXPECT_GT(checked, 0);
}

TEST(ResourceStrings, TableFormAndTranslation)
{
    std::vector<int> bad;
    auto entries = ParseStringTable("# comment\n100\tOne\\ttab\\n\r\n\n101\t\nx\tbad\n102\tA \\\\ B", &bad);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<unsigned, std::string>{100, "One\ttab\n"}));
    EXPECT_EQ(entries[1].second, "");
    EXPECT_EQ(entries[2].second, "A \\ B");
    EXPECT_EQ(bad, std::vector<int>{5});

    // A name between the number and the tab is for the code; the parser
    // skips it, and refuses anything that is not one name.
    bad.clear();
    entries = ParseStringTable("103 IDS_NAMED_2\tNamed\n104 ids_lower\tx\n105 \tx\n106  IDS_TWO\tx\n"
                               "107 IDS_A B\tx\n108 2IDS\tx\n109IDS_GLUED\tx\n110 IDS_END",
                               &bad);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (std::pair<unsigned, std::string>{103, "Named"}));
    EXPECT_EQ(bad, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));

    EXPECT_TRUE(DuplicateBuiltinStringIds().empty()) << "a string number is defined twice in resources/strings";
    EXPECT_EQ(LoadResString(999999), CString(""));

    auto path = std::filesystem::temp_directory_path() / ("pnf-strings-" + std::to_string(::getpid()));
    std::ofstream(path) << "999999\tÜbersetzt\n";
    ASSERT_TRUE(LoadTranslatedStringTable(path.c_str()));
    // The UTF-8 text comes back in the 8-bit page. The literal is split because \xDC would take
    // the following "be" as hex digits.
    EXPECT_EQ(LoadResString(999999), CString("\xDC"
                                             "bersetzt"));
    // Four bytes hold three characters and the closing zero.
    char buf[4];
    LoadResStringBuf(buf, 999999, sizeof buf);
    EXPECT_STREQ(buf, "\xDC"
                      "be");
    ResetStringTable();
    EXPECT_EQ(LoadResString(999999), CString(""));
    EXPECT_FALSE(LoadTranslatedStringTable("/nonexistent/table"));
    std::filesystem::remove(path);
}

TEST(ResourceStrings, ATranslationIsTakenOnlyWithTheOwnTextsConversions)
{
    // 14480: "Line %d: '%s' does not belong in text block %d; ..."
    const CString own = LoadResString(14480);
    ASSERT_NE(own.Find("%s"), -1);
    struct Case {
        const char* translated;
        bool taken;
    };
    // Width, flags and %% may differ from the own text; the kind, number and order of the
    // arguments may not.
    const Case cases[] = {
        {"Zeile %d: '%s' gehört nicht in Textblock %d.", true},
        {"Zeile %5d: '%-10s' (100%%) Block %d", true},
        {"Zeile %d: '%s' Block %d %s", false}, // one argument more
        {"Zeile %d: Block %d", false},         // one fewer
        {"Zeile %s: '%d' Block %d", false},    // in another order
        {"Zeile %d: '%n' Block %d", false},
        {"Zeile %ld: '%s' Block %d", false},
        {"Zeile %*d: '%s' Block %d", false},
        {"Zeile %d: '%s' Block %d 100%", false}, // a '%' that begins nothing
    };
    auto path = std::filesystem::temp_directory_path() / ("pnf-strings-format-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        std::ofstream(path) << "14480\t" << c.translated << "\n999998\tOhne %d\n";
        ASSERT_TRUE(LoadTranslatedStringTable(path.c_str()));
        EXPECT_EQ(LoadResString(14480) != own, c.taken) << c.translated;
        // A text the program does not have takes no arguments.
        EXPECT_EQ(LoadResString(999998), CString(""));
        // Without this a translation taken in one round could make the next, refused one look
        // taken.
        ResetStringTable();
    }
    std::filesystem::remove(path);
}

} // namespace
