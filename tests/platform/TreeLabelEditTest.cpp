// A tree item's text edited in place: the parent may refuse the edit and
// hears its end; Enter ends it with the text, Escape without, and the
// focus leaving it ends it too. The keys never reach the dialog around.
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WidgetTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The tree answers its own label notifications: the two flags choose the answers, and the two
// vectors keep the texts in the order they came for the tests to compare.
class TreeLabelEditTree : public CTreeCtrl {
public:
    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override
    {
        // The cast fits only the two label codes, whose header is the start of an NMTVDISPINFO, so
        // nothing is read through info before the code has been compared.
        auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
        if (header->code == TVN_BEGINLABELEDIT) {
            begun.push_back(GetItemText(info->item.hItem).c_str());
            *result = refuse ? 1 : 0;
            return TRUE;
        }
        if (header->code == TVN_ENDLABELEDIT) {
            // A null text means the edit was dropped. It is stored as nullopt, so a cancelled edit
            // stays different from one that ended with an empty label.
            ended.push_back(info->item.pszText ? std::optional<std::string>(info->item.pszText) : std::nullopt);
            *result = keep ? 1 : 0;
            return TRUE;
        }
        return FALSE;
    }
    bool refuse = false;
    bool keep = true;
    std::vector<std::string> begun;
    std::vector<std::optional<std::string>> ended;
};

class TreeLabelEditDialog : public CDialog {
public:
    // Counting without calling the base class keeps the dialog open, so a key that leaked out of
    // the edit shows as a number and not as a vanished window.
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int oks = 0;
    int cancels = 0;
};

class TreeLabelEditTest : public ::testing::Test {
protected:
    // The order is needed: the template must be registered before Create, and control 10 must
    // exist before the tree object can take it over and receive its items.
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        AddResourceText("DIALOG 9299 \"Tree\" size=200,160\n  TREECONTROL 10 \"\" at=0,0\n"
                        "  DEFPUSHBUTTON 1 \"OK\"\n  PUSHBUTTON 2 \"Cancel\"\nEND\n");
        ASSERT_TRUE(dialog_.Create(9299));
        ASSERT_TRUE(tree_.SubclassDlgItem(10, &dialog_));
        first_ = tree_.InsertItem("First", 0, 0);
        second_ = tree_.InsertItem("Second", 0, 0);
        ActivateDialog(&dialog_);
    }
    void TearDown() override { dialog_.DestroyWindow(); }

    // Asked for anew on each call, as the edit control exists only while a label is being edited.
    QLineEdit* Edit() { return qobject_cast<QLineEdit*>(WidgetOf(tree_.GetEditControl())); }
    void TypeAndPress(const char* text, Qt::Key key)
    {
        QLineEdit* edit = Edit();
        ASSERT_NE(edit, nullptr);
        // With everything selected the first character replaces the old label, whatever selection
        // the edit opened with.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, key);
        PumpWindowMessages();
    }

    CWinApp app_;
    TreeLabelEditDialog dialog_;
    TreeLabelEditTree tree_;
    HTREEITEM first_ = nullptr;
    HTREEITEM second_ = nullptr;
};

} // namespace

TEST_F(TreeLabelEditTest, EnterKeepsTheTextEscapeDropsItAndNeitherReachesTheDialog)
{
    ASSERT_NE(tree_.EditLabel(first_), nullptr);
    EXPECT_EQ(Edit()->text(), QString("First"));
    TypeAndPress("Renamed", Qt::Key_Return);
    EXPECT_EQ(tree_.GetEditControl(), nullptr);
    EXPECT_EQ(tree_.GetItemText(first_), CString("Renamed"));

    // A parent that answers 0 keeps the old text; Escape tells no text.
    tree_.keep = false;
    ASSERT_NE(tree_.EditLabel(second_), nullptr);
    TypeAndPress("Other", Qt::Key_Return);
    EXPECT_EQ(tree_.GetItemText(second_), CString("Second"));
    ASSERT_NE(tree_.EditLabel(second_), nullptr);
    TypeAndPress("Dropped", Qt::Key_Escape);
    EXPECT_EQ(tree_.GetItemText(second_), CString("Second"));

    EXPECT_EQ(tree_.begun, (std::vector<std::string>{"First", "Second", "Second"}));
    ASSERT_EQ(tree_.ended.size(), 3u);
    EXPECT_EQ(tree_.ended[0], std::optional<std::string>("Renamed"));
    // "Other" is told although the item kept "Second": the tree hears the text first, and its
    // answer then decides.
    EXPECT_EQ(tree_.ended[1], std::optional<std::string>("Other"));
    EXPECT_EQ(tree_.ended[2], std::nullopt);
    EXPECT_EQ(dialog_.oks, 0);
    EXPECT_EQ(dialog_.cancels, 0);
}

TEST_F(TreeLabelEditTest, ARefusedEditShowsNothingAndTheFocusLeavingOrAnotherEditEndsOne)
{
    tree_.refuse = true;
    EXPECT_EQ(tree_.EditLabel(first_), nullptr);
    EXPECT_EQ(tree_.GetEditControl(), nullptr);
    // A refused edit never began, so no end is told for it.
    EXPECT_TRUE(tree_.ended.empty());

    tree_.refuse = false;
    ASSERT_NE(tree_.EditLabel(first_), nullptr);
    Edit()->setText("Left");
    dialog_.GetDlgItem(IDOK)->SetFocus();
    PumpWindowMessages();
    EXPECT_EQ(tree_.GetEditControl(), nullptr);
    EXPECT_EQ(tree_.GetItemText(first_), CString("Left"));

    ASSERT_NE(tree_.EditLabel(first_), nullptr);
    Edit()->setText("Ended");
    // Starting on the second item ends the edit of the first with its text, as leaving it by the
    // focus did.
    ASSERT_NE(tree_.EditLabel(second_), nullptr);
    EXPECT_EQ(tree_.GetItemText(first_), CString("Ended"));
    // Deleting the edited item ends the edit without a word.
    tree_.DeleteItem(second_);
    EXPECT_EQ(tree_.GetEditControl(), nullptr);
    // The two ends are "Left" and "Ended"; the deletion added none.
    EXPECT_EQ(tree_.ended.size(), 2u);
}
