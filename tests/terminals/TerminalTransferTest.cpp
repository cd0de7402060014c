/*
 * Checks how a terminal model sends its identity over a transfer link and turns the reply into 1
 * or 0. A test gives a message a link with a fixed answer, keeps a raw pointer to that link, calls
 * SendProgramIdentity and then reads back the bytes the link recorded. The message owns the link
 * after SetLink, so the raw pointer is good just as long as the message keeps it.
 */
#include "terminals/Terminal.h"

#include "terminals/VoxModels.h"
#include "tests/support/TestTerminal.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A link that records what is written and answers every frame with one
// short frame.
class AnsweringLink : public BaseIO {
public:
    explicit AnsweringLink(std::string answer) : m_answer(std::move(answer)) {}
    std::string written;
    int frames = 0;

    int OnIdle() override { return 0; }
    void SetBreak() override {}
    void ClearBreak() override {}
    void PurgeRx() override {}
    void PurgeTx() override {}
    bool Write(const uint8_t* bytes, int count) override
    {
        written.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        ++frames;
        return true;
    }
    int Read(uint8_t* buffer, int count, uint32_t timeoutMs) override
    {
        return ReadUntil(buffer, count, 0x03, timeoutMs);
    }
    int ReadUntil(uint8_t* buffer, int count, uint8_t, uint32_t) override
    {
        // The answer is copied from its start on each call and is not used up, so a repeated frame
        // meets the same reply. The stop byte and the time-out are ignored, and a count below the
        // answer's size cuts it short.
        const int n = std::min(count, static_cast<int>(m_answer.size()));
        std::memcpy(buffer, m_answer.data(), static_cast<size_t>(n));
        return n;
    }
    int OutQueueCount() override { return 0; }
    int InQueueCount() override { return static_cast<int>(m_answer.size()); }

private:
    std::string m_answer;
};

// The literal is split after the hex escape, which would otherwise swallow the digits behind it.
// The last two digits are the 8-bit sum of the bytes before them: 0x06 + 0x30 + 0x31 = 0x67.
const std::string kAck("\x06"
                       "0167\x03",
                       6);
// Built in the same way: 0x15 + 0x30 + 0x31 = 0x76.
const std::string kNak("\x15"
                       "0176\x03",
                       6);

TEST(TerminalTransfer, ProgramIdentityIsSentAndAcknowledged)
{
    TestTerminal t;
    std::unique_ptr<TransferMessage> message(t.CreateTransferMessage());
    ASSERT_NE(message, nullptr);
    auto link = std::make_unique<AnsweringLink>(kAck);
    AnsweringLink* raw = link.get();
    message->SetLink(std::move(link));

    EXPECT_EQ(t.SendProgramIdentity(message.get(), "ZPWin", "1.2.3"), 1);
    // One "VS" frame: program text first, then the product text.
    EXPECT_EQ(raw->frames, 1);
    EXPECT_NE(raw->written.find("VS"), std::string::npos);
    EXPECT_NE(raw->written.find("1.2.3\nZPWin\n"), std::string::npos) << raw->written;
}

TEST(TerminalTransfer, ProgramIdentityFailsWithoutAcknowledgement)
{
    TestTerminal t;
    std::unique_ptr<TransferMessage> message(t.CreateTransferMessage());
    // The link refuses each frame alike, so further retries could not change the outcome.
    message->SetRetries(1);
    message->SetLink(std::make_unique<AnsweringLink>(kNak));
    EXPECT_EQ(t.SendProgramIdentity(message.get(), "ZPWin", "1.2.3"), 0);
    EXPECT_EQ(t.SendProgramIdentity(nullptr, "ZPWin", "1.2.3"), 0);
}

TEST(TerminalTransfer, TheVox50FirmwareThreeNamesItselfWhateverTheEdition)
{
    VOX50_300 vox50;
    VOX90_100 vox90; // below VOX50_300, but with the caller's product text again
    // The caller passes the same two texts to both models; the 340 in the first row shows the
    // model putting its own product text in place of ZPWin.
    struct Case {
        Terminal* model;
        const char* sent;
    } cases[] = {{&vox50, "1.2.3\n340\n"}, {&vox90, "1.2.3\nZPWin\n"}};
    for (const Case& c : cases) {
        TransferMessage message;
        auto link = std::make_unique<AnsweringLink>(kAck);
        AnsweringLink* raw = link.get();
        message.SetLink(std::move(link));
        EXPECT_EQ(c.model->SendProgramIdentity(&message, "ZPWin", "1.2.3"), 1) << c.sent;
        EXPECT_NE(raw->written.find(c.sent), std::string::npos) << raw->written;
    }
}

} // namespace
