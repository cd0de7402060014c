// A text copied, cut and pasted within the running program keeps every
// language of what it was copied from, whatever comes between the cut and
// the paste (a save, the project test, a new text), with "Reuse index" on
// and off: in the graphic editor, in the Block Manager and in the text
// block editor; and a text pasted from a project of one language gets its
// text in every language. The fixture is the sample with its texts in
// English and German; every case is saved and opened again.
#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PlantTexts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TwoLanguageTexts.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/editors/CViewText.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/TextBlockEditor.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarm.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TextCopiesTexts = std::vector<TwoLanguageText>;

// The static texts of a block, front to back (a graphic block) or in
// reading order (a text block), each in both languages.
TextCopiesTexts textCopiesBlockTexts(DProject* project, DBlock* block)
{
    TextCopiesTexts texts;
    if (!block)
        return texts;
    POSITION p;
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p)) {
        if (auto* graphic = dynamic_cast<DGrStaticText*>(child))
            texts.push_back(TwoLanguagesOf(project, graphic->m_Text));
        else if (auto* line = dynamic_cast<DTxStaticString*>(child))
            texts.push_back(TwoLanguagesOf(project, line->m_Text));
    }
    return texts;
}

// The library indexes of a block's static texts, in the same order.
std::vector<uint32_t> textCopiesIndexes(DBlock* block)
{
    std::vector<uint32_t> indexes;
    POSITION p;
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p)) {
        if (auto* graphic = dynamic_cast<DGrStaticText*>(child))
            indexes.push_back(graphic->m_Text.GetLibIndex());
        else if (auto* line = dynamic_cast<DTxStaticString*>(child))
            indexes.push_back(line->m_Text.GetLibIndex());
    }
    return indexes;
}

const TwoLanguageText kTitle{"Tank plant", "Tankanlage"};
const TwoLanguageText kLevel{"Level", "Fuellstand"};
const TwoLanguageText kPumps{"Pumps", "Pumpen"};
const TwoLanguageText kSpeed{"Speed", "Drehzahl"};
const TwoLanguageText kHighLevel{"High level:", "Grenzwert:"};

class TextCopiesTest : public PlantTextsTest {
protected:
    // Functions > Project test, which finds nothing to say but that.
    void ProjectTest()
    {
        user_.Answer(IDOK);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
        EXPECT_EQ(user_.NewTexts(), "Project is valid;");
    }

    TextCopiesTexts Texts(unsigned no) { return textCopiesBlockTexts(Project(), Block(no)); }
    size_t Entries() { return Project()->GetUserLanguageTable(0)->GetKeys().size(); }

    // A row of a text block as the editor shows it ('#' and '-' for a
    // dynamic object).
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[200];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 100, text, int(sizeof text)) ? text : "";
    }
    // "High level:" at the start of the row, selected with Shift and the
    // arrow key.
    static void SelectText(CViewText* view, int row)
    {
        view->GetEditor().MoveCaret(row, 0, 0);
        for (size_t i = 0; i < kHighLevel.first.size(); ++i)
            QTest::keyClick(WidgetOf(view), Qt::Key_Right, Qt::ShiftModifier);
        PumpWindowMessages();
    }

    // A new alarm typed in the alarm view: its text takes a new entry.
    void AddAlarm(const char* text, const char* signal)
    {
        PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
        auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
        ASSERT_NE(view, nullptr);
        view->GetListCtrl()->ClickRow(-1);
        TypeInto(view, CViewAlarm::IDC_TEXT, text);
        TypeInto(view, CViewAlarm::IDC_SIGNAL, signal);
        QTest::mouseClick(FindControl(view, CViewAlarm::IDC_ADD), Qt::LeftButton);
        PumpWindowMessages();
        ASSERT_EQ(user_.NewTexts(), "");
    }
    TwoLanguageText LastAlarm()
    {
        DAlarmContainer* alarms = Project()->GetAlarmContainer();
        POSITION p;
        DAlarm* alarm = alarms->GetAlarmAt(alarms->GetCount() - 1);
        return TwoLanguagesOf(Project(), static_cast<DTxStaticString*>(alarm->GetFirst(p))->m_Text);
    }
};

} // namespace

// The title of Main ("Tank plant", an entry of the file), or a copy of it
// made in this run (an entry of its own), cut; the editor closed; a save or
// the project test; a new text made; then pasted into another block: the
// paste is the text cut, in both languages, and not the new text.
TEST_F(TextCopiesTest, ATextCutIsPastedInEveryLanguageAfterASaveOrATestAndANewText)
{
    for (const bool copyMadeInRun : {false, true})
        for (const bool reuse : {false, true})
            for (const bool test : {false, true}) {
                SCOPED_TRACE(std::string(copyMadeInRun ? "a copy made in this run" : "the file's title") +
                             (reuse ? ", Reuse index on" : ", Reuse index off") + (test ? ", project test" : ", save"));
                Load();
                CViewGraph* main = OpenGraphic(0);
                ASSERT_NE(main, nullptr);
                // The title stands at (8, 4); a copy pasted there moves off it.
                DragTerminalPoints(main, 10, 6, 10, 6);
                if (copyMadeInRun) {
                    PressCtrlKeyIn(main, Qt::Key_C);
                    PressCtrlKeyIn(main, Qt::Key_V);
                }
                ReuseIndex(reuse);
                ASSERT_EQ(main->GetEngine().GetSelectionCount(), 1);
                PressCtrlKeyIn(main, Qt::Key_X);
                EXPECT_EQ(Texts(0), copyMadeInRun ? TextCopiesTexts({kTitle, kLevel}) : TextCopiesTexts({kLevel}));
                CloseView(main);
                if (test)
                    ProjectTest();
                else
                    Save();
                AddAlarm("Pressure low", "M120");
                ASSERT_EQ(LastAlarm(), TwoLanguageText("Pressure low", "Pressure low"));

                CViewGraph* pumps = OpenGraphic(10);
                ASSERT_NE(pumps, nullptr);
                PressCtrlKeyIn(pumps, Qt::Key_V);
                EXPECT_EQ(Texts(10), TextCopiesTexts({kTitle, kPumps, kSpeed}));
                EXPECT_EQ(LastAlarm(), TwoLanguageText("Pressure low", "Pressure low"));
                SaveAndReopen();
                EXPECT_EQ(Texts(10), TextCopiesTexts({kTitle, kPumps, kSpeed}));
                EXPECT_EQ(LastAlarm(), TwoLanguageText("Pressure low", "Pressure low"));
            }
}

// The title copied and pasted in its own block and in another one: each
// copy holds the title in both languages, whichever language is chosen; an
// entry of its own, or with "Reuse index" the title's.
TEST_F(TextCopiesTest, ACopyPastedInTheSameBlockAndInAnotherKeepsEveryLanguage)
{
    struct Case {
        bool reuse;
        const char* language;
    };
    for (const Case c : {Case{false, "English"}, Case{true, "English"}, Case{false, "German"}}) {
        SCOPED_TRACE(std::string(c.reuse ? "Reuse index on, " : "Reuse index off, ") + c.language);
        Load();
        ReuseIndex(c.reuse);
        ChooseToolbarLanguage(c.language);
        CViewGraph* main = OpenGraphic(0);
        ASSERT_NE(main, nullptr);
        const uint32_t title = textCopiesIndexes(Block(0)).front();
        DragTerminalPoints(main, 10, 6, 10, 6);
        PressCtrlKeyIn(main, Qt::Key_C);
        PressCtrlKeyIn(main, Qt::Key_V);
        CViewGraph* pumps = OpenGraphic(10);
        ASSERT_NE(pumps, nullptr);
        PressCtrlKeyIn(pumps, Qt::Key_V);
        EXPECT_EQ(Texts(0), TextCopiesTexts({kTitle, kTitle, kLevel}));
        EXPECT_EQ(Texts(10), TextCopiesTexts({kTitle, kPumps, kSpeed}));
        const uint32_t copies[] = {textCopiesIndexes(Block(0)).front(), textCopiesIndexes(Block(10)).front()};
        for (uint32_t copy : copies)
            EXPECT_EQ(copy == title, c.reuse) << copy;
        EXPECT_NE(copies[0] == copies[1], !c.reuse);
        SaveAndReopen();
        EXPECT_EQ(Texts(0), TextCopiesTexts({kTitle, kTitle, kLevel}));
        EXPECT_EQ(Texts(10), TextCopiesTexts({kTitle, kPumps, kSpeed}));
    }
}

// Main copied and pasted in the Block Manager as block 5: its texts are
// Main's in both languages, each in an entry of its own, or with "Reuse
// index" Main's own; the copy and the paste make no other entries.
TEST_F(TextCopiesTest, ABlockCopiedInTheBlockManagerKeepsEveryLanguage)
{
    for (const bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "Reuse index on" : "Reuse index off");
        Load();
        ReuseIndex(reuse);
        const size_t entries = Entries();
        const std::vector<uint32_t> main = textCopiesIndexes(Block(0));
        CViewBlockList* list = BlockManager({0});
        ASSERT_NE(list, nullptr);
        PressCtrlKeyIn(list, Qt::Key_C);
        dialogs_.Expect(CDiaBlockChange::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, "5"); });
        PressCtrlKeyIn(list, Qt::Key_V);
        ASSERT_NE(Block(5), nullptr);
        EXPECT_EQ(Texts(5), TextCopiesTexts({kTitle, kLevel}));
        const std::vector<uint32_t> copy = textCopiesIndexes(Block(5));
        ASSERT_EQ(copy.size(), main.size());
        for (size_t i = 0; i < copy.size(); ++i)
            EXPECT_EQ(copy[i] == main[i], reuse) << copy[i];
        EXPECT_EQ(Entries(), entries + (reuse ? 0 : main.size()));
        SaveAndReopen();
        EXPECT_EQ(Texts(5), TextCopiesTexts({kTitle, kLevel}));
        EXPECT_EQ(Texts(0), TextCopiesTexts({kTitle, kLevel}));
    }
}

// In the text block "Settings", "High level:" copied onto the next row, then
// cut and pasted a row further down (a move): every copy holds both
// languages.
TEST_F(TextCopiesTest, ATextBlockLineCopiedOrMovedKeepsEveryLanguage)
{
    for (const bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "Reuse index on" : "Reuse index off");
        Load();
        ReuseIndex(reuse);
        CViewText* view = OpenText(20);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Row(view, 0), "High level: #----");
        const size_t entries = Entries();
        SelectText(view, 0);
        PressCtrlKeyIn(view, Qt::Key_C);
        view->GetEditor().MoveCaret(1, 0, 0);
        PressCtrlKeyIn(view, Qt::Key_V);
        EXPECT_EQ(Row(view, 1), "High level:");
        EXPECT_EQ(Texts(20), TextCopiesTexts({kHighLevel, kHighLevel}));
        // The paste alone makes an entry, and only without "Reuse index".
        EXPECT_EQ(Entries(), entries + (reuse ? 0 : 1));

        SelectText(view, 0);
        PressCtrlKeyIn(view, Qt::Key_X);
        EXPECT_EQ(Row(view, 0), " #----");
        view->GetEditor().MoveCaret(2, 0, 0);
        PressCtrlKeyIn(view, Qt::Key_V);
        EXPECT_EQ(Row(view, 2), "High level:");
        EXPECT_EQ(Texts(20), TextCopiesTexts({kHighLevel, kHighLevel}));
        EXPECT_EQ(Entries(), entries + (reuse ? 0 : 2));
        SaveAndReopen();
        EXPECT_EQ(Texts(20), TextCopiesTexts({kHighLevel, kHighLevel}));
    }
}

// With "Reuse index" a copy of "Settings" made in the Block Manager shares
// its entries: "High level:" selected whole in the copy and deleted leaves
// the original's text as it was, in both languages.
TEST_F(TextCopiesTest, ALineDeletedInABlockSharingItsEntriesLeavesTheOtherBlock)
{
    Load();
    ReuseIndex(true);
    CViewBlockList* list = BlockManager({20});
    ASSERT_NE(list, nullptr);
    PressCtrlKeyIn(list, Qt::Key_C);
    dialogs_.Expect(CDiaBlockChange::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, "21"); });
    PressCtrlKeyIn(list, Qt::Key_V);
    ASSERT_EQ(textCopiesIndexes(Block(21)), textCopiesIndexes(Block(20)));
    CViewText* view = OpenText(21);
    ASSERT_NE(view, nullptr);
    SelectText(view, 0);
    QTest::keyClick(WidgetOf(view), Qt::Key_Delete);
    PumpWindowMessages();
    EXPECT_EQ(Row(view, 0), " #----");
    EXPECT_EQ(Texts(21), TextCopiesTexts{});
    EXPECT_EQ(Texts(20), TextCopiesTexts{kHighLevel});
    SaveAndReopen();
    EXPECT_EQ(Texts(20), TextCopiesTexts{kHighLevel});
    EXPECT_EQ(Texts(21), TextCopiesTexts{});
}

// A project made with File > New for a K710 V4.00, whose terminal shows
// one language: "Hello K7" typed as a static text in its Main and as the
// first row of a new text block. The static text (Ctrl+A, Ctrl+C), the
// row (Home, Shift+End, Ctrl+C) and the whole block (in the Block Manager)
// each pasted into the sample: each paste gets an entry of its own with
// the text in both languages, kept by a save and a load, and the transfer
// file carries it.
TEST_F(TextCopiesTest, APasteFromAOneLanguageProjectGetsItsTextInEveryLanguage)
{
    CViewGraph* sampleMain = OpenGraphic(0);
    CViewText* sampleText = OpenText(20);
    auto* sampleList = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    ASSERT_TRUE(sampleMain && sampleText && sampleList);
    dialogs_.Expect(CDiaProjSet::IDD, IDOK, [](CDialog& d) {
        auto* models = static_cast<CComboBox*>(d.GetDlgItem(CDiaProjSet::IDC_TERMINAL));
        models->SelectAsUser(models->FindStringExact(-1, "K710 V4.00"));
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    PumpWindowMessages();
    CZPWinDoc* source = GetActiveChildDocument();
    ASSERT_NE(source, doc_);
    ASSERT_FALSE(source->GetProject()->IsTextLibraryMode());
    CViewGraph* sourceMain = OpenGraphic(0);
    ASSERT_NE(sourceMain, nullptr);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_GRAPH_STATIC_TEXT);
    DragTerminalPoints(sourceMain, 20, 20, 20, 20);
    TypeDisplayText(WidgetOf(sourceMain), "Hello K7");
    GetMainFrame()->SendMessage(WM_COMMAND, ID_GRAPH_POINTER);
    auto* sourceList = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    ASSERT_NE(sourceList, nullptr);
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaBlockHeader::IDC_NUMBER, "20");
        QTest::mouseClick(FindControl(&d, CDiaBlockHeader::IDC_TEXT), Qt::LeftButton);
    });
    QTest::mouseClick(FindControl(sourceList, CViewBlockList::IDC_NEW), Qt::LeftButton);
    PumpWindowMessages();
    CViewText* sourceText = OpenText(20);
    ASSERT_NE(sourceText, nullptr);
    sourceText->GetEditor().MoveCaret(0, 0, 0);
    TypeDisplayText(WidgetOf(sourceText), "Hello K7");
    PumpWindowMessages();

    auto activate = [](CView* view) {
        GetMainFrame()->MDIActivate(view->GetParentFrame());
        PumpWindowMessages();
    };
    // The static text.
    activate(sourceMain);
    PressCtrlKeyIn(sourceMain, Qt::Key_A);
    PressCtrlKeyIn(sourceMain, Qt::Key_C);
    activate(sampleMain);
    PressCtrlKeyIn(sampleMain, Qt::Key_V);
    // The row.
    activate(sourceText);
    sourceText->GetEditor().MoveCaret(0, 3, 0);
    SendDisplayKey(WidgetOf(sourceText), Qt::Key_Home);
    SendDisplayKey(WidgetOf(sourceText), Qt::Key_End, Qt::ShiftModifier);
    PressCtrlKeyIn(sourceText, Qt::Key_C);
    activate(sampleText);
    sampleText->GetEditor().MoveCaret(2, 0, 0);
    PressCtrlKeyIn(sampleText, Qt::Key_V);
    // The block.
    activate(sourceList);
    SelectBlockListRows(sourceList, {20});
    PressCtrlKeyIn(sourceList, Qt::Key_C);
    activate(sampleList);
    dialogs_.Expect(CDiaBlockChange::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, "21"); });
    PressCtrlKeyIn(sampleList, Qt::Key_V);
    source->SetModifiedFlag(FALSE);
    source->OnCloseDocument();
    PumpWindowMessages();
    ASSERT_EQ(GetActiveChildDocument(), doc_);

    // The three pastes: the text in both languages, each under an entry of
    // its own; their entries.
    const TwoLanguageText hello{"Hello K7", "Hello K7"};
    auto pasted = [&](const char* when) {
        EXPECT_EQ(Texts(0), TextCopiesTexts({hello, kTitle, kLevel})) << when;
        EXPECT_EQ(Texts(20), TextCopiesTexts({kHighLevel, hello})) << when;
        EXPECT_EQ(Texts(21), TextCopiesTexts({hello})) << when;
        std::vector<uint32_t> entries = {textCopiesIndexes(Block(0)).front(), textCopiesIndexes(Block(20)).back()};
        if (Block(21) && !textCopiesIndexes(Block(21)).empty())
            entries.push_back(textCopiesIndexes(Block(21)).front());
        EXPECT_EQ(std::set<uint32_t>(entries.begin(), entries.end()).size(), 3u) << when;
        EXPECT_EQ(std::count(entries.begin(), entries.end(), 0u), 0) << when;
        return entries;
    };
    pasted("pasted");
    SaveAndReopen();
    const std::vector<uint32_t> entries = pasted("after a save and a load");

    // The transfer file: the static text refers to its entry, and each
    // entry holds the text in both language tables.
    const fs::path transfer = folder_.Dir() / "project.dat";
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(transfer.string().c_str()); });
    PickProjectMenu({"&Transfer", "Export project transfer &file..."});
    const std::string sent = ScratchFolder::Slurp(transfer.string());
    EXPECT_NE(sent.find("GX\n20\n20\n@" + std::to_string(entries.front()) + "\n"), std::string::npos);
    for (uint32_t entry : entries) {
        const std::string text = "\n" + std::to_string(entry) + "\nHello K7\n";
        size_t tables = 0;
        for (size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + 1))
            ++tables;
        EXPECT_EQ(tables, 2u) << "entry " << entry;
    }
}
