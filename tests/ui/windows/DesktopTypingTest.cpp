// Typing on a desktop's keyboard: the keys reach the program as the X
// display delivers them, sent with xdotool through the XTEST extension (as
// a person presses them), the mouse clicks too. The text block editor takes
// letters, Backspace, Delete and Return, keeps the keyboard through Ctrl+S,
// and the saved file holds what was typed. A key pressed with Alt types
// nothing into a field on a US, a Russian or a German keyboard layout
// (set with setxkbmap), and on the Russian one opens the menu of the key's
// Latin letter; AltGr still types. Runs through tests/desktop-session.sh
// (ctest ui_tests.desktop) and skips elsewhere.
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DTextBlock.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewAlarm.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class DesktopTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitWidgetLayer();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a desktop with a window manager: tests/desktop-session.sh runs it there "
                            "(ctest -R ui_tests.desktop)";
        ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0)
            << "xdotool is not installed (scripts/install-deps installs it)";
        InstallSampleDriver(drivers_.Dir());
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_);
        main_ = WidgetOf(GetMainFrame());
        ASSERT_NE(main_, nullptr);
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
        Settle();
    }
    void TearDown() override
    {
        // The next tests type on a US keyboard.
        if (layoutChanged_)
            EXPECT_EQ(std::system("setxkbmap us"), 0);
        InvalidateDriverCache();
    }

    // Lets the display's events arrive and the program handle them.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
            PumpWindowMessages();
            run_.App().CWinApp::OnIdle(0);
        }
    }
    // xdotool with these arguments, then what the keys and clicks did.
    void Xdotool(const std::string& arguments)
    {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
        Settle();
    }
    // The display's keyboard layout (setxkbmap, which the window
    // manager's desktop leaves to the user).
    void Layout(const std::string& layout)
    {
        ASSERT_EQ(std::system("command -v setxkbmap >/dev/null"), 0)
            << "setxkbmap is not installed (scripts/install-deps installs it)";
        layoutChanged_ = true;
        ASSERT_EQ(std::system(("setxkbmap " + layout).c_str()), 0) << layout;
        Settle();
    }
    // A click of the mouse at a point of the screen (a move that would not
    // move the pointer never ends).
    void ClickAt(QPoint at)
    {
        const std::string move =
            QCursor::pos() == at ? ""
                                 : "mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " ";
        Xdotool(move + "click 1");
    }
    // A click of the mouse in the middle of a widget.
    void Click(QWidget* widget) { ClickAt(widget->mapToGlobal(widget->rect().center())); }
    // A click of the mouse on a cell of the view.
    void ClickCell(CViewText* view, int row, int col)
    {
        const CPoint cell = view->CellToPoint(row, col);
        ClickAt(WidgetOf(view)->mapToGlobal(QPoint(cell.x + 2, cell.y + 2)));
    }
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[400];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-desktop-typing-drivers"};
    ScratchFolder folder_{"pnf-desktop-typing"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    QWidget* main_ = nullptr;
    bool layoutChanged_ = false;
};

} // namespace

// The block "Settings" of the sample with two languages holds "High
// level:" and a numeric field behind it.
TEST_F(DesktopTypingTest, TheTextBlockEditorTakesTheKeyboardThroughASave)
{
    ASSERT_TRUE(OpenTextBlockView(20));
    Settle();
    auto* view = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 20));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Row(view, 0), "High level: #----");
    // Into "level", End, Backspace takes the field, Delete at the end
    // takes nothing; a word typed.
    ClickCell(view, 0, 6);
    Xdotool("key --delay 40 End BackSpace Delete");
    EXPECT_EQ(Row(view, 0), "High level:");
    Xdotool("key --delay 40 Tab");
    Xdotool("type --delay 40 NO");
    EXPECT_EQ(Row(view, 0), "High level: NO");
    Xdotool("key --delay 40 ctrl+s");
    Xdotool("type --delay 40 1");
    EXPECT_EQ(Row(view, 0), "High level: NO1");
    Xdotool("key --delay 40 Left Left Delete BackSpace Home Delete");
    EXPECT_EQ(Row(view, 0), "igh level: 1");
    Xdotool("key --delay 40 End Return");
    Xdotool("type --delay 40 Pump");
    EXPECT_EQ(Row(view, 1), "Pump");
    Xdotool("key --delay 40 ctrl+s");
    EXPECT_FALSE(doc_->IsModified());

    // The file holds the two texts as typed, and no control character.
    const std::string saved = ScratchFolder::Slurp(file_.string());
    EXPECT_NE(saved.find("Text=igh level: 1\n"), std::string::npos);
    EXPECT_NE(saved.find("Text=Pump\n"), std::string::npos);
    for (char control : {'\x7F', '\b', '\x01'})
        EXPECT_EQ(saved.find(control), std::string::npos) << int(control);
}

// The alarm's text selected: Alt with a letter's key leaves it as it is
// and marks nothing modified, on a US keyboard, on a Russian one (where Alt
// and the key of F opens the File menu, as on the US one) and on a German
// one, where AltGr still types "@" and "{".
TEST_F(DesktopTypingTest, AnAltChordTypesNothingIntoAFieldOnAnyLayout)
{
    PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
    main_->activateWindow();
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Settle();
    ASSERT_FALSE(doc_->IsModified());
    auto* view = dynamic_cast<CViewAlarm*>(FindView(VIEW_ALARMS, 0));
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(0);
    Settle();
    auto* text = qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    const QString alarm = text->text();
    ASSERT_FALSE(alarm.isEmpty());
    const auto selectAll = [&] {
        Click(text);
        Xdotool("key --delay 40 End shift+Home");
        ASSERT_EQ(text->selectedText(), alarm);
    };
    // Alt with a key that no menu and no control names: nothing at all.
    struct Case {
        const char* layout;
        const char* key;
    };
    for (const Case& c : {Case{"us", "alt+j"}, Case{"ru", "alt+Cyrillic_o"}, Case{"de", "alt+j"}}) {
        Layout(c.layout);
        selectAll();
        Xdotool(std::string("key --delay 40 ") + c.key);
        EXPECT_EQ(text->text(), alarm) << c.layout << " " << c.key;
        EXPECT_FALSE(view->IsDirty()) << c.layout << " " << c.key;
    }

    // The key of F on the Russian layout: the File menu, as Alt+F on the US
    // one.
    Layout("ru");
    selectAll();
    Xdotool("key --delay 40 alt+Cyrillic_a");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_TRUE(menu && menu->title() == "&File") << "the File menu opens";
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    Settle();
    EXPECT_EQ(text->text(), alarm);
    EXPECT_FALSE(view->IsDirty());
    EXPECT_FALSE(doc_->IsModified());

    // AltGr types on the German layout.
    Layout("de");
    Click(text);
    Xdotool("key --delay 40 End at braceleft");
    EXPECT_EQ(text->text(), alarm + "@{");
    EXPECT_TRUE(view->IsDirty());
}
