// The expansion slots and the card settings, driven through their
// controls: the card types each model offers, the pair rules, the
// settings of each card, what Cancel keeps and what OK moves.
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupCards.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/K700BranchModels.h"
#include "terminals/Terminal.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupPort.h"
#include "ui/setup/DiaSetupExpansionPorts.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Dlg = DiaSetupExpansionPorts;

// Picks an entry as a user does. In Qt, setCurrentIndex called from code does not emit activated,
// which a user's pick does, so the signal is sent by hand for handlers connected to it. A missing
// control or text ends this helper with a failure before the selection changes.
void ExpansionSlotsChoose(CDialog& d, int id, const CString& text)
{
    auto* combo = qobject_cast<QComboBox*>(FindControl(&d, id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromLatin1(text.c_str()));
    ASSERT_GE(index, 0) << text.c_str();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}
bool ExpansionSlotsEnabled(CDialog& d, int id) { return FindControl(&d, id)->isEnabled(); }
// QAbstractButton::click does nothing on a disabled button, so a settings button that is wrongly
// disabled shows up as a dialog that never opened.
void ExpansionSlotsClick(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}
// The display text of a card type.
CString ExpansionSlotsText(int type)
{
    DFCardType card;
    card.SetValue(type);
    return card.GetText();
}

// The fixture holds a fresh project and a flag that records whether the document was reported as
// modified. A test picks a terminal model with UseModel, scripts what happens in each dialog, runs
// the dialog and then looks at the project's cards, its port selection and the flag. The model
// comes first because the card types and the number of slots depend on it.
class ExpansionSlotsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag only ever gets set here: a later call with 0 leaves it true, so a change in the
        // middle of a test is not lost. UseModel clears it.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is.
        SetDocModifiedHandler(nullptr);
        // The project is destroyed with the fixture's members, after this function, so the global
        // pointer to it is cleared first.
        SetCurrentProject(nullptr);
    }
    void UseModel(Terminal* model)
    {
        // The project takes over the new model and hands back the one it had, which is deleted
        // here.
        delete project_->SetTerminal(model, 0);
        project_->GetSetup()->Reset();
        // Cleared last, so that what the change of model and the reset report does not count as a
        // change made by the test.
        modified_ = false;
    }
    void UseModel(const char* name)
    {
        auto model = MakeModel(name);
        ASSERT_TRUE(model) << name;
        UseModel(model.release());
    }
    DSetupExpansionPorts& Cards()
    {
        return *project_->GetSetup()->GetMemberAs<DSetupExpansionPorts>(DSetup::EXPANSION_PORTS);
    }
    DPortSel& Selection() { return *project_->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    // Members are destroyed in reverse order, so the project goes before the environment that made
    // it.
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(ExpansionSlotsDialogTest, APairOfCardsTheSlotsCannotHoldIsRefusedOnTheSecondSlot)
{
    UseModel("VOXK700_400");
    struct Case {
        int first, second;
    };
    // Each case puts the same card into both slots, which these three types do not allow.
    for (Case c : {Case{DFCardType::PBDP, DFCardType::PBDP}, Case{DFCardType::EthernetTP, DFCardType::EthernetTP},
                   Case{DFCardType::XPC128E, DFCardType::XPC128E}}) {
        ScriptedDialogs dialogs;
        // The callback presses OK itself and the dialog must stay open. The scripted IDCANCEL is
        // what ends it afterwards, so the run returns false and both slots are still unused.
        dialogs.Expect(Dlg::IDD, IDCANCEL, [c](CDialog& d) {
            ExpansionSlotsChoose(d, Dlg::IDC_SLOT1, ExpansionSlotsText(c.first));
            ExpansionSlotsChoose(d, Dlg::IDC_SLOT2, ExpansionSlotsText(c.second));
            // Focus is checked after the refusal, so the dialog has to be the active window first.
            ActivateDialog(&d);
            d.PressButton(IDOK);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(FocusedControlId(), int(Dlg::IDC_SLOT2));
        });
        // The refusal shows its message inside the run, so the answer is queued before it.
        user_.Answer(IDOK);
        EXPECT_FALSE(RunExpansionSlotsDialog(0));
        ASSERT_FALSE(user_.Shown().empty());
        EXPECT_EQ(std::string(user_.Shown().back().text), "Can't be same as the other one") << c.first;
        EXPECT_EQ(Cards().GetCardType(1), DFCardType::NotUsed);
        EXPECT_EQ(Cards().GetCardType(2), DFCardType::NotUsed);
    }
    EXPECT_FALSE(modified_);
}

TEST_F(ExpansionSlotsDialogTest, SettingsAreOfferedForTheCardsThatHaveThem)
{
    UseModel("VOXK700_200");
    ScriptedDialogs dialogs;
    dialogs.Expect(Dlg::IDD, IDCANCEL, [](CDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(FindControl(&d, Dlg::IDC_SLOT1));
        // Makes sure the loop below has real card types to go through, not just an entry or two.
        ASSERT_GT(combo->count(), 2);
        for (int i = 0; i < combo->count(); ++i) {
            DFCardType type;
            type.FromString(combo->itemText(i).toLatin1().constData());
            ExpansionSlotsChoose(d, Dlg::IDC_SLOT1, combo->itemText(i).toLatin1().constData());
            // The rule is a range over the type values, from PBDP to Memory with both ends
            // included, so it depends on the order of the DFCardType values. A type outside the
            // range, such as an empty slot, must leave the settings button disabled.
            const bool settings = type.GetValue() >= DFCardType::PBDP && type.GetValue() <= DFCardType::Memory;
            EXPECT_EQ(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT1_SETTINGS), settings) << type.GetValue();
        }
    });
    RunExpansionSlotsDialog(0);
}

TEST_F(ExpansionSlotsDialogTest, AOneSlotModelAndASlotOfItsOwnEditOneSlot)
{
    UseModel("VOXK300_100");
    ASSERT_NE(GetExpansionPortsEncoder(), nullptr);
    // The encoder of the current model tells the number of slots; this confirms that the model
    // really has one before the dialog is checked for it.
    ASSERT_EQ(GetExpansionPortsEncoder()->GetCardSlotCount(), 1);
    ScriptedDialogs dialogs;
    dialogs.Expect(Dlg::IDD, IDOK, [](CDialog& d) {
        EXPECT_TRUE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT1));
        EXPECT_FALSE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT2));
        EXPECT_FALSE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT2_LABEL));
        EXPECT_FALSE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT2_SETTINGS));
        ExpansionSlotsChoose(d, Dlg::IDC_SLOT1, ExpansionSlotsText(DFCardType::PBDP));
    });
    ASSERT_TRUE(RunExpansionSlotsDialog(0));
    EXPECT_EQ(Cards().GetCardType(1), DFCardType::PBDP);

    // Changing the model also clears the modified flag, so the check at the end of this test is
    // about the second run alone.
    UseModel("VOXK700_400");
    dialogs.Expect(Dlg::IDD, IDOK, [](CDialog& d) {
        EXPECT_FALSE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT1));
        EXPECT_FALSE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT1_SETTINGS));
        EXPECT_TRUE(ExpansionSlotsEnabled(d, Dlg::IDC_SLOT2));
        ExpansionSlotsChoose(d, Dlg::IDC_SLOT2, ExpansionSlotsText(DFCardType::XPC128E));
    });
    // With 0 the dialog offers the slots the model has. With 2 it edits the second slot only, and
    // the first is disabled although this model has two.
    ASSERT_TRUE(RunExpansionSlotsDialog(2));
    EXPECT_EQ(Cards().GetCardType(2), DFCardType::XPC128E);
    EXPECT_TRUE(modified_);
}

TEST_F(ExpansionSlotsDialogTest, CardSettingsUnderACancelledSlotsDialogAreLostButTheSerialCardsStay)
{
    UseModel("VOXK700_110");
    Cards().m_Card1Type.SetValue(DFCardType::PBDP);
    Cards().m_Card2Type.SetValue(DFCardType::XPC50E);
    const int area = Cards().m_PBDP[0].m_IOAreaSize.GetValue();
    auto* network = project_->GetSetup()->GetMemberAs<DNetPort>(DSetup::NETWORK_PORT);
    ASSERT_TRUE(network && network->IsSupportedByTerminal());
    // The test ends by expecting Master, which would prove nothing if the port had that setting
    // from the start.
    ASSERT_NE(network->m_Station.GetValue(), DNetPort::Master);
    ScriptedDialogs dialogs;
    // Three dialogs run here, with the slots dialog around the other two: the first button opens
    // the PBDP settings and the second the port dialog. Both inner ones end with OK and the outer
    // one with Cancel.
    dialogs.Expect(Dlg::IDD, IDCANCEL, [](CDialog& d) {
        ExpansionSlotsClick(d, Dlg::IDC_SLOT1_SETTINGS);
        ExpansionSlotsClick(d, Dlg::IDC_SLOT2_SETTINGS);
    });
    dialogs.Expect(DiaSetupCardPBDP::IDD, IDOK, [area](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "XPC PBDP Settings");
        // The size typed differs from the stored one by 16, so the comparison after Cancel can
        // tell a kept value from a discarded one.
        TypeInto(&d, DiaSetupCardPBDP::IDC_AREA_SIZE, std::to_string(area + 16).c_str());
    });
    dialogs.Expect(CDiaSetupPort::IDD, IDOK,
                   [](CDialog& d) { ExpansionSlotsChoose(d, CDiaSetupPort::IDC_STATION_COMBO, "Master"); });
    EXPECT_FALSE(RunExpansionSlotsDialog(0));
    EXPECT_EQ(dialogs.Shown().size(), 3u);
    // The PBDP settings confirmed with OK go no further than the slots dialog, so its Cancel
    // discards them. The port dialog writes to the network port itself, which the outer Cancel
    // does not undo.
    EXPECT_EQ(Cards().m_PBDP[0].m_IOAreaSize.GetValue(), area);
    EXPECT_EQ(network->m_Station.GetValue(), DNetPort::Master) << "the serial card's lines are the network port";
}

TEST_F(ExpansionSlotsDialogTest, TheKeyboardCardOfTheK910KeepsItsKeysOnTheTerminal)
{
    struct Case {
        Terminal* model;
        bool mapped;
    };
    // Both models are created before the loop starts, and UseModel passes each one to the project,
    // which owns it from then on.
    for (Case c : {Case{new VOXK910_400, false}, Case{MakeModel("VOXK700_400").release(), true}}) {
        UseModel(c.model);
        // The option is switched on for both models. On the K910 the dialog must show it unchecked
        // and disabled, and OK must write it back as off; on the other model it stays on.
        Cards().m_XP128E.m_AllKeysOnExp.SetValue(true);
        Cards().m_XP128E.m_NumberOfKeys.SetValue(64);
        Cards().m_XP128E.m_StartIO.FromString("M100");
        DSetupCardXP128E card;
        // The dialog works on a copy, so the card in the project's setup keeps its values.
        card.CopyFrom(&Cards().m_XP128E);
        ScriptedDialogs dialogs;
        dialogs.Expect(DiaSetupCardXP128E::IDD, IDOK, [c](CDialog& d) {
            EXPECT_EQ(ExpansionSlotsEnabled(d, DiaSetupCardXP128E::IDC_ALL_KEYS), c.mapped);
            EXPECT_EQ(d.IsDlgButtonChecked(DiaSetupCardXP128E::IDC_ALL_KEYS), c.mapped ? 1u : 0u);
        });
        DiaSetupCardXP128E dialog(&card);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(card.m_AllKeysOnExp.GetValue() != 0, c.mapped);
    }
}

TEST_F(ExpansionSlotsDialogTest, TheMemoryCardShowsItsSettingsAndTakesTheChangedOnes)
{
    UseModel("VOXK700_400");
    DSetupCardMemory card;
    card.m_Use.SetValue(DSetupCardMemory::MemExp);
    card.m_Size.SetValue(DSetupCardMemory::Size4MB);
    // The second entry of the size list is taken as the text of 8 MB; the last check of the test
    // confirms it by the stored value.
    const CString size8 = card.m_Size.GetItemText(1);
    ScriptedDialogs dialogs;
    // The card is captured by reference and read while the dialog is open. It still holds 4 MB
    // then, because the new size arrives with OK.
    dialogs.Expect(DiaSetupCardMemory::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(DiaSetupCardMemory::IDC_MEMORY_EXPANSION), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(DiaSetupCardMemory::IDC_BACKUP), 0u);
        EXPECT_EQ(ComboEntryShown(&d, DiaSetupCardMemory::IDC_SIZE), std::string(card.m_Size.GetText().c_str()));
        // Use is a single value, so choosing backup replaces memory expansion.
        ExpansionSlotsClick(d, DiaSetupCardMemory::IDC_BACKUP);
        ExpansionSlotsChoose(d, DiaSetupCardMemory::IDC_SIZE, size8);
    });
    DiaSetupCardMemory dialog(&card);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(card.m_Use.GetValue(), DSetupCardMemory::Backup);
    EXPECT_EQ(card.m_Size.GetValue(), DSetupCardMemory::Size8MB);
}

TEST_F(ExpansionSlotsDialogTest, RemovingACardMovesTheFunctionsOffItsPortsOnOk)
{
    UseModel("VOXK700_110");
    Cards().m_Card2Type.SetValue(DFCardType::XPC50E);
    // The printer is placed on a port that exists through the card in slot 2, which makes it
    // depend on that card.
    ASSERT_TRUE(Selection().SetFunctionPort(DPortSel::Printer, DPortSel::XPC50E_RS232));
    ASSERT_EQ(Selection().m_PrinterPort.GetPort(), DPortSel::XPC50E_RS232);
    // Setting up the port may already have raised the flag, so it is cleared before the runs are
    // judged.
    modified_ = false;
    // Cancel goes first because it must leave the state untouched, and the OK run then starts from
    // the same card and the same printer port.
    for (UINT answer : {UINT(IDCANCEL), UINT(IDOK)}) {
        ScriptedDialogs dialogs;
        dialogs.Expect(Dlg::IDD, answer, [](CDialog& d) {
            ExpansionSlotsChoose(d, Dlg::IDC_SLOT2, ExpansionSlotsText(DFCardType::NotUsed));
        });
        EXPECT_EQ(RunExpansionSlotsDialog(0), answer == IDOK);
        if (answer == IDCANCEL) {
            EXPECT_EQ(Cards().GetCardType(2), DFCardType::XPC50E);
            EXPECT_EQ(Selection().m_PrinterPort.GetPort(), DPortSel::XPC50E_RS232) << "Cancel moves nothing";
            EXPECT_FALSE(modified_);
        }
    }
    EXPECT_EQ(Cards().GetCardType(2), DFCardType::NotUsed);
    EXPECT_NE(Selection().m_PrinterPort.GetPort(), DPortSel::XPC50E_RS232);
    // The test does not name the port the printer moves to, just that it is another one and in
    // conflict with no other function.
    EXPECT_EQ(Selection().HasConflict(&Selection().m_PrinterPort), 0) << Selection().m_PrinterPort.GetPort();
    EXPECT_TRUE(modified_);
}

TEST_F(ExpansionSlotsDialogTest, CardsAndTheirPortsAreShownByTheEditionsCardNames)
{
    UseModel("VOXK700_400");
    ScriptedDialogs dialogs;
    dialogs.Expect(Dlg::IDD, IDCANCEL, [](CDialog& d) {
        auto* combo = qobject_cast<QComboBox*>(FindControl(&d, Dlg::IDC_SLOT1));
        ASSERT_NE(combo, nullptr);
        std::vector<std::string> shown;
        for (int i = 0; i < combo->count(); ++i)
            shown.push_back(combo->itemText(i).toStdString());
        for (const char* name : {"Not used", "XPC PBDP", "XPC MC", "XPC PI", "XPC ETTP"})
            EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
        // Sorting a copy brings equal texts next to each other, so adjacent_find reports two card
        // types that share a name, as two without a name of their own would.
        std::vector<std::string> sorted = shown;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every card has a name";
    });
    RunExpansionSlotsDialog(0);

    struct Case {
        int kind;
        const char* name;
    };
    for (Case c : {Case{DPortSel::XPCPBDP, "XPC PBDP"}, Case{DPortSel::Ethernet_TP, "XPC ETTP"},
                   Case{DPortSel::Ethernet_CX, "XPC ETCX"}, Case{DPortSel::CFET, "XPC CF/ET"}}) {
        // The kind is set directly, whether or not a card with that port is fitted, because the
        // check is about the port's text.
        Selection().m_PrinterPort.SetValue(c.kind);
        EXPECT_EQ(std::string(Selection().m_PrinterPort.GetText()), c.name);
    }
}

} // namespace
