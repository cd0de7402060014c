/*
 * Collects a download in memory, then puts it at the end of a file in one write, while each block
 * moves the progress display. Open or Attach must come before Write, since they create the memory
 * file that Write needs, and SeekToEnd then settles where Close will put the bytes. The two
 * OpenFile methods of the message run these steps in order and turn file mode on.
 */
#include "transfer/FileTransfer.h"

#include "docmodel/ProgressReporter.h"
#include "transfer/TransferMessage.h"

IMPLEMENT_DYNAMIC(CFileTransfer, BaseIO)

CFileTransfer::CFileTransfer(TransferMessage* owner) : m_owner(owner) {}

CFileTransfer::~CFileTransfer()
{
    // Close takes m_opened over, so a file still held here was never closed. An attached file is
    // not in m_opened and stays untouched.
    if (m_opened)
        m_opened->Abort();
}

int CFileTransfer::OnIdle() { return m_owner ? m_owner->OnIdle() : 0; }

bool CFileTransfer::Write(const uint8_t* bytes, int count)
{
    if (m_cancel || !m_memory || count < 0 || (count > 0 && !bytes))
        return false;
    if (count > 0)
        m_memory->Write(bytes, unsigned(count));
    // Counted before the progress step, so the position shown includes this block: 50 bytes after
    // an old end of 1000 give 1050.
    m_byteCount += uint64_t(count);
    if (ProgressReporter* progress = GetCurrentProgress()) {
        try {
            progress->SetPosCheckCancel(m_startPosition + m_byteCount);
        } catch (const CFileException&) {
            // The exception is kept instead of leaving Write, so the sender sees a plain false;
            // the kept pointer is also what makes later writes fail.
            m_cancel = std::current_exception();
            if (m_owner)
                m_owner->m_stopRequested = true;
            return false;
        }
    }
    return true;
}

void CFileTransfer::Open(const char* path)
{
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (!file->Open(path, CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary, &error))
        throw error;
    // Members change only after the open succeeded, so a throw above leaves the link as it was.
    m_opened = std::move(file);
    m_destination = m_opened.get();
    m_memory = std::make_unique<CSharedFile>(0, kGrowBytes);
    m_startPosition = m_destination->GetPosition();
}

void CFileTransfer::Attach(CFile& destination)
{
    if (m_opened)
        m_opened->Abort();
    m_opened.reset();
    m_destination = &destination;
    m_memory = std::make_unique<CSharedFile>(0, kGrowBytes);
    m_startPosition = m_destination->GetPosition();
}

bool CFileTransfer::Close()
{
    // Both go into locals first: if the write below throws, the link is already empty, a second
    // Close writes nothing, and unwinding frees the memory and the file object.
    std::unique_ptr<CSharedFile> memory = std::move(m_memory);
    std::unique_ptr<CFile> opened = std::move(m_opened);
    CFile* destination = m_destination;
    m_destination = nullptr;
    if (destination && memory && memory->GetLength() > 0)
        destination->Write(memory->GetData(), unsigned(memory->GetLength()));
    if (opened)
        opened->Close();
    return true;
}

uint64_t CFileTransfer::SeekToEnd()
{
    if (!m_destination)
        return 0;
    m_startPosition = m_destination->SeekToEnd();
    return m_startPosition;
}

std::exception_ptr CFileTransfer::TakeCancel()
{
    std::exception_ptr cancel = m_cancel;
    // Forgetting the cancel also lifts the block in Write.
    m_cancel = nullptr;
    return cancel;
}

// ---- the message's file link ----------------------------------------------

bool TransferMessage::OpenFile(const char* path)
{
    // The old link and file mode go first, so a throw from Open leaves the message with no link
    // and outside file mode.
    m_link.reset();
    m_fileMode = false;
    auto link = std::make_unique<CFileTransfer>(this);
    link->Open(path);
    const uint64_t end = link->SeekToEnd();
    m_link = std::move(link);
    m_fileMode = true;
    // Tells whether the file already held bytes: false means a new, empty file, not a failure,
    // which is thrown.
    return end > 0;
}

bool TransferMessage::OpenFile(CFile& destination)
{
    m_link.reset();
    auto link = std::make_unique<CFileTransfer>(this);
    link->Attach(destination);
    link->SeekToEnd();
    m_link = std::move(link);
    m_fileMode = true;
    return true;
}
