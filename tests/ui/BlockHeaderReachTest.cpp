// The block header as the user reaches it from the block list: options,
// key field and recipients of a text block set through their buttons, the
// block saved as a template and a new block made from it, all kept by
// File > Save and opening the file again.
#include "docmodel/EditionTexts.h"
#include "encoders/TOBlock.h"
#include "encoders/TOSetupNetwork.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupNetServices.h"
#include "project/DTextBlock.h"
#include "screenobjects/DKeyField.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/CDiaBlockOptions.h"
#include "ui/dialogs/DiaKeyField.h"
#include "ui/setup/CChooseEmail.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Header = CDiaBlockHeader;

// The project tests' model with six keys F2 to F7 and the network
// services, and block headers with mail, so that its text blocks have
// key fields and are mailed.
class BlockHeaderReachTerminal : public ProjectTestTerminal {
public:
    // Binds two encoder kinds of this model to classes registered under names of the test's own.
    // Each class name is registered with its factory first, and SetEncoderClass then refers to it
    // by that name.
    BlockHeaderReachTerminal()
    {
        // A service encoder that leaves the message alone and returns 1 for both directions. The
        // inherited constructor takes the terminal that the factory lambda passes in.
        struct Service : TOSetupNetService {
            using TOSetupNetService::TOSetupNetService;
            int Write(TransferMessage*, DBase*) override { return 1; }
            int Read(TransferMessage*, DBase*) override { return 1; }
        };
        RegisterEncoderFactory("BlockHeaderReachService", [](Terminal* t) -> TObject* { return new Service(t); });
        SetEncoderClass(ENC_SetupNetService, "BlockHeaderReachService");
        RegisterEncoderFactory("BlockHeaderReachBlock",
                               [](Terminal* t) -> TObject* { return new TOBlockWithMail<TOBlock>(t); });
        SetEncoderClass(ENC_Block, "BlockHeaderReachBlock");
    }
    // The first argument is the first function key and the second the number of keys: 2 and 6 give
    // F2 up to F7 (2 + 6 - 1 = 7).
    TKey* GetKeys() override { return CreateKeysOnce(2, 6, 0, 0); }
};

class BlockHeaderReachTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs, but the program is not started
    // until SetUp, so the profile key is in place before run_.Start().
    BlockHeaderReachTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // The model is registered under the class names of both ids before the program starts and
        // before NewProject creates a project.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<BlockHeaderReachTerminal>(); });
        ASSERT_TRUE(run_.Start());
        // The pending kind has to be set before NewProject, because the window opened for the new
        // project is where FindView looks for the block list below. A failed ASSERT in SetUp keeps
        // the test body from running.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        list_ = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        ASSERT_NE(list_, nullptr);
        DSetupNetServices* services = GetSetupNetServices();
        ASSERT_NE(services, nullptr);
        // Uses the mail service if the project already has one and appends a new one otherwise.
        // The cast also gives null when nothing was found.
        auto* smtp = dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(DSetupNetServiceSMTPClient::KIND));
        if (!smtp) {
            smtp = new DSetupNetServiceSMTPClient;
            services->AddTail(smtp);
        }
        // The numbers 1 and 3 leave a gap on purpose: a block that stored list positions instead
        // of address numbers would end up with "1,2" and not the "1,3" checked later.
        for (auto [number, address] : {std::pair{1, "one@plant.example"}, std::pair{3, "three@plant.example"}}) {
            DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
            ASSERT_TRUE(smtp->GetAddress(number, entry));
            entry->SetText(address);
        }
    }

    // File > Save into the run's folder, close, open again.
    CZPWinDoc* SaveCloseAndOpen()
    {
        const std::string project = (run_.Folder() / "plant.zpa").string();
        // The answer is queued first, since SendMessage returns only after the save command, with
        // its file dialog, has run.
        AnswerFile(AFX_IDD_FILESAVE, project);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PumpWindowMessages();
        // From here on doc_ and list_ belong to the closed document, so a test has to work with
        // the returned document instead. The result is null if opening fails, which the caller
        // must check.
        doc_->OnCloseDocument();
        PumpWindowMessages();
        return dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    }
    DBlockContainer* Blocks() const { return doc_->GetProject()->GetBlockContainer(); }
    // Selects the row whose item data is the given block number. The refill comes first so that
    // blocks added straight to the container have a row; a number without a row leaves nothing
    // selected.
    void Select(unsigned no)
    {
        list_->Refill();
        COEListCtrl* list = list_->GetListCtrl();
        // Row -1 stands for all rows, so an earlier selection is cleared before the wanted row is
        // marked.
        list->SelectItem(-1, false);
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemData(i) == no)
                list->SelectItem(i, true);
        list_->UpdateButtons();
    }
    // Queues the answer to the next file dialog of this kind. The path is copied into the handler,
    // but proposed is kept as a pointer and must outlive the dialog. The offered file name is read
    // before the path replaces it.
    void AnswerFile(UINT kind, const std::string& path, CString* proposed = nullptr)
    {
        dialogs_.Expect(kind, IDOK, [path, proposed](CDialog& d) {
            auto& file = static_cast<CFileDialog&>(d);
            if (proposed)
                *proposed = file.GetFileNameText();
            file.SetFileNameText(path.c_str());
        });
    }

    // Members are constructed in this order and destroyed in reverse, so the clock and the project
    // environment exist before the program run and outlast it.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
    CViewBlockList* list_ = nullptr;
};

TEST_F(BlockHeaderReachTest, OptionsKeysRecipientsAndATemplateReachTheFile)
{
    DBlock* one = Blocks()->GetOrCreateBlock(1, 0);
    one->m_Name.FromString("Pump/Valve 1");
    // Starting from zero means that the cursor bit checked later can only have come from the
    // options dialog.
    one->m_StatusWord.SetValue(0);

    // Block list > Header: the three sub-dialogs, then OK.
    Select(1);
    // The handler runs while the header is open, and each sub-dialog is queued just before the
    // button that opens it. The header's own OK follows after the handler returns.
    dialogs_.Expect(Header::IDD, IDOK, [this](CDialog& d) {
        dialogs_.Expect(CDiaBlockOptions::IDD, IDOK,
                        [](CDialog& o) { o.CheckDlgButton(CDiaBlockOptions::IDC_CURSOR_OFF, 1); });
        d.PressButton(Header::IDC_STATUS);
        // The texts go to the lower line of the first key and the upper line of the second, so
        // mixing up lines or keys would show after reloading.
        dialogs_.Expect(DiaKeyField::IDD, IDOK, [](CDialog& k) {
            QTest::mouseClick(FindControl(&k, DiaKeyField::IDC_TWO_LINES), Qt::LeftButton);
            TypeInto(&k, DiaKeyField::kLowerEdits[0], "Start");
            TypeInto(&k, DiaKeyField::kUpperEdits[1], "Stop");
        });
        ASSERT_TRUE(d.GetDlgItem(Header::IDC_KEYFIELD)->IsWindowEnabled());
        d.PressButton(Header::IDC_KEYFIELD);
        ASSERT_TRUE(d.GetDlgItem(Header::IDC_MAIL_CHOOSE)->IsWindowEnabled()) << "a text block is mailed";
        dialogs_.Expect(CChooseEmail::IDD, IDOK, [](CDialog& c) {
            auto* predefined = static_cast<COEListCtrl*>(c.GetDlgItem(CChooseEmail::IDC_PREDEFINED));
            // A failed ASSERT leaves only this handler, not the whole test. The two entries are
            // the addresses stored by SetUp.
            ASSERT_EQ(predefined->GetItemCount(), 2);
            predefined->SelectItem(-1, true);
            c.PressButton(CChooseEmail::IDC_ADD);
        });
        d.PressButton(Header::IDC_MAIL_CHOOSE);
        // The dialog lists the addresses as text, while the block keeps their numbers, "1,3", as
        // checked after the header closes.
        EXPECT_EQ(ListTexts(&d, Header::IDC_MAIL_LIST),
                  (std::vector<CString>{"one@plant.example", "three@plant.example"}));
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    // The order matters here: the header comes first because it was open before the three dialogs
    // started from it.
    ASSERT_EQ(dialogs_.Shown(),
              (std::vector<UINT>{Header::IDD, CDiaBlockOptions::IDD, DiaKeyField::IDD, CChooseEmail::IDD}));
    EXPECT_EQ(one->m_StatusWord.GetValue() & DBlock::STATUS_CURSOR_OFF, unsigned(DBlock::STATUS_CURSOR_OFF));
    EXPECT_EQ(one->GetKeyField()->m_Size.GetValue(), 2u);
    EXPECT_EQ(one->m_MailTo.GetText(), CString("1,3"));

    // Header > Template writes the block; New > Template starts block 7
    // from it.
    const std::string path = (run_.Folder() / "PUMP.zpt").string();
    CString proposed;
    Select(1);
    // The header is cancelled this time, so the file checked below shows that writing a template
    // does not depend on closing with OK.
    dialogs_.Expect(Header::IDD, IDCANCEL, [&](CDialog& d) {
        AnswerFile(AFX_IDD_FILESAVE, path, &proposed);
        d.PressButton(Header::IDC_TEMPLATE);
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    // The proposed name comes from the block name without the characters left out here:
    // "Pump/Valve 1" loses its slash and its space.
    EXPECT_EQ(proposed, CString("PumpValve1"));
    ASSERT_TRUE(std::filesystem::exists(path));

    dialogs_.Expect(Header::IDD, IDOK, [&](CDialog& d) {
        // The number is typed before the template is loaded. The checks below show that loading
        // brings the name but leaves 7 standing instead of the template's 1.
        TypeInto(&d, Header::IDC_NUMBER, "7");
        AnswerFile(AFX_IDD_FILEOPEN, path);
        d.PressButton(Header::IDC_TEMPLATE);
        EXPECT_FALSE(d.GetDlgItem(Header::IDC_TEMPLATE)->IsWindowEnabled()) << "one template per new block";
        EXPECT_EQ(d.GetDlgItemText(Header::IDC_NAME), CString("Pump/Valve 1"));
        EXPECT_EQ(d.GetDlgItemText(Header::IDC_NUMBER), CString("7"));
    });
    list_->PressButton(CViewBlockList::IDC_NEW);
    ASSERT_NE(Blocks()->FindBlock(7), nullptr);

    // File > Save, closed, opened again.
    CZPWinDoc* again = SaveCloseAndOpen();
    ASSERT_NE(again, nullptr);
    DBlockContainer* blocks = again->GetProject()->GetBlockContainer();
    // The original and the block made from the template must both come back with the same
    // contents; the number streamed into each check tells which one failed.
    for (unsigned no : {1u, 7u}) {
        DBlock* block = blocks->FindBlock(no);
        ASSERT_NE(block, nullptr) << no;
        EXPECT_TRUE(block->IsTextBlock()) << no;
        EXPECT_EQ(block->m_Name.GetText(), CString("Pump/Valve 1")) << no;
        EXPECT_EQ(block->m_StatusWord.GetValue() & DBlock::STATUS_CURSOR_OFF, unsigned(DBlock::STATUS_CURSOR_OFF))
            << no;
        EXPECT_EQ(block->m_MailTo.GetText(), CString("1,3")) << no;
        DKeyField* keys = block->GetKeyField();
        EXPECT_EQ(keys->m_Size.GetValue(), 2u) << no;
        EXPECT_EQ(keys->m_Lower[0].GetText(), CString("Start")) << no;
        EXPECT_EQ(keys->m_Upper[1].GetText(), CString("Stop")) << no;
    }
    DBlock* copy = blocks->FindBlock(7);
    // The number counts in the header comparison, so block 7 borrows number 1 for it. The check is
    // an EXPECT, so the number is given back even when the comparison fails.
    copy->SetNo(1);
    EXPECT_TRUE(copy->IsHeaderEqualSilently(blocks->FindBlock(1))) << "block 7 is block 1 but for its number";
    copy->SetNo(7);
}

} // namespace
