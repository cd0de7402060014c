// A project carried to another terminal model through Setup > "Project
// settings...", as the user does it: on a model without languages every
// text keeps its words in the language shown at the change, on a model with
// languages its references; and a Unicode language that the model's tables
// cannot take never reaches the terminal as a string of hex digits: the
// "Terminal change" question names it, and then either the change makes it
// an 8-bit language (a model without languages, where no window could) or
// Project test names it and the transfer refuses to send it.
#include "platform/ui/FileDialog.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MenuPick.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SampleDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "transfer/TransferMessage.h"
#include "transfer/ui/CDiaTransfer.h"
#include "transfer/ui/TransferControls.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/CViewTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string terminalChangeSlurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key lines of a project file whose text is a library reference, or an
// own text that reads like one ("Text=@7", "Text=\"@7\"", "Text=\"\\@7\"").
std::vector<std::string> terminalChangeReferenceLines(const std::string& file)
{
    static const std::regex reference(R"(^\s*\w+="?\\?@\d+"?\s*$)");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        end = end == std::string::npos ? file.size() : end;
        const std::string line = file.substr(start, end - start);
        if (std::regex_match(line, reference))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The lines of a transfer file that are a reference alone ("@1"), the form
// in which a text with no words of its own travels.
size_t terminalChangeSentReferences(const std::string& transfer)
{
    static const std::regex reference(R"((^|\n)@\d+\n)");
    return size_t(
        std::distance(std::sregex_iterator(transfer.begin(), transfer.end(), reference), std::sregex_iterator()));
}

size_t terminalChangeCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool terminalChangeHolds(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

class TerminalChangeTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user_.TolerateMessages();
        InstallSampleDriver(drivers_.Dir());
    }
    void TearDown() override
    {
        run_.reset();
        InvalidateDriverCache();
    }
    // A copy of the project opened by the program, as from the command line.
    void Open(const fs::path& source)
    {
        fs::copy_file(source, file_, fs::copy_options::overwrite_existing);
        run_.emplace(std::vector<CString>{file_.string().c_str()});
        ASSERT_TRUE(run_->Start());
        ASSERT_NE(GetActiveChildDocument(), nullptr);
    }
    static fs::path Sample() { return fs::path(PNF_FIXTURE_DIR) / ".." / ".." / "docs" / "sample" / "plant.zpa"; }
    static fs::path UnicodeProject() { return fs::path(PNF_FIXTURE_DIR) / "project" / "unicode.zpa"; }

    // Setup > "Project settings...", the model chosen in the list, OK, and
    // the "Terminal change" question answered OK. Its text.
    std::string ChangeModel(const char* model)
    {
        const size_t before = user_.Shown().size();
        user_.Answer(IDOK);
        dialogs_.Expect(CDiaProjSet::IDD, IDOK, [&](CDialog& d) {
            auto* list = static_cast<CComboBox*>(d.GetDlgItem(CDiaProjSet::IDC_TERMINAL));
            const int entry = list->FindStringExact(-1, model);
            ASSERT_GE(entry, 0) << model;
            list->SelectAsUser(entry);
        });
        PickProjectMenu({"&Setup", "Project s&ettings..."});
        EXPECT_EQ(GetProject()->GetTerminal()->GetVersionText(), CString(model));
        if (user_.Shown().size() <= before) {
            ADD_FAILURE() << "no question";
            return "";
        }
        const MessageBoxRequest& asked = user_.Shown()[before];
        EXPECT_EQ(asked.caption, CString("Terminal change"));
        EXPECT_EQ(asked.type & 0xF, UINT(MB_OKCANCEL));
        return asked.text.c_str();
    }
    // File > Save, the project closed and opened again; the saved file.
    std::string SaveAndReopen()
    {
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PumpWindowMessages();
        GetActiveChildDocument()->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        EXPECT_NE(run_->App().OpenDocumentFile(file_.string().c_str()), nullptr);
        return terminalChangeSlurp(file_);
    }
    // Transfer > "Export project transfer file...", to a file of the name.
    std::string Export(const char* name)
    {
        const fs::path target = folder_.Dir() / name;
        dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                        [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(target.string().c_str()); });
        PickProjectMenu({"&Transfer", "Export project transfer &file..."});
        EXPECT_TRUE(fs::exists(target)) << name;
        return terminalChangeSlurp(target);
    }
    // Setup > Project test: "Project is valid", or the findings one a line.
    std::string ProjectTest()
    {
        const size_t before = user_.Shown().size();
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
        if (user_.Shown().size() > before)
            return user_.Shown().back().text.c_str();
        auto* findings = dynamic_cast<CViewTest*>(FindView(VIEW_TEST_RESULTS, 0));
        std::string lines;
        for (int row = 0; findings && row < findings->GetList().GetItemCount(); ++row)
            lines += std::string(findings->GetList().GetItemText(row, 0).c_str()) + "\n";
        return lines;
    }
    static DTxStaticString* AlarmText(int index)
    {
        DAlarm* alarm = GetProject()->GetAlarmContainer()->GetAlarmAt(index);
        POSITION p = nullptr;
        return alarm ? dynamic_cast<DTxStaticString*>(alarm->GetFirst(p)) : nullptr;
    }

    FakeClock clock_;
    ScratchFolder drivers_{"pnf-change-drivers"};
    ScratchFolder folder_{"pnf-change"};
    fs::path file_ = folder_.Dir() / "project.zpa";
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    std::optional<ProgramRun> run_;
};

} // namespace

// The sample shown in German, carried to a model without languages: every
// alarm text, graphic text, group name and message keeps its German words
// in the file, after reopening and in the transfer; none is left a number.
TEST_F(TerminalChangeTextsTest, AModelWithoutLanguagesKeepsEveryTextInTheLanguageShown)
{
    Open(Sample());
    ChooseToolbarLanguage("German");
    EXPECT_NE(ChangeModel("K700 V4.00"), "");

    const std::string saved = SaveAndReopen();
    EXPECT_EQ(terminalChangeReferenceLines(saved), std::vector<std::string>{});
    // The graphic texts beside their entries, the alarm texts, a group.
    for (const char* words : {"Text=Tankanlage\n", "Text=Fuellstand\n"})
        EXPECT_EQ(terminalChangeCount(saved, words), 2u) << words;
    for (const char* words :
         {"Text=\"Tank voll\"\n", "Text=\"Tank leer\"\n", "Text=\"Pumpe 1 gestoert\"\n", "GroupName=TANKS\n"})
        EXPECT_TRUE(terminalChangeHolds(saved, words)) << words;
    ASSERT_NE(AlarmText(0), nullptr);
    EXPECT_EQ(AlarmText(0)->m_Text.GetText(), CString("Tank voll")) << "as the print-out and the views show it";
    EXPECT_EQ(AlarmText(0)->m_Text.GetLibIndex(), 0u);

    const std::string sent = Export("without-languages.dat");
    EXPECT_EQ(terminalChangeSentReferences(sent), 0u);
    for (const char* words : {"\nTankanlage\n", "\nTank voll\n", "\nPumpe 1 gestoert\n"})
        EXPECT_TRUE(terminalChangeHolds(sent, words)) << words;
}

// The control: a model with languages keeps every reference, and the
// texts in both languages.
TEST_F(TerminalChangeTextsTest, AModelWithLanguagesKeepsTheReferences)
{
    Open(Sample());
    ChangeModel("K900 V6.00");
    const std::string saved = SaveAndReopen();
    for (const char* reference : {"Text=@1\n", "Text=@2\n", "Text=\"@7\"\n", "Text=\"@10\"\n", "GroupName=@6\n"})
        EXPECT_TRUE(terminalChangeHolds(saved, reference)) << reference;
    for (const char* words : {"Text=Tank level high\n", "Text=Tank voll\n"})
        EXPECT_TRUE(terminalChangeHolds(saved, words)) << words;
    EXPECT_EQ(ProjectTest(), "Project is valid");
}

// English in 8 bits, Greek and Russian in Unicode, carried to models with
// languages whose tables take no Unicode: the question names the two
// languages, Project test names them, and the transfer refuses with a word;
// the file keeps them as they were.
TEST_F(TerminalChangeTextsTest, UnicodeLanguagesAModelCannotShowAreNamedAndNotSent)
{
    for (const char* model : {"K300 V6.00", "K900 V6.00"}) {
        SCOPED_TRACE(model);
        Open(UnicodeProject());
        const std::string question = ChangeModel(model);
        EXPECT_TRUE(terminalChangeHolds(question, "This terminal cannot show Unicode texts. The project is not sent "
                                                  "while it holds these languages: Ellinika, Russkij"))
            << question;

        const std::string findings = ProjectTest();
        for (const char* language : {"Ellinika", "Russkij"}) {
            const std::regex finding(std::string(".*") + language +
                                     ".* - Unicode texts are not supported by this terminal\n");
            EXPECT_TRUE(std::regex_search(findings, finding)) << findings;
        }
        EXPECT_FALSE(terminalChangeHolds(findings, "English")) << findings;

        const char* refusal = "The project is not sent while it holds these languages: Ellinika, Russkij";
        const size_t before = user_.Shown().size();
        PickProjectMenu({"&Transfer", "Export project transfer &file..."});
        ASSERT_EQ(user_.Shown().size(), before + 1) << "no file is asked for";
        EXPECT_TRUE(terminalChangeHolds(user_.Shown().back().text.c_str(), refusal));

        // Transfer > Project..., Send over TCP/IP: refused before any login.
        dialogs_.Expect(CDiaComParam::IDD, IDOK, [](CDialog& d) {
            d.CheckDlgButton(CDiaComParam::IDC_USE_SERIAL, 0);
            d.CheckDlgButton(CDiaComParam::IDC_USE_TCPIP, 1);
            d.PressButton(CDiaComParam::IDC_USE_TCPIP);
        });
        PickProjectMenu({"&Transfer", "&Comm settings..."});
        dialogs_.Expect(CDiaTransfer::IDD, IDCANCEL, [&](CDialog& d) {
            const size_t shown = user_.Shown().size();
            d.PressButton(IDC_TR_SEND);
            ASSERT_EQ(user_.Shown().size(), shown + 1);
            EXPECT_TRUE(terminalChangeHolds(user_.Shown().back().text.c_str(), refusal));
            EXPECT_EQ(static_cast<CDiaTransfer&>(d).GetMessage()->m_bytesSent, 0u);
        });
        PickProjectMenu({"&Transfer", "&Project..."});

        const std::string saved = SaveAndReopen();
        EXPECT_TRUE(terminalChangeHolds(saved, "TextW=03A3 03C4")) << "the Greek texts stay as typed";
        GetActiveChildDocument()->OnCloseDocument();
        PumpWindowMessages();
        FlushDeferredDeletes();
        run_.reset();
    }
}

// The same project carried to a model without languages, where no window
// could convert or delete a language: the change converts the Unicode
// languages to 8-bit texts after saying so, the texts keep their English
// words, and nothing travels as hex digits.
TEST_F(TerminalChangeTextsTest, AModelWithoutLanguagesOrUnicodeConvertsTheUnicodeLanguagesItWasToldOf)
{
    Open(UnicodeProject());
    const std::string question = ChangeModel("K910 V4.00");
    EXPECT_TRUE(terminalChangeHolds(question, "This terminal cannot show Unicode texts. These languages become "
                                              "8-bit texts, and characters outside the ANSI standard become '?': "
                                              "Ellinika, Russkij"))
        << question;

    const std::string saved = SaveAndReopen();
    EXPECT_FALSE(terminalChangeHolds(saved, "UniCode=TRUE")) << "no language stays in Unicode";
    EXPECT_EQ(terminalChangeReferenceLines(saved), std::vector<std::string>{});
    const std::string sent = Export("without-unicode.dat");
    EXPECT_FALSE(terminalChangeHolds(sent, "03A3")) << "no Greek letter travels as hex digits";
    EXPECT_EQ(terminalChangeSentReferences(sent), 0u);
    EXPECT_EQ(ProjectTest(), "Project is valid");
}
