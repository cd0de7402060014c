// The I/O browser as the user reaches it: the "I/O" button of an address
// group (here the cross-reference range dialog's start group) opens it on
// the controller's names; the search from the address and name fields, the
// write-back on OK, and what it keeps for the next browser.
#include "docmodel/IORefRange.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverSelection.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CDiaIOBrowser.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "project/DProject.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Range = CDiaIOXReference;

// Each test starts from a running program with a new project. A test fills the project's list with
// SetNames and calls Browse, which scripts two modal dialogs, one inside the other. Checks in the
// steps see the open browser; checks on the returned texts see what it wrote back to its caller.
class IOBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // The network protocol keeps no names of its own: the project's
        // list is what the browser shows.
        ASSERT_TRUE(doc_->GetProject()->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1));
    }

    // The number 1 here is the one SetUp gave to SetDriverBySelection and SetNames gives to each
    // entry; the three have to agree.
    DIONamingContainer* List() { return doc_->GetProject()->GetIONaming(1)->GetNameList(); }
    void SetNames(const std::vector<std::pair<const char*, const char*>>& names)
    {
        // The old entries go first, so a test that loops over cases begins each one with just the
        // names of that case.
        List()->DeleteAll();
        for (const auto& [name, address] : names) {
            DIONaming entry(1);
            entry.SetNameText(name);
            entry.SetAddressText(address);
            entry.SetCommentText(std::string("about ").append(name).c_str());
            // ASSERT ends only this helper, not the test that called it; the test is marked failed
            // and runs on.
            ASSERT_NE(List()->AddEntry(entry), nullptr);
        }
    }

    // The range dialog with its start group holding address and name; the
    // user presses the group's "I/O" button, the steps run in the browser,
    // which ends with the answer. The start group's texts afterwards.
    std::pair<std::string, std::string> Browse(const char* address, const char* name, int answer,
                                               const std::function<void(CDiaIOBrowser&)>& steps)
    {
        std::pair<std::string, std::string> texts;
        IORefRange range;
        Range dialog(&range, GetMainFrame());
        // The range dialog ends with Cancel whatever the browser did, so the result is read from
        // its controls while it is still open.
        dialogs_.Expect(Range::IDD, IDCANCEL, [&](CDialog& d) {
            TypeInto(&d, Range::IDC_START, address);
            TypeInto(&d, Range::IDC_START_NAME, name);
            // The browser has to be expected before the click, because the click opens it and
            // comes back only after it has ended.
            dialogs_.Expect(CDiaIOBrowser::IDD, answer, [&](CDialog& b) { steps(static_cast<CDiaIOBrowser&>(b)); });
            Click(&d, Range::IDC_START_BUTTON);
            // Read after the click, when the browser has written its choice back or left the
            // fields alone.
            texts = {std::string(d.GetDlgItemText(Range::IDC_START)),
                     std::string(d.GetDlgItemText(Range::IDC_START_NAME))};
        });
        dialog.DoModal();
        return texts;
    }
    // A click of the user's mouse on a button.
    static void Click(CWnd* parent, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(parent, id));
        ASSERT_NE(button, nullptr);
        button->click();
        // Messages the click has posted are handled here, so the caller can check their effect at
        // once.
        PumpWindowMessages();
    }
    static std::string Selected(CDiaIOBrowser& b)
    {
        // Column 1 holds the address. No selection gives an empty text, which is why the tables
        // can use "" for "none".
        const int row = b.GetList().GetSingleSelection();
        return row < 0 ? std::string() : std::string(b.GetList().GetItemText(row, 1));
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(IOBrowserTest, TypingSearchesExactThenBeginningThenAnywhere)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> names; // in name order
        int field;
        const char* typed;
        const char* selected; // the address of the selected row, "" none
    };
    // In the first case the exact M1 in the last row wins over m10, which begins with the typed
    // text, and XM1, which contains it. The next two take those better matches away one by one.
    // The name cases find Valve by its middle and by its beginning, ignoring case; the expected
    // value is still the row's address, D2.
    const Case cases[] = {
        {{{"a", "XM1"}, {"b", "m10"}, {"c", "M1"}}, CDiaIOBrowser::IDC_ADDRESS, "M1", "M1"},
        {{{"a", "XM1"}, {"b", "m10"}}, CDiaIOBrowser::IDC_ADDRESS, "M1", "m10"},
        {{{"a", "XM1"}, {"b", "D2"}}, CDiaIOBrowser::IDC_ADDRESS, "m1", "XM1"},
        {{{"a", "D2"}}, CDiaIOBrowser::IDC_ADDRESS, "M1", ""},
        {{{"Pump", "D1"}, {"Valve", "D2"}}, CDiaIOBrowser::IDC_NAME, "alv", "D2"},
        {{{"Pump", "D1"}, {"Valve", "D2"}}, CDiaIOBrowser::IDC_NAME, "val", "D2"},
    };
    for (const Case& c : cases) {
        SetNames(c.names);
        Browse("", "", IDCANCEL, [&](CDiaIOBrowser& b) {
            TypeInto(&b, c.field, c.typed);
            EXPECT_EQ(Selected(b), c.selected) << c.typed;
            // An empty text selects nothing.
            for (size_t i = 0; i < std::strlen(c.typed); ++i)
                QTest::keyClick(FindControl(&b, c.field), Qt::Key_Backspace);
            // The field has to be really empty before the selection is checked, since one letter
            // left over could still find a row. One Backspace per byte is enough because the typed
            // texts are plain ASCII.
            EXPECT_EQ(std::string(b.GetDlgItemText(c.field)), "");
            EXPECT_EQ(b.GetList().GetSelectedCount(), 0) << c.typed;
        });
    }
}

TEST_F(IOBrowserTest, OpensOnTheCallersAddressAndADoubleClickWritesItBack)
{
    SetNames({{"Pump", "D10"}, {"Speed", "D20"}, {"Valve", "D30"}});
    // The caller passes no name, so the "Speed" checked below can only come from the list entry
    // for D20.
    const auto texts = Browse("D20", "", IDCANCEL, [&](CDiaIOBrowser& b) {
        EXPECT_EQ(Selected(b), "D20") << "the caller's address is found";
        EXPECT_EQ(std::string(b.GetDlgItemText(CDiaIOBrowser::IDC_NAME)), "Speed");
        ActivateDialog(&b);
        CRect cell;
        // Row 2 is Valve, as the browser lists by name: Pump, Speed, Valve. Its rectangle gives a
        // point that surely lies in the row.
        ASSERT_TRUE(b.GetList().GetItemRect(2, &cell, LVIR_BOUNDS));
        b.GetList().ClickRow(2);
        b.GetList().OnLButtonDblClk(0, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        PumpWindowMessages();
        // The scripted answer is Cancel, so an IDOK and the texts written back show that the
        // double click itself ended the browser.
        EXPECT_TRUE(b.IsEnded());
        EXPECT_EQ(b.GetResult(), IDOK);
    });
    EXPECT_EQ(texts, std::make_pair(std::string("D30"), std::string("Valve")));
}

TEST_F(IOBrowserTest, CancelAndAnInvalidAddressLeaveTheCallerAsItWas)
{
    SetNames({{"Pump", "D10"}});
    // Row 0 offers D10 and Pump; selecting it must not reach the caller without OK.
    const auto cancelled = Browse("D5", "mine", IDCANCEL, [](CDiaIOBrowser& b) { b.GetList().ClickRow(0); });
    EXPECT_EQ(cancelled, std::make_pair(std::string("D5"), std::string("mine")));
    // The driver does not take Q77, so even with OK neither the address nor the typed name is
    // written back.
    const auto refused = Browse("D5", "mine", IDOK, [](CDiaIOBrowser& b) {
        TypeInto(&b, CDiaIOBrowser::IDC_ADDRESS, "Q77");
        TypeInto(&b, CDiaIOBrowser::IDC_NAME, "other");
    });
    EXPECT_EQ(refused, std::make_pair(std::string("D5"), std::string("mine")));
    // A typed address the driver takes is written back with its name.
    const auto typed =
        Browse("D5", "mine", IDOK, [](CDiaIOBrowser& b) { TypeInto(&b, CDiaIOBrowser::IDC_ADDRESS, "D10"); });
    // The caller's "mine" gives way to Pump, the name the list has for D10.
    EXPECT_EQ(typed, std::make_pair(std::string("D10"), std::string("Pump")));
}

TEST_F(IOBrowserTest, TheNextBrowserKeepsSortOrderWidthsAndPlace)
{
    // By name the first row is D30, by address D10, so row 0 alone tells which order is in force.
    SetNames({{"a", "D30"}, {"b", "D10"}, {"c", "D20"}});
    Browse("", "", IDCANCEL, [](CDiaIOBrowser& b) {
        EXPECT_EQ(b.GetList().GetItemText(0, 1), CString("D30")) << "by name first";
        b.GetList().OnColumnClick(1);
        EXPECT_EQ(b.GetList().GetItemText(0, 1), CString("D10")) << "the I/O column sorts by address";
        b.GetList().SetColumnWidth(2, 77);
    });
    // The first browser stored its place when it closed. The four numbers are top, left, bottom
    // and right, in that order.
    int top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_EQ(
        std::sscanf(GetProfileString("Position", "IOBrowser", "").c_str(), "%d,%d,%d,%d", &top, &left, &bottom, &right),
        4);
    EXPECT_GT(right, left);
    EXPECT_GT(bottom, top);

    // Written after the first browser closed, which would otherwise overwrite it. The width is 630
    // - 30 = 600 and the height 440 - 40 = 400.
    ASSERT_TRUE(WriteProfileString("Position", "IOBrowser", "40,30,440,630"));
    Browse("", "", IDCANCEL, [](CDiaIOBrowser& b) {
        // The key reads 2 after the click on column 1. It is read through the class, not the
        // window, and so outlives the browser that set it.
        EXPECT_EQ(CDiaIOBrowser::GetSharedSortKey(), 2);
        EXPECT_EQ(b.GetList().GetItemText(0, 1), CString("D10"));
        EXPECT_EQ(b.GetList().GetColumnWidth(2), 77);
        CRect rect;
        b.GetWindowRect(rect);
        EXPECT_EQ(rect.Width(), 600);
        EXPECT_EQ(rect.Height(), 400);
    });
    // A value with three numbers is no place: the template's size stands.
    ASSERT_TRUE(WriteProfileString("Position", "IOBrowser", "40,30,440"));
    Browse("", "", IDCANCEL, [](CDiaIOBrowser& b) {
        CRect rect;
        b.GetWindowRect(rect);
        // Only the width from the four-number value is ruled out; the template's own size is not
        // fixed here.
        EXPECT_NE(rect.Width(), 600);
    });
}

TEST_F(IOBrowserTest, ANameTypedForAnUnnamedAddressJoinsTheListOrIsRefusedAloud)
{
    SetNames({{"Pump", "D10"}});
    // Cleared after SetNames, so that a modified document later on can only come from the name the
    // browser added.
    doc_->SetModifiedFlag(FALSE);
    const auto added = Browse("", "", IDOK, [](CDiaIOBrowser& b) {
        TypeInto(&b, CDiaIOBrowser::IDC_ADDRESS, "D200");
        TypeInto(&b, CDiaIOBrowser::IDC_NAME, "LEVEL");
    });
    EXPECT_EQ(added, std::make_pair(std::string("D200"), std::string("LEVEL")));
    CString address;
    EXPECT_TRUE(List()->NameToIO("LEVEL", address));
    EXPECT_EQ(address, CString("D200"));
    EXPECT_TRUE(doc_->IsModified());
    // A name that is accepted goes into the list without a message box.
    EXPECT_TRUE(user_.Shown().empty());

    // A name the list holds for another address (in any case), or an
    // address the list names otherwise: said so, and the browser stays.
    struct Case {
        const char* address;
        const char* name;
        const char* message;
    };
    // The first case reuses the name of D10 for D300, differing only in case; the second gives D10
    // a second name. Both depend on Pump still being in the list from above.
    const Case refused[] = {
        {"D300", "pump", "IO Name not unique."},
        {"D10", "Other", "The I/O address D10 already has the name Pump."},
    };
    for (const Case& c : refused) {
        // The message box comes up while the browser is open, so its answer has to be queued
        // beforehand.
        user_.Answer(IDOK);
        const auto kept = Browse("D5", "", IDCANCEL, [&](CDiaIOBrowser& b) {
            ActivateDialog(&b);
            TypeInto(&b, CDiaIOBrowser::IDC_ADDRESS, c.address);
            TypeInto(&b, CDiaIOBrowser::IDC_NAME, c.name);
            // OK is pressed within the steps, not given as the closing answer, so the browser can
            // be seen to stay open. The scripted Cancel then closes it.
            b.PressButton(IDOK);
            EXPECT_FALSE(b.IsEnded()) << c.name;
            PumpWindowMessages();
            EXPECT_EQ(FocusedControlId(), CDiaIOBrowser::IDC_NAME);
        });
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_EQ(user_.Shown().back().text, c.message);
        EXPECT_EQ(kept, std::make_pair(std::string("D5"), std::string()));
    }
    // The two are Pump from the start and LEVEL from the accepted entry.
    EXPECT_EQ(List()->GetCount(), 2) << "nothing added by a refusal";
}
