// The form and table views of the sample project, reached through the
// menus as the user reaches them, at the size they open with, maximised,
// restored and opened again maximised: every label keeps its field on its
// row to its right, no two controls overlap, every control lies inside the
// view, the list grows while the fields keep their rows, and a maximised
// view covers the whole workspace. The name list, maximised, takes what is
// typed into its fields.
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

// The labels of a window made from a template with the field each one
// names: the next control to its right in the same row of the template's
// grid.
std::vector<std::pair<QWidget*, QWidget*>> viewLayoutLabelFields(QWidget* host, const DialogTemplate& t)
{
    const auto controls = DialogLayoutControls(host, t);
    std::vector<std::pair<QWidget*, QWidget*>> pairs;
    for (auto [label, l] : controls) {
        if (l->kind != "LTEXT" || l->placed || l->row < 0 || l->text.IsEmpty())
            continue;
        QWidget* field = nullptr;
        int column = 0;
        for (auto [w, c] : controls)
            if (c->kind != "LTEXT" && c->kind != "GROUPBOX" && !c->placed && c->row == l->row &&
                c->column > l->column && (!field || c->column < column)) {
                field = w;
                column = c->column;
            }
        if (field)
            pairs.emplace_back(label, field);
    }
    return pairs;
}

// The lists and trees of a template: what grows with the view.
std::vector<int> viewLayoutLists(const DialogTemplate& t)
{
    std::vector<int> lists;
    for (const ControlTemplate& c : t.controls)
        if (c.kind == "LISTCTRL" || c.kind == "TREECONTROL")
            lists.push_back(c.id);
    return lists;
}

QWidget* viewLayoutControl(QWidget* host, int id) { return host->findChild<QWidget*>(ControlObjectName(id)); }

// Every control's rectangle, in template order.
std::vector<QRect> viewLayoutPlaces(QWidget* host, const DialogTemplate& t)
{
    std::vector<QRect> places;
    for (auto [w, c] : DialogLayoutControls(host, t))
        places.push_back(w->geometry());
    return places;
}

// What is wrong with the view as it stands now.
std::vector<std::string> viewLayoutFaults(CFormView* view)
{
    QWidget* host = WidgetOf(view);
    const DialogTemplate* t = FindDialogTemplate(view->GetTemplateId());
    if (!host || !t)
        return {"the view has no window or no template"};
    std::vector<std::string> faults = DialogLayoutFaults(host, *t);
    for (auto [label, field] : viewLayoutLabelFields(host, *t)) {
        if (!label->isVisibleTo(host) || !field->isVisibleTo(host))
            continue;
        const QRect l = label->geometry(), f = field->geometry();
        const int apart = std::abs(l.center().y() - f.center().y());
        if (apart > std::max(l.height(), f.height()) / 2)
            faults.push_back(DialogLayoutName(label) + " and its field " + DialogLayoutName(field) +
                             " are not on one row: " + std::to_string(apart) + " pixels apart");
        if (f.left() <= l.right())
            faults.push_back(DialogLayoutName(field) + " is not to the right of its label " + DialogLayoutName(label));
    }
    return faults;
}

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

TEST_F(ViewLayoutTest, EveryViewOfTheMenusKeepsItsLabelsAndFieldsTogetherAtEverySize)
{
    // A finding for the project test: an LED on an address the driver
    // refuses.
    DLED led(2);
    led.m_IO.SetAddress("Q77");
    doc_->GetProject()->GetLEDContainer()->SetLED(2, led);

    struct Row {
        const char* name;
        int kind;
        std::function<void()> open;
        int target = 0;
    };
    const auto menu = [](std::vector<std::string> path) { return [path] { PickProjectMenu(path); }; };
    const Row rows[] = {
        {"block list", VIEW_BLOCK_LIST, menu({"&View", "&Block list\tCtrl+B"})},
        {"I/O cross reference", VIEW_IO_XREF,
         [&] {
             dialogs_.Expect(CDiaIOXReference::IDD, IDOK);
             PickProjectMenu({"&View", "&I/O cross reference..."});
         }},
        {"name list", VIEW_NAME_LIST, menu({"&View", "&Name list..."})},
        {"alarms", VIEW_ALARMS, menu({"&Functions", "&Alarms...\tCtrl+L"})},
        {"alarm groups", VIEW_ALARM_GROUPS, menu({"&Functions", "Alarm &groups..."})},
        {"function keys", VIEW_FUNCTION_KEYS, menu({"&Functions", "&Function keys...\tCtrl+K"})},
        {"LEDs", VIEW_LEDS, menu({"&Functions", "&LED...\tCtrl+E"})},
        {"time channels", VIEW_TIME_CHANNELS, menu({"&Functions", "Time &channels...\tCtrl+T"})},
        {"symbol manager", VIEW_SYMBOL_MANAGER, menu({"&Functions", "&Symbol manager...\tCtrl+Y"})},
        {"message library", VIEW_MESSAGE_LIBRARY, menu({"&Functions", "&Message library..."})},
        // The texts of library 1, which the user adds, opened with Edit...
        {"message library texts", VIEW_MESSAGE_LIBRARY_TABLE,
         [&] {
             PickProjectMenu({"&Functions", "&Message library..."});
             auto* library = dynamic_cast<CFormViewGeneral*>(FindView(VIEW_MESSAGE_LIBRARY, 0));
             ASSERT_NE(library, nullptr);
             if (library->GetListCtrl()->GetItemCount() == 0) {
                 TypeInto(library, CViewTextLibrary::IDC_NUMBER, "1");
                 TypeInto(library, CViewTextLibrary::IDC_NAME, "Messages");
                 library->SendMessage(WM_COMMAND, CTextLibraryFormView::IDC_ADD);
             }
             library->SendMessage(WM_COMMAND, CTextLibraryFormView::IDC_EDIT_TABLE);
             PumpWindowMessages();
             library->GetParentFrame()->SendMessage(WM_CLOSE);
             PumpWindowMessages();
         },
         1},
        {"languages", VIEW_LANGUAGE_LIBRARY, menu({"&Functions", "M&ulti language", "&Edit"})},
        {"language cross reference", VIEW_LANGUAGE_XREF, menu({"&Functions", "M&ulti language", "&Cross reference"})},
        {"project test findings", VIEW_TEST_RESULTS, menu({"&Functions", "Project &test"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto open = [&]() -> CFormView* {
            row.open();
            PumpWindowMessages();
            return dynamic_cast<CFormView*>(FindView(row.kind, row.target));
        };
        const auto close = [&](CFrameWnd* frame) {
            frame->SendMessage(WM_CLOSE);
            PumpWindowMessages();
            FlushDeferredDeletes();
            ASSERT_EQ(FindView(row.kind, row.target), nullptr) << row.name << " does not close";
        };
        const auto check = [&](CFormView* view, const char* state) {
            for (const std::string& fault : viewLayoutFaults(view))
                ADD_FAILURE() << row.name << ", " << state << ": " << fault;
        };
        CFormView* view = open();
        ASSERT_NE(view, nullptr) << row.name << " does not open";
        const DialogTemplate* t = FindDialogTemplate(view->GetTemplateId());
        ASSERT_NE(t, nullptr);

        // As it opens: the window holds the form.
        EXPECT_FALSE(view->GetParentFrame()->IsZoomed()) << row.name;
        check(view, "at its opening size");
        const std::vector<QRect> opening = viewLayoutPlaces(WidgetOf(view), *t);
        std::map<int, QSize> lists;
        for (int id : viewLayoutLists(*t))
            lists[id] = viewLayoutControl(WidgetOf(view), id)->size();

        // Maximised: the view covers the workspace, the lists grow and the
        // fields keep their rows. Restored: every control is back where it
        // opened. The first time from the maximise button, then in a view
        // closed maximised and opened again.
        for (const char* maximised : {"maximised", "opened again maximised"}) {
            auto* frame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
            ASSERT_NE(frame, nullptr);
            if (maximised == std::string("maximised")) {
                frame->MDIMaximize();
                PumpWindowMessages();
            }
            QWidget* host = WidgetOf(view);
            EXPECT_TRUE(frame->IsZoomed()) << row.name << ", " << maximised;
            EXPECT_TRUE(Covered(view).contains(Workspace(view)->rect()))
                << row.name << ", " << maximised << ": the view covers only " << Covered(view).width() << "x"
                << Covered(view).height();
            check(view, maximised);
            for (int id : viewLayoutLists(*t)) {
                QWidget* list = viewLayoutControl(host, id);
                if (!list->isVisibleTo(host))
                    continue;
                EXPECT_GT(list->width(), lists[id].width()) << row.name << ", " << maximised << ": list " << id;
                EXPECT_GT(list->height(), lists[id].height()) << row.name << ", " << maximised << ": list " << id;
            }
            frame->MDIRestore();
            PumpWindowMessages();
            check(view, "restored");
            EXPECT_EQ(viewLayoutPlaces(host, *t), opening) << row.name << ", " << maximised << " and restored";

            if (maximised == std::string("maximised")) {
                frame->MDIMaximize();
                PumpWindowMessages();
                close(frame);
                view = open();
                ASSERT_NE(view, nullptr) << row.name << " does not open again";
            } else {
                close(frame);
            }
        }
        // Closed restored, it opens again as it opened first (the window
        // that took over from the maximised one is restored first).
        GetActiveChildFrame()->MDIRestore();
        PumpWindowMessages();
        view = open();
        ASSERT_NE(view, nullptr) << row.name << " does not open again";
        EXPECT_FALSE(view->GetParentFrame()->IsZoomed()) << row.name;
        EXPECT_EQ(viewLayoutPlaces(WidgetOf(view), *t), opening) << row.name << " opened again restored";
        close(view->GetParentFrame());
    }
}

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
        for (const std::string& fault : viewLayoutFaults(view))
            ADD_FAILURE() << row.name << ": " << fault;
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

// The alarm list's last column, the alarm text, takes the room the other
// columns leave: the texts are read whole, not cut after a few letters.
TEST_F(ViewLayoutTest, TheAlarmTextColumnTakesTheRoomOfTheList)
{
    CFormViewGeneral* view = viewLayoutOpen({"alarms", {"&Functions", "&Alarms...\tCtrl+L"}, VIEW_ALARMS});
    ASSERT_NE(view, nullptr);
    COEListCtrl* list = view->GetListCtrl();
    ASSERT_EQ(list->GetColumnCount(), 4);
    int columns = 0;
    for (int i = 0; i < 4; ++i)
        columns += list->GetColumnWidth(i);
    CRect client;
    list->GetClientRect(client);
    EXPECT_GE(columns, client.Width() - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_LE(columns, client.Width());
    ASSERT_GT(list->GetItemCount(), 0);
    CClientDC dc(list);
    CFont* old = dc.SelectObject(list->GetFont());
    for (int row = 0; row < list->GetItemCount(); ++row)
        EXPECT_LE(dc.GetTextExtent(list->GetItemText(row, 3).c_str()).cx + 4, list->GetColumnWidth(3))
            << list->GetItemText(row, 3).c_str();
    dc.SelectObject(old);
}

// The table views are open when the user switches to a language whose
// texts are Unicode: the program asks for the Unicode font once, the lists
// are drawn in it, and their rows are as high as it.
TEST_F(ViewLayoutTest, AfterTheUnicodeFontIsChosenRowsAreAsHighAsIt)
{
    WriteProfileString("General", "UnicodeFontFaceName", nullptr);
    const ViewLayoutMenuEntry rows[] = {
        {"time channels", {"&Functions", "Time &channels...\tCtrl+T"}, VIEW_TIME_CHANNELS},
        {"alarm groups", {"&Functions", "Alarm &groups..."}, VIEW_ALARM_GROUPS},
        {"alarms", {"&Functions", "&Alarms...\tCtrl+L"}, VIEW_ALARMS},
    };
    for (const ViewLayoutMenuEntry& row : rows)
        ASSERT_NE(viewLayoutOpen(row), nullptr) << row.name;
    DProject* project = doc_->GetProject();
    ASSERT_FALSE(project->UseUnicodeTexts());
    ASSERT_NE(project->GetUserLanguageTable(1), nullptr);
    project->GetUserLanguageTable(1)->SetUnicode(1);

    user_.Answer(IDOK);
    dialogs_.Expect(IDD_FONT_PLATFORM, IDOK);
    // The language tool bar's box, as the idle update fills it.
    GetMainFrame()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    auto* languages = qobject_cast<QComboBox*>(WidgetOf(&GetMainFrame()->GetLanguageCombo()));
    ASSERT_NE(languages, nullptr);
    const int german = languages->findText("German");
    ASSERT_GE(german, 0);
    languages->setCurrentIndex(german);
    emit languages->activated(german);
    PumpWindowMessages();
    ASSERT_TRUE(project->UseUnicodeTexts());
    ASSERT_EQ(user_.Shown().size(), 1u) << "the font is asked for once";
    const CString face = GetProfileString("General", "UnicodeFontFaceName", "");
    ASSERT_FALSE(face.IsEmpty()) << "no font was chosen";

    for (const ViewLayoutMenuEntry& row : rows) {
        auto* view = dynamic_cast<CFormViewGeneral*>(FindView(row.kind, 0));
        ASSERT_NE(view, nullptr) << row.name;
        COEListCtrl* list = view->GetListCtrl();
        ASSERT_NE(list, nullptr) << row.name;
        EXPECT_EQ(WindowFontFace(*list), face) << row.name;
        CClientDC dc(list);
        CFont* old = dc.SelectObject(list->GetFont());
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
        EXPECT_EQ(list->GetRowHeight(), int(tm.tmHeight + tm.tmExternalLeading + 4)) << row.name;
    }
    WriteProfileString("General", "UnicodeFontFaceName", nullptr);
}

// The name list, maximised, filled as the user fills it: a click to the
// right of each label, in the middle of its row, lands in its field, and
// Add keeps what was typed there. The addresses are those the object
// sheets take, on the sample's terminal and on a K900 V6.00.
class ViewLayoutNameListTest : public ViewLayoutTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(ViewLayoutNameListTest, TheMaximisedNameListTakesWhatIsTypedBesideItsLabels)
{
    auto* view =
        dynamic_cast<CViewNameList*>(viewLayoutOpen({"name list", {"&View", "&Name list..."}, VIEW_NAME_LIST}));
    ASSERT_NE(view, nullptr);
    dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())->MDIMaximize();
    PumpWindowMessages();
    QWidget* host = WidgetOf(view);
    const auto typeBeside = [&](int labelId, const char* text) {
        QWidget* label = viewLayoutControl(host, labelId);
        ASSERT_NE(label, nullptr);
        const QPoint at(label->geometry().right() + 12, label->geometry().center().y());
        QWidget* under = host->childAt(at);
        ASSERT_NE(under, nullptr) << "nothing beside " << labelId;
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(host, at));
        PumpWindowMessages();
        // What the field shows is marked, so that the typing replaces it.
        PressKeyAtFocus(Qt::Key_End);
        PressKeyAtFocus(Qt::Key_Home, Qt::ShiftModifier);
        TypeAtFocus(text);
        PumpWindowMessages();
    };
    struct Entry {
        const char *name, *address, *comment;
    };
    for (const Entry& e : {Entry{"Pump", "D10", "Pump speed"}, Entry{"Valve", "M10", "Valve open"}}) {
        typeBeside(CViewNameList::IDC_NAME_LABEL, e.name);
        typeBeside(CViewNameList::IDC_ADDRESS_LABEL, e.address);
        typeBeside(CViewNameList::IDC_COMMENT_LABEL, e.comment);
        EXPECT_EQ(std::string(view->GetDlgItem(CViewNameList::IDC_NAME)->GetWindowText()), e.name);
        EXPECT_EQ(std::string(view->GetDlgItem(CViewNameList::IDC_ADDRESS)->GetWindowText()), e.address);
        EXPECT_EQ(std::string(view->GetDlgItem(CViewNameList::IDC_COMMENT)->GetWindowText()), e.comment);
        ASSERT_TRUE(view->GetDlgItem(CViewNameList::IDC_ADD)->IsWindowEnabled()) << e.name;
        QTest::mouseClick(viewLayoutControl(host, CViewNameList::IDC_ADD), Qt::LeftButton);
        PumpWindowMessages();
        EXPECT_TRUE(user_.Shown().empty()) << e.name << ": " << user_.Shown().front().text.c_str();
        DIONamingContainer* names = GetNameListOf(doc_->GetProject()->GetIONaming(1));
        ASSERT_NE(names, nullptr);
        const DIONaming* stored = names->FindByName(e.name);
        ASSERT_NE(stored, nullptr) << e.name << " is not in the list";
        EXPECT_EQ(std::string(stored->GetAddressText()), e.address);
        EXPECT_EQ(std::string(stored->GetCommentText()), e.comment);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ViewLayoutNameListTest, ::testing::Values("VOXK700_600", "VOXK900_600"));
