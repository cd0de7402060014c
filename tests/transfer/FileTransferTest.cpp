// The file link: frames go into the file behind what it holds, in one piece
// when the link is closed; nothing is awaited, and a cancel in the progress
// dialog stops the transfer.

#include "transfer/FileTransfer.h"
#include "docmodel/ProgressReporter.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cancel is pressed once the position passes at.
struct CancellingProgress : ProgressReporter {
    explicit CancellingProgress(uint64_t cancelAt) : at(cancelAt), previous(SetCurrentProgress(this)) {}
    ~CancellingProgress() override { SetCurrentProgress(previous); }
    void SetPos(uint64_t) override {}
    void SetPosCheckCancel(uint64_t position) override
    {
        positions.push_back(position);
        if (position > at)
            throw CFileException(CFileException::genericException);
    }
    void Advance(int) override {}
    uint64_t at;
    std::vector<uint64_t> positions;
    ProgressReporter* previous;
};

struct FileLink : testing::Test {
    FileLink() : path(fs::temp_directory_path() / ("filelink-" + std::to_string(::getpid()) + ".dat"))
    {
        std::ofstream(path, std::ios::binary) << "HEAD";
    }
    ~FileLink() override { fs::remove(path); }

    // A frame sent as a send would send it: built, sent, its answer taken.
    int SendSetup(const char* value)
    {
        message.BeginMessage(TC_SU);
        message.WriteString(value);
        message.BuildFrame();
        return message.SendAndWait();
    }
    std::string Frame(const char* value)
    {
        TransferMessage other;
        other.BeginMessage(TC_SU);
        other.WriteString(value);
        other.BuildFrame();
        return std::string(reinterpret_cast<const char*>(other.SendFrame().buffer),
                           size_t(other.FrameLength(other.SendFrame().buffer)));
    }

    fs::path path;
    TransferMessage message;
};

} // namespace

TEST_F(FileLink, FramesFollowTheFileWhenTheLinkCloses)
{
    ASSERT_TRUE(message.OpenFile(path.c_str()));
    EXPECT_TRUE(message.IsFileMode());
    // The version query is answered inside and never written; every other
    // frame counts as acknowledged.
    message.BeginMessage(TC_VQ);
    EXPECT_EQ(message.SendAndWait(), TR_ACK);
    EXPECT_EQ(message.ReceivedFrame().GetCommand(), TC_VQ);
    EXPECT_EQ(SendSetup("12"), TR_ACK);
    EXPECT_EQ(message.ReceivedFrame().GetCommand(), TC_ACK);
    EXPECT_EQ(message.ReceiveFrame(), TR_ACK);
    EXPECT_EQ(SendSetup("34"), TR_ACK);
    EXPECT_EQ(Contents(path), "HEAD"); // nothing before the close

    auto* link = dynamic_cast<CFileTransfer*>(message.GetLink());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetByteCount(), Frame("12").size() + Frame("34").size());
    EXPECT_EQ(link->OnIdle(), message.OnIdle());
    EXPECT_EQ(link->Read(nullptr, 0, 10), 0);
    EXPECT_EQ(link->InQueueCount(), 0);
    EXPECT_TRUE(link->Close());
    EXPECT_EQ(Contents(path), "HEAD" + Frame("12") + Frame("34"));

    // A link that is not closed writes nothing.
    ASSERT_TRUE(message.OpenFile(path.c_str()));
    EXPECT_EQ(SendSetup("56"), TR_ACK);
    message.CloseLink();
    EXPECT_FALSE(message.IsFileMode());
    EXPECT_EQ(Contents(path), "HEAD" + Frame("12") + Frame("34"));
}

TEST_F(FileLink, AFileThatCannotBeOpenedThrowsItsCause)
{
    const fs::path missing = path.parent_path() / "no-such-folder" / "plant.dat";
    try {
        message.OpenFile(missing.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
    EXPECT_EQ(message.GetLink(), nullptr);
    EXPECT_FALSE(message.IsFileMode());

    // An empty file opens, and says so.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_FALSE(message.OpenFile(path.c_str()));
    EXPECT_NE(message.GetLink(), nullptr);
}

TEST_F(FileLink, ACancelInTheProgressDialogStopsTheTransfer)
{
    ASSERT_TRUE(message.OpenFile(path.c_str()));
    CancellingProgress progress(Frame("12").size() + 4);
    EXPECT_EQ(SendSetup("12"), TR_ACK);
    // Progress counts what the file holds with what the link wrote.
    EXPECT_EQ(progress.positions.back(), Frame("12").size() + 4);
    EXPECT_FALSE(message.m_stopRequested);
    EXPECT_NE(SendSetup("34"), TR_ACK);
    EXPECT_TRUE(message.m_stopRequested);
    auto* link = dynamic_cast<CFileTransfer*>(message.GetLink());
    ASSERT_NE(link, nullptr);
    std::exception_ptr cancel = link->TakeCancel();
    ASSERT_TRUE(cancel);
    EXPECT_THROW(std::rethrow_exception(cancel), CFileException);
}

TEST_F(FileLink, AnAttachedFileStaysOpen)
{
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeWrite));
    file.SeekToEnd();
    file.Write("+", 1);
    ASSERT_TRUE(message.OpenFile(file));
    EXPECT_EQ(SendSetup("12"), TR_ACK);
    dynamic_cast<CFileTransfer*>(message.GetLink())->Close();
    file.Write("-", 1);
    file.Close();
    EXPECT_EQ(Contents(path), "HEAD+" + Frame("12") + "-");
}
