// The transfer dialog: its rules without a window (controls per model,
// mode and running transfer; speed codes; the figures), and the dialog
// itself sending, receiving and stopping over a pseudo-terminal with the
// terminal peer playing the terminal inside the message pump.
#include "platform/base/Clock.h"
#include "platform/base/SerialPort.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaTCPIPTransfer.h"
#include "ui/shell/Accessors.h"

#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = TerminalPeer::Bytes;

// ---- the rules

TEST(TransferRules, KilobytesSpeedCodesAndShownTexts)
{
    // Sizes round up to whole kilobytes: 1024 bytes stay 1, one byte more gives 2, and 0 stays 0,
    // so even a partly filled last kilobyte is counted.
    const std::pair<uint32_t, uint32_t> kilobytes[] = {{1500, 2}, {1024, 1}, {0, 0}, {1025, 2}, {2048, 2}};
    for (auto [bytes, kb] : kilobytes)
        EXPECT_EQ(TransferKilobytes(bytes), kb) << bytes;

    struct Speed {
        int baud, switchBaud, code;
    };
    // The code depends on both speeds: 57600 gives 4 when switching at 9600 but 6 when switching
    // at 2400. A speed below the switching speed (2400 or 4800 at 9600) gives 1, and so does
    // 115200 at 2400.
    const Speed speeds[] = {{57600, 9600, 4}, {2400, 9600, 1},  {2400, 2400, 1},   {57600, 2400, 6}, {4800, 9600, 1},
                            {9600, 9600, 1},  {38400, 2400, 5}, {115200, 2400, 1}, {19200, 9600, 2}};
    for (const Speed& s : speeds)
        EXPECT_EQ(GetSpeedCode(s.baud, s.switchBaud), s.code) << s.baud << " at " << s.switchBaud;

    // Only the leading "K50 " is cut. The second "K50 " in the same text stays, with its trailing
    // blank, and a text that starts with "K700" is left whole.
    EXPECT_EQ(std::string(TerminalVersionForDisplay("K50 V2.01 K50 ")), "V2.01 K50 ");
    EXPECT_EQ(std::string(TerminalVersionForDisplay("K700 V1.00")), "K700 V1.00");

    struct Status {
        int state, item, sub;
        const char* text;
    };
    // Each state takes its figure from one argument: block and sorting from item, driver load and
    // Unicode from sub. The Ready row passes 9 for both to show that neither gets into the text.
    const Status statuses[] = {{TS_BLOCK, 12, 0, "Block 12"},
                               {TS_SORTING, 3, 0, "Sorting block 3"},
                               {TS_DRIVER_LOAD, 0, 45, "Driver load 45 %"},
                               {TS_UNICODE, 0, 17, "Unicode characters 17"},
                               {TS_READY, 9, 9, "Ready"}};
    for (const Status& s : statuses)
        EXPECT_EQ(std::string(FormatTransferStatusLine(s.state, s.item, "", s.sub)), s.text);
    // The symbol state takes the name in the third argument instead of a number, so it stands
    // outside the table, whose rows all pass an empty name.
    EXPECT_EQ(std::string(FormatTransferStatusLine(TS_SYMBOL, 0, "PUMP", 0)), "Symbols PUMP");
}

TEST(TransferRules, TcpResultTexts)
{
    // The results 1 to 7 and -1 each have their own text. 8 is the first number past the known
    // ones and stands for the fallback.
    const std::pair<int, const char*> cases[] = {
        {1, "Connection lost"},
        {2, "The userid is either wrong or the user does not have the right to use this service"},
        {3, "Wrong password"},
        {4, "Terminal can not switch from run-mode"},
        {5, "Cancelled by user"},
        {6, "Protocol error!"},
        {7, "Unable to connect to terminal"},
        {-1, "Out of memory"},
        {8, "Unknown error"},
    };
    for (auto [result, text] : cases)
        EXPECT_EQ(std::string(TcpConnectErrorText(result)), text) << result;
}

// The model used by every row of the control table below: it supports each part, so a box that is
// disabled or unchecked there is so because of the row's own switches and not because the part is
// missing.
TransferModelAnswers EveryPart()
{
    TransferModelAnswers m;
    m.alarms = m.symbols = m.messageLibrary = m.timeChannels = m.setup = m.passwords = m.leds = m.functionKeys =
        m.macros = m.dataExchange = m.dataLoggers = 1;
    // Alarms are supported while their setup is not. The two differ on purpose: the first row
    // expects the alarm box unchecked, which shows that its check follows alarmSetup and not
    // alarms.
    m.alarmSetup = 0;
    return m;
}

TEST(TransferRules, ControlsFollowTheModelTheModeAndTheRunningTransfer)
{
    // The rows fill these fields by position and the ten switches are all plain int, so a field
    // added or moved in the middle shifts the values of every row without a compile error.
    struct Case {
        const char* name;
        int partial, extended, download, clock, canSwitch, always, mode, busy, complete, switching;
        // expected: enabled ids, disabled ids, checked ids, unchecked ids
        std::vector<int> on, off, checked, unchecked;
    };
    const Case cases[] = {
        {"a plain model sends whole projects only",
         0,
         0,
         0,
         1,
         0,
         0,
         1,
         0,
         0,
         0,
         {IDC_TR_SEND, IDC_TR_RECEIVE, IDC_TR_VERIFY, IDC_TR_SETTINGS, IDC_TR_EXIT, IDC_TR_CLOCK, IDC_TR_TEST_PROJECT},
         {IDC_TR_STOP, IDC_TR_COMPLETE, IDC_TR_ALARMS, IDC_TR_SYMBOLS, IDC_TR_SETUP, IDC_TR_BLOCKS_NONE, IDC_TR_FROM,
          IDC_TR_DRIVER_NEVER, IDC_TR_SWITCHING, IDC_TR_TREND, IDC_TR_RECIPE, IDC_TR_DELETE},
         // complete: every supported part checked; alarms show the alarm setup
         {IDC_TR_SYMBOLS, IDC_TR_SETUP, IDC_TR_MACROS, IDC_TR_MESSAGE_LIBRARY, IDC_TR_DRIVER_NEVER},
         {IDC_TR_ALARMS, IDC_TR_SWITCHING, IDC_TR_TREND, IDC_TR_RECIPE, IDC_TR_DRIVER_AUTOMATIC}},
        {"partial send with every option, complete unchecked",
         1,
         1,
         1,
         1,
         1,
         0,
         1,
         0,
         0,
         1,
         {IDC_TR_COMPLETE,      IDC_TR_ALARMS,        IDC_TR_SYMBOLS,
          IDC_TR_LEDS,          IDC_TR_FUNCTION_KEYS, IDC_TR_MACROS,
          IDC_TR_DATA_EXCHANGE, IDC_TR_LOGGERS,       IDC_TR_MESSAGE_LIBRARY,
          IDC_TR_TIME_CHANNELS, IDC_TR_SETUP,         IDC_TR_PASSWORDS,
          IDC_TR_BLOCKS_RANGE,  IDC_TR_FROM,          IDC_TR_TO,
          IDC_TR_TO_LABEL,      IDC_TR_DRIVER_NEVER,  IDC_TR_DRIVER_AUTOMATIC,
          IDC_TR_DRIVER_GROUP,  IDC_TR_SWITCHING,     IDC_TR_RECIPE,
          IDC_TR_DELETE},
         {IDC_TR_STOP, IDC_TR_TREND},
         {IDC_TR_SWITCHING},
         {IDC_TR_TREND}},
        {"partial send without the extended options",
         1,
         0,
         0,
         0,
         1,
         1,
         1,
         0,
         0,
         0,
         {IDC_TR_SYMBOLS, IDC_TR_LEDS, IDC_TR_FUNCTION_KEYS, IDC_TR_SETUP, IDC_TR_SWITCHING},
         {IDC_TR_ALARMS, IDC_TR_MACROS, IDC_TR_DATA_EXCHANGE, IDC_TR_LOGGERS, IDC_TR_MESSAGE_LIBRARY, IDC_TR_RECIPE,
          IDC_TR_DELETE, IDC_TR_CLOCK},
         // the model always switches; the extended boxes show the support
         {IDC_TR_SWITCHING, IDC_TR_MACROS, IDC_TR_MESSAGE_LIBRARY},
         {IDC_TR_ALARMS, IDC_TR_RECIPE}},
        {"receive only (mode 0)",
         1,
         1,
         1,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         {IDC_TR_RECEIVE, IDC_TR_SETTINGS, IDC_TR_CHECK_VERSION},
         {IDC_TR_SEND, IDC_TR_VERIFY, IDC_TR_COMPLETE, IDC_TR_TEST_PROJECT, IDC_TR_CLOCK, IDC_TR_DRIVER_ALWAYS,
          IDC_TR_ALARMS, IDC_TR_SYMBOLS, IDC_TR_RECIPE},
         {IDC_TR_DRIVER_NEVER, IDC_TR_SYMBOLS},
         {IDC_TR_DRIVER_ALWAYS, IDC_TR_DRIVER_AUTOMATIC}},
        {"a running transfer leaves only Stop",
         1,
         1,
         1,
         1,
         1,
         0,
         1,
         1,
         0,
         0,
         {IDC_TR_STOP},
         {IDC_TR_SEND, IDC_TR_RECEIVE, IDC_TR_VERIFY, IDC_TR_SETTINGS, IDC_TR_EXIT, IDC_TR_COMPLETE, IDC_TR_ALARMS,
          IDC_TR_SYMBOLS, IDC_TR_SETUP, IDC_TR_SWITCHING, IDC_TR_DRIVER_NEVER, IDC_TR_CLOCK, IDC_TR_TEST_PROJECT,
          IDC_TR_CHECK_VERSION, IDC_TR_RECIPE, IDC_TR_FROM},
         {},
         {}},
    };
    // Each row starts from a fresh input, so nothing carries over from the row before. Only the
    // ids a row lists are checked: one that it leaves out, such as the check marks of the running
    // transfer, may have either state without failing.
    for (const Case& c : cases) {
        TransferControlInput in;
        in.model = EveryPart();
        in.model.partial = c.partial;
        in.model.extended = c.extended;
        in.model.driverDownload = c.download;
        in.model.clock = c.clock;
        in.model.canSwitch = c.canSwitch;
        in.model.alwaysSwitches = c.always;
        in.mode = c.mode;
        in.busy = c.busy;
        in.completeChecked = c.complete;
        in.switching = c.switching;
        const TransferControlOutput out = ComputeTransferControls(in);
        for (int id : c.on)
            EXPECT_EQ(out[id].enabled, 1) << c.name << ": " << id << " enabled";
        for (int id : c.off)
            EXPECT_EQ(out[id].enabled, 0) << c.name << ": " << id << " disabled";
        for (int id : c.checked)
            EXPECT_EQ(out[id].checked, 1) << c.name << ": " << id << " checked";
        for (int id : c.unchecked)
            EXPECT_EQ(out[id].checked, 0) << c.name << ": " << id << " unchecked";
        // Exit is the default button while nothing runs, and Stop takes over during a transfer.
        // Only the last row has busy set, so it alone expects Stop.
        EXPECT_EQ(out.defaultButton, c.busy ? IDC_TR_STOP : IDC_TR_EXIT) << c.name;
    }

    // While the driver loads, Stop follows the model's answer.
    TransferControlInput loading;
    // This input keeps the default model apart from the one answer under test. The two calls
    // differ only in canStopDriverLoad, so the change of the Stop button can come from nothing
    // else.
    loading.busy = 1;
    loading.state = TS_DRIVER_LOAD;
    loading.model.canStopDriverLoad = 0;
    EXPECT_EQ(ComputeTransferControls(loading)[IDC_TR_STOP].enabled, 0);
    loading.model.canStopDriverLoad = 1;
    EXPECT_EQ(ComputeTransferControls(loading)[IDC_TR_STOP].enabled, 1);
    // Without partial send a complete project goes with every block.
    EXPECT_EQ(ComputeTransferControls(loading).blocksChoice, 1);
}

// ---- the dialog

// The project's model with the transfer answers the tests choose.
class TransferTestTerminal : public ProjectTestTerminal {
public:
    // The answers are static because the registry's factory makes the terminal and a test holds no
    // pointer to it. They outlive a test, so SetUp puts them back to 1 and 0 each time.
    static inline int partial = 1;
    static inline int switching = 0; // offers RUN/TRANSFER switching
    explicit TransferTestTerminal(int id) : ProjectTestTerminal(id)
    {
        // The program's own port settings are judged by the port encoder.
        SetEncoderClass(ENC_ZPPort, "TOZPPort");
    }
    int SupportsPartialSend() const override { return partial; }
    // One switch answers two questions: a model that offers switching here also needs the wake-up.
    // Both read the static when called, so a test may change it after the project exists.
    int OffersAutoSwitch() const override { return switching; }
    int NeedsWakeUp() const override { return switching; }
};

// The frames of the program as the terminal reads them.
std::string CommandOf(const Bytes& frame)
{
    // A command frame starts with 0x02 and has at least 8 bytes; its two letters are bytes 5 and
    // 6. Anything else, such as the single 0x04 that ends a transmission, gives an empty string,
    // which the responders take as no command.
    if (frame.size() < 8 || frame[0] != 0x02)
        return std::string();
    return std::string(frame.begin() + 5, frame.begin() + 7);
}

// An acknowledgement and the end of the records in one answer.
TerminalPeer::Reply transferDialogAckThenEot()
{
    // The acknowledgement has to come first, as it answers the request; the end of transmission
    // then closes a record list with nothing in it. Used where a receive should finish without
    // reading any record.
    Bytes both = TerminalPeer::Ack().bytes;
    const Bytes end = TerminalPeer::Eot().bytes;
    both.insert(both.end(), end.begin(), end.end());
    return TerminalPeer::Raw(both);
}

// The dialog and the terminal share one thread. A pressed button runs the whole transfer before
// PressButton returns, and the peer gets its turn only when the transfer pumps messages. Tests
// therefore queue the answers to message boxes before the press and read the results right after
// it.
class TransferDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_TRUE(pty_.IsOpen());
        // The dialog opens "com1" like any serial port and gets the slave end of the
        // pseudo-terminal, while the peer reads and answers at the master end.
        ASSERT_TRUE(SetSerialDevicePath("com1", pty_.SlavePath().c_str()));
        // The kept options outlive a dialog, so they are reset here and again in TearDown.
        // Otherwise a test that unchecks the complete project would change the starting state of
        // the next one.
        ResetTransferKeptOptions();
        TransferTestTerminal::partial = 1;
        TransferTestTerminal::switching = 0;
        ProjectTestTerminal::driverDownload = 0;
        // Registered before the project is made, so a terminal created for model 27 from here on
        // is the test's class, with the answers set above.
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
            return std::make_unique<TransferTestTerminal>(27);
        });
        SetMain(&main_);
        // The port settings live in main_, not in the dialog. A test that needs other values sets
        // them before it makes its dialog, as the silent terminal does with 100.
        main_.GetTransferPort().m_Timeout.SetValue(1000);
        main_.GetTransferPort().m_Retries.SetValue(1);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        project_->ComputeSize();
        // The terminal: the version query is answered with the version,
        // every other frame of the program with ACK.
        peer_.SetResponder([this](const Bytes& frame, TerminalPeer::Reply& reply) {
            const std::string command = CommandOf(frame);
            if (command.empty())
                return false;
            // Commands are recorded in the order they arrive, and frames without one are not. The
            // tests rely on this when they compare by index, for example commands_[0] with "VQ".
            commands_.push_back(command);
            // The callback runs before any reply is set, so it acts while the program still waits
            // for the answer to this very command. An exception thrown here passes through the
            // pump into the running transfer.
            if (onCommand_)
                onCommand_(command);
            // The version answer has two lines, the version and the model name. "ML" needs more
            // than an ACK because records are expected after it; the end of transmission tells the
            // program that none come.
            if (command == "VQ")
                reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n"));
            else if (command == "ML")
                reply = transferDialogAckThenEot();
            else
                reply = TerminalPeer::Ack();
            return true;
        });
        // The waiting messages go first and the terminal's answers second. The hook holds a
        // pointer to the fixture, so it must be removed before the fixture goes.
        SetMessagePumpHook([this] {
            PumpWindowMessages();
            peer_.ServeFd(pty_.MasterFd());
        });
    }
    void TearDown() override
    {
        // The hook goes first because it uses peer_ and pty_. Next the global pointers to the
        // project and to main_ are cleared, each before the object behind it is destroyed.
        SetMessagePumpHook(nullptr);
        SetCurrentProject(nullptr);
        project_.reset();
        SetMain(nullptr);
        ProjectTestTerminal::driverDownload = 1;
        ResetTransferKeptOptions();
        FlushDeferredDeletes();
    }
    // A shown dialog whose port the timer opened.
    void Open(CDiaTransfer& dialog)
    {
        // A failed ASSERT in here leaves only this helper and not the test that called it. The
        // test then goes on with a dialog that has no open port, so the first failure reported is
        // the one to read.
        ASSERT_TRUE(dialog.Create(IDD_TRANSFER));
        dialog.ShowWindow(SW_SHOW);
        // A timer of the dialog opens the port, so Create alone is not enough: the messages must
        // be pumped until the timer has fired. A button pressed earlier would meet a closed port.
        ASSERT_TRUE(WaitRealTime([&] {
            RunMessagePumpHook();
            return dialog.IsPortOpen();
        }));
    }
    bool Enabled(CDiaTransfer& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != 0; }

    PtyPair pty_;
    TerminalPeer peer_;
    ScriptedUser user_;
    TestProjectEnvironment env_;
    DMain main_;
    std::unique_ptr<DProject> project_;
    std::vector<std::string> commands_;
    // Empty unless a test sets it. It lets a test act in the middle of a transfer, but only
    // through the responder of SetUp; a test that installs its own responder no longer gets these
    // calls.
    std::function<void(const std::string&)> onCommand_;
};

TEST_F(TransferDialogTest, EndToEndASmallProjectIsSentOverTheLine)
{
    ScriptedDialogs dialogs;
    CDiaTransfer dialog(1, &main_);
    dialogs.Expect(IDD_TRANSFER, IDOK, [&](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Project Transfer");
        // The answer is queued before the press because the question appears inside PressButton,
        // which returns only when the transfer is over.
        user_.Answer(IDYES);
        d.PressButton(IDC_TR_SEND);
        // A picture is saved only when the environment variable names a folder; a normal run
        // writes nothing.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/transfer-dialog.png");
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    // Just the question was shown: a send that succeeds ends without a box of its own.
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Send project to terminal?");
    EXPECT_EQ(std::string(user_.Shown()[0].caption), "Send");
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_READY);
    EXPECT_EQ(std::string(dialog.GetStatusText()), "Ready");
    EXPECT_EQ(dialog.GetLastPercent(), 100);
    ASSERT_GE(commands_.size(), 3u);
    EXPECT_EQ(commands_[0], "VQ");
    EXPECT_EQ(commands_[1], "VS");
    // "PM" is sent only for a complete project. The next test unchecks that box and sees "VQ" and
    // "VS" alone.
    EXPECT_EQ(commands_[2], "PM") << "a complete project";
    // The closing byte is no command frame and so never gets into commands_; it has to be looked
    // up among the peer's raw frames.
    ASSERT_FALSE(peer_.Frames().empty());
    EXPECT_EQ(peer_.Frames().back()[0], 0x04) << "the end of transmission closes it";
}

TEST_F(TransferDialogTest, NoPartNoBlockStillRunsTheWalkWithEveryPartOff)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    ASSERT_TRUE(Enabled(dialog, IDC_TR_COMPLETE));
    dialog.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
    // CheckDlgButton only sets the mark, and the press that follows makes the dialog react to it.
    // The press does not toggle the box: it is still unchecked when the second dialog reads the
    // kept choices.
    dialog.CheckDlgButton(IDC_TR_COMPLETE, 0);
    dialog.PressButton(IDC_TR_COMPLETE);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TR_BLOCKS_NONE));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_TR_ALARMS));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_TR_MACROS));
    EXPECT_TRUE(Enabled(dialog, IDC_TR_BLOCKS_NONE)) << "the partial choices open up";

    user_.Answer(IDYES);
    dialog.PressButton(IDC_TR_SEND);
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_READY);
    EXPECT_EQ(commands_, (std::vector<std::string>{"VQ", "VS"})) << "no project start, no part";

    // The record in its order: blocks none, from 0, to 0, then every flag
    // off but the version check; no driver download.
    const TransferOptions options = dialog.BuildOptions();
    // The single 1 at index 15 is the version check. The first three fields are the block choice
    // and its range, the rest the flags.
    const int32_t expected[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    int32_t fields[22];
    // The record is compared as 22 raw integers of 4 bytes, 88 bytes in all. Adding, removing or
    // moving a field in TransferOptions therefore breaks this test even if every name still
    // compiles.
    std::memcpy(fields, &options, sizeof fields);
    EXPECT_EQ(std::vector<int32_t>(fields, fields + 22), std::vector<int32_t>(expected, expected + 22));

    // The choices are kept for the next opening.
    dialog.DestroyWindow();
    CDiaTransfer again(1, &main_);
    // Create alone is enough here: the kept choices are in the controls before any timer has
    // opened the port.
    ASSERT_TRUE(again.Create(IDD_TRANSFER));
    EXPECT_FALSE(again.IsDlgButtonChecked(IDC_TR_COMPLETE));
    EXPECT_TRUE(again.IsDlgButtonChecked(IDC_TR_BLOCKS_NONE));
    EXPECT_FALSE(again.IsDlgButtonChecked(IDC_TR_TEST_PROJECT));
}

TEST_F(TransferDialogTest, DuringATransferOnlyStopWorksAndEndsTheWalkAborted)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    dialog.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
    bool checked = false;
    onCommand_ = [&](const std::string& command) {
        // "VS" is the second command, so the transfer is well under way. The flag lets the block
        // run once only and proves at the end of the test that it ran at all.
        if (command != "VS" || checked)
            return;
        checked = true;
        PressKey(&dialog, Qt::Key_Escape);
        dialog.SendMessage(WM_CLOSE, 0, 0);
        EXPECT_FALSE(dialog.IsEnded()) << "Escape and the close box do nothing";
        EXPECT_TRUE(dialog.IsWindowVisible());
        for (int id : {IDC_TR_SEND, IDC_TR_RECEIVE, IDC_TR_VERIFY, IDC_TR_EXIT, IDC_TR_SETTINGS})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        EXPECT_TRUE(Enabled(dialog, IDC_TR_STOP));
        // A second operation does not start, not even through a click.
        dialog.PressButton(IDC_TR_RECEIVE);
        dialog.PressButton(IDC_TR_SEND);
        EXPECT_TRUE(dialog.IsBusy());
        EXPECT_TRUE(::IsTransferRunning()) << "the views see the transfer running";
        // Stop is pressed while the Send below is still on the call stack. The walk ends itself
        // once the callback returns, which is why the aborted state is checked after PressButton
        // and not here.
        dialog.PressButton(IDC_TR_STOP);
    };
    // The count runs on for the whole program, so the test compares the difference and not the
    // number itself.
    const unsigned long beeps = GetMessageBeepCount();
    user_.Answer(IDYES);
    dialog.PressButton(IDC_TR_SEND);
    EXPECT_FALSE(::IsTransferRunning());
    EXPECT_EQ(GetMessageBeepCount(), beeps + 1) << "the end is announced by the system sound";

    EXPECT_TRUE(checked);
    // The Receive and Send pressed during the transfer would each have brought up a question of
    // their own. One box in all shows that neither got that far.
    EXPECT_EQ(user_.Shown().size(), 1u) << "only the send question";
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_ABORTED);
    EXPECT_EQ(std::string(dialog.GetStatusText()), "Transmission aborted");
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(Enabled(dialog, IDC_TR_SEND));
    // Once it is over, Escape closes the dialog.
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.IsEnded());
}

TEST_F(TransferDialogTest, ABlockRangeThatIsNoNumberIsRefusedBeforeAnyWalk)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    dialog.CheckDlgButton(IDC_TR_COMPLETE, 0);
    // All three block choices are set by hand so that exactly the range is on when Send reads
    // them.
    dialog.CheckDlgButton(IDC_TR_BLOCKS_NONE, 0);
    dialog.CheckDlgButton(IDC_TR_BLOCKS_ALL, 0);
    dialog.CheckDlgButton(IDC_TR_BLOCKS_RANGE, 1);
    dialog.SetDlgItemText(IDC_TR_FROM, "2");
    // The text starts with a digit but is no number as a whole. A conversion that stops at the
    // first wrong character would take it as 1 and let it pass.
    dialog.SetDlgItemText(IDC_TR_TO, "1x");
    // Two boxes come up in this order: the send question, then the refusal. The range is judged
    // only after the user has agreed to send.
    user_.Answer(IDYES);
    user_.Answer(IDOK);
    dialog.PressButton(IDC_TR_SEND);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(std::string(user_.Shown()[1].text), "Please enter a positive integer.");
    EXPECT_TRUE(commands_.empty()) << "nothing was sent";
    EXPECT_FALSE(dialog.IsTransferRunning());
    EXPECT_FALSE(::IsTransferRunning());
    // Numbers pass, and the walk gets them.
    dialog.SetDlgItemText(IDC_TR_TO, "12");
    // The numbers are read from the controls first; BuildOptions then returns 2 and 12 from what
    // was read.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.BuildOptions().fromBlock, 2);
    EXPECT_EQ(dialog.BuildOptions().toBlock, 12);
}

TEST_F(TransferDialogTest, AnExceptionOutOfTheWalkEndsTheTransferAndSaysWhy)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    dialog.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
    // The exception starts in the terminal's responder and travels through the message pump and
    // the walk up to the dialog, which must turn it into a box and release its busy state. "VQ"
    // has already been answered by then.
    onCommand_ = [](const std::string& command) {
        if (command == "VS")
            throw std::runtime_error("the line broke");
    };
    user_.Answer(IDYES);
    user_.Answer(IDOK);
    dialog.PressButton(IDC_TR_SEND);
    onCommand_ = nullptr;
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_NE(std::string(user_.Shown()[1].text).find("the line broke"), std::string::npos);
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_ERROR);
    EXPECT_FALSE(dialog.IsTransferRunning());
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_FALSE(::IsTransferRunning()) << "the program's idle work goes on";
    EXPECT_TRUE(Enabled(dialog, IDC_TR_SEND));
}

TEST_F(TransferDialogTest, WithSwitchingTheTerminalGoesToTransferModeAndBackToRun)
{
    // Set before the dialog is made, so the model offers switching when the controls are first
    // computed. The box still starts unchecked and has to be turned on by hand.
    TransferTestTerminal::switching = 1;
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    ASSERT_TRUE(Enabled(dialog, IDC_TR_SWITCHING));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_TR_SWITCHING)) << "off by the model's default";
    dialog.CheckDlgButton(IDC_TR_SWITCHING, 1);
    dialog.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
    user_.Answer(IDYES);
    dialog.PressButton(IDC_TR_SEND);

    EXPECT_EQ(dialog.GetMessage()->m_state, TS_READY);
    // Four commands are the least that keeps the three at the start apart from the "RU" at the
    // end; with fewer, back() could be one of them.
    ASSERT_GE(commands_.size(), 4u);
    // Transfer mode, then the speed, then the walk; run mode at the end.
    EXPECT_EQ(commands_[0], "TF");
    EXPECT_EQ(commands_[1], "BS");
    EXPECT_EQ(commands_[2], "VQ");
    EXPECT_EQ(commands_.back(), "RU");
    EXPECT_TRUE(dialog.IsPortOpen()) << "the transfer port is open again";
    EXPECT_EQ(GetTransferKeptOptions().switching, 1);
}

TEST_F(TransferDialogTest, ModeZeroOnlyReceivesAndAsksForTheLanguagesOnly)
{
    CDiaTransfer dialog(0, &main_);
    Open(dialog);
    EXPECT_EQ(std::string(dialog.GetWindowText()), "Language Transfer");
    EXPECT_FALSE(Enabled(dialog, IDC_TR_SEND));
    EXPECT_FALSE(Enabled(dialog, IDC_TR_VERIFY));
    EXPECT_TRUE(Enabled(dialog, IDC_TR_RECEIVE));
    dialog.PressButton(IDC_TR_RECEIVE); // no question in mode 0
    EXPECT_TRUE(user_.Shown().empty());
    // The commands are searched and not compared by index, because only their presence matters:
    // the languages are asked for with "ML", the whole project with "MP".
    EXPECT_NE(std::find(commands_.begin(), commands_.end(), "ML"), commands_.end());
    EXPECT_EQ(std::find(commands_.begin(), commands_.end(), "MP"), commands_.end()) << "not the whole project";
    EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TR_COMPLETE));
}

TEST_F(TransferDialogTest, AReceiveSaysWhatItLeftOut)
{
    // The terminal answers the request for the project with two records no
    // part of the project reads, then the end of transmission.
    peer_.SetResponder([this](const Bytes& frame, TerminalPeer::Reply& reply) {
        const std::string command = CommandOf(frame);
        if (command.empty())
            return false;
        commands_.push_back(command);
        if (command == "VQ") {
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n"));
        } else if (command == "MP") {
            // The whole answer goes out in one piece: ACK, the records "SC" and "EX", then the end
            // of transmission. The two records make up the 2 in the message checked below.
            Bytes all = TerminalPeer::Ack().bytes;
            for (const Bytes& more : {TerminalPeer::TextFrame("SC", "1\n"), TerminalPeer::TextFrame("EX", "2\n"),
                                      TerminalPeer::Eot().bytes})
                all.insert(all.end(), more.begin(), more.end());
            reply = TerminalPeer::Raw(all);
        } else {
            reply = TerminalPeer::Ack();
        }
        return true;
    });
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    user_.Answer(IDYES); // receive the project
    user_.Answer(IDOK);
    dialog.PressButton(IDC_TR_RECEIVE);
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_READY);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(std::string(user_.Shown()[1].caption), "Receive");
    EXPECT_EQ(std::string(user_.Shown()[1].text),
              "Records from the terminal that could not be read and were left out: 2");

    // A receive that leaves nothing out says nothing more.
    peer_.SetResponder([](const Bytes& frame, TerminalPeer::Reply& reply) {
        const std::string command = CommandOf(frame);
        if (command.empty())
            return false;
        if (command == "VQ")
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n"));
        else if (command == "MP")
            reply = transferDialogAckThenEot();
        else
            reply = TerminalPeer::Ack();
        return true;
    });
    // The same dialog receives again, so a count left over from the first receive would show up
    // here as another box.
    user_.Answer(IDYES);
    dialog.PressButton(IDC_TR_RECEIVE);
    EXPECT_EQ(dialog.GetMessage()->m_state, TS_READY);
    // The list of boxes runs on: two from the first receive plus this question make three.
    EXPECT_EQ(user_.Shown().size(), 3u) << "only the question";
}

TEST_F(TransferDialogTest, ASilentTerminalEndsAVerifyWithItsStateInABox)
{
    // Set before the dialog takes over the port settings. With one retry the test waits only
    // briefly for the timeout.
    main_.GetTransferPort().m_Timeout.SetValue(100);
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    peer_.SetResponder(nullptr); // nothing answers
    // Verify asks no question first, so the one answer is for the error box.
    user_.Answer(IDOK);
    dialog.PressButton(IDC_TR_VERIFY);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].caption), "Verify Error");
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Transmission time out");
    EXPECT_EQ(std::string(dialog.GetStatusText()), "Transmission time out");
    EXPECT_FALSE(dialog.IsBusy());
}

TEST_F(TransferDialogTest, NewSettingsTakeEffectAtOnce)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    ScriptedDialogs dialogs;
    // The new values are typed into the settings dialog that opens inside the press, and OK closes
    // it. They must then reach main_, the message in use and the open port.
    dialogs.Expect(CDiaComParam::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaComParam::IDC_TIMEOUT, "1500");
        TypeInto(&d, CDiaComParam::IDC_RETRIES, "4");
    });
    dialog.PressButton(IDC_TR_SETTINGS);
    EXPECT_EQ(main_.GetTransferPort().m_Timeout.GetValue(), 1500);
    EXPECT_EQ(dialog.GetMessage()->GetTimeout(), 1500u);
    EXPECT_EQ(dialog.GetMessage()->GetRetries(), 4);
    EXPECT_TRUE(dialog.IsPortOpen()) << "the port opened again with the new settings";

    // Unchanged settings leave the message alone.
    dialog.GetMessage()->SetTimeout(77);
    // OK is pressed with nothing changed. The 77 set just before matches no setting, so applying
    // the settings again would show at once by bringing back 1500.
    dialogs.Expect(CDiaComParam::IDD, IDOK);
    dialog.PressButton(IDC_TR_SETTINGS);
    EXPECT_EQ(dialog.GetMessage()->GetTimeout(), 77u);
}

TEST_F(TransferDialogTest, TheExportProposesTheNameAndWritesTheFile)
{
    ScratchFolder scratch("transfer-export");
    const std::filesystem::path& folder = scratch.Dir();
    const std::string target = (folder / "out.dat").string();
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& save = static_cast<CFileDialog&>(d);
        // The proposal is the project's own path with the extension changed: plant.zpa becomes
        // plant.dat in the same folder.
        EXPECT_EQ(std::string(save.GetFileNameText()), "/projects/plant.dat");
        EXPECT_EQ(std::string(save.m_ofn.lpstrTitle), "Export Transfer File");
        save.SetFileNameText(target.c_str());
    });
    // Made in mode 1 and never shown.
    CDiaTransfer exporter(1, &main_);
    EXPECT_TRUE(exporter.ExportTransferFile("/projects/plant.zpa"));
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_GT(std::filesystem::file_size(target), 0u);

    // A folder that does not exist: the failed save is reported, nothing
    // is written.
    const std::string missing = (folder / "gone" / "out.dat").string();
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(missing.c_str()); });
    user_.TolerateMessages();
    EXPECT_FALSE(exporter.ExportTransferFile("/projects/plant.zpa"));
    // One box in all also shows that the successful export before it ended without a message.
    EXPECT_EQ(user_.Shown().size(), 1u) << "the failed save is told";
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(TransferDialogTest, ProgressFiguresAndTheBar)
{
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    TransferMessage* message = dialog.GetMessage();
    message->m_state = TS_BLOCK;
    message->m_itemNumber = 12;
    // 1500 of 3000 bytes give 50%, and the same 1500 bytes are shown as 2 kilobytes because the
    // figure is rounded up.
    message->m_bytesSent = 1500;
    message->m_expectedBytes = 3000;
    message->m_terminalVersion = "K50 V2.01";
    dialog.RefreshProgress();
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_STATUS)), "Block 12");
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_KILOBYTES)), "2");
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_VERSION)), "V2.01");
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_PERCENT)), "50%");

    // The item number is still 12, but in this state the line shows the sub-percentage instead.
    message->m_state = TS_DRIVER_LOAD;
    message->m_subPercent = 30;
    dialog.RefreshProgress();
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_STATUS)), "Driver load 30 %");
    if (const char* dir = std::getenv("PNF_SHOT_DIR"))
        GrabWindow(&dialog).save(QString::fromUtf8(dir) + "/transfer-progress.png");

    // Half the bar navy, the rest the background.
    const QImage bar = GrabWindow(&dialog.GetProgressArea());
    // The two samples lie 3 pixels from the left edge and 4 from the right end. The bar must be
    // wide enough for them to fall on different sides of the middle: at 21 pixels they are at 3
    // and 17.
    ASSERT_GT(bar.width(), 20);
    const int y = bar.height() / 2;
    EXPECT_EQ(bar.pixelColor(3, y), QColor(0, 0, 128));
    EXPECT_NE(bar.pixelColor(bar.width() - 4, y), QColor(0, 0, 128));
    // A figure over 100 is cut to 100: the text reads 100% and the bar is filled to its end.
    dialog.DrawProgress(150, false);
    EXPECT_EQ(std::string(dialog.GetDlgItemText(IDC_TR_PERCENT)), "100%");
    // The window is grabbed again because the earlier image is a copy from before this drawing.
    EXPECT_EQ(GrabWindow(&dialog.GetProgressArea()).pixelColor(bar.width() - 4, y), QColor(0, 0, 128));
}

// The device gone after a good send (an adapter pulled): a Send, a Receive
// and a Verify each say that the port does not open, naming it and the
// system's reason, and show that failure rather than the send before it;
// again when the port was already found closed.
TEST_F(TransferDialogTest, AnOperationWhosePortDoesNotOpenSaysSoAndLeavesNoEarlierResult)
{
    // With switching on, an operation opens the switching line before the transfer port, so both
    // places where opening can fail are reached.
    TransferTestTerminal::switching = 1;
    const std::string gone = (std::filesystem::temp_directory_path() / "pnf-no-such-tty").string();
    struct Operation {
        int button;
        std::vector<int> answers; // the question, then the port box
    };
    // Send and Receive ask a question first and need two answers. Verify starts at once and meets
    // only the port box.
    for (const Operation& op : {Operation{IDC_TR_SEND, {IDYES, IDOK}}, Operation{IDC_TR_RECEIVE, {IDYES, IDOK}},
                                Operation{IDC_TR_VERIFY, {IDOK}}}) {
        SCOPED_TRACE(op.button);
        // The round before left "com1" on the missing path, so it is pointed back at the
        // pseudo-terminal before the new dialog opens it.
        ASSERT_TRUE(SetSerialDevicePath("com1", pty_.SlavePath().c_str()));
        CDiaTransfer dialog(1, &main_);
        Open(dialog);
        dialog.CheckDlgButton(IDC_TR_SWITCHING, 1);
        dialog.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
        // A good send comes first so that there is an old result to lose: "Ready" and 100 percent
        // must not still be showing after the failure.
        user_.Answer(IDYES);
        dialog.PressButton(IDC_TR_SEND);
        ASSERT_EQ(std::string(dialog.GetStatusText()), "Ready");
        ASSERT_EQ(dialog.GetLastPercent(), 100);
        ASSERT_TRUE(dialog.IsPortOpen());

        ASSERT_TRUE(SetSerialDevicePath("com1", gone.c_str()));
        // First the switching line does not open, then (the port now
        // closed) the transfer port itself.
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(press);
            // Boxes and commands add up over all rounds, so each press is measured against the
            // counts taken just before it.
            const size_t shown = user_.Shown().size();
            const size_t sent = commands_.size();
            for (int answer : op.answers)
                user_.Answer(answer);
            dialog.PressButton(op.button);
            // Exactly as many boxes as queued answers: the failure is told once, with no second
            // message after it.
            ASSERT_EQ(user_.Shown().size(), shown + op.answers.size());
            const auto& box = user_.Shown().back();
            EXPECT_EQ(std::string(box.caption), "Port Error");
            EXPECT_EQ(std::string(box.text), "Failed to open port\nCOM1 (" + gone + "): no such file or directory");
            EXPECT_EQ(dialog.GetMessage()->m_state, TS_PORT_FAILED);
            EXPECT_EQ(std::string(dialog.GetStatusText()), "Failed to open port");
            EXPECT_EQ(dialog.GetLastPercent(), 0);
            EXPECT_EQ(std::string(dialog.GetDlgItem(IDC_TR_KILOBYTES)->GetWindowText()), "0");
            EXPECT_EQ(commands_.size(), sent) << "nothing went out";
            EXPECT_FALSE(dialog.IsPortOpen());
            EXPECT_FALSE(dialog.IsBusy());
            EXPECT_FALSE(dialog.IsTransferRunning());
            EXPECT_TRUE(Enabled(dialog, op.button));
        }
        dialog.DestroyWindow();
    }
}

TEST_F(TransferDialogTest, ARefusedConnectionShowsItsTextUnderError)
{
    ScriptedDialogs dialogs;
    CDiaTransfer dialog(1, &main_);
    Open(dialog);
    // Nobody listens on the port the login names.
    project_->m_TCPIPAdress.SetText("127.0.0.1");
    project_->m_TCPIPTransferPort.SetValue(1);
    project_->m_TCPIPMACCtrlPort.SetValue(1);
    project_->m_Uid.SetText("op");
    dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK);
    // The refused connection is the only box. Its text is the one TcpConnectErrorText gives for
    // result 7.
    user_.Answer(IDOK);
    EXPECT_FALSE(dialog.ConnectTCP());
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].caption), "Error");
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Unable to connect to terminal");

    // A cancelled login ends without a box.
    dialogs.Expect(CDiaTCPIPTransfer::IDD, IDCANCEL);
    EXPECT_FALSE(dialog.ConnectTCP());
    EXPECT_EQ(user_.Shown().size(), 1u);
}

} // namespace
