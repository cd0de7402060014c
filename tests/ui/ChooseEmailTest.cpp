// The e-mail recipient chooser and the recipient list: which rows each
// recipient text gives, the moves between the lists and their limit, and
// the text written back.
#include "encoders/TOSetupNetwork.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetServices.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CChooseEmail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using ChooseEmailDia = CChooseEmail;

// The project tests' model with network services.
class ChooseEmailTerminal : public ProjectTestTerminal {
public:
    // Gives the model an encoder for network services that does no transfer: Write and Read return
    // 1 and touch neither the message nor the data. The factory is registered under a name, and
    // the encoder slot is then pointed at that name.
    ChooseEmailTerminal()
    {
        struct Service : TOSetupNetService {
            using TOSetupNetService::TOSetupNetService;
            int Write(TransferMessage*, DBase*) override { return 1; }
            int Read(TransferMessage*, DBase*) override { return 1; }
        };
        RegisterEncoderFactory("ChooseEmailNetService", [](Terminal* t) -> TObject* { return new Service(t); });
        SetEncoderClass(ENC_SetupNetService, "ChooseEmailNetService");
    }
};

// A project whose e-mail service defines the addresses given.
class ChooseEmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the class behind the test terminal's id. It must happen before NewProject, so
        // that the project is made with the model that has network services.
        TerminalRegistry::RegisterModelClass(
            TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
            []() -> std::unique_ptr<Terminal> { return std::make_unique<ChooseEmailTerminal>(); });
        project_ = env_.NewProject();
        project_->CreateContents(0);
        project_->GetSetup()->Reset();
        DSetupNetServices* services = GetSetupNetServices();
        ASSERT_NE(services, nullptr);
        smtp_ = dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(DSetupNetServiceSMTPClient::KIND));
        // The service is added only when the setup has none yet. The container holds it, and smtp_
        // merely points to it.
        if (!smtp_) {
            smtp_ = new DSetupNetServiceSMTPClient;
            services->AddTail(smtp_);
        }
        // Number 2 stays undefined between 1 and 3; the tests use it for the "<empty>" rows.
        Define(1, "one@plant.example");
        Define(3, "three@plant.example");
    }
    // Runs before the fixture's members are destroyed, so the current project is cleared while
    // project_ still exists.
    void TearDown() override { SetCurrentProject(nullptr); }
    void Define(int number, const char* address)
    {
        DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the null
        // entry from being used.
        ASSERT_TRUE(smtp_->GetAddress(number, entry));
        entry->SetText(address);
    }
    static COEListCtrl& List(CDialog& d, int id) { return *static_cast<COEListCtrl*>(d.GetDlgItem(id)); }
    // Rows as "index|address".
    static std::vector<std::string> Rows(CDialog& d, int id)
    {
        std::vector<std::string> rows;
        COEListCtrl& list = List(d, id);
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string(list.GetItemText(i, 0).c_str()) + "|" + list.GetItemText(i, 1).c_str());
        return rows;
    }
    static void Select(CDialog& d, int id, std::vector<int> rows)
    {
        COEListCtrl& list = List(d, id);
        // Row -1 stands for all rows: the old selection is dropped first, so exactly the rows
        // given are selected.
        list.SelectItem(-1, false);
        for (int row : rows)
            list.SelectItem(row, true);
    }

    // Members are destroyed in reverse order, so the project goes before the environment it was
    // made in.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    DSetupNetServiceSMTPClient* smtp_ = nullptr;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

using ChooseEmailRows = std::vector<std::string>;

TEST_F(ChooseEmailTest, EachEntryIsAnAddressEmptyOrIllegal)
{
    Define(5, "five@plant.example");
    // Number 2 is allowed but has no address, and 3 has one. The entries 17 and 05 leave a single
    // "<illegal>" row without a number between them; 05 is not read as 5, whose address stays
    // among the predefined ones.
    CString text = "2,3,17,05";
    dialogs_.Expect(ChooseEmailDia::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_CHOSEN),
                  (ChooseEmailRows{"|<illegal>", "2|<empty>", "3|three@plant.example"}));
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_PREDEFINED),
                  (ChooseEmailRows{"1|one@plant.example", "5|five@plant.example"}));
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetColumnCount(), 2);
    });
    ChooseEmailDia dialog(text);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // An illegal entry in the text does not count as a change by itself; only moves do.
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(ChooseEmailTest, MovesWriteTheNumbersInOrderOnOkOnly)
{
    Define(12, "twelve@plant.example");
    CString text;
    // Cancel after moves: the text stays, the change is reported.
    dialogs_.Expect(ChooseEmailDia::IDD, IDCANCEL, [](CDialog& d) {
        Select(d, ChooseEmailDia::IDC_PREDEFINED, {0});
        d.PressButton(ChooseEmailDia::IDC_ADD);
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_CHOSEN), (ChooseEmailRows{"1|one@plant.example"}));
    });
    {
        ChooseEmailDia dialog(text);
        dialog.DoModal();
        // IsChanged tells that rows were moved, not that the text was written, so it is true even
        // after Cancel.
        EXPECT_TRUE(dialog.IsChanged());
        EXPECT_EQ(text, CString());
    }
    // 12 first, then 3: written "3,12".
    dialogs_.Expect(ChooseEmailDia::IDD, IDOK, [](CDialog& d) {
        // The rows are sorted as text, which puts "12" before "3".
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_PREDEFINED),
                  (ChooseEmailRows{"1|one@plant.example", "12|twelve@plant.example", "3|three@plant.example"}));
        Select(d, ChooseEmailDia::IDC_PREDEFINED, {1});
        d.PressButton(ChooseEmailDia::IDC_ADD);
        // Index 1 again, but another row: with 12 gone, 3 has moved up into its place.
        Select(d, ChooseEmailDia::IDC_PREDEFINED, {1});
        d.PressButton(ChooseEmailDia::IDC_ADD);
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_CHOSEN),
                  (ChooseEmailRows{"12|twelve@plant.example", "3|three@plant.example"}));
    });
    ChooseEmailDia dialog(text);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The lists sort as text, but the string is written in the order of the numbers, so 3 comes
    // before 12.
    EXPECT_EQ(text, CString("3,12"));
}

TEST_F(ChooseEmailTest, AtMostEightAreChosenAndRemovingTheIllegalRowRemovesAll)
{
    // With 1 and 3 from the fixture, nine addresses are now defined: 1 and 3 to 10.
    for (int n : {4, 5, 6, 7, 8, 9, 10})
        Define(n, (std::to_string(n) + "@plant.example").c_str());
    CString text = "3,4,5,6,7,99";
    dialogs_.Expect(ChooseEmailDia::IDD, IDOK, [this](CDialog& d) {
        // Five addresses and the "<illegal>" row for 99 make six; 1, 8, 9 and 10 remain to choose
        // from.
        ASSERT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetItemCount(), 6);
        // Three more would be nine: refused, nothing moves.
        Select(d, ChooseEmailDia::IDC_PREDEFINED, {0, 1, 2});
        // Queued before the button is pressed, since the message box comes up during the press.
        user_.Answer(IDOK);
        d.PressButton(ChooseEmailDia::IDC_ADD);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text, CString("Max 8 addresses"));
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetItemCount(), 6);
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_PREDEFINED).GetItemCount(), 4);
        // Two fit.
        Select(d, ChooseEmailDia::IDC_PREDEFINED, {0, 1});
        // The "<illegal>" row counts towards the limit: 6 and 2 make exactly 8, while the 3 tried
        // before made 9.
        d.PressButton(ChooseEmailDia::IDC_ADD);
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetItemCount(), 8);
        // "<illegal>" (the first row) takes every recipient with it.
        Select(d, ChooseEmailDia::IDC_CHOSEN, {0});
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetItemText(0, 1), CString("<illegal>"));
        d.PressButton(ChooseEmailDia::IDC_REMOVE);
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_CHOSEN).GetItemCount(), 0);
        // The seven chosen addresses join the two left over. The "<illegal>" row has no number to
        // go back under and simply disappears.
        EXPECT_EQ(List(d, ChooseEmailDia::IDC_PREDEFINED).GetItemCount(), 9);
    });
    ChooseEmailDia dialog(text);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(text, CString());

    // An "<empty>" row goes back and forth with its number.
    text = "2";
    dialogs_.Expect(ChooseEmailDia::IDD, IDOK, [](CDialog& d) {
        Select(d, ChooseEmailDia::IDC_CHOSEN, {0});
        // Unlike "<illegal>", this row has a valid number, so it moves to the predefined list
        // although no address is defined for it.
        d.PressButton(ChooseEmailDia::IDC_REMOVE);
        EXPECT_EQ(Rows(d, ChooseEmailDia::IDC_CHOSEN), ChooseEmailRows{});
        const ChooseEmailRows predefined = Rows(d, ChooseEmailDia::IDC_PREDEFINED);
        EXPECT_NE(std::find(predefined.begin(), predefined.end(), "2|<empty>"), predefined.end());
    });
    ChooseEmailDia again(text);
    ASSERT_EQ(again.DoModal(), IDOK);
    // With nobody chosen, OK writes an empty text and so clears the old "2".
    EXPECT_EQ(text, CString());
}

} // namespace
