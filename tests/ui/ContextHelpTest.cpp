// Context help as the user meets it: the standard tool bar's help button
// turns the pointer into the help pointer, and the next button, menu
// command or click shows its topic in the program's help instead of
// acting (a grey button too); Esc leaves the mode.
#include "docmodel/EditionTexts.h"
#include "platform/base/Help.h"
#include "platform/base/Profile.h"
#include "platform/ui/Bars.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

namespace {

class ContextHelpTest : public ::testing::Test {
protected:
    ContextHelpTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    ~ContextHelpTest() override { SetHelpHandler(previous_); }

    // Starts the program, then records the topics asked of its help.
    void Start()
    {
        ASSERT_TRUE(run_.Start());
        previous_ = SetHelpHandler([this](const char* path, uint32_t context) {
            asked_.emplace_back(path, context);
            return true;
        });
    }

    // Presses the standard bar's button of the command, enabled as the bar
    // shows it.
    void Press(UINT id)
    {
        CToolBar& bar = GetMainFrame()->GetStandardBar();
        bar.OnUpdateCmdUI(GetMainFrame(), TRUE);
        const int index = bar.CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        EXPECT_FALSE(bar.GetButtonStyle(index) & TBBS_DISABLED) << id;
        bar.PressButton(index);
        PumpWindowMessages(); // the button posts its command
    }
    bool HelpPointer() const
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WhatsThisCursor;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    HelpHandler previous_;
    std::vector<std::pair<std::string, uint32_t>> asked_;
};

} // namespace

TEST_F(ContextHelpTest, TheNextCommandOrClickShowsItsTopicInsteadOfActing)
{
    Start();
    const std::string helpFile = (run_.Folder() / "pnf.hlp").string();

    // A button: the topic of its command, and the command does not run
    // (New would ask for the project settings).
    Press(ID_CONTEXT_HELP);
    EXPECT_TRUE(run_.App().IsInHelpMode());
    EXPECT_TRUE(HelpPointer());
    Press(ID_FILE_NEW);
    EXPECT_FALSE(run_.App().IsInHelpMode());
    EXPECT_FALSE(HelpPointer());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, helpFile);
    EXPECT_EQ(asked_[0].second, HID_BASE_COMMAND + DWORD(ID_FILE_NEW));

    // Esc: out of help mode, no topic; the next button acts again.
    Press(ID_CONTEXT_HELP);
    PressKey(GetMainFrame(), Qt::Key_Escape);
    EXPECT_FALSE(run_.App().IsInHelpMode());
    EXPECT_FALSE(HelpPointer());
    EXPECT_EQ(asked_.size(), 1u);

    // A click on a window that is no command: the contents.
    Press(ID_CONTEXT_HELP);
    ClickWindow(GetMainFrame());
    EXPECT_FALSE(run_.App().IsInHelpMode());
    ASSERT_EQ(asked_.size(), 2u);
    EXPECT_EQ(asked_[1].second, 0u);
}

TEST_F(ContextHelpTest, AGreyButtonShowsItsCommandsTopic)
{
    Start();
    // Without a project Print is grey: its button takes no click of its own.
    CToolBar& bar = GetMainFrame()->GetStandardBar();
    bar.OnUpdateCmdUI(GetMainFrame(), TRUE);
    const int index = bar.CommandToIndex(ID_FILE_PRINT);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(bar.GetButtonStyle(index) & TBBS_DISABLED);
    auto* button = WidgetOf(&bar)->findChild<QToolButton*>(QStringLiteral("button%1").arg(UINT(ID_FILE_PRINT)));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isEnabled());
    auto press = [button] {
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    };
    press();
    EXPECT_TRUE(asked_.empty());

    // In help mode a press on it shows its command's topic.
    Press(ID_CONTEXT_HELP);
    press();
    EXPECT_FALSE(run_.App().IsInHelpMode());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].second, HID_BASE_COMMAND + DWORD(ID_FILE_PRINT));
}
