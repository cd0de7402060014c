#pragma once
// What the targets that read a terminal's answers share: the models they run
// on (a few of each family and frame format), a current project of such a
// model with the test driver, and a line to the terminal that serves the
// input's bytes as they are asked for and takes whatever the program sends.

#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "transfer/BaseIO.h"
#include "transfer/TransferMessage.h"

#include <cstddef>
#include <memory>
#include <string>

// The models the test driver serves: the K50 to K200 branch, the K300
// branch, the K600 and K700 branch and the K900 branch, each with the
// message variant of its frames, and the VOX12, the one text terminal of
// the older line the registry makes (behind its switch). The registry
// makes no other older text terminal and no TALVEN panel.
inline const char* const kFuzzTerminalModels[] = {
    "VOXK50_100",  "VOXK200_400", "VOXK300_100", "VOXK300_600", "VOXK600_400",
    "VOXK700_100", "VOXK700_610", "VOXK900_400", "VOXK910_600", "VOX12",
};
constexpr size_t kFuzzTerminalModelCount = sizeof kFuzzTerminalModels / sizeof *kFuzzTerminalModels;

// A project of the model (by its index, taken round) with the test driver,
// made current; null when the model makes no project with it.
inline std::unique_ptr<DProject> MakeFuzzProject(size_t model)
{
    // The switch of the VOX12 (the registry neither finds nor makes it
    // without).
    TerminalRegistry::SetEnableFlag(5, 1);
    const int id = TerminalRegistry::FindIdByName(kFuzzTerminalModels[model % kFuzzTerminalModelCount]);
    auto project = std::make_unique<DProject>(id, DriverSelection("testdrv", "Test Serial", "TS-2"));
    if (!project->GetTerminal() || project->GetTerminal()->GetModelId() != id || !project->GetDriver(1) ||
        !project->CreateContents(1))
        return nullptr;
    SetCurrentProject(project.get());
    return project;
}

// The terminal's end of the line: serves the bytes it was given, whatever
// the program waits for or discards, and keeps what the program writes
// when asked to.
class FuzzTerminalLine : public BaseIO {
public:
    explicit FuzzTerminalLine(std::string bytes, std::string* written = nullptr)
        : bytes_(std::move(bytes)), written_(written)
    {
    }

    int OnIdle() override { return 0; }
    void SetBreak() override {}
    void ClearBreak() override {}
    // What the terminal answers arrives after the program cleared the line.
    void PurgeRx() override {}
    void PurgeTx() override {}
    bool Write(const uint8_t* bytes, int count) override
    {
        if (written_)
            written_->append(reinterpret_cast<const char*>(bytes), size_t(count));
        return true;
    }
    int Read(uint8_t* buffer, int count, uint32_t) override
    {
        int n = 0;
        while (n < count && pos_ < bytes_.size())
            buffer[n++] = static_cast<uint8_t>(bytes_[pos_++]);
        return n;
    }
    int ReadUntil(uint8_t* buffer, int count, uint8_t stop, uint32_t) override
    {
        int n = 0;
        while (n < count && pos_ < bytes_.size()) {
            const auto b = static_cast<uint8_t>(bytes_[pos_++]);
            buffer[n++] = b;
            if (b == stop)
                break;
        }
        return n;
    }
    int OutQueueCount() override { return 0; }
    int InQueueCount() override { return static_cast<int>(bytes_.size() - pos_); }

protected:
    // An answer the terminal sends after the bytes served so far.
    void Answer(const std::string& bytes) { bytes_ += bytes; }

private:
    std::string bytes_;
    size_t pos_ = 0;
    std::string* written_;
};
