// The program's start-up, idle work and shut-down, in-process under the
// offscreen platform and in fake time.
#include "docmodel/EditionTexts.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "ProgramVersion.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "render/FontCaches.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "terminals/TerminalRendering.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/AppVersion.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPDocTemplate.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Common ground for the start-up tests. The members are constructed before the constructor's body
// runs, so the profile key is set with clock and environment already in place. Tests create their
// ProgramRun as a local, which ends before these members are destroyed. Settings written in a test
// body reach the program only if they are written before Start.
class AppStartTest : public ::testing::Test {
protected:
    // The settings that the test writes are where the program reads them.
    AppStartTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }

    // Splash timing depends on this clock, and time moves only when a test advances it. It is
    // declared before env_, so it is built first and destroyed last.
    FakeClock clock_;
    // Provides the HMI drivers a start needs, which RemoveDriver takes away to make the start
    // fail, and can make a project without going through the program's windows.
    TestProjectEnvironment env_;
};

// The settings section of the transfer port. Tests write it before a run and read it again after
// the run has ended.
const char* const kTransfer = "Transfer communication";

// A project file the program wrote: a new project saved by a run of its own.
bool WriteNewProject(const std::string& path)
{
    // The writer is local, so its run is over when the function returns and the caller can start
    // its own. A failed start or save returns false, which callers must assert, as every later
    // step needs the file.
    ProgramRun writer;
    if (!writer.Start())
        return false;
    writer.NewProject();
    return GetActiveChildDocument()->DoSave(path.c_str(), TRUE) != 0;
}

// Goes round twice: stored texts become port values in the first run, two of them and the folder
// are changed there, and a second run must read back what the first one left.
TEST_F(AppStartTest, StartsShowsItsWindowAndKeepsTheTransferSettingsBetweenRuns)
{
    // The start turns these texts into typed values: "COM3" becomes port number 3 and "Even"
    // becomes DFParity::Even. They must be stored before Start is called.
    WriteProfileString(kTransfer, "Port", "COM3");
    WriteProfileString(kTransfer, "Baudrate", "19200");
    WriteProfileString(kTransfer, "Parity", "Even");
    WriteProfileString(kTransfer, "Databits", "7");
    WriteProfileString(kTransfer, "Stopbits", "2");
    WriteProfileString(kTransfer, "Retries", "5");
    WriteProfileString(kTransfer, "Timeout", "2500");
    WriteProfileString(kTransfer, "TransferProtocol", "Protocol_TCPIP");
    WriteProfileString("Project directories", "ProjectDir", "/srv/projects");
    {
        // The inner scope is what ends the first run. The checks after it look at stored settings,
        // so they have to stay outside the braces.
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        CMainFrame* frame = GetMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_EQ(frame->GetWindowText(), CString(GetProgramVersionText("FileDescription")));
        // The reference points into the running application and must not be used after the run's
        // scope. The second run fetches its own.
        DZPPort& port = run.App().GetMain()->GetTransferPort();
        EXPECT_EQ(port.m_ZPPort.GetValue(), 3);
        EXPECT_EQ(port.m_Baudrate.GetValue(), 19200ul);
        EXPECT_EQ(port.m_Parity.GetValue(), DFParity::Even);
        EXPECT_EQ(port.m_DataBits.GetValue(), 7);
        EXPECT_EQ(port.m_StopBits.GetValue(), 2);
        EXPECT_EQ(port.m_Retries.GetValue(), 5);
        EXPECT_EQ(port.m_Timeout.GetValue(), 2500);
        EXPECT_EQ(port.GetProtocol(), DZPPort::ProtocolTCPIP);
        EXPECT_EQ(run.App().GetMain()->GetProjectFolder(), CString("/srv/projects"));
        // Changed during the run, written at the end.
        port.m_Retries.SetValue(9);
        port.SetProtocol(DZPPort::ProtocolModem);
        run.App().GetMain()->SetProjectFolder("/srv/other");
    }
    // The changed values are stored as text again: 5 became 9, and the protocol went from TCP/IP
    // to modem. The port was not touched, yet it must still read "COM3" and not a bare 3.
    EXPECT_EQ(GetProfileString(kTransfer, "Retries"), CString("9"));
    EXPECT_EQ(GetProfileString(kTransfer, "TransferProtocol"), CString("Protocol_Modem"));
    EXPECT_EQ(GetProfileString(kTransfer, "Port"), CString("COM3"));
    ProgramRun second;
    ASSERT_TRUE(second.Start());
    DZPPort& port = second.App().GetMain()->GetTransferPort();
    EXPECT_EQ(port.m_ZPPort.GetValue(), 3);
    EXPECT_EQ(port.m_Parity.GetValue(), DFParity::Even);
    EXPECT_EQ(port.m_Retries.GetValue(), 9);
    EXPECT_EQ(port.GetProtocol(), DZPPort::ProtocolModem);
    EXPECT_EQ(second.App().GetMain()->GetProjectFolder(), CString("/srv/other"));
}

// Nothing but the brand's profile key is set up here, so the values checked are those the program
// falls back on when a setting is absent.
TEST_F(AppStartTest, EmptySettingsGiveTheDefaults)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(run.App().GetLanguagePackPath().IsEmpty());
    EXPECT_TRUE(run.App().GetSplash().IsWindow());
    // Flags are numbered from 1 up to and including FLAG_COUNT, hence the <= in the loop. The flag
    // number is printed on failure, since the loop otherwise hides which one was set.
    for (int flag = 1; flag <= TerminalRegistry::FLAG_COUNT; ++flag)
        EXPECT_EQ(TerminalRegistry::GetEnableFlag(flag), 0) << flag;
    EXPECT_EQ(run.App().GetMain()->GetTransferPort().GetProtocol(), DZPPort::ProtocolSerial);
    EXPECT_FALSE(run.App().IsAlarmSyncEnabled());
    EXPECT_EQ(run.App().GetTextFontCache().IsEmpty(), true);
}

TEST_F(AppStartTest, TheModelsTakeTheirFontsFromTheApplicationsCaches)
{
    // Created before the run and kept beyond it, so the same model object can be asked for a font
    // both while the program's rendering exists and after it has gone.
    std::unique_ptr<Terminal> k700 = TerminalRegistry::CreateTerminalByName("VOXK700_100");
    ASSERT_TRUE(k700);
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        ASSERT_NE(GetTerminalRendering(), nullptr);
        // Character set 10 asks for the 8 x 8 strip of code page 852.
        CTextFont* font = k700->GetSystemFont(0, 0, 10);
        // The pointer is checked before it is followed. The second request must return the very
        // same object, and the cache count stays at 1, which shows that the font was cached and
        // not built again.
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->HasStrip());
        EXPECT_EQ(font->m_key, 442);
        EXPECT_EQ(k700->GetSystemFont(0, 0, 10), font);
        EXPECT_EQ(run.App().GetTextFontCache().GetCount(), 1);
        EXPECT_EQ(k700->HasSystemFont(442), 1);
        // No painters yet.
        EXPECT_EQ(GetTerminalRendering()->GetTerminalPainter("K700", nullptr, k700.get()), nullptr);
    }
    // Ending the run removes the rendering. A model that outlives the program then gets null for
    // its font, not a pointer into a cache that no longer exists, so callers must be ready for
    // null.
    EXPECT_EQ(GetTerminalRendering(), nullptr);
    EXPECT_EQ(k700->GetSystemFont(0, 0, 10), nullptr);
}

TEST_F(AppStartTest, WithoutDriversTheStartFailsWithBothLinesOfTheMessage)
{
    // The driver has to go before Start, and the answer has to be queued before it too, because
    // the message box is raised and answered inside that call.
    env_.RemoveDriver();
    ScriptedUser user;
    user.Answer(IDOK);
    ProgramRun run;
    EXPECT_FALSE(run.Start());
    // The count is asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Cannot find any HMI drivers. Please check your registry settings!\n"
                                            "\\HKEY_LOCAL_MACHINE\\Software\\Ostrels\\Shared Files\\HMI Drivers"));
}

TEST_F(AppStartTest, PlacementSwitchesAndCommandLine)
{
    // The stored width is derived from the actual desktop, 200 more than its right edge, so the
    // two sizes differ whatever desktop the platform reports.
    CRect desktop = GetDesktopRect();
    // The desktop of another screen: the stored window is not used.
    WriteProfileString("General", "ScreenSize", FormatString("%d,%d", desktop.right + 200, desktop.bottom));
    // The four numbers are left, top, right and bottom. This window would be 310 - 10 = 300 wide,
    // the width that the check below rules out.
    WriteProfileString("General", "AppWindow", "10,20,310,220");
    WriteProfileString("General", "K600T", "yes");
    WriteProfileString("General", "ZRB12E", "Yes");
    // This one switch must set both properties: alarm synchronisation is enabled, and it is marked
    // as manual.
    ProgramRun run({"-syncalarmsman"});
    ASSERT_TRUE(run.Start());
    CRect rect;
    GetMainFrame()->GetWindowRect(rect);
    EXPECT_NE(rect.Width(), 300);
    EXPECT_EQ(TerminalRegistry::GetEnableFlag(4), 0); // "yes" is not "Yes"
    EXPECT_EQ(TerminalRegistry::GetEnableFlag(5), 1);
    EXPECT_TRUE(run.App().IsAlarmSyncEnabled());
    EXPECT_TRUE(run.App().IsAlarmSyncManual());
}

TEST_F(AppStartTest, AFileNamedByItsAbsolutePathIsAFileNotASwitch)
{
    // A slash starts a switch only before a switch's name: a file of the
    // root folder is a file.
    const struct {
        // Each row gives the arguments, then the command, file and printer expected from them. In
        // {"/p", "/p.zpa"} the first is a switch and the second a file, so a switch must match as
        // a whole word and not as a prefix. "/PT" shows that case does not matter, and "//p" is a
        // file because a second slash is no switch name.
        std::vector<CString> args;
        int command;
        const char* file;
        const char* printer;
    } cases[] = {
        {{"-syncalarms", "/tmp/plant.zpa"}, CCommandLineInfo::FileOpen, "/tmp/plant.zpa", ""},
        {{"/pt", "/plant.zpa", "out.pdf"}, CCommandLineInfo::FilePrintTo, "/plant.zpa", "out.pdf"},
        {{"/PT", "/plant", "/printers/a"}, CCommandLineInfo::FilePrintTo, "/plant", "/printers/a"},
        {{"/p", "/p.zpa"}, CCommandLineInfo::FilePrint, "/p.zpa", ""},
        {{"/syncalarms", "/x"}, CCommandLineInfo::FileOpen, "/x", ""},
        {{"//p"}, CCommandLineInfo::FileOpen, "//p", ""},
    };
    for (const auto& c : cases) {
        // The run is constructed with the arguments but never started: only the parsing is tested,
        // so the files named need not exist. A fresh info for each row keeps one result from
        // leaking into the next.
        ProgramRun run(c.args);
        CCommandLineInfo info;
        run.App().ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.file;
        EXPECT_EQ(info.m_strFileName, CString(c.file));
        EXPECT_EQ(info.m_strPrinterName, CString(c.printer));
    }
}

// Covers the three values of the batch status: 0 when the batch printed, 1 when it failed and -1
// when the program was started without printing.
TEST_F(AppStartTest, APrintBatchEndsSuccessfullyOnlyWhenItPrinted)
{
    // A project file the program wrote.
    ScratchFolder folder("pnf-batch");
    const fs::path project = folder.Path("plant.zpa");
    ASSERT_TRUE(WriteNewProject(project.string()));
    const fs::path pdf = folder.Path("plant.pdf");
    {
        // c_str() of these temporary strings is valid only until the end of the full declaration,
        // so the arguments are usable while the run is being constructed and not later.
        ProgramRun run({"/pt", project.string().c_str(), pdf.string().c_str()});
        // Start returns false for a batch that printed as well as for one that failed. The outcome
        // can be told only from the batch status and its error text.
        EXPECT_FALSE(run.Start()) << "the program ends after printing";
        EXPECT_EQ(run.App().GetBatchPrintStatus(), 0);
        EXPECT_TRUE(run.App().GetBatchPrintError().IsEmpty());
        EXPECT_GT(fs::file_size(pdf), 0u);
    }
    // A file that cannot be written: the batch fails and says what and
    // why, once, and nothing else.
    const fs::path nowhere = folder.Path("missing") + "/plant.pdf";
    // Capturing starts before the run is made and stops after its scope has closed, so output
    // written while the program ends is included.
    testing::internal::CaptureStderr();
    {
        ProgramRun run({"/pt", project.string().c_str(), nowhere.string().c_str()});
        EXPECT_FALSE(run.Start());
        EXPECT_EQ(run.App().GetBatchPrintStatus(), 1);
        EXPECT_EQ(run.App().GetBatchPrintError(), CString((project.string() + " could not be printed to " +
                                                           nowhere.string() + ": its folder does not exist.")
                                                              .c_str()));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // The error text held by the application contains the word "folder", so finding it here would
    // mean that text also went to the error stream. Scratch folder names must not contain the
    // word, or a printed path could match.
    EXPECT_EQ(said.find("folder"), std::string::npos) << "the reason is the error's: " << said;
    EXPECT_EQ(said.find("QPainter"), std::string::npos) << "nothing is drawn on a file never made: " << said;
    // The failed batch must not have created the missing folder as a side effect.
    EXPECT_FALSE(fs::exists(folder.Path("missing")));
    // A program started without printing has no batch outcome.
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.App().GetBatchPrintStatus(), -1);
    }
}

// A print batch writes the settings file once, and not at all when
// nothing in it changed: the file may hold a large value.
TEST_F(AppStartTest, APrintBatchWritesTheSettingsOnceAndOnlyWhenTheyChanged)
{
    ScratchFolder folder("pnf-batch-settings");
    const fs::path project = folder.Path("plant.zpa");
    ASSERT_TRUE(WriteNewProject(project.string()));
    const fs::path pdf = folder.Path("plant.pdf");
    // A large value that no batch touches. Its length is checked at the end, to show that
    // rewriting the settings keeps entries the program did not change.
    WriteProfileString("Kept", "Large", std::string(100000, 'x').c_str());
    // The first batch puts the project into the recent file list, so one write is expected. The
    // second prints the same file, leaves the list as it was and must write nothing.
    for (int expected : {1, 0}) {
        // Made after WriteNewProject, so the writes of that run are not counted, and before the
        // batch, so it sees the whole of it. The chmod step on the settings file serves as the
        // mark of one write.
        FileFaultInjector writes(FileStep::chmod, 0, 0, "/registry.ini"); // counts, fails none
        ProgramRun run({"/pt", project.string().c_str(), pdf.string().c_str()});
        EXPECT_FALSE(run.Start());
        EXPECT_EQ(run.App().GetBatchPrintStatus(), 0);
        // The program is stopped explicitly so that whatever its ending writes is already counted
        // when Seen is read.
        run.Stop();
        EXPECT_EQ(writes.Seen(), expected) << (expected ? "the first batch" : "the same batch again");
    }
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), CString(project.string().c_str()));
    EXPECT_EQ(GetProfileString("Kept", "Large").GetLength(), 100000);
}

// Settings the program could not write (its folder read-only or full) are
// lost: it says so once, as it ends, with the file and the reason, and the
// settings file stays as it was. A run whose settings are written says
// nothing.
TEST_F(AppStartTest, SettingsThatCouldNotBeWrittenAreSaidAsTheProgramEnds)
{
    WriteProfileString(kTransfer, "Retries", "3");
    const fs::path ini = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    // Reads the file in binary, so the comparison after the failed save is byte for byte. It opens
    // the file anew on each call and therefore sees the current contents.
    const auto contents = [&ini] {
        std::ifstream in(ini, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents();
    // Makes sure the setting is already on disk. Without this, two empty reads would compare equal
    // and the check that the file is unchanged would prove nothing.
    ASSERT_NE(before.find("Retries"), std::string::npos);
    ScriptedUser user;
    {
        // Declared before the run, so the fault is still active while the program ends, and inside
        // the braces, so it is lifted before the second run, which must be able to write.
        FileFaultInjector readOnly(FileStep::write, 1, EROFS, "/registry.ini", true);
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        run.App().GetMain()->GetTransferPort().m_Retries.SetValue(9); // written at the end
        // Queued only now, after the start: the box is expected while the program stops, and one
        // shown earlier would find no answer waiting.
        user.Answer(IDOK);
        run.Stop();
        // Confirms that a write to the settings file really was refused, so the message comes from
        // the intended failure.
        EXPECT_TRUE(readOnly.Fired());
    }
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text,
              CString(("The settings could not be saved in " + ini.string() + ": read-only file system.").c_str()));
    EXPECT_EQ(contents(), before);
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start());
        run.App().GetMain()->GetTransferPort().m_Retries.SetValue(9);
        run.Stop();
    }
    // Still the one box of the failed run. The file had kept 3, so setting 9 again is a real
    // change, and the second run must store it without a word.
    EXPECT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(GetProfileString(kTransfer, "Retries"), CString("9"));
}

TEST_F(AppStartTest, APrintBatchAsksNobody)
{
    // The project names a driver this machine lacks: the open says so and
    // picks another, which in a print batch must not wait for an answer.
    ScratchFolder folder("pnf-batch-ask");
    const fs::path project = folder.Path("plant.zpa");
    ASSERT_TRUE(WriteNewProject(project.string()));
    std::string text;
    {
        // The braces close the input stream before the same file is opened for writing.
        std::ifstream in(project, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t driver = text.find("PLCDriver=");
    ASSERT_NE(driver, std::string::npos);
    // Replaces the text from "PLCDriver=" up to, but not including, the line feed, so the rest of
    // the file keeps its lines.
    text.replace(driver, text.find('\n', driver) - driver, "PLCDriver=nosuchdriver");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // batch below reads the complete file.
    std::ofstream(project, std::ios::binary | std::ios::trunc) << text;

    const std::string pdf = folder.Path("plant.pdf");
    ScriptedUser user; // fails the test on any box it is not told of
    testing::internal::CaptureStderr();
    {
        ProgramRun run({"/pt", project.string().c_str(), pdf.c_str()});
        EXPECT_FALSE(run.Start()) << "the program ends after the batch";
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(user.Shown().empty());
    // With nobody to ask, the notice about the missing driver must still appear on the error
    // stream, naming the driver.
    EXPECT_NE(said.find("nosuchdriver"), std::string::npos) << said;
}

// A print batch of a file cut short fails and says why, wherever the cut
// falls (the load tells every cut: ProjectFileTest); the whole file
// prints, with or without the line feed after its last line.
TEST_F(AppStartTest, APrintBatchOfAFileCutShortFailsAndSaysWhy)
{
    ScratchFolder folder("pnf-batch-cut");
    const std::string project = folder.Path("plant.zpa");
    ASSERT_TRUE(WriteNewProject(project));
    const std::string whole = ScratchFolder::Slurp(project);
    // Both searches match the line feed before the line, and the + 1 steps over it to the line's
    // first character. A failed search gives npos, and npos + 1 wraps to 0, so the ASSERT_GT below
    // also catches a file without a closing line.
    const size_t closing = whole.rfind("\n;") + 1, lastPart = whole.rfind("\n    [[") + 1;
    const size_t blocks = whole.find("\n    [[BlockContainer]]") + 1;
    ASSERT_GT(closing, lastPart);
    struct Case {
        const char* where;
        // The number of bytes kept from the start of the file.
        size_t cut;
    };
    // The offsets are chosen to fall inside a line: "    [[" is 6 characters long, so lastPart + 6
    // stops right after the brackets, and closing + 5 keeps five characters of the closing line.
    // The last row drops one byte only.
    const Case cases[] = {
        {"before the block list", blocks},
        {"inside the last part's header", lastPart + 6},
        {"before the closing line", closing},
        {"inside the closing line", closing + 5},
        {"the whole file without its last line feed", whole.size() - 1},
    };
    const std::string pdf = folder.Path("plant.pdf");
    ScriptedUser user; // a batch asks nobody
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // True only for a cut that drops the last byte: in a file of 1000 bytes that is a cut at
        // 999. This is the one case that must print.
        const bool isWhole = c.cut + 1 == whole.size();
        // Each cut is taken from the complete text held in memory, so the cuts do not add up from
        // one case to the next.
        ScratchFolder::Spit(project, whole.substr(0, c.cut));
        testing::internal::CaptureStderr();
        {
            ProgramRun run({"/pt", project.c_str(), pdf.c_str()});
            EXPECT_FALSE(run.Start());
            EXPECT_EQ(run.App().GetBatchPrintStatus(), isWhole ? 0 : 1);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("damaged or incomplete") == std::string::npos, isWhole) << said;
        EXPECT_EQ(fs::exists(pdf), isWhole) << "nothing printed that would pass for the whole project";
        // Removes the output so that the next case cannot find an old one. Removing a file that
        // does not exist is not an error, so the failed cases pass through here too.
        fs::remove(pdf);
    }
    EXPECT_TRUE(user.Shown().empty());
}

TEST_F(AppStartTest, TheSameDesktopRestoresTheWindow)
{
    CRect desktop = GetDesktopRect();
    // The stored size equals the current desktop, which is the condition for using the stored
    // window: 410 - 10 gives a width of 400, and 320 - 20 a height of 300.
    WriteProfileString("General", "ScreenSize", FormatString("%d,%d", desktop.right, desktop.bottom));
    WriteProfileString("General", "AppWindow", "10,20,410,320");
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CRect rect;
    GetMainFrame()->GetWindowRect(rect);
    EXPECT_EQ(rect.Width(), 400);
    EXPECT_EQ(rect.Height(), 300);
}

TEST_F(AppStartTest, ALanguagePackOfAnotherVersionIsRefused)
{
    WriteProfileString("General", "Language_DLL", "lang_de.lng");
    FileVersion own = GetProgramVersion();
    ProgramRun run;
    // The pack belongs in the program's folder, which the run provides once constructed. It
    // therefore has to be written between the construction and Start.
    fs::path pack = run.Folder() / "lang_de.lng";
    // Only the build number differs, by one, and that is enough for the pack to be refused.
    std::ofstream(pack) << "#version " << own.major << "." << own.minor << "." << own.build + 1 << "." << own.revision
                        << "\n57344\tPaneelschmiede\n";
    ScriptedUser user;
    user.Answer(IDOK);
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, "Language file: " + CString(pack.string().c_str()) + " has wrong file version!");
    EXPECT_TRUE(run.App().GetLanguagePackPath().IsEmpty());
    // A refused pack must leave no trace: the text is still the program's own and not the
    // translation the pack offered for the same number.
    EXPECT_EQ(LoadResString(57344), CString("Panelforge"));
}

TEST_F(AppStartTest, ALanguagePackOfTheProgramsVersionTranslates)
{
    WriteProfileString("General", "Language_DLL", "lang_de.lng");
    FileVersion own = GetProgramVersion();
    ProgramRun run;
    // Only the second number counts: the first may differ.
    std::ofstream(run.Folder() / "lang_de.lng") << "#version " << own.major + 3 << "." << own.minor << "." << own.build
                                                << "." << own.revision << "\n451\tFassung\n";
    ASSERT_TRUE(run.Start());
    EXPECT_FALSE(run.App().GetLanguagePackPath().IsEmpty());
    // Text 451 opens the version line, followed by a space. "Fassung" has seven letters, so eight
    // characters cover the word and the space.
    EXPECT_EQ(CString(run.App().GetVersionText()).Left(8), CString("Fassung "));
}

// The build sets the version once: the program's version texts and numbers
// and the version that saved project files carry are that one.
TEST_F(AppStartTest, TheProgramCarriesTheVersionOfTheBuild)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CZPWinApp& app = run.App();
    EXPECT_EQ(CString(app.GetFileVersion()), CString(PNF_VERSION_TEXT));
    EXPECT_EQ(CString(app.GetProductVersion()), CString(PNF_VERSION_TEXT));
    EXPECT_EQ(GetProgramIdentity().fileVersion, CString(app.GetFileVersion()));
    EXPECT_EQ(GetProgramIdentity().productVersion, CString(app.GetProductVersion()));
    const FileVersion own = GetProgramVersion();
    // The build's version text has three parts. The revision, the fourth number, is not in it.
    EXPECT_EQ(FormatString("%u.%u.%u", own.major, own.minor, own.build), CString(PNF_VERSION_TEXT));
    EXPECT_EQ(CString(app.GetVersionText()), LoadResString(451) + " " + PNF_VERSION_TEXT);
}

TEST_F(AppStartTest, TheSplashClosesAfterItsTimeAtAnIdlePassThenTheTipIsDue)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    CZPWinApp& app = run.App();
    // At exactly 3000 ms the splash is still up, and one millisecond more closes it, so the limit
    // itself still belongs to the splash's time. Closing happens in OnIdle and not when the clock
    // moves.
    clock_.Advance(3000);
    EXPECT_TRUE(app.OnIdle(0));
    EXPECT_TRUE(app.GetSplash().IsWindow());
    clock_.Advance(1);
    app.OnIdle(0);
    EXPECT_FALSE(app.GetSplash().IsWindow());
    EXPECT_TRUE(app.IsStartupTipPending());
    int tips = 0;
    // Installed after the pass that closed the splash, when the tip is pending but not yet shown.
    // Two more idle passes must call the handler once.
    CZPWinApp::SetStartupTipHandler([&] { ++tips; });
    app.OnIdle(0);
    app.OnIdle(0);
    // The handler is static and captures the local counter by reference, so it must be removed
    // before the counter goes out of scope.
    CZPWinApp::SetStartupTipHandler(nullptr);
    EXPECT_EQ(tips, 1);
}

// A floating tool window that took the activation gives it back to the
// frame at the next idle pass, unless a window holds the mouse.
TEST_F(AppStartTest, AFocusedFloatingBarGivesTheActivationBackToTheFrame)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    // The key closes the splash, and the empty handler on the next line takes the tip that then
    // falls due, so neither a splash nor a dialog competes for the activation.
    PressKey(GetMainFrame(), Qt::Key_A);
    CZPWinApp::SetStartupTipHandler([] {});
    CMainFrame* frame = GetMainFrame();
    CControlBar* bar = nullptr;
    // Takes the first bar that allows docking and does not depend on which of the frame's bars
    // that is.
    for (CControlBar* each : frame->GetControlBars())
        if (!bar && each->GetEnabledDocking())
            bar = each;
    ASSERT_NE(bar, nullptr);
    frame->FloatControlBar(bar, CPoint(400, 300));
    ASSERT_TRUE(bar->IsFloating());
    QWidget* barWidget = WidgetOf(bar);
    barWidget->setFocusPolicy(Qt::StrongFocus);
    // Used before both halves of the test. It returns whether the focus really arrived, so a
    // platform that did not hand it over fails here and not in the checks that follow.
    auto focusTheBar = [&] {
        barWidget->window()->show();
        QApplication::setActiveWindow(barWidget->window());
        barWidget->setFocus();
        return bar->FloatingWindowHasFocus();
    };

    ASSERT_TRUE(focusTheBar());
    // The capture stands for a drag in progress. While it is held, the idle pass must leave the
    // activation where it is.
    frame->SetCapture();
    run.App().OnIdle(0);
    QApplication::processEvents();
    EXPECT_TRUE(bar->FloatingWindowHasFocus()); // a drag is running
    CWnd::ReleaseCapture();

    ASSERT_TRUE(focusTheBar());
    run.App().OnIdle(0);
    // Lets pending activation and focus events be delivered before the state is checked.
    QApplication::processEvents();
    EXPECT_FALSE(bar->FloatingWindowHasFocus());
    EXPECT_EQ(QApplication::activeWindow(), WidgetOf(frame));
    CZPWinApp::SetStartupTipHandler(nullptr);
}

TEST_F(AppStartTest, AKeyPressClosesTheSplashAtOnce)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.App().GetSplash().IsWindow());
    // The clock has not been moved, so only the key can have closed the splash. The tip falls due
    // in the same way as after the time limit.
    PressKey(GetMainFrame(), Qt::Key_A);
    EXPECT_FALSE(run.App().GetSplash().IsWindow());
    EXPECT_TRUE(run.App().IsStartupTipPending());
}

TEST_F(AppStartTest, TheStartUpTipShowsOnceAtTheIdlePassAfterTheSplash)
{
    CString shown;
    {
        ProgramRun run;
        // Written before Start, into the folder of this run. The line beginning with a semicolon
        // is not shown: the first tip is the line after it.
        std::ofstream(run.Folder() / "tips.txt") << "; tips\nStart-up tip.\n";
        ASSERT_TRUE(run.Start());
        PressKey(GetMainFrame(), Qt::Key_A);
        ScriptedDialogs dialogs;
        // The script runs while the tip's dialog is open: it copies the text shown and clears the
        // check box, then the dialog ends with IDOK. Only one dialog is expected, although two
        // idle passes follow.
        dialogs.Expect(542, IDOK, [&](CDialog& d) {
            shown = d.GetDlgItemText(21027);
            d.CheckDlgButton(21025, 0);
        });
        run.App().OnIdle(0);
        run.App().OnIdle(0);
    }
    EXPECT_EQ(shown, CString("Start-up tip.\n"));
    // Turned off in the box: the next start shows none (any dialog would
    // fail the test).
    ProgramRun second;
    ASSERT_TRUE(second.Start());
    PressKey(GetMainFrame(), Qt::Key_A);
    second.App().OnIdle(0);
    EXPECT_FALSE(second.App().IsStartupTipPending());
}

TEST_F(AppStartTest, TheNextStartShowsTheTipAfterTheOneShownLast)
{
    // Each start shows its tip at the idle pass after the splash and ends
    // cleanly; the tips file moves along with the program (the same file).
    auto startAndShowTip = [](ProgramRun& run) {
        CString shown;
        EXPECT_TRUE(run.Start());
        PressKey(GetMainFrame(), Qt::Key_A);
        ScriptedDialogs dialogs;
        dialogs.Expect(542, IDOK, [&](CDialog& d) { shown = d.GetDlgItemText(21027); });
        run.App().OnIdle(0);
        run.App().OnIdle(0);
        // Stopped here and not at the end of the caller's loop body, so that the program has ended
        // before its tips file is moved away.
        run.Stop();
        return shown;
    };
    ScratchFolder between("pnf-tips");
    std::vector<CString> shown;
    fs::path tips;
    for (int start = 0; start < 3; ++start) {
        ProgramRun run;
        // Only the first start writes the file. Later ones move the same file in by rename, which
        // keeps its contents and modification time.
        if (tips.empty())
            std::ofstream(run.Folder() / "tips.txt") << "; tips\nFirst tip.\nSecond tip.\n";
        else
            fs::rename(tips, run.Folder() / "tips.txt");
        tips = run.Folder() / "tips.txt";
        shown.push_back(startAndShowTip(run));
        tips = between.Path("tips.txt");
        // Taken out before this run goes out of scope, to be handed to the next one's folder.
        fs::rename(run.Folder() / "tips.txt", tips);
    }
    // Two tips over three starts: the third start wraps round to the first tip.
    EXPECT_EQ(shown, (std::vector<CString>{"First tip.\n", "Second tip.\n", "First tip.\n"}));
}

TEST_F(AppStartTest, SaveSplashWritesThePictureInSixteenColours)
{
    ScratchFolder folder("pnf-savesplash");
    const fs::path before = fs::current_path();
    // The picture is written to the current folder, so that is switched to the scratch folder for
    // the run. It is a property of the whole process and is put back before the first ASSERT,
    // which could leave the test early.
    fs::current_path(folder.Path(""));
    {
        ProgramRun run({"-savesplash"});
        EXPECT_TRUE(run.Start());
    }
    fs::current_path(before);
    Dib image = LoadDibFile(folder.Path("SETUP.BMP").c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(image.GetBitCount(), 4);
    EXPECT_EQ(image.GetColorCount(), 16u);
    EXPECT_EQ(GetDibWidth(image), 480);
    // The light picture and its dark band at the foot keep their colours.
    auto colorAt = [&](int y) {
        RGBQUAD q = image.GetColor(uint32_t(GetDibPixel(image, 5, y)));
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    };
    const COLORREF light = RGB(0xE8, 0xEE, 0xF6);
    const COLORREF band = RGB(0x1F, 0x3A, 0x5F);
    // Samples a row near each end, 5 rows in from the edge. Comparing sets makes the result
    // independent of whether row 0 is the top or the foot, while both colours still have to be
    // present.
    const std::set<COLORREF> ends = {colorAt(5), colorAt(GetDibHeight(image) - 6)};
    EXPECT_EQ(ends, (std::set<COLORREF>{light, band}));
    DestroyDib(image);
}

TEST_F(AppStartTest, NoSplashSettingShowsNone)
{
    WriteProfileString("Settings", "NoSplash", "Yes");
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_FALSE(run.App().GetSplash().IsWindow());
    // Without a splash there is nothing for the tip to follow, so an idle pass must leave none
    // pending.
    run.App().OnIdle(0);
    EXPECT_FALSE(run.App().IsStartupTipPending());
}

TEST_F(AppStartTest, TheSplashPaintsItsTextsIntoItsPicture)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    const CBitmap& image = run.App().GetSplash().GetImage();
    ASSERT_TRUE(image.IsValid());
    // The file version is drawn in dark red above y = 95.
    int red = 0;
    // Counts exact matches in an area of 60 by 15 pixels. Blended edge pixels do not match, so the
    // test asks only for more than 10, enough to show that text was drawn.
    for (int y = 80; y < 95; ++y)
        for (int x = 20; x < 80; ++x)
            if (image.GetPixel(x, y) == RGB(0x99, 0, 0))
                ++red;
    EXPECT_GT(red, 10);
    // The window shows the picture.
    QImage shown = GrabWindow(&run.App().GetSplash());
    ASSERT_FALSE(shown.isNull());
    // The bottom left corner lies in the dark band, so its colour shows that the window displays
    // the picture itself.
    EXPECT_EQ(shown.pixel(5, shown.height() - 5), qRgb(0x1F, 0x3A, 0x5F));
}

TEST_F(AppStartTest, TheMenuRebuildPostedAtStartRunsOnThePump)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    // The rebuild is only posted during the start, so the value is still -1 here. It changes once
    // the pump has delivered the message.
    EXPECT_EQ(GetMainFrame()->GetMenuViewKind(), -1);
    PumpWindowMessages();
    EXPECT_EQ(GetMainFrame()->GetMenuViewKind(), 19);
    // Positions count from 0, so this is the fourth menu of the bar. Adding a menu before it would
    // shift the index.
    CMenu* help = GetMainFrame()->GetMenu()->GetSubMenu(3);
    ASSERT_NE(help, nullptr);
    CString about;
    help->GetMenuString(ID_APP_ABOUT, about, MF_BYCOMMAND);
    EXPECT_EQ(about, CString("About ") + GetProgramVersionText("FileDescription"));
}

// For tests that need a running program from the first line. run_ belongs to the derived class, so
// it is built after the base has set the profile key and environment, and ends before they go. If
// the ASSERT in SetUp fails, gtest skips the test body.
class ProjectWindowTest : public AppStartTest {
protected:
    void SetUp() override { ASSERT_TRUE(run_.Start()); }
    // The cast is unchecked and relies on the application's first document template being the
    // project one.
    CZPDocTemplate* Template() { return static_cast<CZPDocTemplate*>(run_.App().GetFirstDocTemplate()); }

    ProgramRun run_;
};

TEST_F(ProjectWindowTest, NewProjectsAreNumberedAndAnInvisibleOneCounts)
{
    run_.NewProject();
    CZPWinDoc* first = GetActiveChildDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), CString("Project1"));
    EXPECT_TRUE(first->IsModified());
    EXPECT_EQ(first->GetProject(), GetProject());
    // Invisible (as the shell's printing makes it): not initialised, counted.
    CDocument* hidden = Template()->OpenDocumentFile(nullptr, FALSE);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->GetTitle(), CString("Project2"));
    EXPECT_EQ(static_cast<CZPWinDoc*>(hidden)->GetProject(), nullptr);
    run_.NewProject();
    EXPECT_EQ(GetActiveChildDocument()->GetTitle(), CString("Project3"));
    EXPECT_EQ(GetMain()->GetCount(), 2);
}

TEST_F(ProjectWindowTest, ClosingAProjectWindowTakesItsProjectOutOfDMain)
{
    run_.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);
    // A new project counts as modified. Clearing the flag keeps the close from having unsaved
    // changes to ask about.
    doc->SetModifiedFlag(FALSE);
    // SendMessage returns only after the message has been handled, so the results can be checked
    // at once without pumping.
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(GetMain()->GetCount(), 0);
    EXPECT_EQ(GetProject(), nullptr);
}

TEST_F(ProjectWindowTest, TheOpenDialogOffersTheProjectTypeOnly)
{
    CProjectFileDialog open("", AFX_IDS_OPENFILE, 0, TRUE, 0);
    EXPECT_EQ(open.GetAllowedExtensions(), std::vector<CString>{".zpa"});
    auto filters = open.GetFilters();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].second, CString("*.zpa"));
}

TEST_F(ProjectWindowTest, SavingAnLxProjectOffersBothTypesWithTheFirstSelected)
{
    std::unique_ptr<DProject> project = env_.NewProject();
    // Edition 4 makes the test terminal count as an LX model, which brings the second file type
    // into the list. It has to be set before the dialog is constructed.
    static_cast<TestTerminal*>(GetTerminal())->edition = 4;
    CProjectFileDialog save("", AFX_IDS_SAVEFILE, 0, FALSE, 3);
    EXPECT_EQ(save.GetAllowedExtensions(), (std::vector<CString>{".zpa", ".lxr"}));
    auto filters = save.GetFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].first, CString("LX Programmer Project File (*.lxr)"));
    EXPECT_EQ(save.GetSelectedFilter(), 1);
    EXPECT_EQ(save.m_ofn.lpstrDefExt, CString("lxr"));
    // The project is owned by this test and destroyed at its end, while run_ lives on until the
    // fixture goes. Clearing the current project keeps the program from holding a pointer to a
    // deleted object.
    SetCurrentProject(nullptr);
}

TEST_F(ProjectWindowTest, TheFileDialogIsAnsweredByScriptAndMovesTheProjectFolder)
{
    fs::path folder = run_.Folder() / "projects";
    fs::create_directories(folder);
    // Starts the project folder one level above the target, so the check at the end can tell that
    // the accepted name moved it.
    GetMain()->SetProjectFolder(run_.Folder().string().c_str());
    ScriptedDialogs dialogs;
    ScriptedUser user;
    // Another extension is refused with the list of the allowed ones.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        auto& f = static_cast<CFileDialog&>(d);
        f.SetFileNameText((folder / "plant.txt").string().c_str());
    });
    user.Answer(IDOK);
    CString path;
    // A value the call is not expected to return, so the 0 found after the second prompt must have
    // been written by it.
    int type = 5;
    EXPECT_FALSE(run_.App().PromptProjectFileName(path, AFX_IDS_SAVEFILE, 0, FALSE, &type));
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Only extensions '.zpa' are allowed"));
    EXPECT_EQ(user.Shown()[0].caption, CString("Save as"));
    // A bare name gets the filter's extension and lands in the folder.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        static_cast<CFileDialog&>(d).SetFileNameText((folder / "plant").string().c_str());
    });
    // The refused name ended the first prompt with FALSE, so a new dialog is scripted and a new
    // call made. Here "plant" comes back as "plant.zpa".
    ASSERT_TRUE(run_.App().PromptProjectFileName(path, AFX_IDS_SAVEFILE, 0, FALSE, &type));
    EXPECT_EQ(path, CString((folder / "plant.zpa").string().c_str()));
    EXPECT_EQ(type, 0);
    EXPECT_EQ(GetMain()->GetProjectFolder(), CString(folder.string().c_str()));
}

TEST_F(ProjectWindowTest, AFileThatCannotBeMadeIsAnInvalidName)
{
    ScriptedDialogs dialogs;
    ScriptedUser user;
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK, [&](CDialog& d) {
        // The extension is an allowed one, so the refusal can only come from the folder "missing",
        // which was never created.
        static_cast<CFileDialog&>(d).SetFileNameText((run_.Folder() / "missing" / "plant.zpa").string().c_str());
    });
    user.Answer(IDOK);
    CString path;
    // The type is passed as null, which the call accepts when the caller does not want it.
    EXPECT_FALSE(run_.App().PromptProjectFileName(path, AFX_IDS_SAVEFILE, 0, FALSE, nullptr));
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Invalid file name"));
}

} // namespace
