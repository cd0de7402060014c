// A graphic block of a project in Unicode languages drawn on a desktop
// with a window manager: its texts in Greek and Russian picked from the
// tool bar's language box, a second block opened with Greek current and a
// Greek static text typed into it. The program draws each of them (the
// glyph file is read, with its progress window, when Greek is picked) and
// keeps running. These run through
// tests/desktop-session.sh (ctest ui_tests.desktop) and skip elsewhere.
#include "docmodel/DMultiLangString.h"
#include "platform/base/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DProject.h"
#include "project/DUnicodeCharacters.h"
#include "screenobjects/DGrStaticText.h"
#include "tests/support/LanguageTexts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/GraphCommands.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The toolkit's warnings while a test runs; a paint whose surface went from
// under it says so first.
std::string g_desktopUnicodeWarnings;
QtMessageHandler g_desktopUnicodePrevious = nullptr;

void desktopUnicodeMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg)
        g_desktopUnicodeWarnings += text.toStdString() + "\n";
    if (g_desktopUnicodePrevious)
        g_desktopUnicodePrevious(type, context, text);
}

class DesktopUnicodeBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitWidgetLayer();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a desktop with a window manager: tests/desktop-session.sh runs it there "
                            "(ctest -R ui_tests.desktop)";
        InstallSampleDriver(drivers_.Dir());
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "unicode.zpa", run_.Folder() / "unicode.zpa");
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "DejaVu Sans");
        main_ = WidgetOf(GetMainFrame());
        main_->show();
        main_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
        g_desktopUnicodeWarnings.clear();
        g_desktopUnicodePrevious = qInstallMessageHandler(desktopUnicodeMessages);
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile((run_.Folder() / "unicode.zpa").string().c_str()));
        ASSERT_NE(doc_, nullptr);
        Settle();
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_desktopUnicodePrevious);
        g_desktopUnicodePrevious = nullptr;
        InvalidateDriverCache();
    }

    // The window manager's answers, the paints and the program's idle
    // updates.
    void Settle()
    {
        for (int i = 0; i < 30; ++i) {
            QTest::qWait(10);
            PumpWindowMessages();
            run_.App().CWinApp::OnIdle(0);
        }
    }

    // The user picks the language in the tool bar's box: a click opens its
    // list, a click on the language's row chooses it.
    void PickLanguage(const char* name)
    {
        GetMainFrame()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        auto* box = qobject_cast<QComboBox*>(WidgetOf(&GetMainFrame()->GetLanguageCombo()));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(name);
        ASSERT_GE(index, 0) << name;
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000)) << "the list of languages opens";
        // An opened list takes no click for a double-click's time.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const QRect row = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        Settle();
        CString current;
        doc_->GetProject()->GetCurrentUserLanguageName(current);
        ASSERT_STREQ(current.c_str(), name);
    }

    // The block's editor, opened from the block list as the user opens it.
    CViewGraph* OpenBlock(unsigned no)
    {
        auto* blocks = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        EXPECT_NE(blocks, nullptr);
        if (!blocks)
            return nullptr;
        GetMainFrame()->MDIActivate(dynamic_cast<CMDIChildWnd*>(blocks->GetParentFrame()));
        Settle();
        COEListCtrl* rows = blocks->GetListCtrl();
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemData(i) == no)
                rows->ClickRow(i);
        PumpWindowMessages();
        QTest::mouseClick(FindControl(blocks, CViewBlockList::IDC_OPEN), Qt::LeftButton);
        Settle();
        return dynamic_cast<CViewGraph*>(FindView(VIEW_GRAPHIC_EDITOR, int(no)));
    }

    // The window point of a terminal pixel of the editor.
    static QPoint At(CViewGraph* view, int x, int y)
    {
        const int zoom = view->GetZoom();
        return QPoint(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                      view->GetContext().TerminalToWindowY(y) + zoom / 2);
    }

    // What the screen shows of an object of the editor, terminal pixel by
    // pixel: its ink ('#') on its most frequent colour ('.'), and how many
    // pixels are ink.
    struct Shown {
        std::string pixels;
        int inked = 0;
    };
    static Shown ShownOf(CViewGraph* view, const DRect& r)
    {
        QWidget* w = WidgetOf(view);
        const QImage screen = w->screen()->grabWindow(0).toImage();
        std::vector<QRgb> seen;
        std::map<QRgb, int> counts;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                seen.push_back(screen.pixel(w->mapToGlobal(At(view, x, y))));
                ++counts[seen.back()];
            }
        QRgb paper = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                paper = colour;
                most = count;
            }
        Shown shown;
        for (QRgb pixel : seen) {
            shown.pixels += pixel == paper ? '.' : '#';
            shown.inked += pixel != paper ? 1 : 0;
        }
        return shown;
    }
    static DRect RectOf(const DGrObject* o)
    {
        return DRect(o->GetX(), o->GetY(), o->GetX() + o->GetWidth() - 1, o->GetY() + o->GetHeight() - 1);
    }
    // The block's static text whose English text is the one given.
    DGrStaticText* StaticText(DBlock* block, const char* english)
    {
        POSITION p = nullptr;
        for (DBase* b = block->GetFirst(p); b; b = block->GetNext(p))
            if (auto* text = dynamic_cast<DGrStaticText*>(b))
                if (LanguageTextsOf(doc_->GetProject(), text->m_Text).front() == english)
                    return text;
        return nullptr;
    }

    ScratchFolder drivers_{"pnf-desktop-unicode-drivers"};
    ProgramRun run_;
    ScriptedUser user_;
    QWidget* main_ = nullptr;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

TEST_F(DesktopUnicodeBlockTest, AGraphicBlockIsDrawnInGreekAndRussianAndTakesAGreekText)
{
    CViewGraph* main = OpenBlock(0);
    ASSERT_NE(main, nullptr);
    DGrStaticText* speed = StaticText(main->GetBlock(), "Speed");
    ASSERT_NE(speed, nullptr);
    // The text box of the longest of the three words.
    DRect box = RectOf(speed);
    box.right = box.left + 8 * 8 - 1;
    const Shown english = ShownOf(main, box);
    EXPECT_GT(english.inked, 0);

    PickLanguage("Ellinika");
    const Shown greek = ShownOf(main, box);
    EXPECT_GT(greek.inked, 0) << "the Greek text is drawn";
    EXPECT_NE(greek.pixels, english.pixels);
    PickLanguage("Russkij");
    const Shown russian = ShownOf(main, box);
    EXPECT_GT(russian.inked, 0) << "the Russian text is drawn";
    EXPECT_NE(russian.pixels, greek.pixels);
    EXPECT_EQ(g_desktopUnicodeWarnings.find("active painter"), std::string::npos) << g_desktopUnicodeWarnings;

    // A second block with Greek current, and a static text placed there:
    // its sheet takes the Greek text typed into it and Return.
    PickLanguage("Ellinika");
    CViewGraph* pumps = OpenBlock(10);
    ASSERT_NE(pumps, nullptr);
    QToolButton* tool = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->property(kCommandIdProperty).toInt() == int(ID_GRAPH_STATIC_TEXT) && w->isVisible())
            tool = qobject_cast<QToolButton*>(w);
    ASSERT_NE(tool, nullptr) << "the static text tool of the graphic palette";
    QTest::mouseClick(tool, Qt::LeftButton);
    Settle();
    bool typed = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (typed || !sheet || QApplication::activeWindow() != sheet || !QApplication::focusWidget())
            return;
        typed = true;
        TypeUtf8AtFocus("Ταχύτητα");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    answer.start(20);
    // The sheet runs as the user sees it.
    ModalDialogHandler scripted = SetModalDialogHandler(RunDialogInteractively);
    QTest::mouseClick(WidgetOf(pumps), Qt::LeftButton, {}, At(pumps, 60, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed && !QApplication::activeModalWidget(); }, 10000))
        << "the static text's sheet came, took the text and went";
    answer.stop();
    SetModalDialogHandler(std::move(scripted));
    Settle();

    DGrStaticText* typedText = nullptr;
    POSITION p = nullptr;
    for (DBase* b = pumps->GetBlock()->GetFirst(p); b; b = pumps->GetBlock()->GetNext(p))
        if (auto* text = dynamic_cast<DGrStaticText*>(b); text && text->GetY() > 50)
            typedText = text;
    ASSERT_NE(typedText, nullptr);
    EXPECT_EQ(LanguageTextsOf(doc_->GetProject(), typedText->m_Text)[1], "Ταχύτητα");
    EXPECT_GT(ShownOf(pumps, RectOf(typedText)).inked, 0) << "the typed Greek text is drawn";
    EXPECT_EQ(g_desktopUnicodeWarnings.find("active painter"), std::string::npos) << g_desktopUnicodeWarnings;
}
