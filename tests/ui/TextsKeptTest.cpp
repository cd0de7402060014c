// What the user wrote in two languages stays, whatever happens between a
// click on a row and its Update: a save, an export of the transfer file or
// the project test. The fixture is the sample with a time channel and a
// message table whose texts are in English and German, beside the
// sample's alarm groups and alarms.
#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FileDialog.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TwoLanguageTexts.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CAlarmEdit.h"
#include "ui/views/CTableFormView.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTextLibraryTable.h"
#include "ui/views/CViewTimeCh.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Each library entry that a text of the saved file refers to is in the
// file, in both language tables.
std::string textsKeptMissingEntries(const std::string& file)
{
    std::string missing;
    size_t at = 0;
    while ((at = file.find("=@", at)) != std::string::npos) {
        at += 2;
        size_t end = at;
        while (end < file.size() && std::isdigit(static_cast<unsigned char>(file[end])))
            ++end;
        const std::string number = file.substr(at, end - at);
        if (number.empty() || number == "0")
            continue;
        const std::string entry = "No=" + number + "\n            UniCode=";
        size_t count = 0;
        for (size_t e = file.find(entry); e != std::string::npos; e = file.find(entry, e + 1))
            ++count;
        if (count != 2)
            missing += " @" + number;
    }
    return missing;
}

class TextsKeptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDriver(drivers_.Dir());
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_);
        ASSERT_TRUE(run_.Start());
        // The font the German texts are shown in was chosen before.
        WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
        Open();
    }
    void TearDown() override { InvalidateDriverCache(); }

    void Open()
    {
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
        ASSERT_EQ(user_.NewTexts(), "");
    }
    void Reopen()
    {
        doc_->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        Open();
    }
    DProject* Project() { return doc_->GetProject(); }

    // What may come between a click on a row and its Update.
    enum class Between { Nothing, Save, Export, ProjectTest };
    void Do(Between what)
    {
        switch (what) {
        case Between::Nothing:
            break;
        case Between::Save:
            GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
            PumpWindowMessages();
            break;
        case Between::Export: {
            const fs::path target = folder_.Dir() / "project.dat";
            dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                            [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(target.string().c_str()); });
            PickProjectMenu({"&Transfer", "Export project transfer &file..."});
            break;
        }
        case Between::ProjectTest:
            user_.Answer(IDOK);
            GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
            PumpWindowMessages();
            break;
        }
        const std::string said = user_.NewTexts();
        EXPECT_EQ(said, what == Between::ProjectTest ? "Project is valid;" : "");
    }
    static const char* Name(Between what)
    {
        const char* names[] = {"nothing", "a save", "an export", "the project test"};
        return names[int(what)];
    }

    // The file saved: no reference to a missing entry.
    void ExpectFileWhole()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PumpWindowMessages();
        EXPECT_EQ(textsKeptMissingEntries(ScratchFolder::Slurp(file_)), "");
    }

    static void Click(CWnd* view, int id)
    {
        QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    static void ClickRow(CTableFormView* view, int row)
    {
        view->GetListCtrl()->ClickRow(row);
        PumpWindowMessages();
    }
    // Clicks the row, does what comes between, then Updates the row
    // unchanged, and with a text typed into the field when one is given;
    // the row's texts after each, by every kind of what comes between.
    template <class View>
    void ClickBetweenAndUpdate(View* view, int row, int field, const char* typed,
                               const std::function<const DMultiLangString&()>& text, const TwoLanguageText& unchanged,
                               const TwoLanguageText& changed)
    {
        for (Between what : {Between::Save, Between::Export, Between::ProjectTest}) {
            SCOPED_TRACE(Name(what));
            ClickRow(view, row);
            Do(what);
            Click(view, CTableFormView::IDC_UPDATE);
            ASSERT_EQ(user_.NewTexts(), "");
            EXPECT_EQ(TwoLanguagesOf(Project(), text()), unchanged);
            ExpectFileWhole();
        }
        if (!typed)
            return;
        for (Between what : {Between::Save, Between::Export, Between::ProjectTest}) {
            SCOPED_TRACE(Name(what));
            ClickRow(view, row);
            Do(what);
            TypeInto(view, field, typed);
            Click(view, CTableFormView::IDC_UPDATE);
            ASSERT_EQ(user_.NewTexts(), "");
            EXPECT_EQ(TwoLanguagesOf(Project(), text()), changed);
            ExpectFileWhole();
        }
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-texts-kept-drivers"};
    ScratchFolder folder_{"pnf-texts-kept"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(TextsKeptTest, ATimeChannelUpdatedAfterASaveAnExportOrATestKeepsItsTexts)
{
    PickProjectMenu({"&Functions", "Time &channels...\tCtrl+T"});
    auto* view = dynamic_cast<CViewTimeCh*>(FindView(VIEW_TIME_CHANNELS, 0));
    ASSERT_NE(view, nullptr);
    auto text = [&]() -> const DMultiLangString& { return Project()->GetTimeChContainer()->GetAt(0)->m_Text; };
    ClickBetweenAndUpdate(view, 0, CViewTimeCh::IDC_TEXT, "Day shift", text, {"Night shift", "Nachtschicht"},
                          {"Day shift", "Nachtschicht"});
    Reopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), text()), TwoLanguageText("Day shift", "Nachtschicht"));
}

TEST_F(TextsKeptTest, AnAlarmGroupUpdatedAfterASaveAnExportOrATestKeepsItsTexts)
{
    PickProjectMenu({"&Functions", "Alarm &groups..."});
    auto* view = dynamic_cast<CViewAlarmGroup*>(FindView(VIEW_ALARM_GROUPS, 0));
    ASSERT_NE(view, nullptr);
    // The sample's second group is TANKS, in both languages (DEFAULT, the
    // first, is not to be updated).
    auto text = [&]() -> const DMultiLangString& {
        return Project()->GetAlarmGroupContainer()->GetGroupAt(1)->m_GroupName;
    };
    ClickBetweenAndUpdate(view, 1, CViewAlarmGroup::IDC_NAME, nullptr, text, {"TANKS", "TANKS"}, {});
    Reopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), text()), TwoLanguageText("TANKS", "TANKS"));
}

TEST_F(TextsKeptTest, AMessageTextUpdatedAfterASaveAnExportOrATestKeepsItsTexts)
{
    PickProjectMenu({"&Functions", "&Message library..."});
    auto* library = dynamic_cast<CViewTextLibrary*>(FindView(VIEW_MESSAGE_LIBRARY, 0));
    ASSERT_NE(library, nullptr);
    ClickRow(library, 0);
    Click(library, CTextLibraryFormView::IDC_EDIT_TABLE);
    auto* view = dynamic_cast<CViewTextLibraryTable*>(FindView(VIEW_MESSAGE_LIBRARY_TABLE, 1));
    ASSERT_NE(view, nullptr);
    auto textOf = [&](int number) -> const DMultiLangString& {
        DTextLibrary* texts = Project()->GetTextLibrary();
        auto* shifts = texts->GetTableAt(texts->IndexOfTable(1));
        return static_cast<DTextLibraryText*>(shifts->FindText(uint32_t(number)))->m_Text;
    };
    ClickBetweenAndUpdate(view, 0, CViewTextLibraryTable::IDC_TEXT, "Early shift",
                          [&]() -> const DMultiLangString& { return textOf(0); }, {"Shift A", "Schicht A"},
                          {"Early shift", "Schicht A"});
    EXPECT_EQ(TwoLanguagesOf(Project(), textOf(1)), TwoLanguageText("Shift B", "Schicht B"));
    Reopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), textOf(0)), TwoLanguageText("Early shift", "Schicht A"));
    EXPECT_EQ(TwoLanguagesOf(Project(), textOf(1)), TwoLanguageText("Shift B", "Schicht B"));
}

TEST_F(TextsKeptTest, AnAlarmUpdatedAfterASaveAnExportOrATestKeepsItsTexts)
{
    PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
    auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    ASSERT_NE(view, nullptr);
    auto text = [&]() -> const DMultiLangString& {
        DAlarm* alarm = Project()->GetAlarmContainer()->GetAlarmAt(0);
        POSITION p;
        return static_cast<DTxStaticString*>(alarm->GetFirst(p))->m_Text;
    };
    ClickBetweenAndUpdate(view, 0, 0, nullptr, text, {"Tank level high", "Tank voll"}, {});
    Reopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), text()), TwoLanguageText("Tank level high", "Tank voll"));
}

// A text retyped in one language (cleared first, then typed) leaves the
// other language as it was; a new text typed in one language is whole in
// the other.
TEST_F(TextsKeptTest, RetypingAnAlarmInOneLanguageKeepsTheOtherAndANewOneIsWholeInBoth)
{
    ChooseToolbarLanguage("German");
    PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
    auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    ASSERT_NE(view, nullptr);
    auto text = [&](int alarm) -> const DMultiLangString& {
        POSITION p;
        return static_cast<DTxStaticString*>(Project()->GetAlarmContainer()->GetAlarmAt(alarm)->GetFirst(p))->m_Text;
    };
    ClickRow(view, 0);
    QWidget* field = FindControl(view, CViewAlarm::IDC_TEXT);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, "Tank voll2");
    PumpWindowMessages();
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(TwoLanguagesOf(Project(), text(0)), TwoLanguageText("Tank level high", "Tank voll2"));

    ChooseToolbarLanguage("English");
    const int count = Project()->GetAlarmContainer()->GetCount();
    TypeInto(view, CViewAlarm::IDC_TEXT, "Pressure low");
    TypeInto(view, CViewAlarm::IDC_SIGNAL, "M120");
    Click(view, CViewAlarm::IDC_ADD);
    ASSERT_EQ(Project()->GetAlarmContainer()->GetCount(), count + 1);
    EXPECT_EQ(TwoLanguagesOf(Project(), text(count)), TwoLanguageText("Pressure low", "Pressure low"));
    ExpectFileWhole();
    Reopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), text(0)), TwoLanguageText("Tank level high", "Tank voll2"));
    EXPECT_EQ(TwoLanguagesOf(Project(), text(count)), TwoLanguageText("Pressure low", "Pressure low"));
}

// A save, an export of the transfer file and the project test change
// nothing the user sees: the project stays unmodified, and closing it asks
// nothing.
TEST_F(TextsKeptTest, ASendOrACheckLeavesASavedProjectUnmodified)
{
    PickProjectMenu({"&Functions", "Time &channels...\tCtrl+T"});
    auto* view = dynamic_cast<CViewTimeCh*>(FindView(VIEW_TIME_CHANNELS, 0));
    ASSERT_NE(view, nullptr);
    ClickRow(view, 0);
    Do(Between::Save);
    ASSERT_FALSE(doc_->IsModified());
    for (Between what : {Between::Export, Between::ProjectTest, Between::Export}) {
        Do(what);
        EXPECT_FALSE(doc_->IsModified()) << Name(what);
    }
}

// The project test lays out anew the text blocks whose texts changed: a
// field that it moves clear of a text grown longer is a change the next
// save writes, and the project reads modified.
TEST_F(TextsKeptTest, AFieldTheProjectTestMovesMarksTheProjectModified)
{
    auto* block = dynamic_cast<DTextBlock*>(Project()->GetBlockContainer()->FindBlock(20));
    ASSERT_NE(block, nullptr);
    DTxStaticString* title = nullptr;
    DTxAnaNumeric* field = nullptr;
    POSITION p;
    for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p)) {
        if (auto* s = dynamic_cast<DTxStaticString*>(o); s && s->GetRow() == 0 && s->GetCol() == 0)
            title = s;
        if (auto* n = dynamic_cast<DTxAnaNumeric*>(o); n && n->GetRow() == 0)
            field = n;
    }
    ASSERT_TRUE(title && field);
    // "High level:" grows over the field beside it.
    ASSERT_TRUE(Project()->SetUserText(title->m_Text.GetLibIndex(), "High level alarm:", 0));
    Do(Between::Save);
    ASSERT_FALSE(doc_->IsModified());
    ASSERT_LT(field->GetCol(), title->GetEndCol());

    Do(Between::ProjectTest);
    EXPECT_EQ(field->GetCol(), title->GetEndCol());
    EXPECT_TRUE(doc_->IsModified());
}
