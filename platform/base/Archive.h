#pragma once
// The binary archive: numbers, strings and objects written to and read from
// a CFile through a buffer. All numbers are little-endian.
//
// Strings: the length as one byte when below 255; else 0xFF and a 16-bit
// length when below 0xFFFE; else 0xFF, the 16-bit value 0xFFFF and a 32-bit
// length; then the bytes without terminator.
//
// Objects: WriteObject stores a null pointer as a null tag, an object met
// before in this archive as a reference to it, and a new object as its class
// (by name and schema the first time the class is met, by reference later)
// followed by the object's own Serialize. ReadObject creates the object
// through its run-time class and restores shared references, so a graph
// in which two places point at one object comes back the same way.
//
// Reading past the end of the data throws CArchiveException(endOfFile); a
// damaged class or object tag throws badClass or badIndex, a stored schema
// that the class does not have badSchema, objects nested deeper than any
// document nests them genericException.
//
// Ownership while loading: a Serialize that takes over an object read from
// the archive makes itself its owner (for classes that keep their owner,
// CObject::HasOwner answers true from then on) and never takes one whose
// own Serialize is still running (IsObjectBeingLoaded). When a read fails,
// the archive frees the object whose read failed and every object of such
// classes that the failed read created and left without an owner; owners
// free the others. A Serialize therefore does not free objects read from
// the archive on an error path. An object read that belongs to nothing is
// handed to DisposeAfterLoading.

#include "platform/base/CString.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096, void* buffer = nullptr);
    // Closes the archive unless it was closed or created with
    // bNoFlushOnDelete; a failure there is not reported, so callers that
    // must know call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }
    CFile* GetFile() const { return file_; }
    bool IsBufferEmpty() const { return cur_ == lim_; }

    // Storing: writes the buffer to the file (the file's own Close makes it
    // durable). Loading: gives unread buffered bytes back to a seekable
    // file, so that its position is the archive's.
    void Flush();
    // Flush, then detaches from the file (the file stays open).
    void Close();
    // Detaches without writing the buffer.
    void Abort();

    // Raw bytes. Read answers how many bytes there were (fewer at the end
    // of the data); EnsureRead throws endOfFile instead.
    UINT Read(void* buffer, UINT count);
    void EnsureRead(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    CArchive& operator<<(BYTE v) { return put(v); }
    CArchive& operator<<(char v) { return put(static_cast<BYTE>(v)); }
    CArchive& operator<<(signed char v) { return put(static_cast<BYTE>(v)); }
    CArchive& operator<<(WORD v) { return put(v); }
    CArchive& operator<<(short v) { return put(static_cast<WORD>(v)); }
    CArchive& operator<<(DWORD v) { return put(v); }
    CArchive& operator<<(LONG v) { return put(static_cast<DWORD>(v)); }
    CArchive& operator<<(std::int64_t v) { return put(static_cast<std::uint64_t>(v)); }
    CArchive& operator<<(std::uint64_t v) { return put(v); }
    CArchive& operator<<(bool v) { return put(static_cast<BYTE>(v ? 1 : 0)); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* s) { return *this << CString(s); }
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }

    CArchive& operator>>(BYTE& v) { return get(v); }
    CArchive& operator>>(char& v)
    {
        BYTE b;
        get(b);
        v = static_cast<char>(b);
        return *this;
    }
    CArchive& operator>>(signed char& v)
    {
        BYTE b;
        get(b);
        v = static_cast<signed char>(b);
        return *this;
    }
    CArchive& operator>>(WORD& v) { return get(v); }
    CArchive& operator>>(short& v)
    {
        WORD w;
        get(w);
        v = static_cast<short>(w);
        return *this;
    }
    CArchive& operator>>(DWORD& v) { return get(v); }
    CArchive& operator>>(LONG& v)
    {
        DWORD d;
        get(d);
        v = static_cast<LONG>(d);
        return *this;
    }
    CArchive& operator>>(std::int64_t& v)
    {
        std::uint64_t u;
        get(u);
        v = static_cast<std::int64_t>(u);
        return *this;
    }
    CArchive& operator>>(std::uint64_t& v) { return get(v); }
    CArchive& operator>>(bool& v)
    {
        BYTE b;
        get(b);
        v = b != 0;
        return *this;
    }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    // Element counts: a 16-bit count below 0xFFFF, else 0xFFFF and 32 bits.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    void WriteObject(const CObject* object);
    // Reads an object written by WriteObject; with a class given, the object
    // read must be of that class or derived from it (else badClass).
    CObject* ReadObject(const CRuntimeClass* requested);

    // An object that its owner's Serialize reads in place rather than
    // through ReadObject (a member made by the owner): loading, it counts
    // one level deeper against the nesting limit, as an object read would;
    // storing, it is simply written.
    void SerializeNested(CObject* object);

    // While an object's Serialize runs during loading: the schema that was
    // stored with its class.
    UINT GetObjectSchema() const { return schema_; }

    // Loading: whether the object's Serialize is running (it is not complete).
    bool IsObjectBeingLoaded(const CObject* object) const;
    // Loading: whether another object may take over an object read from the
    // archive: it is complete and the archive does not dispose of it.
    bool MayTakeOver(const CObject* object) const;
    // Loading: an object that was read but belongs to nothing; the archive
    // frees it when it is destroyed, so later references to it still read.
    void DisposeAfterLoading(CObject* object);
    // Loading: a mark of how far the reading has come, and whether an object
    // was created by this archive after the mark.
    size_t GetLoadMark() const { return loaded_.size(); }
    bool WasCreatedSince(const CObject* object, size_t mark) const;

    // Told by every object's destructor, so that a loading archive forgets
    // the objects that are freed while it reads.
    static void ObjectDestroyed(const CObject* object);

    // Deeper nesting of objects is refused (real documents nest a few dozen
    // levels at most).
    static constexpr size_t kMaxNesting = 256;

private:
    template <class T>
    CArchive& put(T v);
    template <class T>
    CArchive& get(T& v);
    void needWrite(size_t n);
    void needRead(size_t n);
    void requireStoring() const;
    void requireLoading() const;
    [[noreturn]] void fail(int cause) const;
    DWORD newIndex();

    CFile* file_;
    bool loading_;
    bool flushOnDelete_;
    bool closed_ = false;
    std::vector<BYTE> buf_;
    size_t cur_ = 0; // next byte to read or write
    size_t lim_ = 0; // loading: end of the valid bytes
    UINT schema_ = CRuntimeClass::kNoSchema;

    // Storing: index of every object and class written so far.
    std::unordered_map<const void*, DWORD> stored_;
    DWORD nextIndex_ = 1; // 0 is the null tag
    // Loading: what each index names (a class, or a class and its object).
    struct Loaded {
        const CRuntimeClass* cls;
        CObject* object;
    };
    std::vector<Loaded> loaded_;
    // Loading: the slot of every object this archive created and that is
    // alive, and the objects whose Serialize runs, outermost first.
    std::unordered_map<const CObject*, size_t> created_;
    std::vector<const CObject*> inProgress_;
    std::vector<CObject*> disposed_;

    void forget(const CObject* object);
    // Frees the objects created from slot first on that have no owner.
    void freeOrphansFrom(size_t first);
};

template <class T>
CArchive& CArchive::put(T v)
{
    needWrite(sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        buf_[cur_++] = static_cast<BYTE>(static_cast<std::uint64_t>(v) >> (8 * i));
    return *this;
}

template <class T>
CArchive& CArchive::get(T& v)
{
    needRead(sizeof(T));
    std::uint64_t r = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        r |= static_cast<std::uint64_t>(buf_[cur_++]) << (8 * i);
    v = static_cast<T>(r);
    return *this;
}
