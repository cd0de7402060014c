/*
 * Builds the surroundings and the data that the benchmarks measure against. MakeBenchProject first
 * runs the one-time set-up, which puts the settings and the test driver into the temporary run
 * folder, then fills a project from default objects of the type table. The other functions look
 * into such a project, read the process's memory and the thread's clocks, and hold the reference
 * timings in one map that lives as long as the run. A reference must be stored before a subject
 * asks for it, since a missing one reads as 0.
 */
#include "bench/BenchProject.h"

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Registry.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DTxObject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <map>
#include <set>
#include <sys/resource.h>

namespace fs = std::filesystem;

void BenchSetUp()
{
    // The initialiser of a local static runs once, so repeated calls cost nothing and the driver
    // folder is set up a single time.
    static const bool done = [] {
        SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxAnswer(request.type); });
        const std::string settings = BenchFolder() + "/settings";
        fs::create_directories(settings);
        setenv("PNF_CONFIG_HOME", settings.c_str(), 1);
        setenv("PNF_SYSTEM_CONFIG_DIR", settings.c_str(), 1);
        // The last argument 0 keeps a platform already chosen in the environment; the two settings
        // folders above are forced with 1.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const fs::path drivers = BenchFolder() + "/drivers";
        fs::create_directories(drivers);
        fs::copy_file(PNF_BENCH_TESTDRIVER, drivers / (std::string("testdrv") + kDriverLibraryExtension),
                      fs::copy_options::overwrite_existing);
        // The registry entry points the driver search at the run folder; the cache is dropped
        // afterwards so that a folder looked up earlier is not used again.
        CRegKey key;
        key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath());
        key.SetStringValue("Dir", drivers.c_str());
        InvalidateDriverCache();
        return true;
    }();
    (void)done;
}

const std::string& BenchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after
    // the static objects are gone.
    static const std::string* folder = [] {
        // mkdtemp replaces the six X in place, so it needs a writable string and not the temporary
        // path.
        std::string pattern = (fs::temp_directory_path() / "pnf-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* kept = new std::string(pattern);
        // atexit takes a plain function, so the lambda captures nothing and asks BenchFolder() for
        // the path again. The error_code overload reports a failed removal without throwing during
        // exit.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(BenchFolder(), ec);
        });
        return kept;
    }();
    return *folder;
}

namespace {

// The kinds of the type table that a block of this kind takes and the
// model encodes, each with a default object to copy.
std::vector<std::unique_ptr<DBase>> benchProjectPrototypes(DBlock* block, Terminal* terminal)
{
    std::vector<std::unique_ptr<DBase>> out;
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    for (int i = 0; i < count; ++i) {
        const int kind = rows[i].kind;
        if (!block->AcceptsType(kind) || !terminal->GetEncoder(kind))
            continue;
        // A kind without an object gives null here; the cast below passes null through and the
        // last test drops it.
        std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
        // A block leaves a static text without characters out when it is
        // read: this one gets a text, so that the file reads back whole.
        if (auto* label = dynamic_cast<DGrStaticText*>(object.get()))
            label->m_Text.SetText(CString("Label"), 0);
        if (object && (dynamic_cast<DGrObject*>(object.get()) || dynamic_cast<DTxObject*>(object.get())))
            out.push_back(std::move(object));
    }
    return out;
}

void benchProjectAddAlarm(DProject& project, int number)
{
    DAlarm alarm;
    CString assigned;
    alarm.m_IOActive.AssignText(assigned, ("M" + std::to_string(number)).c_str());
    alarm.AddStaticText(("Alarm text number " + std::to_string(number)).c_str(), 0, 0);
    project.GetAlarmContainer()->AddAlarmCopy(&alarm);
}

} // namespace

std::unique_ptr<DProject> MakeBenchProject(int blocks, int copies)
{
    BenchSetUp();
    auto project = std::make_unique<DProject>(kBenchModelId, DriverSelection("testdrv", "Test Serial", "TS-1"));
    SetCurrentProject(project.get());
    project->CreateContents(0);
    project->BindDrivers(1);
    Terminal* terminal = project->GetTerminal();
    DBlockContainer* container = project->GetBlockContainer();

    std::vector<std::unique_ptr<DBase>> graphic, text;
    int alarms = 0;
    // Only the model's own block numbers: a load drops the others.
    const unsigned last = unsigned(std::max(terminal->GetMaxUserBlockNo(), 0));
    // `made` counts created blocks only, so skipped numbers do not use up the quota. With blocks =
    // 3 the loop makes six, graphic at made 0, 2 and 4 and text at 1, 3 and 5; it ends with fewer
    // if the numbers run out.
    for (unsigned no = 1, made = 0; made < unsigned(2 * blocks) && no <= last; ++no) {
        if (terminal->IsSystemBlockNo(int(no)) || container->FindBlock(no))
            continue;
        const bool isGraphic = made % 2 == 0;
        DBlock* block = container->GetOrCreateBlock(no, isGraphic ? 1 : 0);
        if (!block)
            continue;
        ++made;
        block->m_Name.SetText(("Block " + std::to_string(no)).c_str());
        auto& prototypes = isGraphic ? graphic : text;
        // The first block of each sort supplies the prototypes, and later blocks of that sort
        // reuse them.
        if (prototypes.empty())
            prototypes = benchProjectPrototypes(block, terminal);
        unsigned row = 0;
        for (int copy = 0; copy < copies; ++copy) {
            for (const auto& prototype : prototypes) {
                // The new object has no owner until a block takes it, which is why a refused
                // insertion deletes it below.
                DBase* object = prototype->CreateSameType();
                object->CopyFrom(prototype.get());
                if (auto* textBlock = dynamic_cast<DTextBlock*>(block)) {
                    // Each object starts from fresh copies of the position, so `row` keeps its own
                    // count whatever the insert calls do to r and c.
                    unsigned r = row, c = 0;
                    textBlock->InsertStaticString(r, c, "Value: ");
                    if (!textBlock->InsertObjectAt(r, c, static_cast<DTxObject*>(object)))
                        delete object;
                    ++row;
                } else {
                    block->AddTail(object);
                }
            }
        }
        // The numbers run on across blocks: the first block made adds M1 and M2, the second M3 and
        // M4.
        benchProjectAddAlarm(*project, ++alarms);
        benchProjectAddAlarm(*project, ++alarms);
    }
    project->ComputeSize();
    return project;
}

int BenchMaxBlocks()
{
    std::unique_ptr<Terminal> terminal(TerminalRegistry::CreateTerminal(kBenchModelId));
    if (!terminal)
        return 0;
    int free = 0;
    for (int no = 1; no <= terminal->GetMaxUserBlockNo(); ++no)
        free += terminal->IsSystemBlockNo(no) ? 0 : 1;
    // Graphic and text blocks draw on the same numbers, so a pair needs two: 9 free numbers give 4
    // of each.
    return free / 2;
}

std::vector<int> BenchObjectKinds(DProject& project)
{
    // The set drops repeated kinds and returns the rest in ascending order.
    std::set<int> kinds;
    DBlockContainer* blocks = project.GetBlockContainer();
    POSITION bp = nullptr;
    for (DBase* b = blocks->GetFirst(bp); b; b = blocks->GetNext(bp))
        if (auto* block = dynamic_cast<DBlock*>(b)) {
            POSITION p = nullptr;
            for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
                kinds.insert(o->GetTypeId());
        }
    return {kinds.begin(), kinds.end()};
}

namespace {

size_t benchProjectStatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just its beginning. From "VmRSS:    5120 kB"
    // strtoull skips the blanks, reads 5120 and stops at the unit, which CurrentRss turns into
    // 5242880 bytes.
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return size_t(std::strtoull(line.c_str() + prefix.size(), nullptr, 10));
    return 0;
}

std::map<std::string, double>& benchProjectReferences()
{
    static std::map<std::string, double> references;
    return references;
}

} // namespace

size_t CurrentRss() { return benchProjectStatusKb("VmRSS") * 1024; }
size_t PeakRss() { return benchProjectStatusKb("VmHWM") * 1024; }

void ResetPeakRss()
{
    // Memory the allocator keeps from earlier work goes back first, or a
    // later load would reuse it without the resident set growing; then "5"
    // resets the peak resident set to the current one.
    malloc_trim(0);
    // The temporary stream closes at the end of this statement, so the reset is written out before
    // the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void SetReferenceSeconds(const char* name, double seconds) { benchProjectReferences()[name] = seconds; }

double GetReferenceSeconds(const char* name)
{
    auto it = benchProjectReferences().find(name);
    // Looking up with find keeps a query from adding an entry, as operator[] would.
    return it == benchProjectReferences().end() ? 0 : it->second;
}

std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DBlock* BenchFirstGraphicBlock(DProject& project, bool withObjects)
{
    DBlockContainer* blocks = project.GetBlockContainer();
    POSITION p = nullptr;
    // Without a container b starts as null, so the loop ends before GetNext is reached.
    for (DBase* b = blocks ? blocks->GetFirst(p) : nullptr; b; b = blocks->GetNext(p))
        if (auto* block = dynamic_cast<DBlock*>(b);
            block && block->IsGraphicBlock() && (!withObjects || block->GetCount() > 0))
            return block;
    return nullptr;
}

double BenchThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long BenchThreadPageFaults()
{
    rusage usage{};
    // Minor faults, served without disk access, and major ones are added together; a failed call
    // counts as 0.
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
}
