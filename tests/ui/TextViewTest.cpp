// The text block view as the user reaches it: a text block opened from the
// block list, a line typed, an object made through the Object menu, copied
// and pasted in the program's format and as plain text, saved and opened
// again; the title, the status bar and the zoom.
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The sheet of a new analog numeric: four positions, OK.
int TextViewTestSheet(const char*, DBase* object, int)
{
    if (auto* number = dynamic_cast<DTxAnaNumeric*>(object))
        number->m_Positions.SetValue(4);
    return 1;
}

class TextViewTest : public ::testing::Test {
protected:
    TextViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        DBlock* block = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(3, 0);
        block->m_Name.FromString("Intro");
        previousRunner_ = SetObjectSheetRunner(&TextViewTestSheet);
    }
    void TearDown() override { SetObjectSheetRunner(previousRunner_); }

    CViewText* OpenFromBlockList(unsigned no)
    {
        auto* list = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        EXPECT_NE(list, nullptr);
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
        return dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, int(no)));
    }
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    bool Enabled(CViewText* view, UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, true);
        return ui.m_enabled;
    }
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[400];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    ObjectSheetRunner previousRunner_ = nullptr;
};

} // namespace

TEST_F(TextViewTest, AUserTypesMakesAnObjectCopiesPastesAndSavesABlock)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTitleText(), CString("Text 3 - Intro"));
    EXPECT_EQ(view->GetCaretPositionText(), CString("1, 1"));
    QWidget* w = WidgetOf(view);

    // A line typed; '#' marks dynamic fields on a text display and is
    // refused.
    QTest::keyClicks(w, "Hi#t ");
    EXPECT_EQ(Row(view, 0), "Hit");
    EXPECT_EQ(view->GetCaretPositionText(), CString("1, 5"));

    // Object > Analog numeric through its sheet.
    ASSERT_TRUE(Enabled(view, 30021));
    Command(30021);
    EXPECT_EQ(Row(view, 0), "Hit #---");
    auto* block = static_cast<DTextBlock*>(view->GetBlock());
    EXPECT_EQ(block->CountDynamicObjects(), 1);

    // The row selected with Shift+Home, copied: the program's payload and
    // the text; pasted on the next row.
    QTest::keyClick(w, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(Enabled(view, 57634));
    Command(57634);
    std::vector<uint8_t> text = GetClipboardBytes(CF_TEXT);
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Hit #---\r\n") + '\0');
    view->GetEditor().MoveCaret(1, 0, 0);
    Command(57637);
    EXPECT_EQ(Row(view, 1), "Hit #---");
    EXPECT_EQ(block->CountDynamicObjects(), 2);

    // Plain text: CR LF is one line break, what the display cannot show a
    // '?'.
    SetClipboardText("a#b\r\ncd");
    view->GetEditor().MoveCaret(3, 0, 0);
    Command(57637);
    EXPECT_EQ(Row(view, 3), "a?b");
    EXPECT_EQ(Row(view, 4), "cd");

    // File > Save, closed and opened again.
    const std::string path = (run_.Folder() / "intro.zpa").string();
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    Command(ID_FILE_SAVE);
    doc_->OnCloseDocument();
    PumpWindowMessages();
    auto* again = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(OpenTextBlockView(3));
    auto* reopened = dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 3));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Row(reopened, 0), "Hit #---");
    EXPECT_EQ(static_cast<DTextBlock*>(reopened->GetBlock())->CountDynamicObjects(), 2);
}

TEST_F(TextViewTest, ZoomStopsAtItsEndsAndPastedTextIsCutInStrings)
{
    CViewText* view = OpenFromBlockList(3);
    ASSERT_NE(view, nullptr);
    view->SetZoom(8);
    EXPECT_FALSE(Enabled(view, 30061));
    EXPECT_TRUE(Enabled(view, 30062));
    view->SetZoom(1);
    EXPECT_FALSE(Enabled(view, 30062));
    EXPECT_TRUE(Enabled(view, 30061));

    // 450 characters without breaks go in whole, in strings the block
    // keeps within its longest string.
    const std::string text(450, 'x');
    ASSERT_TRUE(view->PasteText(text.c_str()));
    int total = 0;
    POSITION p = nullptr;
    DBlock* block = view->GetBlock();
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p))
        if (auto* s = dynamic_cast<DTxStaticString*>(child)) {
            EXPECT_LE(s->GetText().GetLength(), DTextBlock::kLongestString);
            total += s->GetText().GetLength();
        }
    EXPECT_EQ(total, 450);
}
