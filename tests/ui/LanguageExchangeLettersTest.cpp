// The letters of every language through the export and import of the
// language texts, on the project in English (8-bit), Greek and Russian
// (Unicode scripts): the dialogs as the program shows them, the questions
// answered as a user would.
#include "drivers/ui/CDiaNamefileSeparator.h"
#include "platform/base/CodePage.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/framework/CYesAllNoDlg.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellLanguageDialogs.h"
#include "ui/views/LanguageDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class LanguageExchangeLettersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallShellLanguageDialogs();
        InstallSampleDriver(drivers_.Dir());
        fs::copy_file(fs::path(PNF_FIXTURE_DIR) / "project" / "unicode.zpa", project_);
        ASSERT_TRUE(run_.Start());
        Open();
        ASSERT_EQ(P()->GetLanguageCount(), 3);
    }
    void TearDown() override
    {
        SetLanguageDialogs(nullptr);
        InvalidateDriverCache();
    }
    void Open()
    {
        doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project_.string().c_str()));
        ASSERT_NE(doc_, nullptr);
    }
    DProject* P() { return doc_->GetProject(); }

    // Every text of every language by its index, as UTF-8.
    std::map<uint32_t, std::vector<std::string>> Texts()
    {
        std::map<uint32_t, std::vector<std::string>> texts;
        for (int index : P()->GetUserLanguageTable(0)->GetKeys())
            for (int slot = 0; slot < P()->GetLanguageCount(); ++slot)
                texts[uint32_t(index)].push_back(Text(uint32_t(index), slot));
        return texts;
    }
    std::string Text(uint32_t index, int slot)
    {
        CString text;
        CStringW wide;
        int unicode = 0;
        if (!P()->GetUserText(index, text, wide, unicode, slot))
            return "<none>";
        return unicode ? Utf16ToUtf8(wide.c_str()) : AnsiToUtf8(OemToAnsi(text.view()).view());
    }
    // A text index that every language holds, and the one beside it.
    uint32_t SomeIndex(int n = 0) { return uint32_t(P()->GetUserLanguageTable(0)->GetKeys().at(size_t(2 + n))); }

    // The export or the import from the language menu: the user texts, the
    // file (and, unless null, the encoding picked in its list), tabs, and
    // All at the first question. The encoding the list showed first goes
    // to offered.
    void Exchange(UINT command, const char* encoding = nullptr, std::string* offered = nullptr)
    {
        const bool importing = command == ID_LANGUAGE_IMPORT;
        dialogs_.Expect(CUserSystem::IDD, IDOK);
        dialogs_.Expect(importing ? AFX_IDD_FILEOPEN : AFX_IDD_FILESAVE, IDOK, [=, this](CDialog& d) {
            if (offered)
                *offered = ComboEntryShown(&d, CFileDialogEncoding::IDC_ENCODING);
            if (encoding)
                ChooseComboEntry(&d, CFileDialogEncoding::IDC_ENCODING, encoding);
            static_cast<CFileDialog&>(d).SetFileNameText(file_.string().c_str());
        });
        dialogs_.Expect(CDiaNamefileSeparator::IDD, IDOK);
        if (importing)
            dialogs_.Expect(CYesAllNoDlg::IDD, CYesAllNoDlg::IDC_ALL);
        GetMainFrame()->SendMessage(WM_COMMAND, command);
        PumpWindowMessages();
    }

    ScratchFolder drivers_{"pnf-letters-drivers"};
    ScratchFolder folder_{"pnf-letters"};
    fs::path project_ = folder_.Dir() / "unicode.zpa";
    fs::path file_ = folder_.Dir() / "texts.txt";
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    CZPWinDoc* doc_ = nullptr;
};

} // namespace

// Export and import with the dialogs' defaults, All, Ctrl+S: every Greek
// and Russian text comes back as it was, and nothing had to be said.
TEST_F(LanguageExchangeLettersTest, TheDefaultsCarryEveryLetterThereAndBack)
{
    const auto before = Texts();
    ASSERT_EQ(before.at(SomeIndex())[1].find('?'), std::string::npos) << "Greek";
    std::string exportOffered, importOffered;
    Exchange(ID_LANGUAGE_EXPORT, nullptr, &exportOffered);
    EXPECT_EQ(exportOffered, "Unicode");
    EXPECT_EQ(ScratchFolder::Slurp(file_.string()).substr(0, 2), "\xFF\xFE");
    Exchange(ID_LANGUAGE_IMPORT, nullptr, &importOffered);
    EXPECT_EQ(importOffered, "Unicode");
    EXPECT_EQ(dialogs_.Shown().size(), 7u) << "the update question came once, for All";
    PickProjectMenu({"&File", "&Save\tCtrl+S"});
    doc_->OnCloseDocument();
    PumpWindowMessages();
    FlushDeferredDeletes();
    Open();
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(user_.NewTexts(), "");
}

// ANSI picked for the export: the texts the page cannot carry are named
// before the file is written; Cancel writes nothing.
TEST_F(LanguageExchangeLettersTest, AnAnsiExportNamesWhatThePageCannotCarry)
{
    user_.Answer(IDCANCEL);
    Exchange(ID_LANGUAGE_EXPORT, "ANSI");
    const std::string said = user_.NewTexts();
    EXPECT_EQ(said.rfind("Code page 1252, in which the file would be written, lacks characters of these texts", 0), 0u)
        << said;
    EXPECT_NE(said.find("index " + std::to_string(SomeIndex()) + ", \"Ellinika\": \"?"), std::string::npos) << said;
    EXPECT_NE(said.find(", \"Russkij\": \"?"), std::string::npos) << said;
    EXPECT_NE(said.find("\n... and 8 more\n"), std::string::npos) << "20 texts, 12 named";
    EXPECT_EQ(said.find("\"English\""), std::string::npos) << "English is written whole";
    EXPECT_FALSE(fs::exists(file_));
}

// A file in the Windows page 1252: the Greek (Unicode) column takes its
// cell's letters as they are; the 8-bit English column cannot hold "–",
// "œ" or "€": the row is named, and Cancel leaves English as it was.
TEST_F(LanguageExchangeLettersTest, AnAnsiImportKeepsOrNamesEveryLetter)
{
    const auto before = Texts();
    const uint32_t changed = SomeIndex();
    std::string file = "Index\t\"English\"\t\"Ellinika\"\t\r\n";
    int line = 1, changedLine = 0;
    for (const auto& [index, texts] : before) {
        ++line;
        if (index == changed) {
            changedLine = line;
            file += std::to_string(index) + "\t\"" + WideToMultiByte(1252, u"Vitesse – cœur €").str() + "\"\t\"" +
                    WideToMultiByte(1252, u"ESC – œ €").str() + "\"\t\r\n";
        } else {
            file += std::to_string(index) + "\t\r\n";
        }
    }
    ScratchFolder::Spit(file_.string(), file);
    user_.Answer(IDCANCEL);
    Exchange(ID_LANGUAGE_IMPORT, "ANSI");
    EXPECT_EQ(user_.NewTexts(),
              "The language \"English\" keeps its texts in code pages 1252 and 850, which lack characters "
              "of these cells of the file; they would be imported with \"?\" in their place:\nline " +
                  std::to_string(changedLine) + ", index " + std::to_string(changed) +
                  ": \"Vitesse ? c?ur ?\"\nOK imports them so; Cancel imports nothing into the language.;");
    auto after = before;
    after.at(changed)[1] = "ESC – œ €";
    EXPECT_EQ(Texts(), after);

    // OK: English takes the cell as the message showed it.
    user_.Answer(IDOK);
    Exchange(ID_LANGUAGE_IMPORT, "ANSI");
    EXPECT_NE(user_.NewTexts(), "");
    after.at(changed)[0] = "Vitesse ? c?ur ?";
    EXPECT_EQ(Texts(), after);
}

// A UTF-8 file (its mark EF BB BF) chosen as ANSI is refused, before any
// question: no text is replaced and no language is offered.
TEST_F(LanguageExchangeLettersTest, AUtf8FileChosenAsAnsiIsRefused)
{
    const auto before = Texts();
    // UTF-8, as the source file is.
    std::string file = "\xEF\xBB\xBFIndex\t\"English\"\t\"Français\"\t\r\n";
    for (const auto& entry : before)
        file += std::to_string(entry.first) + "\t\"Zakład\"\t\"Zakład\"\t\r\n";
    ScratchFolder::Spit(file_.string(), file);
    user_.TolerateMessages();
    dialogs_.Expect(CUserSystem::IDD, IDOK);
    dialogs_.Expect(AFX_IDD_FILEOPEN, IDOK, [this](CDialog& d) {
        ChooseComboEntry(&d, CFileDialogEncoding::IDC_ENCODING, "ANSI");
        static_cast<CFileDialog&>(d).SetFileNameText(file_.string().c_str());
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_LANGUAGE_IMPORT);
    PumpWindowMessages();
    EXPECT_EQ(dialogs_.Shown(), (std::vector<UINT>{CUserSystem::IDD, AFX_IDD_FILEOPEN}));
    EXPECT_EQ(user_.NewTexts(),
              "Nothing was imported: the file is in UTF-8 (it begins with the bytes EF BB BF), which the "
              "import does not read. Save it in Unicode (UTF-16) and choose Unicode.;");
    EXPECT_EQ(Texts(), before);
    EXPECT_EQ(P()->GetLanguageCount(), 3);
}

// A language the import makes while Greek is current is a copy of Greek:
// its texts and its character set, Unicode with the Greek script.
TEST_F(LanguageExchangeLettersTest, AMadeLanguageTakesTheCharacterSetOfTheOneItCopies)
{
    ChooseToolbarLanguage("Ellinika");
    // Rows without a cell: the new language keeps the texts it copied.
    std::string rows = "Index\t\"Deutsch\"\t\r\n";
    for (const auto& entry : Texts())
        rows += std::to_string(entry.first) + "\t\r\n";
    std::string file("\xFF\xFE", 2);
    for (char c : rows) {
        file += c;
        file += '\0';
    }
    ScratchFolder::Spit(file_.string(), file);
    Exchange(ID_LANGUAGE_IMPORT, "Unicode");
    ASSERT_EQ(P()->GetLanguageCount(), 4) << user_.NewTexts();
    CString name;
    const DTextLibraryTable* made = P()->GetUserLanguageName(3, name);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(name.c_str(), "Deutsch");
    EXPECT_TRUE(made->IsUnicode());
    CLangTool* tool = P()->GetLangTool();
    EXPECT_STREQ(tool->GetCharacterSetDisplayText(made).c_str(), "Unicode Greek");
    EXPECT_EQ(Text(SomeIndex(), 3), Text(SomeIndex(), 1));
    EXPECT_EQ(user_.NewTexts(), "");
}
