/*
 * Drives a running program through a translator's work on a scratch copy of the fixture project,
 * mostly by sending commands to the main frame and pumping messages before the result is looked
 * up. SetUp starts the program and loads the project; Load, Open and Close then keep doc_ in step
 * with what is open, and the other steps need it set. Views are found again by kind and number
 * after each command, so a null answer means the view did not come up.
 */
#include "tests/support/PlantTexts.h"

#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/LanguageTexts.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewText.h"
#include "ui/framework/COEListCtrlUniCell.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewTextLanguageLibrary.h"

#include <QApplication>
#include <QComboBox>

namespace fs = std::filesystem;

void PlantTextsTest::SetUp()
{
    // The driver is put in its folder before the program starts.
    InstallSampleDriver(drivers_.Dir());
    ASSERT_TRUE(run_.Start());
    // The font the German texts are shown in was chosen before.
    WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
    Load();
}

// The driver folder is deleted with the fixture's members after this, so no later test may go on
// with drivers cached from it.
void PlantTextsTest::TearDown() { InvalidateDriverCache(); }

void PlantTextsTest::Load()
{
    // The open project goes first, so the file is not replaced under it; the copy then also undoes
    // whatever earlier steps saved.
    if (doc_)
        Close();
    fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_,
                  fs::copy_options::overwrite_existing);
    Open();
}

void PlantTextsTest::Open()
{
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
    ASSERT_NE(doc_, nullptr);
    // Opening must not have brought up any message for the user.
    ASSERT_EQ(user_.NewTexts(), "");
}

void PlantTextsTest::Close()
{
    // Marked unmodified, so the changes are dropped.
    doc_->SetModifiedFlag(FALSE);
    doc_->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    // Load takes null to mean that nothing is left to close.
    doc_ = nullptr;
}

void PlantTextsTest::Save()
{
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
}

void PlantTextsTest::SaveAndReopen()
{
    Save();
    ASSERT_EQ(user_.NewTexts(), "");
    Close();
    Open();
}

DProject* PlantTextsTest::Project() { return doc_->GetProject(); }

DBlock* PlantTextsTest::Block(unsigned no) { return Project()->GetBlockContainer()->FindBlock(no); }

void PlantTextsTest::ReuseIndex(bool on)
{
    // The command switches the setting over, so it is sent only when the state differs from the
    // one wanted.
    if ((Project()->ShouldReuseIndex() != 0) != on)
        GetMainFrame()->SendMessage(WM_COMMAND, ID_REUSE_INDEX);
    ASSERT_EQ(Project()->ShouldReuseIndex() != 0, on);
}

CViewBlockList* PlantTextsTest::BlockManager(const std::vector<unsigned>& numbers)
{
    GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_LIST);
    PumpWindowMessages();
    auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
    if (!list)
        return nullptr;
    SelectBlockListRows(list, numbers);
    return list;
}

CViewGraph* PlantTextsTest::OpenGraphic(unsigned no)
{
    // No rows are chosen here, since the next call is given the block number itself.
    BlockManager({});
    return OpenGraphicBlockFromList(no);
}

CViewText* PlantTextsTest::OpenText(unsigned no)
{
    CViewBlockList* list = BlockManager({no});
    if (!list)
        return nullptr;
    // The command carries no block number: it works on the row BlockManager has just selected.
    list->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
    PumpWindowMessages();
    return dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, int(no)));
}

void PlantTextsTest::CloseView(CView* view)
{
    view->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpWindowMessages();
}

CViewTextLanguageLibrary* PlantTextsTest::LanguagesView()
{
    GetMainFrame()->SendMessage(WM_COMMAND, ID_EDIT_LANGUAGES);
    PumpWindowMessages();
    return dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
}

void PlantTextsTest::EditLanguageCell(uint32_t index, int slot, const char* typed)
{
    ::EditLanguageCell(LanguagesView(), index, slot, typed);
}

void EditLanguageCell(CViewTextLanguageLibrary* view, uint32_t index, int slot, const char* typed, bool append)
{
    ASSERT_NE(view, nullptr);
    COEListCtrlUniCell& grid = view->GetGrid();
    // The row is matched by the entry index stored with it, not by its position, so the order of
    // the rows does not matter. Column 0 is left out of the language search. A value still at -1
    // means not found.
    int row = -1, column = -1;
    for (int r = 0; r < grid.GetItemCount(); ++r)
        if (grid.GetItemData(r) == index)
            row = r;
    for (int c = 1; c < grid.GetColumnCount(); ++c)
        if (grid.GetColumnLanguage(c) == slot)
            column = c;
    ASSERT_GE(row, 0) << "no row of entry " << index;
    ASSERT_GE(column, 0) << "no column of language " << slot;
    // The view and the main window are made active before the grid takes the focus, because Qt
    // reports a focus widget only within an active window.
    ActivateView(VIEW_LANGUAGE_LIBRARY, 0, TRUE);
    QApplication::setActiveWindow(WidgetOf(GetMainFrame()));
    grid.SelectCell(row, column);
    grid.SetFocus();
    PumpWindowMessages();
    SendDisplayKey(WidgetOf(&grid), Qt::Key_F2);
    PumpWindowMessages();
    ASSERT_NE(grid.GetEditor(), nullptr);
    // The keys go to the widget that really has the focus, as a user's would.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // The editor opens with its whole text selected.
    SendDisplayKey(editor, append ? Qt::Key_End : Qt::Key_Backspace);
    // With "Pump" in the cell and "s" typed, append gives "Pumps", otherwise the cell holds just
    // "s".
    TypeDisplayText(editor, typed);
    SendDisplayKey(editor, Qt::Key_Return);
    PumpWindowMessages();
    // The editor being gone shows that Return ended the edit.
    ASSERT_EQ(grid.GetEditor(), nullptr);
}
