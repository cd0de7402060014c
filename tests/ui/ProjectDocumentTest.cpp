// The project document: open, save, save as and the close question, with
// the file left as it was whenever a save fails.
#include "docmodel/EditionTexts.h"
#include "encoders/TOKey.h"
#include "platform/base/Archive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "project/DCommPort.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProgress.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte, so two results can be compared for equality. A file that cannot be
// opened gives an empty string, the same as an empty file, which is why some tests also ask
// whether the file exists.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes beyond a few bytes fail while it lives (the file-size limit).
class WritesFail {
public:
    // SIGXFSZ has to be ignored before the limit drops: its default action ends the process, while
    // an ignored one lets the write return an error. Just the soft limit is lowered, to 64 bytes,
    // so the destructor can raise it again without special rights. The limit holds for the whole
    // process, so the object should live no longer than the save it is meant for.
    WritesFail()
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~WritesFail()
    {
        // In the reverse order of the constructor: with the handler back first, a write beyond the
        // small limit could still end the process.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }
    // A copy would put the limit and the handler back a second time, and earlier than intended.
    WritesFail(const WritesFail&) = delete;
    WritesFail& operator=(const WritesFail&) = delete;

private:
    struct rlimit old_ {};
    void (*handler_)(int) = nullptr;
};

class ProjectDocumentTest : public ::testing::Test {
protected:
    // Runs after the members are built and before SetUp starts the program, so the profile key is
    // in place by then.
    ProjectDocumentTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetMessagePumpHook([] { PumpWindowMessages(); });
    }

    // The document is the one of the active child window, so it can be null when no window came
    // up; tests check it before they use it.
    CZPWinDoc* NewProject()
    {
        run_.NewProject();
        return GetActiveChildDocument();
    }
    fs::path File(const char* name) const { return run_.Folder() / name; }
    // A project file saved from a new project window, which is closed again.
    fs::path SavedProject(const char* name)
    {
        // The saved document is unmodified, so closing its window asks nothing and uses up no
        // scripted answer. Its pointer is dead afterwards, so just the path is returned. EXPECT is
        // used because an ASSERT cannot leave a function that returns a value.
        CZPWinDoc* doc = NewProject();
        fs::path path = File(name);
        EXPECT_TRUE(doc->DoSave(path.string().c_str(), TRUE));
        GetActiveChildFrame()->SendMessage(WM_CLOSE);
        return path;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
};

TEST_F(ProjectDocumentTest, SaveAsWritesTheFileAndSaveThenGoesToItWithoutAsking)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    ScriptedDialogs dialogs;
    // Runs while the dialog is open: it first checks the name proposed, then puts in the full
    // path, which the scripted IDOK accepts.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& f = static_cast<CFileDialog&>(d);
        EXPECT_EQ(f.GetFileNameText(), CString("Project1.zpa"));
        f.SetFileNameText(File("plant.zpa").string().c_str());
    });
    doc->OnCmdMsg(ID_FILE_SAVE, nullptr);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), CString(File("plant.zpa").string().c_str()));
    std::string first = ReadBytes(File("plant.zpa"));
    EXPECT_NE(first.find("[Project]"), std::string::npos);

    // Marked as modified so that the flag, clear again after the command, proves that the second
    // save took place and did not just return.
    doc->SetModifiedFlag(TRUE);
    doc->OnCmdMsg(ID_FILE_SAVE, nullptr);
    EXPECT_EQ(dialogs.Shown().size(), 1u) << "a file that is there is saved without a dialog";
    EXPECT_FALSE(doc->IsModified());

    // Opened again, it is the same project.
    doc->SetModifiedFlag(FALSE);
    // The flag is cleared before this, so the window closes without the save question; the check
    // at the end that no message was shown covers this too.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    CDocument* again = run_.App().OpenDocumentFile(File("plant.zpa").string().c_str());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(static_cast<CZPWinDoc*>(again)->GetProject(), GetProject());
    EXPECT_TRUE(user_.Shown().empty());
}

// A project file that nobody may write is saved as a new one: Save asks
// for a name, whoever runs the program, and the file stays as it was.
TEST_F(ProjectDocumentTest, SaveOfAReadOnlyFileAsksForANewName)
{
    const fs::path path = SavedProject("read-only.zpa");
    const std::string before = ReadBytes(path);
    // Root can write to a file in spite of these bits, so a trial write would not tell for every
    // user; the expected dialog has to follow from the permissions themselves.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CZPWinDoc* doc = static_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.string().c_str()));
    ASSERT_NE(doc, nullptr);
    // The project now differs from the file, so equal bytes afterwards mean that nothing was
    // written, not that the same text was written again.
    doc->GetProject()->m_Doc.SetText("changed");
    doc->SetModifiedFlag(TRUE);
    ScriptedDialogs dialogs;
    // Cancel in the name dialog ends the save quietly: no message follows, and the document keeps
    // its modified flag.
    dialogs.Expect(AFX_IDD_FILESAVE, IDCANCEL);
    doc->OnCmdMsg(ID_FILE_SAVE, nullptr);
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(user_.Shown().empty());
}

TEST_F(ProjectDocumentTest, ASaveThatFailsOrIsDeclinedLeavesTheOldFileAndTheDocumentModified)
{
    fs::path path = SavedProject("keep.zpa");
    const std::string before = ReadBytes(path);
    CZPWinDoc* doc = static_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.string().c_str()));
    ASSERT_NE(doc, nullptr);
    // These 4096 characters alone go far beyond the 64 bytes that WritesFail allows, so the save
    // cannot finish.
    doc->GetProject()->m_Doc.SetText(std::string(4096, 'x').c_str());
    doc->SetModifiedFlag(TRUE);

    // Answers are queued before the call that asks, since the message box takes its answer while
    // the save is running.
    user_.Answer(IDOK);
    {
        // The block ends the limit right after the save, so the files written later in this test
        // are not affected.
        WritesFail fail;
        EXPECT_FALSE(doc->DoSave(path.string().c_str(), TRUE));
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(user_.Shown().size(), 1u) << "the failure is reported";

    // The version question answered No: nothing is written.
    doc->GetProject()->m_ProductVersion.SetText("0.9");
    // The limit is gone by now, so a write would succeed; No to the question is the one thing that
    // stops this save.
    user_.Answer(IDNO);
    EXPECT_FALSE(doc->DoSave(path.string().c_str(), TRUE));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(doc->IsModified());

    // A failed Save As over a file the user chose to overwrite leaves that
    // file as it was, and the document keeps its name.
    fs::path other = SavedProject("other.zpa");
    const std::string otherBefore = ReadBytes(other);
    doc = static_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(path.string().c_str()));
    ASSERT_NE(doc, nullptr);
    doc->GetProject()->m_Doc.SetText(std::string(4096, 'y').c_str());
    doc->SetModifiedFlag(TRUE);
    ScriptedDialogs dialogs;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(other.string().c_str()); });
    // The answers are taken in this order: the overwrite question comes before the write, the
    // failure message after it. That none is pending at the end shows that both boxes came up.
    user_.Answer(IDYES); // overwrite
    user_.Answer(IDOK);  // the failure
    {
        WritesFail fail;
        doc->OnCmdMsg(ID_FILE_SAVE_AS, nullptr);
    }
    EXPECT_EQ(user_.PendingAnswers(), 0);
    // Together with the comparison of the bytes this catches a save that removes or empties the
    // chosen file before it knows that the new one can be written.
    EXPECT_TRUE(fs::exists(other));
    EXPECT_EQ(ReadBytes(other), otherBefore);
    EXPECT_EQ(doc->GetPathName(), CString(path.string().c_str()));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ProjectDocumentTest, AFileCutShortSaysSoAndItsSaveAsksBeforeReplacingIt)
{
    // A project file cut short at a line before its block list.
    const std::string whole = ReadBytes(SavedProject("whole.zpa"));
    // The position found is that of the line break before the block list. Taking blocks + 1
    // characters keeps this break, so the cut file ends with a complete line: for "a\n
    // [[BlockContainer]]" the position is 1 and "a\n" is left.
    const size_t blocks = whole.find("\n    [[BlockContainer]]");
    ASSERT_NE(blocks, std::string::npos);
    const fs::path cut = File("cut.zpa");
    // The unnamed stream closes at the end of the statement, so the whole text is on disk when the
    // next line reads it.
    std::ofstream(cut, std::ios::binary) << whole.substr(0, blocks + 1);
    const std::string cutBytes = ReadBytes(cut);
    // Opening a cut file shows one message, so an OK is queued first, and no answer left over
    // proves that it was shown. The file still opens and gives a document. The callers check the
    // pointer, as the lambda returns it even if it is null.
    auto open = [&] {
        user_.Answer(IDOK);
        auto* doc = static_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(cut.string().c_str()));
        EXPECT_NE(doc, nullptr);
        EXPECT_EQ(user_.PendingAnswers(), 0) << "the open says the file is cut short";
        return doc;
    };
    CZPWinDoc* doc = open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(user_.Shown().size(), 1u);
    const CString said = user_.Shown()[0].text;
    EXPECT_NE(said.Find("is damaged or incomplete"), -1) << said.c_str();
    EXPECT_NE(said.Find(cut.string().c_str()), -1) << said.c_str();
    EXPECT_NE(said.Find("\"Password\""), -1) << said.c_str();

    // Save (from the menu command) asks; Cancel writes nothing.
    doc->SetModifiedFlag(TRUE);
    // Shown() collects the messages of the whole test: entry 0 is the one from the open, entry 1
    // this question. Its three answers are tried in turn: Cancel here, then No, then Yes.
    user_.Answer(IDCANCEL);
    doc->OnCmdMsg(ID_FILE_SAVE, nullptr);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_NE(user_.Shown()[1].text.Find("Replace the file"), -1) << user_.Shown()[1].text.c_str();
    EXPECT_EQ(ReadBytes(cut), cutBytes);
    EXPECT_TRUE(doc->IsModified());

    // No saves under another name, proposed beside the file.
    const fs::path recovered = File("cut-recovered.zpa");
    {
        ScriptedDialogs dialogs;
        // The name comes from that of the cut file, cut.zpa becoming cut-recovered.zpa. Find is
        // used rather than equality, so a folder in front of the name does not matter.
        dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
            auto& f = static_cast<CFileDialog&>(d);
            EXPECT_NE(f.GetFileNameText().Find("cut-recovered.zpa"), -1) << f.GetFileNameText().c_str();
            f.SetFileNameText(recovered.string().c_str());
        });
        user_.Answer(IDNO);
        // DoSave returns TRUE although the path passed in was not written: the document was saved
        // under the other name and now has that as its path. A caller that needs to know where the
        // project went must ask GetPathName.
        EXPECT_TRUE(doc->DoSave(cut.string().c_str(), TRUE));
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
    EXPECT_EQ(ReadBytes(cut), cutBytes);
    EXPECT_TRUE(fs::exists(recovered));
    EXPECT_EQ(doc->GetPathName(), CString(recovered.string().c_str()));
    doc->SetModifiedFlag(FALSE);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);

    // Yes replaces it; the file is then whole, and the next save asks
    // nothing.
    doc = open();
    ASSERT_NE(doc, nullptr);
    // The last save went to the other file, so cut.zpa was still damaged when open() ran and used
    // up its OK. This Yes answers the question of the save.
    user_.Answer(IDYES);
    EXPECT_TRUE(doc->DoSave(cut.string().c_str(), TRUE));
    EXPECT_NE(ReadBytes(cut), cutBytes);
    // The number of messages before the second save; neither that save nor the open after it may
    // add one. The last open therefore does not go through the lambda, which expects a message.
    const size_t shown = user_.Shown().size();
    EXPECT_TRUE(doc->DoSave(cut.string().c_str(), TRUE));
    EXPECT_EQ(user_.Shown().size(), shown);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_NE(run_.App().OpenDocumentFile(cut.string().c_str()), nullptr);
    EXPECT_EQ(user_.Shown().size(), shown) << "the replaced file is whole";
}

TEST_F(ProjectDocumentTest, SaveAsProposesTheOldNameOrTheCutTitleWithTheProjectExtension)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    // Built from the edition text, so the expected names follow the extension of the edition under
    // test.
    const CString ext = "." + GetEditionText(0);
    // With TRUE and no path the title is cut at the first space, %, ; or backslash: "My proj#1"
    // ends at its space and gives "My". A path wins over the title, and its old extension is
    // replaced: "old/b.prj" gives "old/b" plus the new one. In "old.d/b" the dot belongs to the
    // folder, so nothing is cut. FALSE without a path proposes nothing.
    struct Case {
        const char* title;
        const char* path;
        BOOL replace;
        CString proposal;
    } cases[] = {
        {"My proj#1", "", TRUE, "My" + ext},
        {"a%b", "", TRUE, "a" + ext},
        {"x;y", "", TRUE, "x" + ext},
        {"dir\\name", "", TRUE, "dir" + ext},
        {"Plain", "", TRUE, "Plain" + ext},
        {"Plain", "", FALSE, ""},
        {"b.prj", "old/b.prj", TRUE, "old/b" + ext},
        {"b", "old.d/b", FALSE, "old.d/b" + ext},
    };
    for (const Case& c : cases) {
        // The title is set after the path, so the title of the case stands whatever SetPathName
        // does to it.
        doc->SetPathName(c.path, FALSE);
        doc->SetTitle(c.title);
        EXPECT_EQ(doc->ProposeSaveName(c.replace), c.proposal) << c.title << " " << c.path;
    }
    doc->SetPathName("", FALSE);
}

TEST_F(ProjectDocumentTest, TheCloseQuestionCancelsSavesOrDiscards)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    // A new project counts as modified from the start, so closing it asks without any edit.
    ASSERT_TRUE(doc->IsModified());

    user_.Answer(IDCANCEL);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    ASSERT_FALSE(doc->GetTitle().IsEmpty());
    EXPECT_EQ(user_.Shown()[0].text, "Save changes to " + doc->GetTitle() + "?");
    EXPECT_EQ(doc->GetTitle().Find("Untitled"), -1);
    EXPECT_EQ(GetActiveChildDocument(), doc) << "Cancel keeps the window";

    // Yes on an untitled project asks for a name; cancelling that keeps it.
    ScriptedDialogs dialogs;
    // Yes leads to a save, the save of an untitled project to the name dialog, and Cancel there
    // makes the save fail. The close has to stop at this point, or the project would be lost.
    dialogs.Expect(AFX_IDD_FILESAVE, IDCANCEL);
    user_.Answer(IDYES);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(GetActiveChildDocument(), doc);

    // No lets the window close without saving; doc is dead from here on, and its project has left
    // the list in DMain.
    user_.Answer(IDNO);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(GetMain()->GetCount(), 0);
}

TEST_F(ProjectDocumentTest, AnOpenThatFailsLeavesThePreviousProjectCurrentAndNothingInDMain)
{
    fs::path good = SavedProject("good.zpa");
    CZPWinDoc* current = NewProject();
    ASSERT_NE(current, nullptr);
    // The project and the count are noted before either failing open. Both opens are compared with
    // the same values, so whatever the first left behind would also show after the second.
    DProject* previous = GetProject();
    const int count = GetMain()->GetCount();

    // A foreign file does not open as an empty project, and the user learns
    // why.
    {
        std::ofstream(File("notes.zpa")) << "shopping list\n";
    }
    // The message for a foreign file names the path and the reason, while the cancelled read
    // further down ends with a general message.
    user_.Answer(IDOK);
    EXPECT_EQ(run_.App().OpenDocumentFile(File("notes.zpa").string().c_str()), nullptr);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString((File("notes.zpa").string() + " has an invalid format.").c_str()));
    EXPECT_EQ(GetProject(), previous);
    EXPECT_EQ(GetMain()->GetCount(), count);

    // Cancel in the progress dialog while the file is read (under the
    // wait cursor).
    bool waitCursor = false;
    // Runs at the pumps of the clock, so Cancel is pressed from inside the read. Some pumps may
    // come while no progress dialog is current, hence the check. The flag only collects: one pump
    // under the wait cursor is enough to set it.
    clock_.SetPumpHook([&waitCursor] {
        waitCursor = waitCursor || IsWaitCursorShown();
        if (CDiaProgress* progress = GetCurrentProgressDialog())
            progress->PressButton(IDCANCEL);
    });
    user_.Answer(IDOK);
    EXPECT_EQ(run_.App().OpenDocumentFile(good.string().c_str()), nullptr);
    // The hook refers to a local variable of this test, so it is taken out before that variable
    // goes.
    clock_.SetPumpHook(nullptr);
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, CString("Failed to open document."));
    EXPECT_EQ(GetProject(), previous);
    EXPECT_EQ(GetMain()->GetCount(), count);
    // A cancelled read leaves by an exception, so this and the next checks show that everything
    // taken for the read was given back: the progress dialog, the main window it disabled and the
    // wait cursor.
    EXPECT_EQ(GetCurrentProgressDialog(), nullptr);
    EXPECT_TRUE(AfxGetMainWnd()->IsWindowEnabled());
    EXPECT_TRUE(waitCursor);
    EXPECT_FALSE(IsWaitCursorShown()) << "a failed open gives the cursor back";
}

TEST_F(ProjectDocumentTest, AFileHeldByAnotherProgramIsTriedThreeTimesThenTheReasonIsShown)
{
    fs::path path = SavedProject("held.zpa");
    // Stays open until the end of the test, so every try meets the same lock.
    CFile holder(path.string().c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    // Measured on the fake clock. Three tries have two waits between them; at about 1000 ticks
    // each that makes 2000, and a third wait would break the upper bound of 3000.
    const uint64_t start = clock_.TickCount();
    user_.Answer(IDOK);
    EXPECT_EQ(run_.App().OpenDocumentFile(path.string().c_str()), nullptr);
    const uint64_t waited = clock_.TickCount() - start;
    EXPECT_GE(waited, 2000u);
    EXPECT_LT(waited, 3000u);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_NE(user_.Shown()[0].text.Find("sharing violation"), -1) << user_.Shown()[0].text.c_str();
    EXPECT_EQ(GetMain()->GetCount(), 0);
}

TEST_F(ProjectDocumentTest, TheDocumentInTheArchiveIsItsProjectAndComesBackCurrentInDMain)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    doc->GetProject()->m_Doc.SetText("pumps");
    CMemFile file;
    {
        // The archive ends with this block and passes what it still holds to the file. Detach
        // further down would otherwise hand out incomplete bytes.
        CArchive ar(&file, CArchive::store);
        doc->Serialize(ar);
    }
    const int count = GetMain()->GetCount();
    const std::vector<unsigned char> bytes = file.Detach();
    {
        // A document without a window. It is declared before the file and the archive, so it goes
        // last, and its project leaves DMain with it.
        CZPWinDoc copy;
        CMemFile in(bytes.data(), bytes.size());
        CArchive ar(&in, CArchive::load);
        copy.Serialize(ar);
        ASSERT_NE(copy.GetProject(), nullptr);
        // The load makes a project of its own and does not find the one that is still open:
        // another object, equal in content, added to the list and made current.
        EXPECT_NE(copy.GetProject(), doc->GetProject());
        EXPECT_EQ(GetProject(), copy.GetProject());
        EXPECT_EQ(GetMain()->GetCount(), count + 1);
        EXPECT_EQ(copy.GetProject()->m_Doc.GetText(), CString("pumps"));
        EXPECT_TRUE(copy.GetProject()->IsEqual(doc->GetProject()));
    }
    EXPECT_EQ(GetMain()->GetCount(), count) << "the copy's project left with it";

    // A damaged archive leaves no project behind.
    std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    // It gets just the first half of the bytes, so the load runs into the end in the middle of the
    // data. The project started by then must not stay in the document or in DMain.
    CZPWinDoc broken;
    CMemFile in(cut.data(), cut.size());
    CArchive ar(&in, CArchive::load);
    EXPECT_THROW(broken.Serialize(ar), CArchiveException);
    EXPECT_EQ(broken.GetProject(), nullptr);
    EXPECT_EQ(GetMain()->GetCount(), count);
}

// A real model with port rules, which takes no downloadable drivers (its
// old controller fields are written from the port selection), and the test
// driver as its own: RS-232C, 9600, Even, 7, 1.
struct DocumentTestPortModel : VOXK700_100 {
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override
    {
        file = "testdrv";
        title = "Test Serial";
        family = "TS-1";
        return 1;
    }
    // Its own driver is one it takes.
    int AcceptsStoredDriver(const DriverSelection&) const override { return 1; }
};

TEST_F(ProjectDocumentTest, ANewProjectIsSavedAsItsReloadSavesIt)
{
    // The model is registered and named in the profile before NewProject, since the new project
    // takes its model from there.
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
                                         [] { return std::unique_ptr<Terminal>(new DocumentTestPortModel); });
    WriteProfileString("General", "Terminal", "VOXK700_100");
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    DSetup* setup = doc->GetProject()->GetSetup();
    ASSERT_NE(setup, nullptr);
    auto* selection = setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION);
    auto* rs232 = setup->GetMemberAs<DPortConfig>(DSetup::RS232_CONFIG);
    ASSERT_TRUE(selection && rs232);
    // These values come from the model's own driver: a new project already carries the driver's
    // settings in its port fields, before it has ever been saved or loaded.
    EXPECT_EQ(selection->m_PLCPort.GetPort(), int(DPortSel::RS232));
    EXPECT_EQ(rs232->m_Parity.GetValue(), DFParity::Even);
    EXPECT_EQ(rs232->m_DataBits.GetValue(), 7u);

    // The first file comes from the new project, the second from its reload. Equal bytes mean that
    // loading fills in nothing that was missing at the first save; a default applied just on load
    // would show as a difference.
    const fs::path first = File("new.zpa"), second = File("again.zpa");
    ASSERT_TRUE(doc->DoSave(first.string().c_str(), TRUE));
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    const std::string saved = ReadBytes(first);
    // The searches include the indentation and the line breaks, so they also fix the order of the
    // fields: StopBits comes before DataBits.
    EXPECT_NE(saved.find("        PLCPort=RS232\n"), std::string::npos);
    EXPECT_NE(saved.find("        Port=RS232\n        Baudrate=9600\n        Parity=Even\n        StopBits=1\n"
                         "        DataBits=7\n"),
              std::string::npos);

    auto* again = static_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(first.string().c_str()));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->DoSave(second.string().c_str(), TRUE));
    EXPECT_EQ(ReadBytes(second), saved);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
}

// Keys 3 and 5 of the test model jump to a block by default; the others
// do nothing.
struct DocumentTestKeyEncoder : TOKey {
    using TOKey::TOKey;
    int HasBlockNo() override { return 1; }
    void SetDefaultsFor(int number, DKey* key) override
    {
        // The key is reset before its type is set; the other way round the reset would wipe out
        // the block jump. A used key other than 3 and 5 therefore ends up empty.
        SetDefaults(key);
        if (number == 3 || number == 5)
            key->m_Type.SetValue(KeyAction::BlockJump);
    }
};

TEST_F(ProjectDocumentTest, ANewProjectsKeysAreTheModelsDefaults)
{
    // The name has to be known to the factory before the terminal is told to use it as its encoder
    // class.
    RegisterEncoderFactory("DocumentTestKey", [](Terminal* t) -> TObject* { return new DocumentTestKeyEncoder(t); });
    std::unique_ptr<DProject> project = env_.NewProject();
    auto* terminal = static_cast<TestTerminal*>(project->GetTerminal());
    // The encoder and the eight keys of the one set are given to the terminal before
    // CreateContents builds the key container.
    terminal->SetEncoderClass(Terminal::ENC_Key, "DocumentTestKey");
    terminal->SetFunctionKeySets(1, 8);
    ASSERT_TRUE(project->CreateContents(0));
    DKeyContainer* keys = project->GetKeyContainer();
    ASSERT_NE(keys, nullptr);
    // Stored before: an empty key 2, a used key 4 and key 3, and key 20
    // outside the model's set.
    for (int no : {2, 3, 4, 20})
        ASSERT_NE(keys->FindOrCreate(no), nullptr);
    // Keys 4 and 20 get a content that is not their default, so it can be seen whether they are
    // reset. Keys 2 and 3 are stored but still empty.
    keys->FindKey(4)->m_Type.SetValue(KeyAction::BlockJump);
    keys->FindKey(20)->m_Type.SetValue(KeyAction::BlockJump);

    // Needs no window or document, just the project, which stays owned by this test.
    CZPWinDoc::ApplyModelKeyDefaults(project.get());
    std::vector<int> stored;
    POSITION p;
    // GetFirst sets the position that GetNext then moves on. The numbers are compared in the order
    // of the list, so the new key 5 has to stand between 3 and 20.
    for (DBase* k = keys->GetFirst(p); k; k = keys->GetNext(p))
        stored.push_back(static_cast<DKey*>(k)->GetNo());
    // 2 and 4 take their empty defaults and go; 5 is made for its default;
    // 6-8 are not; 20 is outside the set and stays with its default.
    EXPECT_EQ(stored, (std::vector<int>{3, 5, 20}));
    EXPECT_EQ(keys->FindKey(3)->m_Type.GetValue(), int(KeyAction::BlockJump));
    EXPECT_EQ(keys->FindKey(5)->m_Type.GetValue(), int(KeyAction::BlockJump));
    // It held a block jump before the call, so the reset reaches keys outside the set as well;
    // unlike 2 and 4 it is not removed for being empty.
    EXPECT_TRUE(keys->FindKey(20)->IsEmpty());
}

} // namespace
