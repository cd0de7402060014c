// The driver choice for controller 1 and 2 over real driver libraries in a
// driver folder, and the terminal choice by name and version.
#include "drivers/DriverManager.h"
#include "platform/base/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSelectPLC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The terminal accepts every selection; its ports and whether it takes
// loadable drivers are the test's. No model has its id, so the driver scan
// filters by no family.
class SelectDriverTerminal : public TestTerminal {
public:
    SelectDriverTerminal() { modelId = 9999; }
    // Serves as a set of port kinds that a test can replace before it opens a dialog.
    std::set<int> kinds{2, 3};
    int download = 0;
    int IsPortKindAvailable(int kind) override { return kinds.count(kind) ? 1 : 0; }
    int SupportsDriverDownload() const override { return download; }
    // Takes any selection, so whatever is missing from a list was left out by the port kinds, the
    // interface version or the slot.
    int AcceptsStoredDriver(const DriverSelection&) const override { return 1; }
};

// Copies the entries into standard strings, which can be compared with a literal vector and are
// printed readably when a check fails.
std::vector<std::string> SelectDriverTexts(CWnd* d, int id)
{
    std::vector<std::string> texts;
    for (const CString& t : ListTexts(d, id))
        texts.emplace_back(t);
    return texts;
}

TEST(SelectDriverResources, EachSupportedPortKindGivesItsCode)
{
    struct Case {
        std::set<int> kinds;
        std::vector<uint16_t> codes;
    };
    // The codes do not simply follow the kinds: 10 gives 10 but 11 gives 9, and 12, 13 and 14
    // share code 11, which is listed once. The result is ascending, as {3, 11, 13} giving {2, 9,
    // 11} shows.
    const Case cases[] = {
        {{2, 3}, {1, 2}},     {{4, 5, 6}, {3, 4, 5}}, {{7, 8, 9}, {6, 7, 8}},    {{10}, {10}}, {{11}, {9}},
        {{12, 13, 14}, {11}}, {{14}, {11}},           {{3, 11, 13}, {2, 9, 11}}, {{}, {}},
    };
    for (const Case& c : cases) {
        SelectDriverTerminal terminal;
        terminal.kinds = c.kinds;
        EXPECT_EQ(CDiaSelectPLC::BuildResourceCodes(terminal), c.codes) << c.kinds.size();
    }
}

class SelectDriverDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        std::string tmpl = (fs::temp_directory_path() / "pnf-select-driver-XXXXXX").string();
        // mkdtemp() replaces the six X in place, so it needs the writable buffer of the string,
        // and the path may be taken from it only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // Two libraries of one brand: the complete test driver and one that
        // does not say which terminal families it serves.
        fs::copy_file(TestDriverPath(), dir_ / "testdrv.so");
        fs::copy_file(TestDriverWithoutOptionalExportsPath(), dir_ / "testdrv_nooptional.so");
        // The driver folder is found through the "Dir" value of this key. The key stays open in
        // the fixture so that TearDown() can delete the value.
        ASSERT_TRUE(key_.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
        key_.SetStringValue("Dir", dir_.string().c_str());
        // Comes after the libraries and the value are in place, so that the next scan sees them
        // instead of an earlier result.
        InvalidateDriverCache();
    }
    void TearDown() override
    {
        key_.DeleteValue("Dir");
        // Drops the scanned drivers before their folder goes, or the next user of the cache would
        // get entries for deleted files.
        InvalidateDriverCache();
        // With an error code remove_all() does not throw when a file cannot be deleted.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    CRegKey key_;
    // The dialogs get a pointer to this terminal, so it has to outlive them; tests change it
    // before they construct one.
    SelectDriverTerminal terminal_;
};

TEST_F(SelectDriverDialogTest, OneBrandRowAndTheCurrentChoiceSelectedAgain)
{
    // A selection holds identifiers, not the texts on screen: "Test Serial" is listed as "Test
    // Serial Protocol" and "TS-2" as "TS Two".
    const DriverSelection current("testdrv", "Test Serial", "TS-2");
    ScriptedDialogs dialogs;
    // The script has to be queued before DoModal(), which blocks until the dialog is closed. The
    // steps run while it is open, then IDOK is the answer.
    dialogs.Expect(CDiaSelectPLC::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Select driver for controller 1");
        EXPECT_EQ(SelectDriverTexts(&d, CDiaSelectPLC::IDC_BRAND), std::vector<std::string>{"TESTLINK"});
        // The protocols of both libraries, sorted.
        EXPECT_EQ(
            SelectDriverTexts(&d, CDiaSelectPLC::IDC_PROTOCOL),
            (std::vector<std::string>{"Test Network", "Test Network", "Test Serial Protocol", "Test Serial Protocol"}));
        EXPECT_EQ(SelectDriverTexts(&d, CDiaSelectPLC::IDC_MODEL),
                  (std::vector<std::string>{"TS One", "TS Three", "TS Two"}));
        auto* models = static_cast<CListBox*>(d.GetDlgItem(CDiaSelectPLC::IDC_MODEL));
        // The models are sorted by text, so "TS Three" comes before "TS Two" and the current TS-2
        // is row 2.
        EXPECT_EQ(models->GetCurSel(), 2) << "the current model";
        EXPECT_FALSE(d.GetDlgItem(CDiaSelectPLC::IDC_SHOW_ALL)->IsWindowEnabled())
            << "the main edition does not filter the list";
        // Saves a picture of the dialog when the environment names a folder; otherwise the test
        // runs without it.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/select-driver.png");
        ClickListItem(&d, CDiaSelectPLC::IDC_MODEL, 0);
    });
    // The arguments after the terminal are the choices for controller 1 and controller 2, then the
    // controller being edited.
    CDiaSelectPLC dialog(&terminal_, current, DriverSelection(), 1);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSelection(), DriverSelection("testdrv", "Test Serial", "TS-1"));
    EXPECT_EQ(std::string(dialog.GetDescription()), "TS One");

    // A driver that is not there: the first entries are selected.
    dialogs.Expect(CDiaSelectPLC::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CDiaSelectPLC::IDC_PROTOCOL))->GetCurSel(), 0);
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CDiaSelectPLC::IDC_MODEL))->GetCurSel(), 0);
    });
    // No library is called "gone", although its protocol and model exist in the test driver. A
    // match on those two alone is not enough to select TS-2 again.
    CDiaSelectPLC missing(&terminal_, DriverSelection("gone", "Test Serial", "TS-2"), DriverSelection(), 1);
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    // The lists showed their first entries as selected, but that preselection reaches the result
    // only through OK.
    EXPECT_EQ(missing.GetSelection(), DriverSelection("gone", "Test Serial", "TS-2")) << "Cancel keeps it";
}

TEST_F(SelectDriverDialogTest, InterfaceVersionsCountOnlyWhereDriversAreLoaded)
{
    // The serial protocol needs interface 2 in 3..4; the terminal offers 1..1.
    for (int download : {0, 1}) {
        terminal_.download = download;
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSelectPLC::IDD, IDCANCEL, [download](CDialog& d) {
            const auto protocols = SelectDriverTexts(&d, CDiaSelectPLC::IDC_PROTOCOL);
            const bool serial =
                std::find(protocols.begin(), protocols.end(), "Test Serial Protocol") != protocols.end();
            // With download 0 the version is not compared and the protocol is listed; with 1 it is
            // compared, does not fit and the protocol disappears.
            EXPECT_EQ(serial, download == 0) << download;
            // The network protocol stays in both runs, which shows that the filter works per
            // protocol and does not drop the library.
            EXPECT_NE(std::find(protocols.begin(), protocols.end(), "Test Network"), protocols.end());
        });
        CDiaSelectPLC dialog(&terminal_, DriverSelection(), DriverSelection(), 1);
        dialog.DoModal();
    }
}

TEST_F(SelectDriverDialogTest, ControllerTwoOffersNoneFirstAndOnlySecondSlotDrivers)
{
    const DriverSelection second("testdrv", "Test Net", "TN-1");
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSelectPLC::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Select driver for controller 2");
        EXPECT_EQ(SelectDriverTexts(&d, CDiaSelectPLC::IDC_BRAND), (std::vector<std::string>{"<None>", "TESTLINK"}));
        // "<None>" takes row 0, so the brand of the current driver is row 1.
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CDiaSelectPLC::IDC_BRAND))->GetCurSel(), 1);
        // The library that does not answer for the second slot is left out.
        EXPECT_EQ(SelectDriverTexts(&d, CDiaSelectPLC::IDC_PROTOCOL),
                  (std::vector<std::string>{"Test Network", "Test Serial Protocol"}));
        // "Test Net" is the current protocol and sorts before the serial one.
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CDiaSelectPLC::IDC_PROTOCOL))->GetCurSel(), 0);
        // Choosing "<None>" empties the dependent lists, and OK then returns an empty selection.
        // For controller 1 an empty choice is not accepted.
        ClickListItem(&d, CDiaSelectPLC::IDC_BRAND, 0);
        EXPECT_TRUE(SelectDriverTexts(&d, CDiaSelectPLC::IDC_PROTOCOL).empty());
        EXPECT_TRUE(SelectDriverTexts(&d, CDiaSelectPLC::IDC_MODEL).empty());
    });
    CDiaSelectPLC dialog(&terminal_, DriverSelection("testdrv", "Test Serial", "TS-1"), second, 2);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.GetSelection().IsEmpty());
    EXPECT_TRUE(dialog.GetDescription().IsEmpty());
}

TEST_F(SelectDriverDialogTest, WithoutAUsableDriverOkDoesNothingAndADoubleClickChooses)
{
    terminal_.kinds = {}; // no port the drivers can run on
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSelectPLC::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_TRUE(SelectDriverTexts(&d, CDiaSelectPLC::IDC_BRAND).empty());
        // Pressed inside the script to observe that the dialog stays open; the scripted IDCANCEL
        // then closes it.
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded()) << "nothing chosen";
    });
    CDiaSelectPLC dialog(&terminal_, DriverSelection(), DriverSelection(), 1);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);

    // One usable port kind is enough for models to appear again.
    terminal_.kinds = {3};
    dialogs.Expect(CDiaSelectPLC::IDD, IDCANCEL, [](CDialog& d) {
        // The last argument makes it a double click. It ends the dialog with IDOK at once, so
        // DoModal() returns that and not the scripted IDCANCEL.
        ClickListItem(&d, CDiaSelectPLC::IDC_MODEL, 0, true);
        EXPECT_TRUE(d.IsEnded()) << "a double click is OK";
    });
    CDiaSelectPLC chosen(&terminal_, DriverSelection(), DriverSelection(), 1);
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_FALSE(chosen.GetSelection().IsEmpty());
}

TEST(SelectTerminalDialog, TerminalsOnceWithTheirVersions)
{
    ASSERT_TRUE(InitWidgetLayer());
    // The combo box below needs a parent window, and this dialog is created without being run.
    CDialog host;
    ASSERT_TRUE(host.Create(CDialogSelectTerminal::IDD));
    // Any combo box of the layer serves as the list of names.
    CComboBox names;
    // Created without a sorting style, so the names keep the order in which they are added, which
    // the first check in the script relies on.
    ASSERT_TRUE(names.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 20), &host, 4242));
    for (const char* name : {"VOX K700 400", "VOX K700 110", "K50 100"})
        names.AddString(name);

    ScriptedDialogs dialogs;
    dialogs.Expect(CDialogSelectTerminal::IDD, IDOK, [](CDialog& d) {
        // Each name is split before its last word, and the two K700 entries fold into one row.
        EXPECT_EQ(SelectDriverTexts(&d, CDialogSelectTerminal::IDC_TERMINAL),
                  (std::vector<std::string>{"VOX K700", "K50"}))
            << "in the order of the names";
        // The versions are sorted although 400 was added first. They keep the leading blank, so
        // that name and version joined give the full text again.
        EXPECT_EQ(SelectDriverTexts(&d, CDialogSelectTerminal::IDC_VERSION),
                  (std::vector<std::string>{" 110", " 400"}));
        EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(CDialogSelectTerminal::IDC_VERSION))->GetCurSel(), 0);
        // A change of terminal refills the versions. Going back to row 0 refills them once more,
        // so version row 1 is " 400".
        ClickListItem(&d, CDialogSelectTerminal::IDC_TERMINAL, 1);
        EXPECT_EQ(SelectDriverTexts(&d, CDialogSelectTerminal::IDC_VERSION), std::vector<std::string>{" 100"});
        ClickListItem(&d, CDialogSelectTerminal::IDC_TERMINAL, 0);
        ClickListItem(&d, CDialogSelectTerminal::IDC_VERSION, 1);
    });
    CDialogSelectTerminal select;
    select.SetChoices(&names, "VOX K700 110");
    ASSERT_EQ(select.DoModal(), IDOK);
    EXPECT_EQ(std::string(select.GetText()), "VOX K700 400");

    dialogs.Expect(CDialogSelectTerminal::IDD, IDCANCEL);
    CDialogSelectTerminal cancelled;
    // The current text is the result until OK replaces it, so a cancelled dialog returns what was
    // passed in.
    cancelled.SetChoices(&names, "K50 100");
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(std::string(cancelled.GetText()), "K50 100");
}

} // namespace
