#pragma once
// The file link: instead of a terminal, the bytes of a download go into a
// transfer file that another tool later loads into a terminal. The link
// collects what the message writes in memory and puts it into the file in
// one piece when it is closed; nothing ever arrives, and the message runs
// in file mode, taking every frame as acknowledged.

#include "platform/base/File.h"
#include "transfer/BaseIO.h"

#include <cstdint>
#include <exception>
#include <memory>

class TransferMessage;

class CFileTransfer : public BaseIO {
    DECLARE_DYNAMIC(CFileTransfer)

public:
    // The memory file grows in steps of this many bytes.
    static constexpr unsigned kGrowBytes = 409600;

    explicit CFileTransfer(TransferMessage* owner = nullptr);
    // A link that was not closed writes nothing.
    ~CFileTransfer() override;
    CFileTransfer(const CFileTransfer&) = delete;
    CFileTransfer& operator=(const CFileTransfer&) = delete;

    // The owner's idle step when there is an owner (nothing is ever
    // waiting to be read), else 0.
    int OnIdle() override;
    void SetBreak() override {}
    void ClearBreak() override {}
    void PurgeRx() override {}
    void PurgeTx() override {}
    // Appends to the memory file and reports the bytes collected so far to
    // the current progress dialog. A cancel there stops the owner's transfer
    // and refuses this and every later write; the cancel is kept for
    // TakeCancel.
    bool Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t*, int, uint32_t) override { return 0; }
    int ReadUntil(uint8_t*, int, uint8_t, uint32_t) override { return 0; }
    int OutQueueCount() override { return 0; }
    int InQueueCount() override { return 0; }

    // Opens the existing file at path for writing without truncating it
    // (at its start); throws CFileException with the cause when it cannot.
    void Open(const char* path);
    // Writes into a file the caller has open and keeps open: Close writes
    // the collected bytes at its position but leaves it open.
    void Attach(CFile& destination);
    // Writes the whole memory file into the destination at its current
    // position and lets go of both (an opened file is closed); true. A
    // failed write throws CFileException and writes nothing more.
    bool Close();
    // Moves the destination to its end; answers the new position.
    uint64_t SeekToEnd();

    // Bytes written to the link since it was made.
    uint64_t GetByteCount() const { return m_byteCount; }
    // The user's cancel in the progress dialog, if one came (and forgets
    // it); null otherwise.
    std::exception_ptr TakeCancel();

private:
    TransferMessage* m_owner;
    std::unique_ptr<CFile> m_opened; // the file Open opened
    CFile* m_destination = nullptr;  // where Close writes (m_opened or an attached file)
    std::unique_ptr<CSharedFile> m_memory;
    uint64_t m_byteCount = 0;
    uint64_t m_startPosition = 0; // the destination's end when the link was opened, for the progress
    std::exception_ptr m_cancel;
};
