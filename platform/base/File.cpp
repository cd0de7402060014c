#include "platform/base/File.h"

#include "platform/base/CodePage.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string dirOf(const std::string& p)
{
    size_t s = p.rfind('/');
    if (s == std::string::npos)
        return ".";
    return s == 0 ? "/" : p.substr(0, s);
}

// The file a path names once symbolic links are followed: a link that is
// replaced stays a link and its target gets the new content. A dangling
// link names the file it would point to. Answers the path itself when it
// is no link; an error (a loop of links) in err.
std::string linkTarget(const std::string& path, int& err)
{
    err = 0;
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::vector<char> buf(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
        if (n < 0) {
            err = errno;
            return p;
        }
        std::string target(buf.data(), size_t(n));
        p = !target.empty() && target[0] == '/' ? target : dirOf(p) + "/" + target;
    }
    err = ELOOP;
    return p;
}

// A file that nobody may write: read-only, to the system's administrator
// too.
bool writableByNobody(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Makes a rename in the folder durable; a file system that cannot sync a
// folder answers EINVAL, which is no failure.
int syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    return err;
}

FileFaultHook& fileFaultHook()
{
    static FileFaultHook hook;
    return hook;
}

// The errno value a test's hook makes the step fail with; 0 to run it.
int fileFault(FileStep step, const CString& path)
{
    const FileFaultHook& hook = fileFaultHook();
    return hook ? hook(step, path.str()) : 0;
}

// The most one read or write call of CFile takes.
constexpr uint64_t kFileMaxTransfer = 0xFFFFFFFFu;

// The temporary files being written, which a signal that ends the process
// removes: a fixed table that the signal handler reads without a lock or
// an allocation. A place is free, being filled, holding a live name, or
// being removed by the handler (then the process is ending).
constexpr int kTemporarySlots = 32;
enum : int { kSlotFree, kSlotFilling, kSlotLive, kSlotRemoving };
struct TemporarySlot {
    std::atomic<int> state{kSlotFree};
    char path[PATH_MAX];
};
TemporarySlot g_temporaries[kTemporarySlots];
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

void removeTemporariesAndEnd(int signal)
{
    const int savedErrno = errno;
    for (TemporarySlot& slot : g_temporaries) {
        int live = kSlotLive;
        if (slot.state.compare_exchange_strong(live, kSlotRemoving))
            ::unlink(slot.path);
    }
    // The signal's own action ends the process, as it would have without
    // this handler: it is delivered again once the handler returns.
    struct sigaction deflt {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    ::sigaction(signal, &deflt, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

// The handler stands in for the default action only: a signal the process
// ignores or handles itself stays so.
void installTemporaryRemoval()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : kEndingSignals) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
                continue;
            struct sigaction mine {};
            mine.sa_handler = removeTemporariesAndEnd;
            sigemptyset(&mine.sa_mask);
            for (int other : kEndingSignals)
                sigaddset(&mine.sa_mask, other);
            ::sigaction(signal, &mine, nullptr);
        }
    });
}

// Notes a temporary file that a signal removes; its place, or -1 when the
// table is full or the name too long (the file then stays after a signal).
int noteTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    installTemporaryRemoval();
    for (int i = 0; i < kTemporarySlots; ++i) {
        int expected = kSlotFree;
        if (!g_temporaries[i].state.compare_exchange_strong(expected, kSlotFilling))
            continue;
        std::memcpy(g_temporaries[i].path, path.c_str(), path.size() + 1);
        g_temporaries[i].state.store(kSlotLive);
        return i;
    }
    return -1;
}

// The temporary file is gone (renamed or removed).
void forgetTemporary(int& slot)
{
    if (slot < 0)
        return;
    int live = kSlotLive;
    g_temporaries[slot].state.compare_exchange_strong(live, kSlotFree);
    slot = -1;
}

// Gives the new file (fd) the owner and group of the file it replaces
// (old), as far as the process may: both where it may change owners, else
// the group alone, which an owner may set to one of his groups. Answers
// the mode bits that go with what it could not keep: the set-user-ID bit
// when the owner is another, the set-group-ID bit when the group is.
mode_t keepOwnership(int fd, const struct stat& old, const CString& path)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return S_ISUID | S_ISGID;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return 0;
    auto change = [&](uid_t owner, gid_t group) {
        const int err = fileFault(FileStep::chown, path);
        return err == 0 && ::fchown(fd, owner, group) == 0;
    };
    if (change(old.st_uid, old.st_gid))
        return 0;
    if (now.st_gid != old.st_gid && change(uid_t(-1), old.st_gid))
        now.st_gid = old.st_gid;
    return (now.st_uid != old.st_uid ? mode_t(S_ISUID) : 0) | (now.st_gid != old.st_gid ? mode_t(S_ISGID) : 0);
}

} // namespace

std::string FileSystemName(const char* path) { return AnsiToUtf8(path ? path : ""); }

FileFaultHook SetFileFaultHook(FileFaultHook hook)
{
    FileFaultHook old = std::move(fileFaultHook());
    fileFaultHook() = std::move(hook);
    return old;
}

CFile::CFile(const char* path, unsigned flags)
{
    CFileException e;
    if (!Open(path, flags, &e))
        throw e;
}

CFile::~CFile() { Abort(); }

bool CFile::Open(const char* path, unsigned flags, CFileException* error)
{
    if (IsOpen())
        Abort();
    path_ = path ? path : "";
    flags_ = flags;
    std::string native = FileSystemName(path);
    unsigned access = flags & 0x3;
    bool write = access == modeWrite || access == modeReadWrite;
    bool replace = write && (flags & modeCreate) && !(flags & modeNoTruncate);

    auto failWith = [&](int cause, int err) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = err;
            error->m_strFileName = path_;
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (!tempPath_.empty())
            ::unlink(tempPath_.c_str());
        forgetTemporary(tempSlot_);
        tempPath_.clear();
        replaceTarget_.clear();
        return false;
    };
    // A folder is named as one, not as a file whose access was denied.
    auto fail = [&](int err) {
        return failWith(err == EISDIR ? int(CFileException::isFolder) : CFileException::OsErrorToCause(err), err);
    };

    if (native.empty())
        return fail(ENOENT);

    if (replace) {
        // A symbolic link is followed: the file it names is replaced.
        int linkErr = 0;
        native = linkTarget(native, linkErr);
        if (linkErr)
            return fail(linkErr);
        replaceTarget_ = native;
        // The target must be writable (or creatable) now, not only at the
        // rename: a read-only target or folder is refused at open.
        struct stat st;
        bool exists = ::stat(native.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode))
            return fail(EISDIR);
        // Only a file is replaced: a device, pipe or socket of the name
        // would become a file.
        if (exists && !S_ISREG(st.st_mode))
            return failWith(CFileException::notAFile, ENODEV);
        if (exists && writableByNobody(st))
            return fail(EACCES);
        if (exists ? ::access(native.c_str(), W_OK) != 0 : ::access(dirOf(native).c_str(), W_OK) != 0)
            return fail(errno);
        std::string tmpl = native + ".~XXXXXX";
        fd_ = ::mkstemp(tmpl.data());
        if (fd_ < 0)
            return fail(errno);
        tempPath_ = tmpl;
        tempSlot_ = noteTemporary(tempPath_);
        mode_t mode = exists ? (st.st_mode & 07777) : mode_t(0666);
        if (!exists) {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode &= ~mask;
        }
        if (flags & modeOwnerOnly)
            mode &= S_IRUSR | S_IWUSR;
        // The new file is the old one's owner's before it takes the old
        // one's place. The owner first: a change of owner clears the set-id
        // bits, which the mode then sets again where they still belong.
        if (exists)
            mode &= ~keepOwnership(fd_, st, path_);
        // The new file keeps the old one's mode; when it cannot, it is not
        // written at all.
        if (int err = fileFault(FileStep::chmod, path_))
            return fail(err);
        if (::fchmod(fd_, mode) != 0)
            return fail(errno);
    } else {
        int oflags = O_CLOEXEC;
        oflags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
        if (flags & modeCreate)
            oflags |= O_CREAT;
        // Only a file is opened: a pipe would wait for a writer and a device
        // would read for ever. A name that is something else is refused
        // before it is opened (opening a device may act on it), and the open
        // itself does not wait, should a pipe have taken the name since.
        struct stat st;
        auto notAFile = [&] { return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode); };
        if (::stat(native.c_str(), &st) == 0 && notAFile())
            return failWith(CFileException::notAFile, ENODEV);
        fd_ = ::open(native.c_str(), oflags | O_NONBLOCK, (flags & modeOwnerOnly) ? S_IRUSR | S_IWUSR : 0666);
        if (fd_ < 0)
            return fail(errno);
        if (::fstat(fd_, &st) != 0)
            return fail(errno);
        if (S_ISDIR(st.st_mode))
            return fail(EISDIR);
        if (notAFile())
            return failWith(CFileException::notAFile, ENODEV);
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }

    // Sharing: "deny write" and "exclusive" hold an advisory lock that other
    // openers of this program respect; writers take an exclusive lock.
    unsigned share = flags & 0x70;
    int lock = 0;
    if (share == shareExclusive || write)
        lock = LOCK_EX;
    else if (share == shareDenyWrite || share == shareCompat)
        lock = LOCK_SH;
    if (share != shareDenyNone && lock != 0 && !replace) {
        if (::flock(fd_, lock | LOCK_NB) != 0)
            return fail(EBUSY);
    }
    return true;
}

void CFile::ThrowErrno(int err) const { AfxThrowFileException(CFileException::OsErrorToCause(err), err, path_); }

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, path_);
    unsigned done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        if (int err = fileFault(FileStep::read, path_))
            ThrowErrno(err);
        ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, path_);
    const auto* p = static_cast<const char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        if (int err = fileFault(FileStep::write, path_))
            ThrowErrno(err);
        ssize_t n = ::write(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<unsigned>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, int from)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, path_);
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(fd_, offset, whence);
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, path_);
    return static_cast<uint64_t>(r);
}

uint64_t CFile::GetLength() const
{
    struct stat st;
    if (!IsOpen() || ::fstat(fd_, &st) != 0)
        AfxThrowFileException(CFileException::invalidFile, -1, path_);
    return static_cast<uint64_t>(st.st_size);
}

uint64_t CFile::GetPosition() const
{
    off_t r = IsOpen() ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    if (r < 0)
        AfxThrowFileException(CFileException::badSeek, errno, path_);
    return static_cast<uint64_t>(r);
}

void CFile::SetLength(uint64_t length)
{
    if (!IsOpen() || ::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (int err = fileFault(FileStep::sync, path_))
        ThrowErrno(err);
    if (::fsync(fd_) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    int fd = fd_;
    fd_ = -1;
    std::string temp;
    temp.swap(tempPath_);
    if (!temp.empty()) {
        int err = fileFault(FileStep::sync, path_);
        if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
            err = errno;
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err == 0)
            err = fileFault(FileStep::close, path_);
        std::string target;
        target.swap(replaceTarget_);
        if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
            err = errno;
        if (err != 0)
            ::unlink(temp.c_str());
        forgetTemporary(tempSlot_);
        if (err != 0)
            ThrowErrno(err);
        if (int folderErr = syncFolder(dirOf(target)))
            ThrowErrno(folderErr);
        return;
    }
    int err = ::close(fd) != 0 ? errno : 0;
    const unsigned access = flags_ & 0x3;
    if (err == 0 && (access == modeWrite || access == modeReadWrite))
        err = fileFault(FileStep::close, path_);
    if (err != 0)
        ThrowErrno(err);
}

void CFile::Abort()
{
    if (IsOpen())
        ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty())
        ::unlink(tempPath_.c_str());
    forgetTemporary(tempSlot_);
    tempPath_.clear();
    replaceTarget_.clear();
}

CString CFile::GetFileName() const
{
    int s = path_.ReverseFind('/');
    return s < 0 ? path_ : path_.Mid(s + 1);
}

std::vector<unsigned char> CFile::ReadAll(const char* path)
{
    CFile f(path, modeRead | shareDenyWrite);
    uint64_t len = f.GetLength();
    if (len > kFileMaxTransfer)
        AfxThrowFileException(CFileException::OsErrorToCause(EFBIG), EFBIG, path);
    std::vector<unsigned char> data(static_cast<size_t>(len));
    size_t got = data.empty() ? 0 : f.Read(data.data(), static_cast<unsigned>(len));
    data.resize(got);
    f.Close();
    return data;
}

void CFile::WriteAll(const char* path, const void* data, size_t size)
{
    if (uint64_t(size) > kFileMaxTransfer)
        AfxThrowFileException(CFileException::OsErrorToCause(EFBIG), EFBIG, path);
    CFile f(path, modeCreate | modeWrite);
    f.Write(data, static_cast<unsigned>(size));
    f.Close();
}

bool IsReadOnlyFile(const char* path)
{
    const std::string native = FileSystemName(path);
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && (writableByNobody(st) || ::access(native.c_str(), W_OK) != 0);
}

bool IsSameFile(const char* a, const char* b)
{
    struct stat one, other;
    return ::stat(FileSystemName(a).c_str(), &one) == 0 && ::stat(FileSystemName(b).c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool CFile::Exists(const char* path)
{
    struct stat st;
    return ::stat(FileSystemName(path).c_str(), &st) == 0;
}

void CFile::Remove(const char* path)
{
    if (int err = fileFault(FileStep::remove, path ? path : ""))
        AfxThrowFileException(CFileException::OsErrorToCause(err), err, path);
    if (::unlink(FileSystemName(path).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, path);
}

void CFile::Rename(const char* from, const char* to)
{
    if (::rename(FileSystemName(from).c_str(), FileSystemName(to).c_str()) != 0)
        AfxThrowFileException(CFileException::OsErrorToCause(errno), errno, from);
}

// ---- CMemFile

CMemFile::CMemFile(const void* data, size_t size, unsigned growBytes)
    : data_(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size),
      grow_(growBytes ? growBytes : 1024)
{
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    if (pos_ >= data_.size())
        return 0;
    size_t n = std::min<size_t>(count, data_.size() - pos_);
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    if (count == 0)
        return;
    size_t endPos = pos_ + count;
    if (endPos > data_.capacity()) {
        size_t cap = data_.capacity();
        while (cap < endPos)
            cap += std::max<size_t>(grow_, cap / 2);
        data_.reserve(cap);
    }
    if (endPos > data_.size())
        data_.resize(endPos);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, int from)
{
    int64_t base = from == begin ? 0 : from == current ? int64_t(pos_) : int64_t(data_.size());
    int64_t p = base + offset;
    if (p < 0)
        AfxThrowFileException(CFileException::badSeek, -1, path_);
    pos_ = static_cast<size_t>(p);
    return pos_;
}

void CMemFile::SetLength(uint64_t length)
{
    data_.resize(static_cast<size_t>(length));
    if (pos_ > data_.size())
        pos_ = data_.size();
}

std::vector<unsigned char> CMemFile::Detach()
{
    std::vector<unsigned char> out;
    out.swap(data_);
    pos_ = 0;
    return out;
}

// ---- CStdioFile

bool CStdioFile::Open(const char* path, unsigned flags, CFileException* error)
{
    rbuf_.clear();
    rpos_ = 0;
    return CFile::Open(path, flags, error);
}

bool CStdioFile::fill()
{
    if (rpos_ < rbuf_.size())
        return true;
    rbuf_.resize(65536);
    unsigned n = CFile::Read(rbuf_.data(), static_cast<unsigned>(rbuf_.size()));
    rbuf_.resize(n);
    rpos_ = 0;
    return n > 0;
}

unsigned CStdioFile::Read(void* buffer, unsigned count)
{
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count && fill()) {
        char c = rbuf_[rpos_++];
        if (IsTextMode() && c == '\r') {
            if (!fill()) {
                out[done++] = c;
                break;
            }
            if (rbuf_[rpos_] == '\n')
                continue;
        }
        out[done++] = c;
    }
    return done;
}

void CStdioFile::Write(const void* buffer, unsigned count)
{
    if (!IsTextMode()) {
        CFile::Write(buffer, count);
        return;
    }
    const auto* p = static_cast<const char*>(buffer);
    std::string out;
    out.reserve(count + count / 16);
    for (unsigned i = 0; i < count; ++i) {
        if (p[i] == '\n')
            out += '\r';
        out += p[i];
    }
    CFile::Write(out.data(), static_cast<unsigned>(out.size()));
}

uint64_t CStdioFile::Seek(int64_t offset, int from)
{
    if (from == current)
        offset -= static_cast<int64_t>(rbuf_.size() - rpos_);
    rbuf_.clear();
    rpos_ = 0;
    return CFile::Seek(offset, from);
}

uint64_t CStdioFile::GetPosition() const { return CFile::GetPosition() - (rbuf_.size() - rpos_); }

void CStdioFile::Close()
{
    rbuf_.clear();
    rpos_ = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    rbuf_.clear();
    rpos_ = 0;
    CFile::Abort();
}

bool CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!fill())
        return false;
    std::string& s = line.str();
    while (fill()) {
        char c = rbuf_[rpos_++];
        if (c == '\n')
            break;
        s += c;
    }
    if (IsTextMode() && !s.empty() && s.back() == '\r')
        s.pop_back();
    return true;
}

void CStdioFile::WriteString(const char* text)
{
    if (text)
        Write(text, static_cast<unsigned>(std::strlen(text)));
}

bool GetFileCreationTime(const char* path, time_t& time)
{
    if (!path)
        return false;
    const std::string native = FileSystemName(path);
    struct statx sx;
    if (statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0) {
        time = (sx.stx_mask & STATX_BTIME) ? time_t(sx.stx_btime.tv_sec) : time_t(sx.stx_mtime.tv_sec);
        return true;
    }
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return false;
    time = st.st_mtime;
    return true;
}
