// A user's steps on the sample project, drawn at random from a seed: texts
// edited in a graphic object's sheet, in the alarm text field and in a
// text block; objects, text block rows and blocks copied, cut and pasted;
// undo; rows clicked and updated in the time channel, alarm group, alarm
// and message table views; the current language chosen and "Reuse index"
// turned on and off; saves, exports of the transfer file and the project
// test; and a translator's steps: cells of the languages view typed or
// cleared (and typed again), a string of a text block selected and typed
// over, a string's text in one language taken whole (Backspace, or its
// cells selected and Delete or Return), a translation between a graphic
// editor's step and its undo, a text copied, its original changed and the
// copy pasted, a text cut, the project closed and opened again and the cut
// pasted. After every save the file refers to no entry it does not hold,
// holds every text the project shows in every language, and a second save
// writes the same bytes; an undo leaves the project modified, after a save
// too; after a save, an export or the project test that leaves the project
// unmodified changes nothing a save writes but entries that nothing refers
// to; the project opened again shows what it showed.
//
// Beside the program the test keeps a model of the texts: each entry's
// text in each language, as the user typed it. After every step each text
// is checked against it: a step in one language changes that language's
// texts only (and the others of a text typed in this run that no language
// has taken for its own), a cell edit changes its cell to what was typed
// and nothing else, an undo in a graphic editor only what that editor
// changed, a language switch, a save or a check nothing; a paste brings
// what was copied, in every language; an Update of a row leaves the other
// languages of its text. A text that no longer is used, after any step,
// held text only in what the step may change, unless the step took its
// object whole (a cut, an undo).
//
// Each step draws its choices from a generator of its own, seeded by the
// run's seed and the step's number, so that a failing run can be replayed
// with some of its steps left out: PNF_RANDOM_STEPS_ONLY=3,17,40 runs only
// those steps. PNF_RANDOM_STEPS_SEEDS=7,8 runs those seeds in place of the
// usual ones; PNF_RANDOM_STEPS_VERBOSE=1 prints each step as it runs, with
// the texts the project shows after it.
#include "docmodel/ObjectKinds.h"
#include "drivers/DriverManager.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/MenuPick.h"
#include "tests/support/PlantTexts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CDiaSelectObject.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/CViewText.h"
#include "ui/editors/TextBlockEditor.h"
#include "ui/framework/CSymbolNameDlg.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CTableFormView.h"
#include "ui/views/CTextLibraryFormView.h"
#include "ui/views/CViewAlarm.h"
#include "ui/views/CViewAlarmGroup.h"
#include "ui/views/CViewTextLanguageLibrary.h"
#include "ui/views/CViewTextLibrary.h"
#include "ui/views/CViewTextLibraryTable.h"
#include "ui/views/CViewTimeCh.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Steps of each run.
constexpr int kRandomUserStepsCount = 200;

// The seeds: 1 to 4, or those of PNF_RANDOM_STEPS_SEEDS.
std::vector<unsigned> randomUserStepsSeeds()
{
    std::vector<unsigned> seeds;
    if (const char* list = std::getenv("PNF_RANDOM_STEPS_SEEDS")) {
        std::istringstream in(list);
        for (std::string n; std::getline(in, n, ',');)
            seeds.push_back(unsigned(std::strtoul(n.c_str(), nullptr, 10)));
    }
    if (seeds.empty())
        seeds = {1, 2, 3, 4};
    return seeds;
}

// Texts the user types: some are texts the sample holds already, so that
// a reused index finds them.
const char* const kRandomUserStepsWords[] = {"Tank plant",  "Level",  "Valve 2", "Flow",    "Speed",
                                             "Night shift", "Ventil", "Pumps",   "Shift C", "Drain"};

// A step's numbers: one generator for each step of a run.
struct RandomUserStepsDice {
    explicit RandomUserStepsDice(unsigned seed) : rng(seed) {}
    // 0 to n - 1 (0 when n is 0).
    int Below(int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(rng)); }
    bool OneIn(int n) { return Below(n) == 0; }
    const char* Word() { return kRandomUserStepsWords[Below(int(std::size(kRandomUserStepsWords)))]; }
    std::mt19937 rng;
};

// What a saved file holds: the texts of each language table (by the
// table's slot, then the entry's number) and the entries that its objects
// refer to ("=@n" and "=\"@n\"").
struct RandomUserStepsFile {
    std::map<int, std::map<uint32_t, std::string>> languages;
    std::set<uint32_t> references;
};

RandomUserStepsFile randomUserStepsRead(const std::string& text)
{
    RandomUserStepsFile file;
    std::istringstream lines(text);
    std::string line;
    enum { Other, Table, Entry } in = Other;
    int tableNo = -1;
    bool language = false;
    long entryNo = -1;
    std::string entryText;
    auto closeEntry = [&] {
        if (in == Entry && language && tableNo >= 1000 && tableNo < 1010 && entryNo >= 0)
            file.languages[tableNo - 1000][uint32_t(entryNo)] = entryText;
        entryNo = -1;
        entryText.clear();
    };
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(' ');
        const std::string item = start == std::string::npos ? std::string() : line.substr(start);
        if (item.rfind("[", 0) == 0) {
            closeEntry();
            if (item == "[[[Text library table]]]") {
                in = Table;
                tableNo = -1;
                language = false;
            } else if (item == "[[[[Text language library text]]]]" && (in == Table || in == Entry)) {
                in = Entry;
            } else {
                in = Other;
            }
            continue;
        }
        const size_t eq = item.find('=');
        if (eq != std::string::npos) {
            const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
            if (in == Table && key == "No")
                tableNo = std::atoi(value.c_str());
            else if (in == Table && key == "Lang")
                language = value == "TRUE";
            else if (in == Entry && key == "No")
                entryNo = std::atol(value.c_str());
            else if (in == Entry && key == "Text")
                entryText += value; // a long text is written in pieces, line by line
            // A reference: "@n", quoted in a text block's string.
            std::string ref = value;
            if (ref.size() > 2 && ref.front() == '"' && ref.back() == '"')
                ref = ref.substr(1, ref.size() - 2);
            if (ref.size() > 1 && ref[0] == '@' && ref.find_first_not_of("0123456789", 1) == std::string::npos &&
                in != Entry)
                file.references.insert(uint32_t(std::atol(ref.c_str() + 1)));
        }
    }
    closeEntry();
    return file;
}

// A saved file without its language entries: the lines from each entry's
// heading to the next heading.
std::string randomUserStepsWithoutEntries(const std::string& text)
{
    std::istringstream lines(text);
    std::string kept, line;
    bool entry = false;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line[start] == '[')
            entry = line.compare(start, std::string::npos, "[[[[Text language library text]]]]") == 0;
        if (!entry)
            kept += line + "\n";
    }
    return kept;
}

// The first line where two texts differ, with its number.
std::string randomUserStepsFirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream as(a), bs(b);
    std::string la, lb;
    for (int no = 1;; ++no) {
        const bool moreA = bool(std::getline(as, la)), moreB = bool(std::getline(bs, lb));
        if (!moreA && !moreB)
            return "none";
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(no) + ": \"" + (moreA ? la : "(end)") + "\", then \"" +
                   (moreB ? lb : "(end)") + "\"";
    }
}

// A multi-language field as the project holds it: where it is, its
// entry and its text in each language ("(missing)" where the project
// has none).
struct RandomUserStepsField {
    std::string where;
    uint32_t index = 0;
    std::vector<std::string> texts;
};

std::vector<RandomUserStepsField> randomUserStepsFields(DProject* project)
{
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;
    project->CollectMultiLangFields(fields, &owners);
    std::vector<RandomUserStepsField> shown;
    for (size_t i = 0; i < fields.size(); ++i) {
        RandomUserStepsField field;
        field.where = "field " + std::to_string(i) + " of an object of kind " +
                      std::to_string(owners[i] ? owners[i]->GetTypeId() : -1);
        field.index = fields[i]->GetLibIndex();
        for (int slot = 0; slot < 10; ++slot) {
            if (!project->GetUserLanguageTable(slot))
                continue;
            CString text;
            CStringW wide;
            int unicode = 0;
            field.texts.push_back(project->GetUserText(field.index, text, wide, unicode, slot)
                                      ? std::string(text.c_str())
                                      : std::string("(missing)"));
        }
        shown.push_back(std::move(field));
    }
    return shown;
}

// ----- the model of the texts

// The texts of an entry in each language of the project, in slot order
// ("(missing)" where a language lacks it).
std::vector<std::string> randomUserStepsEntryTexts(DProject* project, uint32_t index)
{
    std::vector<std::string> texts;
    for (int slot = 0; slot < 10; ++slot) {
        if (!project->GetUserLanguageTable(slot))
            continue;
        CString text;
        CStringW wide;
        int unicode = 0;
        texts.push_back(project->GetUserText(index, text, wide, unicode, slot) ? std::string(text.c_str())
                                                                               : std::string("(missing)"));
    }
    return texts;
}

bool randomUserStepsBlank(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (text != "(missing)" && text.find_first_not_of(' ') != std::string::npos)
            return false;
    return true;
}

std::string randomUserStepsTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What the project holds, as the model compares it: the current language;
// each entry that a text refers to, in every language; the texts of the
// table views' rows by their place (an Update may give a row another
// entry); the entries typed in this run that no language has taken for
// its own.
struct RandomUserStepsState {
    int language = 0;
    std::map<uint32_t, std::vector<std::string>> entries;
    std::map<std::string, std::pair<uint32_t, std::vector<std::string>>> rows;
    std::set<uint32_t> fresh;
    // The entries of alarm group names (which a load makes upper case).
    std::set<uint32_t> groupNames;
};

RandomUserStepsState randomUserStepsCapture(DProject* project)
{
    RandomUserStepsState state;
    state.language = project->GetCurrentUserLanguageSlot();
    // The project's own texts (not the block copies an undo keeps).
    std::vector<DMultiLangString*> fields;
    std::vector<DBase*> owners;
    project->CollectMultiLangFields(fields, &owners);
    for (DMultiLangString* field : fields) {
        const uint32_t index = field->GetLibIndex();
        if (index == 0 || state.entries.count(index))
            continue;
        state.entries[index] = randomUserStepsEntryTexts(project, index);
        if (project->IsFreshText(index))
            state.fresh.insert(index);
    }
    auto row = [&](const std::string& key, const DMultiLangString& text) {
        state.rows[key] = {text.GetLibIndex(), randomUserStepsEntryTexts(project, text.GetLibIndex())};
    };
    for (int i = 0; DTimeChannel* channel = project->GetTimeChContainer()->GetAt(i); ++i)
        row("time channel " + std::to_string(i), channel->m_Text);
    for (int i = 0; DAlarmGroup* group = project->GetAlarmGroupContainer()->GetGroupAt(i); ++i) {
        row("alarm group " + std::to_string(i), group->m_GroupName);
        state.groupNames.insert(group->m_GroupName.GetLibIndex());
    }
    for (int i = 0; DAlarm* alarm = project->GetAlarmContainer()->GetAlarmAt(i); ++i)
        state.groupNames.insert(alarm->m_GroupName.GetLibIndex());
    for (int i = 0; DAlarm* alarm = project->GetAlarmContainer()->GetAlarmAt(i); ++i) {
        POSITION p;
        int n = 0;
        for (DBase* o = alarm->GetFirst(p); o; o = alarm->GetNext(p))
            if (auto* string = dynamic_cast<DTxStaticString*>(o))
                row("alarm " + std::to_string(i) + " text " + std::to_string(n++), string->m_Text);
    }
    DTextLibrary* library = project->GetTextLibrary();
    for (int t = 0; DTextLibraryTable* table = library->GetTableAt(t); ++t) {
        if (table->IsLanguage())
            continue;
        for (int key : table->GetKeys())
            if (auto* text = dynamic_cast<DTextLibraryText*>(table->Lookup(key)))
                row("message " + std::to_string(table->GetNumber()) + "/" + std::to_string(key), text->m_Text);
    }
    return state;
}

// What a step may change.
struct RandomUserStepsChange {
    enum Kind {
        Edit,    // an edit in the current language (a table view's Update one too)
        Cell,    // a cell of the languages view
        Undo,    // a graphic editor's undo
        Nothing, // a language switch, a save, an export, the project test, an open
    } kind = Edit;
    // Who changes: "graph N", "text", "views", "blocks", "cell".
    std::string author = "other";
    bool update = false;
    // The step takes objects away whole (a cut, or a paste that makes
    // room): their texts go in every language.
    bool removes = false;
    // The project was closed and opened again: the numbers of entries
    // that nothing used are free again.
    bool reopened = false;
    uint32_t cellIndex = 0;
    int cellSlot = 0;
    std::string cellText;

    static RandomUserStepsChange Of(Kind kind, std::string author = "other")
    {
        RandomUserStepsChange change;
        change.kind = kind;
        change.author = std::move(author);
        return change;
    }
};

// The texts as the user typed them, entry by entry and language by
// language, with who changed each last.
struct RandomUserStepsModel {
    std::map<uint32_t, std::vector<std::string>> texts;
    std::map<uint32_t, std::vector<std::string>> lastBy;

    // The step from one state to the next: each text it may not change is
    // the model's; each it may change the model takes.
    void Check(const RandomUserStepsState& before, const RandomUserStepsState& after,
               const RandomUserStepsChange& change)
    {
        if (change.kind == RandomUserStepsChange::Cell && texts.count(change.cellIndex) &&
            !after.entries.count(change.cellIndex) && size_t(change.cellSlot) < texts[change.cellIndex].size()) {
            texts[change.cellIndex][size_t(change.cellSlot)] = change.cellText;
            lastBy[change.cellIndex][size_t(change.cellSlot)] = "cell";
        }
        const size_t current = size_t(after.language);
        for (const auto& [index, now] : after.entries) {
            auto known = texts.find(index);
            if (known == texts.end() || known->second.size() != now.size()) {
                texts[index] = now;
                lastBy[index] = std::vector<std::string>(now.size(), change.author);
                continue;
            }
            auto was = before.entries.find(index);
            for (size_t slot = 0; slot < now.size(); ++slot) {
                bool may = false;
                switch (change.kind) {
                case RandomUserStepsChange::Cell:
                    may = index == change.cellIndex && int(slot) == change.cellSlot;
                    if (may)
                        EXPECT_EQ(now[slot], change.cellText) << "the cell of entry " << index << ", language " << slot;
                    break;
                case RandomUserStepsChange::Undo:
                    may = lastBy[index][slot] == change.author;
                    break;
                case RandomUserStepsChange::Nothing:
                    // The layout may trim the current language's blanks.
                    may = slot == current &&
                          randomUserStepsTrimmed(now[slot]) == randomUserStepsTrimmed(known->second[slot]);
                    break;
                case RandomUserStepsChange::Edit:
                    may = slot == current || (was != before.entries.end() && before.fresh.count(index) &&
                                              was->second[slot] == was->second[current]);
                    break;
                }
                if (!may) {
                    EXPECT_EQ(now[slot], known->second[slot])
                        << "entry " << index << ", language " << slot << ": a step by " << change.author
                        << " changed what it may not";
                } else if (now[slot] != known->second[slot]) {
                    known->second[slot] = now[slot];
                    lastBy[index][slot] = change.kind == RandomUserStepsChange::Cell ? "cell" : change.author;
                }
            }
        }
        // A text no longer used lost its texts in every language: only
        // what the step may change may have held any (an undo and a cut
        // take theirs whole, an Update may give its row another entry).
        std::set<uint32_t> rowEntries;
        for (const auto& [key, row] : before.rows)
            rowEntries.insert(row.first);
        for (const auto& [index, held] : before.entries) {
            if (after.entries.count(index) || change.removes || change.kind == RandomUserStepsChange::Undo ||
                (change.update && rowEntries.count(index)))
                continue;
            for (size_t slot = 0; slot < held.size(); ++slot) {
                std::string left = held[slot];
                if (change.kind == RandomUserStepsChange::Cell && index == change.cellIndex &&
                    int(slot) == change.cellSlot)
                    left = change.cellText;
                else if (change.kind == RandomUserStepsChange::Edit &&
                         (slot == current || (before.fresh.count(index) && held[slot] == held[current])))
                    left.clear();
                EXPECT_TRUE(randomUserStepsBlank({left}))
                    << "entry " << index << " is no longer used, and language " << slot << " held \"" << held[slot]
                    << "\": a step by " << change.author << " took a text it may not";
            }
        }
        if (change.reopened)
            for (auto it = texts.begin(); it != texts.end();)
                it = after.entries.count(it->first) ? std::next(it) : texts.erase(it);
        // An Update leaves the other languages of a row's text.
        if (change.update)
            for (const auto& [key, row] : after.rows) {
                auto was = before.rows.find(key);
                if (was == before.rows.end() || before.fresh.count(was->second.first))
                    continue;
                for (size_t slot = 0; slot < row.second.size() && slot < was->second.second.size(); ++slot)
                    if (slot != current)
                        EXPECT_EQ(row.second[slot], was->second.second[slot])
                            << key << ", language " << slot << ", after an Update";
            }
    }
};

// Every box the program shows is answered with its default button and
// kept; every dialog goes to the step's handler, or is cancelled and kept
// as unexpected.
class RandomUserStepsAnswers {
public:
    RandomUserStepsAnswers()
    {
        boxes_ = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            said_.push_back(r.text.c_str());
            return DefaultMessageBoxAnswer(r.type);
        });
        dialogs_ = SetModalDialogHandler([this](CDialog& d) {
            if (!onDialog) {
                said_.push_back("(dialog " + std::to_string(d.GetTemplateId()) + ")");
                return int(IDCANCEL);
            }
            return onDialog(d);
        });
    }
    ~RandomUserStepsAnswers()
    {
        SetModalDialogHandler(std::move(dialogs_));
        SetMessageBoxHandler(std::move(boxes_));
    }
    // The texts of the boxes (and unexpected dialogs) since the last call.
    std::string Said()
    {
        std::string all;
        for (const std::string& s : said_)
            all += s + ";";
        said_.clear();
        return all;
    }

    std::function<int(CDialog&)> onDialog;

private:
    std::vector<std::string> said_;
    MessageBoxHandler boxes_;
    ModalDialogHandler dialogs_;
};

class RandomUserStepsTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        InstallSampleDriver(drivers_.Dir());
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-texts.zpa", file_);
        ASSERT_TRUE(run_.Start());
        WriteProfileString("General", "UnicodeFontFaceName", "Liberation Sans");
        Open();
    }
    void TearDown() override { InvalidateDriverCache(); }

    void Open()
    {
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(file_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
        ASSERT_EQ(answers_.Said(), "");
    }
    DProject* Project() { return doc_->GetProject(); }
    static void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    static void Click(CWnd* view, int id)
    {
        QTest::mouseClick(FindControl(view, id), Qt::LeftButton);
        PumpWindowMessages();
    }
    // The user's key (with modifiers) in a view of the active window. A
    // letter with Ctrl carries its control character, as the keyboard's
    // does (never the letter itself).
    static void Key(CWnd* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(WidgetOf(GetMainFrame()));
        WidgetOf(view)->setFocus();
        if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            QTest::sendKeyEvent(QTest::Click, WidgetOf(view), key, QString(QChar(char16_t(key - Qt::Key_A + 1))),
                                modifiers);
        else
            QTest::keyClick(WidgetOf(view), key, modifiers);
        PumpWindowMessages();
    }

    // ----- the windows

    // A block's editor, opened from the block list the first time and
    // brought to the front after; null when the block is gone.
    template <class View>
    View* Editor(unsigned no, int kind)
    {
        if (!Project()->GetBlockContainer()->FindBlock(no))
            return nullptr;
        if (!ActivateView(kind, int(no), TRUE)) {
            if (!ActivateView(VIEW_BLOCK_LIST, 0, TRUE))
                Command(ID_VIEW_BLOCK_LIST);
            OpenGraphicBlockFromList(no);
        }
        PumpWindowMessages();
        return dynamic_cast<View*>(FindView(kind, int(no)));
    }
    // The blocks of a kind (graphic or text) that the user may edit: the
    // sample's and the copies pasted.
    std::vector<unsigned> Blocks(bool graphic)
    {
        std::vector<unsigned> numbers;
        DBlockContainer* blocks = Project()->GetBlockContainer();
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
            auto* block = static_cast<DBlock*>(b);
            if (block->IsSystemBlock() || block->GetNo() >= 900)
                continue;
            if (graphic ? block->IsGraphicBlock() : dynamic_cast<DTextBlock*>(block) != nullptr)
                numbers.push_back(block->GetNo());
        }
        return numbers;
    }
    template <class View>
    View* TableView(std::vector<std::string> menu, int kind)
    {
        if (!ActivateView(kind, 0, TRUE)) {
            PickProjectMenu(menu);
            QWidget* top = WidgetOf(GetMainFrame());
            top->activateWindow();
        }
        PumpWindowMessages();
        return dynamic_cast<View*>(FindView(kind, 0));
    }
    CViewTextLibraryTable* MessageTable()
    {
        if (!ActivateView(VIEW_MESSAGE_LIBRARY_TABLE, 1, TRUE)) {
            auto* library = TableView<CViewTextLibrary>({"&Functions", "&Message library..."}, VIEW_MESSAGE_LIBRARY);
            if (!library)
                return nullptr;
            library->GetListCtrl()->ClickRow(0);
            PumpWindowMessages();
            Click(library, CTextLibraryFormView::IDC_EDIT_TABLE);
        }
        return dynamic_cast<CViewTextLibraryTable*>(FindView(VIEW_MESSAGE_LIBRARY_TABLE, 1));
    }
    CViewBlockDiagram* BlockManager()
    {
        if (!ActivateView(VIEW_BLOCK_DIAGRAM, 0, TRUE))
            PickProjectMenu({"&View", "Bl&ock manager\tCtrl+M"});
        PumpWindowMessages();
        return dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
    }

    // ----- the steps; each says what it did

    std::string Step(RandomUserStepsDice& dice)
    {
        // The steps and their weights.
        struct Kind {
            int weight;
            std::string (RandomUserStepsTest::*run)(RandomUserStepsDice&);
        };
        static const Kind kinds[] = {
            {6, &RandomUserStepsTest::GraphSelect},
            {4, &RandomUserStepsTest::GraphCopyOrCut},
            {4, &RandomUserStepsTest::GraphPaste},
            {3, &RandomUserStepsTest::GraphUndo},
            {5, &RandomUserStepsTest::GraphSheet},
            {5, &RandomUserStepsTest::TextBlockType},
            {4, &RandomUserStepsTest::TextBlockRows},
            {3, &RandomUserStepsTest::BlockCopyPaste},
            {4, &RandomUserStepsTest::AlarmUpdate},
            {3, &RandomUserStepsTest::TimeChannelUpdate},
            {2, &RandomUserStepsTest::AlarmGroupUpdate},
            {3, &RandomUserStepsTest::MessageUpdate},
            {2, &RandomUserStepsTest::ChooseLanguage},
            {2, &RandomUserStepsTest::ToggleReuseIndex},
            {5, &RandomUserStepsTest::Save},
            {2, &RandomUserStepsTest::Export},
            {2, &RandomUserStepsTest::ProjectTest},
            {5, &RandomUserStepsTest::LanguageCell},
            {3, &RandomUserStepsTest::TextBlockTypeOver},
            {3, &RandomUserStepsTest::TextBlockClearLanguage},
            {2, &RandomUserStepsTest::TranslateBeforeUndo},
            {2, &RandomUserStepsTest::CopyChangeOriginalPaste},
            {1, &RandomUserStepsTest::CutReopenPaste},
        };
        int total = 0;
        for (const Kind& k : kinds)
            total += k.weight;
        int pick = dice.Below(total);
        for (const Kind& k : kinds) {
            if (pick < k.weight)
                return (this->*k.run)(dice);
            pick -= k.weight;
        }
        return "";
    }

    // A click on one of a graphic block's objects (or on nothing), or
    // Select all.
    std::string GraphSelect(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        change_.author = GraphAuthor(no);
        if (dice.OneIn(5)) {
            Key(view, Qt::Key_A, Qt::ControlModifier);
            return "block " + std::to_string(no) + ": Ctrl+A";
        }
        std::vector<DRect> places;
        DBlock* block = view->GetBlock();
        POSITION p;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
            if (auto* object = dynamic_cast<DGrObject*>(o)) {
                DRect r;
                object->GetRect(r);
                places.push_back(r);
            }
        int x = 300, y = 200;
        if (!places.empty() && !dice.OneIn(6)) {
            const DRect& r = places[size_t(dice.Below(int(places.size())))];
            x = r.left + 2;
            y = r.top + 2;
        }
        SendTerminalMouse(view, QEvent::MouseButtonPress, x, y);
        SendTerminalMouse(view, QEvent::MouseButtonRelease, x, y);
        PumpWindowMessages();
        return "block " + std::to_string(no) + ": click at " + std::to_string(x) + "," + std::to_string(y);
    }
    std::string GraphCopyOrCut(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        change_.author = GraphAuthor(no);
        const bool cut = dice.OneIn(3);
        change_.removes = cut;
        KeepClipboard(view);
        Key(view, cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        return "block " + std::to_string(no) + (cut ? ": Ctrl+X" : ": Ctrl+C");
    }
    std::string GraphPaste(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        // A block that holds many objects already gives some up instead.
        change_.author = GraphAuthor(no);
        if (view->GetBlock()->GetCount() > 16) {
            change_.removes = true;
            Key(view, Qt::Key_A, Qt::ControlModifier);
            KeepClipboard(view);
            Key(view, Qt::Key_X, Qt::ControlModifier);
            return "block " + std::to_string(no) + ": Ctrl+A, Ctrl+X";
        }
        // A picture on the clipboard (the Block Manager's copy) would become
        // a symbol: the user cancels its name.
        bool picture = false;
        answers_.onDialog = [&picture](CDialog& d) -> int {
            picture = d.GetTemplateId() == CSymbolNameDlg::IDD;
            return IDCANCEL;
        };
        Key(view, Qt::Key_V, Qt::ControlModifier);
        answers_.onDialog = nullptr;
        ExpectPasteAsCopied(view);
        return "block " + std::to_string(no) + ": Ctrl+V" + (picture ? ", the picture's name cancelled" : "");
    }
    std::string GraphUndo(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        change_ = RandomUserStepsChange::Of(RandomUserStepsChange::Undo, GraphAuthor(no));
        const bool step = view->GetEngine().CanUndo() != 0;
        Key(view, Qt::Key_Z, Qt::ControlModifier);
        // An undo is a change, after a save too: the project reads modified.
        if (step)
            EXPECT_TRUE(doc_->IsModified()) << "block " << no << ": Ctrl+Z";
        return "block " + std::to_string(no) + ": Ctrl+Z" + (step ? "" : " (nothing to undo)");
    }
    // A static text double-clicked, a word typed into its sheet, OK (or
    // Cancel).
    std::string GraphSheet(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        change_.author = GraphAuthor(no);
        std::vector<DRect> texts;
        DBlock* block = view->GetBlock();
        POSITION p;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
            if (o->GetTypeId() == kKindGrStaticText) {
                DRect r;
                static_cast<DGrObject*>(o)->GetRect(r);
                texts.push_back(r);
            }
        if (texts.empty())
            return "block " + std::to_string(no) + ": no static text";
        const DRect r = texts[size_t(dice.Below(int(texts.size())))];
        const std::string word = dice.Word();
        const bool ok = !dice.OneIn(5);
        const std::string place = "Static text, [" + std::to_string(r.left) + "," + std::to_string(r.top) + "]";
        answers_.onDialog = [&](CDialog& d) -> int {
            if (d.GetTemplateId() == CDiaSelectObject::IDD) {
                auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CDiaSelectObject::IDC_OBJECTS));
                for (int i = 0; list && i < list->GetCount(); ++i) {
                    CString line;
                    list->GetText(i, line);
                    if (std::string(line.c_str()).find(place) != std::string::npos) {
                        list->SetCurSel(i);
                        d.SendMessage(WM_COMMAND, (LBN_SELCHANGE << 16) | CDiaSelectObject::IDC_OBJECTS, 0);
                        return IDOK;
                    }
                }
                return IDCANCEL;
            }
            auto* sheet = dynamic_cast<CPropertySheet*>(&d);
            if (!sheet || !sheet->SetActivePage(0) || !FindControl(sheet->GetPage(0), 296))
                return IDCANCEL;
            TypeInto(sheet->GetPage(0), 296, word.c_str());
            return ok ? IDOK : IDCANCEL;
        };
        DoubleClickTerminalPoint(view, r.left + 2, r.top + 2);
        PumpWindowMessages();
        answers_.onDialog = nullptr;
        return "block " + std::to_string(no) + ": double click on the text at " + std::to_string(r.left) + "," +
               std::to_string(r.top) + ", \"" + word + "\", " + (ok ? "OK" : "Cancel");
    }

    // The caret put on a row and column of a text block, then a word
    // typed or characters taken back.
    std::string TextBlockType(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(false);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewText>(no, VIEW_TEXT_EDITOR);
        if (!view)
            return "text block " + std::to_string(no) + " not opened";
        change_.author = "text";
        const int row = dice.Below(4), col = dice.Below(16);
        std::string did = TextBlockCaret(view, row, col);
        const int what = dice.Below(6);
        if (what < 3) {
            const std::string word = dice.Word();
            QTest::keyClicks(WidgetOf(view), word.c_str());
            did += ", \"" + word + "\"";
        } else if (what < 5) {
            const int n = 1 + dice.Below(6);
            for (int i = 0; i < n; ++i)
                QTest::keyClick(WidgetOf(view), Qt::Key_Backspace);
            did += ", Backspace x" + std::to_string(n);
        } else {
            QTest::keyClick(WidgetOf(view), Qt::Key_Return);
            did += ", Return";
        }
        PumpWindowMessages();
        return "text block " + std::to_string(no) + ": " + did;
    }
    std::string TextBlockCaret(CViewText* view, int row, int col)
    {
        Key(view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(WidgetOf(view), Qt::Key_Down);
        for (int i = 0; i < col; ++i)
            QTest::keyClick(WidgetOf(view), Qt::Key_Right);
        PumpWindowMessages();
        return "caret at " + std::to_string(row) + "," + std::to_string(col);
    }
    // A row selected and copied or cut, or the clipboard pasted at the
    // caret.
    std::string TextBlockRows(RandomUserStepsDice& dice)
    {
        const std::vector<unsigned> blocks = Blocks(false);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        auto* view = Editor<CViewText>(no, VIEW_TEXT_EDITOR);
        if (!view)
            return "text block " + std::to_string(no) + " not opened";
        change_.author = "text";
        std::string did = TextBlockCaret(view, dice.Below(4), 0);
        const int what = dice.Below(3);
        if (what == 2) {
            Key(view, Qt::Key_V, Qt::ControlModifier);
            return "text block " + std::to_string(no) + ": " + did + ", Ctrl+V";
        }
        QTest::keyClick(WidgetOf(view), Qt::Key_End, Qt::ShiftModifier);
        clipboard_.reset();
        change_.removes = what == 1;
        Key(view, what ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        return "text block " + std::to_string(no) + ": " + did + ", Shift+End, " + (what ? "Ctrl+X" : "Ctrl+C");
    }

    // A block chosen in the Block Manager and copied (or a pasted one
    // cut), then pasted under a new number.
    std::string BlockCopyPaste(RandomUserStepsDice& dice)
    {
        CViewBlockDiagram* view = BlockManager();
        if (!view)
            return "no block manager";
        change_.author = "blocks";
        clipboard_.reset();
        std::vector<unsigned> blocks = Blocks(true);
        for (unsigned no : Blocks(false))
            blocks.push_back(no);
        const unsigned no = blocks[size_t(dice.Below(int(blocks.size())))];
        const bool cut = no >= 30 && dice.OneIn(2);
        change_.removes = cut;
        const bool paste = !cut && blocks.size() < 8;
        BlockNode* node = view->GetDiagram()->FindNode(no);
        CRect r;
        if (!node || !node->GetRect(r))
            return "block " + std::to_string(no) + " not in the block manager";
        const CPoint centre = view->LogicalToClient(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        QTest::mouseClick(WidgetOf(view), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
        PumpWindowMessages();
        Command(cut ? ID_EDIT_CUT : ID_EDIT_COPY);
        std::string did = "block manager: block " + std::to_string(no) + (cut ? " cut" : " copied");
        if (!paste)
            return did;
        unsigned free = 30;
        while (Project()->GetBlockContainer()->FindBlock(free))
            ++free;
        answers_.onDialog = [free](CDialog& d) -> int {
            if (d.GetTemplateId() != CDiaBlockChange::IDD)
                return IDCANCEL;
            TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, std::to_string(free).c_str());
            return IDOK;
        };
        Command(ID_EDIT_PASTE);
        answers_.onDialog = nullptr;
        return did + ", pasted as " + std::to_string(free);
    }

    // ----- the table views

    // The alarm text of a row edited (a character added at its end, or
    // cleared and retyped) or left, then Update.
    std::string AlarmUpdate(RandomUserStepsDice& dice)
    {
        auto* view = TableView<CViewAlarm>({"&Functions", "&Alarms...\tCtrl+L"}, VIEW_ALARMS);
        if (!view)
            return "no alarm view";
        change_.author = "views";
        change_.update = true;
        const int row = dice.Below(view->GetListCtrl()->GetItemCount());
        view->GetListCtrl()->ClickRow(row);
        PumpWindowMessages();
        std::string did = "alarms: row " + std::to_string(row);
        auto* field = qobject_cast<QLineEdit*>(FindControl(view, CViewAlarm::IDC_TEXT));
        const int what = dice.Below(3);
        if (field && what == 1) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            const char c = char('a' + dice.Below(26));
            QTest::keyClick(field, c);
            did += std::string(", '") + c + "' at the end";
        } else if (field && what == 2) {
            const std::string word = dice.Word();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, word.c_str());
            did += ", retyped \"" + word + "\"";
        }
        PumpWindowMessages();
        Click(view, CTableFormView::IDC_UPDATE);
        return did + ", Update";
    }
    std::string TimeChannelUpdate(RandomUserStepsDice& dice)
    {
        auto* view = TableView<CViewTimeCh>({"&Functions", "Time &channels...\tCtrl+T"}, VIEW_TIME_CHANNELS);
        if (!view)
            return "no time channel view";
        change_.author = "views";
        change_.update = true;
        view->GetListCtrl()->ClickRow(0);
        PumpWindowMessages();
        std::string did = "time channels: row 0";
        if (dice.OneIn(2)) {
            const std::string word = dice.Word();
            TypeInto(view, CViewTimeCh::IDC_TEXT, word.c_str());
            did += ", \"" + word + "\"";
        }
        Click(view, CTableFormView::IDC_UPDATE);
        return did + ", Update";
    }
    std::string AlarmGroupUpdate(RandomUserStepsDice& dice)
    {
        auto* view = TableView<CViewAlarmGroup>({"&Functions", "Alarm &groups..."}, VIEW_ALARM_GROUPS);
        if (!view)
            return "no alarm group view";
        change_.author = "views";
        change_.update = true;
        // The first group, DEFAULT, is not updated.
        const int row = 1 + dice.Below(view->GetListCtrl()->GetItemCount() - 1);
        view->GetListCtrl()->ClickRow(row);
        PumpWindowMessages();
        Click(view, CTableFormView::IDC_UPDATE);
        return "alarm groups: row " + std::to_string(row) + ", Update";
    }
    std::string MessageUpdate(RandomUserStepsDice& dice)
    {
        CViewTextLibraryTable* view = MessageTable();
        if (!view)
            return "no message table";
        change_.author = "views";
        change_.update = true;
        const int row = dice.Below(view->GetListCtrl()->GetItemCount());
        view->GetListCtrl()->ClickRow(row);
        PumpWindowMessages();
        std::string did = "messages: row " + std::to_string(row);
        if (dice.OneIn(2)) {
            const std::string word = dice.Word();
            TypeInto(view, CViewTextLibraryTable::IDC_TEXT, word.c_str());
            did += ", \"" + word + "\"";
        }
        Click(view, CTableFormView::IDC_UPDATE);
        return did + ", Update";
    }

    // ----- languages

    std::string ChooseLanguage(RandomUserStepsDice& dice)
    {
        change_.kind = RandomUserStepsChange::Nothing;
        return ChooseLanguageNamed(dice.OneIn(2) ? "German" : "English");
    }
    std::string ChooseLanguageNamed(const char* name)
    {
        GetMainFrame()->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        auto* box = qobject_cast<QComboBox*>(WidgetOf(&GetMainFrame()->GetLanguageCombo()));
        if (!box)
            return "no language box";
        const int index = box->findText(name);
        if (index < 0)
            return std::string("no ") + name + " in the language box";
        box->setCurrentIndex(index);
        emit box->activated(index);
        PumpWindowMessages();
        return std::string("language ") + name;
    }
    std::string ToggleReuseIndex(RandomUserStepsDice&)
    {
        change_.kind = RandomUserStepsChange::Nothing;
        PickProjectMenu({"&Functions", "M&ulti language", "&Reuse index"});
        return std::string("Reuse index ") + (Project()->ShouldReuseIndex() ? "on" : "off");
    }

    // ----- a translator's steps

    static std::string GraphAuthor(unsigned no) { return "graph " + std::to_string(no); }

    // The texts of the objects selected in a graphic editor, in block
    // order, each field in every language.
    std::vector<std::vector<std::string>> SelectedTexts(CViewGraph* view)
    {
        std::vector<std::pair<int, DGrObject*>> selected;
        DBlock* block = view->GetBlock();
        for (int i = 0; i < view->GetEngine().GetSelectionCount(); ++i) {
            DGrObject* object = view->GetEngine().GetSelectedAt(i);
            POSITION p;
            selected.emplace_back(block->IndexOf(object, p), object);
        }
        std::sort(selected.begin(), selected.end());
        std::vector<std::vector<std::string>> texts;
        for (const auto& [at, object] : selected) {
            std::vector<DMultiLangString*> fields;
            DProject::CollectObjectFields(object, fields);
            for (DMultiLangString* field : fields)
                texts.push_back(field->GetLibIndex() ? randomUserStepsEntryTexts(Project(), field->GetLibIndex())
                                                     : std::vector<std::string>{field->GetText().str()});
        }
        return texts;
    }
    // What a copy or cut in the graphic editor puts on the clipboard.
    void KeepClipboard(CViewGraph* view)
    {
        clipboard_ = SelectedTexts(view);
        if (clipboard_->empty())
            clipboard_.reset();
    }
    // A paste in the graphic editor brings the texts copied, in every
    // language.
    void ExpectPasteAsCopied(CViewGraph* view)
    {
        if (!clipboard_ || view->GetEngine().GetSelectionCount() == 0)
            return;
        EXPECT_EQ(SelectedTexts(view), *clipboard_) << "the paste is not what was copied";
    }
    // Within a step of several parts: the part so far checked as its own
    // step, and the next part starts from here.
    void Checkpoint(const RandomUserStepsChange& next)
    {
        const RandomUserStepsState now = randomUserStepsCapture(Project());
        model_.Check(before_, now, change_);
        before_ = now;
        change_ = next;
    }
    // A static text of some graphic block clicked in its editor: the
    // block, its view and the text's entry; an empty answer when done,
    // else what stood in the way.
    std::string ClickSomeStaticText(RandomUserStepsDice& dice, unsigned& no, CViewGraph*& view, uint32_t& entry)
    {
        const std::vector<unsigned> blocks = Blocks(true);
        no = blocks[size_t(dice.Below(int(blocks.size())))];
        view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return "graphic block " + std::to_string(no) + " not opened";
        change_.author = GraphAuthor(no);
        if (!ClickStaticText(view, dice, entry))
            return "block " + std::to_string(no) + ": no static text";
        return {};
    }
    // A static text of a graphic block (its rectangle and entry), clicked;
    // false when the block has none.
    bool ClickStaticText(CViewGraph* view, RandomUserStepsDice& dice, uint32_t& entry)
    {
        std::vector<std::pair<DRect, uint32_t>> texts;
        DBlock* block = view->GetBlock();
        POSITION p;
        for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p)) {
            std::vector<DMultiLangString*> fields;
            if (o->GetTypeId() == kKindGrStaticText)
                DProject::CollectObjectFields(o, fields);
            if (fields.size() == 1 && fields[0]->GetLibIndex() != 0) {
                DRect r;
                static_cast<DGrObject*>(o)->GetRect(r);
                texts.emplace_back(r, fields[0]->GetLibIndex());
            }
        }
        if (texts.empty())
            return false;
        const auto& [r, index] = texts[size_t(dice.Below(int(texts.size())))];
        SendTerminalMouse(view, QEvent::MouseButtonPress, r.left + 2, r.top + 2);
        SendTerminalMouse(view, QEvent::MouseButtonRelease, r.left + 2, r.top + 2);
        PumpWindowMessages();
        entry = index;
        return view->GetEngine().GetSelectionCount() == 1;
    }
    CViewTextLanguageLibrary* LanguagesView()
    {
        if (!ActivateView(VIEW_LANGUAGE_LIBRARY, 0, TRUE))
            Command(ID_EDIT_LANGUAGES);
        PumpWindowMessages();
        return dynamic_cast<CViewTextLanguageLibrary*>(FindView(VIEW_LANGUAGE_LIBRARY, 0));
    }
    // A cell of the languages view typed (or cleared); what was typed.
    std::string TypeCell(uint32_t index, int slot, const std::string& typed)
    {
        change_ = RandomUserStepsChange::Of(RandomUserStepsChange::Cell, "cell");
        change_.cellIndex = index;
        change_.cellSlot = slot;
        change_.cellText = typed;
        EditLanguageCell(LanguagesView(), index, slot, typed.c_str());
        return "cell @" + std::to_string(index) + "/" + std::to_string(slot) + " \"" + typed + "\"";
    }
    uint32_t SomeEntry(RandomUserStepsDice& dice)
    {
        std::vector<uint32_t> used;
        for (const auto& [index, texts] : before_.entries)
            if (!before_.groupNames.count(index))
                used.push_back(index);
        return used.empty() ? 0 : used[size_t(dice.Below(int(used.size())))];
    }

    // A cell of the languages view typed, or cleared and typed again,
    // one time in two with the cleared language chosen in between (its
    // text is empty there, and stays).
    std::string LanguageCell(RandomUserStepsDice& dice)
    {
        const uint32_t index = SomeEntry(dice);
        if (!index)
            return "no entry";
        const int slot = dice.Below(2);
        if (!dice.OneIn(3))
            return TypeCell(index, slot, dice.Word());
        std::string did = TypeCell(index, slot, "");
        if (dice.OneIn(2)) {
            Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Nothing));
            const int was = Project()->GetCurrentUserLanguageSlot();
            did += ", " + ChooseLanguageNamed(slot ? "German" : "English");
            did += ", " + ChooseLanguageNamed(was ? "German" : "English");
        }
        Checkpoint({});
        return did + ", then " + TypeCell(index, slot, dice.Word());
    }
    // In German, a string of a text block selected cell by cell and typed
    // over: it keeps its entry, its German is the word, its other texts
    // stay.
    std::string TextBlockTypeOver(RandomUserStepsDice& dice)
    {
        std::string did;
        if (Project()->GetCurrentUserLanguageSlot() != 1) {
            change_.kind = RandomUserStepsChange::Nothing;
            did = ChooseLanguageNamed("German") + ", ";
            Checkpoint({});
        }
        change_.author = "text";
        unsigned no = 0;
        CViewText* view = nullptr;
        DTxStaticString* string = nullptr;
        if (std::string stood = SomeTextBlockString(dice, no, view, string); !stood.empty())
            return did + stood;
        const uint32_t entry = string->m_Text.GetLibIndex();
        const unsigned length = string->GetLength();
        did += "text block " + std::to_string(no) + ": " +
               TextBlockCaret(view, int(string->GetRow()), int(string->GetCol()));
        for (unsigned i = 0; i < length; ++i)
            QTest::keyClick(WidgetOf(view), Qt::Key_Right, Qt::ShiftModifier);
        const std::string word = dice.Word();
        TypeDisplayText(WidgetOf(view), word.c_str());
        PumpWindowMessages();
        if (entry != 0 && length > 0) {
            std::vector<DMultiLangString*> fields;
            Project()->CollectBlockFields(view->GetBlock(), fields, nullptr);
            const bool kept = std::any_of(fields.begin(), fields.end(), [&](DMultiLangString* f) {
                return f->GetLibIndex() == entry && randomUserStepsEntryTexts(Project(), entry)[1] == word;
            });
            EXPECT_TRUE(kept) << "the string typed over (@" << entry << ") holds \"" << word << "\" in German";
        }
        return did + ", " + std::to_string(length) + " cells selected, \"" + word + "\"";
    }
    // A text block chosen and opened, and one of its strings on its first
    // four rows; an empty answer when done, else what stood in the way.
    std::string SomeTextBlockString(RandomUserStepsDice& dice, unsigned& no, CViewText*& view, DTxStaticString*& string)
    {
        const std::vector<unsigned> blocks = Blocks(false);
        no = blocks[size_t(dice.Below(int(blocks.size())))];
        view = Editor<CViewText>(no, VIEW_TEXT_EDITOR);
        if (!view)
            return "text block " + std::to_string(no) + " not opened";
        std::vector<DTxStaticString*> strings;
        POSITION p;
        for (DBase* o = view->GetBlock()->GetFirst(p); o; o = view->GetBlock()->GetNext(p))
            if (auto* found = dynamic_cast<DTxStaticString*>(o); found && found->GetRow() < 4)
                strings.push_back(found);
        if (strings.empty())
            return "text block " + std::to_string(no) + ": no string";
        string = strings[size_t(dice.Below(int(strings.size())))];
        return {};
    }
    // A string's text in the current language taken whole, as a translator
    // does to retype it: Backspace behind it as often as it is long, or its
    // cells selected and Delete or Return; then, one time in two, a word
    // typed there. The other languages keep their texts, unless the cells
    // are the string's whole room; the word goes into the string where it
    // stayed for them, in the current language.
    std::string TextBlockClearLanguage(RandomUserStepsDice& dice)
    {
        change_.author = "text";
        unsigned no = 0;
        CViewText* view = nullptr;
        DTxStaticString* string = nullptr;
        if (std::string stood = SomeTextBlockString(dice, no, view, string); !stood.empty())
            return stood;
        const uint32_t entry = string->m_Text.GetLibIndex();
        const int length = string->GetCurrentTextLength();
        const int how = dice.Below(3);
        QWidget* keys = WidgetOf(view);
        std::string did = "text block " + std::to_string(no) + ": " +
                          TextBlockCaret(view, int(string->GetRow()), int(string->GetCol()) + (how ? 0 : length));
        if (how == 0) {
            for (int i = 0; i < length; ++i)
                SendDisplayKey(keys, Qt::Key_Backspace);
            did += ", Backspace x" + std::to_string(length);
        } else {
            // Cells that cover the string's room (it is its longest
            // language's text) take it whole, in every language.
            change_.removes = unsigned(length) >= string->GetLength();
            for (int i = 0; i < length; ++i)
                SendDisplayKey(keys, Qt::Key_Right, Qt::ShiftModifier);
            SendDisplayKey(keys, how == 1 ? Qt::Key_Delete : Qt::Key_Return);
            did += ", " + std::to_string(length) + " cells selected, " + (how == 1 ? "Delete" : "Return");
        }
        if (dice.OneIn(2)) {
            PumpWindowMessages();
            Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Edit, "text"));
            const size_t current = size_t(Project()->GetCurrentUserLanguageSlot());
            const std::vector<std::string> left = randomUserStepsEntryTexts(Project(), entry);
            const bool stayed = entry != 0 && StringAtCaret(view, entry) && current < left.size() &&
                                left[current].empty() && !randomUserStepsBlank(left);
            const std::string word = dice.Word();
            TypeDisplayText(keys, word.c_str());
            did += ", \"" + word + "\"";
            PumpWindowMessages();
            if (stayed) {
                std::vector<std::string> typed = left;
                typed[current] = word;
                EXPECT_EQ(randomUserStepsEntryTexts(Project(), entry), typed)
                    << "the word typed into the string (@" << entry << ") emptied in language " << current;
            }
        }
        PumpWindowMessages();
        return did;
    }
    // Whether a string of the entry starts at the caret's cell.
    static bool StringAtCaret(CViewText* view, uint32_t entry)
    {
        const TextBlockEditor& editor = view->GetEditor();
        POSITION p;
        for (DBase* o = view->GetBlock()->GetFirst(p); o; o = view->GetBlock()->GetNext(p))
            if (auto* s = dynamic_cast<DTxStaticString*>(o); s && s->m_Text.GetLibIndex() == entry &&
                                                             int(s->GetRow()) == editor.GetCaretRow() &&
                                                             int(s->GetCol()) == editor.GetCaretCol())
                return true;
        return false;
    }
    // In a graphic block, a static text moved (or given a word in its
    // sheet), a language of its entry written in the languages view, then
    // Ctrl+Z in the editor: the translation stays.
    std::string TranslateBeforeUndo(RandomUserStepsDice& dice)
    {
        unsigned no = 0;
        CViewGraph* view = nullptr;
        uint32_t entry = 0;
        if (std::string stood = ClickSomeStaticText(dice, no, view, entry); !stood.empty())
            return stood;
        std::string did = "block " + std::to_string(no) + ": ";
        if (dice.OneIn(2)) {
            Key(view, Qt::Key_Right);
            did += "moved";
        } else {
            const std::string word = dice.Word();
            answers_.onDialog = [&](CDialog& d) -> int {
                auto* sheet = dynamic_cast<CPropertySheet*>(&d);
                if (!sheet || !sheet->SetActivePage(0) || !FindControl(sheet->GetPage(0), 296))
                    return IDCANCEL;
                TypeInto(sheet->GetPage(0), 296, word.c_str());
                return IDOK;
            };
            Key(view, Qt::Key_Return);
            answers_.onDialog = nullptr;
            did += "Enter, \"" + word + "\"";
        }
        Checkpoint({});
        // (A load makes group names upper case: their cells are left.)
        if (before_.groupNames.count(entry))
            entry = SomeEntry(dice);
        did += ", " + TypeCell(entry, dice.Below(2), dice.Word());
        Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Undo, GraphAuthor(no)));
        Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        Key(view, Qt::Key_Z, Qt::ControlModifier);
        return did + ", Ctrl+Z";
    }
    // A static text copied, its original changed in the languages view,
    // the copy pasted: the paste is what was copied.
    std::string CopyChangeOriginalPaste(RandomUserStepsDice& dice)
    {
        unsigned no = 0;
        CViewGraph* view = nullptr;
        uint32_t entry = 0;
        if (std::string stood = ClickSomeStaticText(dice, no, view, entry); !stood.empty())
            return stood;
        KeepClipboard(view);
        Key(view, Qt::Key_C, Qt::ControlModifier);
        Checkpoint({});
        if (before_.groupNames.count(entry))
            entry = SomeEntry(dice);
        std::string did = "block " + std::to_string(no) + ": Ctrl+C, " + TypeCell(entry, dice.Below(2), dice.Word());
        Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Edit, GraphAuthor(no)));
        Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        Key(view, Qt::Key_V, Qt::ControlModifier);
        ExpectPasteAsCopied(view);
        return did + ", Ctrl+V";
    }
    // A static text cut, the project saved, closed and opened again, the
    // cut pasted into a graphic block: the paste is what was cut.
    std::string CutReopenPaste(RandomUserStepsDice& dice)
    {
        unsigned no = 0;
        CViewGraph* view = nullptr;
        uint32_t entry = 0;
        if (std::string stood = ClickSomeStaticText(dice, no, view, entry); !stood.empty())
            return stood;
        KeepClipboard(view);
        change_.removes = true;
        Key(view, Qt::Key_X, Qt::ControlModifier);
        std::string did = "block " + std::to_string(no) + ": Ctrl+X";
        Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Nothing));
        Command(ID_FILE_SAVE);
        ExpectSavedWhole();
        doc_->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        Open();
        change_.reopened = true;
        Checkpoint(RandomUserStepsChange::Of(RandomUserStepsChange::Edit));
        const std::vector<unsigned> blocks = Blocks(true);
        no = blocks[size_t(dice.Below(int(blocks.size())))];
        change_.author = GraphAuthor(no);
        view = Editor<CViewGraph>(no, VIEW_GRAPHIC_EDITOR);
        if (!view)
            return did + ", saved, closed, opened, block " + std::to_string(no) + " not opened";
        Key(view, Qt::Key_V, Qt::ControlModifier);
        ExpectPasteAsCopied(view);
        return did + ", saved, closed, opened, Ctrl+V in block " + std::to_string(no);
    }

    // ----- saves and sends

    std::string Save(RandomUserStepsDice& dice)
    {
        change_.kind = RandomUserStepsChange::Nothing;
        Command(ID_FILE_SAVE);
        std::string did = "save";
        ExpectSavedWhole();
        const int then = dice.Below(3);
        if (then == 0)
            return did;
        // An export or the project test right after: the project reads
        // modified only when it changed what a save writes (the project
        // test lays text blocks out anew when texts changed), and unmodified
        // a save writes the same but for the entries that nothing refers to
        // (the project test deletes them). A save then writes a whole file.
        const std::string saved = ScratchFolder::Slurp(file_);
        if (then == 1) {
            did += ", export";
            ExportTo(folder_.Dir() / "after-save.dat");
        } else {
            did += ", project test";
            Command(ID_PROJECT_TEST);
            expectedSaid_ = ProjectTestSaid();
        }
        const bool modified = doc_->IsModified();
        Command(ID_FILE_SAVE);
        const std::string again = ScratchFolder::Slurp(file_);
        if (modified) {
            EXPECT_NE(again, saved) << "after the " << did << ", the project reads modified";
        } else {
            EXPECT_TRUE(randomUserStepsWithoutEntries(again) == randomUserStepsWithoutEntries(saved))
                << "after the " << did << ", the project reads unmodified; first difference at "
                << randomUserStepsFirstDifference(randomUserStepsWithoutEntries(saved),
                                                  randomUserStepsWithoutEntries(again));
            const RandomUserStepsFile before = randomUserStepsRead(saved), after = randomUserStepsRead(again);
            for (const auto& [slot, texts] : after.languages)
                for (const auto& [index, text] : texts) {
                    auto held = before.languages.find(slot);
                    EXPECT_TRUE(held != before.languages.end() && held->second.count(index) &&
                                held->second.at(index) == text)
                        << "after the " << did << ", entry " << index << " of language " << slot
                        << " is new or changed, and the project reads unmodified";
                }
        }
        ExpectSavedWhole();
        return did + ", save";
    }
    std::string Export(RandomUserStepsDice&)
    {
        change_.kind = RandomUserStepsChange::Nothing;
        ExportTo(folder_.Dir() / "project.dat");
        return "export";
    }
    std::string ProjectTest(RandomUserStepsDice&)
    {
        change_.kind = RandomUserStepsChange::Nothing;
        Command(ID_PROJECT_TEST);
        expectedSaid_ = ProjectTestSaid();
        return "project test";
    }
    // What the project test says when it finds nothing; anything it finds
    // (a text that refers to a missing entry among others) is a fault.
    static std::string ProjectTestSaid() { return "Project is valid;"; }
    void ExportTo(const fs::path& target)
    {
        answers_.onDialog = [target](CDialog& d) -> int {
            if (d.GetTemplateId() != AFX_IDD_FILESAVE)
                return IDCANCEL;
            static_cast<CFileDialog&>(d).SetFileNameText(target.string().c_str());
            return IDOK;
        };
        PickProjectMenu({"&Transfer", "Export project transfer &file..."});
        answers_.onDialog = nullptr;
    }

    // The file just saved: no reference to an entry it does not hold, every
    // text the project shows in every language under its entry, the same
    // bytes from a second save, and the project unmodified.
    void ExpectSavedWhole()
    {
        EXPECT_FALSE(doc_->IsModified()) << "after a save";
        const std::string saved = ScratchFolder::Slurp(file_);
        const RandomUserStepsFile file = randomUserStepsRead(saved);
        ASSERT_FALSE(file.languages.empty());
        for (uint32_t index : file.references)
            for (const auto& [slot, texts] : file.languages)
                EXPECT_TRUE(texts.count(index)) << "@" << index << " is not in language " << slot;
        for (const RandomUserStepsField& field : randomUserStepsFields(Project())) {
            size_t language = 0;
            for (const auto& [slot, texts] : file.languages) {
                ASSERT_LT(language, field.texts.size());
                const std::string& shown = field.texts[language++];
                auto held = texts.find(field.index);
                EXPECT_NE(shown, "(missing)") << field.where << ": entry " << field.index << ", language " << slot;
                EXPECT_TRUE(held != texts.end() && held->second == shown)
                    << field.where << ": entry " << field.index << ", language " << slot << " shows \"" << shown
                    << "\", the file holds " << (held == texts.end() ? "nothing" : "\"" + held->second + "\"");
            }
        }
        Command(ID_FILE_SAVE);
        const std::string again = ScratchFolder::Slurp(file_);
        EXPECT_TRUE(again == saved) << "a second save wrote other bytes, first at "
                                    << randomUserStepsFirstDifference(saved, again);
    }

    void Run(unsigned seed)
    {
        std::set<int> only;
        if (const char* list = std::getenv("PNF_RANDOM_STEPS_ONLY")) {
            std::istringstream in(list);
            for (std::string n; std::getline(in, n, ',');)
                only.insert(std::atoi(n.c_str()));
        }
        std::vector<std::string> done;
        for (int step = 0; step < kRandomUserStepsCount; ++step) {
            if (!only.empty() && !only.count(step))
                continue;
            RandomUserStepsDice dice(seed * 100003u + unsigned(step));
            expectedSaid_.clear();
            SCOPED_TRACE("step " + std::to_string(step));
            before_ = randomUserStepsCapture(Project());
            change_ = {};
            const std::string did = Step(dice);
            model_.Check(before_, randomUserStepsCapture(Project()), change_);
            done.push_back(std::to_string(step) + ": " + did);
            if (std::getenv("PNF_RANDOM_STEPS_VERBOSE")) {
                std::string texts;
                for (const RandomUserStepsField& f : randomUserStepsFields(Project()))
                    texts += std::to_string(f.index) + "=" + f.texts[0] + "/" + f.texts[1] + " ";
                std::fprintf(stderr, "step %s\n    %s%s\n", done.back().c_str(), doc_->IsModified() ? "* " : "",
                             texts.c_str());
            }
            const std::string said = answers_.Said();
            EXPECT_EQ(said, expectedSaid_);
            if (HasFailure()) {
                std::string all;
                for (const std::string& d : done)
                    all += "\n  " + d;
                FAIL() << "seed " << seed << ", the steps so far:" << all;
            }
        }
        // Saved, then opened again: the same texts in every language.
        Command(ID_FILE_SAVE);
        ExpectSavedWhole();
        std::vector<RandomUserStepsField> before = randomUserStepsFields(Project());
        doc_->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        Open();
        std::vector<RandomUserStepsField> after = randomUserStepsFields(Project());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].texts, before[i].texts) << before[i].where;
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-random-steps-drivers"};
    ScratchFolder folder_{"pnf-random-steps"};
    fs::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    RandomUserStepsAnswers answers_;
    CZPWinDoc* doc_ = nullptr;
    std::string expectedSaid_;
    // The model of the texts, what the project held before the step (or
    // its part) and what the step may change; the texts a copy in the
    // graphic editor put on the clipboard.
    RandomUserStepsModel model_;
    RandomUserStepsState before_;
    RandomUserStepsChange change_;
    std::optional<std::vector<std::vector<std::string>>> clipboard_;
};

} // namespace

TEST_P(RandomUserStepsTest, EveryTextShownIsSavedInEveryLanguage)
{
    SCOPED_TRACE("seed " + std::to_string(GetParam()));
    Run(GetParam());
}

// Named by their seeds, so that a run that stops (a crash) names its seed.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomUserStepsTest, ::testing::ValuesIn(randomUserStepsSeeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed" + std::to_string(info.param);
                         });
