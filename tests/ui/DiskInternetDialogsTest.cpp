// The disk settings, reached from the Setup menu of a project on a model
// with a disk and checked by the model's disk encoder, and the choice of the
// internet connection kept in the profile.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupDisk.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupDisk.h"
#include "ui/setup/CInternetConnect.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The project model with the disk of the K300 (128 to 2048 KB).
class DiskTerminal : public ProjectTestTerminal {
public:
    explicit DiskTerminal(int id) : ProjectTestTerminal(id) { SetEncoderClass(ENC_SetupDisk, "TOSetupDisk_K300"); }
};

class DiskSettingsTest : public ::testing::Test {
protected:
    DiskSettingsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        RegisterTestTerminalClass<DiskTerminal>();
        ASSERT_TRUE(run_.Start());
        GetMainFrame()->ShowWindow(SW_SHOW);
    }

    // The Setup menu's entry, picked as the user does: enabled once the
    // update handlers ran.
    void PickDiskSettings() { PickProjectMenu({"&Setup", "Dis&k settings..."}); }
    static DSetupDisk* Disk(CZPWinDoc* doc)
    {
        return doc->GetProject()->GetSetup()->GetMemberAs<DSetupDisk>(DSetup::DISK);
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

TEST_F(DiskSettingsTest, TheModelsLimitsAreCheckedAndTheSizeIsSaved)
{
    dialogs_.Expect(CDiaProjSet::IDD, IDOK);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    DSetupDisk* disk = Disk(doc);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->m_Size.GetValue(), 128u);
    doc->SetModifiedFlag(FALSE);

    // Refused sizes keep the dialog open with the encoder's message; a
    // fourth extension character cannot be typed.
    user_.TolerateMessages();
    dialogs_.Expect(CDiaSetupDisk::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Disk settings");
        EXPECT_EQ(d.GetDlgItemText(CDiaSetupDisk::IDC_SIZE), "128");
        EXPECT_EQ(d.GetDlgItemText(CDiaSetupDisk::IDC_EXTENSION), "SKV");
        EXPECT_EQ(d.GetDlgItemText(CDiaSetupDisk::IDC_SEPARATOR), "59");
        struct Refusal {
            const char* size;
            const char* message;
        };
        for (Refusal r : {Refusal{"127", "Value is too small"}, Refusal{"2049", "Value is too large"}}) {
            TypeInto(&d, CDiaSetupDisk::IDC_SIZE, r.size);
            const size_t before = user_.Shown().size();
            d.PressButton(IDOK);
            EXPECT_FALSE(d.IsEnded()) << r.size;
            ASSERT_EQ(user_.Shown().size(), before + 1) << r.size;
            EXPECT_NE(std::string(user_.Shown().back().text).find(r.message), std::string::npos)
                << user_.Shown().back().text;
        }
        auto* extension = qobject_cast<QLineEdit*>(FindControl(&d, CDiaSetupDisk::IDC_EXTENSION));
        extension->clear();
        QTest::keyClicks(extension, "CSVX");
        EXPECT_EQ(extension->text(), "CSV");
        // Letters do not go into the size.
        auto* size = qobject_cast<QLineEdit*>(FindControl(&d, CDiaSetupDisk::IDC_SIZE));
        size->clear();
        QTest::keyClicks(size, "5a12");
        EXPECT_EQ(size->text(), "512");
    });
    PickDiskSettings();
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CDiaProjSet::IDD, CDiaSetupDisk::IDD}));
    EXPECT_EQ(disk->m_Size.GetValue(), 512u);
    EXPECT_EQ(std::string(disk->m_Extension.GetText()), "CSV");
    EXPECT_TRUE(doc->IsModified());

    // The limits themselves pass; Cancel writes nothing.
    for (const char* size : {"128", "2048"}) {
        dialogs_.Expect(CDiaSetupDisk::IDD, IDOK, [&](CDialog& d) { TypeInto(&d, CDiaSetupDisk::IDC_SIZE, size); });
        PickDiskSettings();
        EXPECT_EQ(disk->m_Size.GetValue(), unsigned(std::stoi(size)));
    }
    dialogs_.Expect(CDiaSetupDisk::IDD, IDCANCEL, [](CDialog& d) { TypeInto(&d, CDiaSetupDisk::IDC_SIZE, "512"); });
    PickDiskSettings();
    EXPECT_EQ(disk->m_Size.GetValue(), 2048u);

    // Saved, closed and opened again.
    const std::string path = (run_.Folder() / "disk.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Disk(again)->m_Size.GetValue(), 2048u);
    EXPECT_EQ(std::string(Disk(again)->m_Extension.GetText()), "CSV");
}

class InternetConnectTest : public ::testing::Test {
protected:
    static CString Stored() { return GetProfileString("Settings", "UseDirectInternetConnection", "<none>"); }

    ScriptedDialogs dialogs_;
};

TEST_F(InternetConnectTest, TheAnswerIsKeptOnlyOnOk)
{
    // First use: the box is clear and OK writes "No".
    WriteProfileString("Settings", "UseDirectInternetConnection", nullptr);
    dialogs_.Expect(CInternetConnect::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Connect to Internet");
        EXPECT_EQ(d.IsDlgButtonChecked(CInternetConnect::IDC_DIRECT), 0u);
    });
    CInternetConnect first;
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(first.m_direct, 0);
    EXPECT_EQ(Stored(), "No");

    // "yes" is not "Yes": the box is clear; ticked, OK writes "Yes".
    WriteProfileString("Settings", "UseDirectInternetConnection", "yes");
    dialogs_.Expect(CInternetConnect::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(CInternetConnect::IDC_DIRECT), 0u);
        d.CheckDlgButton(CInternetConnect::IDC_DIRECT, 1);
    });
    CInternetConnect ticked;
    EXPECT_EQ(ticked.DoModal(), IDOK);
    EXPECT_EQ(ticked.m_direct, 1);
    EXPECT_EQ(Stored(), "Yes");

    // Proposed next time; Escape writes nothing.
    dialogs_.Expect(CInternetConnect::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(CInternetConnect::IDC_DIRECT), 1u);
        d.CheckDlgButton(CInternetConnect::IDC_DIRECT, 0);
        QTest::keyClick(WidgetOf(&d), Qt::Key_Escape);
        EXPECT_TRUE(d.IsEnded());
    });
    CInternetConnect escaped;
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
    EXPECT_EQ(Stored(), "Yes");
}

} // namespace
