// A large project sent through the send walk to the test terminal peer,
// over a pseudo-terminal pair and over loopback TCP/IP. A pty does not slow
// to the baud rate, so the figure is the program's own cost: payload bytes
// per second as a multiple of a 115200-baud line's capacity (11520 bytes/s
// at 8N1), and the wire efficiency (payload bytes / every byte on the wire,
// acknowledgements included) against the best the frame format allows.
// The transfer file is written in MB/s against a plain write of as many
// bytes.

#include "bench/BenchProject.h"
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/SerialPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/TransferFile.h"
#include "terminals/Terminal.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TcpTerminalPeer.h"
#include "tests/support/TerminalPeer.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <poll.h>

namespace {

// A 115200-baud line at 8N1: ten bits a byte.
constexpr double kLineBytesPerSecond = 11520;

// The project of the transfer runs: large enough that the walk's start and
// end are a small part of it.
constexpr int kTransferBlocks = 40;

// The terminal at the far end, played by the test terminal peer from a
// thread of its own, as another machine would: it answers the version
// question, acknowledges every other frame and counts what crosses the
// wire.
class BenchTerminal {
public:
    BenchTerminal(int fd, int frameNumberWidth) : fd_(fd), width_(frameNumberWidth)
    {
        peer_.SetResponder(
            [this](const TerminalPeer::Bytes& frame, TerminalPeer::Reply& reply) { return Answer(frame, reply); });
        thread_ = std::thread([this] {
            pollfd p{fd_, POLLIN, 0};
            while (!stop_) {
                ::poll(&p, 1, 20);
                peer_.ServeFd(fd_);
            }
        });
    }
    ~BenchTerminal()
    {
        stop_ = true;
        thread_.join();
    }

    double payload = 0; // the data fields of the program's text frames
    double wire = 0;    // every byte both ways
    double dataFrames = 0;

private:
    bool Answer(const TerminalPeer::Bytes& frame, TerminalPeer::Reply& reply)
    {
        wire += double(frame.size());
        const size_t at = size_t(3 + width_);
        if (frame.size() < at + 5 || frame[0] != 0x02)
            return false; // the program's ACK and EOT: no answer
        const std::string command(frame.begin() + long(at), frame.begin() + long(at) + 2);
        const std::string length(frame.begin() + long(at) + 2, frame.begin() + long(at) + 5);
        payload += std::stod(length);
        ++dataFrames;
        if (command == "VQ")
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", "V1.00\nK700\n", 0, width_));
        else
            reply = TerminalPeer::Ack();
        wire += double(reply.bytes.size());
        return true;
    }

    int fd_;
    int width_;
    TerminalPeer peer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The best the frame format allows: full frames, each acknowledged.
double bestEfficiency(const TransferMessage& message)
{
    const double data = message.GetMaxDataLength();
    return data / (message.GetBufferSize() + double(TerminalPeer::Ack().bytes.size()));
}

// Made once; never destroyed (at exit the process-wide state it refers to
// may be gone already).
DProject& transferProject()
{
    static DProject* project = MakeBenchProject(kTransferBlocks).release();
    SetCurrentProject(project);
    return *project;
}

// One send of the whole project over an open message; false on failure.
bool sendProject(DProject& project, TransferMessage& message)
{
    project.InitTransfer(nullptr, &message);
    TransferOptions options;
    options.completeProject = 1;
    return project.Send(&message, options) == 1 && message.m_state == TS_READY;
}

void report(benchmark::State& state, const BenchTerminal& terminal, const TransferMessage& message, double seconds)
{
    const double rate = terminal.payload / seconds;
    state.counters["payload_B"] = terminal.payload / double(state.iterations());
    state.counters["frames"] = terminal.dataFrames / double(state.iterations());
    state.counters["payload_Bps"] = rate;
    state.counters["x_115200"] = rate / kLineBytesPerSecond;
    const double efficiency = terminal.payload / terminal.wire;
    state.counters["efficiency"] = efficiency;
    state.counters["x_best_eff"] = efficiency / bestEfficiency(message);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SendOverPty(benchmark::State& state)
{
    DProject& project = transferProject();
    PtyPair pty;
    if (!pty.IsOpen() || !SetSerialDevicePath("com2", pty.SlavePath().c_str())) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    std::unique_ptr<TransferMessage> message = project.GetTerminal()->CreateTransferMessage();
    if (!message->OpenSerial(1, 115200, 'N', 8, 1)) {
        state.SkipWithError("the serial link did not open");
        return;
    }
    message->SetTimeout(2000);
    double seconds = 0;
    auto terminal = std::make_unique<BenchTerminal>(pty.MasterFd(), message->GetFrameNumberWidth());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!sendProject(project, *message))
            state.SkipWithError("the send failed");
        seconds += secondsSince(start);
    }
    report(state, *terminal, *message, seconds);
    terminal.reset();
    message->CloseLink();
}

void BM_SendOverTcp(benchmark::State& state)
{
    DProject& project = transferProject();
    TcpTerminalPeer peer;
    if (!peer.Ready()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    std::unique_ptr<TransferMessage> message = project.GetTerminal()->CreateTransferMessage();
    // The listener accepts from the pump while the link connects.
    SetMessagePumpHook([&peer] { peer.Step(); });
    const int opened = message->OpenTCP(peer.Host(), peer.TransferPort(), peer.ControlPort(), false, "user", "secret");
    for (int i = 0; i < 100 && peer.TransferFd() < 0; ++i)
        PumpMessages();
    SetMessagePumpHook(nullptr);
    if (opened != 0 || peer.TransferFd() < 0) {
        state.SkipWithError("the TCP/IP link did not open");
        return;
    }
    message->SetTimeout(2000);
    double seconds = 0;
    auto terminal = std::make_unique<BenchTerminal>(peer.TransferFd(), message->GetFrameNumberWidth());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!sendProject(project, *message))
            state.SkipWithError("the send failed");
        seconds += secondsSince(start);
    }
    report(state, *terminal, *message, seconds);
    terminal.reset();
    message->CloseLink();
}

// The reference of the transfer file: as many bytes in one plain write.
void BM_PlainFileWrite(benchmark::State& state)
{
    DProject& project = transferProject();
    const std::string path = BenchFolder() + "/transfer.dat";
    if (WriteTransferFile(project, path.c_str()) != 1) {
        state.SkipWithError("the transfer file was not written");
        return;
    }
    const std::string bytes = ReadWholeFile(path);
    const std::string plain = BenchFolder() + "/plain.dat";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CFile::WriteAll(plain.c_str(), bytes.data(), bytes.size());
        seconds += secondsSince(start);
    }
    SetReferenceSeconds("plain write", seconds / double(state.iterations()));
    state.SetBytesProcessed(int64_t(bytes.size()) * int64_t(state.iterations()));
}

void BM_WriteTransferFile(benchmark::State& state)
{
    DProject& project = transferProject();
    const std::string path = BenchFolder() + "/transfer.dat";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (WriteTransferFile(project, path.c_str()) != 1)
            state.SkipWithError("the transfer file was not written");
        seconds += secondsSince(start);
    }
    const double bytes = double(std::filesystem::file_size(path));
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
    state.counters["MB"] = bytes / 1e6;
    if (const double reference = GetReferenceSeconds("plain write"); reference > 0)
        state.counters["x_plain"] = seconds / double(state.iterations()) / reference;
}

} // namespace

BENCHMARK(BM_SendOverPty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SendOverTcp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PlainFileWrite)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_WriteTransferFile)->Unit(benchmark::kMillisecond)->MinTime(1);
