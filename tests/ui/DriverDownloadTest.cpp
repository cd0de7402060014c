// The driver update as the running program offers it: from the Help menu,
// from a list on a disk and from a server of the test's own over HTTPS.
#include "drivers/DriverManager.h"
#include "drivers/DriverUpdate.h"
#include "drivers/ui/CDiaDriverDownloadWEB.h"
#include "platform/base/Download.h"
#include "platform/base/Registry.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "tests/support/CabinetWriter.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaProgressText.h"
#include "ui/setup/CInternetConnect.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ShellCommands.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drives the driver update end to end inside a running program: a menu entry is picked, scripted
// dialogs work the controls, and the outcome is read from list rows, message boxes and files on
// disk. The base fixture points the machine-wide driver folder at a scratch folder, so an install
// shows as changed bytes of testdrv.so. One derived fixture adds an HTTPS server over the scratch
// "site" folder, and a separate fixture opens a project to meet the refusal. Dialog expectations
// and message answers must be queued before the action that brings them up, because the modal
// loops run inside that action.
class DriverDownloadTest : public ::testing::Test {
protected:
    DriverDownloadTest() : scratch_("pnf-driverdownload") {}

    void SetUp() override
    {
        // Both folders must exist first, since copy_file does not create missing parents. The
        // site/drivers folder serves as the disk folder in one test and as the server's /drivers/
        // path in the others.
        fs::create_directories(scratch_.Path("installed"));
        fs::create_directories(scratch_.Path("site/drivers"));
        ASSERT_TRUE(key_.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
        // The result tells a missing value from an empty one; RestoreDir uses it to decide between
        // writing back and deleting.
        hadDir_ = key_.QueryStringValue("Dir", oldDir_);
        // Redirected before run_.Start(), so the program finds the scratch folder from its first
        // look at the setting.
        key_.SetStringValue("Dir", scratch_.Path("installed").c_str());
        // The old build of the driver is installed.
        fs::copy_file(OldTestDriverPath(), scratch_.Path("installed/testdrv.so"));
        // These bytes are both the payload of NewCabinet and the expected content of Installed()
        // after a successful install.
        newDriver_ = ScratchFolder::Slurp(TestDriverPath());
        ASSERT_TRUE(run_.Start());
        GetMainFrame()->ShowWindow(SW_SHOW);
    }
    // Google Test calls this even when an ASSERT in SetUp failed. The folder and certificate
    // settings are cleared for tests that never set them too, so the internet fixture needs no
    // TearDown of its own.
    void TearDown() override
    {
        RestoreDir();
        SetDownloadFolder(nullptr);
        SetDownloadCertificateFile(nullptr);
    }

    // "&Update terminal drivers" in the Help menu of the main frame, and
    // its entry, picked as the user does.
    void Pick(const char* entry)
    {
        CMainFrame* frame = GetMainFrame();
        CMenu* menu = frame->GetMenu();
        ASSERT_NE(menu, nullptr);
        CMenu* drivers = nullptr;
        // Looks at the entries of each top-level popup. The !drivers condition in both loops ends
        // the search at the first match, and the popup test skips top-level items that have no
        // submenu.
        for (int i = 0; i < menu->GetMenuItemCount() && !drivers; ++i) {
            CMenu* popup = menu->GetSubMenu(i);
            for (int j = 0; popup && j < popup->GetMenuItemCount() && !drivers; ++j) {
                CString text;
                popup->GetMenuString(UINT(j), text, MF_BYPOSITION);
                if (text == "&Update terminal drivers")
                    drivers = popup->GetSubMenu(j);
            }
        }
        // A failing ASSERT leaves Pick only, not the test that called it; the caller carries on
        // with its own expectations.
        ASSERT_NE(drivers, nullptr);
        // Refreshes the entries' states, as opening the popup would, so that the MF_GRAYED check
        // below reads a current state.
        frame->UpdateMenuCmdUI(drivers);
        for (int i = 0; i < drivers->GetMenuItemCount(); ++i) {
            CString text;
            drivers->GetMenuString(UINT(i), text, MF_BYPOSITION);
            if (text == entry) {
                ASSERT_FALSE(drivers->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED);
                // SendMessage returns only when the command has been handled, so the modal dialogs
                // and their scripted callbacks have run by then. The pump afterwards deals with
                // messages that were merely posted.
                frame->SendMessage(WM_COMMAND, drivers->GetMenuItemID(i));
                PumpWindowMessages();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << entry;
    }

    // Puts the setting back as it was found: a value that did not exist is deleted, not left
    // behind as an empty string.
    void RestoreDir()
    {
        if (hadDir_)
            key_.SetStringValue("Dir", oldDir_);
        else
            key_.DeleteValue("Dir");
    }

    // The machine-wide setting of the download folder (null: none).
    static void SetDownloadFolder(const char* url)
    {
        // A key separate from key_, because the download folder lies under a different path than
        // the "Dir" value.
        CRegKey key;
        ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverDownloadKeyPath()));
        if (url)
            key.SetStringValue("Folder", url);
        else
            key.DeleteValue("Folder");
    }

    // Reads the five cells of a row: name, description, offered version, installed version,
    // cabinet. The list file has no field for index 3; the program fills it in, so the tests watch
    // that cell to see whether an install took effect. The cast is unchecked, so pass only the
    // dialog expected under CDiaDriverDownloadWEB::IDD.
    static std::vector<std::string> Row(CDialog& d, int row)
    {
        auto& list = static_cast<CDiaDriverDownloadWEB&>(d).GetList();
        std::vector<std::string> cells;
        for (int c = 0; c < 5; ++c)
            cells.push_back(list.GetItemText(row, c).c_str());
        return cells;
    }
    static bool DownloadEnabled(CDialog& d)
    {
        return d.GetDlgItem(CDiaDriverDownloadWEB::IDC_DOWNLOAD)->IsWindowEnabled();
    }
    std::string Installed() const { return ScratchFolder::Slurp(scratch_.Path("installed/testdrv.so")); }

    // The new driver with a manual and a demo project, as a cabinet.
    std::string NewCabinet() const
    {
        // The entries go to different places: the .so to the driver folder, the PDF to "manual"
        // and the zip to "demo" under the program folder. The last two are stubs of a few bytes,
        // compared as plain bytes.
        return WriteCabinet({{"testdrv.so", newDriver_}, {"TestDrv.PDF", "%PDF"}, {"demo.zip", "PK"}});
    }

    // Members are destroyed in reverse order, so the folder outlives run_ and the scripted helpers
    // declared after it.
    ScratchFolder scratch_;
    CRegKey key_;
    bool hadDir_ = false;
    CString oldDir_;
    std::string newDriver_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

// Row 0 offers 2.0.0 over the installed 1.05.00, row 1 has a name only, and row 2 offers 0.0.0 for
// a driver that is not installed. No row carries a digest, which a list from disk does not need,
// unlike one from the server.
TEST_F(DriverDownloadTest, FromDiskTheListBesideItsCabinetsInstallsTheMarkedDrivers)
{
    ScratchFolder::Spit(scratch_.Path("site/drivers/testdrv.cab"), NewCabinet());
    ScratchFolder::Spit(scratch_.Path("site/drivers/drivers.zpd"),
                        "testdrv\tTest driver\t2.0.0\ttestdrv.cab\r\nother\r\nsame\tSame\t0.0.0\tnone.cab\r\n");
    const std::string list = scratch_.Path("site/drivers/drivers.zpd");

    dialogs_.Expect(AFX_IDD_FILEOPEN, IDOK, [&](CDialog& d) {
        auto& open = static_cast<CFileDialog&>(d);
        EXPECT_EQ(open.GetFilters(), (std::vector<std::pair<CString, CString>>{{"Driver File", "*.zpd"}}));
        open.SetFileNameText(list.c_str());
    });
    // IDCANCEL only closes the dialog at the end; the install has already happened inside the
    // callback, at the button press.
    dialogs_.Expect(CDiaDriverDownloadWEB::IDD, IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Update drivers from disk");
        EXPECT_EQ(d.GetDlgItemText(CDiaDriverDownloadWEB::IDC_DOWNLOAD), "&Install");
        auto& list = static_cast<CDiaDriverDownloadWEB&>(d).GetList();
        // Shown, the columns share the list's width in sixths.
        ActivateDialog(&d);
        CRect rect;
        list.GetClientRect(rect);
        // The integer division must match the dialog's own, as the widths are compared exactly. A
        // client width of 620 gives a unit of 100 and columns of 100, 200, 100, 200 and 300.
        const int unit = (rect.Width() - 20) / 6;
        // Guards against a list that has not been laid out: a width of 0 would give a unit of -3
        // and make the width checks meaningless.
        EXPECT_GT(unit, 20);
        const int units[] = {1, 2, 1, 2, 3};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(list.GetColumnWidth(c), units[c] * unit) << c;
        // Inside the callback a failing ASSERT leaves only the lambda; the dialog is then closed
        // with the scripted IDCANCEL.
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(Row(d, 0),
                  (std::vector<std::string>{"testdrv", "Test driver", "2.0.0", "1.05.00 Beta", "testdrv.cab"}));
        EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"other", "", "", "Not installed", ""}));
        EXPECT_FALSE(DownloadEnabled(d));

        d.PressButton(CDiaDriverDownloadWEB::IDC_MARK_NEWER);
        // Only row 0 counts as newer: a blank version and 0.0.0 are both passed over, even though
        // neither driver is installed.
        EXPECT_EQ(list.GetSelectedCount(), 1);
        EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
        EXPECT_TRUE(DownloadEnabled(d));
        d.PressButton(CDiaDriverDownloadWEB::IDC_DOWNLOAD);
        // The row is refreshed in place with the installed driver's own version text; the list
        // file says just "2.0.0".
        EXPECT_EQ(Row(d, 0)[3], "2.00.00 Beta");
    });
    Pick("from &Disk...");
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{AFX_IDD_FILEOPEN, CDiaDriverDownloadWEB::IDD}));
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ(Installed(), newDriver_);
    const fs::path program = run_.Folder();
    EXPECT_EQ(ScratchFolder::Slurp((program / "manual/TestDrv.PDF").string()), "%PDF");
    EXPECT_EQ(ScratchFolder::Slurp((program / "demo/demo.zip").string()), "PK");
}

// With a project open (the test terminal and driver stand in for the
// catalogue's first model).
class DriverDownloadRefusalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        GetMainFrame()->ShowWindow(SW_SHOW);
    }

    // Declared first, so the environment is ready before run_ is built and is taken down after it.
    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

TEST_F(DriverDownloadRefusalTest, WithAProjectOpenNothingButTheRefusal)
{
    run_.NewProject();
    ASSERT_NE(GetActiveChildDocument(), nullptr);
    // Sent straight to the frame and not through Pick, so the command handler itself has to
    // refuse, whatever state the menu entries are in.
    for (UINT id : {ID_DRIVERS_FROM_INTERNET, ID_DRIVERS_FROM_DISK}) {
        user_.Answer(IDOK);
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    ASSERT_EQ(user_.Shown().size(), 2u);
    for (const MessageBoxRequest& shown : user_.Shown()) {
        EXPECT_STREQ(shown.text, "Please close all open projects before downloading drivers");
        EXPECT_EQ(shown.type & MB_ICONMASK, unsigned(MB_ICONERROR));
    }
    // The refusal comes before any dialog, so neither the file dialog nor the connect dialog may
    // have appeared.
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{});
}

class DriverDownloadInternetTest : public DriverDownloadTest {
protected:
    void SetUp() override
    {
        // Checked before the base SetUp, so a machine without the tool skips the test before the
        // registry is touched or the program started.
        const std::string missing = HttpsTestServer::MissingTool();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        DriverDownloadTest::SetUp();
        // The certificate files go to the scratch root, outside the "site" folder that the server
        // publishes.
        ASSERT_TRUE(HttpsTestServer::MakeCertificate(scratch_.Path(""), "trusted"));
        server_ = std::make_unique<HttpsTestServer>(scratch_.Path("site"), scratch_.Path(""), "trusted");
        ASSERT_TRUE(server_->Started());
        SetDownloadCertificateFile(scratch_.Path("trusted.pem").c_str());
        SetDownloadFolder(server_->Url("drivers/").c_str());
    }

    void Publish(const std::string& list) { ScratchFolder::Spit(scratch_.Path("site/drivers/drivers.zpd"), list); }
    // Computed from the cabinet as it lies on disk, so the file has to be written before the list
    // that quotes its digest.
    std::string Digest(const std::string& file)
    {
        return DriverCabinetDigest(scratch_.Path(("site/drivers/" + file).c_str()).c_str()).c_str();
    }
    // Connects directly (no proxy of the environment in the way).
    void ExpectConnect()
    {
        dialogs_.Expect(CInternetConnect::IDD, IDOK,
                        [](CDialog& d) { d.CheckDlgButton(CInternetConnect::IDC_DIRECT, 1); });
    }

    // Created in SetUp, once the site folder and certificate exist. As a member of the derived
    // class it is destroyed before the scratch folder it serves.
    std::unique_ptr<HttpsTestServer> server_;
};

TEST_F(DriverDownloadInternetTest, OnlyACabinetMatchingItsDigestIsInstalled)
{
    ScratchFolder::Spit(scratch_.Path("site/drivers/testdrv.cab"), NewCabinet());
    // A proper cabinet with the expected entry name, so that the digest, taken from testdrv.cab,
    // is what rules it out.
    ScratchFolder::Spit(scratch_.Path("site/drivers/wrong.cab"), WriteCabinet({{"testdrv.so", "not a driver"}}));
    // The row with this address carries the right digest, leaving the plain http address as its
    // only fault.
    const std::string plain = "http://127.0.0.1:" + std::to_string(server_->Port()) + "/drivers/testdrv.cab";
    // Every row but the last fails, each in its own way, and keeps the old
    // driver.
    Publish("testdrv\tmismatch\t2.0.0\twrong.cab\tsha256:" + Digest("testdrv.cab") + "\r\n" +
            "testdrv\tno digest\t2.0.0\ttestdrv.cab\r\n" + "testdrv\tplain\t2.0.0\t" + plain +
            "\tsha256:" + Digest("testdrv.cab") + "\r\n" + "testdrv\tgood\t2.0.0\t" +
            server_->Url("drivers/testdrv.cab") + "\tsha256:" + Digest("testdrv.cab") + "\r\n");
    const std::string old = Installed();
    ExpectConnect();
    dialogs_.Expect(CDiaDriverDownloadWEB::IDD, IDCANCEL, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Download drivers from Internet");
        EXPECT_EQ(d.GetDlgItemText(CDiaDriverDownloadWEB::IDC_DOWNLOAD), "&Download");
        auto& list = static_cast<CDiaDriverDownloadWEB&>(d).GetList();
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(Row(d, 0)[3], "1.05.00 Beta");
        // The first three: one message each, the old driver stays.
        user_.Answer(IDOK);
        user_.Answer(IDOK);
        user_.Answer(IDOK);
        // The temporary vector lives until the end of the statement, so the pointer stays valid
        // throughout the call.
        list.SelectItems(3, std::vector<int>{0, 1, 2}.data());
        d.PressButton(CDiaDriverDownloadWEB::IDC_DOWNLOAD);
        EXPECT_EQ(Installed(), old);
        EXPECT_EQ(Row(d, 0)[3], "1.05.00 Beta");
        // Index -1 addresses all rows. Without clearing them, the three failing rows would be
        // tried again and bring up more messages.
        list.SelectItem(-1, false);
        list.SelectItem(3, true);
        d.PressButton(CDiaDriverDownloadWEB::IDC_DOWNLOAD);
        EXPECT_EQ(Row(d, 3)[3], "2.00.00 Beta");
    });
    Pick("from &Internet...");
    // One message for each failing row from a single press shows that a failure does not stop the
    // rows after it, and that the good row adds none.
    ASSERT_EQ(user_.Shown().size(), 3u);
    // With position 0, rfind can match only at the start, which makes this a prefix test; the
    // detail after the line break is left open.
    EXPECT_EQ(std::string(user_.Shown()[0].text).rfind("Failed to extract driver.\n", 0), 0u) << user_.Shown()[0].text;
    EXPECT_STREQ(user_.Shown()[1].text, "No checksum for testdrv in the driver list; not installed.");
    EXPECT_STREQ(user_.Shown()[2].caption, "Failed to download driver");
    EXPECT_EQ(Installed(), newDriver_);
    EXPECT_EQ(ScratchFolder::Slurp((run_.Folder() / "manual/TestDrv.PDF").string()), "%PDF");
}

TEST_F(DriverDownloadInternetTest, AServerNotTrustedGivesNoList)
{
    ASSERT_TRUE(HttpsTestServer::MakeCertificate(scratch_.Path(""), "stranger"));
    // Serves the same site as server_ and differs in its certificate, while the program's
    // certificate setting still names trusted.pem. The published list is well formed, so an empty
    // dialog comes from the refused connection.
    HttpsTestServer stranger(scratch_.Path("site"), scratch_.Path(""), "stranger");
    ASSERT_TRUE(stranger.Started());
    SetDownloadFolder(stranger.Url("drivers/").c_str());
    Publish("testdrv\tTest driver\t2.0.0\ttestdrv.cab\r\n");
    ExpectConnect();
    user_.Answer(IDOK);
    dialogs_.Expect(CDiaDriverDownloadWEB::IDD, IDCANCEL,
                    [](CDialog& d) { EXPECT_EQ(static_cast<CDiaDriverDownloadWEB&>(d).GetList().GetItemCount(), 0); });
    Pick("from &Internet...");
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_STREQ(user_.Shown()[0].text, "Failed to download drivers list");
}

TEST_F(DriverDownloadInternetTest, CancelStopsBeforeTheNextRowWithoutAMessage)
{
    // The second row could be installed as it stands, so an unchanged driver at the end proves
    // that the row was never started.
    ScratchFolder::Spit(scratch_.Path("site/drivers/testdrv.cab"), NewCabinet());
    // The first cabinet never arrives; the user cancels while it loads.
    Publish("slow\tSlow\t9.0.0\t" + server_->Url("stall/slow.cab") + "\tsha256:" + Digest("testdrv.cab") + "\r\n" +
            "testdrv\tgood\t2.0.0\ttestdrv.cab\tsha256:" + Digest("testdrv.cab") + "\r\n");
    const std::string old = Installed();
    ExpectConnect();
    dialogs_.Expect(CDiaDriverDownloadWEB::IDD, IDCANCEL, [&](CDialog& d) {
        auto& list = static_cast<CDiaDriverDownloadWEB&>(d).GetList();
        ASSERT_EQ(list.GetItemCount(), 2);
        d.PressButton(CDiaDriverDownloadWEB::IDC_MARK_NEWER);
        EXPECT_EQ(list.GetSelectedCount(), 2);
        bool cancelled = false;
        // Set before the button press, which blocks until the download ends; the timer fires from
        // the event loop running meanwhile. If no progress window is up after 300 ms, the flag
        // stays false and the check below fails.
        QTimer::singleShot(300, [&cancelled] {
            if (CDiaProgressText* progress = GetCurrentProgressText()) {
                EXPECT_EQ(progress->GetTitle(), "Downloading drivers");
                progress->PressButton(IDCANCEL);
                cancelled = true;
            }
        });
        d.PressButton(CDiaDriverDownloadWEB::IDC_DOWNLOAD);
        EXPECT_TRUE(cancelled);
    });
    Pick("from &Internet...");
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ(Installed(), old);
}

} // namespace
