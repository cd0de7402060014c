// The terminal's user accounts: the rights a model offers, the checks of
// a name, and the list kept in step with the project at every button.
#include "platform/ui/CheckListBox.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/DIANetAccounts.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Accounts = DIANetAccounts;

// The cast result is dereferenced at once, so the dialog must hold a COEListCtrl under
// IDC_ACCOUNTS when this is called.
COEListCtrl& NetAccountsList(CDialog& d) { return *dynamic_cast<COEListCtrl*>(d.GetDlgItem(Accounts::IDC_ACCOUNTS)); }

// Reads column 0 from top to bottom, so a comparison with the result checks the order of the rows
// as well as the names.
std::vector<std::string> NetAccountsRows(CDialog& d)
{
    std::vector<std::string> rows;
    for (int i = 0; i < NetAccountsList(d).GetItemCount(); ++i)
        rows.push_back(NetAccountsList(d).GetItemText(i, 0).c_str());
    return rows;
}

// No selection comes back as an empty string, so a test that expects a name fails on the
// comparison instead of reading row -1.
std::string NetAccountsSelected(CDialog& d)
{
    const int row = NetAccountsList(d).GetSingleSelection();
    return row < 0 ? std::string() : NetAccountsList(d).GetItemText(row, 0).c_str();
}

// Pumps the message queue after the click, so that work the list has posted is done before the
// caller reads the edits.
void NetAccountsClick(CDialog& d, int row)
{
    NetAccountsList(d).ClickRow(row);
    PumpWindowMessages();
}

void NetAccountsPress(CDialog& d, int id)
{
    d.PressButton(id);
    PumpWindowMessages();
}

// Leaves the rights as they stand, so the new account takes the checks shown at that moment. The
// password has a default because most callers test the name alone.
void NetAccountsAppend(CDialog& d, const char* name, const char* password = "pw")
{
    TypeInto(&d, Accounts::IDC_NAME, name);
    TypeInto(&d, Accounts::IDC_PASSWORD, password);
    NetAccountsPress(d, Accounts::IDC_APPEND);
}

// Base of the account tests. A test picks its model with UseModel, queues message box answers in
// user_ and dialog scripts in dialogs_, and then runs the dialog; both queues must be filled
// before the run.
class NetAccountsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
    }
    // Runs before the members are destroyed, so the current project is unset while project_ still
    // exists and no global pointer outlives it.
    void TearDown() override { SetCurrentProject(nullptr); }
    template <class Model>
    void UseModel()
    {
        // SetTerminal hands back the former terminal, which is deleted here. Reset comes after the
        // swap so that it works with the new model in place.
        delete project_->SetTerminal(new Model, 0);
        project_->GetSetup()->Reset();
    }
    DSetupNetAccounts& Container() { return *GetSetupNetAccounts(); }
    // Walks the project's container, not the dialog's list, so a test can tell whether the buttons
    // really changed the project.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        POSITION p;
        for (DBase* a = Container().GetFirst(p); a; a = Container().GetNext(p))
            names.push_back(static_cast<DSetupNetAccount*>(a)->m_Username.GetText().c_str());
        return names;
    }

    // Declared first and so destroyed last: the project that env_ made goes before it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(NetAccountsDialogTest, TheModelsRightsAreListedWithTheDefaultsAndThePasswordIsMasked)
{
    struct Case {
        bool firmware500;
        std::vector<CString> rights;
    };
    // The smaller model offers two rights, the larger one the same two and two more for FTP.
    for (const Case& c : {Case{false, {"Serial connect", "Access terminal controller"}},
                          Case{true, {"Serial connect", "Access terminal controller", "FTP Write", "FTP Access"}}}) {
        SCOPED_TRACE(c.rights.size());
        if (c.firmware500)
            UseModel<VOXK900_500>();
        else
            UseModel<VOXK300_400>();
        // The script runs later, inside RunNetAccountsDialog. Capturing c by reference holds
        // because that call ends within the same pass of the loop.
        dialogs_.Expect(Accounts::IDD, IDOK, [&c](CDialog& d) {
            EXPECT_EQ(ListTexts(&d, Accounts::IDC_RIGHTS), c.rights);
            auto& rights = *dynamic_cast<CCheckListBox*>(d.GetDlgItem(Accounts::IDC_RIGHTS));
            // The first two rights are the defaults: four rows must read 1, 1, 0, 0.
            for (int row = 0; row < rights.GetCount(); ++row)
                EXPECT_EQ(rights.GetCheck(row), row < 2 ? 1 : 0) << row;
            auto* password = qobject_cast<QLineEdit*>(FindControl(&d, Accounts::IDC_PASSWORD));
            // In a lambda this assertion leaves the lambda alone, which is enough to keep the null
            // pointer from the next line.
            ASSERT_NE(password, nullptr);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        });
        EXPECT_TRUE(RunNetAccountsDialog());
    }
}

TEST_F(NetAccountsDialogTest, NamesAreTrimmedAndMustDifferExactly)
{
    UseModel<VOXK900_500>();
    // One answer for the duplicate "Op" and one for the blank name; "op" must use up none.
    user_.Answer(IDOK);
    user_.Answer(IDOK);
    dialogs_.Expect(Accounts::IDD, IDCANCEL, [this](CDialog& d) {
        NetAccountsAppend(d, "  Op  ");
        EXPECT_EQ(NetAccountsRows(d), (std::vector<std::string>{"Op"}));
        // The controls are cleared for the next account.
        EXPECT_TRUE(d.GetDlgItemText(Accounts::IDC_NAME).IsEmpty());
        NetAccountsAppend(d, "Op");
        EXPECT_EQ(user_.Shown().back().text, CString("An account with that name already exists"));
        NetAccountsAppend(d, "op");
        // A blank name is the terminal's to refuse.
        NetAccountsAppend(d, "   ");
        EXPECT_EQ(NetAccountsRows(d), (std::vector<std::string>{"Op", "op"}));
    });
    // Escape keeps what the buttons did.
    EXPECT_FALSE(RunNetAccountsDialog());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Op", "op"}));
    // An assertion, because the next line indexes the second box.
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].caption, CString("Entry is not valid"));
}

TEST_F(NetAccountsDialogTest, UpdateRenamesInPlaceAndDeleteSelectsTheNextLast)
{
    UseModel<VOXK900_500>();
    // The answers are used in order: OK for the refused name "carl", then Yes for the question
    // before the delete.
    user_.Answer(IDOK);
    user_.Answer(IDYES);
    dialogs_.Expect(Accounts::IDD, IDOK, [this](CDialog& d) {
        for (const char* name : {"anna", "bert", "carl"})
            NetAccountsAppend(d, name);
        NetAccountsClick(d, 0);
        EXPECT_EQ(std::string(d.GetDlgItemText(Accounts::IDC_NAME).c_str()), "anna");
        // Renaming to a taken name is refused; to a new one moves the row.
        TypeInto(&d, Accounts::IDC_NAME, "carl");
        NetAccountsPress(d, Accounts::IDC_UPDATE);
        // The three appends and the click showed no box, so the refusal is the first.
        EXPECT_EQ(user_.Shown().size(), 1u);
        TypeInto(&d, Accounts::IDC_NAME, "dora");
        auto& rights = *dynamic_cast<CCheckListBox*>(d.GetDlgItem(Accounts::IDC_RIGHTS));
        rights.SetCheck(3, 1);
        // Enter presses "&Update".
        ActivateDialog(&d);
        // Return goes to the control with the focus, so the name edit must have it, and the dialog
        // must be active first.
        d.GetDlgItem(Accounts::IDC_NAME)->SetFocus();
        PressKey(&d, Qt::Key_Return);
        PumpWindowMessages();
        // Had Return pressed OK, the dialog would have ended here and the rows below would prove
        // nothing about Update.
        EXPECT_FALSE(d.IsEnded());
        // "anna" was row 0; as "dora" it is row 2, and the selection has followed it.
        EXPECT_EQ(NetAccountsRows(d), (std::vector<std::string>{"bert", "carl", "dora"}));
        EXPECT_EQ(NetAccountsSelected(d), "dora");
        // Deleting the last row selects the new last one.
        NetAccountsPress(d, Accounts::IDC_DELETE);
        EXPECT_EQ(NetAccountsRows(d), (std::vector<std::string>{"bert", "carl"}));
        EXPECT_EQ(NetAccountsSelected(d), "carl");
        EXPECT_EQ(std::string(d.GetDlgItemText(Accounts::IDC_NAME).c_str()), "carl");
    });
    EXPECT_TRUE(RunNetAccountsDialog());
    EXPECT_EQ(Names(), (std::vector<std::string>{"bert", "carl"}));
    EXPECT_EQ(user_.Shown().back().caption, CString("Delete"));
}

TEST_F(NetAccountsDialogTest, AnUpdatedAccountKeepsItsRightsAndPassword)
{
    UseModel<VOXK900_500>();
    dialogs_.Expect(Accounts::IDD, IDOK, [](CDialog& d) {
        // Starts with the default rights 1, 1, 0, 0. Clearing 0 and setting 2 below gives 0, 1, 1,
        // 0, so a kept default, a cleared one and a new one are all covered.
        NetAccountsAppend(d, "ftp", "secret");
        NetAccountsClick(d, 0);
        auto& rights = *dynamic_cast<CCheckListBox*>(d.GetDlgItem(Accounts::IDC_RIGHTS));
        rights.SetCheck(0, 0);
        rights.SetCheck(2, 1);
        TypeInto(&d, Accounts::IDC_PASSWORD, "other");
        NetAccountsPress(d, Accounts::IDC_UPDATE);
    });
    EXPECT_TRUE(RunNetAccountsDialog());
    DSetupNetAccount* account = Container().FindAccount("ftp");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->m_Password.GetText(), CString("other"));
    // Starts at zero, so the two flags expected as 1 must have been written by GetAccessRight.
    int flags[4] = {};
    for (int right = 0; right < 4; ++right)
        account->GetAccessRight(right, &flags[right]);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 1);
    EXPECT_EQ(flags[3], 0);
    EXPECT_TRUE(Container().IsModified());
}

} // namespace
