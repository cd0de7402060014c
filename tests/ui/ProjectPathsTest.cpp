// Projects in folders whose names the program's code page cannot spell, or
// spells with letters beyond ASCII: they open through the toolkit's own file
// dialog, save in place, come back from the recent-file list of the next
// start and export their transfer file beside themselves.
#include "docmodel/EditionTexts.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The toolkit's file dialog that a command opens, as the user works it:
// `act` sees the dialog as it came up and makes and confirms the choice in
// it. A dialog still up after that refused the choice; that, or any other
// window that waits for an answer, fails the test and is closed.
class ToolkitFileDialogs {
public:
    ToolkitFileDialogs()
    {
        MessageBoxHandler boxes = SetMessageBoxHandler({});
        previous_ = SetModalDialogHandler({});
        UseInteractiveDialogs();
        // The program's questions stay with the scripted user.
        SetMessageBoxHandler(std::move(boxes));
    }
    ~ToolkitFileDialogs() { SetModalDialogHandler(std::move(previous_)); }
    ToolkitFileDialogs(const ToolkitFileDialogs&) = delete;
    ToolkitFileDialogs& operator=(const ToolkitFileDialogs&) = delete;

    // Runs the command; answers how many file dialogs came up.
    static int Run(UINT command, const std::function<void(QFileDialog&)>& act)
    {
        int seen = 0;
        bool acting = false;
        QWidget* answered = nullptr;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The user is busy with the dialog (waiting on it too).
            if (!modal || acting)
                return;
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog || dialog == answered) {
                ADD_FAILURE() << (dialog ? "the dialog refused the choice " : "unexpected window ")
                              << modal->windowTitle().toStdString();
                static_cast<QDialog*>(modal)->reject();
                return;
            }
            ++seen;
            answered = dialog;
            acting = true;
            act(*dialog);
            acting = false;
        });
        user.start(20);
        GetMainFrame()->SendMessage(WM_COMMAND, command);
        PumpWindowMessages();
        return seen;
    }

    // The user goes to the folder, waits until the dialog lists the file
    // there, and double-clicks it.
    static void OpenFromList(QFileDialog& dialog, const fs::path& folder, const std::string& file)
    {
        dialog.setDirectory(QString::fromStdString(folder.string()));
        // The list, or the detailed list when the dialog shows that.
        QAbstractItemView* view = nullptr;
        for (const char* name : {"listView", "treeView"})
            if (auto* shown = dialog.findChild<QAbstractItemView*>(name); shown && shown->isVisible())
                view = shown;
        ASSERT_NE(view, nullptr) << "the dialog lists no files";
        const auto* files = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(files, nullptr);
        const QString path = QString::fromStdString((folder / file).string());
        QModelIndex item;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            item = files->index(path);
            return item.isValid() && view->rootIndex() == item.parent();
        })) << "the dialog never lists "
            << path.toStdString();
        view->scrollTo(item);
        const QPoint at = view->visualRect(item).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }

private:
    ModalDialogHandler previous_;
};

struct Place {
    const char* folder;
    const char* file;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.folder << "/" << place.file; }

class ProjectPathsTest : public ::testing::TestWithParam<Place> {
protected:
    ProjectPathsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        fs::create_directories(Folder());
    }

    fs::path Folder() const { return scratch_.Dir() / GetParam().folder; }
    std::string FilePath() const { return (Folder() / GetParam().file).string(); }
    // The file's name as the program holds it.
    CString Held() const { return FileNameFromUtf8(FilePath()); }

    static std::string BlockName(CZPWinDoc* doc, unsigned no)
    {
        DBlock* block = doc ? doc->GetProject()->GetBlockContainer()->FindBlock(no) : nullptr;
        return block ? std::string(block->m_Name.GetText().c_str()) : std::string("(none)");
    }
    static void CloseActive()
    {
        GetActiveChildFrame()->SendMessage(WM_CLOSE);
        PumpWindowMessages();
        FlushDeferredDeletes();
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ScratchFolder scratch_{"pnf-paths"};
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_P(ProjectPathsTest, AProjectOpensSavesReopensAndExportsWhereverItLives)
{
    // A project the program saved there.
    run_.NewProject();
    CZPWinDoc* made = GetActiveChildDocument();
    ASSERT_NE(made, nullptr);
    made->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 0)->m_Name.FromString("Dryer");
    ASSERT_TRUE(made->DoSave(Held(), TRUE));
    ASSERT_TRUE(fs::exists(FilePath())) << "saved under its own name";
    CloseActive();
    ASSERT_EQ(GetActiveChildDocument(), nullptr);

    {
        // File > Open: the folder opened in the dialog, the file
        // double-clicked once the dialog lists it.
        ToolkitFileDialogs toolkit;
        EXPECT_EQ(1, toolkit.Run(ID_FILE_OPEN, [&](QFileDialog& d) {
            ToolkitFileDialogs::OpenFromList(d, Folder(), GetParam().file);
        }));
    }
    // The dialog's history went to the run's own home, not the account's.
    const std::string history = QSettings(QSettings::UserScope, "QtProject").fileName().toStdString();
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_NE(history.rfind(account->pw_dir, 0), 0u) << history;
    EXPECT_NE(ScratchFolder::Slurp(history).find(GetParam().folder), std::string::npos) << history;
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr) << "the chosen file opens";
    EXPECT_EQ(AnsiToUtf8(doc->GetPathName().view()), FilePath());
    EXPECT_EQ(BlockName(doc, 7), "Dryer");
    const std::string title = WidgetOf(GetActiveChildFrame())->windowTitle().toStdString();
    EXPECT_NE(title.find(GetParam().file), std::string::npos) << "the window shows the file's name: " << title;

    // File > Save writes the file where it is, asking for no name (a
    // dialog would fail the test).
    doc->GetProject()->GetBlockContainer()->FindBlock(7)->m_Name.FromString("Cooler");
    doc->SetModifiedFlag(TRUE);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(ScratchFolder::Slurp(FilePath()).find("Cooler"), std::string::npos);

    // File > Export Transfer File proposes the project's name in its own
    // folder, and writes there.
    const fs::path transferFile = fs::path(FilePath()).replace_extension(".dat");
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& save = static_cast<CFileDialog&>(d);
        EXPECT_EQ(AnsiToUtf8(save.GetCurrentFolder().view()), Folder().string());
        EXPECT_EQ(AnsiToUtf8(save.GetSelectedPath().view()), transferFile.string());
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EXPORT_TRANSFER_FILE);
    EXPECT_TRUE(fs::exists(transferFile));
    CloseActive();

    // The next start lists the file among the recent ones and opens it.
    run_.App().LoadStdProfileSettings(4);
    ASSERT_FALSE(run_.App().GetRecentFiles().empty());
    EXPECT_EQ(AnsiToUtf8(run_.App().GetRecentFiles().front().view()), FilePath());
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr) << "the recent file opens";
    EXPECT_EQ(BlockName(doc, 7), "Cooler");
    EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
}

INSTANTIATE_TEST_SUITE_P(Folders, ProjectPathsTest,
                         ::testing::Values(Place{"Jürgen", "plant.zpa"}, Place{"Проекты", "plant.zpa"},
                                           Place{"图纸", "设备.zpa"}),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.index == 0 ? "Latin" : info.index == 1 ? "Cyrillic" : "Cjk");
                         });

} // namespace
