// Moving the project's I/O addresses as the engineer does it: Functions >
// I/O change and TSNP station change, their refusals, the confirm walk with
// its three answers, and fields the walk has to leave alone.
#include "docmodel/IORefRange.h"
#include "drivers/ui/CDiaIOChange.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "project/DLED.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A model with sixteen LEDs: each LED uses one address.
class IOChangeTerminal : public ProjectTestTerminal {
public:
    explicit IOChangeTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_LED, "TOLED");
        SetLedCount(16);
    }
};

using Change = CDiaIOChange;
using Confirm = CDiaConfirmIOChange;
using Station = CDiaTSNPStationChange;

// A test puts addresses on the LEDs, runs a change through the main frame's menu command and reads
// the same LEDs back. The dialogs are scripted before the command is sent, and the messages they
// show are collected by user_ for checking afterwards.
class IOChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the program starts and the project is made.
        RegisterTestTerminalClass<IOChangeTerminal>();
        ASSERT_TRUE(run_.Start());
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // No test here queues an answer for a message box, although changes end in one such as
        // "Done."; the texts are read back through LastText or Shown.
        user_.TolerateMessages();
    }

    DLEDContainer* Leds() { return doc_->GetProject()->GetLEDContainer(); }
    // LED 1, 2, ... on these addresses.
    void SetAddresses(const std::vector<const char*>& addresses)
    {
        int no = 1;
        for (const char* address : addresses) {
            DLED led(no);
            led.m_IO.SetAddress(address);
            // The LED is built with the same number it is stored under; the increment takes effect
            // for the next address.
            Leds()->SetLED(no++, led);
        }
    }
    // This is the live field in the project, not a copy, so a name set through it is there for the
    // change to replace. The number has to belong to an existing LED.
    DIOValue& Field(int no) { return Leds()->FindLED(no)->m_IO; }
    std::vector<std::string> Addresses(int count)
    {
        std::vector<std::string> out;
        for (int no = 1; no <= count; ++no)
            out.emplace_back(Field(no).GetAddress().c_str());
        return out;
    }
    static void Click(CWnd* parent, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(FindControl(parent, id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
        PumpWindowMessages();
    }
    static void Choose(CWnd* parent, int id, const char* text)
    {
        auto* combo = qobject_cast<QComboBox*>(FindControl(parent, id));
        ASSERT_NE(combo, nullptr) << id;
        // In Qt only an editable combo box has a line edit. Typing is needed because "x" and the
        // lower-case "none" are entered as free text.
        ASSERT_NE(combo->lineEdit(), nullptr) << id;
        TypeInto(parent, id, text);
    }
    // Functions > I/O change; the steps run in the dialog, which then
    // ends with Exit.
    void RunChange(const std::function<void(CDialog&)>& steps)
    {
        // The dialog is expected before the command is sent, as SendMessage runs the command to
        // its end before it returns.
        dialogs_.Expect(Change::IDD, IDCANCEL, steps);
        GetMainFrame()->SendMessage(WM_COMMAND, 30122);
        PumpWindowMessages();
    }
    // One change typed into the dialog and started.
    static void Start(CDialog& d, bool range, const char* from, const char* end, const char* to,
                      const char* toName = "")
    {
        // The range mode is chosen first, since the end address is typed only for a range.
        if (range)
            Click(&d, Change::IDC_RANGE);
        TypeInto(&d, Change::IDC_FROM, from);
        if (range)
            TypeInto(&d, Change::IDC_END, end);
        TypeInto(&d, Change::IDC_TO, to);
        // Typed even when empty, so the name field holds exactly what the test asked for.
        TypeInto(&d, Change::IDC_TO_NAME, toName);
        Click(&d, IDOK);
    }
    // Without a message the text is empty, so a comparison with "Done." fails instead of reading
    // the end of an empty list.
    CString LastText() const { return user_.Shown().empty() ? CString() : user_.Shown().back().text; }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(IOChangeTest, ASingleChangeMovesExactlyThatAddressWithTheTypedName)
{
    // D100 stands on two LEDs and both have to move; D101 and M100 differ in number or in letter
    // and stay.
    SetAddresses({"D100", "D100", "D101", "M100"});
    Field(1).SetName("Old");
    RunChange([](CDialog& d) { Start(d, false, "D100", "", "D200", "Pump"); });
    EXPECT_EQ(Addresses(4), (std::vector<std::string>{"D200", "D200", "D101", "M100"}));
    // The name is what the user typed, not one looked up in the name list.
    EXPECT_EQ(Field(1).GetName(), CString("Pump"));
    // LED 2 had no name before and gets the typed one as well.
    EXPECT_EQ(Field(2).GetName(), CString("Pump"));
    EXPECT_EQ(LastText(), CString("Done."));
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(IOChangeTest, ARangeMovesEveryFieldByItsDistanceAndKeepsItsDataType)
{
    // Both ends belong to the range: D105 lies 5 past the start and goes to D305, D109 goes to
    // D309, while D99 and D110 just miss it. L+D100 moves by its number and keeps its L+ in front.
    SetAddresses({"D100", "D105", "D109", "D110", "L+D100", "D99"});
    RunChange([](CDialog& d) {
        Start(d, true, "D100", "D109", "D300");
        // The dialog is still open after the change, with the labels it uses for a range.
        EXPECT_EQ(d.GetDlgItemText(Change::IDC_FROM_LABEL), CString("Start I/O:"));
        EXPECT_EQ(d.GetDlgItemText(Change::IDC_TO_LABEL), CString("Move to I/O:"));
    });
    EXPECT_EQ(Addresses(6), (std::vector<std::string>{"D300", "D305", "D309", "D110", "L+D300", "D99"}));
}

TEST_F(IOChangeTest, RefusalsNameTheirCauseAndChangeNothing)
{
    SetAddresses({"D100", "D105"});
    struct Case {
        bool range;
        const char *from, *end, *to;
        const char *text, *caption;
        int focus;
    };
    // A focus of -1 means that the focus is not checked. In the D9995 case the end would have to
    // move 9 on from the target, to D10004, and the range is refused. The two -1 cases have valid
    // addresses, but one range runs backwards and the other address is used by no LED.
    const Case cases[] = {
        {false, "", "", "D200", "From I/O not valid", "Entry is not valid", Change::IDC_FROM},
        {false, "Q7", "", "D200", "From I/O not valid", "Entry is not valid", Change::IDC_FROM},
        {true, "D100", "", "D200", "End I/O not valid", "Entry is not valid", Change::IDC_END},
        {false, "D100", "", "", "To I/O not valid", "Entry is not valid", Change::IDC_TO},
        {true, "D100", "L+D105", "D200", "The From and the End I/O have different types", "Entry is not valid",
         Change::IDC_FROM},
        {false, "D100", "", "M5", "The From and the To I/O have different size", "Entry is not valid",
         Change::IDC_FROM},
        {true, "D100", "D109", "D9995", "The new range could not be calculated", "Entry is not valid",
         Change::IDC_FROM},
        {true, "D109", "D100", "D300", "Undefined validation error.", "Validation error!", -1},
        {false, "D7000", "", "D7001", "No references found.", "I/O change", -1},
    };
    for (const Case& c : cases) {
        RunChange([&](CDialog& d) {
            // The dialog has to be active for the focus check below to mean anything.
            ActivateDialog(&d);
            Start(d, c.range, c.from, c.end, c.to);
            // A refusal leaves the dialog open, so the user can correct the entry.
            EXPECT_FALSE(static_cast<Change&>(d).IsEnded()) << c.text;
            if (c.focus >= 0)
                EXPECT_EQ(FocusedControlId(), c.focus) << c.text;
        });
        ASSERT_FALSE(user_.Shown().empty()) << c.text;
        EXPECT_EQ(user_.Shown().back().text, CString(c.text));
        EXPECT_EQ(user_.Shown().back().caption, CString(c.caption)) << c.text;
        // Checked after each case, which also shows that the next one starts from the same
        // addresses.
        EXPECT_EQ(Addresses(2), (std::vector<std::string>{"D100", "D105"})) << c.text;
    }
}

TEST_F(IOChangeTest, TheConfirmWalkAsksPerFieldAndYesToAllTakesTheRest)
{
    SetAddresses({"D100", "D101", "D102", "D103", "D104"});
    RunChange([this](CDialog& d) {
        Click(&d, Change::IDC_CONFIRM);
        int asked = 0;
        // Expected from inside the change dialog's steps, because the walk opens only when Start
        // presses OK there.
        dialogs_.Expect(Confirm::IDD, IDCANCEL, [&](CDialog& walk) {
            EXPECT_EQ(walk.GetDlgItemText(Confirm::IDC_FROM_ADDRESS), CString("D100@1"));
            EXPECT_EQ(walk.GetDlgItemText(Confirm::IDC_TO_ADDRESS), CString("D200@1"));
            EXPECT_FALSE(walk.GetDlgItemText(Confirm::IDC_OBJECT).IsEmpty());
            Click(&walk, Confirm::IDC_NO);
            EXPECT_EQ(walk.GetDlgItemText(Confirm::IDC_FROM_ADDRESS), CString("D101@1"));
            Click(&walk, Confirm::IDC_NO);
            // D102 is the field being asked about at this point, so the answer covers it as well
            // as D103 and D104.
            Click(&walk, Confirm::IDC_YES_ALL);
            // The walk has ended by itself, before the scripted Cancel could close it.
            EXPECT_TRUE(walk.IsEnded());
            ++asked;
        });
        Start(d, true, "D100", "D104", "D200");
        // The checks inside the walk count only if it was shown; this fails if it never came up.
        EXPECT_EQ(asked, 1);
    });
    EXPECT_EQ(Addresses(5), (std::vector<std::string>{"D100", "D101", "D202", "D203", "D204"}));
    EXPECT_EQ(LastText(), CString("Done."));
}

TEST_F(IOChangeTest, AFieldTheDriverCannotSplitIsLeftAndListedAfterDone)
{
    SetAddresses({"D100", "Q5", "D101"});
    // The walk is run directly on all references of the project. D101 moves too, although from and
    // end are both D100, so the choice of fields comes from the range handed in and the addresses
    // give only the distance, here 100.
    IORefRange range;
    ASSERT_TRUE(doc_->GetProject()->AddIOReferences(&range));
    DIOValue from, end, to;
    from.SetAddress("D100");
    end.SetAddress("D100");
    to.SetAddress("D200");
    Confirm walk(range, from, end, to, false, GetMainFrame());
    // The result counts the moved fields, D100 and D101, and not Q5.
    EXPECT_EQ(walk.Run(), 2);
    EXPECT_EQ(Addresses(3), (std::vector<std::string>{"D200", "Q5", "D201"}));
    const std::string text(LastText().c_str());
    // Searching backwards from position 0 can match only at the very start, so the message has to
    // begin with "Done." and the field left out follows it.
    EXPECT_EQ(text.rfind("Done.", 0), 0u) << text;
    EXPECT_NE(text.find("Q5"), std::string::npos) << text;
}

TEST_F(IOChangeTest, StationChangeAddsMovesAndRemovesThePrefix)
{
    // One address without a station, one on station 3 and one on station 4, so each run has
    // something to move and something to leave.
    SetAddresses({"D5", "3>D6", "4>D7"});
    auto run = [this](const char* from, const char* to) {
        dialogs_.Expect(Station::IDD, IDCANCEL, [&](CDialog& d) {
            auto* combo = qobject_cast<QComboBox*>(FindControl(&d, Station::IDC_FROM_STATION));
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->itemText(0).toStdString(), "None");
            Choose(&d, Station::IDC_FROM_STATION, from);
            Choose(&d, Station::IDC_TO_STATION, to);
            Click(&d, IDOK);
        });
        // The scripted steps use from and to by reference; that holds because the command is
        // finished before run returns.
        GetMainFrame()->SendMessage(WM_COMMAND, 30184);
        PumpWindowMessages();
    };
    // Only D5 has no station and gains the 3> in front.
    run("None", "3");
    EXPECT_EQ(Addresses(3), (std::vector<std::string>{"3>D5", "3>D6", "4>D7"}));
    // This is no plain undo of the first run: D6 was on station 3 from the start and loses its
    // prefix as well. "none" is taken in lower case too.
    run("3", "none");
    EXPECT_EQ(Addresses(3), (std::vector<std::string>{"D5", "D6", "4>D7"}));

    run("x", "3");
    EXPECT_EQ(LastText(), CString("Invalid station"));
    // The mask leaves only the icon bits of the message box type, whatever buttons it has.
    EXPECT_EQ(user_.Shown().back().type & MB_ICONMASK, unsigned(MB_ICONSTOP));
    EXPECT_EQ(Addresses(3), (std::vector<std::string>{"D5", "D6", "4>D7"}));
}
