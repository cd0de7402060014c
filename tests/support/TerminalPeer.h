#pragma once
// A scripted terminal at the other end of a link. The peer is itself the
// byte link of a message: every frame the message writes is recorded and
// answered with the next scripted reply (ACK, NAK, silence, garbled bytes,
// a text frame ...; the program's own ACK and EOT are not answered, its NAK
// is), which becomes readable after an optional delay in the
// clock's time. Waits inside the peer call the owner's idle step, so a stop
// works as over a real line. The same script can answer over a real link
// (ServeFd).

#include "transfer/BaseIO.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TransferMessage;

class TerminalPeer : public BaseIO {
public:
    using Bytes = std::vector<uint8_t>;

    struct Reply {
        Bytes bytes;          // empty: silence
        uint32_t delayMs = 0; // readable this long after the frame arrived
    };
    static Reply Ack();
    static Reply Nak();
    static Reply Eot();
    static Reply Silence();
    static Reply Garbled();
    static Reply Byte(uint8_t b);
    static Reply Raw(Bytes bytes, uint32_t delayMs = 0);
    // A text frame of the terminal, checksum included (frame-number width 2 or 4).
    static Bytes TextFrame(const std::string& letters, const std::string& data, int frameNumber = 0,
                           int frameNumberWidth = 2);

    explicit TerminalPeer(TransferMessage* owner = nullptr) : owner_(owner) {}
    void SetOwner(TransferMessage* owner) { owner_ = owner; }

    // Replies to the coming frames, in order; then the default reply.
    void Script(std::initializer_list<Reply> replies);
    void SetDefault(Reply reply) { default_ = std::move(reply); }
    // A terminal that answers by what it receives: asked first for every
    // frame written (the program's ACK and EOT included); true with the
    // reply to send, false to leave the frame to the script.
    using Responder = std::function<bool(const Bytes& frame, Reply& reply)>;
    void SetResponder(Responder responder) { responder_ = std::move(responder); }
    // Bytes the terminal sends on its own (readable at once).
    void Send(const Bytes& bytes, uint32_t delayMs = 0);
    // Plays the terminal at the far end of a real link instead (the master
    // side of a pseudo-terminal, a socket): reads what arrived on fd, splits
    // it into frames, records them and writes the due replies. Call it from
    // the message pump. Binary driver frames are split by their length byte
    // when binary framing is on.
    void ServeFd(int fd);
    void SetBinaryFrames(bool on) { binaryFrames_ = on; }

    // Makes every further write fail, as a broken line would.
    void FailWrites(bool fail) { failWrites_ = fail; }

    // What the program wrote: one entry per write, with the tick it came.
    const std::vector<Bytes>& Frames() const { return frames_; }
    const std::vector<uint64_t>& FrameTicks() const { return frameTicks_; }
    const std::vector<uint64_t>& BreakTicks() const { return breakTicks_; }
    int RxPurges() const { return rxPurges_; }
    int TxPurges() const { return txPurges_; }
    bool InBreak() const { return inBreak_; }

    int OnIdle() override;
    void SetBreak() override;
    void ClearBreak() override;
    void PurgeRx() override;
    void PurgeTx() override { ++txPurges_; }
    bool Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* buffer, int count, uint32_t timeoutMs) override;
    int ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t timeoutMs) override;
    int OutQueueCount() override { return 0; }
    int InQueueCount() override;

    uint32_t interCharTimeoutMs = 1000;

private:
    struct Pending {
        uint8_t byte;
        uint64_t readyAt;
    };
    const Reply* Accept(const Bytes& frame); // records a frame; its reply or null
    int TakeByte();
    int Wait(uint64_t since, uint32_t ms); // 0 when the time passed, <0 stop, 1 input

    TransferMessage* owner_;
    std::deque<Reply> script_;
    Reply default_ = Silence();
    std::deque<Pending> input_;
    std::vector<Bytes> frames_;
    std::vector<uint64_t> frameTicks_;
    std::vector<uint64_t> breakTicks_;
    int rxPurges_ = 0;
    int txPurges_ = 0;
    bool inBreak_ = false;
    bool failWrites_ = false;
    bool binaryFrames_ = false;
    Reply current_;
    Responder responder_;
    Bytes wire_;
    std::deque<Pending> outbox_;
};
