// A translator's edit in one language leaves the other languages as they
// were written: a text block string emptied in one language, a string
// typed over in the text block editor, a row pasted behind a string, an
// undo in the graphic editor after a translation, a paste of a text
// changed since it was copied, a cut pasted after the project was closed
// and opened again, an Update that changes nothing. The fixture is the
// sample with its texts in English and German.
#include "drivers/ui/CDiaNamefileSeparator.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PropertySheet.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTimeChannel.h"
#include "project/LanguageDialogs.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PlantTexts.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/editors/CViewText.h"
#include "ui/editors/TextBlockEditor.h"
#include "ui/framework/CYesAllNoDlg.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellLanguageDialogs.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CTableFormView.h"
#include "ui/views/CViewTimeCh.h"
#include "ui/views/LanguageDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using TranslationsKeptTexts = std::vector<TwoLanguageText>;

// The static strings of a text block in reading order, in both languages.
TranslationsKeptTexts translationsKeptStrings(DProject* project, DBlock* block)
{
    TranslationsKeptTexts texts;
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p))
        if (auto* line = dynamic_cast<DTxStaticString*>(child))
            texts.push_back(TwoLanguagesOf(project, line->m_Text));
    return texts;
}

// The first static string of a text block (null when it has none).
DTxStaticString* translationsKeptFirstString(DBlock* block)
{
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p))
        if (auto* line = dynamic_cast<DTxStaticString*>(child))
            return line;
    return nullptr;
}

// The static texts of a graphic block front to back, in both languages,
// and their entries.
TranslationsKeptTexts translationsKeptGraphicTexts(DProject* project, DBlock* block)
{
    TranslationsKeptTexts texts;
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p))
        if (auto* text = dynamic_cast<DGrStaticText*>(child))
            texts.push_back(TwoLanguagesOf(project, text->m_Text));
    return texts;
}

std::vector<uint32_t> translationsKeptGraphicIndexes(DBlock* block)
{
    std::vector<uint32_t> indexes;
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p))
        if (auto* text = dynamic_cast<DGrStaticText*>(child))
            indexes.push_back(text->m_Text.GetLibIndex());
    return indexes;
}

// A saved file without the dates of its changes.
std::string translationsKeptWithoutDates(const std::string& file)
{
    std::string kept;
    size_t at = 0;
    while (at < file.size()) {
        size_t end = file.find('\n', at);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(at, end - at);
        if (line.find("ModTime=") == std::string::npos)
            kept += line;
        at = end;
    }
    return kept;
}

const TwoLanguageText kHighLevel{"High level:", "Grenzwert:"};
const TwoLanguageText kTitle{"Tank plant", "Tankanlage"};
const TwoLanguageText kLevel{"Level", "Fuellstand"};
const TwoLanguageText kPumps{"Pumps", "Pumpen"};
const TwoLanguageText kSpeed{"Speed", "Drehzahl"};

class TranslationsKeptTest : public PlantTextsTest {
protected:
    TranslationsKeptTexts Strings(unsigned no) { return translationsKeptStrings(Project(), Block(no)); }
    TranslationsKeptTexts GraphicTexts(unsigned no) { return translationsKeptGraphicTexts(Project(), Block(no)); }
    // The column of the analog field on Settings' first row.
    unsigned FieldColumn()
    {
        POSITION p;
        for (DBase* child = Block(20)->GetFirst(p); child; child = Block(20)->GetNext(p))
            if (auto* field = dynamic_cast<DTxAnaNumeric*>(child); field && field->GetRow() == 0)
                return field->GetCol();
        return 0;
    }
    // Row and column of Settings' analog field.
    std::pair<unsigned, unsigned> FieldPlace()
    {
        POSITION p;
        for (DBase* child = Block(20)->GetFirst(p); child; child = Block(20)->GetNext(p))
            if (auto* field = dynamic_cast<DTxAnaNumeric*>(child))
                return {field->GetRow(), field->GetCol()};
        return {~0u, ~0u};
    }
    // The entry of "High level:", the string of the text block Settings.
    uint32_t HighLevelEntry()
    {
        DTxStaticString* line = translationsKeptFirstString(Block(20));
        return line ? line->m_Text.GetLibIndex() : 0;
    }
};

} // namespace

// Block 20's string cleared in one language in the languages view: a
// switch to the other language and back, a save and a load keep the
// string with the other language's text; the file holds both.
TEST_F(TranslationsKeptTest, AStringEmptyInOneLanguageStaysWithTheOther)
{
    struct Case {
        int cleared;
        TwoLanguageText left;
    };
    for (const Case& c : {Case{1, {"High level:", ""}}, Case{0, {"", "Grenzwert:"}}}) {
        SCOPED_TRACE(c.cleared ? "German cleared" : "English cleared");
        Load();
        const uint32_t entry = HighLevelEntry();
        ASSERT_NE(entry, 0u);
        EditLanguageCell(entry, c.cleared, "");
        ASSERT_EQ(Strings(20), TranslationsKeptTexts{c.left});
        ChooseToolbarLanguage("German");
        ChooseToolbarLanguage("English");
        EXPECT_EQ(Strings(20), TranslationsKeptTexts{c.left}) << "after a language switch";
        SaveAndReopen();
        EXPECT_EQ(Strings(20), TranslationsKeptTexts{c.left}) << "after a save and a load";
        ChooseToolbarLanguage("German");
        EXPECT_EQ(Strings(20), TranslationsKeptTexts{c.left});
        EXPECT_NE(SavedFile().find(c.cleared ? "Text=High level:" : "Text=Grenzwert:"), std::string::npos);
    }
}

// With "Reuse index", a copy of Settings made in the Block Manager shares
// the string's entry; its German emptied: after a save and a load both
// blocks keep the string, with its English text.
TEST_F(TranslationsKeptTest, AStringEmptiedInABlockSharingItsEntryStaysInTheOther)
{
    ReuseIndex(true);
    CViewBlockList* list = BlockManager({20});
    ASSERT_NE(list, nullptr);
    PressCtrlKeyIn(list, Qt::Key_C);
    dialogs_.Expect(CDiaBlockChange::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, "21"); });
    PressCtrlKeyIn(list, Qt::Key_V);
    ASSERT_EQ(HighLevelEntry(), translationsKeptFirstString(Block(21))->m_Text.GetLibIndex());
    EditLanguageCell(HighLevelEntry(), 1, "");
    ChooseToolbarLanguage("German");
    const TranslationsKeptTexts left{TwoLanguageText("High level:", "")};
    EXPECT_EQ(Strings(20), left);
    EXPECT_EQ(Strings(21), left);
    SaveAndReopen();
    EXPECT_EQ(Strings(20), left);
    EXPECT_EQ(Strings(21), left);
}

// In German, a string selected and typed over: its German text is what
// was typed, its English text stays; for the string the file brought
// (selected in part and whole, typed over with a text whose blank falls
// where the German ends) and for one typed in English in this run and
// saved. The field behind the string moves only when the German outgrows
// the English.
TEST_F(TranslationsKeptTest, TypingOverAStringChangesTheCurrentLanguageOnly)
{
    CViewText* view = OpenText(20);
    ASSERT_NE(view, nullptr);
    QWidget* keys = WidgetOf(view);
    view->GetEditor().MoveCaret(2, 0, 0);
    TypeDisplayText(keys, "Valve EN");
    PumpWindowMessages();
    Save();
    ChooseToolbarLanguage("German");
    ASSERT_EQ(Strings(20), TranslationsKeptTexts({kHighLevel, {"Valve EN", "Valve EN"}}));

    // "Grenz" selected with Shift and the arrow key, then the whole
    // string, each typed over.
    view->GetEditor().MoveCaret(0, 0, 0);
    for (int i = 0; i < 5; ++i)
        SendDisplayKey(keys, Qt::Key_Right, Qt::ShiftModifier);
    TypeDisplayText(keys, "Max");
    PumpWindowMessages();
    EXPECT_EQ(Strings(20).front(), TwoLanguageText("High level:", "Maxwert:"));
    EXPECT_EQ(FieldColumn(), 12u) << "the field behind the English text stays";
    // The row as the user selects it: Home, Shift+End.
    view->GetEditor().MoveCaret(2, 3, 0);
    SendDisplayKey(keys, Qt::Key_Home);
    SendDisplayKey(keys, Qt::Key_End, Qt::ShiftModifier);
    TypeDisplayText(keys, "Ventil DE");
    PumpWindowMessages();
    // A blank typed where the German ends, short of the English: the word
    // after it stays apart.
    view->GetEditor().MoveCaret(0, 0, 0);
    for (size_t i = 0; i < kHighLevel.first.size(); ++i)
        SendDisplayKey(keys, Qt::Key_Right, Qt::ShiftModifier);
    TypeDisplayText(keys, "Grenzwert: neu");
    PumpWindowMessages();
    const TranslationsKeptTexts typed{{"High level:", "Grenzwert: neu"}, {"Valve EN", "Ventil DE"}};
    EXPECT_EQ(Strings(20), typed);
    EXPECT_EQ(FieldColumn(), 15u) << "the field moved behind the longer German text";
    SaveAndReopen();
    EXPECT_EQ(Strings(20), typed);
}

// In English, characters of "High level:" deleted with Backspace and
// Delete as the display delivers them: the field behind the string comes
// back only as far as the German "Grenzwert:" leaves room, in the editor
// and in the file, and the German stays as it was.
TEST_F(TranslationsKeptTest, DeletingInOneLanguageLeavesTheOthersRoom)
{
    CViewText* view = OpenText(20);
    ASSERT_NE(view, nullptr);
    QWidget* keys = WidgetOf(view);
    ASSERT_EQ(FieldColumn(), 12u);
    struct Step {
        const char* what;
        unsigned col; // the caret's column on row 0
        int key;
        const char* english;
        unsigned field;
    };
    const Step steps[] = {
        {"Delete at the start: the English still the longer", 0, Qt::Key_Delete, "igh level:", 11},
        {"Backspace inside: as long as the German", 3, Qt::Key_Backspace, "ig level:", 11},
        {"Backspace inside: shorter than the German", 2, Qt::Key_Backspace, "i level:", 11},
        {"Delete at the start", 0, Qt::Key_Delete, " level:", 11},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        view->GetEditor().MoveCaret(0, int(step.col), 0);
        SendDisplayKey(keys, step.key);
        PumpWindowMessages();
        EXPECT_EQ(Strings(20).front(), TwoLanguageText(step.english, kHighLevel.second));
        EXPECT_EQ(FieldColumn(), step.field);
    }
    SaveAndReopen();
    EXPECT_EQ(Strings(20).front(), TwoLanguageText(" level:", kHighLevel.second));
    EXPECT_EQ(FieldColumn(), 11u) << "behind the German text, as saved";
}

// In German, the whole of "Grenzwert:" taken as a translator does to
// retype it: ten Backspaces behind it, or its ten cells selected and
// Delete, Return or Ctrl+X. The string stays with its English, in the
// block, in English and after a save and a load; the field behind it
// keeps its column (Return takes the rest of the row down).
TEST_F(TranslationsKeptTest, DeletingOneLanguagesWholeTextKeepsTheOthers)
{
    struct Case {
        const char* what;
        bool select;
        int key;
        int modifiers;
        unsigned row; // the row of the string and the field after
    };
    const Case cases[] = {
        {"Backspace ten times", false, Qt::Key_Backspace, 0, 0},
        {"selected, Delete", true, Qt::Key_Delete, 0, 0},
        {"selected, Return", true, Qt::Key_Return, 0, 1},
        {"selected, Ctrl+X", true, Qt::Key_X, Qt::ControlModifier, 0},
    };
    const TranslationsKeptTexts left{{kHighLevel.first, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        ChooseToolbarLanguage("German");
        CViewText* view = OpenText(20);
        ASSERT_NE(view, nullptr);
        QWidget* keys = WidgetOf(view);
        const int german = int(kHighLevel.second.size());
        view->GetEditor().MoveCaret(0, c.select ? 0 : german, 0);
        for (int i = 0; i < german; ++i)
            SendDisplayKey(keys, c.select ? Qt::Key_Right : Qt::Key_Backspace, c.select ? Qt::ShiftModifier : 0);
        if (c.select)
            SendDisplayKey(keys, c.key, c.modifiers);
        PumpWindowMessages();
        auto placed = [&](const char* when) {
            EXPECT_EQ(Strings(20), left) << when;
            const DTxStaticString* line = translationsKeptFirstString(Block(20));
            EXPECT_EQ(line ? line->GetRow() : ~0u, c.row) << when;
            EXPECT_EQ(FieldPlace(), std::make_pair(c.row, 12u)) << when;
        };
        placed("in German");
        ChooseToolbarLanguage("English");
        placed("in English");
        SaveAndReopen();
        placed("after a save and a load");
    }
}

// In German, "Grenzwert:" taken whole (ten Backspaces behind it, or its
// cells selected and Delete) and a new word typed in its place, in insert
// and in overwrite mode: the string's German is what was typed and its
// English stays, in the editor and after a save and a load, where the file
// holds the one entry with both texts; the field behind moves only by what
// the German outgrows the English.
TEST_F(TranslationsKeptTest, RetypingOneLanguagesWholeTextGoesIntoThatLanguage)
{
    struct Case {
        const char* what;
        bool select;
        bool overwrite;
        std::string typed;
        unsigned field; // its column after
    };
    const Case cases[] = {
        {"Backspace ten times", false, false, "Schwelle:", 12},
        {"selected, Delete; longer than the English", true, false, "Schwellenwert:", 15},
        {"Backspace ten times, overwrite mode", false, true, "Schwelle:", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        ChooseToolbarLanguage("German");
        CViewText* view = OpenText(20);
        ASSERT_NE(view, nullptr);
        QWidget* keys = WidgetOf(view);
        const uint32_t entry = HighLevelEntry();
        const int german = int(kHighLevel.second.size());
        view->GetEditor().MoveCaret(0, c.select ? 0 : german, 0);
        for (int i = 0; i < german; ++i)
            SendDisplayKey(keys, c.select ? Qt::Key_Right : Qt::Key_Backspace, c.select ? Qt::ShiftModifier : 0);
        if (c.select)
            SendDisplayKey(keys, Qt::Key_Delete);
        if (c.overwrite)
            SendDisplayKey(keys, Qt::Key_Insert);
        TypeDisplayText(keys, c.typed.c_str());
        PumpWindowMessages();
        const TranslationsKeptTexts retyped{{kHighLevel.first, c.typed}};
        auto placed = [&](const char* when) {
            EXPECT_EQ(Strings(20), retyped) << when;
            EXPECT_EQ(HighLevelEntry(), entry) << when;
            EXPECT_EQ(FieldPlace(), std::make_pair(0u, c.field)) << when;
        };
        placed("in German");
        EXPECT_EQ(std::make_pair(view->GetEditor().GetCaretRow(), view->GetEditor().GetCaretCol()),
                  std::make_pair(0, int(c.typed.size())))
            << "the caret behind what was typed";
        ChooseToolbarLanguage("English");
        placed("in English");
        SaveAndReopen();
        placed("after a save and a load");
        const std::string file = SavedFile();
        for (const std::string& text : {kHighLevel.first, c.typed}) {
            const std::string line =
                "No=" + std::to_string(entry) + "\n            UniCode=FALSE\n            Text=" + text;
            EXPECT_NE(file.find(line), std::string::npos) << text;
            EXPECT_EQ(file.find("Text=" + text), file.rfind("Text=" + text)) << text << " saved once";
        }
    }

    // Typed at the first cell of the string while its German is there, a
    // word stands before it in every language.
    Load();
    ChooseToolbarLanguage("German");
    CViewText* view = OpenText(20);
    ASSERT_NE(view, nullptr);
    view->GetEditor().MoveCaret(0, 0, 0);
    TypeDisplayText(WidgetOf(view), "Neu");
    PumpWindowMessages();
    EXPECT_EQ(Strings(20), TranslationsKeptTexts({{"Neu", "Neu"}, kHighLevel}));
}

// A character typed alone on Settings' third row, its German changed in
// the languages view; in German, Insert and a blank typed over it: the
// character stays with its English, also after a save and a load.
TEST_F(TranslationsKeptTest, ABlankTypedOverACharacterInOneLanguageKeepsTheOthers)
{
    CViewText* view = OpenText(20);
    ASSERT_NE(view, nullptr);
    QWidget* keys = WidgetOf(view);
    view->GetEditor().MoveCaret(2, 20, 0);
    TypeDisplayText(keys, "X");
    PumpWindowMessages();
    auto character = [&]() -> DTxStaticChar* {
        POSITION p;
        for (DBase* child = Block(20)->GetFirst(p); child; child = Block(20)->GetNext(p))
            if (auto* c = dynamic_cast<DTxStaticChar*>(child); c && c->GetRow() == 2)
                return c;
        return nullptr;
    };
    ASSERT_NE(character(), nullptr);
    EditLanguageCell(character()->m_Text.GetLibIndex(), 1, "Y");
    ChooseToolbarLanguage("German");
    ActivateView(VIEW_TEXT_EDITOR, 20, TRUE);
    view->GetEditor().MoveCaret(2, 20, 0);
    SendDisplayKey(keys, Qt::Key_Insert);
    TypeDisplayText(keys, " ");
    PumpWindowMessages();
    ASSERT_NE(character(), nullptr);
    EXPECT_EQ(TwoLanguagesOf(Project(), character()->m_Text), TwoLanguageText("X", " "));
    SaveAndReopen();
    ASSERT_NE(character(), nullptr);
    EXPECT_EQ(TwoLanguagesOf(Project(), character()->m_Text), TwoLanguageText("X", " "));
}

// Settings' last row ends in a string "Tank" typed in this run; "High
// level:" copied and pasted right behind it (Ctrl+End): each string keeps
// its texts in both languages, in English and in German.
TEST_F(TranslationsKeptTest, ARowPastedBehindAStringKeepsEveryLanguage)
{
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        Load();
        ChooseToolbarLanguage(language);
        CViewText* view = OpenText(20);
        ASSERT_NE(view, nullptr);
        QWidget* keys = WidgetOf(view);
        view->GetEditor().MoveCaret(1, 0, 0);
        TypeDisplayText(keys, "Tank");
        view->GetEditor().MoveCaret(0, 0, 0);
        for (size_t i = 0; i < kHighLevel.first.size(); ++i)
            SendDisplayKey(keys, Qt::Key_Right, Qt::ShiftModifier);
        PressCtrlKeyIn(view, Qt::Key_C);
        SendDisplayKey(keys, Qt::Key_End, Qt::ControlModifier);
        PressCtrlKeyIn(view, Qt::Key_V);
        const TranslationsKeptTexts pasted{kHighLevel, {"Tank", "Tank"}, kHighLevel};
        EXPECT_EQ(Strings(20), pasted);
        SaveAndReopen();
        EXPECT_EQ(Strings(20), pasted);
        CloseView(OpenText(20));
    }
}

// The title of Main copied, then changed in both languages in the
// languages view, then pasted: the copy is the title as it was copied,
// with "Reuse index" on and off; the original keeps its new texts.
TEST_F(TranslationsKeptTest, APasteIsTheTextAsItWasCopied)
{
    const TwoLanguageText changed{"Tank farm", "Tanklager"};
    for (const bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "Reuse index on" : "Reuse index off");
        Load();
        ReuseIndex(reuse);
        CViewGraph* main = OpenGraphic(0);
        ASSERT_NE(main, nullptr);
        const uint32_t title = translationsKeptGraphicIndexes(Block(0)).front();
        DragTerminalPoints(main, 10, 6, 10, 6);
        PressCtrlKeyIn(main, Qt::Key_C);
        EditLanguageCell(title, 0, changed.first.c_str());
        EditLanguageCell(title, 1, changed.second.c_str());
        ActivateView(VIEW_GRAPHIC_EDITOR, 0, TRUE);
        PressCtrlKeyIn(main, Qt::Key_V);
        EXPECT_EQ(GraphicTexts(0), TranslationsKeptTexts({kTitle, changed, kLevel}));
        SaveAndReopen();
        EXPECT_EQ(GraphicTexts(0), TranslationsKeptTexts({kTitle, changed, kLevel}));
    }
}

// The title cut in German, the project saved, closed and opened again
// from its file, the cut pasted into Pumps: the paste holds the title in
// both languages. Pasted into another project (another file), it holds
// the German text it was cut with.
TEST_F(TranslationsKeptTest, ACutPastedAfterTheFileWasOpenedAgainKeepsEveryLanguage)
{
    ChooseToolbarLanguage("German");
    CViewGraph* main = OpenGraphic(0);
    ASSERT_NE(main, nullptr);
    DragTerminalPoints(main, 10, 6, 10, 6);
    PressCtrlKeyIn(main, Qt::Key_X);
    ASSERT_EQ(GraphicTexts(0), TranslationsKeptTexts{kLevel});
    SaveAndReopen();
    CViewGraph* pumps = OpenGraphic(10);
    ASSERT_NE(pumps, nullptr);
    PressCtrlKeyIn(pumps, Qt::Key_V);
    EXPECT_EQ(GraphicTexts(10), TranslationsKeptTexts({kTitle, kPumps, kSpeed}));
    SaveAndReopen();
    EXPECT_EQ(GraphicTexts(10), TranslationsKeptTexts({kTitle, kPumps, kSpeed}));

    Close();
    file_ = folder_.Dir() / "other.zpa";
    Load();
    pumps = OpenGraphic(10);
    ASSERT_NE(pumps, nullptr);
    PressCtrlKeyIn(pumps, Qt::Key_V);
    EXPECT_EQ(GraphicTexts(10), TranslationsKeptTexts({{"Tankanlage", "Tankanlage"}, kPumps, kSpeed}));
}

// The texts at the end of a payload damaged (cut short, their length
// beyond the payload, their mark gone): the objects paste as before, the
// copy holding the title's texts, and nothing is said.
TEST_F(TranslationsKeptTest, APayloadWhoseTextsAreDamagedPastesItsObjects)
{
    CViewGraph* main = OpenGraphic(0);
    ASSERT_NE(main, nullptr);
    DragTerminalPoints(main, 10, 6, 10, 6);
    PressCtrlKeyIn(main, Qt::Key_C);
    const std::vector<uint8_t> good = GetClipboardBytes(GetObjectClipboardFormat());
    ASSERT_GT(good.size(), 16u);
    std::vector<std::vector<uint8_t>> damaged(3, good);
    damaged[0].erase(damaged[0].end() - 12, damaged[0].end() - 8); // the texts cut short
    damaged[1][damaged[1].size() - 6] = 0x7F;                      // their length
    damaged[2].resize(good.size() - 4);                            // the mark
    for (const std::vector<uint8_t>& bytes : damaged) {
        ASSERT_TRUE(SetClipboardBytes(GetObjectClipboardFormat(), bytes));
        PressCtrlKeyIn(main, Qt::Key_V);
        EXPECT_EQ(GraphicTexts(0).front(), kTitle);
        EXPECT_EQ(user_.NewTexts(), "");
    }
    EXPECT_EQ(GraphicTexts(0).size(), 5u);
}

// In Main, the title dragged, then its German written in the languages
// view, then Ctrl+Z in the editor: the move is undone and the German
// stays. The title's English changed in its sheet, its German written
// after, Ctrl+Z: the English goes back, the German stays.
TEST_F(TranslationsKeptTest, UndoInTheGraphicEditorKeepsATranslationMadeSince)
{
    CViewGraph* main = OpenGraphic(0);
    ASSERT_NE(main, nullptr);
    const uint32_t title = translationsKeptGraphicIndexes(Block(0)).front();
    auto place = [&] {
        POSITION p;
        DRect r;
        if (auto* text = dynamic_cast<DGrStaticText*>(Block(0)->GetFirst(p)))
            text->GetRect(r);
        return std::make_pair(r.left, r.top);
    };
    const auto before = place();
    DragTerminalPoints(main, 10, 6, 30, 26);
    ASSERT_NE(place(), before);
    EditLanguageCell(title, 1, "Tankanlage Nord");
    ActivateView(VIEW_GRAPHIC_EDITOR, 0, TRUE);
    PressCtrlKeyIn(main, Qt::Key_Z);
    EXPECT_EQ(place(), before);
    EXPECT_EQ(GraphicTexts(0).front(), TwoLanguageText("Tank plant", "Tankanlage Nord"));

    dialogs_.Expect(0, IDOK, [](CDialog& d) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&d);
        ASSERT_TRUE(sheet && sheet->SetActivePage(0));
        TypeInto(sheet->GetPage(0), 296, "Tank farm");
    });
    DoubleClickTerminalPoint(main, 10, 6);
    PumpWindowMessages();
    ASSERT_EQ(GraphicTexts(0).front(), TwoLanguageText("Tank farm", "Tankanlage Nord"));
    EditLanguageCell(title, 1, "Tanklager");
    ActivateView(VIEW_GRAPHIC_EDITOR, 0, TRUE);
    PressCtrlKeyIn(main, Qt::Key_Z);
    EXPECT_EQ(GraphicTexts(0).front(), TwoLanguageText("Tank plant", "Tanklager"));
    SaveAndReopen();
    EXPECT_EQ(GraphicTexts(0).front(), TwoLanguageText("Tank plant", "Tanklager"));
}

// Settings' string exported, the file's row of it made to lack its German
// cell, imported: the English is the file's, the German stays. The row cut
// inside its German cell: the import says which line and imports nothing.
TEST_F(TranslationsKeptTest, AnImportedRowWithoutACellKeepsThatLanguage)
{
    InstallShellLanguageDialogs();
    struct Uninstall {
        ~Uninstall() { SetLanguageDialogs(nullptr); }
    } uninstall;
    const std::string path = (folder_.Dir() / "texts.txt").string();
    auto exchange = [&](UINT command, UINT fileDialog) {
        dialogs_.Expect(CUserSystem::IDD, IDOK);
        dialogs_.Expect(fileDialog, IDOK,
                        [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
        dialogs_.Expect(CDiaNamefileSeparator::IDD, IDOK);
        if (command == ID_LANGUAGE_IMPORT)
            dialogs_.Expect(CYesAllNoDlg::IDD, CYesAllNoDlg::IDC_ALL);
        GetMainFrame()->SendMessage(WM_COMMAND, command);
        PumpWindowMessages();
    };
    exchange(ID_LANGUAGE_EXPORT, AFX_IDD_FILESAVE);
    const std::string exported = ScratchFolder::Slurp(path);
    const std::string row = std::to_string(HighLevelEntry()) + "\t\"High level:\"\t\"Grenzwert:\"\t\r\n";
    const size_t at = exported.find(row);
    ASSERT_NE(at, std::string::npos) << exported;

    std::string file = exported;
    ScratchFolder::Spit(path, file.replace(at, row.size(), std::to_string(HighLevelEntry()) + "\t\"Limit:\"\t\r\n"));
    exchange(ID_LANGUAGE_IMPORT, AFX_IDD_FILEOPEN);
    EXPECT_EQ(user_.NewTexts(), "");
    EXPECT_EQ(Strings(20), TranslationsKeptTexts({{"Limit:", "Grenzwert:"}}));

    file = exported;
    ScratchFolder::Spit(path, file.replace(at, row.size(), std::to_string(HighLevelEntry()) + "\t\"Max:\"\t\"Gr\r\n"));
    dialogs_.Expect(CUserSystem::IDD, IDOK);
    dialogs_.Expect(AFX_IDD_FILEOPEN, IDOK,
                    [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    dialogs_.Expect(CDiaNamefileSeparator::IDD, IDOK);
    user_.TolerateMessages();
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_IMPORT);
    PumpWindowMessages();
    const std::string line = std::to_string(std::count(exported.begin(), exported.begin() + long(at), '\n') + 1);
    EXPECT_EQ(user_.NewTexts(), "Nothing was imported: on line " + line +
                                    " of the file, column 3 opens with a quote and has no closing quote.;");
    EXPECT_EQ(Strings(20), TranslationsKeptTexts({{"Limit:", "Grenzwert:"}}));
}

// After a save, a close and an open, a row clicked and updated with
// nothing changed, in each table view: the row keeps its entry, and a save
// writes the file as it was. A change in one language still takes only
// that language.
TEST_F(TranslationsKeptTest, AnUnchangedUpdateAfterAReopenKeepsTheRowsEntry)
{
    SaveAndReopen();
    const std::string saved = SavedFile();
    struct Row {
        const char* what;
        std::vector<std::string> menu;
        int kind;
        int row;
        std::function<const DMultiLangString&(DProject*)> text;
    };
    const Row rows[] = {
        {"time channel",
         {"&Functions", "Time &channels...\tCtrl+T"},
         VIEW_TIME_CHANNELS,
         0,
         [](DProject* p) -> const DMultiLangString& { return p->GetTimeChContainer()->GetAt(0)->m_Text; }},
        {"alarm group",
         {"&Functions", "Alarm &groups..."},
         VIEW_ALARM_GROUPS,
         1,
         [](DProject* p) -> const DMultiLangString& {
             return p->GetAlarmGroupContainer()->GetGroupAt(1)->m_GroupName;
         }},
        {"alarm",
         {"&Functions", "&Alarms...\tCtrl+L"},
         VIEW_ALARMS,
         0,
         [](DProject* p) -> const DMultiLangString& {
             POSITION at;
             return static_cast<DTxStaticString*>(p->GetAlarmContainer()->GetAlarmAt(0)->GetFirst(at))->m_Text;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const uint32_t entry = row.text(Project()).GetLibIndex();
        const TwoLanguageText texts = TwoLanguagesOf(Project(), row.text(Project()));
        PickProjectMenu(row.menu);
        auto* view = dynamic_cast<CTableFormView*>(FindView(row.kind, 0));
        ASSERT_NE(view, nullptr);
        for (int twice = 0; twice < 2; ++twice) {
            view->GetListCtrl()->ClickRow(row.row);
            PumpWindowMessages();
            QTest::mouseClick(FindControl(view, CTableFormView::IDC_UPDATE), Qt::LeftButton);
            PumpWindowMessages();
        }
        EXPECT_EQ(user_.NewTexts(), "");
        EXPECT_EQ(row.text(Project()).GetLibIndex(), entry);
        EXPECT_EQ(TwoLanguagesOf(Project(), row.text(Project())), texts);
        CloseView(view);
    }
    Save();
    EXPECT_TRUE(translationsKeptWithoutDates(SavedFile()) == translationsKeptWithoutDates(saved))
        << "an unchanged Update changed the file";

    PickProjectMenu({"&Functions", "Time &channels...\tCtrl+T"});
    auto* channels = dynamic_cast<CTableFormView*>(FindView(VIEW_TIME_CHANNELS, 0));
    ASSERT_NE(channels, nullptr);
    channels->GetListCtrl()->ClickRow(0);
    PumpWindowMessages();
    TypeInto(channels, CViewTimeCh::IDC_TEXT, "Day shift");
    QTest::mouseClick(FindControl(channels, CTableFormView::IDC_UPDATE), Qt::LeftButton);
    PumpWindowMessages();
    SaveAndReopen();
    EXPECT_EQ(TwoLanguagesOf(Project(), Project()->GetTimeChContainer()->GetAt(0)->m_Text),
              TwoLanguageText("Day shift", "Nachtschicht"));
}

// With German chosen, the alarm view opened, a row clicked and the view
// closed: a save writes the alarms as they were (their own text lines in
// the file's English, unpadded).
TEST_F(TranslationsKeptTest, LookingAtTheAlarmsChangesNothingSaved)
{
    Save();
    const std::string saved = translationsKeptWithoutDates(SavedFile());
    ASSERT_NE(saved.find("Text=Pump 1 fault\n"), std::string::npos);
    ChooseToolbarLanguage("German");
    PickProjectMenu({"&Functions", "&Alarms...\tCtrl+L"});
    auto* view = dynamic_cast<CTableFormView*>(FindView(VIEW_ALARMS, 0));
    ASSERT_NE(view, nullptr);
    view->GetListCtrl()->ClickRow(1);
    PumpWindowMessages();
    CloseView(view);
    ChooseToolbarLanguage("English");
    Save();
    EXPECT_TRUE(translationsKeptWithoutDates(SavedFile()) == saved);
    EXPECT_NE(SavedFile().find("Text=Pump 1 fault\n"), std::string::npos);
}
