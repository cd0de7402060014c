// The program's help viewer: the HTML file beside a help file in the
// desktop's viewer, or a plain word that no help is installed; a
// controller driver's help goes the same way.
#include "ui/shell/HtmlHelp.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Help.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ShellExecute.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class HtmlHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStarter_ = SetProgramStarter([this](const char* program, const char* argument) {
            started_.emplace_back(program, argument ? argument : "");
            return 42;
        });
        InstallHtmlHelp();
        user_.TolerateMessages();
    }
    void TearDown() override
    {
        SetHelpHandler({});
        SetProgramStarter(previousStarter_);
    }

    ProgramStarter previousStarter_;
    std::vector<std::pair<std::string, std::string>> started_;
    ScriptedUser user_;
    ScratchFolder folder_{"html-help"};
};

} // namespace

TEST_F(HtmlHelpTest, TheHtmlBesideTheHelpFileOpensAtItsTopic)
{
    const std::string chm = folder_.Path("drive.chm");
    std::ofstream(folder_.Path("drive.html")) << "<html></html>";
    EXPECT_TRUE(ShowHelpTopic(chm.c_str(), 131073));
    EXPECT_TRUE(ShowHelpTopic(chm.c_str(), 0));
    ASSERT_EQ(started_.size(), 2u);
    EXPECT_EQ(started_[0].first, "xdg-open");
    EXPECT_EQ(started_[0].second, "file://" + folder_.Path("drive.html") + "#131073");
    EXPECT_EQ(started_[1].second, "file://" + folder_.Path("drive.html")) << "the contents: no fragment";
    EXPECT_TRUE(user_.Shown().empty());
}

TEST_F(HtmlHelpTest, WithoutHelpTheUserIsToldPlainlyAndTheRequestIsHandled)
{
    EXPECT_TRUE(ShowHelpTopic(folder_.Path("pnf.hlp").c_str(), 3));
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("No help is installed for pnf.hlp"));
    EXPECT_TRUE(started_.empty());

    // A driver's help: the same plain word, and no failure of its own.
    std::unique_ptr<PLCDriver> driver = OpenTestDriver();
    ASSERT_NE(driver, nullptr);
    driver->ShowHelp(3, 0x20001);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, CString("No help is installed for testdrv.chm"));
}
