#pragma once
// Files of the platform layer: the CFile family the program uses.
//
// Every file opened for writing with modeCreate (and without modeNoTruncate)
// is written to a temporary file beside its target and renamed over the
// target only when Close succeeds; Abort, a failed write or destruction
// without Close leave the previous file untouched. A saved file is therefore
// either the old one or the complete new one, never a half-written one:
// Close syncs the temporary file, renames it and syncs its folder. The new
// file keeps the old one's mode, and its owner and group as far as the
// process may give them (the system's administrator replacing a user's
// file leaves it the user's); a set-user-ID or set-group-ID bit goes when
// its owner or group could not be kept. When the target is a symbolic
// link, the file it points to is replaced and the link stays. The
// temporary has a name of its own, made when it is created: no file of
// that name is opened, and two writers of one target each write their
// own. Only a file is replaced (a device, pipe or socket is refused as not
// a file), and not one that nobody may write.
//
// A process ended by SIGTERM, SIGINT or SIGHUP (whose action is the
// default one) removes the temporary files it was writing before it ends
// by the signal; nothing can do so after SIGKILL.

#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // A file that is created (or replaced) is readable and writable by
        // its owner only: it holds a secret.
        modeOwnerOnly = 0x10000,
    };
    // Qt declares begin() and end() of its iterators in the global
    // namespace; a source that sees them first must not take these names
    // for shadows.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
    enum SeekPosition { begin = 0, current = 1, end = 2 };
#pragma GCC diagnostic pop

    CFile() = default;
    // Opens at once; a failure throws CFileException.
    CFile(const char* path, unsigned flags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Answers false and fills *error (when given) on failure.
    virtual bool Open(const char* path, unsigned flags, CFileException* error = nullptr);
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes all bytes or throws CFileException.
    virtual void Write(const void* buffer, unsigned count);
    virtual uint64_t Seek(int64_t offset, int from);
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetLength() const;
    virtual uint64_t GetPosition() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();
    // Closes; a pending replacement of the target happens here. Throws
    // CFileException when the data cannot be made durable.
    virtual void Close();
    // Closes without reporting errors; a pending replacement is abandoned.
    virtual void Abort();

    bool IsOpen() const { return fd_ >= 0; }
    const CString& GetFilePath() const { return path_; }
    CString GetFileName() const;
    virtual void SetFilePath(const char* path) { path_ = path; }

    // Reads the whole file; throws CFileException on failure. A file larger
    // than one read can take (4 GiB) is refused, not cut.
    static std::vector<unsigned char> ReadAll(const char* path);
    // Writes the whole file through a temporary file and rename; more bytes
    // than one write can take (4 GiB) are refused and nothing is written.
    static void WriteAll(const char* path, const void* data, size_t size);
    static bool Exists(const char* path);
    static void Remove(const char* path);
    static void Rename(const char* from, const char* to);

protected:
    [[noreturn]] void ThrowErrno(int err) const;

    int fd_ = -1;
    unsigned flags_ = 0;
    CString path_;
    std::string tempPath_;      // set while a replacement is pending
    std::string replaceTarget_; // ... and the file it replaces (links followed)
    int tempSlot_ = -1;         // its place among the temporaries a signal removes
};

// The steps of reading and writing a file that can fail on a real disk.
enum class FileStep { read, write, sync, close, chmod, remove, chown };
// A stand-in that tests put before those steps: it answers an errno value
// to make the step fail with it, 0 to let the step run. The steps of the
// files of CFile and its derived classes go through it (the close of a
// file opened for writing only).
using FileFaultHook = std::function<int(FileStep step, const std::string& path)>;
// Installs the hook (an empty one removes it); answers the one it replaces.
FileFaultHook SetFileFaultHook(FileFaultHook hook);

// The name of a file as the file system knows it: the program holds file
// names in the ANSI page, with escapes for what the page lacks (CodePage.h).
std::string FileSystemName(const char* path);

// Whether the file of the name (a link's target) exists and may not be
// replaced: this user may not write it, or nobody may (its mode has no
// write bit, which holds for the system's administrator too).
bool IsReadOnlyFile(const char* path);

// Whether the two names, links followed, name one file that exists (a
// link or a second name of it, a folder's other spelling).
bool IsSameFile(const char* a, const char* b);

// When the file was made: its birth time where the file system keeps one,
// else the time of its last change. False when the file cannot be reached.
bool GetFileCreationTime(const char* path, time_t& time);

// A file in memory that grows as it is written.
class CMemFile : public CFile {
public:
    explicit CMemFile(unsigned growBytes = 1024) : grow_(growBytes ? growBytes : 1024) {}
    // Reads from (a copy of) the given bytes.
    CMemFile(const void* data, size_t size, unsigned growBytes = 0);

    bool Open(const char*, unsigned, CFileException* = nullptr) override { return false; }
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, int from) override;
    uint64_t GetLength() const override { return data_.size(); }
    uint64_t GetPosition() const override { return pos_; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override
    {
        data_.clear();
        pos_ = 0;
    }
    void Abort() override { Close(); }

    const unsigned char* GetData() const { return data_.data(); }
    // Hands over the bytes and leaves the file empty.
    std::vector<unsigned char> Detach();

private:
    std::vector<unsigned char> data_;
    size_t pos_ = 0;
    unsigned grow_;
};

// The shared memory file: the same growing memory file; the allocation
// flags of the original global memory have no meaning here.
class CSharedFile : public CMemFile {
public:
    explicit CSharedFile(unsigned allocFlags = 0, unsigned growBytes = 4096) : CMemFile(growBytes) { (void)allocFlags; }
};

// An 8-bit text file. In text mode a line feed is written as CR LF and a
// CR LF pair reads as a line feed.
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* path, unsigned flags)
    {
        CFileException e;
        if (!Open(path, flags, &e))
            throw e;
    }

    bool Open(const char* path, unsigned flags, CFileException* error = nullptr) override;
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    uint64_t Seek(int64_t offset, int from) override;
    uint64_t GetPosition() const override;
    void Close() override;
    void Abort() override;

    // Reads one line without its line end; false at the end of the file.
    virtual bool ReadString(CString& line);
    // Writes the text; in text mode each line feed becomes CR LF.
    virtual void WriteString(const char* text);

    bool IsTextMode() const { return (flags_ & typeBinary) == 0; }

private:
    bool fill();

    std::vector<char> rbuf_;
    size_t rpos_ = 0;
};
