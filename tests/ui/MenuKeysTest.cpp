// The keys the project window's menus show, pressed with each editor view
// in front and from the controls outside the views (the language tool
// bar's box, a text field of a table view): every enabled entry's key runs
// that very command, and a few run for real where they used to do nothing.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrShapes.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewGraph.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewTimeCh.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The menu and key table of a project window.
constexpr UINT kMenuKeysProjectTable = 3;

// Block list > Open on a text block; its editor, or null.
CView* OpenTextBlockFromList(unsigned no)
{
    auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    if (!list)
        return nullptr;
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    rows->SelectItem(-1, false);
    for (int i = 0; i < rows->GetItemCount(); ++i)
        if (rows->GetItemData(i) == no)
            rows->SelectItem(i, true);
    list->UpdateButtons();
    list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
    PumpWindowMessages();
    return FindView(VIEW_TEXT_EDITOR, int(no));
}

// Catches the commands the keys run, and keeps them from running: the
// table test looks only at which command each key reached.
class MenuKeysSpy {
public:
    MenuKeysSpy()
        : previous_(SetAcceleratorHandler([this](UINT command) {
              ran.push_back(command);
              return true;
          }))
    {
    }
    ~MenuKeysSpy() { SetAcceleratorHandler(std::move(previous_)); }
    MenuKeysSpy(const MenuKeysSpy&) = delete;
    MenuKeysSpy& operator=(const MenuKeysSpy&) = delete;

    std::vector<UINT> ran;

private:
    AcceleratorHandler previous_;
};

struct MenuKeysEntry {
    std::string text;
    UINT id;
    bool enabled;
};

// Every entry of the menu (and its popups) whose text shows a key.
void MenuKeysCollect(CMenu* menu, std::vector<MenuKeysEntry>& out)
{
    GetMainFrame()->UpdateMenuCmdUI(menu);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i)) {
            MenuKeysCollect(sub, out);
            continue;
        }
        CString text;
        menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
        if (text.Find('\t') >= 0)
            out.push_back({std::string(text.c_str()), menu->GetMenuItemID(i),
                           !(menu->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED)});
    }
}

class MenuKeysTest : public ::testing::Test {
protected:
    MenuKeysTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        QWidget* top = WidgetOf(GetMainFrame());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // A model of the program's own with function keys and graphics.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
        blocks->GetOrCreateBlock(3, 0);
        DBlock* graphic = blocks->GetOrCreateBlock(7, 1);
        // Two objects, so that the layout commands have something to do.
        graphic->AddTail(new DGrRectangle(10, 10, 20, 20));
        graphic->AddTail(new DGrRectangle(50, 30, 20, 20));
    }
    // Brings the view's window to the front and gives the view the focus.
    static QWidget* Focus(CView* view)
    {
        GetMainFrame()->MDIActivate(view->GetParentFrame());
        PumpWindowMessages();
        QWidget* w = WidgetOf(view);
        QApplication::setActiveWindow(w->window());
        w->setFocus();
        PumpWindowMessages();
        return QApplication::focusWidget();
    }
    static void Press(QWidget* w, const QKeySequence& keys)
    {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(w, combination.key(), combination.keyboardModifiers());
        PumpWindowMessages();
    }
    // Two languages: the language tool bar's box is enabled.
    void TwoLanguages()
    {
        DProject* project = doc_->GetProject();
        ASSERT_EQ(0, project->AddUserLanguage(nullptr, "English"));
        ASSERT_EQ(1, project->AddUserLanguage(nullptr, "German"));
        GetMainFrame()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    }
    static QWidget* LanguageBox() { return WidgetOf(&GetMainFrame()->GetLanguageCombo()); }
    static CView* OpenByCommand(UINT command, int kind)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, command);
        PumpWindowMessages();
        return FindView(kind, 0);
    }
    // The main window active and a control in it focused, as a click
    // leaves them.
    static bool FocusControl(QWidget* control)
    {
        QApplication::setActiveWindow(control->window());
        control->setFocus();
        PumpWindowMessages();
        return QApplication::focusWidget() == control;
    }
    static QKeySequence ShownKeys(const MenuKeysEntry& e)
    {
        const std::string shown = e.text.substr(e.text.find('\t') + 1);
        return QKeySequence::fromString(QString::fromStdString(shown), QKeySequence::PortableText);
    }
    // The menus of the active project window with their keys shown.
    static std::vector<MenuKeysEntry> ShownEntries()
    {
        std::vector<MenuKeysEntry> entries;
        MenuKeysCollect(CMenu::FromHandle(GetActiveChildFrame()->m_hMenuShared), entries);
        return entries;
    }
    // Presses the key of every enabled entry at the focused control: each
    // runs its own command, once. Answers how many were pressed.
    static int PressEveryEnabledKey(QWidget* focus, const std::vector<MenuKeysEntry>& entries)
    {
        MenuKeysSpy spy;
        int pressed = 0;
        for (const MenuKeysEntry& e : entries) {
            if (!e.enabled)
                continue;
            ++pressed;
            spy.ran.clear();
            Press(focus, ShownKeys(e));
            EXPECT_EQ(spy.ran, std::vector<UINT>{e.id}) << e.text << ": the key did not run its command";
        }
        return pressed;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(MenuKeysTest, EveryKeyAMenuShowsReachesItsCommandInEveryEditorView)
{
    // The project window's key table by key.
    const AcceleratorTemplate* table = FindAcceleratorTemplate(kMenuKeysProjectTable);
    ASSERT_NE(table, nullptr);
    std::map<std::string, UINT> keyed;
    for (const auto& [keys, id] : table->keys)
        keyed[QKeySequence::fromString(ToQString(keys), QKeySequence::PortableText).toString().toStdString()] = id;

    CView* list = FindView(VIEW_BLOCK_LIST, 0);
    ASSERT_NE(list, nullptr);
    PickProjectMenu({"&View", "Bl&ock manager\tCtrl+M"});
    CView* manager = FindView(VIEW_BLOCK_DIAGRAM, 0);
    ASSERT_NE(manager, nullptr);
    CView* text = OpenTextBlockFromList(3);
    CViewGraph* graphic = OpenGraphicBlockFromList(7);
    ASSERT_TRUE(text && graphic);
    graphic->GetEngine().SelectAll();

    struct View {
        const char* name;
        CView* view;
    };
    for (const View& v : {View{"block list", list}, View{"block manager", manager}, View{"text editor", text},
                          View{"graphic editor", graphic}}) {
        SCOPED_TRACE(v.name);
        QWidget* focus = Focus(v.view);
        ASSERT_NE(focus, nullptr);
        const std::vector<MenuKeysEntry> entries = ShownEntries();
        ASSERT_FALSE(entries.empty());
        for (const MenuKeysEntry& e : entries) {
            const auto found = keyed.find(ShownKeys(e).toString().toStdString());
            ASSERT_NE(found, keyed.end()) << e.text << ": no key in the table";
            EXPECT_EQ(found->second, e.id) << e.text << ": the key runs another command";
        }
        EXPECT_GT(PressEveryEnabledKey(focus, entries), 5);
    }
}

// The keys that did nothing: Ctrl+K in the text editor opens the function
// keys, Ctrl+Left in the graphic editor aligns, Ctrl+G groups.
TEST_F(MenuKeysTest, TheKeysThatDidNothingRunTheirCommands)
{
    CView* text = OpenTextBlockFromList(3);
    ASSERT_NE(text, nullptr);
    Press(Focus(text), QKeySequence("Ctrl+K"));
    EXPECT_NE(FindView(VIEW_FUNCTION_KEYS, 0), nullptr) << "Ctrl+K opened the function keys";

    CViewGraph* graphic = OpenGraphicBlockFromList(7);
    ASSERT_NE(graphic, nullptr);
    GraphBlockEditor& engine = graphic->GetEngine();
    engine.SelectAll();
    QWidget* w = Focus(graphic);
    Press(w, QKeySequence("Ctrl+Left"));
    POSITION p;
    DBlock* block = graphic->GetBlock();
    auto* first = static_cast<DGrObject*>(block->GetFirst(p));
    auto* second = static_cast<DGrObject*>(block->GetNext(p));
    EXPECT_EQ(first->GetX(), second->GetX()) << "Ctrl+Left aligned the left edges";
    Press(w, QKeySequence("Ctrl+G"));
    EXPECT_EQ(block->GetCount(), 1) << "Ctrl+G grouped";
    Press(w, QKeySequence("Ctrl+U"));
    EXPECT_EQ(block->GetCount(), 2) << "Ctrl+U ungrouped";
}

// Outside the views: with the focus in the language tool bar's box or in a
// text field of a table view, every key the menus show runs its command.
TEST_F(MenuKeysTest, EveryKeyAMenuShowsRunsItsCommandFromTheLanguageBoxAndATextField)
{
    TwoLanguages();
    CView* channels = OpenByCommand(ID_VIEW_TIME_CHANNELS, VIEW_TIME_CHANNELS);
    ASSERT_NE(channels, nullptr);
    auto* field = qobject_cast<QLineEdit*>(FindControl(channels, CViewTimeCh::kFromTimeIds[0]));
    ASSERT_NE(field, nullptr);
    field->setText("0800");
    field->selectAll();
    QWidget* box = LanguageBox();
    ASSERT_TRUE(box && box->isEnabled());

    for (QWidget* place : {box, static_cast<QWidget*>(field)}) {
        SCOPED_TRACE(place == box ? "language box" : "text field");
        ASSERT_TRUE(FocusControl(place));
        EXPECT_GT(PressEveryEnabledKey(place, ShownEntries()), 5);
    }
}

// The keys that did nothing there: Ctrl+T and Ctrl+L from the language box
// open the time channels and the alarms, Ctrl+E from a view's text field
// the LEDs.
TEST_F(MenuKeysTest, TheKeysThatDidNothingOutsideTheViewsOpenTheirViews)
{
    TwoLanguages();
    QWidget* box = LanguageBox();
    ASSERT_TRUE(box && FocusControl(box));
    Press(box, QKeySequence("Ctrl+T"));
    CView* channels = FindView(VIEW_TIME_CHANNELS, 0);
    ASSERT_NE(channels, nullptr) << "Ctrl+T opened the time channels";
    ASSERT_TRUE(FocusControl(box));
    Press(box, QKeySequence("Ctrl+L"));
    EXPECT_NE(FindView(VIEW_ALARMS, 0), nullptr) << "Ctrl+L opened the alarms";

    QWidget* field = FindControl(channels, CViewTimeCh::kFromTimeIds[0]);
    ASSERT_NE(field, nullptr);
    GetMainFrame()->MDIActivate(channels->GetParentFrame());
    ASSERT_TRUE(FocusControl(field));
    Press(field, QKeySequence("Ctrl+E"));
    EXPECT_NE(FindView(VIEW_LEDS, 0), nullptr) << "Ctrl+E opened the LEDs";
}
