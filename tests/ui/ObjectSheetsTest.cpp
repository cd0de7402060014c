// The objects' property sheets as the running program opens them: a
// double-click on a bar graph in its block's view opens "Bargraph", which
// edits a copy that Apply and OK write back and Cancel leaves; the
// owner's size follows once, however often Apply ran; a new object's
// sheet opens marked and with Apply enabled; a name without its sheet
// opens nothing.
#include "screenobjects/ObjectSheets.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrSysMonitor.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewGraph.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaGrSysMonitor.h"
#include "ui/sheets/GraphicSheets.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ObjectSheetsTest : public ::testing::Test {
protected:
    ObjectSheetsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
    }
    // Block list > Open on the block.
    CViewGraph* OpenBlock()
    {
        auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->Refill();
        COEListCtrl* rows = list->GetListCtrl();
        rows->SelectItem(-1, false);
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemData(i) == 1)
                rows->SelectItem(i, true);
        list->UpdateButtons();
        list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
        PumpWindowMessages();
        return dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, 1));
    }
    // The user double-clicks a terminal point of the view.
    void DoubleClick(CViewGraph* view, int x, int y)
    {
        const int zoom = view->GetZoom();
        const QPointF p(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                        view->GetContext().TerminalToWindowY(y) + zoom / 2);
        QWidget* w = WidgetOf(view);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
            QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
    static std::vector<std::string> PageTitles(CPropertySheet& sheet)
    {
        std::vector<std::string> titles;
        auto* bar = WidgetOf(&sheet)->findChild<QTabBar*>();
        for (int i = 0; bar && i < bar->count(); ++i)
            titles.push_back(bar->tabText(i).toStdString());
        return titles;
    }
    DGrAnaBar* AddBar()
    {
        auto* bar = new DGrAnaBar(20, 20);
        bar->SetWidth(40);
        bar->SetHeight(80);
        block_->AddTail(bar);
        bar->ComputeSize();
        return bar;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

} // namespace

TEST_F(ObjectSheetsTest, ADoubleClickOnABarGraphOpensItsSheetOnACopy)
{
    DGrAnaBar* bar = AddBar();
    bar->m_Box.SetValue(0);
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);

    std::vector<std::string> titles;
    std::string caption;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
        ASSERT_NE(sheet, nullptr);
        caption = sheet->GetWindowText().c_str();
        titles = PageTitles(*sheet);
        EXPECT_NE(sheet->GetEditedObject(), bar);
        EXPECT_EQ(sheet->GetEditedObject()->GetParent(), bar->GetParent()) << "the copy asks the owner";
        // Box checked and applied: the object has it, the sheet stays open.
        QWidget* box = FindControl(sheet->general, 396);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_TRUE(sheet->IsDirty());
        sheet->PressButton(ID_APPLY_NOW);
        EXPECT_EQ(bar->m_Box.GetValue(), 1);
        EXPECT_FALSE(sheet->IsDirty());
        EXPECT_FALSE(sheet->IsEnded());
        // Changed again, then cancelled: the applied state stays.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    });
    DoubleClick(view, 30, 40);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    EXPECT_EQ(caption.rfind("Bargraph", 0), 0u) << caption;
    std::vector<std::string> expected = {"General"};
    if (bar->m_Font.IsSupportedByTerminal())
        expected.push_back("Font");
    expected.push_back("Dynamics");
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(bar->m_Box.GetValue(), 1);
}

TEST_F(ObjectSheetsTest, OkWritesTheCopyBackAndCancelWithoutApplyLeavesTheObject)
{
    DGrAnaBar* bar = AddBar();
    bar->m_MaxValue.SetValue(100.0);
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        ScriptedDialogs dialogs;
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
            ASSERT_NE(sheet, nullptr);
            TypeInto(sheet->general, DiaGrGeneralPage::IDC_MAX, "250");
        });
        EXPECT_EQ(bar->EditProperties(0), answer == IDOK ? 1 : 0);
        EXPECT_EQ(bar->m_MaxValue.GetValue(), answer == IDOK ? 250.0 : 100.0);
    }
}

TEST_F(ObjectSheetsTest, TheOwnerTakesASizeChangeOnceWhetherAppliedOrNot)
{
    // The box costs the terminal two bytes less: each click changes the
    // size by 2.
    struct Case {
        const char* steps;
        bool applyBetween;
        int answer;
    };
    const Case cases[] = {
        {"applied, then changed back and OK", true, IDOK},
        {"applied, then changed back and cancelled", true, IDCANCEL},
        {"changed twice, OK", false, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        DGrAnaBar* bar = AddBar();
        bar->m_Box.SetValue(1);
        bar->ComputeSize();
        const int blockBefore = block_->GetSize();
        const int barBefore = bar->GetSize();
        ScriptedDialogs dialogs;
        dialogs.Expect(0, c.answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
            ASSERT_NE(sheet, nullptr);
            QWidget* box = FindControl(sheet->general, 396);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            if (c.applyBetween)
                sheet->PressButton(ID_APPLY_NOW);
            // The scale switched on as well before the end.
            QWidget* scale = FindControl(sheet->general, 397);
            QTest::mouseClick(scale, Qt::LeftButton, {}, QPoint(6, scale->height() / 2));
        });
        bar->EditProperties(0);
        EXPECT_EQ(block_->GetSize() - blockBefore, bar->GetSize() - barBefore)
            << "the block's total follows the object's own change once";
        EXPECT_NE(bar->GetSize(), barBefore);
    }
}

TEST_F(ObjectSheetsTest, ANewObjectsSheetOpensMarkedWithApplyEnabled)
{
    DGrAnaNumeric number;
    std::string caption;
    bool applyEnabled = false;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        caption = d.GetWindowText().c_str();
        applyEnabled = d.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled();
    });
    EXPECT_EQ(number.EditProperties(1), 0);
    EXPECT_EQ(caption, "Analog numeric *");
    EXPECT_TRUE(applyEnabled);
    // A kind whose sheet does not exist yet opens nothing.
    EXPECT_EQ(RunObjectSheet("DiaGrNoSuchSheet", &number, 0), 0);
}

TEST_F(ObjectSheetsTest, TheSystemMonitorDialogWritesItsColoursOnOkOnly)
{
    auto* monitor = new DGrSysMonitor;
    block_->AddTail(monitor);
    monitor->m_BgColor.SetValue(3);
    monitor->SetModified(0);
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        std::string caption;
        std::vector<std::string> buttons;
        ScriptedDialogs dialogs;
        dialogs.Expect(DiaGrSysMonitor::IDD, answer, [&](CDialog& d) {
            caption = d.GetWindowText().c_str();
            for (int id : {int(DiaGrSysMonitor::IDC_BG), int(DiaGrSysMonitor::IDC_TEXT)})
                buttons.push_back(d.GetDlgItem(id)->GetWindowText().c_str());
        });
        EXPECT_EQ(monitor->EditProperties(0), answer == IDOK ? 1 : 0);
        EXPECT_EQ(caption, "System Monitor");
        EXPECT_EQ(buttons, (std::vector<std::string>{"BG", "Text"}));
        // OK without a change still writes the colours back.
        EXPECT_EQ(monitor->IsModified() != 0, answer == IDOK);
        EXPECT_EQ(monitor->m_BgColor.GetValue(), 3);
    }
}
