// Sending, waiting, repeating and receiving frames; the transfer state and
// its counters; the idle pump that keeps the user interface alive while the
// user-interface thread waits for the terminal.

#include "transfer/TransferMessage.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

} // namespace

int TransferMessage::OnIdle()
{
    if (m_stopRequested)
        return -1;
    return Idle(1);
}

int TransferMessage::Idle(int count)
{
    if (m_pumpBusy)
        return 0;
    m_pumpBusy = true;
    const bool waiting = AreWindowMessagesWaiting();
    // Every round runs one pass of the pump, which also serves a link
    // whose far end is played inside it; further passes only while
    // messages wait, up to the count.
    int passes = 0;
    do {
        PumpMessages();
        ++passes;
        if (IsQuitMessagePosted()) {
            m_pumpBusy = false;
            return 0;
        }
    } while ((count <= 0 || passes < count) && AreWindowMessagesWaiting());
    if (!waiting) {
        const uint64_t now = GetTickCount64();
        if (m_bytesSent != m_lastShownBytes || m_subPercent != m_lastShownSubPercent || now - m_lastRefresh > 1000) {
            m_lastShownBytes = m_bytesSent;
            m_lastShownSubPercent = m_subPercent;
            if (!m_fileMode && m_dialog)
                m_dialog->RefreshProgress();
            m_lastRefresh = now;
        }
    }
    // A link's pause ends when the terminal's reply comes.
    if (m_link)
        m_link->WaitForInput(1);
    else
        PlatformSleep(1);
    m_pumpBusy = false;
    return m_stopRequested ? -1 : 0;
}

// One idle round of a wait; makes sure time moves on even when the pump is
// already running further up the stack. False on a stop request.
static bool IdleRound(TransferMessage& msg, bool forInput = false)
{
    const uint64_t before = GetTickCount64();
    if (msg.OnIdle() < 0)
        return false;
    const bool inputCame = forInput && msg.GetLink() && msg.GetLink()->InQueueCount() > 0;
    if (GetTickCount64() == before && !inputCame)
        PlatformSleep(1);
    return true;
}

void TransferMessage::ResetCounters()
{
    m_state = TS_IDLE;
    m_stopRequested = false;
    m_lastResult = TR_ACK;
    m_repeats = m_badReplies = m_timeouts = m_naks = 0;
    m_direction = 0;
    m_bytesSent = 0;
    m_expectedBytes = 110000;
    m_bytesReceived = 0;
    m_itemNumber = 0;
    m_skippedRecords = 0;
    m_unknownGroupRefs = 0;
    m_itemText.Empty();
    m_subPercent = 0;
    for (int& v : m_projectInfo)
        v = 0;
    m_currentName.Empty();
    m_currentObject = nullptr;
    m_currentGroupName.ClearText();
    m_lastAlarm = nullptr;
    m_terminalVersion.Empty();
    m_infoText.Empty();
    m_lastShownBytes = 0;
    m_lastShownSubPercent = 0;
}

int TransferMessage::GetPercent() const
{
    if (m_state == TS_IDLE)
        return 0;
    if (m_state == TS_READY)
        return 100;
    const uint64_t expected = m_expectedBytes > 1 ? m_expectedBytes : 1;
    const uint64_t percent = uint64_t(m_bytesSent) * 100 / expected;
    return percent > 99 ? 99 : static_cast<int>(percent);
}

bool TransferMessage::WriteSendFrame(int length)
{
    if (!m_link || length <= 0 || length > GetSendCapacity())
        return false;
    return m_link->Write(m_send.buffer, length);
}

bool TransferMessage::WaitForReply(uint32_t timeoutMs, uint64_t& deadline)
{
    // The output drains first; a line that never drains is given the reply
    // time-out, after which the wait for the answer below times out too.
    uint64_t start = GetTickCount64();
    while (m_link->OutQueueCount() > 0 && GetTickCount64() - start < timeoutMs)
        if (!IdleRound(*this))
            return false;
    m_received.command = TC_NONE;
    start = GetTickCount64();
    deadline = start + timeoutMs;
    while (m_link->InQueueCount() <= 0 && GetTickCount64() - start < timeoutMs)
        if (!IdleRound(*this, true))
            return false;
    return true;
}

int TransferMessage::ReadReply(int limit, bool oneByte, uint64_t deadline)
{
    // A terminal that answers with noise, bytes that never end a frame,
    // fails the frame at the deadline as a silent one does. What is waiting
    // is read at once, also past the deadline, so that a reply already in
    // is never cut short; a connection tells only that something waits.
    uint8_t* const buffer = m_received.buffer;
    const uint8_t stop = GetEndChar();
    int n = 0;
    while (n < limit) {
        const int waiting = m_link->InQueueCount();
        const uint64_t now = GetTickCount64();
        if (waiting <= 0) {
            if (now >= deadline)
                break;
            if (!IdleRound(*this, true))
                return -1;
            continue;
        }
        const int count = std::min(waiting, limit - n);
        const uint32_t left = now < deadline ? uint32_t(std::min<uint64_t>(deadline - now, UINT32_MAX)) : 0;
        const int r =
            oneByte ? m_link->Read(buffer + n, count, left) : m_link->ReadUntil(buffer + n, count, stop, left);
        if (r < 0)
            return r;
        n += r;
        if (oneByte || (n > 0 && buffer[n - 1] == stop))
            break;
        if (r == 0 && GetTickCount64() >= deadline)
            break;
    }
    return n;
}

// Waits ms milliseconds while pumping; false on a stop request.
static bool WaitPumping(TransferMessage& msg, uint32_t ms)
{
    const uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < ms)
        if (!IdleRound(msg))
            return false;
    return true;
}

int TransferMessage::ClassifyReply()
{
    if (ParseFrame()) {
        if (m_received.command == TC_NONE)
            return TR_STOPPED;
        if (m_received.command == TC_NAK) {
            ++m_naks;
            return TR_NAK;
        }
        return TR_ACK;
    }
    if (m_received.buffer[0] == 0) {
        ++m_timeouts;
        return TR_NO_REPLY;
    }
    ++m_badReplies;
    return TR_BAD_REPLY;
}

int TransferMessage::SendAndWait() { return SendAndWaitEx(m_timeout, false, 1); }

int TransferMessage::SendAndWaitEx(uint32_t timeoutMs, bool wakeUp, int pulses)
{
    if (m_fileMode && m_send.command == TC_VQ) {
        m_received.command = TC_VQ;
        m_lastResult = TR_ACK;
        return TR_ACK;
    }
    return SendBuiltFrame(FrameLength(m_send.buffer), timeoutMs, kReplyFrame, wakeUp, pulses);
}

// The loop shared by text frames and the driver frames: the frame is built
// in the send buffer (length bytes); it is written, the answer awaited and
// classified, and the frame repeated until it is acknowledged or the
// attempts exceed the retries.
int TransferMessage::SendBuiltFrame(int length, uint32_t timeoutMs, int replyKind, bool wakeUp, int pulses)
{
    int attempt = 0;
    int result = TR_NO_REPLY;
    for (;;) {
        if (wakeUp && m_link) {
            for (int i = 0; i < pulses; ++i) {
                m_link->SetBreak();
                const bool held = WaitPumping(*this, 50);
                m_link->ClearBreak();
                if (!held || !WaitPumping(*this, pulses <= 1 ? 1000 : 500)) {
                    m_state = TS_ABORTED;
                    return m_lastResult = TR_STOPPED;
                }
            }
            m_link->PurgeTx();
            m_link->PurgeRx();
        }
        if (attempt > 0)
            ++m_repeats;
        ++attempt;
        if (!WriteSendFrame(length)) {
            result = TR_WRITE_FAILED;
        } else if (m_fileMode) {
            m_received.command = TC_ACK;
            result = TR_ACK;
        } else {
            // The time-out holds for the whole reply, not only its first byte.
            uint64_t deadline = 0;
            if (!WaitForReply(timeoutMs, deadline)) {
                m_state = TS_ABORTED;
                return m_lastResult = TR_STOPPED;
            }
            const int limit = replyKind == kReplyByte    ? 1
                              : replyKind == kReplyShort ? GetMinFrameLength()
                                                         : GetBufferSize();
            const int n = ReadReply(limit, replyKind == kReplyByte, deadline);
            if (n < 0) {
                if (m_stopRequested)
                    m_state = TS_ABORTED;
                m_received.buffer[0] = 0;
                return m_lastResult = TR_STOPPED;
            }
            m_received.buffer[n] = 0;
            if (n == 0) {
                result = TR_NO_REPLY;
            } else if (replyKind == kReplyByte) {
                if (m_received.buffer[0] == GetAckChar()) {
                    m_received.command = TC_ACK;
                    result = TR_ACK;
                } else {
                    ++m_badReplies;
                    result = TR_BAD_REPLY;
                }
            } else {
                result = ClassifyReply();
            }
            if (result == TR_BAD_REPLY)
                m_link->PurgeRx();
        }
        m_lastResult = result;
        if (result == TR_ACK || attempt > m_retries)
            return result;
    }
}

int TransferMessage::ReceiveFrame()
{
    if (m_fileMode)
        return m_lastResult = TR_ACK;
    if (!m_link)
        return m_lastResult = TR_STOPPED;
    int attempt = 0;
    for (;;) {
        if (attempt > 0)
            ++m_repeats;
        ++attempt;
        m_received.command = TC_NONE;
        const int n = m_link->ReadUntil(m_received.buffer, GetBufferSize(), GetEndChar(), m_timeout);
        if (m_stopRequested || n < 0) {
            if (m_stopRequested)
                m_state = TS_ABORTED;
            m_received.buffer[0] = 0;
            return m_lastResult = TR_STOPPED;
        }
        m_received.buffer[n] = 0;
        const int result = n > 0 ? ClassifyReply() : TR_STOPPED;
        m_lastResult = result;
        if (result == TR_BAD_REPLY && attempt <= m_retries) {
            BeginMessage(TC_NAK);
            m_link->PurgeRx();
            WriteSendFrame(FrameLength(m_send.buffer));
        }
        if (result == TR_ACK) {
            BeginMessage(TC_ACK);
            WriteSendFrame(FrameLength(m_send.buffer));
            return TR_ACK;
        }
        if (attempt > m_retries)
            return result;
    }
}

bool TransferMessage::Flush(uint32_t bytes, bool startNext)
{
    if (m_stopRequested) {
        m_state = TS_ABORTED;
        return false;
    }
    BuildFrame();
    const int result = SendAndWait();
    if (result != TR_ACK || m_received.command != TC_ACK) {
        m_state = m_stopRequested ? TS_ABORTED : TS_ERROR;
        return false;
    }
    m_bytesSent += bytes;
    if (startNext) {
        const int next = m_send.frameNumber + 1;
        BeginMessage(m_send.command);
        SetFrameNumber(next);
    }
    return true;
}

bool TransferMessage::KeepGoing()
{
    if (OnIdle() < 0 || m_stopRequested) {
        m_state = TS_ABORTED;
        return false;
    }
    return m_state < TS_READY;
}

// ---- links ------------------------------------------------------------------

void TransferMessage::SetLink(std::unique_ptr<BaseIO> link, bool fileMode)
{
    m_link = std::move(link);
    m_fileMode = fileMode;
}

bool TransferMessage::CloseLink()
{
    m_link.reset();
    m_fileMode = false;
    return true;
}
