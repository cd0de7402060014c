// The alarm group table view, reached from the Functions menu and driven
// through its widgets: the stand-in group "DEFAULT", the name checks, the
// alarm group deletion dialog before alarms lose their group, the most
// groups a model takes, the clipboard, and the groups saved with the
// project.
#include "docmodel/EditionTexts.h"
#include "encoders/TOAlarmGroup.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrGroup.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/DocumentText.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaLrmGrpDeletion.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarmGroup.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The groups encoder of the model, with the most groups the test sets.
int alarmGroupViewMost = 16;
class AlarmGroupViewEncoder : public TOAlarmGroup {
public:
    using TOAlarmGroup::TOAlarmGroup;
    int GetMaxGroups() override { return alarmGroupViewMost; }
};

class AlarmGroupViewTerminal : public ProjectTestTerminal {
public:
    // The model's alarms go into the transfer (the K700 alarm encoder).
    static inline bool sendsAlarms = false;
    explicit AlarmGroupViewTerminal(int id) : ProjectTestTerminal(id)
    {
        SetEncoderClass(ENC_AlarmGroup, "AlarmGroupViewEncoder");
        if (sendsAlarms)
            SetEncoderClass(ENC_Alarm, "TOAlarm_K700");
    }
};

class AlarmGroupViewTest : public ::testing::Test {
protected:
    AlarmGroupViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        alarmGroupViewMost = 16;
        ProjectTestTerminal::colorTerminal = 1;
        RegisterEncoderFactory("AlarmGroupViewEncoder",
                               [](Terminal* t) -> TObject* { return new AlarmGroupViewEncoder(t); });
        RegisterTestTerminalClass<AlarmGroupViewTerminal>();
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override { ProjectTestTerminal::colorTerminal = 0; }

    CViewAlarmGroup* Open()
    {
        PickProjectMenu({"&Functions", "Alarm &groups..."});
        return dynamic_cast<CViewAlarmGroup*>(FindView(VIEW_ALARM_GROUPS, 0));
    }
    DAlarmGroupContainer* Groups() { return doc_->GetProject()->GetAlarmGroupContainer(); }
    DAlarmContainer* Alarms() { return doc_->GetProject()->GetAlarmContainer(); }
    std::vector<std::string> GroupNames()
    {
        std::vector<std::string> names;
        for (int i = 0; Groups()->GetGroupAt(i); ++i)
            names.emplace_back(Groups()->GetGroupAt(i)->m_GroupName.GetText().c_str());
        return names;
    }
    void AddGroups(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            DAlarmGroup group;
            group.m_GroupName.SetText(name, 1);
            ASSERT_NE(Groups()->AddGroupCopy(&group), nullptr) << name;
        }
        Groups()->RemoveDefaultGroup();
    }
    void AddAlarm(const char* group)
    {
        DAlarm alarm;
        alarm.m_GroupName.SetText(group, 1);
        ASSERT_NE(Alarms()->AddAlarmCopy(&alarm), nullptr);
    }
    std::vector<std::string> AlarmGroups()
    {
        std::vector<std::string> names;
        for (int i = 0; Alarms()->GetAlarmAt(i); ++i)
            names.emplace_back(Alarms()->GetAlarmAt(i)->m_GroupName.GetText().c_str());
        return names;
    }
    static std::vector<std::string> Rows(CViewAlarmGroup* view)
    {
        std::vector<std::string> texts;
        COEListCtrl* list = view->GetListCtrl();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.emplace_back(list->GetItemText(row, 1).c_str());
        return texts;
    }
    static bool Enabled(CViewAlarmGroup* view, int id) { return view->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void Click(CWnd* parent, int id)
    {
        QTest::mouseClick(FindControl(parent, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    void EditCommand(CViewAlarmGroup* view, UINT id)
    {
        view->GetListCtrl()->SetFocus();
        PumpWindowMessages();
        view->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    // The deletion dialog as it comes: its two names, then the button.
    void ExpectDeletion(const char* oldName, const char* newName, int button)
    {
        dialogs_.Expect(CDiaLrmGrpDeletion::IDD, button == IDCANCEL ? IDCANCEL : 0, [=](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_OLD_NAME)->GetWindowText(), oldName);
            EXPECT_EQ(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_NEW_NAME)->GetWindowText(), newName);
            if (button != IDCANCEL)
                d.SendMessage(WM_COMMAND, WPARAM(button));
        });
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

TEST_F(AlarmGroupViewTest, TheFirstGroupTakesThePlaceOfDefaultAndIsSaved)
{
    AddAlarm("DEFAULT");
    CViewAlarmGroup* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParentFrame()->GetWindowText(), doc_->GetTitle() + ":Alarm Group");
    EXPECT_EQ(Rows(view), std::vector<std::string>{"DEFAULT"});
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
    doc_->SetModifiedFlag(FALSE);

    // The alarms of "DEFAULT" are asked for first; Cancel changes nothing.
    TypeInto(view, CViewAlarmGroup::IDC_NAME, "Tank");
    ExpectDeletion("DEFAULT", "TANK", IDCANCEL);
    Click(view, CTableFormView::IDC_APPEND);
    EXPECT_EQ(dialogs_.Shown(), std::vector<UINT>{CDiaLrmGrpDeletion::IDD});
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"DEFAULT"});
    EXPECT_EQ(AlarmGroups(), std::vector<std::string>{"DEFAULT"});

    // Move: the alarms join the new group, which stands alone.
    view->GetListCtrl()->ClickRow(-1);
    TypeInto(view, CViewAlarmGroup::IDC_NAME, "Tank");
    ExpectDeletion("DEFAULT", "TANK", CDiaLrmGrpDeletion::IDC_MOVE);
    Click(view, CTableFormView::IDC_APPEND);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"TANK"});
    EXPECT_EQ(Rows(view), std::vector<std::string>{"TANK"});
    EXPECT_EQ(view->GetListCtrl()->GetSingleSelection(), 0);
    EXPECT_EQ(AlarmGroups(), std::vector<std::string>{"TANK"});
    EXPECT_TRUE(doc_->IsModified());
    EXPECT_FALSE(view->IsDirty());

    // The same name again, and the stand-in's name, are refused.
    for (const char* name : {"tank", "Default"}) {
        view->GetListCtrl()->ClickRow(-1);
        TypeInto(view, CViewAlarmGroup::IDC_NAME, name);
        user_.Answer(IDOK);
        Click(view, CTableFormView::IDC_APPEND);
        ASSERT_FALSE(user_.Shown().empty()) << name;
        EXPECT_EQ(user_.Shown().back().text, "Groupname already exists.");
        EXPECT_EQ(user_.Shown().back().caption, "Warning");
        EXPECT_EQ(GroupNames(), std::vector<std::string>{"TANK"}) << name;
    }

    // A colour chosen: the colour buttons' command marks the view shown.
    view->GetListCtrl()->ClickRow(0);
    EXPECT_FALSE(view->IsDirty());
    GetMainFrame()->SendMessage(WM_COMMAND, CViewAlarmGroup::ID_COLOR_PICKED);
    EXPECT_TRUE(view->IsDirty());
    const size_t asked = user_.Shown().size();
    user_.Answer(IDYES);
    EXPECT_TRUE(view->QueryCloseView());
    EXPECT_EQ(user_.Shown().size(), asked + 1) << "the edit is asked for";
    Groups()->GetGroupAt(0)->m_ActiveBgColor.SetValue(12);

    doc_ = SaveCloseAndOpen(run_, doc_, (run_.Folder() / "groups.zpa").string(), dialogs_);
    ASSERT_NE(doc_, nullptr);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"TANK"});
    EXPECT_EQ(Groups()->GetGroupAt(0)->m_ActiveBgColor.GetValue(), 12);
}

TEST_F(AlarmGroupViewTest, RenamingAndDeletingAskWhatBecomesOfTheAlarms)
{
    AddGroups({"TANK", "PUMP"});
    AddAlarm("TANK");
    AddAlarm("PUMP");
    AddAlarm("TANK");
    CViewAlarmGroup* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();

    // A rename the user cancels in the dialog changes nothing.
    list->ClickRow(0);
    TypeInto(view, CViewAlarmGroup::IDC_NAME, "Silo");
    ExpectDeletion("TANK", "SILO", IDCANCEL);
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"TANK", "PUMP"}));
    // Moved: the alarms follow the new name.
    ExpectDeletion("TANK", "SILO", CDiaLrmGrpDeletion::IDC_MOVE);
    Click(view, CTableFormView::IDC_UPDATE);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"SILO", "PUMP"}));
    EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"SILO", "PUMP", "SILO"}));
    EXPECT_EQ(list->GetSingleSelection(), 1) << "the next row";

    // Renaming into another group's name is refused.
    TypeInto(view, CViewAlarmGroup::IDC_NAME, "Silo");
    user_.Answer(IDOK);
    Click(view, CTableFormView::IDC_UPDATE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Groupname already exists.");
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"SILO", "PUMP"}));

    // A group without alarms is asked for; Cancel keeps it.
    DAlarm* pumpAlarm = Alarms()->GetAlarmAt(1);
    Alarms()->DeleteAlarmAt(1);
    (void)pumpAlarm;
    list->ClickRow(1);
    user_.Answer(IDCANCEL);
    Click(view, CTableFormView::IDC_DELETE);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, "Alarm group PUMP will be deleted.");
    EXPECT_EQ(user_.Shown()[1].caption, "Alarm group");
    EXPECT_EQ(user_.Shown()[1].type & MB_TYPEMASK, unsigned(MB_OKCANCEL));
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"SILO", "PUMP"}));
    user_.Answer(IDOK);
    Click(view, CTableFormView::IDC_DELETE);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"SILO"});

    // The last group, used by alarms: the dialog offers "DEFAULT", which
    // comes back selected; the alarms move into it.
    list->ClickRow(0);
    ExpectDeletion("SILO", "DEFAULT", CDiaLrmGrpDeletion::IDC_MOVE);
    Click(view, CTableFormView::IDC_DELETE);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{"DEFAULT"});
    EXPECT_EQ(Rows(view), std::vector<std::string>{"DEFAULT"});
    EXPECT_EQ(list->GetSingleSelection(), 0);
    EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"DEFAULT", "DEFAULT"}));
}

// The view on a model whose alarms go into the transfer.
class AlarmGroupTransferTest : public AlarmGroupViewTest {
protected:
    void SetUp() override
    {
        AlarmGroupViewTerminal::sendsAlarms = true;
        AlarmGroupViewTest::SetUp();
    }
    void TearDown() override
    {
        AlarmGroupViewTerminal::sendsAlarms = false;
        AlarmGroupViewTest::TearDown();
    }
};

// A text in the OEM page's bytes, and in the ANSI page's as controls show
// it.
std::string alarmGroupViewOem(const char* utf8) { return WideToMultiByte(GetOemCodePage(), Utf8ToUtf16(utf8)).str(); }
std::string alarmGroupViewAnsi(const char* utf8) { return WideToMultiByte(GetAnsiCodePage(), Utf8ToUtf16(utf8)).str(); }

// The frames of a transfer file with the command: STX, "01", the frame
// number, the command.
size_t alarmGroupViewFrames(const std::string& transfer, const char* command)
{
    size_t n = 0;
    for (size_t at = transfer.find('\x02'); at != std::string::npos; at = transfer.find('\x02', at + 1))
        if (transfer.compare(at + 1, 2, "01") == 0 && transfer.compare(at + 5, 2, command) == 0)
            ++n;
    return n;
}

// German, Polish and Russian users rename the group of an alarm to a name
// with a small letter beyond ASCII: the view and the rename dialog make the
// same capitals of it, so the alarm keeps its group and travels behind it
// in the transfer file. A file written before, whose group holds the name
// in the view's old capitals, sends its alarm too.
TEST_F(AlarmGroupTransferTest, ARenameBeyondAsciiKeepsTheAlarmsInTheirGroup)
{
    struct Rename {
        const char* locale;
        const char* typed;
        const char* kept;
    };
    DAlarm alarm;
    SetAddress(alarm.m_IOActive, "M10");
    alarm.AddStaticText("Motor aus", 0, 0);
    alarm.m_GroupName.SetText("DEFAULT", 1);
    ASSERT_NE(Alarms()->AddAlarmCopy(&alarm), nullptr);
    CViewAlarmGroup* view = Open();
    ASSERT_NE(view, nullptr);
    const fs::path transfer = run_.Folder() / "groups.dat";
    auto exported = [&] {
        dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                        [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(transfer.string().c_str()); });
        PickProjectMenu({"&Transfer", "Export project transfer &file..."});
        return ScratchFolder::Slurp(transfer.string());
    };
    for (const Rename& r : {Rename{"de_DE.UTF-8", "Kühler", "KÜHLER"}, Rename{"pl_PL.UTF-8", "Woda ęó", "WODA ĘÓ"},
                            Rename{"ru_RU.UTF-8", "Насосы ё", "НАСОСЫ Ё"}}) {
        SCOPED_TRACE(r.locale);
        const SystemCodePages pages = SystemCodePagesOf(nullptr, r.locale, nullptr, nullptr);
        ASSERT_TRUE(SetAnsiCodePage(pages.ansi));
        ASSERT_TRUE(SetOemCodePage(pages.oem));
        const std::string before = OemToAnsi(GroupNames().at(0)).str();
        view->GetListCtrl()->ClickRow(0);
        TypeInto(view, CViewAlarmGroup::IDC_NAME, "");
        TypeDisplayKeysInto(view, CViewAlarmGroup::IDC_NAME, {}, r.typed);
        const std::string shown = alarmGroupViewAnsi(r.kept);
        ExpectDeletion(before.c_str(), shown.c_str(), CDiaLrmGrpDeletion::IDC_MOVE);
        Click(view, CTableFormView::IDC_UPDATE);
        EXPECT_EQ(GroupNames(), std::vector<std::string>{alarmGroupViewOem(r.kept)});
        EXPECT_EQ(AlarmGroups(), std::vector<std::string>{alarmGroupViewOem(r.kept)});
        EXPECT_EQ(Rows(view), std::vector<std::string>{alarmGroupViewAnsi(r.kept)});
        const std::string sent = exported();
        EXPECT_EQ(alarmGroupViewFrames(sent, "AG"), 1u);
        EXPECT_EQ(alarmGroupViewFrames(sent, "AO"), 1u) << "the alarm behind its group";
    }

    // The German project saved, its group's name then in the old capitals
    // of the view ("KüHLER"), the alarm's in the dialog's ("KÜHLER").
    const SystemCodePages german = SystemCodePagesOf(nullptr, "de_DE.UTF-8", nullptr, nullptr);
    ASSERT_TRUE(SetAnsiCodePage(german.ansi));
    ASSERT_TRUE(SetOemCodePage(german.oem));
    Groups()->GetGroupAt(0)->m_GroupName.SetText(alarmGroupViewOem("KÜHLER"), 1);
    Alarms()->GetAlarmAt(0)->m_GroupName.SetText(alarmGroupViewOem("KÜHLER"), 1);
    const fs::path saved = run_.Folder() / "older.zpa";
    dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(saved.string().c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    doc_->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    std::string file = ScratchFolder::Slurp(saved.string());
    const size_t section = file.find("[AlarmGroup]");
    ASSERT_NE(section, std::string::npos);
    const std::string kept = "GroupName=" + alarmGroupViewOem("KÜHLER");
    const size_t line = file.find(kept, section);
    ASSERT_NE(line, std::string::npos);
    file.replace(line, kept.size(), "GroupName=" + alarmGroupViewOem("KüHLER"));
    {
        std::ofstream out(saved, std::ios::binary | std::ios::trunc);
        out << file;
    }
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(saved.string().c_str()));
    ASSERT_NE(doc_, nullptr);
    EXPECT_EQ(GroupNames(), std::vector<std::string>{alarmGroupViewOem("KÜHLER")});
    const std::string sent = exported();
    EXPECT_EQ(alarmGroupViewFrames(sent, "AO"), 1u) << "the older file's alarm is sent";
}

TEST_F(AlarmGroupViewTest, TheModelsMostGroupsStopAppendInsertAndPaste)
{
    alarmGroupViewMost = 4;
    AddGroups({"A", "B", "C"});
    CViewAlarmGroup* view = Open();
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    list->ClickRow(0);
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_APPEND));
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_INSERT));

    // Three copied, pasted into three: one comes in, the fourth group.
    list->ClickRow(0);
    list->ClickRow(2, MK_SHIFT);
    EditCommand(view, ID_EDIT_COPY);
    Groups()->GetGroupAt(0)->m_GroupName.SetText("X", 1);
    Groups()->GetGroupAt(1)->m_GroupName.SetText("Y", 1);
    Groups()->GetGroupAt(2)->m_GroupName.SetText("Z", 1);
    list->ClickRow(-1);
    EditCommand(view, ID_EDIT_PASTE);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"X", "Y", "Z", "A"}));
    EXPECT_EQ(Rows(view), (std::vector<std::string>{"X", "Y", "Z", "A"}));
    list->ClickRow(1);
    EXPECT_EQ(list->GetSingleSelection(), 1);
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_APPEND));
    EXPECT_FALSE(Enabled(view, CTableFormView::IDC_INSERT));
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_UPDATE));

    // Cut takes the groups away (none of them used by alarms).
    list->ClickRow(1);
    list->ClickRow(2, MK_SHIFT);
    EditCommand(view, ID_EDIT_CUT);
    EXPECT_EQ(GroupNames(), (std::vector<std::string>{"X", "A"}));
    EXPECT_TRUE(user_.Shown().empty()) << "no question";
    EXPECT_TRUE(Enabled(view, CTableFormView::IDC_APPEND));
}

} // namespace

namespace {

TEST_F(AlarmGroupViewTest, TheDeletionDialogMovesOrDeletesTheAlarmsOfOneGroup)
{
    AddGroups({"TANK", "PUMP"});
    for (const char* group : {"TANK", "PUMP", "TANK"})
        AddAlarm(group);
    auto* block = dynamic_cast<DGraphicBlock*>(doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(5, 1));
    ASSERT_NE(block, nullptr);
    auto* banner = new DGrAlarmBanner;
    banner->m_GroupName.SetText("TANK", 1);
    ASSERT_TRUE(block->AddTail(banner));
    // One more two groups deep.
    auto* nested = new DGrAlarmBanner;
    nested->m_GroupName.SetText("TANK", 1);
    auto* inner = new DGrGroup(0, 0, 50, 50);
    inner->AddMember(nested);
    auto* outer = new DGrGroup(0, 0, 60, 60);
    outer->AddMember(inner);
    ASSERT_TRUE(block->AddTail(outer));

    // Deleting the group: no target is proposed; Move without one is
    // refused and the dialog stays.
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_GROUPS));
        ASSERT_EQ(combo->GetCount(), 1);
        EXPECT_EQ(combo->GetLBText(0), "PUMP") << "the group itself is not offered";
        EXPECT_EQ(combo->GetCurSel(), -1);
        EXPECT_FALSE(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_NEW_NAME)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_NEW_LABEL)->IsWindowEnabled());
        user_.Answer(IDOK);
        Click(&d, CDiaLrmGrpDeletion::IDC_MOVE);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text, "Field must not be blank");
        EXPECT_EQ(user_.Shown()[0].caption, "Error");
        EXPECT_EQ(FocusedControlId(), CDiaLrmGrpDeletion::IDC_GROUPS);
    });
    EXPECT_EQ(CDiaLrmGrpDeletion(CString("TANK"), CString()).DoModal(), IDCANCEL);
    EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"TANK", "PUMP", "TANK"}));

    // Renaming: the new name is offered and selected; Move stores it in
    // capitals, in the alarms and the block's banners, grouped or not.
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, IDCANCEL, [&](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_GROUPS));
        ASSERT_GE(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "Vat");
        EXPECT_EQ(d.GetDlgItem(CDiaLrmGrpDeletion::IDC_OLD_NAME)->GetWindowText(), "TANK");
        Click(&d, CDiaLrmGrpDeletion::IDC_MOVE);
    });
    EXPECT_EQ(CDiaLrmGrpDeletion(CString("TANK"), CString("Vat")).DoModal(), IDOK);
    EXPECT_EQ(AlarmGroups(), (std::vector<std::string>{"VAT", "PUMP", "VAT"}));
    EXPECT_EQ(banner->m_GroupName.GetText(), "VAT");
    EXPECT_EQ(nested->m_GroupName.GetText(), "VAT");

    // Delete: the alarms of that group go, the others stay.
    dialogs_.Expect(CDiaLrmGrpDeletion::IDD, IDCANCEL, [&](CDialog& d) { Click(&d, CDiaLrmGrpDeletion::IDC_DELETE); });
    EXPECT_EQ(CDiaLrmGrpDeletion(CString("VAT"), CString()).DoModal(), IDOK);
    EXPECT_EQ(AlarmGroups(), std::vector<std::string>{"PUMP"});
    EXPECT_EQ(banner->m_GroupName.GetText(), "VAT") << "banners are not changed";
}

} // namespace
