// The wizard page base in a real wizard sheet, worked as a user would:
// Back and Next by the page's place, a page that refuses to be left, and
// Finish that checks every page before it applies them in order.
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CWizPage.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct WizardTestPage : CWizPage {
    WizardTestPage(UINT templateId, CPropertySheet* sheet, const char* title, int number, std::vector<int>& applied)
        : CWizPage(templateId, sheet, title), number(number), applied(applied)
    {
    }
    int IsPageValid() override { return valid; }
    void Apply() override { applied.push_back(number); }

    int valid = 1;
    int number;
    std::vector<int>& applied;
};

class WizardPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddResourceText("DIALOG 9107 \"Language information\" size=300,200\n"
                        "  LTEXT 104 \"\" pos=0,0,96,160\n  LTEXT 0 \"Languages of the project\" pos=110,0,180,20\n"
                        "END\n"
                        "DIALOG 9108 \"Choice\" size=300,200\n  LTEXT 104 \"\" pos=0,0,96,160\nEND\n"
                        "DIALOG 9109 \"Copy\" size=300,200\n  LTEXT 104 \"\" pos=0,0,96,160\nEND\n");
    }

    ScriptedDialogs dialogs_;
};

TEST_F(WizardPageTest, BackAndNextFollowThePlaceAndFinishChecksEveryPageBeforeItApplies)
{
    CPropertySheet sheet("Wizard");
    sheet.SetWizardMode();
    std::vector<int> applied;
    WizardTestPage first(9107, &sheet, nullptr, 1, applied);
    WizardTestPage second(9108, &sheet, "Languages", 2, applied);
    WizardTestPage third(9109, &sheet, "Copy from", 3, applied);
    for (CPropertyPage* page : {&first, &second, &third})
        sheet.AddPage(page);

    dialogs_.Expect(0, IDCANCEL, [&](CDialog& d) {
        // Back and Next as the page's activation posted them.
        auto buttons = [&] {
            PumpWindowMessages();
            return std::pair(d.GetDlgItem(ID_WIZBACK)->IsWindowEnabled() != FALSE,
                             d.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled() != FALSE);
        };
        auto press = [&](int id) { QTest::mouseClick(FindControl(&d, id), Qt::LeftButton); };

        EXPECT_EQ(buttons(), std::pair(false, true));
        EXPECT_EQ(first.GetWindowText(), "Multi language setup: Language information");
        EXPECT_EQ(d.GetWindowText(), "Multi language setup: Language information");
        // The picture stands in its control.
        WidgetOf(&d)->show();
        const QImage page = GrabWindow(&first);
        EXPECT_EQ(page.pixelColor(2, 2), QColor(0, 64, 128));

        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(buttons(), std::pair(true, true));
        EXPECT_EQ(d.GetWindowText(), "Multi language setup: Languages");

        // An incomplete page cannot be left.
        second.valid = 0;
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        second.valid = 1;
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_EQ(buttons(), std::pair(true, false));

        // Finish with the second page incomplete: back to it, nothing
        // applied, the wizard stays.
        second.valid = 0;
        press(ID_WIZFINISH);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(applied.empty());
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(buttons(), std::pair(true, true));

        second.valid = 1;
        press(ID_WIZFINISH);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(sheet.DoModal(), int(ID_WIZFINISH));
    EXPECT_EQ(applied, (std::vector<int>{1, 2, 3}));
}

} // namespace
