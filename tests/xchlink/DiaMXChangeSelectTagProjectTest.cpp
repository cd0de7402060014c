// The project choice of a tag request and of the queued requests, driven
// through their list controls. The link is offline, so the dialogs show the
// project list it read last.
#include "xchlink/DiaMXChangeSelectTagProject.h"

#include "platform/ui/MessageLoop.h"
#include "tests/support/WidgetTest.h"
#include "xchlink/ZPCDEInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads one column from top to bottom, so a comparison checks the order of the rows as well as
// their content.
std::vector<std::string> DiaMXChangeRows(COEListCtrl& list, int column)
{
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows.emplace_back(list.GetItemText(row, column));
    return rows;
}

// GetNextItem searches behind the given row: -1 starts at the top, and a negative result ends the
// loop. The rows come out in ascending order.
std::vector<int> DiaMXChangeSelected(COEListCtrl& list)
{
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

// Project names and their controllers, as the link's list holds them.
std::string DiaMXChangeProjects(const CMXCProjectList& list)
{
    std::string text;
    // At moves pos on to the next entry, which is why the loop has no step of its own. Two
    // projects give a text like "Line/201 Alpha/201 ", with a space after the last one too.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CMXCProject* project = list.At(pos);
        text += std::string(project->GetName()) + "/" + std::to_string(project->GetPLCID()) + " ";
    }
    return text;
}

class DiaMXChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        link.EnterLock("test");
        // The controller decides which projects a tag request may choose from, and the project
        // name decides which row starts out selected.
        link.m_lPLCID = 201;
        link.m_strZPProject = "Line";
        link.LeaveLock("test");
    }
    // Replaces the link's list under its lock. Ids count up from 10 in the order given, so the
    // second project gets 11.
    void Projects(std::vector<std::pair<const char*, long>> projects)
    {
        link.EnterLock("test");
        link.m_listProjects.DeleteAll();
        long id = 10;
        for (const auto& [name, plc] : projects)
            link.m_listProjects.AddTail(new CMXCProject(name, "", id++, plc, 1, ""));
        link.LeaveLock("test");
    }
    // Reads the request at the head of the queue, which must not be empty. MXC_Tag puts new
    // requests there, so this is the one made last. The text is built before the lock is left.
    std::string TagProjects()
    {
        link.EnterLock("test");
        const CMXCTag* tag = static_cast<const CMXCTag*>(link.m_listTagRequest.GetHead());
        const std::string text = DiaMXChangeProjects(tag->m_listProjects);
        link.LeaveLock("test");
        return text;
    }

    ZPCDEInterface link;
    ScriptedDialogs dialogs;
};

TEST_F(DiaMXChangeTest, OneRequestTakesTheChosenProjectsOfItsController)
{
    // Rows of the link's controller, descending, up to a repeat of the first
    // name; the designer's own project chosen.
    Projects({{"Alpha", 201}, {"Beta", 202}, {"Line", 201}, {"Alpha", 201}, {"Zeta", 201}});
    dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDOK, [](CDialog& d) {
        auto& list = dynamic_cast<CDiaMXChangeSelectTagProject&>(d).m_listProjects;
        // Beta belongs to controller 202 and is left out. Reading stops at the second Alpha, so
        // Zeta behind it is not reached. Alpha and Line remain and are shown in descending order.
        EXPECT_EQ((std::vector<std::string>{"Line", "Alpha"}), DiaMXChangeRows(list, 0));
        EXPECT_EQ(std::vector<int>{0}, DiaMXChangeSelected(list));
        EXPECT_EQ("Select projects to add/delete tag in", std::string(d.GetWindowText()));
        // With the control key the click adds Alpha to the selection; a plain click would leave
        // Line out.
        list.ClickRow(1, MK_CONTROL);
    });
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_ADD, 0, "L", "Pump1", "", "D100", "", 2));
    EXPECT_EQ("Line/201 Alpha/201 ", TagProjects());

    // Cancel: the request is queued without projects.
    dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDCANCEL,
                   [](CDialog& d) { dynamic_cast<CDiaMXChangeSelectTagProject&>(d).m_listProjects.ClickRow(1); });
    // The result is 1 after Cancel too, because the request itself is queued either way.
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_DEL, 0, "L", "Pump2", "", "D101", "", 2));
    EXPECT_EQ("", TagProjects());
    EXPECT_EQ(2, link.m_listTagRequest.GetCount());

    // Without the own project the first row is chosen; with no project of
    // the controller the list is empty and OK adds none.
    Projects({{"Beta", 201}, {"Gamma", 201}});
    dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDOK, [](CDialog& d) {
        auto& list = dynamic_cast<CDiaMXChangeSelectTagProject&>(d).m_listProjects;
        // Descending order puts Gamma first, and since there is no "Line" it becomes the chosen
        // row.
        EXPECT_EQ((std::vector<std::string>{"Gamma", "Beta"}), DiaMXChangeRows(list, 0));
        EXPECT_EQ(std::vector<int>{0}, DiaMXChangeSelected(list));
    });
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_ADD, 0, "L", "Pump3", "", "D102", "", 2));
    EXPECT_EQ("Gamma/201 ", TagProjects());
    // The one project left is on controller 202 while the link is on 201.
    Projects({{"Beta", 202}});
    dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, IDOK, [](CDialog& d) {
        EXPECT_EQ(0, dynamic_cast<CDiaMXChangeSelectTagProject&>(d).m_listProjects.GetItemCount());
    });
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_ADD, 0, "L", "Pump4", "", "D103", "", 2));
    EXPECT_EQ("", TagProjects());
}

// A queued request with its projects.
CMXCTag* DiaMXChangeRequest(int32_t kind, const char* name, std::vector<const char*> projects)
{
    auto* tag = new CMXCTag;
    tag->m_lChangeType = kind;
    tag->m_strMXCName = name;
    tag->m_strLocalName = std::string("local ") + name;
    tag->m_strIO = "D100";
    tag->m_strDescription = "text";
    tag->m_lDatatype = 16;
    tag->m_lAudit = 1;
    // Ids count from 10 within each request, so "beta" gets 10 here although Beta has 11 in the
    // link's list. The dialog must therefore match projects by name, not by id.
    long id = 10;
    for (const char* project : projects)
        tag->m_listProjects.AddTail(new CMXCProject(project, "", id++, 201, 1, ""));
    return tag;
}

TEST_F(DiaMXChangeTest, TheAuditDialogEditsEachRequestsProjectsAndCommitsThem)
{
    Projects({{"Alpha", 201}, {"Beta", 201}, {"Gamma", 202}});
    link.EnterLock("test");
    // The spelling differs from "Beta" in the project list to check that case is ignored. "Pump1"
    // appears twice, first to add and later to delete.
    link.m_listTagRequest.AddTail(DiaMXChangeRequest(MXC_TAG_ADD, "Pump1", {"beta"}));
    link.m_listTagRequest.AddTail(DiaMXChangeRequest(MXC_TAG_UPD, "Pump2", {"Alpha"}));
    link.m_listTagRequest.AddTail(DiaMXChangeRequest(MXC_TAG_DEL, "Pump1", {"Alpha"}));
    link.LeaveLock("test");
    // Set beforehand so that the check inside the dialog shows the flag is already cleared when
    // the dialog is open.
    link.PutDisplayAudits(1);

    dialogs.Expect(IDD_MXC_SELECT_MULT_TAG_PROJECT, IDOK, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CDiaMXChangeSelectMultTagProject&>(d);
        EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_DISPLAY_AUDITS);
        EXPECT_EQ((std::vector<std::string>{"Add", "Upd", "Del"}), DiaMXChangeRows(dialog.m_listTag, 0));
        EXPECT_EQ((std::vector<std::string>{"local Pump1", "Pump1", "D100", "text", "Signed 32-bit"}),
                  (std::vector<std::string>{
                      std::string(dialog.m_listTag.GetItemText(0, 1)), std::string(dialog.m_listTag.GetItemText(0, 2)),
                      std::string(dialog.m_listTag.GetItemText(0, 3)), std::string(dialog.m_listTag.GetItemText(0, 4)),
                      std::string(dialog.m_listTag.GetItemText(0, 5))}));
        // Gamma is on controller 202 and is listed all the same: unlike the choice for a single
        // tag, this dialog does not filter by the link's controller.
        EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta", "Gamma"}), DiaMXChangeRows(dialog.m_listProjects, 0));
        // A request shows its projects (names ignore case) ...
        dialog.m_listTag.ClickRow(0);
        EXPECT_EQ(std::vector<int>{1}, DiaMXChangeSelected(dialog.m_listProjects));
        // ... an update none.
        dialog.m_listTag.ClickRow(1);
        EXPECT_TRUE(DiaMXChangeSelected(dialog.m_listProjects).empty());
        // A choice for "Pump1" goes to the first request of that name.
        dialog.m_listTag.ClickRow(2);
        EXPECT_EQ(std::vector<int>{0}, DiaMXChangeSelected(dialog.m_listProjects));
        // Adds Gamma to the selected Alpha while the third request is current; both then go to the
        // first request, which is also called "Pump1".
        dialog.m_listProjects.ClickRow(2, MK_CONTROL);
        // Nothing of this reaches the link before OK.
        link.EnterLock("test");
        EXPECT_EQ("beta/201 ",
                  DiaMXChangeProjects(static_cast<CMXCTag*>(link.m_listTagRequest.GetHead())->m_listProjects));
        link.LeaveLock("test");
    });
    link.MXC_DisplayAudits();
    link.EnterLock("test");
    ASSERT_EQ(3, link.m_listTagRequest.GetCount());
    POSITION pos = link.m_listTagRequest.GetHeadPosition();
    // The first request had "beta" and now holds the choice made on the third row. Each At call
    // moves pos on, so the next two lines read the second and third requests.
    EXPECT_EQ("Alpha/201 Gamma/202 ", DiaMXChangeProjects(link.m_listTagRequest.At(pos)->m_listProjects));
    // The update keeps its project although the dialog showed none selected for it.
    EXPECT_EQ("Alpha/201 ", DiaMXChangeProjects(link.m_listTagRequest.At(pos)->m_listProjects));
    EXPECT_EQ("Alpha/201 ", DiaMXChangeProjects(link.m_listTagRequest.At(pos)->m_listProjects));
    link.LeaveLock("test");
    EXPECT_EQ(1, link.GetCommitAuditRequested());

    // Cancel changes nothing; OK on an empty queue requests no commit.
    link.PutCommitAuditsRequested(0);
    dialogs.Expect(IDD_MXC_SELECT_MULT_TAG_PROJECT, IDCANCEL, [](CDialog& d) {
        auto& dialog = dynamic_cast<CDiaMXChangeSelectMultTagProject&>(d);
        dialog.m_listTag.ClickRow(1);
        dialog.m_listProjects.ClickRow(1);
        dialog.m_listTag.ClickRow(0);
        dialog.m_listProjects.ClickRow(1);
    });
    link.MXC_DisplayAudits();
    link.EnterLock("test");
    EXPECT_EQ("Alpha/201 Gamma/202 ",
              DiaMXChangeProjects(static_cast<CMXCTag*>(link.m_listTagRequest.GetHead())->m_listProjects));
    // Empties the queue for the last case, where OK has nothing to commit.
    link.m_listTagRequest.DeleteAll();
    link.LeaveLock("test");
    EXPECT_EQ(0, link.GetCommitAuditRequested());
    dialogs.Expect(IDD_MXC_SELECT_MULT_TAG_PROJECT, IDOK);
    link.MXC_DisplayAudits();
    EXPECT_EQ(0, link.GetCommitAuditRequested());
}

} // namespace
