// The list of verify errors as the program shows it after a comparison
// that found differences: one row per entry up to the closing entry of a
// full list, an empty slot ending the rows, the selected rows copied as
// text in list order.
#include "docmodel/CVerifyPoint.h"
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaVerifyErrors.h"

#include <QAbstractScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The clipboard bytes are cut at the first NUL, since CF_TEXT ends with one and may carry bytes
// after it. Without a NUL, find gives npos and substr keeps the whole text; an empty clipboard
// gives "".
std::string VerifyErrorsClipboardText()
{
    const std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
    std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

// Clicks a row of the list, with Ctrl to add it to the selection.
void VerifyErrorsClickRow(CDiaVerifyErrors& dialog, int row, bool add)
{
    // Mouse events of a scroll area go to its viewport, so the click is sent there. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    auto* area = qobject_cast<QAbstractScrollArea*>(FindControl(&dialog, CDiaVerifyErrors::IDC_LIST));
    ASSERT_NE(area, nullptr);
    CRect r;
    ASSERT_TRUE(dialog.GetList().GetItemRect(row, &r, LVIR_BOUNDS));
    QTest::mouseClick(area->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                      QPoint(r.left + 4, (r.top + r.bottom) / 2));
}

} // namespace

TEST(VerifyErrorsDialog, TheProgramListsEveryDifferenceUpToTheClosingEntryAndCopiesTheSelectedRows)
{
    SetProfileKey(GetBrandString(18), "Panelforge");
    FakeClock clock;
    TestProjectEnvironment env;
    ProgramRun run;
    ASSERT_TRUE(run.Start());

    StartVerifyList();
    for (int i = 0; i < kMaxVerifyPoints + 5; ++i)
        AddVerifyPoint(("error " + std::to_string(i)).c_str(), ("object " + std::to_string(i)).c_str(), nullptr);
    int rows = 0;
    std::string last, copied, none;
    std::vector<std::string> headings;
    // The script below runs while ShowVerifyResult shows the dialog. It stores what it sees in the
    // variables captured by reference, and these are compared after the dialog has closed.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaVerifyErrors::IDD, IDCANCEL, [&](CDialog& d) {
        auto& dialog = dynamic_cast<CDiaVerifyErrors&>(d);
        COEListCtrl& list = dialog.GetList();
        rows = list.GetItemCount();
        for (int c = 0; c < 2; ++c)
            headings.push_back(list.GetColumnHeading(c).c_str());
        last = std::string(list.GetItemText(rows - 1, 0).c_str()) + "|" + list.GetItemText(rows - 1, 1).c_str();
        dialog.ShowWindow(SW_SHOW);
        // Row 2 is clicked before row 0, so that a copy in click order would differ from the
        // expected copy in list order.
        VerifyErrorsClickRow(dialog, 2, false);
        VerifyErrorsClickRow(dialog, 0, true);
        dialog.PressButton(CDiaVerifyErrors::IDC_COPY_SELECTED);
        copied = VerifyErrorsClipboardText();
        list.SelectItem(-1, false);
        // This marker tells a copy that empties the clipboard from one that leaves it alone: with
        // nothing selected the result must be "", not "before".
        SetClipboardText("before");
        dialog.PressButton(CDiaVerifyErrors::IDC_COPY_SELECTED);
        none = VerifyErrorsClipboardText();
    });
    EXPECT_EQ(ShowVerifyResult(1), 0);
    EndVerifyList();
    EXPECT_EQ(dialogs.Shown(), std::vector<UINT>{CDiaVerifyErrors::IDD});
    EXPECT_EQ(headings, (std::vector<std::string>{"Object", "Error description"}));
    EXPECT_EQ(rows, kMaxVerifyPoints + 1);
    EXPECT_EQ(last, "Verify stopped|Error count exceeds 1000");
    // Object and description are parted by a tab, and each row ends with CR LF, the last one too.
    // AddVerifyPoint takes the description first, while the list shows the object first.
    EXPECT_EQ(copied, "object 0\terror 0\r\nobject 2\terror 2\r\n");
    EXPECT_EQ(none, "");
}

TEST(VerifyErrorsDialog, AnEmptySlotEndsTheRows)
{
    CVerifyPointArray list;
    list.Add(std::make_unique<CVerifyPoint>("Block 1: Bar graph, [4,8]", "Difference found", nullptr));
    list.Add(nullptr);
    // An entry behind the gap tells stopping from skipping: a list that only skipped the null slot
    // would show 2 rows instead of 1.
    list.Add(std::make_unique<CVerifyPoint>("after", "the gap", nullptr));
    // Starting at -1, the count also fails the test if the dialog is never shown.
    int rows = -1;
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaVerifyErrors::IDD, IDCANCEL,
                   [&](CDialog& d) { rows = dynamic_cast<CDiaVerifyErrors&>(d).GetList().GetItemCount(); });
    RunVerifyErrorsDialog(list);
    EXPECT_EQ(rows, 1);
}
