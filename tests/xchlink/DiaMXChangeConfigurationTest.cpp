// The connection dialogs driven through their widgets: the configuration
// with its settings, the server choice, the project choice with a new
// project on a local tag store, and the second login.
#include "xchlink/DiaMXChangeConfiguration.h"

#include "platform/base/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/XchlinkSettings.h"
#include "xchlink/ZPCDEInterface.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Calls TakeNextError until it reports nothing left, so a test compares the whole sequence of
// errors in one go; an empty vector means the link reported none.
std::vector<std::string> DiaMXCConfigErrors(ZPCDEInterface& link)
{
    std::vector<std::string> errors;
    CString text;
    while (link.TakeNextError(text))
        errors.emplace_back(text);
    return errors;
}

// A missing control, or one that is no combo box, makes the cast yield null and the loop end
// before its first pass, so it reads as an empty vector just like a combo without entries.
std::vector<std::string> DiaMXCConfigComboItems(CDialog& d, int id)
{
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    std::vector<std::string> items;
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        items.emplace_back(combo->GetLBText(i));
    return items;
}

// A click on a check box's box, as the user's mouse would.
void DiaMXCConfigClick(CDialog& d, int id)
{
    QWidget* box = FindControl(&d, id);
    // The assertion leaves this helper, not the test that called it; the caller goes on with its
    // next statement.
    ASSERT_NE(nullptr, box);
    // The point is 6 pixels from the left edge at half height, for example (6, 10) on a control 20
    // pixels high. The middle of a wide check box can lie to the right of its text, where Qt does
    // not toggle it.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// The dialog must have a control with this id, because the pointer is used without a test for
// null.
bool DiaMXCConfigEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Reads the row from column 0 to the last one, so comparing the result with a literal vector also
// checks how many columns the list has.
std::vector<std::string> DiaMXCConfigRow(COEListCtrl& list, int row)
{
    std::vector<std::string> cells;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        cells.emplace_back(list.GetItemText(row, column));
    return cells;
}

// Shown, the list's columns share its width out.
void DiaMXCConfigExpectColumnsFill(CDialog& d, COEListCtrl& list)
{
    // The widths are measured after the dialog is shown and the pending events have run, since
    // layout and resize work in Qt may wait until then.
    WidgetOf(&d)->show();
    QApplication::processEvents();
    CRect client;
    list.GetClientRect(client);
    const int columns = list.GetColumnCount();
    // Guards the division in the loop below against a list without columns.
    ASSERT_GT(columns, 0);
    for (int column = 0; column < columns; ++column)
        EXPECT_GE(list.GetColumnWidth(column), client.Width() / columns - 20) << column;
}

// Google Test builds a new fixture for each test, so the link and the dialog script start fresh.
// The stored settings live outside the fixture, which is why SetUp has to clear them.
class DiaMXChangeConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        CRegKey company;
        // Settings kept under this key would otherwise carry over from one test to the next, and
        // the test of a first start needs to find none.
        if (company.Open(HKEY_CURRENT_USER, "Software\\Ostrels"))
            company.RecurseDeleteKey("MXChange");
        // Gives the link the real dialogs, which its own calls such as MXC_Configure then open;
        // the script in the fixture answers them.
        link.SetDialogs(&XchlinkDialogs());
    }

    ZPCDEInterface link;
    ScriptedDialogs dialogs;
};

// The pattern of the tests here: Expect names the next dialog, the button that ends it and the
// checks to run while it is open. It has to come before the call that opens the dialog, because
// that call returns after the dialog has closed.
TEST_F(DiaMXChangeConfigurationTest, AFirstStartShowsNothingAndCancelChangesNothing)
{
    // With a password in the link, the empty password box below proves that it is not displayed,
    // and the last check proves that Cancel keeps it.
    link.PutPassword("Stored1");
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ("MXChange configuration", std::string(d.GetWindowText()));
        for (int id : {IDC_MXC_SERVER, IDC_MXC_USER, IDC_MXC_PASSWORD, IDC_MXC_PLC_PROJECT, IDC_MXC_ZP_PROJECT})
            EXPECT_EQ("", std::string(d.GetDlgItemText(id))) << id;
        EXPECT_TRUE(DiaMXCConfigComboItems(d, IDC_MXC_SERVER).empty());
        EXPECT_EQ(0u, d.IsDlgButtonChecked(IDC_MXC_LOCAL));
        EXPECT_TRUE(DiaMXCConfigEnabled(d, IDC_MXC_SERVER));
        // Gives Cancel something to discard: the link's user name must still be empty afterwards.
        TypeInto(&d, IDC_MXC_USER, "someone");
    });
    // Cancel is told twice, by the result 1 instead of the 0 of a successful configuration, and by
    // a single error text.
    EXPECT_EQ(1, link.MXC_Configure());
    EXPECT_EQ(std::vector<std::string>{"Cancel"}, DiaMXCConfigErrors(link));
    // The link's members are read directly here, so the lock is held to the end of the test.
    ZPCDELockScope lock(link);
    EXPECT_EQ("", std::string(link.m_strUserName));
    EXPECT_EQ("Stored1", std::string(link.m_strPassword));
}

TEST_F(DiaMXChangeConfigurationTest, TheSettingsAreOfferedAndOKAppliesTheTexts)
{
    // Writes seven servers, from "srv0:3294" to "srv6:3300", one more than the dialog offers.
    for (int n = 0; n < 7; ++n)
        WriteXchlinkSetting("Server name", FormatString("%dServer", n), FormatString("srv%d:%d", n, 3294 + n));
    WriteXchlinkSetting("Username", "0CDEUsername", "designer1");
    WriteXchlinkSetting("Username", "1CDEUsername", "designer2");
    WriteXchlinkSetting("ZPProject", "ZPProjectName", "Line");
    WriteXchlinkSetting("PLCProject name", "PLCProject", "Press");
    link.PutPassword("Stored1");

    CDiaMXChangeConfiguration dialog(link, nullptr);
    const CString host = XchlinkHostName();
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDOK, [&](CDialog& d) {
        // A port is shown as its distance from 3294: "srv0:3294" loses it altogether and
        // "srv1:3295" becomes "srv1:1". The seventh entry, srv6, is not offered.
        EXPECT_EQ((std::vector<std::string>{"srv0", "srv1:1", "srv2:2", "srv3:3", "srv4:4", "srv5:5"}),
                  DiaMXCConfigComboItems(d, IDC_MXC_SERVER));
        EXPECT_EQ("srv0", std::string(d.GetDlgItemText(IDC_MXC_SERVER)));
        EXPECT_EQ((std::vector<std::string>{"designer1", "designer2"}), DiaMXCConfigComboItems(d, IDC_MXC_USER));
        EXPECT_EQ("designer1", std::string(d.GetDlgItemText(IDC_MXC_USER)));
        // A stored password is never shown.
        EXPECT_EQ("", std::string(d.GetDlgItemText(IDC_MXC_PASSWORD)));
        EXPECT_EQ("Line", std::string(d.GetDlgItemText(IDC_MXC_ZP_PROJECT)));
        EXPECT_EQ("Press", std::string(d.GetDlgItemText(IDC_MXC_PLC_PROJECT)));

        // The local connection shows this computer and locks the server.
        DiaMXCConfigClick(d, IDC_MXC_LOCAL);
        // The first click ticks the box and the second one, below, clears it again, so both
        // directions of the switch are covered.
        EXPECT_EQ(1u, d.IsDlgButtonChecked(IDC_MXC_LOCAL));
        EXPECT_FALSE(DiaMXCConfigEnabled(d, IDC_MXC_SERVER));
        EXPECT_FALSE(DiaMXCConfigEnabled(d, IDC_MXC_BROWSE));
        EXPECT_EQ(std::string(host), std::string(d.GetDlgItemText(IDC_MXC_SERVER)));
        DiaMXCConfigClick(d, IDC_MXC_LOCAL);
        EXPECT_TRUE(DiaMXCConfigEnabled(d, IDC_MXC_SERVER));
        EXPECT_TRUE(DiaMXCConfigEnabled(d, IDC_MXC_BROWSE));
        // Clearing the box empties the server text; the "srv0" that stood there before the first
        // click does not come back.
        EXPECT_EQ("", std::string(d.GetDlgItemText(IDC_MXC_SERVER)));

        // The short form works for input too: 3294 + 3 gives the "plant:3297" that the link holds
        // at the end.
        TypeInto(&d, IDC_MXC_SERVER, "plant:3");
        TypeInto(&d, IDC_MXC_USER, "designer2");
        TypeInto(&d, IDC_MXC_PASSWORD, "typed");
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // OK in DoModal just closes the dialog with its texts; this separate step carries them into
    // the link and the settings.
    dialog.ApplySettings(link);
    // The default of -1 tells a stored 0 from a value that was not written at all.
    EXPECT_EQ(0, GetXchlinkSettingInt("bLocalConnection", "bLocalConnection", -1));
    ZPCDELockScope lock(link);
    EXPECT_EQ("plant:3297", std::string(link.m_strServer));
    EXPECT_EQ("designer2", std::string(link.m_strUserName));
    EXPECT_EQ("typed", std::string(link.m_strPassword));
    // Neither project was typed; both texts come from the settings and pass through the dialog
    // unchanged.
    EXPECT_EQ("Line", std::string(link.m_strZPProject));
    EXPECT_EQ("Press", std::string(link.m_strPLCProject));
    EXPECT_EQ(std::string(host), std::string(link.m_strHostName));
    // The history stays at six entries although seven servers were stored and another one was
    // typed.
    EXPECT_EQ(6u, link.m_listServerHistory.size());
}

// LoginAgain takes the user and password by reference: OK replaces both with what was typed and
// returns true, Cancel returns false.
TEST_F(DiaMXChangeConfigurationTest, ALoginRefusedAsksOnceMore)
{
    // Starting values that differ from the typed ones show that OK really overwrites them. The
    // refused name "a" is not offered again, so the user box opens empty.
    CString user = "a";
    CString password = "b";
    dialogs.Expect(IDD_MXC_LOGIN, IDOK, [](CDialog& d) {
        EXPECT_EQ("Login failed try again", std::string(d.GetWindowText()));
        EXPECT_EQ("", std::string(d.GetDlgItemText(IDC_MXC_LOGIN_USER)));
        TypeInto(&d, IDC_MXC_LOGIN_USER, "designer2");
        TypeInto(&d, IDC_MXC_LOGIN_PASSWORD, "pw");
    });
    ASSERT_TRUE(XchlinkDialogs().LoginAgain(link, user, password));
    EXPECT_EQ("designer2", std::string(user));
    EXPECT_EQ("pw", std::string(password));
    // Without a function the script just presses the given button.
    dialogs.Expect(IDD_MXC_LOGIN, IDCANCEL);
    EXPECT_FALSE(XchlinkDialogs().LoginAgain(link, user, password));
}

// A local tag store with two controllers and three designer projects.
class DiaMXChangeStoreTest : public DiaMXChangeConfigurationTest {
protected:
    void SetUp() override
    {
        // The base part runs first, since it starts the widget layer, clears the settings and
        // hands the link its dialogs.
        DiaMXChangeConfigurationTest::SetUp();
        backend = LocalTagServer(scratch.Path("data"));
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        // The controllers come before the projects, because MakeProject needs the ids that are
        // returned here in press1 and press2.
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press1", 201, &press1));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press2", 202, &press2));
        // "Line" exists on both controllers, so a project name alone does not identify a project;
        // the tests below tell the two apart by controller id.
        admin.MakeProject("Line", press1);
        admin.MakeProject("Line", press2);
        admin.MakeProject("Other", press1);
    }

    ScratchFolder scratch{"diamxcconfig"};
    TagServerBackend backend;
    int32_t press1 = 0;
    int32_t press2 = 0;
};

TEST_F(DiaMXChangeStoreTest, ConfigureConnectsToTheProjectOfTheChosenRow)
{
    // The link starts on "Line" of press1, and the script later picks the other "Line". The result
    // can then only come from the clicked row, not from what was stored before.
    link.PutPLCID(press1);
    link.PutZPProjectName("Line");
    // The two dialogs are scripted in the order in which MXC_Configure opens them: first the
    // configuration, then the project choice.
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDOK, [](CDialog& d) {
        DiaMXCConfigClick(d, IDC_MXC_LOCAL);
        TypeInto(&d, IDC_MXC_USER, "designer1");
    });
    const CString host = XchlinkHostName();
    dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDOK, [&](CDialog& d) {
        EXPECT_EQ("Select project", std::string(d.GetWindowText()));
        auto& list = dynamic_cast<CDiaMXChangeSelectDBAndProj&>(d).m_listProjects;
        ASSERT_EQ(3, list.GetItemCount());
        // Two projects of one name on two controllers are two rows; the
        // connection's project on its controller is selected.
        const CString location = "//" + host + ":3294/";
        // The location is the server address followed by the project path, which is empty here.
        // The list shows the controller in capitals, while the link later reports it as "Press2".
        EXPECT_EQ((std::vector<std::string>{"Line", std::string(location), "PRESS1"}), DiaMXCConfigRow(list, 0));
        EXPECT_EQ("Line", std::string(list.GetItemText(1, 0)));
        EXPECT_EQ("PRESS2", std::string(list.GetItemText(1, 2)));
        EXPECT_EQ("Other", std::string(list.GetItemText(2, 0)));
        // Row 0 matches both the name "Line" and the controller press1; row 1 has the same name
        // but belongs to press2.
        EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
        DiaMXCConfigExpectColumnsFill(d, list);
        // Moves the choice to "Line" on press2, which OK then connects to.
        list.ClickRow(1);
    });
    EXPECT_EQ(0, link.MXC_Configure());
    EXPECT_TRUE(DiaMXCConfigErrors(link).empty());
    // The comparison covers the whole status, so any further bit would fail it.
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_IS_CONNECTED, link.MXC_GetStatus());
    EXPECT_EQ("Line", std::string(link.GetZPProjectName()));
    EXPECT_EQ(press2, link.GetPLCID());
    EXPECT_EQ("Press2", std::string(link.GetPLCProjectName()));
    EXPECT_EQ(1, link.GetShouldBeConnected());
    // The connect is remembered for the next configuration.
    EXPECT_EQ("designer1", std::string(GetXchlinkSetting("Username", "0CDEUsername")));
    EXPECT_EQ(std::string(host) + ":3294", std::string(GetXchlinkSetting("Server name", "0Server")));
    EXPECT_EQ(1, GetXchlinkSettingInt("bLocalConnection", "bLocalConnection", 0));
}

TEST_F(DiaMXChangeStoreTest, NewCreatesTheProjectAndSelectsItOnTheOwnController)
{
    {
        CMXCNodeMap scratchMap;
        // The inner block releases the lock before NewConnect opens its dialogs.
        ZPCDELockScope lock(link);
        link.m_strServer = backend.server.c_str();
    }
    // NewConnect takes these by reference. The project starts empty and comes back as the name of
    // the chosen row.
    CString server = backend.server.c_str();
    CString user = backend.first.user.c_str();
    CString password;
    CString project;
    // Makes Press2 the link's own controller, which the new project dialog must then preselect
    // instead of Press1, the first in its list.
    link.PutPLCProjectName("Press2");
    link.PutPLCID(press2);
    dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDOK, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CDiaMXChangeSelectDBAndProj&>(d);
        // Scripted from inside the outer dialog, right before "New" is pressed, because the inner
        // dialog opens and closes while the outer one stays open.
        dialogs.Expect(IDD_MXC_NEW_PROJECT, IDOK, [](CDialog& n) {
            EXPECT_EQ("Create New Project", std::string(n.GetWindowText()));
            EXPECT_EQ((std::vector<std::string>{"Press1", "Press2"}), DiaMXCConfigComboItems(n, IDC_MXC_NEW_PLC));
            EXPECT_EQ("Press2", std::string(n.GetDlgItemText(IDC_MXC_NEW_PLC)));
            EXPECT_EQ(1u, n.IsDlgButtonChecked(IDC_MXC_NEW_ONLINE));
            // The hint is empty as long as there are controllers to choose from; the test on a
            // store without any shows its text.
            EXPECT_EQ("", std::string(n.GetDlgItemText(IDC_MXC_NEW_PLC_HINT)));
            TypeInto(&n, IDC_MXC_NEW_NAME, "Fresh");
            TypeInto(&n, IDC_MXC_NEW_PATH, "lines/fresh");
        });
        d.PressButton(IDC_MXC_NEW);
        // Three projects from SetUp and the new one. PressButton returns after the inner dialog
        // has closed, so the list is already refreshed.
        ASSERT_EQ(4, dialog.m_listProjects.GetItemCount());
        const int selected = dialog.m_listProjects.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(selected, 0);
        EXPECT_EQ("Fresh", std::string(dialog.m_listProjects.GetItemText(selected, 0)));
        EXPECT_EQ("PRESS2", std::string(dialog.m_listProjects.GetItemText(selected, 2)));
        // The typed path "lines/fresh" has no leading slash; the one between the server and the
        // path is added for display.
        EXPECT_EQ("//" + std::string(server) + "/lines/fresh",
                  std::string(dialog.m_listProjects.GetItemText(selected, 1)));

        // Cancel in the new project dialog creates nothing; a name is cut
        // at 256 characters.
        dialogs.Expect(IDD_MXC_NEW_PROJECT, IDCANCEL, [](CDialog& n) {
            // The box cuts 300 typed characters to 256. That is a limit of the input box; the
            // store's own limit for names is 69 bytes and is checked at OK.
            TypeInto(&n, IDC_MXC_NEW_NAME, std::string(300, 'n').c_str());
            EXPECT_EQ(256, n.GetDlgItemText(IDC_MXC_NEW_NAME).GetLength());
        });
        d.PressButton(IDC_MXC_NEW);
        EXPECT_EQ(4, dialog.m_listProjects.GetItemCount());
    });
    // The scripted checks above run inside this call, which then connects to the row selected
    // last.
    EXPECT_EQ(CDE_OK, link.NewConnect(server, user, password, project));
    EXPECT_EQ("Fresh", std::string(project));
    EXPECT_EQ(press2, link.GetPLCID());
}

// Configure, this computer's store, "New": a name or path the store would
// refuse is told in the new project dialog, which stays open with what was
// typed; a refusal of the store after it is told over the project choice.
// Each message ends in the whole reason, and a name of the longest length
// is made and connected to as it was typed.
TEST_F(DiaMXChangeStoreTest, NewTellsEveryRefusalWithItsReason)
{
    ScriptedUser user;
    link.PutPLCID(press1);
    // A name of exactly the permitted length, 69 bytes. One more letter gives the 70 bytes refused
    // below.
    const std::string longest(CDE_NAME_LIMIT, 'F');
    // Looks at the box shown last, so it has to be called before another one appears. The expected
    // text is a fixed first sentence, a blank line and the reason.
    auto expectBox = [&user](const std::string& reason) {
        ASSERT_FALSE(user.Shown().empty());
        EXPECT_EQ("Project could not be created.\n\n" + reason, std::string(user.Shown().back().text));
        EXPECT_EQ("MXchange", std::string(user.Shown().back().caption));
    };
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDOK, [](CDialog& d) {
        DiaMXCConfigClick(d, IDC_MXC_LOCAL);
        TypeInto(&d, IDC_MXC_USER, "designer1");
    });
    dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDOK, [&](CDialog& d) {
        auto& list = dynamic_cast<CDiaMXChangeSelectDBAndProj&>(d).m_listProjects;
        dialogs.Expect(IDD_MXC_NEW_PROJECT, IDOK, [&](CDialog& n) {
            // Keyboard focus belongs to the active window, so the dialog is activated before the
            // focus checks below can mean anything.
            ActivateDialog(&n);
            struct Refused {
                std::string name;
                std::string path;
                std::string reason;
                int mend; // the control that takes the focus
            };
            // One empty name, one name a byte over its limit (69 + 1) and one path a character
            // over its limit (127 + 1). The last two fail by the smallest possible step, which
            // pins the limits exactly.
            const Refused refused[] = {
                {"", "lines", "The name is empty; a node, tag, project or controller needs one", IDC_MXC_NEW_NAME},
                {longest + "G", "lines", "The name " + longest + "G is 70 bytes long; a name holds at most 69",
                 IDC_MXC_NEW_NAME},
                {"Fresh", std::string(128, 'p'), "The project path is 128 characters long; a path holds at most 127",
                 IDC_MXC_NEW_PATH},
            };
            for (const Refused& r : refused) {
                TypeInto(&n, IDC_MXC_NEW_NAME, r.name.c_str());
                TypeInto(&n, IDC_MXC_NEW_PATH, r.path.c_str());
                // The answer is queued before the button is pressed, because the message box opens
                // and waits inside PressButton.
                user.Answer(IDOK);
                n.PressButton(IDOK);
                expectBox(r.reason);
                ASSERT_TRUE(n.IsWindowVisible()) << r.reason;
                // A refusal must not clear the input, so the user can correct it in place.
                EXPECT_EQ(r.name, std::string(n.GetDlgItemText(IDC_MXC_NEW_NAME)));
                EXPECT_EQ(r.mend, FocusedControlId()) << r.reason;
            }
            // Typed last and valid, so the OK that the script presses after this function creates
            // the project.
            TypeInto(&n, IDC_MXC_NEW_NAME, longest.c_str());
            TypeInto(&n, IDC_MXC_NEW_PATH, "lines");
        });
        d.PressButton(IDC_MXC_NEW);
        // One box for each refused entry and none for the name of 69 bytes that followed.
        EXPECT_EQ(3u, user.Shown().size());
        ASSERT_EQ(4, list.GetItemCount());
        const int selected = list.GetNextItem(-1, LVNI_SELECTED);
        ASSERT_GE(selected, 0);
        EXPECT_EQ(longest, std::string(list.GetItemText(selected, 0)));
        // Wider than its column, the name is drawn by the report list,
        // which ends it in dots rather than clipping it.
        EXPECT_NE(0u, list.GetStyle() & LVS_OWNERDRAWFIXED);

        // The store refuses what the dialog let by: the connection went.
        dialogs.Expect(IDD_MXC_NEW_PROJECT, IDOK, [&](CDialog& n) {
            TypeInto(&n, IDC_MXC_NEW_NAME, "Later");
            // "Later" passes the dialog's own checks, so the refusal has to come from the link,
            // which has no open connection by the time OK is pressed.
            link.CloseCDEConnection();
        });
        user.Answer(IDOK);
        d.PressButton(IDC_MXC_NEW);
        expectBox("The connection is not open");
        EXPECT_EQ(4, list.GetItemCount());
    });
    // Succeeds although the connection was closed on the way: OK in the project choice connects
    // anew to the selected project.
    EXPECT_EQ(0, link.MXC_Configure());
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_IS_CONNECTED, link.MXC_GetStatus());
    EXPECT_EQ(longest, std::string(link.GetZPProjectName()));
    // Refusals told in a message box are not queued as errors of the link as well.
    EXPECT_TRUE(DiaMXCConfigErrors(link).empty());
}

TEST_F(DiaMXChangeConfigurationTest, OnAStoreWithoutControllersNewSaysHowOneIsAdded)
{
    // The base fixture has no store, so this test makes its own and leaves it without a call to
    // CDEAddController.
    ScratchFolder scratch("diamxcfresh");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        int32_t project = 0;
        int32_t controllerLink = 0;
        ASSERT_EQ(CDE_OK, CDEAddProject(admin, "Rooted", "/lines/press", 201, &project, &controllerLink));
        // The same kind of rooted path written with backslashes; the list must show it with
        // forward slashes.
        ASSERT_EQ(CDE_OK, CDEAddProject(admin, "Dos", "\\lines\\dos", 201, &project, &controllerLink));
    }
    {
        ZPCDELockScope lock(link);
        link.m_strServer = backend.server.c_str();
    }
    CString server = backend.server.c_str();
    CString user = backend.first.user.c_str();
    CString password;
    CString project;
    dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDCANCEL, [&](CDialog& d) {
        auto& list = dynamic_cast<CDiaMXChangeSelectDBAndProj&>(d).m_listProjects;
        // The rows are ordered by name, so "Dos" comes before "Rooted" although it was added
        // second.
        ASSERT_EQ(2, list.GetItemCount());
        // A path given from its root: one slash after the port.
        EXPECT_EQ("//" + std::string(server) + "/lines/dos", std::string(list.GetItemText(0, 1)));
        EXPECT_EQ("//" + std::string(server) + "/lines/press", std::string(list.GetItemText(1, 1)));
        dialogs.Expect(IDD_MXC_NEW_PROJECT, IDCANCEL, [](CDialog& n) {
            EXPECT_TRUE(DiaMXCConfigComboItems(n, IDC_MXC_NEW_PLC).empty());
            EXPECT_EQ("The tag store has no controller yet. Its administrator adds one with \"pnf-tagstore "
                      "controller NAME\"; then choose it here.",
                      std::string(n.GetDlgItemText(IDC_MXC_NEW_PLC_HINT)));
        });
        d.PressButton(IDC_MXC_NEW);
    });
    // Opens the scripted project choice, so the checks above run during this call.
    link.NewConnect(server, user, password, project);
}

TEST_F(DiaMXChangeStoreTest, TheServerChoiceStoresTheRowsServerAndDatabase)
{
    CDiaMXChangeSelectServer dialog(link, nullptr);
    const CString host = XchlinkHostName();
    dialogs.Expect(IDD_MXC_SELECT_SERVER, IDOK, [&](CDialog& d) {
        EXPECT_EQ("Select MXChange Server", std::string(d.GetWindowText()));
        auto& list = dynamic_cast<CDiaMXChangeSelectServer&>(d).m_listServers;
        // Further servers may be listed after this computer, so the test fixes the content of the
        // first row alone.
        ASSERT_GE(list.GetItemCount(), 1);
        EXPECT_EQ((std::vector<std::string>{std::string(host), "tags"}), DiaMXCConfigRow(list, 0));
        EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
        DiaMXCConfigExpectColumnsFill(d, list);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The row shows the bare host name, but the link receives the address with its port.
    EXPECT_EQ(std::string(host) + ":3294", std::string(link.GetServerAddress()));
    ZPCDELockScope lock(link);
    EXPECT_EQ("tags", std::string(link.m_strDatabaseName));
}

TEST_F(DiaMXChangeStoreTest, BrowseShowsTheChosenServerAndItsCancelKeepsTheText)
{
    CDiaMXChangeConfiguration dialog(link, nullptr);
    const CString host = XchlinkHostName();
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDCANCEL, [&](CDialog& d) {
        // A text that differs from this computer's name shows whether browsing replaced it.
        TypeInto(&d, IDC_MXC_SERVER, "plant:3");
        dialogs.Expect(IDD_MXC_SELECT_SERVER, IDCANCEL);
        d.PressButton(IDC_MXC_BROWSE);
        EXPECT_EQ("plant:3", std::string(d.GetDlgItemText(IDC_MXC_SERVER)));
        // Cancel in the server choice leaves the link without a server as well as keeping the
        // text.
        EXPECT_EQ("", std::string(link.GetServerAddress()));
        // No row is clicked: OK takes the one already selected, which is this computer.
        dialogs.Expect(IDD_MXC_SELECT_SERVER, IDOK);
        d.PressButton(IDC_MXC_BROWSE);
        // This computer's store on the default port, shown without it.
        EXPECT_EQ(std::string(host), std::string(d.GetDlgItemText(IDC_MXC_SERVER)));
    });
    // Cancelling the configuration does not take back the server that was stored while it was
    // open.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // The server choice stored its row at its own OK.
    EXPECT_EQ(std::string(host) + ":3294", std::string(link.GetServerAddress()));
}

TEST_F(DiaMXChangeStoreTest, CancelInTheProjectChoiceLeavesTheLinkOffline)
{
    link.PutPLCID(press1);
    dialogs.Expect(IDD_MXC_CONFIGURATION, IDOK, [](CDialog& d) {
        DiaMXCConfigClick(d, IDC_MXC_LOCAL);
        TypeInto(&d, IDC_MXC_USER, "designer1");
    });
    dialogs.Expect(IDD_MXC_SELECT_DB_AND_PROJ, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(3, dynamic_cast<CDiaMXChangeSelectDBAndProj&>(d).m_listProjects.GetItemCount());
    });
    link.MXC_Configure();
    // Tests the connected bit alone, since other status bits may be set while the link is offline.
    EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED);
    EXPECT_EQ(0, link.GetShouldBeConnected());
    // The controller set before the dialogs survives the cancelled choice.
    EXPECT_EQ(press1, link.GetPLCID());
}

} // namespace
