#pragma once
// What the benchmark programs share: a run folder with its own settings and
// the test driver in its driver folder, a large generated project, the
// resident-memory readings and the reference timings the ratios are taken
// against.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DBlock;
class DProject;

// Once per run: the run's folder (removed at exit), the settings store in
// it, the test driver library as "testdrv" in its driver folder, questions
// answered with their default, widgets on the offscreen platform.
void BenchSetUp();
const std::string& BenchFolder();

// The model the generated projects are made for (a real K700 model, with
// the encoders of every object kind built for it).
constexpr int kBenchModelId = 27;

// A new project on the bench model with `blocks` graphic and as many text
// blocks, numbered inside the model's user block numbers (no more than
// BenchMaxBlocks() of each). Each graphic block holds `copies` default
// objects of every kind a graphic block accepts on the model, each text
// block as many of every text object kind the model encodes, each on a line
// of its own after a label; every block adds two alarms. The kinds come from
// the object type table, so a kind whose class registers its factory joins
// by itself. The project is the current one.
std::unique_ptr<DProject> MakeBenchProject(int blocks, int copies = 1);

// The most blocks of each kind (graphic, text) the bench model numbers.
int BenchMaxBlocks();

// The project's first graphic block (with withObjects, the first that holds
// any object); null when there is none.
DBlock* BenchFirstGraphicBlock(DProject& project, bool withObjects = false);

// The CPU time of the calling thread, in seconds: on a shared machine the
// wall time also counts the moments the thread waits for a CPU. Page faults
// and the kernel's file reads are the thread's own time and count.
double BenchThreadSeconds();
// The page faults of the calling thread so far.
long BenchThreadPageFaults();

// The object kinds the generator put into the project's blocks.
std::vector<int> BenchObjectKinds(DProject& project);

// The resident set of the process now and its peak since the last reset,
// in bytes (0 where /proc does not tell).
size_t CurrentRss();
size_t PeakRss();
// Starts a new peak at the current resident set (free memory of the
// allocator returned first).
void ResetPeakRss();

// Seconds of one pass of a reference, kept for the ratios of the subjects
// measured after it in the same run.
void SetReferenceSeconds(const char* name, double seconds);
// 0 when the reference did not run (filtered out).
double GetReferenceSeconds(const char* name);

// A file's bytes.
std::string ReadWholeFile(const std::string& path);
