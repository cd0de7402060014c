// A colour scheme made and used through the running program: Setup >
// "Project settings...", its scheme button, a colour picked in the grid,
// "Save as...", "Apply" and OK; the project saved, closed and opened again
// keeps the painted colour and the scheme's name, and the scheme's file
// lies in the model's colour folder beside the program.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaBar.h"
#include "terminals/Terminal.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CDiaColor.h"
#include "ui/framework/CDiaNewFilename.h"
#include "ui/setup/CDiaColorScheme.h"
#include "ui/sheets/CColorSelect.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Starts the program on a chosen terminal with a new project before the test and stops it by
// destroying the members. The test scripts its dialogs in advance: a handler given to dialogs_
// runs while its dialog is open, so a handler that presses a button opening another dialog gets
// control back only after that one has closed.
class ColorSchemeProgramTest : public ::testing::Test {
protected:
    // Runs once the members exist but before SetUp, so the profile key is in place when the
    // program starts.
    ColorSchemeProgramTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The terminal and the default selection are written before NewProject, so the project is
        // created with both already set.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK410_620"));
        TestProjectEnvironment::Selection().WriteDefault();
        run_.NewProject();
        ASSERT_NE(GetActiveChildDocument(), nullptr);
    }

    // Gives null when the container or graphic block 7 is missing, or when the block's first
    // object is no bar. The bar is looked up afresh for each call, which lets the same helper
    // serve the reopened document.
    static DGrAnaBar* BarOf(CZPWinDoc* doc)
    {
        DBlockContainer* blocks = doc->GetProject()->GetBlockContainer();
        auto* block = blocks ? dynamic_cast<DGraphicBlock*>(blocks->FindBlock(7)) : nullptr;
        if (!block)
            return nullptr;
        POSITION position = nullptr;
        return dynamic_cast<DGrAnaBar*>(block->GetFirst(position));
    }
    // The row of the field list with that text, clicked as the user does.
    static void ClickRow(CDialog& d, const char* text)
    {
        auto* list = qobject_cast<QListWidget*>(FindControl(&d, CDiaColorScheme::IDC_FIELDS));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        // A missing or repeated text fails here. The assertion leaves this helper only; the
        // handler that called it goes on.
        ASSERT_EQ(found.size(), 1) << text;
        // visualItemRect is in viewport coordinates, so the click must go to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(ColorSchemeProgramTest, ASavedAndAppliedSchemeStaysWithTheProject)
{
    CZPWinDoc* doc = GetActiveChildDocument();
    DProject* project = doc->GetProject();
    if (!project->GetBlockContainer())
        project->CreateContents(0);
    auto* block = dynamic_cast<DGraphicBlock*>(project->GetBlockContainer()->GetOrCreateBlock(7, 1));
    ASSERT_NE(block, nullptr);
    block->AddTail(new DGrAnaBar(10, 10));
    ASSERT_NE(BarOf(doc), nullptr);
    // The model with colour schemes shows the three-cell grid (0, 7, 15).
    constexpr unsigned kBlue = 7;
    // The bar must not be blue beforehand, or the comparison after the dialogs would prove
    // nothing.
    ASSERT_NE(BarOf(doc)->m_BgColor.GetValue(), kBlue);

    // Expectations are registered before the command is sent, because the dialogs run inside that
    // SendMessage.
    dialogs_.Expect(CDiaProjSet::IDD, IDOK, [&](CDialog& d) {
        static_cast<CButton*>(d.GetDlgItem(CDiaProjSet::IDC_CHANGE_SCHEME))->Click();
        auto* schemes = static_cast<CComboBox*>(d.GetDlgItem(CDiaProjSet::IDC_SCHEME));
        // GetCurSel is -1 without a selection, so it is tested before the text is fetched.
        ASSERT_GE(schemes->GetCurSel(), 0);
        EXPECT_EQ(schemes->GetLBText(schemes->GetCurSel()), "BLUE");
    });
    dialogs_.Expect(CDiaColorScheme::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "[Current default]");
        ClickRow(d, "Bargraph - Background color");
        // The click on a cell ends the colour dialog by itself. IDCANCEL would only close one that
        // the click had left open, and then the working scheme would not turn blue.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, [&](CDialog& colors) {
            auto* grid = dynamic_cast<CColorSelect*>(colors.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            const CRect r = grid->GetCellRect(grid->CellOfColor(int(kBlue)));
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
            EXPECT_TRUE(colors.IsEnded());
        });
        static_cast<CButton*>(d.GetDlgItem(CDiaColorScheme::IDC_EDIT))->Click();
        EXPECT_EQ(dynamic_cast<CDiaColorScheme&>(d).GetWorkingScheme().GetColor(13).GetValue(), kBlue);

        dialogs_.Expect(CDiaNewFilename::IDD, IDOK,
                        [](CDialog& prompt) { TypeInto(&prompt, CDiaNewFilename::IDC_NAME, "BLUE"); });
        d.PressButton(CDiaColorScheme::IDC_SAVE_AS);
        EXPECT_EQ(d.GetDlgItemText(CDiaColorScheme::IDC_SCHEME), "BLUE");

        // The answer is queued first, so it is ready for a question that comes up while the
        // buttons below are handled.
        user_.Answer(IDYES);
        d.PressButton(CDiaColorScheme::IDC_APPLY);
        d.PressButton(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_SETTINGS);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown(),
              (std::vector<UINT>{CDiaProjSet::IDD, CDiaColorScheme::IDD, CDiaColor::IDD, CDiaNewFilename::IDD}));
    EXPECT_EQ(BarOf(doc)->m_BgColor.GetValue(), kBlue);
    EXPECT_EQ(project->m_ColorScheme.GetString(), CString("BLUE"));

    // In the model's colour folder beside the program.
    const std::filesystem::path scheme =
        run_.Folder() / "LIB" / GetTerminal()->GetModelName().c_str() / "COLOR" / "BLUE.clr";
    std::ifstream in(scheme);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. If the file is missing the text is empty, and the search below fails.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("GrAnaBarBgColor=7"), std::string::npos) << scheme;

    // File > Save, closed, opened again.
    const std::string path = (run_.Folder() / "scheme.zpa").string();
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // The project and block pointers from above belong to the closed document, so everything after
    // this goes through the reopened one.
    doc->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(BarOf(again), nullptr);
    EXPECT_EQ(BarOf(again)->m_BgColor.GetValue(), kBlue);
    EXPECT_EQ(again->GetProject()->m_ColorScheme.GetString(), CString("BLUE"));
}

} // namespace
