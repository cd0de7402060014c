/*
 * Unpacks a cabinet through libmspack and swaps the unpacked files into their folders as one step
 * that can be undone. InstallCabinet goes over one list of entries in passes: check, make a
 * staging folder per target folder, extract and sync, rename into place, sync the folders. The
 * library reaches the disk through the callbacks gathered in g_cabinetSystem. The backups of
 * replaced files lie inside the staging folders, so after a failed rename the rollback must come
 * before the stages are removed.
 */
#include "platform/base/Cabinet.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's file access, on descriptors: a file to write is always
// created new, and no link is followed, whether to read or to write.
struct CabinetFile {
    // Must stay the first member: cabinetOpen hands out its address, and cabinetFileOf casts that
    // address back to the whole struct.
    mspack_file base;
    int fd;
};

mspack_file* cabinetOpen(mspack_system*, const char* name, int mode)
{
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (mode == MSPACK_SYS_OPEN_READ)
        flags |= O_RDONLY;
    else if (mode == MSPACK_SYS_OPEN_WRITE)
        flags |= O_WRONLY | O_CREAT | O_EXCL;
    else
        return nullptr;
    int fd = ::open(name, flags, 0644);
    if (fd < 0)
        return nullptr;
    auto* file = static_cast<CabinetFile*>(std::malloc(sizeof(CabinetFile)));
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    file->fd = fd;
    return &file->base;
}

CabinetFile* cabinetFileOf(mspack_file* file) { return reinterpret_cast<CabinetFile*>(file); }

void cabinetClose(mspack_file* file)
{
    if (!file)
        return;
    ::close(cabinetFileOf(file)->fd);
    std::free(file);
}

// Reads until the request is filled or the file ends, since one read call may give less. A request
// for 10 bytes with 4 left takes 4, then gets 0 and answers 4; -1 is kept for errors.
int cabinetRead(mspack_file* file, void* buffer, int bytes)
{
    if (bytes < 0)
        return -1;
    char* at = static_cast<char*>(buffer);
    int done = 0;
    while (done < bytes) {
        ssize_t n = ::read(cabinetFileOf(file)->fd, at + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += int(n);
    }
    return done;
}

int cabinetWrite(mspack_file* file, void* buffer, int bytes)
{
    if (bytes < 0)
        return -1;
    const char* at = static_cast<const char*>(buffer);
    int done = 0;
    while (done < bytes) {
        ssize_t n = ::write(cabinetFileOf(file)->fd, at + done, size_t(bytes - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, or the loop might never end.
        if (n <= 0)
            return -1;
        done += int(n);
    }
    return done;
}

int cabinetSeek(mspack_file* file, off_t offset, int mode)
{
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    // lseek answers the new position, while the library expects 0 for success.
    return ::lseek(cabinetFileOf(file)->fd, offset, whence) < 0 ? -1 : 0;
}

off_t cabinetTell(mspack_file* file) { return ::lseek(cabinetFileOf(file)->fd, 0, SEEK_CUR); }

void cabinetMessage(mspack_file*, const char*, ...) {}

void* cabinetAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }

void cabinetFree(void* p) { std::free(p); }

// The source comes first here, the reverse of memmove's order.
void cabinetCopy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

// The initializers go by position, so their order must match the members of mspack_system; the
// last one ends the table and must be null.
mspack_system g_cabinetSystem = {cabinetOpen,    cabinetClose, cabinetRead, cabinetWrite, cabinetSeek, cabinetTell,
                                 cabinetMessage, cabinetAlloc, cabinetFree, cabinetCopy,  nullptr};

CString cabinetLibraryError(int code)
{
    switch (code) {
    case MSPACK_ERR_OPEN:
        return "the file could not be opened";
    case MSPACK_ERR_READ:
        return "the archive is truncated or cannot be read";
    case MSPACK_ERR_WRITE:
        return "a file could not be written";
    case MSPACK_ERR_SIGNATURE:
        return "the file is not a cabinet archive";
    case MSPACK_ERR_NOMEMORY:
        return "out of memory";
    case MSPACK_ERR_CHECKSUM:
        return "a checksum of the archive is wrong";
    default:
        return "the archive is damaged";
    }
}

// One file of the cabinet and where it goes.
struct CabinetEntry {
    mscabd_file* file;
    std::string folder;
    std::string staged;
    std::string target;
    std::string backup; // the old file while the new one is in place
    // True once the old file is moved away, or once a new file without a predecessor is in place:
    // either way there is something to undo.
    bool placed = false;
};

// A staging folder inside a target folder, and the folder for the files
// that the new ones replace.
struct CabinetStage {
    std::string dir;
    std::string old;
};

// Owns the decompressor and the open cabinet. The cabinet is closed first, as closing it needs the
// decompressor. CabinetEntry::file points into the cabinet, so this object must outlive the use of
// the entries.
struct CabinetDecompressor {
    mscab_decompressor* cab = mspack_create_cab_decompressor(&g_cabinetSystem);
    mscabd_cabinet* opened = nullptr;
    ~CabinetDecompressor()
    {
        if (cab && opened)
            cab->close(cab, opened);
        if (cab)
            mspack_destroy_cab_decompressor(cab);
    }
};

CString cabinetErrno(const char* what, const std::string& path)
{
    CString text(what);
    text += " ";
    text += path.c_str();
    text += ": ";
    text += std::strerror(errno);
    return text;
}

bool cabinetMakeFolder(const std::string& folder, CString& error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that exists already is no error for create_directories, so the result is judged by
    // what stands at the path afterwards; a link to a folder passes too.
    struct stat st {};
    if (ec || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = CString("cannot create the folder ") + folder.c_str();
        return false;
    }
    return true;
}

// Flushes an unpacked file to the disk (through the file layer, whose
// steps can fail as on a real disk).
bool cabinetSyncFile(const std::string& path)
{
    try {
        CFile file(path.c_str(), CFile::modeRead);
        file.Flush();
        file.Close();
        return true;
    } catch (const CFileException& e) {
        // The caller builds its message from errno, so the exception's code is put there; a code
        // of 0 becomes EIO, or the message would report success.
        errno = e.m_lOsError ? int(e.m_lOsError) : EIO;
        return false;
    }
}

// Makes the renames in a folder durable; a file system that cannot sync a
// folder (EINVAL) has nothing to flush.
bool cabinetSyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // close may change errno, which the caller still reads for its message.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

// Puts back what the install replaced, newest first.
void cabinetRollBack(std::vector<CabinetEntry>& entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->placed)
            continue;
        // An empty backup means that nothing stood there before, so undoing is removing the new
        // file.
        if (!it->backup.empty())
            ::rename(it->backup.c_str(), it->target.c_str());
        else
            ::unlink(it->target.c_str());
        it->placed = false;
    }
}

} // namespace

bool IsSafeCabinetEntryName(const char* name)
{
    if (!name || !*name)
        return false;
    const size_t length = std::strlen(name);
    // A drive ("C:x.so") is absolute on the system the cabinets come from.
    if (length >= 2 && name[1] == ':')
        return false;
    if (std::strstr(name, ".."))
        return false;
    if (std::strcmp(name, ".") == 0)
        return false;
    for (const char* p = name; *p; ++p) {
        // As plain char, bytes from 0x80 up could be negative and be refused as control
        // characters; unsigned, they pass.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool InstallCabinet(const char* cabinetPath, const CabinetPlacement& placement, const CabinetProgress& progress,
                    CString& error, const CabinetLimits& limits)
{
    error.Empty();
    CabinetDecompressor d;
    if (!d.cab) {
        error = "out of memory";
        return false;
    }
    d.opened = d.cab->open(d.cab, cabinetPath);
    if (!d.opened) {
        error = cabinetLibraryError(d.cab->last_error(d.cab));
        return false;
    }
    if ((d.opened->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB)) || d.opened->next) {
        error = "the cabinet is part of a set of cabinets";
        return false;
    }

    // Check every entry before anything is written.
    std::vector<CabinetEntry> entries;
    uint64_t unpacked = 0;
    std::map<std::string, int> seen;
    for (mscabd_file* f = d.opened->files; f; f = f->next) {
        if (entries.size() >= limits.maxEntries) {
            error = "the cabinet holds too many files";
            return false;
        }
        if (!IsSafeCabinetEntryName(f->filename)) {
            error = CString("the cabinet holds a file name that is not allowed: \"") +
                    (f->filename ? f->filename : "") + "\"";
            return false;
        }
        // Adds up the lengths the cabinet declares, in 64 bits. The limit itself is allowed: by
        // default 268435456 bytes pass and one more is refused.
        unpacked += f->length;
        if (unpacked > limits.maxUnpackedBytes) {
            error = "the files of the cabinet are too large";
            return false;
        }
        CString folder = placement ? placement(CString(f->filename)) : CString();
        if (folder.IsEmpty()) {
            error = CString("no folder for ") + f->filename;
            return false;
        }
        CabinetEntry entry{f, folder.str(), {}, {}, {}};
        entry.target = entry.folder + "/" + f->filename;
        // The count is 0 when a target path is first met and 1 the second time, which is refused:
        // two such entries would share one staged name and one backup name.
        if (seen[entry.target]++) {
            error = CString("the cabinet holds ") + f->filename + " twice";
            return false;
        }
        entries.push_back(std::move(entry));
    }

    std::map<std::string, CabinetStage> stages;
    auto removeStages = [&stages] {
        for (auto& [folder, stage] : stages) {
            std::error_code ec;
            std::filesystem::remove_all(stage.dir, ec);
        }
    };
    for (CabinetEntry& entry : entries) {
        if (stages.count(entry.folder))
            continue;
        if (!cabinetMakeFolder(entry.folder, error)) {
            removeStages();
            return false;
        }
        // The staging folder lies inside the target folder so that the later renames stay within
        // one file system, as rename requires. mkdtemp replaces the X's in place, hence the
        // writable copy with its own terminator.
        std::string pattern = entry.folder + "/.pnf-install-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            error = cabinetErrno("cannot create a temporary folder in", entry.folder);
            removeStages();
            return false;
        }
        CabinetStage stage{name.data(), std::string(name.data()) + "/.old"};
        // Recorded before the next step can fail, so that removeStages finds the folder.
        stages.emplace(entry.folder, stage);
        if (::mkdir(stage.old.c_str(), 0700) != 0) {
            error = cabinetErrno("cannot create a temporary folder in", entry.folder);
            removeStages();
            return false;
        }
    }

    // Every file is unpacked and synced before the first target is touched, so a damaged archive
    // or a full disk met here needs no rollback, just the removal of the stages.
    for (CabinetEntry& entry : entries) {
        entry.staged = stages[entry.folder].dir + "/" + entry.file->filename;
        if (progress)
            progress(CString(entry.target.c_str()));
        int result = d.cab->extract(d.cab, entry.file, entry.staged.c_str());
        if (result != MSPACK_ERR_OK) {
            error = cabinetLibraryError(result);
            removeStages();
            return false;
        }
        // On the disk before it takes the place of the old file: a power
        // loss after the rename must not leave an empty driver.
        if (!cabinetSyncFile(entry.staged)) {
            error = cabinetErrno("cannot write", entry.staged);
            removeStages();
            return false;
        }
    }

    for (CabinetEntry& entry : entries) {
        struct stat st {};
        // lstat looks at a link itself: a link at the target is moved aside and can be put back as
        // a link, and the file it points to stays untouched.
        if (::lstat(entry.target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                error = CString("a folder stands in the place of ") + entry.target.c_str();
                cabinetRollBack(entries);
                removeStages();
                return false;
            }
            std::string backup = stages[entry.folder].old + "/" + entry.file->filename;
            if (::rename(entry.target.c_str(), backup.c_str()) != 0) {
                // The message is made before the rollback, whose own calls may change errno.
                error = cabinetErrno("cannot replace", entry.target);
                cabinetRollBack(entries);
                removeStages();
                return false;
            }
            entry.backup = backup;
            // Set before the second rename: if that one fails, the rollback must already know to
            // bring this old file back.
            entry.placed = true;
        } else if (errno != ENOENT) {
            error = cabinetErrno("cannot replace", entry.target);
            cabinetRollBack(entries);
            removeStages();
            return false;
        }
        if (::rename(entry.staged.c_str(), entry.target.c_str()) != 0) {
            error = cabinetErrno("cannot replace", entry.target);
            cabinetRollBack(entries);
            removeStages();
            return false;
        }
        entry.placed = true;
    }
    // The renames themselves are durable once each folder is synced.
    for (auto& [folder, stage] : stages) {
        if (!cabinetSyncFolder(folder)) {
            error = cabinetErrno("cannot write", folder);
            cabinetRollBack(entries);
            removeStages();
            return false;
        }
    }
    // Drops the backups along with the stages, so nothing can be rolled back after this.
    removeStages();
    return true;
}
