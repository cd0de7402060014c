// Project windows of projects opened from their files, one or two at a
// time: each window lists and changes the blocks of its own project,
// whichever project is the current one.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Print.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaPrint.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the file in binary mode, so its bytes and line ends arrive unchanged and two readings can
// be compared exactly. A file that can't be opened gives an empty string, not an error; callers
// notice it only through what they search for or compare.
std::string ProjectWindowsRead(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content of the file. The stream is a temporary that ends with the statement,
// so the text is flushed and closed before the function returns and the program can open the file
// right after.
void ProjectWindowsWrite(const char* path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct ProjectWindowsBlock {
    unsigned no;
    const char* name;
};

class ProjectWindowsTest : public ::testing::Test {
protected:
    // The body runs after all members are constructed and before SetUp, so the profile key is in
    // place by the time run_.Start() starts the program.
    ProjectWindowsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The project windows open on the block list.
        SetPendingViewKind(VIEW_BLOCK_LIST);
    }

    // A project file with these text blocks, written by the program and
    // closed again.
    CString MakeFile(const char* name, std::vector<ProjectWindowsBlock> blocks)
    {
        // Expects no other project to be open: after the close below, no document may be active,
        // and a second open window would take the place of the closed one.
        run_.NewProject();
        CZPWinDoc* doc = GetActiveChildDocument();
        EXPECT_NE(doc, nullptr);
        // The checks here are EXPECT and not ASSERT because an ASSERT can only leave a void
        // function. The null case therefore returns by hand, with an empty path.
        if (!doc)
            return {};
        for (const ProjectWindowsBlock& b : blocks)
            doc->GetProject()->GetBlockContainer()->GetOrCreateBlock(b.no, 0)->m_Name.FromString(b.name);
        // The name gets the project extension inside the run's own folder: "plant" becomes
        // plant.zpa there. DoSave is handed this full path.
        CString path((run_.Folder() / (std::string(name) + ".zpa")).string().c_str());
        EXPECT_TRUE(doc->DoSave(path, TRUE));
        GetActiveChildFrame()->SendMessage(WM_CLOSE);
        EXPECT_EQ(GetActiveChildDocument(), nullptr);
        return path;
    }
    // File > Open with the file chosen in the dialog.
    CZPWinDoc* OpenFile(const CString& path)
    {
        // The answer has to be queued before the command is sent: SendMessage returns only when
        // the command is done, so the file dialog opens and closes inside the call. The lambda
        // keeps its own copy of the path.
        dialogs_.Expect(AFX_IDD_FILEOPEN, IDOK,
                        [path](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path); });
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        CZPWinDoc* doc = GetActiveChildDocument();
        EXPECT_NE(doc, nullptr);
        // With no document an empty string is compared instead of following the null pointer. When
        // another project is open already, this comparison is what shows that the active document
        // is the one just opened and not the earlier one.
        EXPECT_EQ(doc ? doc->GetPathName() : CString(), path);
        return doc;
    }
    static CViewBlockList* ListOf(CZPWinDoc* doc)
    {
        // A document can have views of other kinds next to its list, as after the block manager is
        // opened, so each view is tested by its type and the first block list found is taken.
        // Without one the result is null, which callers check or rule out by having opened the
        // list.
        for (CView* view : doc->GetViews())
            if (auto* list = dynamic_cast<CViewBlockList*>(view))
                return list;
        return nullptr;
    }
    // The rows "number|name" of the ordinary blocks.
    static std::vector<std::string> Rows(CViewBlockList* list)
    {
        // Built from what the control displays: column 0 is the number, column 3 the name, and a
        // row with "System" in column 1 is left out. Block 3 named Pumps gives "3|Pumps". The
        // order is that of the rows on screen.
        std::vector<std::string> out;
        COEListCtrl* rows = list->GetListCtrl();
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemText(i, 1) != CString("System"))
                out.push_back(std::string(rows->GetItemText(i, 0).c_str()) + "|" + rows->GetItemText(i, 3).c_str());
        return out;
    }
    // The blocks "number|name" of the project, system blocks left out.
    static std::vector<std::string> Blocks(CZPWinDoc* doc)
    {
        // Built from the project's data and not from the window, in the same form as Rows, so that
        // comparing the two shows whether the list followed a change. The cast relies on the
        // container holding nothing but DBlock objects.
        std::vector<std::string> out;
        DBlockContainer* blocks = doc->GetProject()->GetBlockContainer();
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
            if (auto* block = static_cast<DBlock*>(b); !block->IsSystemBlock())
                out.push_back(std::to_string(block->GetNo()) + "|" + block->m_Name.GetText().c_str());
        return out;
    }
    // Selects the row of that block as the user clicks it.
    static void Select(CViewBlockList* list, unsigned no)
    {
        // The old selection is dropped first, so that a button acts on this block alone. Rows are
        // matched by their item data, which holds the block number, and not by their text. If no
        // row has the number, nothing is left selected.
        COEListCtrl* rows = list->GetListCtrl();
        rows->SelectItem(-1, false);
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemData(i) == no)
                rows->SelectItem(i, true);
        // The selection was made from code, so the buttons are brought up to date by hand before a
        // test presses one of them.
        list->UpdateButtons();
    }

    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. Clock and environment thus exist before run_ and outlast it, while the scripted
    // user and dialogs are the first to go.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(ProjectWindowsTest, AProjectOpenedFromItsFileListsItsBlocksAndNewMakesOne)
{
    const CString path = MakeFile("plant", {{3, "Pumps"}, {4, "Fans"}});
    CZPWinDoc* doc = OpenFile(path);
    ASSERT_NE(doc, nullptr);
    CViewBlockList* list = ListOf(doc);
    ASSERT_NE(list, nullptr);
    // Block 0, "Main", is not among the blocks given to MakeFile; a new project brings it along.
    // That is why it leads every expected list in these tests.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"0|Main", "3|Pumps", "4|Fans"}));
    EXPECT_EQ(list->GetListCtrl()->GetNextItem(-1, LVNI_SELECTED), 0) << "the first row is selected";

    // The dialog is filled in while PressButton runs, so its script is queued first. Number, name
    // and the text kind are all set before the scripted OK closes it.
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaBlockHeader::IDC_NUMBER, "7");
        TypeInto(&d, CDiaBlockHeader::IDC_NAME, "Boiler");
        d.PressButton(CDiaBlockHeader::IDC_TEXT);
    });
    list->PressButton(CViewBlockList::IDC_NEW);
    // Only two dialogs count although a file was also saved: MakeFile hands DoSave the path, so
    // saving brings up no dialog of its own.
    EXPECT_EQ(dialogs_.Shown().size(), 2u) << "the file dialog, then the block header";
    EXPECT_EQ(Blocks(doc), (std::vector<std::string>{"0|Main", "3|Pumps", "4|Fans", "7|Boiler"}));
    EXPECT_EQ(Rows(list), Blocks(doc));
}

TEST_F(ProjectWindowsTest, TwoOpenProjectsEachListAndChangeTheirOwnBlocks)
{
    // Both projects have a block 3, under different names. A delete that looked the number up in
    // the current project would remove Boilers from the second instead of Pumps from the first,
    // and the lists below would show it.
    const CString first = MakeFile("first", {{3, "Pumps"}, {4, "Fans"}});
    const CString second = MakeFile("second", {{3, "Boilers"}, {6, "Valves"}});
    CZPWinDoc* a = OpenFile(first);
    CZPWinDoc* b = OpenFile(second);
    ASSERT_TRUE(a && b);
    CViewBlockList* listA = ListOf(a);
    CViewBlockList* listB = ListOf(b);
    ASSERT_TRUE(listA && listB);
    EXPECT_EQ(Rows(listA), (std::vector<std::string>{"0|Main", "3|Pumps", "4|Fans"}));
    EXPECT_EQ(Rows(listB), (std::vector<std::string>{"0|Main", "3|Boilers", "6|Valves"}));

    // Delete in the first window while the second is the active one.
    ASSERT_EQ(GetProject(), b->GetProject());
    Select(listA, 3);
    user_.Answer(IDYES);
    // Taken just before the delete, so that the modified mark checked afterwards can only come
    // from the delete itself.
    EXPECT_FALSE(a->IsModified());
    listA->PressButton(CViewBlockList::IDC_DELETE);
    EXPECT_EQ(Blocks(a), (std::vector<std::string>{"0|Main", "4|Fans"}));
    EXPECT_TRUE(a->IsModified()) << "the delete marks its own project window";
    EXPECT_EQ(Blocks(b), (std::vector<std::string>{"0|Main", "3|Boilers", "6|Valves"}));
    EXPECT_EQ(Rows(listA), Blocks(a));
    EXPECT_EQ(Rows(listB), Blocks(b)) << "the other window keeps its own block 3";

    // Header in the second window while the first project is current.
    SetCurrentProject(a->GetProject());
    // Block 6 exists only in the second project, while the first is now the current one. A header
    // command that went by the current project would not find Valves there, so the name checked
    // inside the dialog proves which project was used.
    Select(listB, 6);
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CDiaBlockHeader::IDC_NAME), CString("Valves"));
        TypeInto(&d, CDiaBlockHeader::IDC_NAME, "Heaters");
    });
    listB->PressButton(CViewBlockList::IDC_HEADER);
    EXPECT_EQ(Blocks(b), (std::vector<std::string>{"0|Main", "3|Boilers", "6|Heaters"}));
    EXPECT_EQ(Blocks(a), (std::vector<std::string>{"0|Main", "4|Fans"}));
    EXPECT_EQ(Rows(listB), Blocks(b));
    EXPECT_EQ(Rows(listA), Blocks(a));

    // Both saved, closed and opened again: each file holds its own change.
    for (CZPWinDoc* doc : {a, b}) {
        doc->OnFileSave();
        EXPECT_FALSE(doc->IsModified());
    }
    // Both documents were saved just before, so no unsaved change is left to ask about. From here
    // on only newly opened documents are used, which makes the last checks read what the files
    // hold and not what was in memory.
    run_.App().GetFirstDocTemplate()->CloseAllDocuments(FALSE);
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    CZPWinDoc* again = OpenFile(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Blocks(again), (std::vector<std::string>{"0|Main", "4|Fans"}));
    // The first project is still open at this point. OpenFile compares the path of the active
    // document, so the blocks checked below are those of the second file.
    again = OpenFile(second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Blocks(again), (std::vector<std::string>{"0|Main", "3|Boilers", "6|Heaters"}));
}

// The user saves in each of two project windows from the menu: the window
// saved from stays in front, and what the user does next in front lands in
// that window's project.
TEST_F(ProjectWindowsTest, SaveLeavesTheWindowSavedFromInFront)
{
    const CString first = MakeFile("B", {{3, "Pumps"}});
    const CString second = MakeFile("second", {{6, "Valves"}});
    CZPWinDoc* a = OpenFile(first);
    ASSERT_NE(a, nullptr);
    // Gives the first project a second window besides its block list. Its save then has two
    // windows of the same document to choose from, and the list is the one that must stay in
    // front.
    PickProjectMenu({"&View", "Bl&ock manager\tCtrl+M"});
    ASSERT_NE(FindView(VIEW_BLOCK_DIAGRAM, 0), nullptr);
    CZPWinDoc* b = OpenFile(second);
    ASSERT_NE(b, nullptr);

    // Renames block no in the block list of the window in front.
    auto renameInFront = [this](unsigned no, const char* name) {
        // The list is taken from the window in front and not from a known document, so the rename
        // goes wherever the user's next action would go. The ASSERT leaves only this lambda; the
        // test itself goes on.
        auto* list = dynamic_cast<CViewBlockList*>(GetActiveChildFrame()->GetActiveView());
        ASSERT_NE(list, nullptr) << "the block list is in front";
        Select(list, no);
        dialogs_.Expect(CDiaBlockHeader::IDD, IDOK,
                        [name](CDialog& d) { TypeInto(&d, CDiaBlockHeader::IDC_NAME, name); });
        list->PressButton(CViewBlockList::IDC_HEADER);
    };
    // The second project comes first, since its window was opened last. The first project then has
    // to be brought to the front from behind it, with its block manager window also open.
    for (CZPWinDoc* doc : {b, a}) {
        // The block list of this project in front, then File > Save.
        CFrameWnd* listFrame = ListOf(doc)->GetParentFrame();
        GetMainFrame()->MDIActivate(listFrame);
        // Handles the messages still waiting after the activation, so that the check of the frame
        // in front and the save start from a settled state.
        PumpWindowMessages();
        ASSERT_EQ(GetActiveChildFrame(), listFrame);
        // Without a mark set by hand the document could be unmodified already, and the check after
        // the save would hold even if the menu had done nothing.
        doc->SetModifiedFlag(TRUE);
        PickProjectMenu({"&File", "&Save\tCtrl+S"});
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(GetActiveChildFrame(), listFrame) << std::string(doc->GetTitle());
        EXPECT_EQ(GetActiveChildDocument(), doc);
        // Block 3 exists only in the first project and block 6 only in the second, so a rename in
        // the wrong window would find no row to select.
        renameInFront(doc == a ? 3 : 6, doc == a ? "Fans" : "Heaters");
        EXPECT_TRUE(doc->IsModified());
        PickProjectMenu({"&File", "&Save\tCtrl+S"});
    }
    run_.App().GetFirstDocTemplate()->CloseAllDocuments(FALSE);
    CZPWinDoc* again = OpenFile(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Blocks(again), (std::vector<std::string>{"0|Main", "3|Fans"}));
    again = OpenFile(second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Blocks(again), (std::vector<std::string>{"0|Main", "6|Heaters"}));
}

TEST_F(ProjectWindowsTest, FilePrintWithoutAPrinterOffersAPdfFileForANewProject)
{
    // The PDF entry is expected as the preselected one only where no printer is listed, so a
    // machine with a printer skips the test instead of failing it.
    if (!GetPrinterNames().empty())
        GTEST_SKIP() << "this machine has a printer";
    GetMain()->SetProjectFolder(run_.Folder().string().c_str());
    run_.NewProject();
    const std::filesystem::path pdf = run_.Folder() / "Project1.pdf";
    // The script changes nothing and only reads what the dialog offers, so the OK that follows
    // prints to the proposed file: the project folder, the name Project1 and the extension pdf.
    dialogs_.Expect(IDD_PRINT_PROJECT, IDOK, [&pdf](CDialog& d) {
        auto* printer = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PRINT_PRINTER));
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->GetLBText(printer->GetCurSel()), CString("PDF file"));
        EXPECT_EQ(d.GetDlgItemText(IDC_PRINT_FILE), CString(pdf.string().c_str()));
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    EXPECT_TRUE(user_.Shown().empty()) << "no word of a missing printer";
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);

    // Before there is a project folder: the working folder.
    GetMain()->SetProjectFolder("");
    // The working folder belongs to the whole process. It is kept here and put back after the
    // dialog, otherwise later tests would run from this run's folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(run_.Folder());
    dialogs_.Expect(IDD_PRINT_PROJECT, IDCANCEL, [this](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_PRINT_FILE), CString((run_.Folder() / "Project1.pdf").string().c_str()));
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    std::filesystem::current_path(before);
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
}

TEST_F(ProjectWindowsTest, ThePrintedCoverNamesTheProjectAndEveryHeaderItsFile)
{
    run_.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    const std::filesystem::path file = run_.Folder() / "dryer.zpa";
    ASSERT_TRUE(doc->DoSave(file.string().c_str(), TRUE));
    const std::filesystem::path pdf = run_.Folder() / "dryer-documentation.pdf";
    dialogs_.Expect(IDD_PRINT_PROJECT, IDOK, [&pdf](CDialog& d) {
        auto* printer = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PRINT_PRINTER));
        ASSERT_NE(printer, nullptr);
        // PDF is chosen explicitly, so this test also works on a machine with a printer, where
        // another entry may be preselected.
        printer->SetCurSel(printer->FindStringExact(-1, "PDF file"));
        d.SetDlgItemText(IDC_PRINT_FILE, pdf.string().c_str());
        d.PressButton(IDC_PRINT_MARK_NONE);
        // Both boxes are ticked after the button for no marks was pressed, so they end up set
        // whatever the button did to them.
        d.CheckDlgButton(IDC_PRINT_COVER, 1);
        d.CheckDlgButton(IDC_PRINT_CONTENTS, 1);
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 2u) << "the cover and the contents";
    EXPECT_NE(pages[0].find("DRYER"), std::string::npos) << "the cover names the project\n" << pages[0];
    // The first page's large header holds the whole path; the one-line
    // header of the others the end that fits its column, the file name
    // whole.
    EXPECT_NE(pages[0].find("Project: " + file.string()), std::string::npos) << pages[0];
    // The leading slash makes the match cover the whole file name: "/dryer.zpa" would not be found
    // if the shortened path had been cut inside the name.
    const std::string end = "/" + file.filename().string();
    for (size_t page = 1; page < pages.size(); ++page) {
        // The search for the file name starts where the shortened header was found, so the same
        // name earlier on the page does not count. Without a header the position is npos, and a
        // search from there fails cleanly as well.
        const size_t at = pages[page].find("Project: ...");
        EXPECT_NE(at, std::string::npos) << "page " << page + 1 << "\n" << pages[page];
        EXPECT_NE(pages[page].find(end, at), std::string::npos) << "page " << page + 1 << "\n" << pages[page];
    }
}

// A language project opened and closed again changes nothing: it is not
// marked modified, closing asks nothing, and its dates stay. Its alarm
// group was renamed, so its library holds no "DEFAULT" text: the load made
// one for every group it read into, which marked the window modified.
TEST_F(ProjectWindowsTest, OpeningAndClosingALanguageProjectChangesNothing)
{
    // A model with alarm groups and languages, with the test driver.
    ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
    TestProjectEnvironment::Selection().WriteDefault();
    run_.NewProject();
    CZPWinDoc* made = GetActiveChildDocument();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(0, made->GetProject()->AddUserLanguage(nullptr, "English"));
    const CString path((run_.Folder() / "languages.zpa").string().c_str());
    ASSERT_TRUE(made->DoSave(path, TRUE));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(GetActiveChildDocument(), nullptr);
    std::string file = ProjectWindowsRead(path.c_str());
    const size_t name = file.find("Text=DEFAULT\n");
    ASSERT_NE(name, std::string::npos) << "the group's name is a library text";
    // "Text=DEFAULT" has 12 characters, 5 for the keyword with its sign and 7 for the value, so
    // the line end after it stays. The search included that line end and so can't match a longer
    // text that merely begins with DEFAULT.
    file.replace(name, 12, "Text=TANKS");
    // "ModTime=" has 8 characters, so the date starts at offset 8: a match at 100 has its digits
    // in 108 to 115. Eight digits replace eight, which leaves the length alone, and the search
    // goes on one character after the last match.
    for (size_t at = file.find("ModTime="); at != std::string::npos; at = file.find("ModTime=", at + 1))
        file.replace(at + 8, 8, "20200101");
    ProjectWindowsWrite(path.c_str(), file);

    CZPWinDoc* doc = OpenFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetProject()->m_ModTime.GetText(), CString("20200101"));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_TRUE(user_.Shown().empty()) << "closing asks nothing";
    // The string in memory is exactly what was written before the project was opened, so any
    // rewrite of the file shows. The comparison stands inside EXPECT_TRUE, so a mismatch doesn't
    // print both files.
    EXPECT_TRUE(ProjectWindowsRead(path.c_str()) == file);
}

} // namespace
