// What a terminal sends back: text frames and short replies through the
// receive and send loops of each message variant, the field readers on the
// frames that arrive, the one-byte and short replies of the driver frames,
// and the TCP/IP control records of the login exchange.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTerminal.h"
#include "platform/base/CString.h"
#include "transfer/BaseIO.h"
#include "transfer/TCPTransfer.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The choices of a run, taken round and round from a few bytes.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return size_ ? data_[next_++ % size_] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

std::unique_ptr<TransferMessage> messageOfVariant(uint8_t variant)
{
    switch (variant % 5) {
    case 1:
        return std::make_unique<VOX90_TransferMessage>();
    case 2:
        return std::make_unique<TransferMessage4k>();
    case 3:
        return std::make_unique<K300_TransferMessage>();
    case 4:
        return std::make_unique<K50_TransferMessage>();
    default:
        return std::make_unique<TransferMessage>();
    }
}

// Reads the fields of the frame that arrived, each reader chosen by the
// script, into buffers of exactly their size.
void readFields(TransferMessage& msg, Script& script)
{
    for (int i = 0; i < 32 && msg.GetReadRemaining() > 0; ++i) {
        const uint8_t op = script.Byte();
        const int size = 1 + op / 16;
        switch (op % 12) {
        case 0: {
            CString s;
            msg.ReadString(s);
            break;
        }
        case 1: {
            uint32_t v;
            msg.ReadULong(v);
            break;
        }
        case 2: {
            int32_t v;
            msg.ReadInt(v);
            break;
        }
        case 3: {
            int32_t v;
            msg.ReadMagnitude(v);
            break;
        }
        case 4: {
            double v;
            msg.ReadDouble(v);
            break;
        }
        case 5: {
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            msg.ReadBytes(bytes.data(), size);
            break;
        }
        case 6: {
            uint8_t b;
            msg.ReadRawByte(b);
            msg.PeekByte();
            break;
        }
        case 7: {
            std::vector<char> text(static_cast<size_t>(size));
            msg.ReadUntilChar(text.data(), size, op);
            break;
        }
        case 8: {
            uint8_t b;
            msg.ReadEscapedByte(b);
            break;
        }
        case 9: {
            std::vector<char> text(size_t(size) + 1);
            msg.ReadText(text.data(), size);
            break;
        }
        case 10:
            msg.SkipToRecordEnd();
            break;
        default:
            msg.SkipToStartMark();
            break;
        }
    }
}

void frames(Script& script, std::string stream)
{
    std::unique_ptr<TransferMessage> msg = messageOfVariant(script.Byte());
    msg->SetLink(std::make_unique<FuzzTerminalLine>(std::move(stream)));
    msg->SetTimeout(100);
    msg->SetRetries(1);
    const uint8_t payload[] = {0x02, 0x03, 0x10, 0xFF};
    for (int round = 0; round < 8 && msg->GetLink()->InQueueCount() > 0; ++round) {
        switch (script.Byte() % 4) {
        case 0:
            msg->ReceiveFrame();
            break;
        case 1:
            msg->BeginMessage(TC_SU);
            msg->WriteString("12");
            msg->BuildFrame();
            msg->SendAndWait();
            break;
        case 2:
            msg->WriteBinaryFrame(0x123456, sizeof payload, payload, 100);
            break;
        default:
            msg->WriteRawFrame(0, sizeof payload, payload, 100);
            break;
        }
        readFields(*msg, script);
    }
}

// A control connection whose far end sends the input and closes.
class ControlLink : public CTCPTransfer {
public:
    explicit ControlLink(int socket) { m_socket = socket; }
};

void controlRecords(const std::string& stream)
{
    // Every record parsed where the last one ended, as they arrive.
    CTCPFrame frame;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    for (size_t at = 0; at < stream.size();) {
        if (!frame.Parse(bytes + at, static_cast<int>(std::min<size_t>(stream.size() - at, 1 << 20)))) {
            ++at;
            continue;
        }
        frame.GetText();
        frame.GetPayloadByte(frame.GetPayloadLength() - 1);
        at += static_cast<size_t>(frame.GetLength());
    }

    // The login exchange reading the input from a connection.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return;
    const int sndbuf = 1 << 20;
    setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
    size_t sent = 0;
    while (sent < stream.size()) {
        const ssize_t n = ::send(pair[1], stream.data() + sent, stream.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    shutdown(pair[1], SHUT_WR);
    {
        ControlLink link(pair[0]); // closes its socket
        link.Login(CTCPFrame::CmdSwitchToTransfer);
        CTCPFrame next;
        for (int i = 0; i < 64 && link.ReceiveFrame(next); ++i)
            next.GetText();
    }
    close(pair[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    // The first eight bytes are the script of choices, the rest arrives.
    const size_t scriptSize = std::min<size_t>(size, 8);
    Script script(data, scriptSize);
    const std::string stream(reinterpret_cast<const char*>(data) + scriptSize, size - scriptSize);
    frames(script, stream);
    controlRecords(stream);
    return 0;
}
