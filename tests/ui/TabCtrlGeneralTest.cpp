// The dynamics tab control: tabs with their pages placed below them, one
// page shown at a time, the user's tab change and the keys that lead from
// the tabs into the shown page.
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"
#include "tests/support/WidgetTest.h"
#include "ui/sheets/CTabCtrlGeneral.h"

#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture builds a host dialog with a tab control and two child pages from resource text, and
// the tests then drive the tabs both through the control's own calls and through Qt mouse and key
// events. WidgetOf leads from the dialog classes to the Qt widgets, where position, size and
// visibility are read. The resource text has to be added before the dialogs are created from it,
// and tests that look at focus must call Activate first.
class TabCtrlGeneralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The two pages differ in size, so that a page resized to match the other would be
        // noticed. The first has two edits, which gives the Tab key somewhere to go inside the
        // page.
        AddResourceText("DIALOG 9861 \"Dynamics\" size=420,320\n"
                        "  TABCONTROL 1485 \"\" pos=0,0,400,280\n"
                        "END\n"
                        "DIALOG 9862 \"\" child size=200,100\n"
                        "  EDITTEXT 101 \"\"\n"
                        "  EDITTEXT 102 \"\"\n"
                        "END\n"
                        "DIALOG 9863 \"\" child size=180,90\n"
                        "  EDITTEXT 111 \"\"\n"
                        "END\n");
        ASSERT_TRUE(host_.Create(9861));
        // The order matters: tabs_ attaches to a control the host has already created, and the
        // pages then take tabs_ as their parent.
        ASSERT_TRUE(tabs_.SubclassDlgItem(1485, &host_));
        ASSERT_TRUE(size_.Create(9862, &tabs_));
        ASSERT_TRUE(move_.Create(9863, &tabs_));
    }
    void TearDown() override
    {
        // Pages go before the host that contains them, and the deferred deletes are flushed last
        // so that none is left over for the next test.
        size_.DestroyWindow();
        move_.DestroyWindow();
        host_.DestroyWindow();
        FlushDeferredDeletes();
    }

    // Window activation is asynchronous, so this waits for it; key and focus checks depend on an
    // active window.
    void Activate()
    {
        QWidget* w = WidgetOf(&host_);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Null if the control's widget is not a QTabBar.
    QTabBar* Bar() { return qobject_cast<QTabBar*>(WidgetOf(&tabs_)); }
    // Whether the page would be on screen while its tab control is.
    bool Shown(CDialog& page) { return WidgetOf(&page)->isVisibleTo(WidgetOf(&tabs_)); }

    // Declared ahead of the dialogs, so the application object is constructed before them and
    // destroyed after them.
    struct Program : CWinApp {
    } program_;
    CDialog host_;
    CTabCtrlGeneral tabs_;
    CDialog size_;
    CDialog move_;
};

} // namespace

TEST_F(TabCtrlGeneralTest, TabsPlaceTheirPagesAndShowOnlyTheFirst)
{
    // AddTab returns the index of the new tab, counted from 0. The number passed with the page
    // selects the caption checked below.
    EXPECT_EQ(tabs_.AddTab(&size_, 21057), 0);
    EXPECT_EQ(tabs_.AddTab(&move_, 21056), 1);
    EXPECT_EQ(tabs_.GetTabCount(), 2);
    EXPECT_EQ(Bar()->tabText(0).toStdString(), "Size");
    EXPECT_EQ(Bar()->tabText(1).toStdString(), "Move");
    EXPECT_EQ(tabs_.GetTabPage(1), &move_);
    for (CDialog* page : {&size_, &move_})
        EXPECT_EQ(WidgetOf(page)->pos(), QPoint(4, 28)) << "every page below the tabs";
    EXPECT_EQ(WidgetOf(&size_)->size(), QSize(200, 100)) << "the page keeps its size";
    EXPECT_EQ(WidgetOf(&move_)->size(), QSize(180, 90));
    // The first page appears without any SelectTab call.
    EXPECT_TRUE(Shown(size_));
    EXPECT_FALSE(Shown(move_));

    EXPECT_TRUE(tabs_.SelectTab(1));
    EXPECT_EQ(tabs_.GetCurSel(), 1);
    EXPECT_FALSE(Shown(size_));
    EXPECT_TRUE(Shown(move_));
    // With two tabs the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(tabs_.SelectTab(2)) << "no such tab";
    EXPECT_FALSE(tabs_.SelectTab(-1));
    EXPECT_EQ(tabs_.GetCurSel(), 1);
    EXPECT_TRUE(Shown(move_)) << "a refused selection leaves the shown page";

    // Clears the tabs of the control as well as the list of pages; the two counts below check
    // each.
    tabs_.DeleteAllTabs();
    EXPECT_EQ(tabs_.GetItemCount(), 0);
    EXPECT_EQ(tabs_.GetTabCount(), 0);
    EXPECT_TRUE(move_.IsWindow()) << "the pages stay";
    EXPECT_EQ(tabs_.AddTab(&move_, 534), 0) << "counting starts again";
    // Hidden earlier as the second tab, this page now shows at once because it is the first.
    EXPECT_TRUE(Shown(move_));
}

TEST_F(TabCtrlGeneralTest, TheUsersTabChangeSwapsThePagesAndFocusesTheTabs)
{
    tabs_.AddTab(&size_, 21057);
    tabs_.AddTab(&move_, 21056);
    Activate();
    // Focus starts inside a page, so finding it on the tabs later proves that the click moved it.
    size_.GetDlgItem(102)->SetFocus();
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(1).center());
    EXPECT_EQ(tabs_.GetCurSel(), 1);
    EXPECT_FALSE(Shown(size_));
    EXPECT_TRUE(Shown(move_));
    EXPECT_EQ(GetFocusWindow(), &tabs_);

    // The keyboard: the arrow picks the other tab, Tab enters its page.
    QTest::keyClick(Bar(), Qt::Key_Left);
    EXPECT_EQ(tabs_.GetCurSel(), 0);
    EXPECT_TRUE(Shown(size_));
    EXPECT_FALSE(Shown(move_));
    QTest::keyClick(Bar(), Qt::Key_Tab);
    EXPECT_EQ(GetFocusWindow(), size_.GetDlgItem(101)) << "the first control of the shown page";

    // Tab inside a page is not the tab control's.
    QTest::keyClick(FindControl(&size_, 101), Qt::Key_Tab);
    EXPECT_EQ(GetFocusWindow(), size_.GetDlgItem(102));
}

TEST_F(TabCtrlGeneralTest, AltOnTheTabsGoesIntoThePageOtherKeysStay)
{
    tabs_.AddTab(&size_, 21057);
    tabs_.AddTab(&move_, 21056);
    // With the second tab selected, Alt has to lead to the shown page's edit 111 and not to the
    // first page.
    tabs_.SelectTab(1);
    Activate();
    tabs_.SetFocus();
    QTest::keyClick(Bar(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(GetFocusWindow(), &tabs_) << "Ctrl+Tab is not for the tab control";
    // Only the press is sent here, as it alone must move the focus. The release then goes to the
    // edit that has received it.
    QTest::keyPress(Bar(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(GetFocusWindow(), move_.GetDlgItem(111));
    QTest::keyRelease(FindControl(&move_, 111), Qt::Key_Alt, Qt::AltModifier);
}

TEST_F(TabCtrlGeneralTest, ATabWithoutAPage)
{
    Activate();
    // A null page is accepted and still takes index 0, so the next tab gets index 1.
    tabs_.AddTab(nullptr, 21057);
    EXPECT_EQ(tabs_.GetTabPage(0), nullptr);
    tabs_.AddTab(&move_, 21056);
    EXPECT_FALSE(Shown(move_)) << "only the first tab shows its page";
    EXPECT_TRUE(tabs_.SelectTab(1));
    EXPECT_TRUE(Shown(move_));
    // Back to the tab without a page, by the user, then Tab: nothing to
    // enter, the page of the other tab is hidden.
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(0).center());
    EXPECT_EQ(tabs_.GetCurSel(), 0);
    EXPECT_FALSE(Shown(move_));
    QTest::keyClick(Bar(), Qt::Key_Tab);
    // Only rules out the hidden page's edit; where the focus ends up instead is left open.
    EXPECT_NE(GetFocusWindow(), move_.GetDlgItem(111));
}
