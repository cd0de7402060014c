/*
 * Checks how CFile and its relatives treat real files: a write replaces a file as a whole or
 * leaves the old one as it was, and a refused open tells its cause. The fixture gives each test an
 * empty folder, whose entries are counted to show that no temporary file stays behind. A replacing
 * write opens with modeCreate, writes, and takes effect at Close; WriteAll does all of it in one
 * call. Faults come from an injector, a small disk, signals and file modes, and the tests then
 * look at what the file's name still holds.
 */
#include "platform/base/File.h"
#include "tests/support/DiskFaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Owns the folder in which the tests make their files. The helpers go round CFile and use the
// standard library, so that CFile is not its own witness.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number and the test's name keep runs side by side apart. What an earlier
        // process of the same number left is removed first, as it would spoil the counts.
        dir = fs::temp_directory_path() / ("pnf-file-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string slurp(const std::string& p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Counts the folder's own entries, hidden ones too, but not what lies in its subfolders: a
    // subfolder counts as one.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
};

TEST_F(FileTest, ReplacingWriteLeavesTheOldFileUntilClose)
{
    std::string p = path("project.zpa");
    CFile::WriteAll(p.c_str(), "old", 3);
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("new content", 11);
        // The bytes written so far are not to be seen under the file's name; only Close puts them
        // there.
        EXPECT_EQ(slurp(p), "old");
        f.Close();
    }
    EXPECT_EQ(slurp(p), "new content");
    EXPECT_EQ(entries(), 1u);

    // Abort, and destruction without Close, keep the old file and leave no
    // temporary file behind.
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("x", 1);
        f.Abort();
    }
    {
        CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
        // No Close follows: the destructor at the end of this block must drop the new content, not
        // store it.
        f.Write("y", 1);
    }
    EXPECT_EQ(slurp(p), "new content");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileTest, OpenFailuresCarryTheirCause)
{
    CFileException e;
    CFile f;
    // Open with an exception object reports by its return value and fills the object; ReadAll
    // below has no such argument and throws.
    EXPECT_FALSE(f.Open(path("missing").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, CString(path("missing").c_str()));
    EXPECT_FALSE(f.Open(path("no/such/dir/file").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_NE(e.m_cause, CFileException::none);
    EXPECT_THROW(CFile::ReadAll(path("missing").c_str()), CFileException);

    // A file that nobody may write is not replaced, by the system's
    // administrator either.
    std::string ro = path("ro");
    // The folder can be written to, so a new file could take this one's name. The refusal
    // therefore has to come from the file's own mode, which root would otherwise pass over.
    CFile::WriteAll(ro.c_str(), "keep", 4);
    ::chmod(ro.c_str(), 0444);
    EXPECT_FALSE(f.Open(ro.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(e.GetReason(), CString("permission denied"));
    EXPECT_EQ(slurp(ro), "keep");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileTest, OnlyFilesAreOpened)
{
    // A pipe without a writer would keep the open waiting; a device would
    // read for ever. Each is refused as it is named, a link to it too.
    const std::string pipe = path("pipe.zpa");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const std::string link = path("link.zpa");
    fs::create_symlink("/dev/zero", link);
    // The message names the file as it was asked for: for the link it gives the link's path, not
    // /dev/zero.
    for (const std::string& name : {pipe, std::string("/dev/zero"), std::string("/dev/null"), link}) {
        CFileException e;
        CFile f;
        EXPECT_FALSE(f.Open(name.c_str(), CFile::modeRead | CFile::shareDenyWrite, &e)) << name;
        EXPECT_EQ(e.m_cause, CFileException::notAFile) << name;
        EXPECT_EQ(e.GetErrorMessage(),
                  CString((name + " is not a file: a device, pipe or socket cannot be opened.").c_str()));
        EXPECT_THROW(CFile::ReadAll(name.c_str()), CFileException) << name;
    }
    // Nor is one replaced by a file: the pipe stays a pipe.
    CFileException e;
    // For a replacing write the check has to come before a temporary file takes the name, or the
    // pipe would be gone.
    CFile f;
    EXPECT_FALSE(f.Open(pipe.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::notAFile);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(entries(), 2u) << "the pipe and the link, no temporary";
}

TEST_F(FileTest, AFolderIsNamedAsOne)
{
    const std::string folder = path("plant.zpa");
    fs::create_directory(folder);
    // Reading, writing in place and replacing must all give the same cause, so that the user reads
    // the same sentence whichever way the folder was chosen.
    for (unsigned mode : {unsigned(CFile::modeRead | CFile::shareDenyWrite), unsigned(CFile::modeWrite),
                          unsigned(CFile::modeCreate | CFile::modeWrite)}) {
        CFileException e;
        CFile f;
        EXPECT_FALSE(f.Open(folder.c_str(), mode, &e)) << mode;
        EXPECT_EQ(e.m_cause, CFileException::isFolder) << mode;
        EXPECT_EQ(e.GetErrorMessage(), CString((folder + " is a folder, not a file.").c_str()));
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(FileTest, ShareDenyWriteKeepsWritersOut)
{
    std::string p = path("locked");
    CFile::WriteAll(p.c_str(), "abc", 3);
    // The denial lasts as long as this object is open, so it has to outlive the attempts below.
    CFile reader(p.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CFile writer;
    CFileException e;
    EXPECT_FALSE(writer.Open(p.c_str(), CFile::modeReadWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    CFile second;
    // Denying writers does not keep readers out, even one that makes the same demand.
    EXPECT_TRUE(second.Open(p.c_str(), CFile::modeRead | CFile::shareDenyWrite));
}

TEST_F(FileTest, MemoryFileGrowsAndSeeks)
{
    CSharedFile m(8194, 4);
    for (int i = 0; i < 1000; ++i)
        m.Write("0123456789", 10);
    // 1000 writes of 10 bytes; the memory has to grow many times without losing the position.
    EXPECT_EQ(m.GetLength(), 10000u);
    m.Seek(5, CFile::begin);
    char buf[4];
    EXPECT_EQ(m.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "5678");
    m.Seek(-2, CFile::end);
    // Two bytes are left before the end, so a read of four returns 2 and is no error.
    EXPECT_EQ(m.Read(buf, 4), 2u);
    EXPECT_THROW(m.Seek(-1, CFile::begin), CFileException);
    // Detach hands the bytes over and leaves the file empty.
    auto bytes = m.Detach();
    EXPECT_EQ(bytes.size(), 10000u);
    EXPECT_EQ(m.GetLength(), 0u);
}

TEST_F(FileTest, TextFileLineEnds)
{
    std::string p = path("names.txt");
    {
        CStdioFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        // In text mode each line feed is stored as carriage return and line feed; the last string
        // has none, and none is added for it.
        f.WriteString("first\nsecond\n");
        f.WriteString("no end");
        f.Close();
    }
    EXPECT_EQ(slurp(p), "first\r\nsecond\r\nno end");

    // Written without conversion, to bring every kind of line end: both "\r\n" and "\n" end a
    // line, a lone "\r" stays in the text, two line feeds in a row give an empty line, and the
    // last line counts without an end.
    std::string raw = "a\r\nb\nc\rd\n\nlast";
    CFile::WriteAll(p.c_str(), raw.data(), raw.size());
    CStdioFile f(p.c_str(), CFile::modeRead | CFile::typeText);
    std::vector<std::string> lines;
    CString line;
    while (f.ReadString(line))
        lines.push_back(line.str());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\rd", "", "last"}));
}

} // namespace

TEST_F(FileTest, ReplacingThroughALinkKeepsTheLinkAndTheMode)
{
    std::string target = path("real.zpa"), link = path("link.zpa");
    CFile::WriteAll(target.c_str(), "old", 3);
    ::chmod(target.c_str(), 0640);
    // The link's text is relative and must still read real.zpa afterwards; it is the file behind
    // it that gets the new content and keeps its mode 0640.
    fs::create_symlink("real.zpa", link);

    CFile::WriteAll(link.c_str(), "new", 3);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real.zpa");
    EXPECT_EQ(slurp(target), "new");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), 2u);

    // A link to a file that does not exist yet creates that file; a loop of
    // links is refused with nothing written.
    std::string dangling = path("later.zpa");
    // A link may be made before its target's folder exists, but the folder has to be there for the
    // write.
    fs::create_symlink(dir / "sub" / "made.zpa", dangling);
    fs::create_directories(dir / "sub");
    CFile::WriteAll(dangling.c_str(), "made", 4);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(slurp((dir / "sub" / "made.zpa").string()), "made");

    // Each of the two links names the other, so following them never comes to a file and the
    // system's answer is ELOOP.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(path("loop1").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_lOsError, ELOOP);
}

// A file that the system's administrator replaces (a project saved, a PDF
// printed over, a settings file written by a batch) stays its owner's: a
// file of root in its place is one its owner can no longer open or
// replace. A set-id bit stays only with the owner or group it was given
// for.
TEST_F(FileTest, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the system's administrator may leave a file to another owner: run as root to test it";
    // Where the usual names are unknown, a bare number does as well: chown by root does not need
    // an account to exist.
    const struct passwd* user = ::getpwnam("nobody");
    const struct group* group = ::getgrnam("nogroup");
    const uid_t owner = user ? user->pw_uid : 65534;
    const gid_t theirs = group ? group->gr_gid : 65534;
    struct Case {
        const char* what;
        int refusedChanges; // chown calls that fail (the first, or every one)
        mode_t mode;
        bool ownerKept, groupKept;
        mode_t modeAfter;
    };
    // With the first chown refused, a later one still gives the group: the set-user bit 04000 goes
    // and the set-group bit 02000 stays, so 06755 becomes 02755. With every chown refused both
    // bits go, which leaves 0755.
    for (const Case& c : {
             Case{"another's private file", 0, 0600, true, true, 0600},
             Case{"set-id bits with their owner and group", 0, 06755, true, true, 06755},
             Case{"the owner refused, the group given", 1, 06755, false, true, 02755},
             Case{"neither given", 2, 06755, false, false, 0755},
         }) {
        const std::string p = path("theirs.zpa");
        CFile::WriteAll(p.c_str(), "old", 3);
        ASSERT_EQ(::chown(p.c_str(), owner, theirs), 0);
        // The mode comes after the owner, because Linux clears set-id bits of a program file when
        // chown is called.
        ASSERT_EQ(::chmod(p.c_str(), c.mode), 0);
        {
            // Lives only in this block, so the preparation of the next case is not refused.
            std::unique_ptr<FileFaultInjector> refused;
            if (c.refusedChanges)
                refused = std::make_unique<FileFaultInjector>(FileStep::chown, 1, EPERM, "", c.refusedChanges > 1);
            CFile::WriteAll(p.c_str(), "new", 3);
        }
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << c.what;
        EXPECT_EQ(slurp(p), "new") << c.what;
        // What could not be given to the old owner or group belongs to the process that wrote the
        // file.
        EXPECT_EQ(st.st_uid, c.ownerKept ? owner : ::geteuid()) << c.what;
        EXPECT_EQ(st.st_gid, c.groupKept ? theirs : ::getegid()) << c.what;
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter) << c.what;
        EXPECT_EQ(entries(), 1u) << c.what;
        fs::remove(p);
    }
}

// A process that a signal ends while it writes a file removes the file's
// temporary first (SIGKILL leaves no chance); the old file stays. A signal
// that the process was started ignoring (a background job's SIGINT) ends
// nothing and is not asked.
TEST_F(FileTest, ASignalThatEndsTheProcessRemovesItsTemporaries)
{
    const std::string p = path("plant.pdf");
    CFile::WriteAll(p.c_str(), "old", 3);
    std::vector<int> ignored;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // Through this pipe the child tells that its file is open and written to, so the signal
        // cannot come too early.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // Output still in the buffers would be copied by fork and could appear twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            struct sigaction before {};
            ::sigaction(signal, nullptr, &before);
            // 77 is the child's word for an ignored signal; the parent looks for it below. _exit
            // leaves at once, without the test program's own ending.
            if (before.sa_handler == SIG_IGN)
                _exit(77);
            CFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite);
            f.Write("new", 3);
            const char one = 1;
            if (::write(ready[1], &one, 1) != 1)
                _exit(1);
            // The file is never closed here: only the signal ends the child, with the temporary
            // still in place.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char got = 0;
        // The parent has closed its own writing end, so a child that exits without a byte gives 0
        // here and not an endless wait.
        const bool writing = ::read(ready[0], &got, 1) == 1;
        ::close(ready[0]);
        if (writing) {
            // The old file and the temporary: without this count, finding one entry afterwards
            // would prove nothing.
            EXPECT_EQ(entries(), 2u) << "no temporary beside the file being written";
            ::kill(child, signal);
        }
        int status = 0;
        // The child must have ended before the folder is counted again; a wait that a signal
        // interrupts is repeated.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (!writing && WIFEXITED(status) && WEXITSTATUS(status) == 77) {
            // The other signals are still tried; the skip is reported after the loop.
            ignored.push_back(signal);
            continue;
        }
        ASSERT_TRUE(writing) << "signal " << signal;
        // The child must be seen as ended by that very signal, not as having exited, so that its
        // parent learns the true cause.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ": " << status;
        EXPECT_EQ(slurp(p), "old") << "signal " << signal;
        EXPECT_EQ(entries(), 1u) << "signal " << signal << " left the temporary";
    }
    if (!ignored.empty())
        GTEST_SKIP() << "signal " << ignored.front() << " is ignored by this process";
}

TEST_F(FileTest, AFailedStepOfAReplacingWriteKeepsTheOldFile)
{
    const std::string p = path("project.zpa");
    struct Case {
        FileStep step;
        int err;
    };
    for (const Case c : {Case{FileStep::write, ENOSPC}, Case{FileStep::sync, EIO}, Case{FileStep::close, EDQUOT},
                         Case{FileStep::chmod, EPERM}}) {
        CFile::WriteAll(p.c_str(), "old", 3);
        // Set up after the old content is written, so that only the replacing write meets the
        // fault, at the first call of the step.
        FileFaultInjector fault(c.step, 1, c.err);
        try {
            CFile::WriteAll(p.c_str(), "new content", 11);
            ADD_FAILURE() << "step " << int(c.step) << " failed unnoticed";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, c.err);
        }
        // Shows that the write really came to this step, and did not fail earlier for another
        // cause.
        EXPECT_TRUE(fault.Fired());
        EXPECT_EQ(slurp(p), "old");
        EXPECT_EQ(entries(), 1u);
    }
}

TEST_F(FileTest, AFullDiskKeepsTheOldFile)
{
    // The content is four times the size of the disk. The function answers by number: 1 when the
    // write did not fail, 2 for a wrong cause, 3 when the old content is lost, 0 when all is well.
    const int answer = RunOnSmallDisk(64 * 1024, [](const std::string& folder) {
        const std::string p = folder + "/project.zpa";
        CFile::WriteAll(p.c_str(), "old", 3);
        const std::string big(256 * 1024, 'x');
        try {
            CFile::WriteAll(p.c_str(), big.data(), big.size());
            return 1;
        } catch (const CFileException& e) {
            if (e.m_cause != CFileException::diskFull)
                return 2;
        }
        return CFile::ReadAll(p.c_str()) == std::vector<unsigned char>{'o', 'l', 'd'} ? 0 : 3;
    });
    if (answer == kNoSmallDisk)
        GTEST_SKIP() << "no rights to mount a small disk";
    EXPECT_EQ(answer, 0);
}

TEST_F(FileTest, WholeFilesBeyondOneTransferAreRefusedNotCut)
{
    // A sparse file of 4 GiB and three bytes: no read takes it whole.
    const std::string huge = path("huge.bin");
    {
        std::ofstream f(huge, std::ios::binary);
    }
    // Only the length is set, so the file takes next to no room on the disk. Cut to 32 bits, this
    // length would be 3.
    fs::resize_file(huge, (uint64_t(1) << 32) + 3);
    EXPECT_THROW(CFile::ReadAll(huge.c_str()), CFileException);

    // Bytes that would be cut to three are not written at all.
    const std::string p = path("project.zpa");
    CFile::WriteAll(p.c_str(), "old", 3);
    const size_t size = (size_t(1) << 32) + 3;
    // Reserves addresses, not memory: the pages are never filled, and a write that is refused by
    // its size does not have to read them.
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(bytes, MAP_FAILED);
    EXPECT_THROW(CFile::WriteAll(p.c_str(), bytes, size), CFileException);
    ::munmap(bytes, size);
    // The old content has three bytes too, so a cut write would leave the same length; only
    // comparing the text tells them apart.
    EXPECT_EQ(slurp(p), "old");
}
