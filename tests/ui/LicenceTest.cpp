// The licence-text viewer, built directly: no About box of this edition
// shows its button.
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/CLicense.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(LicenceTest, ShowsTheFileBesideTheProgramLineByLine)
{
    ProgramRun run;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the viewer's constructor reads it.
    std::ofstream(run.Folder() / "license.txt", std::ios::binary) << "First line.\nSecond line.\n";
    CLicense licence;
    // Each line feed of the file becomes two carriage returns and a line feed.
    EXPECT_EQ(licence.m_text, CString("First line.\r\r\nSecond line.\r\r\n"));
    ScriptedDialogs dialogs;
    CString shown;
    dialogs.Expect(CLicense::IDD, IDOK, [&](CDialog& d) { shown = d.GetDlgItemText(CLicense::IDC_LICENCE_TEXT); });
    licence.DoModal();
    EXPECT_NE(shown.Find("Second line."), -1);
}

TEST(LicenceTest, AMissingFileIsReportedAndLeavesTheViewerEmpty)
{
    ProgramRun run;
    ScriptedUser user;
    // Queued before the viewer is built, because the constructor itself reads the file and reports
    // its absence.
    user.Answer(IDOK);
    CLicense licence;
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString((run.Folder() / "license.txt").string().c_str()) + " was not found.");
    EXPECT_TRUE(licence.m_text.IsEmpty());
}

} // namespace
