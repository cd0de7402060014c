// The system signals, index registers and country settings, driven
// through their controls on real terminal models.
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupClock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupCountry.h"
#include "project/DSetupIndex.h"
#include "project/DSetupSystemSignals.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupSystemSignals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test puts a terminal model into the project through UseModel, queues a handler for the
// dialog it expects, runs the dialog and then compares the setup members, the modified flag and
// the messages shown. Handlers and message answers have to be queued before the dialog runs,
// because they are used up while it is open. Handlers only type, select or press; the result code
// given to Expect decides how the dialog ends afterwards. The fixture owns the project, and the
// setup members the tests look at belong to that project.
class SystemSignalsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag latches: any nonzero notification sets it, a later zero does not clear it, and
        // only UseModel resets it.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is dropped before the fixture goes away. The
        // current project is cleared while project_ still exists, as project_ is only destroyed
        // with the members.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    // Ownership of the named model passes on through release(). An unknown name ends this helper,
    // not the test that called it.
    void UseModel(const char* name)
    {
        auto model = MakeModel(name);
        ASSERT_TRUE(model) << name;
        UseModel(model.release());
    }
    void UseModel(Terminal* model)
    {
        // The terminal handed back by SetTerminal is deleted here, and the project keeps the new
        // one. The flag is cleared last, so that changes reported during the swap and the reset
        // don't count as the user's.
        delete project_->SetTerminal(model, 0);
        project_->GetSetup()->Reset();
        modified_ = false;
    }
    // Looked up afresh on every call and dereferenced unchecked, so the setup must contain this
    // member.
    DSetupSystemSignals& Signals()
    {
        return *project_->GetSetup()->GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS);
    }
    static int Edit(int group) { return int(CDiaSetupSystemSignals::Ids(group).edit); }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    // Declared after env_, hence destroyed before the environment that created it.
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(SystemSignalsDialogsTest, ANewDisplayRegisterSurvivesSaveAndReopen)
{
    UseModel("VOXK700_400");
    ScriptedDialogs dialogs;
    // The handler leaves the dialog open; the IDOK given here then accepts it and carries the
    // typed address into the setup.
    dialogs.Expect(CDiaSetupSystemSignals::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, Edit(CDiaSetupSystemSignals::kNewDisplay), "D120");
        // A picture is saved only when the variable names a directory; without it the test runs
        // the same.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/system-signals.png");
    });
    ASSERT_TRUE(RunSystemSignalsDialog());
    EXPECT_EQ(std::string(Signals().m_IONewDisplay.GetText()), "D120");
    EXPECT_TRUE(modified_);

    // The process id in the name keeps test runs going on at the same time from sharing one file.
    const fs::path file = fs::temp_directory_path() / ("pnf-signals-" + std::to_string(::getpid()) + ".zpa");
    ASSERT_EQ(PROJECT_SAVED, project_->SaveToFile(file.string().c_str()));
    auto reopened = std::make_unique<DProject>();
    reopened->CreateContents(0);
    ASSERT_EQ(1, reopened->LoadFromFile(file.string().c_str()));
    fs::remove(file);
    // The reopened project is current while its member is verified. project_ is put back
    // afterwards, before reopened is destroyed at the end of the scope and would leave a dangling
    // current project.
    SetCurrentProject(reopened.get());
    auto* stored = reopened->GetSetup()->GetMemberAs<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS);
    EXPECT_EQ(std::string(stored->m_IONewDisplay.GetText()), "D120");
    EXPECT_EQ(stored->Verify(nullptr), 1) << "the encoder accepts it";
    SetCurrentProject(project_.get());
}

TEST_F(SystemSignalsDialogsTest, ARefusedAddressKeepsTheDialogOpenAndCancelChangesNothing)
{
    UseModel("VOXK700_400");
    // Taken before the dialog runs, to prove later that the refused text never reached the setup.
    const CString before = Signals().m_IONewDisplay.GetText();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupSystemSignals::IDD, IDCANCEL, [](CDialog& d) {
        TypeInto(&d, Edit(CDiaSetupSystemSignals::kNewDisplay), "Q77");
        // The focus check below needs an active dialog. OK is pressed inside the handler, so the
        // refusal can be seen while the dialog is still open; the IDCANCEL above ends it
        // afterwards.
        ActivateDialog(&d);
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(Edit(CDiaSetupSystemSignals::kNewDisplay)));
    });
    user_.Answer(IDOK);
    EXPECT_FALSE(RunSystemSignalsDialog());
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_NE(std::string(user_.Shown()[0].text), "Undefined I/O error") << "the driver's own reason";
    EXPECT_EQ(Signals().m_IONewDisplay.GetText(), before);
    EXPECT_FALSE(modified_);
}

TEST_F(SystemSignalsDialogsTest, TheRestrictedModelsDoNotCheckTheReverseSignal)
{
    // A restricted-edition model with the reverse signal.
    auto* model = new TestTerminal;
    // This value makes HasNoRestriction() false, which is asserted below before anything depends
    // on it.
    model->edition = 1;
    model->SetEncoderClass(Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_90");
    UseModel(model);
    ASSERT_FALSE(model->HasNoRestriction());
    // Both signals must be supported, otherwise an accepted or refused address would say nothing
    // about the check itself.
    ASSERT_TRUE(Signals().m_IOReverse.IsSupportedByTerminal());
    ASSERT_TRUE(Signals().m_IOBeep.IsSupportedByTerminal());
    ScriptedDialogs dialogs;
    // No answer is queued for this run: Q77 in the reverse signal has to pass without a message.
    dialogs.Expect(CDiaSetupSystemSignals::IDD, IDOK,
                   [](CDialog& d) { TypeInto(&d, Edit(CDiaSetupSystemSignals::kReverse), "Q77"); });
    EXPECT_TRUE(RunSystemSignalsDialog());

    // The same Q77 in the buzzer signal is refused, so the exemption covers the reverse signal and
    // not the whole dialog.
    dialogs.Expect(CDiaSetupSystemSignals::IDD, IDCANCEL, [](CDialog& d) {
        TypeInto(&d, Edit(CDiaSetupSystemSignals::kBuzzer), "Q77");
        ActivateDialog(&d);
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    user_.Answer(IDOK);
    EXPECT_FALSE(RunSystemSignalsDialog());
    // The count spans both runs; one message in total means that the first run showed none.
    EXPECT_EQ(user_.Shown().size(), 1u);
}

TEST_F(SystemSignalsDialogsTest, DataTypeCombosOnlyWhereDriversAreLoaded)
{
    const int typeCombo = int(CDiaSetupSystemSignals::Ids(CDiaSetupSystemSignals::kNewDisplay).type);
    const int indexCombo = int(CDiaSetupIndex::Ids(0).type);
    // The second value of each pair tells whether the model supports driver download, and with it
    // whether the type combos should be visible.
    for (auto [model, attached] : {std::pair{"VOXK700_110", false}, std::pair{"VOXK700_400", true}}) {
        UseModel(model);
        ASSERT_EQ(project_->GetTerminal()->SupportsDriverDownload() != 0, attached) << model;
        ScriptedDialogs dialogs;
        // The init capture copies attached because it is a structured binding, which a lambda
        // could not capture by its plain name before C++20.
        dialogs.Expect(CDiaSetupSystemSignals::IDD, IDCANCEL, [typeCombo, attached = attached](CDialog& d) {
            EXPECT_EQ((d.GetDlgItem(typeCombo)->GetStyle() & WS_VISIBLE) != 0, attached);
            TypeInto(&d, Edit(CDiaSetupSystemSignals::kNewDisplay), "D100");
            // Sends the notification of leaving the edit by hand, control id in the low word and
            // code in the high word. Only then is the type combo checked for entries that suit the
            // typed address.
            d.SendMessage(WM_COMMAND, WPARAM(UINT(Edit(CDiaSetupSystemSignals::kNewDisplay)) | (EN_KILLFOCUS << 16)),
                          LPARAM(d.GetDlgItem(Edit(CDiaSetupSystemSignals::kNewDisplay))->GetSafeHwnd()));
            EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(typeCombo))->GetCount() > 0, attached);
        });
        // Both dialogs are queued up front, in the order in which they are run below.
        dialogs.Expect(CDiaSetupIndex::IDD, IDCANCEL, [indexCombo, attached = attached](CDialog& d) {
            EXPECT_EQ((d.GetDlgItem(indexCombo)->GetStyle() & WS_VISIBLE) != 0, attached);
        });
        RunSystemSignalsDialog();
        RunIndexRegistersDialog();
    }
}

TEST_F(SystemSignalsDialogsTest, IndexRegistersBeyondTheTerminalsKeepTheirAddresses)
{
    UseModel("VOX90_100");
    auto* index = project_->GetSetup()->GetMemberAs<DSetupIndex>(DSetup::INDEX_REGISTERS);
    // Ends as the index of the first unsupported register: if 0 and 1 are supported and 2 is not,
    // count is 2.
    int count = 0;
    while (count < DSetupIndex::kRegisters && index->m_IO[count].IsSupportedByTerminal())
        ++count;
    ASSERT_GT(count, 0);
    // Also keeps m_IO[count] inside the array.
    ASSERT_LT(count, DSetupIndex::kRegisters);
    // Written straight into the setup, since the dialog disables the edit of this register.
    index->m_IO[count].FromString("D999");
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupIndex::IDD, IDOK, [count](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(int(CDiaSetupIndex::Ids(count).edit))->IsWindowEnabled());
        EXPECT_TRUE(d.GetDlgItem(int(CDiaSetupIndex::Ids(0).edit))->IsWindowEnabled());
        TypeInto(&d, int(CDiaSetupIndex::Ids(0).edit), "D10");
    });
    ASSERT_TRUE(RunIndexRegistersDialog());
    EXPECT_EQ(std::string(index->m_IO[0].GetText()), "D10");
    // Accepting the dialog must write back register 0 without emptying or replacing the disabled
    // one.
    EXPECT_EQ(std::string(index->m_IO[count].GetText()), "D999");
}

// A country encoder that takes every character set.
class SystemSignalsAllCharsets : public TOSetupCountry {
public:
    using TOSetupCountry::TOSetupCountry;

protected:
    // Bits 1 to 15 are set and bit 0 is clear.
    unsigned AcceptedCharacterSets() override { return 0xFFFEu; }
};

TEST_F(SystemSignalsDialogsTest, HebrewAsksForSpecialHardwareEachTimeAndIsKept)
{
    // Registered first, so that the class name given to the model below can be resolved to this
    // encoder.
    RegisterEncoderFactory("TOSetupCountry_AllTest",
                           [](Terminal* t) -> TObject* { return new SystemSignalsAllCharsets(t); });
    auto* model = new TestTerminal;
    model->SetEncoderClass(Terminal::ENC_SetupCountry, "TOSetupCountry_AllTest");
    UseModel(model);
    auto* country = project_->GetSetup()->GetMemberAs<DSetupCountry>(DSetup::COUNTRY);
    // Confirms that the encoder above is in effect; Hebrew must be a valid choice before it can be
    // picked.
    ASSERT_TRUE(country->m_CharacterSet.IsValidText("Hebrew"));
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupCountry::IDD, IDOK, [](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CDiaSetupCountry::IDC_CHARSET));
        const int hebrew = combo->FindStringExact(-1, "Hebrew");
        ASSERT_GE(hebrew, 0);
        // Hebrew is picked twice with entry 0 in between. Two messages are expected for three
        // selections, so the question returns each time and entry 0 asks nothing.
        combo->SelectAsUser(hebrew);
        combo->SelectAsUser(0);
        combo->SelectAsUser(hebrew);
    });
    user_.Answer(IDOK);
    user_.Answer(IDOK);
    ASSERT_TRUE(RunCountrySettingsDialog());
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(std::string(user_.Shown()[1].text), "This choice requires special hardware");
    EXPECT_EQ(country->m_CharacterSet.GetValue(), DSetupCountry::CharacterSetField::Hebrew);
}

} // namespace
