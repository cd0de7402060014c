// The controller data exchanges as the user edits them: Functions > "Data
// exchange..." on a model that takes them, with a driver in each
// controller; the working defaults, the range checks and the model's own
// check, the eight-row limit, a selection of several rows, and the
// exchanges kept through File > Save, close and open.
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "project/DDriverDataExchange.h"
#include "project/DProject.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDriverDataExchange.h"
#include "ui/shell/CZPWinDoc.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Dlg = CDriverDataExchange;

// Each test types into the dialog through Open and then reads the project's container, so that
// both what the list shows and what is stored are checked. Exchanges put in with AddExchange
// bypass the dialog and its checks.
class DataExchangeDialogTest : public ::testing::Test {
protected:
    // The constructor body runs before SetUp, so the profile key is set by the time the program
    // starts and the defaults are written.
    DataExchangeDialogTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The default terminal and the default driver are written before NewProject, which is
        // given neither as an argument.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        P()->SetDriverBySelection(TestProjectEnvironment::Selection(), 2);
        ASSERT_NE(P()->GetDriver(2), nullptr);
        // Clears what the setup itself may have marked, so that a later IsModified can only come
        // from the test's own steps.
        doc_->SetModifiedFlag(FALSE);
    }
    // Goes through doc_ at each call, so after a test has put a reopened document into doc_, this
    // and Exchanges() read the new project.
    DProject* P() { return doc_->GetProject(); }
    DDDXContainer* Exchanges() { return P()->GetDDXContainer(); }

    // An exchange put straight into the project.
    void AddExchange(unsigned size)
    {
        DDriverDataExchange exchange;
        exchange.m_Area1.SetAddress("D1");
        exchange.m_Area2.SetAddress("D1@2");
        exchange.m_Size.SetValue(size);
        // The exchange is a local that ends with this function, so the container has to hold its
        // own copy. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(Exchanges()->AddExchangeCopy(&exchange), nullptr);
    }
    // Lists the sizes in container order until GetAt gives null. Tests that give each exchange its
    // own size can tell from this which ones are left.
    std::vector<unsigned> Sizes()
    {
        std::vector<unsigned> sizes;
        for (int i = 0; DDriverDataExchange* e = Exchanges()->GetAt(i); ++i)
            sizes.push_back(e->m_Size.GetValue());
        return sizes;
    }

    // Functions > "Data exchange...", the steps run on the dialog, then
    // "Exit".
    void Open(std::function<void(Dlg&)> steps)
    {
        // The dialog script is shared by the whole test, which may open several dialogs, so the
        // count is compared with the one before. A menu command that opened nothing fails the
        // check below.
        const size_t before = dialogs_.Shown().size();
        // The dialog is always left with IDCANCEL, so whatever the tests find in the project
        // afterwards was stored by the buttons while the dialog was open.
        dialogs_.Expect(Dlg::IDD, IDCANCEL, [steps](CDialog& d) {
            ActivateDialog(&d);
            steps(static_cast<Dlg&>(d));
        });
        PickProjectMenu({"&Functions", "Data e&xchange..."});
        EXPECT_EQ(dialogs_.Shown().size(), before + 1);
    }

    static void Click(CWnd* d, int id)
    {
        // The cast gives null both for a missing control and for one that is not a button, and the
        // ASSERT then names the id.
        auto* button = qobject_cast<QAbstractButton*>(FindControl(d, id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        // Messages posted by the click are handled here, before the caller looks at the list or
        // the focus.
        PumpWindowMessages();
    }
    static bool Enabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Which of Update, Add, Delete are enabled.
    static std::vector<bool> Buttons(CWnd* d)
    {
        return {Enabled(d, Dlg::IDC_UPDATE), Enabled(d, Dlg::IDC_ADD), Enabled(d, Dlg::IDC_DELETE)};
    }
    // The tests read column 0 for Analog or Digital, 1 and 2 for the areas with their controller,
    // 3 for the size and 7 for the 2=>1 interval.
    static std::string Cell(Dlg& d, int row, int column) { return d.GetList().GetItemText(row, column).c_str(); }
    // The address texts and numbers of one exchange typed in.
    static void Type(Dlg& d, const char* area1, const char* area2, const char* size, const char* trigger = "")
    {
        TypeInto(&d, Dlg::IDC_AREA1, area1);
        TypeInto(&d, Dlg::IDC_AREA2, area2);
        TypeInto(&d, Dlg::IDC_SIZE, size);
        // Leaving the trigger out empties the field, so one from an earlier call does not stay.
        // The intervals and the channel buttons are not touched and do carry over.
        TypeInto(&d, Dlg::IDC_TRIGG1_2, trigger);
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(DataExchangeDialogTest, AnEmptyProjectShowsTheDefaultsAndRefusesValuesOutOfRange)
{
    // The steps run before Open returns, so what they capture by reference is still alive.
    Open([&](Dlg& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Controller data exchange"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_INTERVAL1_2), CString("0"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_INTERVAL2_1), CString("0"));
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_SIZE), CString("1"));
        EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_ANALOG), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(Dlg::IDC_DIGITAL), 0u);
        // With no row selected there is nothing to update or delete, so only Add is enabled.
        EXPECT_EQ(Buttons(&d), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(d.GetList().GetColumnCount(), 8);

        // Out of range: the platform's message, the focus on the value,
        // nothing stored.
        struct Case {
            int id;
            const char* text;
            const char* message;
        };
        // The size is tried just outside both ends of 1 to 255, the intervals only above their
        // upper limit.
        for (const Case& c : {Case{Dlg::IDC_INTERVAL1_2, "70000", "Please enter an integer between 0 and 65535."},
                              Case{Dlg::IDC_INTERVAL2_1, "70000", "Please enter an integer between 0 and 65535."},
                              Case{Dlg::IDC_SIZE, "0", "Please enter an integer between 1 and 255."},
                              Case{Dlg::IDC_SIZE, "256", "Please enter an integer between 1 and 255."}}) {
            Type(d, "D1", "D2", "4");
            // Typed after the valid values, so this one field is the only reason for a refusal.
            TypeInto(&d, c.id, c.text);
            user_.Answer(IDOK);
            Click(&d, Dlg::IDC_ADD);
            ASSERT_FALSE(user_.Shown().empty()) << c.text;
            // The boxes pile up over the passes, so the last one is the one this click raised.
            EXPECT_EQ(user_.Shown().back().text, CString(c.message)) << c.id;
            EXPECT_EQ(FocusedControlId(), c.id);
            EXPECT_EQ(d.GetList().GetItemCount(), 0);
            EXPECT_EQ(Exchanges()->GetCount(), 0);
            // Type does not write the intervals, so a 70000 left behind would be refused again in
            // the next pass.
            TypeInto(&d, c.id, c.id == Dlg::IDC_SIZE ? "4" : "0");
        }

        // Refused by the driver or by the model's check: the error, the
        // focus on the address, nothing stored.
        struct Refused {
            const char* area1;
            const char* trigger;
            bool digital;
            int focus;
        };
        for (const Refused& c : {Refused{"Q77", "", false, Dlg::IDC_AREA1},     // no address of the driver
                                 Refused{"D1", "D7", false, Dlg::IDC_TRIGG1_2}, // a trigger is a bit
                                 Refused{"D1", "", true, Dlg::IDC_AREA1}}) {    // bits on registers
            // Counting from here shows that one click raises exactly one box, not one for each
            // field.
            const size_t boxes = user_.Shown().size();
            Type(d, c.area1, "D2", "4", c.trigger);
            // Both channel buttons are set each time, because checking one from code is not relied
            // on to clear the other.
            d.CheckDlgButton(Dlg::IDC_DIGITAL, c.digital);
            d.CheckDlgButton(Dlg::IDC_ANALOG, !c.digital);
            user_.Answer(IDOK);
            Click(&d, Dlg::IDC_ADD);
            ASSERT_EQ(user_.Shown().size(), boxes + 1) << c.area1 << c.trigger;
            EXPECT_FALSE(user_.Shown().back().text.IsEmpty());
            EXPECT_EQ(FocusedControlId(), c.focus) << c.area1 << c.trigger;
            EXPECT_EQ(Exchanges()->GetCount(), 0);
        }

        // A digital exchange on bits, then an analog one on registers.
        Type(d, "M10", "M20", "16", "M1");
        d.CheckDlgButton(Dlg::IDC_ANALOG, 0);
        d.CheckDlgButton(Dlg::IDC_DIGITAL, 1);
        Click(&d, Dlg::IDC_ADD);
        Type(d, "D1", "D2", "4", "M2");
        d.CheckDlgButton(Dlg::IDC_DIGITAL, 0);
        d.CheckDlgButton(Dlg::IDC_ANALOG, 1);
        // The highest value the range allows must be taken; it appears in column 7 and is read
        // back from the project as 65535.
        TypeInto(&d, Dlg::IDC_INTERVAL2_1, "65535");
        Click(&d, Dlg::IDC_ADD);
        ASSERT_EQ(d.GetList().GetItemCount(), 2);
        EXPECT_EQ(Cell(d, 0, 0), "Digital");
        EXPECT_EQ(Cell(d, 0, 3), "16");
        EXPECT_EQ(Cell(d, 1, 0), "Analog");
        EXPECT_EQ(Cell(d, 1, 7), "65535");
    });
    // From here the project is read instead of the list, after the dialog has ended with IDCANCEL.
    ASSERT_EQ(Exchanges()->GetCount(), 2);
    DDriverDataExchange* digital = Exchanges()->GetAt(0);
    EXPECT_EQ(digital->m_DigitalChannel.GetValue(), 1);
    EXPECT_EQ(digital->m_Area1.GetAddress(), CString("M10"));
    EXPECT_EQ(digital->m_Area1.GetDriverSlot(1), 1);
    EXPECT_EQ(digital->m_Area2.GetAddress(), CString("M20"));
    EXPECT_EQ(digital->m_Area2.GetDriverSlot(1), 2) << "area 2 lies in controller 2";
    EXPECT_EQ(digital->m_Size.GetValue(), 16u);
    EXPECT_EQ(Exchanges()->GetAt(1)->m_Interval2_1.GetValue(), 65535u);
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(DataExchangeDialogTest, EightRowsTakeNoMoreAndSeveralSelectedRowsOnlyDelete)
{
    // The size is the row number plus one: row 0 holds 1 and row 7 holds 8. The later checks name
    // the exchanges by it.
    for (unsigned size = 1; size <= 8; ++size)
        AddExchange(size);
    Open([&](Dlg& d) {
        ASSERT_EQ(d.GetList().GetItemCount(), 8);
        // The first row is shown.
        EXPECT_EQ(d.GetList().GetSelectedCount(), 1);
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_SIZE), CString("1"));
        // Eight rows are the limit, so Add is off, while the single selected row can be updated or
        // deleted.
        EXPECT_EQ(Buttons(&d), (std::vector<bool>{true, false, true}));

        // Another row shows its exchange.
        d.GetList().ClickRow(4);
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_SIZE), CString("5"));

        // Three rows: only Delete, which takes all three.
        d.GetList().ClickRow(1);
        // The plain click before this replaces the selection, and the two with MK_CONTROL add to
        // it. Rows 1, 3 and 6 hold the sizes 2, 4 and 7, which leaves 1, 3, 5, 6 and 8 after the
        // delete.
        d.GetList().ClickRow(3, MK_CONTROL);
        d.GetList().ClickRow(6, MK_CONTROL);
        ASSERT_EQ(d.GetList().GetSelectedCount(), 3);
        EXPECT_EQ(Buttons(&d), (std::vector<bool>{false, false, true}));
        Click(&d, Dlg::IDC_DELETE);
        EXPECT_EQ(d.GetList().GetItemCount(), 5);
        // Five rows are below the limit, so Add is back. No row is selected after the delete, so
        // the other two are off.
        EXPECT_EQ(Buttons(&d), (std::vector<bool>{false, true, false}));
        std::vector<std::string> shown;
        for (int row = 0; row < d.GetList().GetItemCount(); ++row)
            shown.push_back(Cell(d, row, 3));
        EXPECT_EQ(shown, (std::vector<std::string>{"1", "3", "5", "6", "8"}));
    });
    EXPECT_EQ(Sizes(), (std::vector<unsigned>{1, 3, 5, 6, 8}));
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(DataExchangeDialogTest, AddUpdateAndDeleteAreKeptThroughSaveAndOpen)
{
    Open([&](Dlg& d) {
        Type(d, "D10", "D20", "5", "M1");
        Click(&d, Dlg::IDC_ADD);
        Type(d, "D30", "D40", "6", "M2");
        // Only the second exchange gets an interval. It is the one that survives the delete, so
        // the 30 is looked for again after the file is opened.
        TypeInto(&d, Dlg::IDC_INTERVAL1_2, "30");
        Click(&d, Dlg::IDC_ADD);
        ASSERT_EQ(d.GetList().GetItemCount(), 2);

        // The second one changed: size 7, trigger 2=>1 set.
        d.GetList().ClickRow(1);
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_AREA1), CString("D30"));
        TypeInto(&d, Dlg::IDC_SIZE, "7");
        TypeInto(&d, Dlg::IDC_TRIGG2_1, "M3");
        Click(&d, Dlg::IDC_UPDATE);
        EXPECT_EQ(Cell(d, 1, 3), "7");
        // An address the driver refuses is told; the exchange keeps the
        // one it had.
        TypeInto(&d, Dlg::IDC_AREA1, "Q77");
        // The size 9 is valid, yet it must not be stored either: a refused update changes no part
        // of the exchange, so the size stays 7.
        TypeInto(&d, Dlg::IDC_SIZE, "9");
        user_.Answer(IDOK);
        Click(&d, Dlg::IDC_UPDATE);
        // This is the first box of the test, so the earlier adds and the update of size 7 raised
        // none.
        EXPECT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(FocusedControlId(), Dlg::IDC_AREA1);
        EXPECT_EQ(Cell(d, 1, 1), "Controller1: D30");
        EXPECT_EQ(Cell(d, 1, 2), "Controller2: D40");
        EXPECT_EQ(Exchanges()->GetAt(1)->m_Size.GetValue(), 7u);
        // The fields are put back to the stored values before another row is selected, so no
        // refused input is pending.
        TypeInto(&d, Dlg::IDC_AREA1, "D30");
        TypeInto(&d, Dlg::IDC_SIZE, "7");

        // The first one deleted.
        d.GetList().ClickRow(0);
        Click(&d, Dlg::IDC_DELETE);
        EXPECT_EQ(d.GetList().GetItemCount(), 1);
    });
    // Checked before the save, since doc_ is replaced in the next step.
    EXPECT_TRUE(doc_->IsModified());

    // doc_ becomes the reopened document, so all the checks below read what came back from the
    // file.
    doc_ = SaveCloseAndOpen(run_, doc_, (run_.Folder() / "exchange.zpa").string(), dialogs_);
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(Exchanges()->GetCount(), 1);
    DDriverDataExchange* kept = Exchanges()->GetAt(0);
    EXPECT_EQ(kept->m_Area1.GetAddress(), CString("D30"));
    EXPECT_EQ(kept->m_Area2.GetAddress(), CString("D40"));
    // The controller an area belongs to must survive the file as well as its address text.
    EXPECT_EQ(kept->m_Area2.GetDriverSlot(1), 2);
    EXPECT_EQ(kept->m_Size.GetValue(), 7u);
    EXPECT_EQ(kept->m_Interval1_2.GetValue(), 30u);
    EXPECT_EQ(kept->m_Trigg1_2.GetAddress(), CString("M2"));
    EXPECT_EQ(kept->m_Trigg2_1.GetAddress(), CString("M3"));

    // Opened again, the dialog shows it.
    Open([&](Dlg& d) {
        ASSERT_EQ(d.GetList().GetItemCount(), 1);
        EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_SIZE), CString("7"));
        // The channel was not touched in this test, so this is the dialog's default, kept through
        // the file.
        EXPECT_EQ(Cell(d, 0, 0), "Analog");
    });
}

} // namespace
