// The transfer commands of a project window as the user reaches them in the
// running program: a new project on a model with TCP/IP transfer, the
// communication settings turned to TCP/IP and a send over loopback to the
// test terminal, and a verify against what it holds; the transfer-file
// export with its progress and its cancel; the Network popup of the Setup
// menu.
#include "docmodel/EditionTexts.h"
#include "platform/base/Clock.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DZPPort.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TcpTerminalPeer.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "transfer/TransferMessage.h"
#include "transfer/ui/CDiaTransfer.h"
#include "transfer/ui/TransferControls.h"
#include "ui/dialogs/CDiaVerifyErrors.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaTCPIPTransfer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProgress.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = TerminalPeer::Bytes;

// The test model with the network encoders each case asks for: the
// services and connections make it a model with TCP/IP transfer. Its text
// blocks go to the terminal as they are (the base family's character
// stream, header and text), so the terminal holds what they say and a
// change shows in a verify.
class ShellTransferTerminal : public ProjectTestTerminal {
public:
    static inline bool services = true;
    static inline bool connections = true;
    static inline bool accounts = true;
    explicit ShellTransferTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_TextBlock, ContentTerminal::kTextBlockWithText);
        SetEncoderClass(ENC_ZPPort, "TOZPPort");
        if (services)
            SetEncoderClass(ENC_SetupNetService, "TOSetupNetService");
        if (connections)
            SetEncoderClass(ENC_SetupNetConnection, "TOSetupNetConnection");
        if (accounts)
            SetEncoderClass(ENC_SetupNetAccount, "TOSetupNetAccount");
    }
};

// The window as painted, into PNF_SHOT_DIR when a run asks for pictures.
void shellTransferShot(CWnd* wnd, const char* name)
{
    if (const char* dir = std::getenv("PNF_SHOT_DIR"))
        GrabWindow(wnd).save(QString::fromUtf8(dir) + "/" + name);
}

class ShellTransferTest : public ::testing::Test {
protected:
    ShellTransferTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ShellTransferTerminal::services = ShellTransferTerminal::connections = ShellTransferTerminal::accounts = true;
        ProjectTestTerminal::driverDownload = 0;
        RegisterTestTerminalClass<ShellTransferTerminal>();
        ASSERT_TRUE(run_.Start());
        GetMainFrame()->ShowWindow(SW_SHOW);
    }
    void TearDown() override { SetMessagePumpHook(nullptr); }

    // Transfer > Comm settings: TCP/IP.
    void UseTcp()
    {
        dialogs_.Expect(CDiaComParam::IDD, IDOK, [](CDialog& d) {
            EXPECT_TRUE(d.GetDlgItem(CDiaComParam::IDC_USE_TCPIP)->IsWindowEnabled()) << "the model offers TCP/IP";
            d.CheckDlgButton(CDiaComParam::IDC_USE_SERIAL, 0);
            d.CheckDlgButton(CDiaComParam::IDC_USE_TCPIP, 1);
            d.PressButton(CDiaComParam::IDC_USE_TCPIP);
            shellTransferShot(&d, "comm-settings.png");
        });
        PickProjectMenu({"&Transfer", "&Comm settings..."});
        ASSERT_EQ(GetMain()->GetTransferPort().GetProtocol(), DZPPort::ProtocolTCPIP);
    }
    // The login of a TCP/IP transfer, answered with the peer's ports.
    void ExpectLogin(TcpTerminalPeer& peer)
    {
        dialogs_.Expect(CDiaTCPIPTransfer::IDD, IDOK, [&peer](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), CString("TCP/IP Transfer"));
            TypeInto(&d, CDiaTCPIPTransfer::IDC_HOST, peer.Host());
            TypeInto(&d, CDiaTCPIPTransfer::IDC_CONTROL_PORT, std::to_string(peer.ControlPort()).c_str());
            TypeInto(&d, CDiaTCPIPTransfer::IDC_TRANSFER_PORT, std::to_string(peer.TransferPort()).c_str());
            TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "user");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_PASSWORD, "secret");
            shellTransferShot(&d, "tcp-login.png");
        });
    }
    CZPWinDoc* NewProject()
    {
        dialogs_.Expect(CDiaProjSet::IDD, IDOK);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        return GetActiveChildDocument();
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

// The frames of the program as the terminal reads them.
std::string shellTransferCommand(const Bytes& frame)
{
    if (frame.size() < 8 || frame[0] != 0x02)
        return std::string();
    return std::string(frame.begin() + 5, frame.begin() + 7);
}

TEST_F(ShellTransferTest, ANewProjectGoesOverTcpIpToTheTerminalFromTheMenus)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    ASSERT_NE(project->GetTerminal()->GetSetupNetConnectionEncoder(), nullptr);
    // An address of its own, to find it at the terminal.
    auto* connections =
        dynamic_cast<DSetupNetConnections*>(project->GetSetup()->GetMember(DSetup::NETWORK_CONNECTIONS));
    ASSERT_NE(connections, nullptr);
    ASSERT_NE(connections->FindConnection(1), nullptr);
    connections->FindConnection(1)->m_TerminalAddress.SetText("10.20.30.40");
    // A block of 30 rows of text: its header and 1200 characters.
    DBlock* block = project->GetBlockContainer()->GetOrCreateBlock(5, 0);
    ASSERT_NE(block, nullptr);
    for (unsigned row = 0; row < 30; ++row)
        ASSERT_TRUE(block->AddTail(new DTxStaticString(std::string(40, char('A' + row % 26)).c_str(), row, 0)));

    // The terminal: its control and transfer ports on loopback, the
    // version query answered with the version, every other frame acked.
    TcpTerminalPeer peer;
    ASSERT_TRUE(peer.Ready());
    TerminalPeer terminal;
    std::vector<std::string> commands;
    terminal.SetResponder([&commands](const Bytes& frame, TerminalPeer::Reply& reply) {
        const std::string command = shellTransferCommand(frame);
        if (command.empty())
            return false;
        commands.push_back(command);
        if (command == "VQ")
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n"));
        else
            reply = TerminalPeer::Ack();
        return true;
    });
    peer.SetTransferServer([&terminal](int fd) { terminal.ServeFd(fd); });
    SetMessagePumpHook([&peer] {
        PumpWindowMessages();
        peer.Step();
    });

    UseTcp();

    // Transfer > Project > Send, the login answered with the peer's ports.
    int endState = -1;
    CString endStatus, kilobytes, percent;
    uint32_t bytesSent = 0;
    dialogs_.Expect(CDiaTransfer::IDD, IDOK, [&](CDialog& d) {
        auto& transfer = static_cast<CDiaTransfer&>(d);
        transfer.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
        d.PressButton(IDC_TR_SEND);
        endState = transfer.GetMessage() ? transfer.GetMessage()->m_state : -1;
        bytesSent = transfer.GetMessage() ? transfer.GetMessage()->m_bytesSent : 0;
        endStatus = transfer.GetStatusText();
        kilobytes = d.GetDlgItemText(IDC_TR_KILOBYTES);
        percent = d.GetDlgItemText(IDC_TR_PERCENT);
        shellTransferShot(&d, "tcp-transfer-ready.png");
    });
    ExpectLogin(peer);
    PickProjectMenu({"&Transfer", "&Project..."});
    EXPECT_TRUE(user_.Shown().empty()) << (user_.Shown().empty() ? "" : user_.Shown()[0].text.c_str());
    EXPECT_EQ(endState, TS_READY);
    EXPECT_EQ(endStatus, CString("Ready"));
    // The figures shown are those of what went: the block's header (19)
    // and its characters at the least, a started kilobyte counted whole.
    EXPECT_GE(bytesSent, 19u + 1200u);
    EXPECT_EQ(kilobytes, CString(std::to_string((bytesSent + 1023) / 1024).c_str()));
    EXPECT_EQ(percent, CString("100%"));

    // The terminal holds the project: the complete-project frame, the
    // network connections with the address set above, the end of
    // transmission.
    EXPECT_EQ(peer.TransferConnections(), 1);
    EXPECT_TRUE(peer.Logins().empty()) << "no RUN/TRANSFER switching asked";
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0], "VQ");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PM"), commands.end());
    bool sentAddress = false;
    for (const Bytes& frame : terminal.Frames())
        sentAddress = sentAddress || (shellTransferCommand(frame) == "NC" &&
                                      std::string(frame.begin(), frame.end()).find("10.20.30.40") != std::string::npos);
    EXPECT_TRUE(sentAddress) << "connection 1's address reached the terminal";
    ASSERT_FALSE(terminal.Frames().empty());
    EXPECT_EQ(terminal.Frames().back()[0], 0x04);
    EXPECT_EQ(project->m_TCPIPAdress.GetString(), CString("127.0.0.1")) << "the login is kept in the project";
    EXPECT_EQ(project->m_TCPIPTransferPort.GetValue(), peer.TransferPort());
}

TEST_F(ShellTransferTest, AVerifyListsWhatTheTerminalHoldsOtherwise)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();

    // The terminal keeps the records of a send (the frames after "PM" up
    // to the end of transmission) and, asked for its project ("MP"), sends
    // them back one per acknowledgement.
    TcpTerminalPeer peer;
    ASSERT_TRUE(peer.Ready());
    TerminalPeer terminal;
    std::vector<Bytes> kept, playback;
    bool keeping = false;
    size_t next = 0;
    terminal.SetResponder([&](const Bytes& frame, TerminalPeer::Reply& reply) {
        const bool shortFrame = frame.size() == 6 && frame[0] != 0x02;
        if (shortFrame && frame[0] == 0x04)
            keeping = false;
        if (shortFrame && frame[0] == 0x06 && next < playback.size()) {
            reply = TerminalPeer::Raw(playback[next++]);
            return true;
        }
        const std::string command = shellTransferCommand(frame);
        if (command.empty())
            return false;
        if (keeping)
            kept.push_back(frame);
        keeping = keeping || command == "PM";
        if (command == "VQ") {
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n"));
        } else if (command == "MP") {
            playback = kept;
            playback.push_back(TerminalPeer::Eot().bytes);
            Bytes both = TerminalPeer::Ack().bytes;
            both.insert(both.end(), playback[0].begin(), playback[0].end());
            next = 1;
            reply = TerminalPeer::Raw(both);
        } else {
            reply = TerminalPeer::Ack();
        }
        return true;
    });
    peer.SetTransferServer([&terminal](int fd) { terminal.ServeFd(fd); });
    SetMessagePumpHook([&peer] {
        PumpWindowMessages();
        peer.Step();
    });
    UseTcp();

    // A block with text, sent as it is.
    DBlock* block = project->GetBlockContainer()->GetOrCreateBlock(5, 0);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->AddTail(new DTxStaticString("PUMP 1", 0, 0)));
    auto* connections =
        dynamic_cast<DSetupNetConnections*>(project->GetSetup()->GetMember(DSetup::NETWORK_CONNECTIONS));
    ASSERT_NE(connections, nullptr);
    ASSERT_NE(connections->FindConnection(1), nullptr);
    connections->FindConnection(1)->m_TerminalAddress.SetText("10.20.30.40");
    dialogs_.Expect(CDiaTransfer::IDD, IDOK, [](CDialog& d) {
        d.CheckDlgButton(IDC_TR_TEST_PROJECT, 0);
        d.PressButton(IDC_TR_SEND);
    });
    ExpectLogin(peer);
    PickProjectMenu({"&Transfer", "&Project..."});
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(user_.Shown().empty()) << user_.Shown()[0].text.c_str();

    // Transfer > Project > Verify: the rows of the verify list, when the
    // terminal holds something else.
    auto verify = [&](bool differs) {
        std::vector<std::string> rows;
        dialogs_.Expect(CDiaTransfer::IDD, IDOK, [](CDialog& d) { d.PressButton(IDC_TR_VERIFY); });
        ExpectLogin(peer);
        if (differs)
            dialogs_.Expect(CDiaVerifyErrors::IDD, IDCANCEL, [&rows](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), CString("Verify failed - List of verify errors"));
                COEListCtrl& list = static_cast<CDiaVerifyErrors&>(d).GetList();
                for (int row = 0; row < list.GetItemCount(); ++row)
                    rows.push_back(std::string(list.GetItemText(row, 0)) + " | " +
                                   std::string(list.GetItemText(row, 1)));
                shellTransferShot(&d, "verify-errors.png");
            });
        PickProjectMenu({"&Transfer", "&Project..."});
        return rows;
    };
    // What was sent comes back the same.
    user_.Answer(IDOK);
    verify(false);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("No differences found"));

    // A changed text and a changed address are listed, each where it differs.
    block->AddTail(new DTxStaticString("OFF", 1, 2));
    connections->FindConnection(1)->m_TerminalAddress.SetText("10.20.30.41");
    const std::vector<std::string> rows = verify(true);
    EXPECT_EQ(user_.Shown().size(), 1u) << user_.Shown().back().text.c_str();
    auto listed = [&rows](const char* text) {
        return std::any_of(rows.begin(), rows.end(),
                           [text](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    std::string all;
    for (const std::string& row : rows)
        all += row + "\n";
    EXPECT_TRUE(listed("TerminalAddress:[10.20.30.41] != [10.20.30.40]")) << all;
    EXPECT_TRUE(listed("Textblock 5: 2, 3")) << all;
    EXPECT_TRUE(listed("Contents in textblock 5")) << all;
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) {
                                return row.find("textblock") != std::string::npos ||
                                       row.find("Textblock") != std::string::npos;
                            }),
              2)
        << "only the changed block: " << all;
}

TEST_F(ShellTransferTest, TheExportWritesTheFileItProposesAndACancelLeavesNone)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    const std::filesystem::path folder = run_.Folder();
    ASSERT_TRUE(doc->DoSave((folder / "plant.zpa").string().c_str(), TRUE));
    ASSERT_EQ(doc->GetTitle(), CString("plant.zpa"));
    const std::filesystem::path target = folder / "plant.dat";

    // The progress of the export, as the user sees it, and its Cancel
    // pressed once bytes went out (when asked to).
    std::vector<std::string> captions;
    bool cancel = false;
    SetMessagePumpHook([&] {
        PumpWindowMessages();
        CDiaProgress* progress = GetCurrentProgressDialog();
        if (!progress)
            return;
        const std::string caption = progress->GetWindowText().c_str();
        if (captions.empty() || captions.back() != caption)
            captions.push_back(caption);
        if (cancel && progress->GetPosition() > 0 && !progress->IsCancelled()) {
            shellTransferShot(progress, "export-progress.png");
            // Clicked as the user does: a disabled button takes no click.
            if (QWidget* button = FindControl(progress, IDCANCEL))
                QTest::mouseClick(button, Qt::LeftButton);
        }
    });

    std::string proposed;
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& save = static_cast<CFileDialog&>(d);
        proposed = save.GetFileNameText().c_str();
        EXPECT_EQ(std::string(save.m_ofn.lpstrTitle), "Export Transfer File");
        // Typed without its extension: the default one is added.
        save.SetFileNameText((folder / "plant").string().c_str());
    });
    PickProjectMenu({"&Transfer", "Export project transfer &file..."});
    EXPECT_EQ(proposed, (folder / "plant.dat").string()) << "the project's file with the extension dat";
    EXPECT_EQ(captions, std::vector<std::string>{"Exporting Transfer File"});
    ASSERT_TRUE(std::filesystem::exists(target));
    {
        std::ifstream in(target, std::ios::binary);
        std::string head(16, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        EXPECT_EQ(head, std::string("\x02[FILEVERSION]1\x03", 16)) << "the first section";
    }
    EXPECT_TRUE(user_.Shown().empty());

    // A second export to a new name, cancelled in its progress: the failed
    // save is told and no file is left.
    const std::filesystem::path cancelled = folder / "cancelled.dat";
    cancel = true;
    captions.clear();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(cancelled.string().c_str()); });
    user_.Answer(IDOK);
    PickProjectMenu({"&Transfer", "Export project transfer &file..."});
    EXPECT_EQ(captions, std::vector<std::string>{"Exporting Transfer File"});
    EXPECT_EQ(user_.Shown().size(), 1u) << "the failed save is reported";
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("cancelled"), std::string::npos) << entry.path();
    EXPECT_EQ(GetCurrentProgressDialog(), nullptr) << "the progress is gone";
}

TEST_F(ShellTransferTest, TheNetworkPopupFollowsTheModelsNetworkEncoders)
{
    struct Case {
        bool services, connections, accounts, enabled;
    } cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        ShellTransferTerminal::services = c.services;
        ShellTransferTerminal::connections = c.connections;
        ShellTransferTerminal::accounts = c.accounts;
        ASSERT_NE(NewProject(), nullptr);
        CMenu* setup = CMenu::FromHandle(GetActiveChildFrame()->m_hMenuShared)->GetSubMenu(4);
        GetMainFrame()->UpdateMenuCmdUI(setup);
        int at = -1;
        for (int i = 0; i < setup->GetMenuItemCount(); ++i) {
            CString text;
            setup->GetMenuString(UINT(i), text, MF_BYPOSITION);
            if (text == "&Network")
                at = i;
        }
        ASSERT_GE(at, 0);
        EXPECT_EQ((setup->GetMenuState(UINT(at), MF_BYPOSITION) & MF_GRAYED) == 0, c.enabled)
            << c.services << c.connections << c.accounts;
        GetActiveChildDocument()->SetModifiedFlag(FALSE);
        GetActiveChildFrame()->SendMessage(WM_CLOSE);
    }
}

} // namespace
