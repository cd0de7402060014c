// Dialog data exchange: members into controls and back, the user told when
// a text is not a number, radio buttons in groups of their template, and
// the controls' own messages.
#include "platform/ui/DataExchange.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Resources.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// The starting values are test data: Create must bring them into the controls, since the first
// test reads the controls without calling UpdateData(FALSE).
class MembersDialog : public CDialog {
public:
    MembersDialog() : CDialog(9601) {}
    // Serves both directions: the CDataExchange object decides whether members go out or come
    // back. The order counts, as a bad text in 12 ends the exchange before 13 is looked at.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, 11, text);
        DDX_Text(dx, 12, number);
        DDX_Text(dx, 13, real);
        DDX_Check(dx, 14, check);
        // Only the first button of a group is named; the member is the position within that group,
        // from 0. So first = 1 means button 16, and second = 0 means button 17.
        DDX_Radio(dx, 15, first);
        DDX_Radio(dx, 17, second);
    }
    CString text = "abc";
    int number = -12;
    double real = 1.5;
    int check = 2;
    int first = 1;
    int second = 0;
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The template has to be known before Create asks for 9601. The word group on button 17 is
        // what ends the group that 15 began.
        AddResourceText("DIALOG 9601 \"Members\"\n"
                        "  EDITTEXT 11 \"\"\n"
                        "  EDITTEXT 12 \"\"\n"
                        "  EDITTEXT 13 \"\"\n"
                        "  CHECKBOX 14 \"Three states\" 3state\n"
                        "  RADIOBUTTON 15 \"A\"\n"
                        "  RADIOBUTTON 16 \"B\"\n"
                        "  RADIOBUTTON 17 \"C\" group\n"
                        "  RADIOBUTTON 18 \"D\"\n"
                        "END\n");
        ASSERT_TRUE(dialog_.Create(9601));
    }
    void TearDown() override
    {
        // The window goes while dialog_ still lives, and pending deletions are run before the next
        // test makes a dialog of its own.
        dialog_.DestroyWindow();
        FlushDeferredDeletes();
    }

    MembersDialog dialog_;
};

} // namespace

TEST_F(DataExchangeTest, MembersGoIntoTheControlsAndBack)
{
    EXPECT_EQ(std::string(dialog_.GetDlgItemText(11)), "abc");
    EXPECT_EQ(std::string(dialog_.GetDlgItemText(12)), "-12");
    EXPECT_EQ(std::string(dialog_.GetDlgItemText(13)), "1.5");
    EXPECT_EQ(dialog_.IsDlgButtonChecked(14), UINT(BST_INDETERMINATE));
    // Two groups: checking one button keeps the other group's.
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(16));
    EXPECT_TRUE(dialog_.IsDlgButtonChecked(17));

    // Blanks around an integer are accepted, and so is an exponent in a real number.
    TypeInto(&dialog_, 12, " 40 ");
    TypeInto(&dialog_, 13, "2.5E3");
    dialog_.CheckDlgButton(14, BST_CHECKED);
    // Checking 15 must take the mark from 16, so first goes from 1 to 0.
    dialog_.CheckDlgButton(15, BST_CHECKED);
    ASSERT_TRUE(dialog_.UpdateData(TRUE));
    EXPECT_EQ(dialog_.number, 40);
    EXPECT_EQ(dialog_.real, 2500.0);
    EXPECT_EQ(dialog_.check, 1);
    EXPECT_EQ(dialog_.first, 0);
    EXPECT_EQ(dialog_.second, 0) << "the second group kept its button";

    // -1 stands for no choice: both buttons of the group lose their mark.
    dialog_.first = -1;
    ASSERT_TRUE(dialog_.UpdateData(FALSE));
    EXPECT_FALSE(dialog_.IsDlgButtonChecked(15));
    EXPECT_FALSE(dialog_.IsDlgButtonChecked(16));
}

TEST_F(DataExchangeTest, TextThatIsNoNumberStopsTheExchange)
{
    ScriptedUser user;
    // Nothing at all, letters after digits, and a value too large for a 32-bit int. The answer is
    // queued before UpdateData, because the message appears inside that call.
    for (const char* bad : {"", "12x", "99999999999"}) {
        SCOPED_TRACE(bad);
        TypeInto(&dialog_, 12, bad);
        user.Answer(IDOK);
        EXPECT_FALSE(dialog_.UpdateData(TRUE));
        EXPECT_EQ(std::string(user.Shown().back().text), "Please enter an integer.");
        EXPECT_EQ(dialog_.number, -12) << "the member keeps its value";
    }
    // Field 12 must be valid again, or the exchange would stop there and never reach the comma in
    // 13.
    TypeInto(&dialog_, 12, "5");
    TypeInto(&dialog_, 13, "1,5");
    user.Answer(IDOK);
    EXPECT_FALSE(dialog_.UpdateData(TRUE));
    EXPECT_EQ(std::string(user.Shown().back().text), "Please enter a number.");
}

TEST_F(DataExchangeTest, ControlMessages)
{
    CWnd* edit = dialog_.GetDlgItem(11);
    EXPECT_EQ(std::string(GetWindowClassName(edit)), "Edit");
    EXPECT_EQ(std::string(GetWindowClassName(dialog_.GetDlgItem(15))), "Button");
    EXPECT_EQ(dialog_.GetDlgItem(15)->GetStyle() & BS_TYPEMASK, DWORD(BS_AUTORADIOBUTTON));
    EXPECT_EQ(dialog_.GetDlgItem(14)->GetStyle() & BS_TYPEMASK, DWORD(BS_AUTO3STATE));
    // Typing stops at the limit, so the third letter of xyz is lost.
    edit->SendMessage(EM_LIMITTEXT, 2);
    TypeInto(&dialog_, 11, "xyz");
    EXPECT_EQ(std::string(dialog_.GetDlgItemText(11)), "xy");
    // From 0 to -1 selects the whole text; the Qt widget is asked, to show that the message
    // reached it.
    edit->SendMessage(EM_SETSEL, 0, -1);
    auto* line = qobject_cast<QLineEdit*>(FindControl(&dialog_, 11));
    EXPECT_EQ(line->selectedText().toStdString(), "xy");
    static_cast<CEdit*>(edit)->SetReadOnly(TRUE);
    // The style is read afresh after each change: the bits have to follow the control's present
    // state.
    EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
    edit->EnableWindow(FALSE);
    EXPECT_TRUE(edit->GetStyle() & WS_DISABLED);
}
