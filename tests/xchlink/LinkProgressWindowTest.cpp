// The alarm synchronisation's progress window: the link reports to the
// window the program's naming services open, and the program's window is
// its progress window with the status text and a Cancel button.
#include "drivers/IONamingDrvInt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaProgressText.h"
#include "ui/shell/CShellServices.h"
#include "xchlink/DiaAlarmImport.h"
#include "xchlink/ZPCDEInterface.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes what the link does with its windows, one line each.
struct LinkProgressWindowLog {
    std::vector<std::string> lines;
};

class LinkProgressWindowRecorder : public ProgressTextWindow {
public:
    explicit LinkProgressWindowRecorder(LinkProgressWindowLog& log) : m_log(log) {}
    ~LinkProgressWindowRecorder() override { m_log.lines.push_back("closed"); }
    void ShowText(const char* text) override { m_log.lines.push_back(std::string("text ") + text); }
    void Show(bool shown) override { m_log.lines.push_back(shown ? "show" : "hide"); }

private:
    LinkProgressWindowLog& m_log;
};

class LinkProgressWindowServices : public IONamingServices {
public:
    std::unique_ptr<ProgressTextWindow> OpenProgressText(const char* title) override
    {
        log.lines.push_back(std::string("open ") + title);
        return std::make_unique<LinkProgressWindowRecorder>(log);
    }
    LinkProgressWindowLog log;
};

class LinkProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        previous_ = SetIONamingServices(&services_);
    }
    void TearDown() override { SetIONamingServices(previous_); }

    LinkProgressWindowServices services_;
    IONamingServices* previous_ = nullptr;
    ZPCDEInterface link_;
    ScriptedUser user_;
};

TEST_F(LinkProgressWindowTest, TheLinkReportsItsRunToTheWindowTheProgramOpens)
{
    const std::string open = "open Synchronizing ZP+ alarms <-> MXChange alarms...";
    // No server: the automatic run reads the controller list, fails and
    // closes the window.
    user_.Answer(IDOK);
    EXPECT_FALSE(link_.MXC_DoAlarmImport(false));
    EXPECT_EQ(services_.log.lines, (std::vector<std::string>{open, "text Reading list of PLC projects", "closed"}));

    // Through the dialog the window is hidden once the read is over.
    services_.log.lines.clear();
    ScriptedDialogs dialogs;
    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDCANCEL);
    user_.Answer(IDOK);
    EXPECT_FALSE(link_.MXC_DoAlarmImport(true));
    EXPECT_EQ(services_.log.lines,
              (std::vector<std::string>{open, "text Reading list of PLC projects", "hide", "closed"}));
}

TEST(LinkProgressWindowShell, TheProgramsWindowShowsTheTextHidesAndCancels)
{
    ASSERT_TRUE(InitWidgetLayer());
    CShellNamingServices services;
    std::unique_ptr<ProgressTextWindow> window = services.OpenProgressText("Synchronizing");
    ASSERT_TRUE(window);
    CDiaProgressText* shown = GetCurrentProgressText();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTitle(), "Synchronizing");
    EXPECT_TRUE(shown->IsWindowVisible());

    window->ShowText("Reading list of PLC projects");
    EXPECT_EQ(shown->GetShownText(), "Reading list of PLC projects");
    window->Show(false);
    EXPECT_FALSE(shown->IsWindowVisible());
    window->Show(true);
    EXPECT_TRUE(shown->IsWindowVisible());

    qobject_cast<QAbstractButton*>(FindControl(shown, IDCANCEL))->click();
    EXPECT_TRUE(shown->IsCancelled());
    EXPECT_FALSE(shown->IsWindowVisible());

    window.reset();
    EXPECT_EQ(GetCurrentProgressText(), nullptr);
}

} // namespace
