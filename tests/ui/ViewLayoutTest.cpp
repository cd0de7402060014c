// The form and table views of the sample project, reached through the
// menus as the user reaches them: a maximised view covers the whole
// workspace, and restored it has the size of its form.
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "drivers/ui/CViewNameList.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DLED.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleProject.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CFormViewGeneral.h"
#include "ui/views/CViewTextLibrary.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A view of the project window's menus: the entries that open it and its
// kind.
struct ViewLayoutMenuEntry {
    const char* name;
    std::vector<std::string> menu;
    int kind;
};

CFormViewGeneral* viewLayoutOpen(const ViewLayoutMenuEntry& v)
{
    PickProjectMenu(v.menu);
    PumpWindowMessages();
    return dynamic_cast<CFormViewGeneral*>(FindView(v.kind, 0));
}

class ViewLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // The program opens the sample, for another terminal model when one is
    // named; its window is large and active.
    void Start(const char* model = nullptr)
    {
        if (model) {
            std::string text = ScratchFolder::Slurp(sample_.File().string());
            const std::string line = "Terminal=VOXK700_600\n";
            const size_t at = text.find(line);
            ASSERT_NE(at, std::string::npos);
            text.replace(at, line.size(), std::string("Terminal=") + model + "\n");
            ScratchFolder::Spit(sample_.File().string(), text);
        }
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->resize(1280, 960);
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        PumpWindowMessages();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr) << "the sample opens";
        ASSERT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
    }

    // The workspace of the project windows.
    static QWidget* Workspace(CView* view) { return WidgetOf(view->GetParentFrame())->parentWidget(); }
    // The view's window as it lies in the workspace.
    static QRect Covered(CView* view)
    {
        QWidget* w = WidgetOf(view);
        return QRect(w->mapTo(Workspace(view), QPoint(0, 0)), w->size());
    }

    FakeClock clock_;
    SampleProjectCopy sample_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_{{sample_.File().string().c_str()}};
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// A view opened while another project window (the block manager) is
// maximised opens maximised and covers the workspace; restored, it has the
// size of its form. Closed maximised, it opens again so.
TEST_F(ViewLayoutTest, AViewOpenedOverAMaximisedWindowCoversTheWorkspace)
{
    // The window the sample opens with, the block manager.
    ASSERT_NE(GetActiveChildFrame(), nullptr);
    GetActiveChildFrame()->MDIMaximize();
    PumpWindowMessages();
    const ViewLayoutMenuEntry rows[] = {
        {"LEDs", {"&Functions", "&LED...\tCtrl+E"}, VIEW_LEDS},
        {"name list", {"&View", "&Name list..."}, VIEW_NAME_LIST},
    };
    for (const ViewLayoutMenuEntry& row : rows) {
        CFormViewGeneral* view = viewLayoutOpen(row);
        ASSERT_NE(view, nullptr) << row.name;
        auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        EXPECT_TRUE(frame->IsZoomed()) << row.name;
        EXPECT_TRUE(Covered(view).contains(Workspace(view)->rect()))
            << row.name << " covers only " << Covered(view).width() << "x" << Covered(view).height() << " of "
            << Workspace(view)->width() << "x" << Workspace(view)->height();
        frame->MDIRestore();
        PumpWindowMessages();
        CRect client;
        view->GetClientRect(client);
        EXPECT_EQ(client.Width(), view->GetDesignedSize().cx) << row.name << " restored";
        EXPECT_EQ(client.Height(), view->GetDesignedSize().cy) << row.name << " restored";
        frame->MDIMaximize();
        PumpWindowMessages();

        // Closed maximised, it opens again maximised, and restored it has
        // the size of its form again.
        frame->SendMessage(WM_CLOSE);
        PumpWindowMessages();
        FlushDeferredDeletes();
        ASSERT_EQ(FindView(row.kind, 0), nullptr) << row.name;
        view = viewLayoutOpen(row);
        ASSERT_NE(view, nullptr) << row.name;
        frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        EXPECT_TRUE(frame->IsZoomed()) << row.name << " opened again";
        EXPECT_TRUE(Covered(view).contains(Workspace(view)->rect())) << row.name << " opened again";
        frame->MDIRestore();
        PumpWindowMessages();
        view->GetClientRect(client);
        EXPECT_EQ(client.Width(), view->GetDesignedSize().cx) << row.name << " opened again, restored";
        EXPECT_EQ(client.Height(), view->GetDesignedSize().cy) << row.name << " opened again, restored";
        frame->MDIMaximize();
        PumpWindowMessages();
    }
}
