/*
 * Reads and writes values, strings and graphs of linked objects through one buffer over a file, in
 * one direction per archive. Classes and objects share a single index sequence, and both
 * directions must number them in the same order, because a repeated object or class is stored as
 * its index. Loading keeps that sequence in loaded_, with created_ as the way back from an object
 * to its slot. Objects read themselves through Serialize, which may come back into ReadObject;
 * inProgress_ holds that chain, and a read that fails frees what it left without an owner. Close
 * reports a failed write, while the destructor swallows it.
 */
#include "platform/base/Archive.h"

#include "platform/base/File.h"
#include "platform/base/ScopeGuard.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {
// The archives that are loading on this thread: object destructors tell them.
thread_local std::vector<CArchive*> t_loadingArchives;

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// An index below this fits in one word. The limit also keeps the short forms apart: index 0x7FFE
// gives the class tag 0xFFFE, whereas 0x7FFF would give 0xFFFF, the tag of a new class.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// Leaves the top bit of a DWORD free, which the long form uses to mark a class.
constexpr DWORD kMaxIndex = 0x7FFFFFFE;
constexpr WORD kMaxClassNameLength = 255;
constexpr size_t kStringChunk = 64 * 1024;
} // namespace

CArchive::CArchive(CFile* file, unsigned mode, int bufferSize, void* buffer)
    : file_(file), loading_((mode & load) != 0), flushOnDelete_((mode & bNoFlushOnDelete) == 0)
{
    (void)buffer; // the archive keeps its own buffer
    // The minimum covers zero and negative sizes too; needRead and needWrite rely on a request
    // fitting in the buffer whole.
    buf_.resize(static_cast<size_t>(std::max(bufferSize, 128)));
    if (loading_) {
        loaded_.push_back({nullptr, nullptr}); // index 0: the null tag
        t_loadingArchives.push_back(this);
    }
}

CArchive::~CArchive()
{
    if (loading_) {
        // Taken off the list before the deletions below, so that the destructors of those objects
        // no longer reach this archive's tables.
        std::erase(t_loadingArchives, this);
        for (CObject* object : disposed_)
            delete object;
    }
    if (closed_ || !file_)
        return;
    if (flushOnDelete_) {
        try {
            Close();
        } catch (...) {
            // A destructor may not throw: it also runs while an earlier
            // failure unwinds, and a second exception would end the
            // program. A caller that must know the bytes were written calls
            // Close, which throws.
        }
    }
}

[[noreturn]] void CArchive::fail(int cause) const
{
    // After Close or Abort the file is gone, so the exception then carries an empty path.
    AfxThrowArchiveException(cause, file_ ? file_->GetFilePath() : CString());
}

void CArchive::requireStoring() const
{
    if (loading_)
        fail(CArchiveException::readOnly);
}

void CArchive::requireLoading() const
{
    if (!loading_)
        fail(CArchiveException::writeOnly);
}

void CArchive::Flush()
{
    if (closed_ || !file_)
        return;
    if (!loading_) {
        if (cur_ > 0) {
            size_t n = cur_;
            // Emptied before the write: if Write throws, a later Flush or the destructor does not
            // send the same bytes again.
            cur_ = 0;
            file_->Write(buf_.data(), static_cast<UINT>(n));
        }
        return; // making the file durable is the file's Close
    }
    // Give the bytes read ahead but not used back to the file.
    if (lim_ > cur_) {
        try {
            // With 4096 bytes buffered and 100 used, the file moves back 3996, to the first byte
            // the archive has not handed out.
            file_->Seek(-static_cast<int64_t>(lim_ - cur_), CFile::current);
        } catch (const CFileException&) {
            return; // not seekable: the bytes stay in the buffer
        }
    }
    cur_ = lim_ = 0;
}

void CArchive::Close()
{
    if (closed_)
        return;
    // Flush needs file_, so it comes before the pointer is dropped. If it throws, the archive
    // stays open.
    Flush();
    closed_ = true;
    file_ = nullptr;
}

// Gives up the archive without flushing: buffered bytes are dropped, and the destructor then finds
// nothing to close.
void CArchive::Abort()
{
    closed_ = true;
    file_ = nullptr;
}

// Makes room for n bytes in a row by emptying the buffer when the rest of it is too short. n may
// not exceed the buffer's size.
void CArchive::needWrite(size_t n)
{
    requireStoring();
    if (closed_)
        fail(CArchiveException::genericException);
    if (buf_.size() - cur_ < n) {
        size_t k = cur_;
        cur_ = 0;
        file_->Write(buf_.data(), static_cast<UINT>(k));
    }
}

// Makes n bytes available in a row at cur_. n may not exceed the buffer's size, since the loop can
// fill no further than that.
void CArchive::needRead(size_t n)
{
    requireLoading();
    if (closed_)
        fail(CArchiveException::genericException);
    if (lim_ - cur_ >= n)
        return;
    // Move what is left to the front and fill the rest from the file.
    std::memmove(buf_.data(), buf_.data() + cur_, lim_ - cur_);
    lim_ -= cur_;
    cur_ = 0;
    while (lim_ < n) {
        UINT got = file_->Read(buf_.data() + lim_, static_cast<UINT>(buf_.size() - lim_));
        if (got == 0)
            fail(CArchiveException::endOfFile);
        lim_ += got;
    }
}

// Returns fewer bytes than asked for when the file ends; EnsureRead turns that into an exception.
// Buffered bytes are used up before the file is read again, which keeps the order right when a
// large block bypasses the buffer.
UINT CArchive::Read(void* buffer, UINT count)
{
    requireLoading();
    if (closed_)
        fail(CArchiveException::genericException);
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (cur_ == lim_) {
            cur_ = lim_ = 0;
            UINT want = count - done;
            if (want >= buf_.size()) {
                // A large block goes straight from the file.
                UINT got = file_->Read(out + done, want);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            UINT got = file_->Read(buf_.data(), static_cast<UINT>(buf_.size()));
            if (got == 0)
                break;
            lim_ = got;
        }
        size_t k = std::min<size_t>(lim_ - cur_, count - done);
        std::memcpy(out + done, buf_.data() + cur_, k);
        cur_ += k;
        done += static_cast<UINT>(k);
    }
    return done;
}

void CArchive::EnsureRead(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    requireStoring();
    if (closed_)
        fail(CArchiveException::genericException);
    const auto* in = static_cast<const BYTE*>(buffer);
    // A block as large as the buffer could never fit through needWrite. What is buffered goes
    // first, to keep the bytes in order.
    if (count >= buf_.size()) {
        // A large block goes straight to the file after the buffer.
        if (cur_ > 0) {
            size_t k = cur_;
            cur_ = 0;
            file_->Write(buf_.data(), static_cast<UINT>(k));
        }
        file_->Write(in, count);
        return;
    }
    needWrite(count);
    std::memcpy(buf_.data() + cur_, in, count);
    cur_ += count;
}

CArchive& CArchive::operator<<(float v) { return put(std::bit_cast<std::uint32_t>(v)); }

CArchive& CArchive::operator<<(double v) { return put(std::bit_cast<std::uint64_t>(v)); }

CArchive& CArchive::operator>>(float& v)
{
    std::uint32_t u;
    get(u);
    v = std::bit_cast<float>(u);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    std::uint64_t u;
    get(u);
    v = std::bit_cast<double>(u);
    return *this;
}

// The length takes the shortest of three forms: 254 is one byte, 255 is 0xFF and a word, 65534 is
// 0xFF, 0xFFFF and a DWORD. 65534 cannot be a word because 0xFFFE there marks a wide string.
CArchive& CArchive::operator<<(const CString& s)
{
    auto len = static_cast<DWORD>(s.GetLength());
    if (len < 0xFF) {
        put(static_cast<BYTE>(len));
    } else if (len < 0xFFFE) {
        put(BYTE(0xFF));
        put(static_cast<WORD>(len));
    } else {
        put(BYTE(0xFF));
        put(WORD(0xFFFF));
        put(len);
    }
    Write(s.c_str(), len);
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    BYTE b;
    get(b);
    DWORD len = b;
    if (b == 0xFF) {
        WORD w;
        get(w);
        len = w;
        if (w == 0xFFFE)
            fail(CArchiveException::genericException); // a wide-string marker: not an 8-bit string
        if (w == 0xFFFF)
            get(len);
    }
    if (len > static_cast<DWORD>(INT_MAX))
        fail(CArchiveException::genericException);
    // Read in pieces so that a damaged length costs no more memory than the
    // data that is really there.
    std::string text;
    while (text.size() < len) {
        size_t k = std::min<size_t>(len - text.size(), kStringChunk);
        size_t at = text.size();
        text.resize(at + k);
        EnsureRead(text.data() + at, static_cast<UINT>(k));
    }
    s = CString(std::move(text));
    return *this;
}

// 65534 still fits in one word; 65535 is written as 0xFFFF followed by a DWORD, as the word alone
// announces the long form.
void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        put(static_cast<WORD>(count));
    } else {
        put(WORD(0xFFFF));
        put(count);
    }
}

DWORD CArchive::ReadCount()
{
    WORD w;
    get(w);
    if (w != 0xFFFF)
        return w;
    DWORD d;
    get(d);
    return d;
}

DWORD CArchive::newIndex()
{
    if (nextIndex_ > kMaxIndex)
        fail(CArchiveException::genericException);
    return nextIndex_++;
}

// Writes null as tag 0, an object seen before as its index, and a new one as its class followed by
// its data. The first object written takes two indexes, 1 for its class and 2 for itself; a second
// of that class is tagged 0x8001 and becomes 3, and a later reference to the first is the word 2.
void CArchive::WriteObject(const CObject* object)
{
    requireStoring();
    if (!object) {
        put(kNullTag);
        return;
    }
    auto seen = stored_.find(object);
    if (seen != stored_.end()) {
        DWORD index = seen->second;
        if (index < kBigObjectTag) {
            put(static_cast<WORD>(index));
        } else {
            put(kBigObjectTag);
            put(index);
        }
        return;
    }

    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls->IsSerializable())
        fail(CArchiveException::badClass);
    auto known = stored_.find(cls);
    if (known == stored_.end()) {
        auto nameLength = static_cast<WORD>(std::strlen(cls->m_lpszClassName));
        put(kNewClassTag);
        put(static_cast<WORD>(cls->m_wSchema));
        put(nameLength);
        Write(cls->m_lpszClassName, nameLength);
        stored_[cls] = newIndex();
    } else if (known->second < kBigObjectTag) {
        put(static_cast<WORD>(kClassTag | known->second));
    } else {
        put(kBigObjectTag);
        put(static_cast<DWORD>(kBigClassTag | known->second));
    }
    // Registered before its data, so that references back to the object
    // from inside its own data are written as references.
    stored_[object] = newIndex();
    const_cast<CObject*>(object)->Serialize(*this);
}

// Mirrors WriteObject. A null reference returns null; anything damaged or of the wrong class
// throws. A reference may name an object whose Serialize is still running, so the caller can
// receive one that is only partly read.
CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    requireLoading();
    WORD tag;
    get(tag);
    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        WORD schema, nameLength;
        get(schema);
        get(nameLength);
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            fail(CArchiveException::badClass);
        char name[kMaxClassNameLength + 1];
        EnsureRead(name, nameLength);
        name[nameLength] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->IsSerializable())
            fail(CArchiveException::badClass);
        // The stored schema must match exactly; older ones are not converted here.
        if (schema != cls->m_wSchema)
            fail(CArchiveException::badSchema);
        newIndex();
        loaded_.push_back({cls, nullptr});
    } else {
        bool isClass;
        DWORD index;
        if (tag == kBigObjectTag) {
            DWORD big;
            get(big);
            isClass = (big & kBigClassTag) != 0;
            index = big & ~kBigClassTag;
        } else {
            isClass = (tag & kClassTag) != 0;
            index = tag & ~kClassTag;
        }
        if (!isClass) {
            if (index == 0)
                return nullptr;
            // Also refuses the index of a class, and that of an object destroyed since, whose
            // entry forget has blanked.
            if (index >= loaded_.size() || !loaded_[index].object)
                fail(CArchiveException::badIndex);
            CObject* object = loaded_[index].object;
            if (requested && !object->IsKindOf(requested))
                fail(CArchiveException::badClass);
            return object;
        }
        if (index == 0 || index >= loaded_.size())
            fail(CArchiveException::badIndex);
        // The entry must be a class: one with an object belongs to an object, and one without a
        // class is the null entry or a blanked one.
        if (loaded_[index].object || !loaded_[index].cls)
            fail(CArchiveException::badClass);
        cls = loaded_[index].cls;
    }

    if (requested && !cls->IsDerivedFrom(requested))
        fail(CArchiveException::badClass);
    // Each level is a further recursion through Serialize, so the limit keeps deeply nested input
    // from exhausting the stack.
    if (inProgress_.size() >= kMaxNesting)
        fail(CArchiveException::genericException);
    CObject* object = cls->CreateObject();
    if (!object)
        fail(CArchiveException::badClass);
    size_t slot = loaded_.size();
    newIndex();
    // Registered before Serialize so that references from inside the object's data find it, at the
    // same index as when it was written.
    loaded_.push_back({cls, object});
    created_[object] = slot;
    inProgress_.push_back(object);
    // A nested object sets schema_ to that of its own class; the outer one must find its own again
    // when it reads on.
    ScopeExit restoreSchema([this, outerSchema = schema_] { schema_ = outerSchema; });
    schema_ = cls->m_wSchema;
    OnScopeFailure dropIncomplete([this, slot] {
        // The object is incomplete: it is freed with whatever this read
        // created and left without an owner, and a later reference to any
        // of them is a damaged index.
        freeOrphansFrom(slot);
    });
    // Declared last and so run first: the object has left inProgress_ before a failure frees it.
    ScopeExit leave([this] { inProgress_.pop_back(); });
    object->Serialize(*this);
    return object;
}

// Serializes an object the caller already holds, without tag or index, so no reference in the
// archive can name it. When loading it still counts towards the nesting limit and as being loaded.
void CArchive::SerializeNested(CObject* object)
{
    if (!loading_) {
        object->Serialize(*this);
        return;
    }
    if (inProgress_.size() >= kMaxNesting)
        fail(CArchiveException::genericException);
    inProgress_.push_back(object);
    ScopeExit leave([this] { inProgress_.pop_back(); });
    object->Serialize(*this);
}

bool CArchive::IsObjectBeingLoaded(const CObject* object) const
{
    return object && std::find(inProgress_.begin(), inProgress_.end(), object) != inProgress_.end();
}

// Refuses an object still being loaded, which could end up owned by something inside itself, and
// one set aside for disposal, which the destructor would delete a second time.
bool CArchive::MayTakeOver(const CObject* object) const
{
    return object && !IsObjectBeingLoaded(object) &&
           std::find(disposed_.begin(), disposed_.end(), object) == disposed_.end();
}

void CArchive::DisposeAfterLoading(CObject* object)
{
    // Listed once however often it is handed in, because the destructor deletes each entry.
    if (object && std::find(disposed_.begin(), disposed_.end(), object) == disposed_.end())
        disposed_.push_back(object);
}

// The mark is a position in loaded_: with mark 5, an object in slot 5 or later counts. Objects
// that did not come from ReadObject, or are already destroyed, give false.
bool CArchive::WasCreatedSince(const CObject* object, size_t mark) const
{
    auto it = created_.find(object);
    return it != created_.end() && it->second >= mark;
}

// Reaches the archives loading on the calling thread, since the list is kept per thread. The
// pointer serves only as a key and is not followed.
void CArchive::ObjectDestroyed(const CObject* object)
{
    for (CArchive* archive : t_loadingArchives)
        archive->forget(object);
}

void CArchive::forget(const CObject* object)
{
    auto it = created_.find(object);
    if (it == created_.end())
        return;
    // Blanked, not removed: later entries must keep their indexes. Dropping the created_ entry
    // keeps a new object at the same address from being taken for this one.
    loaded_[it->second] = {nullptr, nullptr};
    created_.erase(it);
}

void CArchive::freeOrphansFrom(size_t first)
{
    // Which ones are decided before any is freed: freeing an owner frees
    // what it owns.
    std::vector<CObject*> orphans;
    for (size_t i = first; i < loaded_.size(); ++i) {
        CObject* object = loaded_[i].object;
        // An object that keeps its owner is an orphan when it has none. For the others ownership
        // cannot be told, so just the one whose read failed is freed. Disposed objects are left to
        // the destructor.
        if (object && (object->KeepsOwner() ? !object->HasOwner() : i == first) &&
            std::find(disposed_.begin(), disposed_.end(), object) == disposed_.end())
            orphans.push_back(object);
    }
    // All are forgotten before the first deletion, so no entry points to a freed object while
    // destructors run.
    for (CObject* object : orphans)
        forget(object);
    for (CObject* object : orphans)
        delete object;
}
