#pragma once
// The fixture with texts in English and German (plant-texts.zpa, the
// sample with a time channel and a message table beside its blocks,
// alarms and groups), opened in a running program, and the steps of a
// translator on it: the language box, "Reuse index", the languages view's
// cells, the editors of its blocks, saves, closes and opens.

#include "docmodel/DMultiLangString.h"
#include "platform/ui/DocView.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TwoLanguageTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CViewBlockList;
class CViewGraph;
class CViewText;
class CViewTextLanguageLibrary;
class CWnd;
class CZPWinDoc;
class DBlock;
class DProject;

// In the languages view, the cell of the entry in a language's column
// (by its slot) chosen, F2, the text replaced by what is typed (or, with
// append, End and the typed text behind it), Return.
void EditLanguageCell(CViewTextLanguageLibrary* view, uint32_t index, int slot, const char* typed, bool append = false);

class PlantTextsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixture as it came, opened; the project open before is dropped
    // unsaved.
    void Load();
    void Open();
    void Close();
    // Ctrl+S.
    void Save();
    // Ctrl+S, closed and opened again.
    void SaveAndReopen();

    DProject* Project();
    DBlock* Block(unsigned no);
    // The saved file's bytes.
    std::string SavedFile() const { return ScratchFolder::Slurp(file_.string()); }

    // The "Reuse index" button of the language tool bar.
    void ReuseIndex(bool on);

    // The Block Manager (the block list), its rows chosen as the user
    // clicks them; a block opened from it in its editor.
    CViewBlockList* BlockManager(const std::vector<unsigned>& numbers);
    CViewGraph* OpenGraphic(unsigned no);
    CViewText* OpenText(unsigned no);
    static void CloseView(CView* view);

    // Functions > Multi language > Edit: the languages view.
    CViewTextLanguageLibrary* LanguagesView();
    // The cell of the entry in a language's column (slot 0 English, 1
    // German) chosen, F2, the text replaced by what is typed, Return.
    void EditLanguageCell(uint32_t index, int slot, const char* typed);

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-plant-texts-drivers"};
    ScratchFolder folder_{"pnf-plant-texts"};
    std::filesystem::path file_ = folder_.Dir() / "plant.zpa";
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};
