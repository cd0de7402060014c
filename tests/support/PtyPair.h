#pragma once
// A pseudo-terminal pair, so that serial links are tested against a real
// tty without hardware: the link opens the slave side as its device, the
// test plays the terminal on the master side.

#include <cstdint>
#include <string>
#include <vector>

// The longest the tests wait for bytes to cross the tty, or for what they
// bring about: only a wait that would never end takes this long (a loaded
// machine can take far more than a quiet one's milliseconds).
constexpr int kPtyPatienceMs = 30000;

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // Writes to the master side (what the terminal sends).
    bool Send(const std::vector<uint8_t>& bytes);
    // Reads what arrived on the master side, waiting up to waitMs (real
    // time) for at least minBytes.
    std::vector<uint8_t> Receive(size_t minBytes, int waitMs = kPtyPatienceMs);
    // Closes the master side: the slave side sees a hang-up.
    void CloseMaster();

private:
    int master_ = -1;
    std::string slavePath_;
};

// Waits (real time) until fn() is true, up to waitMs; answers fn().
template <class Fn>
bool WaitRealTime(Fn fn, int waitMs = kPtyPatienceMs);

#include <chrono>
#include <thread>

template <class Fn>
bool WaitRealTime(Fn fn, int waitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!fn()) {
        if (std::chrono::steady_clock::now() >= end)
            return fn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
