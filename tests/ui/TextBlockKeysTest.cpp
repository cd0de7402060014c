// The text block editor typed into as a display delivers the keys, each
// with its text (Backspace "\b", Delete "\x7f", Return "\r").
#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewText.h"
#include "ui/editors/TextBlockEditor.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextBlockKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDriver(drivers_.Dir());
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_);
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
    }
    void TearDown() override { InvalidateDriverCache(); }

    CViewText* Open(unsigned no)
    {
        EXPECT_TRUE(OpenTextBlockView(no));
        PumpWindowMessages();
        return dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, int(no)));
    }
    static std::string Row(CViewText* view, unsigned row)
    {
        char text[400];
        auto* block = static_cast<DTextBlock*>(view->GetBlock());
        return block->GetRowText(row, 0, 200, text, int(sizeof text)) ? text : "";
    }
    static void Click(CViewText* view, int row, int col)
    {
        const CPoint at = view->CellToPoint(row, col);
        QTest::mouseClick(WidgetOf(view), Qt::LeftButton, Qt::NoModifier, QPoint(at.x + 2, at.y + 2));
        PumpWindowMessages();
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-text-keys-drivers"};
    ScratchFolder folder_{"pnf-text-keys"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// Each step from the caret the one before left, or from a click on a
// cell; the row as the user then sees it. Block "Settings" holds "High
// level:" at column 0 and a numeric field of five places at column 12;
// its German "Grenzwert:" keeps ten cells of the row, which a deletion in
// English leaves to it.
TEST_F(TextBlockKeysTest, BackspaceAndDeleteTakeWhatIsAtTheCaretAndTheFileHoldsWhatWasTyped)
{
    CViewText* view = Open(20);
    ASSERT_NE(view, nullptr);
    QWidget* w = WidgetOf(view);
    struct Step {
        const char* what;
        int row, col; // -1: where the caret is
        std::vector<int> keys;
        const char* typed;
        const char* row0;
    };
    // The row copied first (Shift+End, Ctrl+C) and pasted on row 2
    // (Ctrl+V) at the end, for a second field.
    Click(view, 0, 0);
    SendDisplayKey(w, Qt::Key_End, Qt::ShiftModifier);
    SendDisplayKey(w, Qt::Key_C, Qt::ControlModifier);
    const Step steps[] = {
        {"Backspace at the start", 0, 0, {Qt::Key_Backspace}, "", "High level: #----"},
        {"Delete at the start", -1, -1, {Qt::Key_Delete}, "", "igh level: #----"},
        {"Backspace inside", 0, 4, {Qt::Key_Backspace}, "", "ighlevel:  #----"},
        {"Delete inside", -1, -1, {Qt::Key_Delete}, "", "ighevel:   #----"},
        {"Delete within the German text's room", 0, 8, {Qt::Key_Delete}, "", "ighevel:   #----"},
        {"Delete at the end", -1, -1, {Qt::Key_End, Qt::Key_Delete}, "", "ighevel:   #----"},
        {"Backspace behind the field", -1, -1, {Qt::Key_Backspace}, "", "ighevel:"},
        {"Backspace at the end, typing", -1, -1, {Qt::Key_Backspace}, "X", "ighevel:  X"},
        {"Backspace at the start of a row", 1, 0, {Qt::Key_Backspace}, "", "ighevel:  X"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.row >= 0)
            Click(view, step.row, step.col);
        for (int key : step.keys)
            SendDisplayKey(w, key);
        TypeDisplayText(w, step.typed);
        EXPECT_EQ(Row(view, 0), step.row0) << view->GetCaretPositionText().c_str();
    }
    EXPECT_EQ(view->GetCaretPositionText(), CString("1, 12")) << "behind the row before";
    Click(view, 2, 0);
    SendDisplayKey(w, Qt::Key_V, Qt::ControlModifier);
    const std::string pasted = Row(view, 2);
    ASSERT_EQ(pasted.substr(11), " #----") << pasted;
    Click(view, 2, 14);
    SendDisplayKey(w, Qt::Key_Delete);
    EXPECT_EQ(Row(view, 2), pasted.substr(0, pasted.find_last_not_of(' ', 10) + 1)) << "Delete on the field";
    EXPECT_EQ(Row(view, 1), "");

    // Ctrl+S: the file holds the texts as typed, and none of the control
    // characters of the keys.
    SendDisplayKey(w, Qt::Key_S, Qt::ControlModifier);
    PumpWindowMessages();
    EXPECT_FALSE(doc_->IsModified());
    const std::string saved = ScratchFolder::Slurp(file_.string());
    EXPECT_NE(saved.find("Text=ighevel:  X\n"), std::string::npos);
    EXPECT_NE(saved.find("Text=Grenzwert:\n"), std::string::npos) << "the German as it was";
    for (char control : {'\x7F', '\b', '\x03', '\x13', '\x16'})
        EXPECT_EQ(saved.find(control), std::string::npos) << int(control);
}

// In a project of two languages a line break moves the rest of the row
// one row down, and the caret with it to the row's start.
TEST_F(TextBlockKeysTest, ReturnInATwoLanguageBlockMovesTheRestOfTheRowDownAndTheCaretWithIt)
{
    CViewText* view = Open(20);
    ASSERT_NE(view, nullptr);
    QWidget* w = WidgetOf(view);
    Click(view, 0, 0);
    SendDisplayKey(w, Qt::Key_End);
    SendDisplayKey(w, Qt::Key_Return);
    EXPECT_EQ(view->GetCaretPositionText(), CString("2, 1"));
    TypeDisplayText(w, "Pump");
    EXPECT_EQ(Row(view, 1), "Pump");
    EXPECT_EQ(Row(view, 2), "");

    // Before the field: the field and the rows below move down.
    Click(view, 0, 12);
    SendDisplayKey(w, Qt::Key_Return);
    EXPECT_EQ(view->GetCaretPositionText(), CString("2, 1"));
    EXPECT_EQ(Row(view, 0), "High level:");
    EXPECT_EQ(Row(view, 1), "#----");
    EXPECT_EQ(Row(view, 2), "Pump");
}

// Tab, Escape, Ctrl with a letter and Ctrl+Backspace type no character;
// a letter that the terminal's code page lacks is refused with a word.
TEST_F(TextBlockKeysTest, TheOtherControlKeysTypeNothingAndALetterThePageLacksIsRefused)
{
    CViewText* view = Open(20);
    ASSERT_NE(view, nullptr);
    QWidget* w = WidgetOf(view);
    Click(view, 0, 0);
    SendDisplayKey(w, Qt::Key_Tab);
    SendDisplayKey(w, Qt::Key_Escape);
    SendDisplayKey(w, Qt::Key_Backspace, Qt::ControlModifier);
    SendDisplayKey(w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Row(view, 0), "High level: #----");

    TypeDisplayText(w, QString::fromUtf8("ä"));
    EXPECT_EQ(Row(view, 0), "\x84High level: #----") << "in the terminal's page 850";
    const unsigned long beeps = GetMessageBeepCount();
    for (const char* lacking : {"€", "д"}) {
        SCOPED_TRACE(lacking);
        TypeDisplayText(w, QString::fromUtf8(lacking));
        EXPECT_EQ(Row(view, 0), "\x84High level: #----");
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(lacking))) << QToolTip::text().toStdString();
    }
    EXPECT_EQ(GetMessageBeepCount(), beeps + 2);
    QToolTip::hideText();
}
