// The drivers' dialogs: the configuration sheets with their settings,
// telegram and About pages, the help of the sheet, and the FX driver's
// device entry dialog.

#include "platform/base/Help.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "tests/driverdlls/LoadedDriver.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A sheet has no template of its own.
constexpr UINT kSheet = 0;

// The dialog runs inside this call, so its script must be queued with ScriptedDialogs::Expect
// beforehand. The tests get 1 after OK and after Cancel alike; whether anything was stored shows
// only in Transaction.
int16_t configure(const LoadedDriver& d) { return d.Fn<ld_Configure_fn>("ld_Configure")(d.h, 0, nullptr, nullptr); }

// Scripts are handed a plain CDialog; the cast gives access to the pages and also checks that the
// driver really opened a sheet.
CPropertySheet& sheetOf(CDialog& dialog)
{
    auto* sheet = dynamic_cast<CPropertySheet*>(&dialog);
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

// The sheet refuses to change pages while the current one holds a value outside its range, so a
// script must correct such a value before it calls this.
CPropertyPage& activate(CPropertySheet& sheet, int index)
{
    EXPECT_TRUE(sheet.SetActivePage(index));
    return *sheet.GetActivePage();
}

// A missing control is reported as a failure and then read as empty text. A check for an empty
// field therefore cannot pass unnoticed when the field does not exist.
std::string text(CWnd& parent, int id)
{
    CWnd* w = parent.GetDlgItem(id);
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w ? std::string(w->GetWindowText().view()) : std::string();
}

// A missing control counts as disabled, but the failed expectation still marks the test, so
// EXPECT_FALSE on the result does not hide it.
bool enabled(CWnd& parent, int id)
{
    CWnd* w = parent.GetDlgItem(id);
    EXPECT_NE(w, nullptr) << "no control " << id;
    return w && w->IsWindowEnabled();
}

// Without the control the answer stays {-1, -1}, which matches none of the ranges expected below.
std::pair<int, int> spinRange(CWnd& parent, int id)
{
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(parent.GetDlgItem(id));
    EXPECT_NE(spin, nullptr) << "no up-down control " << id;
    int lower = -1, upper = -1;
    if (spin)
        spin->GetRange32(lower, upper);
    return {lower, upper};
}

void click(CWnd& parent, int id)
{
    auto* button = dynamic_cast<CButton*>(parent.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    button->Click();
}

TEST(DriverConfigSheet, ServolinkShowsThreePagesWithTheirValuesAndRanges)
{
    LoadedDriver d(PNF_SERVOLINK);
    ScriptedDialogs dialogs;
    // Expect only queues the script. It runs when configure opens the sheet further down, and the
    // sheet is then closed with the button named here.
    dialogs.Expect(kSheet, IDCANCEL, [](CDialog& dialog) {
        CPropertySheet& sheet = sheetOf(dialog);
        EXPECT_EQ(sheet.GetWindowText(), "Driver configuration");
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetPage(0)->GetCaption(), "&Settings");
        EXPECT_EQ(sheet.GetPage(1)->GetCaption(), "Advanced");
        EXPECT_EQ(sheet.GetPage(2)->GetCaption(), "About");

        CPropertyPage& settings = activate(sheet, 0);
        EXPECT_EQ(text(settings, 1004), "0");
        // Control 1005 is the up-down control that belongs to the edit 1004; the other ranges are
        // read from such partners too.
        EXPECT_EQ(spinRange(settings, 1005), std::make_pair(0, 63));
        EXPECT_EQ(text(settings, 1008), "5000");
        EXPECT_EQ(spinRange(settings, 1009), std::make_pair(100, 10000));

        CPropertyPage& telegram = activate(sheet, 1);
        // The interval is neither loaded nor editable here.
        EXPECT_EQ(text(telegram, 27000), "");
        // The Ethernet driver uses the same page with 27000 enabled, so the state of these
        // controls depends on the driver.
        for (int id : {27000, 27001, 27007, 27008})
            EXPECT_FALSE(enabled(telegram, id)) << id;
        // These three fields are stored as LowPoll, Timeout and Retries, as the OK test shows.
        EXPECT_EQ(text(telegram, 27002), "10");
        EXPECT_EQ(text(telegram, 27023), "2000");
        EXPECT_EQ(text(telegram, 27005), "3");
        EXPECT_EQ(spinRange(telegram, 27003), std::make_pair(0, 600));
        EXPECT_EQ(spinRange(telegram, 27004), std::make_pair(0, 10000));
        EXPECT_EQ(spinRange(telegram, 27006), std::make_pair(1, 10));
    });
    EXPECT_EQ(configure(d), 1);
}

TEST(DriverConfigSheet, OkStoresBothPagesAfterTheRangeChecksAndCancelStoresNothing)
{
    LoadedDriver d(PNF_SERVOLINK);
    // The record's text is taken before the sheet opens, so that it can be compared after Cancel.
    const std::string before = d.Transaction();
    ScriptedUser user;
    user.TolerateMessages();
    ScriptedDialogs dialogs;
    // Cancel: nothing of what was typed reaches the record.
    dialogs.Expect(kSheet, IDCANCEL, [](CDialog& dialog) {
        CPropertySheet& sheet = sheetOf(dialog);
        // One value is changed on each page, so a page that stored on its own would show in the
        // record.
        TypeInto(&activate(sheet, 0), 1004, "9");
        TypeInto(&activate(sheet, 1), 27023, "3000");
    });
    EXPECT_EQ(configure(d), 1);
    EXPECT_EQ(d.Transaction(), before);

    dialogs.Expect(kSheet, IDOK, [&](CDialog& dialog) {
        CPropertySheet& sheet = sheetOf(dialog);
        CPropertyPage& settings = activate(sheet, 0);
        // A value outside its range keeps the page with the platform's
        // message, whether the user leaves the page or presses OK.
        TypeInto(&settings, 1008, "64");
        // 64 is below the lower limit of 100. This attempt to leave the page raises the first
        // message, and OK then raises the second.
        EXPECT_FALSE(sheet.SetActivePage(1));
        sheet.PressButton(IDOK);
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(sheet.GetActivePage(), &settings);
        // The count has to be certain before entry 1 is read.
        ASSERT_EQ(user.Shown().size(), 2u);
        EXPECT_STREQ(user.Shown()[1].text.c_str(), "Please enter an integer between 100 and 10000.");
        // 100 and 63 are themselves limits of their ranges, as 600 and 10 are on the next page,
        // which shows that limits are included.
        TypeInto(&settings, 1008, "100");
        TypeInto(&settings, 1004, "63");

        CPropertyPage& telegram = activate(sheet, 1);
        // 11 is just over the limit of 10, so OK is now held back by the second page.
        TypeInto(&telegram, 27005, "11");
        sheet.PressButton(IDOK);
        EXPECT_FALSE(sheet.IsEnded());
        TypeInto(&telegram, 27005, "10");
        TypeInto(&telegram, 27002, "600");
        TypeInto(&telegram, 27023, "3000");
    });
    EXPECT_EQ(configure(d), 1);
    // A single OK stores the values of both pages. Model is on neither of them and keeps its 0.
    EXPECT_EQ(d.Transaction(), "DefaultStation=63\nAlarmUpdateTime=100\nLowPoll=600\nTimeout=3000\nRetries=10\n"
                               "Model=0\n");
}

TEST(DriverConfigSheet, LanlinkTcpDisablesTheOwnPortAndItsIntervalEditsTheUpdateTime)
{
    LoadedDriver d(PNF_LANLINK);
    ScriptedDialogs dialogs;
    dialogs.Expect(kSheet, IDOK, [](CDialog& dialog) {
        CPropertySheet& sheet = sheetOf(dialog);
        CPropertyPage& settings = activate(sheet, 0);
        EXPECT_EQ(text(settings, 1012), "192.168.0.10");
        EXPECT_EQ(text(settings, 1013), "5001");
        EXPECT_EQ(text(settings, 1014), "6010");
        // Button 1016 is UDP, the protocol at the start, and 1017 is TCP.
        EXPECT_EQ(settings.IsDlgButtonChecked(1016), 1u);
        EXPECT_TRUE(enabled(settings, 1014));
        // The clicks go to TCP, back to UDP and to TCP again. This shows that the port field
        // follows in both directions, and it leaves TCP selected for OK.
        click(settings, 1017);
        EXPECT_FALSE(enabled(settings, 1014));
        click(settings, 1016);
        EXPECT_TRUE(enabled(settings, 1014));
        click(settings, 1017);
        TypeInto(&settings, 1012, "10.1.2.3");

        CPropertyPage& telegram = activate(sheet, 1);
        // Unlike in the servo driver, the interval can be edited here, and its 250 comes back as
        // UpdateTime.
        EXPECT_TRUE(enabled(telegram, 27000));
        EXPECT_EQ(text(telegram, 27000), "0");
        EXPECT_EQ(spinRange(telegram, 27001), std::make_pair(0, 1000));
        TypeInto(&telegram, 27000, "250");
    });
    EXPECT_EQ(configure(d), 1);
    // My_Port keeps its 6010 although its field was disabled when OK was pressed.
    EXPECT_EQ(d.Transaction(), "IP_Addr=10.1.2.3\nProtocol=1\nE71_Port=5001\nMy_Port=6010\nUpdateTime=250\n"
                               "LowPoll=10\nTimeout=2000\nRetries=3\n");
    uint32_t id = 0;
    // The driver's name follows the stored protocol: with the default settings it ends in UDP.
    EXPECT_EQ(d.DriverName(nullptr, &id), "QnA/Q-SERIES (E71) TCP");

    // Opened on TCP, the own port starts disabled.
    dialogs.Expect(kSheet, IDCANCEL,
                   [](CDialog& dialog) { EXPECT_FALSE(enabled(activate(sheetOf(dialog), 0), 1014)); });
    // No button is clicked this time, so the disabled field must come from the stored protocol
    // while the page is being set up.
    EXPECT_EQ(configure(d), 1);
}

// A null text demands that the control is absent, not merely blank. aboutPage also fixes the size
// of the sheet, because About is always the last page.
struct AboutCase {
    const char* path;
    int aboutPage;
    const char* description;
    const char* version;
    const char* rvnVersion;            // null: no such line shown
    const char* platform;              // null: no such control
    std::vector<std::string> protocol; // name, driver, version
};

TEST(DriverConfigSheet, AboutPageShowsTheLibraryAndEachProtocolsDriver)
{
    const AboutCase cases[] = {
        {PNF_SERVOLINK,
         2,
         "MR-J2 servo amplifier driver",
         "Version 3.10.13",
         "",
         "Driver platform 2",
         {"MR-J2-C-S100", "MRJ2", "3.10.13"}},
        {PNF_INVLINK,
         2,
         "FR-A inverter driver",
         "Version 3.10.4",
         "RVN version 3.10.4",
         nullptr,
         {"FR-A", "FR-A", "3.10.4"}},
        {PNF_LANLINK,
         2,
         "QnA/Q Ethernet module driver",
         "Version 3.07.4",
         "",
         "Driver platform 2",
         {"QnA/Q E71 Ethernet", "QnA/Q-SERIES (E71)", "3.07.4"}},
        {PNF_CPULINK,
         0,
         "FX CPU port driver",
         "Version 3.04.1",
         nullptr,
         nullptr,
         {"FX CPU Protocol", "FX-SERIES (CPU)", "3.04.1"}},
        {PNF_BUSLINK,
         0,
         "QnA/Q PROFIBUS DP driver",
         "Version 3.01.3",
         nullptr,
         nullptr,
         {"QnA Profibus DP", "QnA Profibus DP", "3.01.3"}},
    };
    for (const AboutCase& c : cases) {
        SCOPED_TRACE(c.path);
        LoadedDriver d(c.path);
        ScriptedDialogs dialogs;
        dialogs.Expect(kSheet, IDCANCEL, [&](CDialog& dialog) {
            CPropertySheet& sheet = sheetOf(dialog);
            // Index 2 means three pages, and index 0 means a sheet with nothing but About.
            ASSERT_EQ(sheet.GetPageCount(), c.aboutPage + 1);
            EXPECT_EQ(sheet.GetWindowText(), "Driver configuration");
            CPropertyPage& about = activate(sheet, c.aboutPage);
            EXPECT_EQ(about.GetCaption(), "About");
            EXPECT_EQ(text(about, 27018), c.description);
            EXPECT_EQ(text(about, 27019), c.version);
            if (c.rvnVersion)
                EXPECT_EQ(text(about, 27020), c.rvnVersion);
            else
                EXPECT_EQ(about.GetDlgItem(27020), nullptr);
            if (c.platform)
                EXPECT_EQ(text(about, 27024), c.platform);
            else
                EXPECT_EQ(about.GetDlgItem(27024), nullptr);
            // Number 1004 is a list here but an edit on the settings page. Control numbers are
            // unique only within a page, so lookups go through the page.
            auto* list = dynamic_cast<CListCtrl*>(about.GetDlgItem(1004));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->GetItemCount(), 1);
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(std::string(list->GetItemText(0, column).view()), c.protocol[size_t(column)]);
        });
        EXPECT_EQ(configure(d), 1);
    }
}

TEST(DriverConfigSheet, HelpOpensTheTopicOfTheActivePage)
{
    LoadedDriver d(PNF_SERVOLINK);
    std::vector<std::pair<std::string, uint32_t>> asked;
    // The handler refers to the local vector asked, so the previous handler must be put back
    // before the test ends. Answering true reports the topic as shown, which keeps the fallback to
    // the contents out of the list.
    HelpHandler previous = SetHelpHandler([&](const char* path, uint32_t context) {
        asked.emplace_back(path, context);
        return true;
    });
    ScriptedDialogs dialogs;
    dialogs.Expect(kSheet, IDCANCEL, [](CDialog& dialog) {
        CPropertySheet& sheet = sheetOf(dialog);
        for (int page = 0; page < 3; ++page) {
            activate(sheet, page);
            // Help leaves the sheet open, so one script can go through all three pages.
            sheet.PressButton(IDHELP);
        }
    });
    EXPECT_EQ(configure(d), 1);
    SetHelpHandler(previous);
    ASSERT_EQ(asked.size(), 3u);
    // The topic numbers do not follow the page order: the second page has 0x20008 and the last one
    // 0x20007.
    EXPECT_EQ(asked[0].second, 0x20001u);
    EXPECT_EQ(asked[1].second, 0x20008u);
    EXPECT_EQ(asked[2].second, 0x20007u);
    const std::string& path = asked[0].first;
    // Only the file name is compared, because the folder depends on where the library lies.
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole string.
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "servolink.chm");
}

TEST(DriverHelp, ATopicThatCannotBeShownFallsBackToTheContents)
{
    LoadedDriver d(PNF_SERVOLINK);
    std::vector<uint32_t> asked;
    HelpHandler previous = SetHelpHandler([&](const char*, uint32_t context) {
        asked.push_back(context);
        // Only context 0, the contents, counts as shown. The request for 0x20001 fails and makes
        // the driver ask again.
        return context == 0;
    });
    EXPECT_EQ(d.Fn<ld_ShowHelp_fn>("ld_ShowHelp")(d.h, 0x20001), 1);
    SetHelpHandler(previous);
    EXPECT_EQ(asked, (std::vector<uint32_t>{0x20001, 0}));
}

// ---- The FX device entry dialog ----------------------------------------------

constexpr UINT kFxDevice = 103;

// Like configure, this runs the dialog before it returns, so the script must be queued first. The
// address sets the dialog's starting state, and the chosen reference comes back in buffer.
int16_t ioEntry(const LoadedDriver& d, const char* address, char* buffer, uint16_t length)
{
    return d.Fn<ld_IOEntry_fn>("ld_IOEntry")(d.h, address, buffer, length, 0);
}

TEST(FxDeviceEntry, TheAddressPreselectsAndEachChangeRewritesTheReference)
{
    LoadedDriver d(PNF_CPULINK);
    ScriptedDialogs dialogs;
    dialogs.Expect(kFxDevice, IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "FX-device");
        // The buttons 1001 to 1004 stand for the letters D, T, C and R.
        EXPECT_EQ(dialog.IsDlgButtonChecked(1001), 1u);
        EXPECT_EQ(text(dialog, 1013), "100");
        EXPECT_EQ(text(dialog, 1016), "D100");
        // The reference can only be read; it changes through the buttons and the number field.
        EXPECT_EQ(dialog.GetDlgItem(1016)->GetStyle() & ES_READONLY, DWORD(ES_READONLY));
        // A new letter keeps the number, so D100 becomes T100.
        click(dialog, 1002);
        EXPECT_EQ(text(dialog, 1016), "T100");
    });
    char out[32] = {};
    EXPECT_EQ(ioEntry(d, "D100", out, sizeof out), 1);
    EXPECT_STREQ(out, "T100");

    dialogs.Expect(kFxDevice, IDOK, [](CDialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(1003), 1u);
        // Typing rewrites the reference at once, without a click. The small "c7" has already
        // selected the C button.
        TypeInto(&dialog, 1013, "42");
        EXPECT_EQ(text(dialog, 1016), "C42");
        click(dialog, 1004);
    });
    EXPECT_EQ(ioEntry(d, "c7", out, sizeof out), 1);
    // The 42 typed under C survives the change to R.
    EXPECT_STREQ(out, "R42");
}

TEST(FxDeviceEntry, ASmallBufferGivesMinus3AndCancelKeepsTheAddress)
{
    LoadedDriver d(PNF_CPULINK);
    ScriptedDialogs dialogs;
    dialogs.Expect(kFxDevice, IDOK, [](CDialog& dialog) { click(dialog, 1002); });
    char out[8];
    std::memset(out, 'x', sizeof out);
    // "T100" needs five bytes with its terminating zero, one more than the length passed, although
    // the array itself has eight.
    EXPECT_EQ(ioEntry(d, "D100", out, 4), 0);
    EXPECT_EQ(d.Error(), LD_ERR_BUFFER_TOO_SMALL);
    // All eight bytes are compared, which shows that not even a shortened text was written.
    EXPECT_EQ(std::string(out, sizeof out), "xxxxxxxx");

    dialogs.Expect(kFxDevice, IDCANCEL, [](CDialog& dialog) { click(dialog, 1002); });
    char kept[32] = {};
    // Cancel also answers 1 and fills the buffer, but with the address passed in; the click on T
    // has no effect.
    EXPECT_EQ(ioEntry(d, "D100", kept, sizeof kept), 1);
    EXPECT_STREQ(kept, "D100");
}

} // namespace
