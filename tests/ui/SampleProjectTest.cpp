// The sample project that the README opens, as the program opens it with
// its own controller drivers: it passes the program's own project test, and
// clicks, moves and undos in its Main screen's editor leave the language
// texts as they were, so every save writes the same file and the transfer
// file the same texts. Its alarms keep their groups through the alarm and
// alarm group views, so that every alarm reaches the terminal, and their
// text field takes every character typed.
#include "drivers/DriverManager.h"
#include "platform/base/CodePage.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaLrmGrpDeletion.h"
#include "ui/editors/CDiaSelectObject.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string sampleProjectSlurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t sampleProjectCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The file without its modification dates.
std::string sampleProjectWithoutDates(const std::string& file)
{
    std::string kept;
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(start, end - start);
        if (line.find("ModTime=") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

class SampleProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDriver(drivers_.Dir());
        const fs::path sample = fs::path(PNF_FIXTURE_DIR) / ".." / ".." / "docs" / "sample" / "plant.zpa";
        fs::copy_file(sample, file_);
    }
    void TearDown() override { InvalidateDriverCache(); }

    // Transfer > Export project transfer file, to the given file.
    void Export(const fs::path& target)
    {
        dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                        [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(target.string().c_str()); });
        PickProjectMenu({"&Transfer", "Export project transfer &file..."});
        ASSERT_TRUE(fs::exists(target));
    }

    // Functions > Alarms (Ctrl+L), and the program's window active again
    // after the text toolbox that comes with it.
    CViewAlarm* OpenAlarms()
    {
        PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
        QWidget* top = WidgetOf(GetMainFrame());
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        return dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    }
    static void Click(CWnd* parent, int id)
    {
        QTest::mouseClick(FindControl(parent, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    // The alarms that the transfer file sends: one message for each, which
    // names its signal.
    static size_t SentAlarms(const std::string& transfer)
    {
        size_t n = 0;
        for (const char* signal : {"M100", "M101", "M102", "M103", "M104", "M105"})
            n += sampleProjectCount(transfer, signal) ? 1 : 0;
        return n;
    }
    // A group name in the sample's two languages.
    static std::vector<std::string> Languages(DProject* project, const DMultiLangString& name)
    {
        std::vector<std::string> texts;
        for (int slot : {0, 1}) {
            CString text;
            CStringW wide;
            int unicode = 0;
            texts.emplace_back(project->GetUserText(name.GetLibIndex(), text, wide, unicode, slot) ? text.c_str()
                                                                                                   : "(none)");
        }
        return texts;
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-sample-drivers"};
    ScratchFolder folder_{"pnf-sample"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

} // namespace

TEST_F(SampleProjectTest, TheSampleProjectIsValid)
{
    user_.Answer(IDOK);
    {
        ProgramRun run({file_.string().c_str()});
        ASSERT_TRUE(run.Start());
        ASSERT_NE(GetActiveChildDocument(), nullptr) << "the sample opens";
        ASSERT_TRUE(user_.Shown().empty()) << "and opens without a word: " << user_.Shown().front().text.c_str();
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
    }
    ASSERT_EQ(user_.Shown().size(), 1u) << user_.Shown().back().text.c_str();
    EXPECT_EQ(user_.Shown()[0].text, CString("Project is valid"));
}

TEST_F(SampleProjectTest, EditsThatLeaveTheTextsAsTheyWereSaveTheSameFile)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
    Export(folder_.Dir() / "before.dat");
    const std::string before = sampleProjectSlurp(folder_.Dir() / "before.dat");
    ASSERT_EQ(sampleProjectCount(before, "Tank plant"), 1u);

    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_LIST);
    CViewGraph* view = OpenGraphicBlockFromList(0);
    ASSERT_NE(view, nullptr) << "the Main screen's editor";
    // The sample's "Level" text stands at (16, 36); nothing lies at
    // (300, 200).
    const auto drag = [&](int x, int y, int toX, int toY) { DragTerminalPoints(view, x, y, toX, toY); };
    std::string first;
    for (int round = 0; round < 5; ++round) {
        drag(300, 200, 300, 200);
        drag(18, 38, 48, 58);
        drag(48, 58, 18, 38);
        drag(18, 38, 60, 70);
        PressCtrlKeyIn(view, Qt::Key_Z);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PumpWindowMessages();
        ASSERT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
        const std::string saved = sampleProjectSlurp(file_);
        if (round == 0) {
            first = saved;
            EXPECT_EQ(sampleProjectCount(saved, "Text=Tank plant\n"), 1u);
            EXPECT_EQ(sampleProjectCount(saved, "Text=Fuellstand\n"), 1u);
        } else {
            ASSERT_EQ(saved.size(), first.size()) << "save " << round + 1;
            EXPECT_TRUE(saved == first) << "save " << round + 1;
        }
    }
    DTextLibraryTable* english = doc->GetProject()->GetUserLanguageTable(0);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetKeys().size(), 12u) << "the sample's twelve entries, 0 to 11";

    Export(folder_.Dir() / "after.dat");
    const std::string after = sampleProjectSlurp(folder_.Dir() / "after.dat");
    EXPECT_EQ(sampleProjectCount(after, "Tank plant"), 1u);
    // An alarm group's name: its entry in both languages and the group's
    // own record, however often the project was sent.
    EXPECT_EQ(sampleProjectCount(before, "PUMPS"), sampleProjectCount(first, "Text=PUMPS\n") + 1);
    EXPECT_EQ(sampleProjectCount(after, "PUMPS"), sampleProjectCount(first, "Text=PUMPS\n") + 1);
    EXPECT_EQ(sampleProjectCount(after, "Level"), sampleProjectCount(before, "Level"));
    EXPECT_EQ(after.size(), before.size());
}

// A text changed through its sheet and a text pasted, both undone, in a
// file that holds an entry no text refers to: the undo brings the text
// back, the save writes the file as it was, and the file's unused entry
// stays.
TEST_F(SampleProjectTest, UndoneChangesSaveTheFileAsItWasWithItsUnusedEntry)
{
    std::string text = sampleProjectSlurp(file_);
    const std::string spare =
        "            [[[[Text language library text]]]]\n            CreateTime=20261217\n"
        "            ModTime=20261217\n            Doc=\n            ObjectId=0\n            No=40\n"
        "            UniCode=FALSE\n            Text=Spare\n\n";
    for (size_t at = text.find("Text=DEFAULT\n"); at != std::string::npos;
         at = text.find("Text=DEFAULT\n", at + spare.size())) {
        at += std::string("Text=DEFAULT\n\n").size();
        text.insert(at, spare);
    }
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(sampleProjectCount(sampleProjectSlurp(file_), "Text=Spare\n"), 2u);

    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_LIST);
    CViewGraph* view = OpenGraphicBlockFromList(0);
    ASSERT_NE(view, nullptr);
    // Moved and back: the blocks are modified today, as after the change.
    DragTerminalPoints(view, 18, 38, 48, 58);
    DragTerminalPoints(view, 48, 58, 18, 38);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    const std::string first = sampleProjectSlurp(file_);
    EXPECT_EQ(sampleProjectCount(first, "Text=Spare\n"), 2u) << "an entry of the file stays, used or not";

    // The sample's "Level" text, at (16, 36) inside a rectangle, is chosen
    // and takes another text on its sheet.
    dialogs_.Expect(CDiaSelectObject::IDD, IDOK, [](CDialog& d) {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDiaSelectObject::IDC_OBJECTS));
        ASSERT_NE(list, nullptr);
        int chosen = -1;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString line;
            list->GetText(i, line);
            if (line.Find("Static text, [16,36]") >= 0)
                chosen = i;
        }
        ASSERT_GE(chosen, 0) << "the text is offered";
        list->SetCurSel(chosen);
        d.SendMessage(WM_COMMAND, (LBN_SELCHANGE << 16) | CDiaSelectObject::IDC_OBJECTS, 0);
    });
    dialogs_.Expect(0, IDOK, [](CDialog& d) {
        auto& sheet = static_cast<CPropertySheetGeneral&>(d);
        ASSERT_TRUE(sheet.SetActivePage(0));
        TypeInto(sheet.GetPage(0), 296, "Niveau");
    });
    DoubleClickTerminalPoint(view, 18, 38);
    PumpWindowMessages();
    DProject* project = doc->GetProject();
    const auto english = [&](const char* wanted) {
        DTextLibraryTable* table = project->GetUserLanguageTable(0);
        int n = 0;
        for (int key : table->GetKeys()) {
            CString held;
            CStringW wide;
            int unicode = 0;
            if (project->GetUserText(uint32_t(key), held, wide, unicode, 0) && held == CString(wanted))
                ++n;
        }
        return n;
    };
    ASSERT_EQ(english("Niveau"), 1) << "the sheet wrote the text";

    PressCtrlKeyIn(view, Qt::Key_Z);
    EXPECT_EQ(english("Level"), 1);
    EXPECT_EQ(english("Niveau"), 0);

    // The title, at (8, 4), copied and pasted (the copy takes an entry of
    // its own), and the paste undone.
    DragTerminalPoints(view, 10, 6, 10, 6);
    ASSERT_EQ(view->GetEngine().GetSelectionCount(), 1);
    PressCtrlKeyIn(view, Qt::Key_C);
    PressCtrlKeyIn(view, Qt::Key_V);
    ASSERT_EQ(english("Tank plant"), 2) << "the pasted text";
    PressCtrlKeyIn(view, Qt::Key_Z);
    EXPECT_EQ(english("Tank plant"), 2) << "the pasted text's entry stays until the save";

    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    ASSERT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
    const std::string saved = sampleProjectSlurp(file_);
    EXPECT_EQ(sampleProjectCount(saved, "Niveau"), 0u);
    EXPECT_EQ(sampleProjectCount(saved, "Text=Tank plant\n"), 1u);
    EXPECT_EQ(sampleProjectCount(saved, "Text=Spare\n"), 2u);
    // The language tables were changed and changed back: they carry
    // today's date.
    EXPECT_TRUE(sampleProjectWithoutDates(saved) == sampleProjectWithoutDates(first));
}

// The title deleted, saved, and the deletion undone: the undo is a change
// like any other, so File > Close asks, and Yes writes the title back.
TEST_F(SampleProjectTest, AnUndoAfterASaveIsAChangeThatCloseAsksFor)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_LIST);
    CViewGraph* view = OpenGraphicBlockFromList(0);
    ASSERT_NE(view, nullptr);
    // "Tank plant" stands at (8, 4).
    DragTerminalPoints(view, 10, 6, 10, 6);
    ASSERT_EQ(view->GetEngine().GetSelectionCount(), 1);
    const int objects = view->GetBlock()->GetCount();
    WidgetOf(view)->setFocus();
    QTest::keyClick(WidgetOf(view), Qt::Key_Delete);
    PumpWindowMessages();
    ASSERT_EQ(view->GetBlock()->GetCount(), objects - 1);
    PressCtrlKeyIn(view, Qt::Key_S);
    ASSERT_EQ(sampleProjectCount(sampleProjectSlurp(file_), "Text=@1\n"), 0u) << "the title's object";
    ASSERT_FALSE(doc->IsModified());

    PressCtrlKeyIn(view, Qt::Key_Z);
    ASSERT_EQ(view->GetBlock()->GetCount(), objects) << "the title is back";
    EXPECT_TRUE(doc->IsModified()) << "the undo is a change";
    user_.Answer(IDYES);
    PickProjectMenu({"&File", "&Close"});
    ASSERT_EQ(user_.Shown().size(), 1u) << "Close asks";
    EXPECT_EQ(user_.Shown()[0].text.Find("Save changes to"), 0) << user_.Shown()[0].text.c_str();
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(sampleProjectCount(sampleProjectSlurp(file_), "Text=@1\n"), 1u) << "Yes wrote the object back";
}

// The group box shows each alarm's group; an Update of the text keeps the
// alarm in it, the file and the transfer file say so, and an alarm added
// without a look at the box joins "DEFAULT" and is sent.
TEST_F(SampleProjectTest, AlarmsKeepTheirGroupsAndEveryAlarmIsSent)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_EQ(ComboEntryShown(view, CViewAlarm::IDC_GROUP), "TANKS");
    list->ClickRow(2);
    EXPECT_EQ(ComboEntryShown(view, CViewAlarm::IDC_GROUP), "PUMPS");

    // "Tank level high" becomes "Tank level highX".
    list->ClickRow(0);
    QLineEdit* text = qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_End);
    QTest::keyClicks(text, "X");
    PumpWindowMessages();
    EXPECT_EQ(text->text().toStdString(), "Tank level highX");
    Click(view, CTableFormView::IDC_UPDATE);
    DAlarm* first = doc->GetProject()->GetAlarmContainer()->GetAlarmAt(0);
    EXPECT_EQ(first->RenderText(38), CString("Tank level highX"));
    EXPECT_EQ(first->m_GroupName.GetText(), CString("TANKS"));
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    const std::string saved = sampleProjectSlurp(file_);
    EXPECT_EQ(sampleProjectCount(saved, "GroupName=@6\n"), 3u) << "TANKS and its two alarms";
    EXPECT_EQ(sampleProjectCount(saved, "GroupName=\n"), 0u);
    Export(folder_.Dir() / "updated.dat");
    EXPECT_EQ(SentAlarms(sampleProjectSlurp(folder_.Dir() / "updated.dat")), 3u);

    // Two alarms added as they come, the second over the first as Add
    // shows it: both in "DEFAULT", all five sent.
    list->ClickRow(-1);
    for (const char* signal : {"M103", "M104"}) {
        TypeInto(view, CViewAlarm::IDC_TEXT, "Added");
        TypeInto(view, CViewAlarm::IDC_SIGNAL, signal);
        Click(view, CViewAlarm::IDC_ADD);
    }
    DAlarmContainer* alarms = doc->GetProject()->GetAlarmContainer();
    ASSERT_EQ(alarms->GetCount(), 5);
    for (int i : {3, 4})
        EXPECT_EQ(Languages(doc->GetProject(), alarms->GetAlarmAt(i)->m_GroupName),
                  (std::vector<std::string>{"DEFAULT", "DEFAULT"}))
            << "alarm " << i + 1;
    EXPECT_EQ(ComboEntryShown(view, CViewAlarm::IDC_GROUP), "DEFAULT") << "the box shows the new alarm's";
    Export(folder_.Dir() / "added.dat");
    EXPECT_EQ(SentAlarms(sampleProjectSlurp(folder_.Dir() / "added.dat")), 5u);
}

// An alarm that names no group never reaches the terminal. A file gets
// such an alarm "DEFAULT" as it loads; one that comes in otherwise (pasted
// from a model without groups, say) Project test names.
TEST_F(SampleProjectTest, ProjectTestNamesAnAlarmInNoGroup)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    DAlarm* pump = doc->GetProject()->GetAlarmContainer()->GetAlarmAt(2);
    pump->m_GroupName.ClearText();
    pump->m_GroupName.SetLibIndex(0);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
    PumpWindowMessages();
    EXPECT_TRUE(user_.Shown().empty()) << "not valid: " << user_.Shown().front().text.c_str();
    auto* findings = dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
    ASSERT_NE(findings, nullptr);
    ASSERT_EQ(findings->GetList().GetItemCount(), 1);
    const std::string finding = findings->GetList().GetItemText(0, 0).c_str();
    EXPECT_NE(finding.find("Pump 1 fault"), std::string::npos) << finding;
    EXPECT_NE(finding.find("Reference to undefined alarm group"), std::string::npos) << finding;
}

// A Russian user (the Cyrillic pages) types an alarm's text, then takes
// its group and its signal away: each finding of Project test names the
// alarm as it was typed, as the box of the view shows it.
TEST_F(SampleProjectTest, ProjectTestNamesACyrillicAlarmAsTyped)
{
    ASSERT_TRUE(SetAnsiCodePage(1251));
    ASSERT_TRUE(SetOemCodePage(866));
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(2);
    PumpWindowMessages();
    auto* line = qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    const QString typed = QString::fromUtf8("Авария насоса №1");
    TypeDisplayText(line, typed);
    Click(view, CTableFormView::IDC_UPDATE);
    DAlarm* pump = doc->GetProject()->GetAlarmContainer()->GetAlarmAt(2);
    const std::u16string units(reinterpret_cast<const char16_t*>(typed.utf16()), size_t(typed.size()));
    ASSERT_EQ(std::string(pump->CurrentText()), WideToMultiByte(866, units).str()) << "the alarm holds what was typed";

    pump->m_GroupName.ClearText();
    pump->m_GroupName.SetLibIndex(0);
    pump->m_IOActive.SetAddress("");
    GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
    PumpWindowMessages();
    auto* findings = dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
    ASSERT_NE(findings, nullptr);
    std::vector<std::string> rows;
    for (int row = 0; row < findings->GetList().GetItemCount(); ++row)
        rows.push_back(ToQString(findings->GetList().GetItemText(row, 0).c_str()).toStdString());
    const std::string shown = "Alarm " + typed.toStdString() + " - ";
    EXPECT_EQ(rows, (std::vector<std::string>{shown + "The object is not connected to an IO",
                                              shown + "Reference to undefined alarm group"}));
}

// Alarm groups: DEFAULT, which holds a new alarm, renamed GRP1 and
// appended, its alarm moved along; then TANKS deleted and its alarms
// moved into PUMPS. The alarms carry their new group's name in both
// languages, the groups keep theirs, and every alarm is sent.
TEST_F(SampleProjectTest, AlarmsMovedOutOfAGroupCarryTheNewOneInEveryLanguage)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    CViewAlarm* alarmView = OpenAlarms();
    ASSERT_NE(alarmView, nullptr);
    alarmView->GetListCtrl()->ClickRow(-1);
    TypeInto(alarmView, CViewAlarm::IDC_TEXT, "Added");
    TypeInto(alarmView, CViewAlarm::IDC_SIGNAL, "M103");
    Click(alarmView, CViewAlarm::IDC_ADD);
    DAlarmContainer* alarms = project->GetAlarmContainer();
    ASSERT_EQ(alarms->GetCount(), 4);
    ASSERT_EQ(alarms->GetAlarmAt(3)->m_GroupName.GetText(), CString("DEFAULT"));

    PickProjectMenu({"&Functions", "Alarm &groups..."});
    auto* view = dynamic_cast<CViewAlarmGroup*>(FindView(VIEW_ALARM_GROUPS, 0));
    ASSERT_NE(view, nullptr);
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    ASSERT_EQ(groups->GetGroupAt(0)->m_GroupName.GetText(), CString("DEFAULT"));
    view->GetListCtrl()->ClickRow(0);
    TypeInto(view, CViewAlarmGroup::IDC_NAME, "GRP1");
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, 0, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_OLD_NAME)->GetWindowText(), "DEFAULT");
        EXPECT_EQ(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_NEW_NAME)->GetWindowText(), "GRP1");
        d.SendMessage(WM_COMMAND, WPARAM(CDiaLrmGrpDeletion::IDC_MOVE));
    });
    Click(view, CTableFormView::IDC_APPEND);
    EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
    std::vector<std::string> names;
    for (int i = 0; DAlarmGroup* group = groups->GetGroupAt(i); ++i)
        names.emplace_back(group->m_GroupName.GetText().c_str());
    ASSERT_EQ(names, (std::vector<std::string>{"TANKS", "PUMPS", "GRP1"}));
    const std::vector<std::string> grp1 = Languages(project, groups->GetGroupAt(2)->m_GroupName);
    EXPECT_EQ(grp1[0], "GRP1");
    EXPECT_EQ(Languages(project, alarms->GetAlarmAt(3)->m_GroupName), grp1);

    // TANKS deleted, its two alarms moved into PUMPS.
    view->GetListCtrl()->ClickRow(0);
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, 0, [](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_GROUPS));
        combo->SetCurSel(combo->FindStringExact(-1, "PUMPS"));
        d.SendMessage(WM_COMMAND, WPARAM(CDiaLrmGrpDeletion::IDC_MOVE));
    });
    Click(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(groups->GetCount(), 2);
    const std::vector<std::string> pumps = Languages(project, groups->GetGroupAt(0)->m_GroupName);
    EXPECT_EQ(pumps, (std::vector<std::string>{"PUMPS", "PUMPS"}));
    for (int i : {0, 1, 2})
        EXPECT_EQ(Languages(project, alarms->GetAlarmAt(i)->m_GroupName), pumps) << "alarm " << i + 1;

    Export(folder_.Dir() / "moved.dat");
    EXPECT_EQ(SentAlarms(sampleProjectSlurp(folder_.Dir() / "moved.dat")), 4u);
    user_.Answer(IDOK);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
    PumpWindowMessages();
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("Project is valid"));
}

// The alarm text takes every character typed as itself, those whose codes
// are the navigation keys' too; End, Home, the arrows, Insert and Delete
// still act as keys.
TEST_F(SampleProjectTest, TheAlarmTextTakesEveryCharacterTypedAndTheKeysStillAct)
{
    ProgramRun run({file_.string().c_str()});
    ASSERT_TRUE(run.Start());
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    CViewAlarm* view = OpenAlarms();
    ASSERT_NE(view, nullptr);
    QLineEdit* text = qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    const std::string typed = "P 5.5% - Ok's #1 $2";
    TypeInto(view, CViewAlarm::IDC_TEXT, typed.c_str());
    PumpWindowMessages();
    EXPECT_EQ(text->text().toStdString(), typed);
    EXPECT_EQ(std::string(view->GetWorkingAlarm().RenderText(38).c_str()), typed);

    const auto key = [&](Qt::Key k) {
        QTest::keyClick(text, k);
        PumpWindowMessages();
    };
    const auto type = [&](const char* characters) {
        QTest::keyClicks(text, characters);
        PumpWindowMessages();
    };
    text->setFocus();
    key(Qt::Key_Home);
    EXPECT_EQ(text->cursorPosition(), 0);
    type("<");
    key(Qt::Key_End);
    EXPECT_EQ(text->cursorPosition(), int(typed.size()) + 1);
    type(">");
    // Back over "2>", then Delete takes the "$".
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Delete);
    key(Qt::Key_Right);
    EXPECT_EQ(text->cursorPosition(), int(typed.size()));
    const int overwrite = view->GetWorkingAlarm().IsOverwrite();
    key(Qt::Key_Insert);
    EXPECT_NE(view->GetWorkingAlarm().IsOverwrite(), overwrite);
    const std::string edited = "<P 5.5% - Ok's #1 2>";
    EXPECT_EQ(text->text().toStdString(), edited);

    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(std::string(doc->GetProject()->GetAlarmContainer()->GetAlarmAt(0)->RenderText(38).c_str()), edited);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    EXPECT_EQ(sampleProjectCount(sampleProjectSlurp(file_), "Text=" + edited + "\n"), 2u)
        << "the alarm's line and its English text";

    // "Pump 1 fault" takes the room of its German text: the blanks shown
    // behind it are not its English text, before and after a character
    // typed at its end.
    view->GetListCtrl()->ClickRow(2);
    EXPECT_EQ(text->text().toStdString(), "Pump 1 fault    ");
    text->setFocus();
    text->setCursorPosition(12);
    type("!");
    EXPECT_EQ(text->text().toStdString(), "Pump 1 fault!   ");
    Click(view, CTableFormView::IDC_UPDATE);
    DAlarm* pump = doc->GetProject()->GetAlarmContainer()->GetAlarmAt(2);
    ASSERT_EQ(pump->GetCount(), 1);
    POSITION p = nullptr;
    auto* string = dynamic_cast<DTxStaticString*>(pump->GetFirst(p));
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(Languages(doc->GetProject(), string->m_Text),
              (std::vector<std::string>{"Pump 1 fault!", "Pumpe 1 gestoert"}));
}
