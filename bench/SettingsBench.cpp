// The settings store's file with one large value: a list of numbers
// divided by commas, as the store keeps window places and lists, of 16 and
// 64 MB. The file's read and the text a change writes must grow with the
// value's length, as their references do. Times are the thread's CPU time.

#include "bench/BenchProject.h"
#include "platform/base/SettingsFile.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QString kKey = QStringLiteral("Position/List");

// The value of `megabytes` MB: numbers below 100,000 joined by commas.
QString listValue(int megabytes)
{
    const qsizetype size = qsizetype(megabytes) << 20;
    QString value;
    value.reserve(size + 8);
    for (int n = 0; value.size() < size; n = (n + 7919) % 100000) {
        if (!value.isEmpty())
            value += QLatin1Char(',');
        value += QString::number(n);
    }
    return value;
}

struct Fixture {
    std::string path;
    QString value;
    double fileBytes = 0;
};

// The store's file holding the value, written by the store (once a size).
const Fixture& fixture(int megabytes)
{
    static std::map<int, Fixture> made;
    Fixture& f = made[megabytes];
    if (f.path.empty()) {
        f.path = BenchFolder() + "/settings-" + std::to_string(megabytes) + ".ini";
        f.value = listValue(megabytes);
        SettingsFile file(f.path, true);
        file.Change([&f](SettingsFile::Values& values) {
            values[kKey] = f.value;
            return true;
        });
        f.fileBytes = double(ReadWholeFile(f.path).size());
    }
    return f;
}

std::string referenceName(const char* what, int megabytes) { return what + std::to_string(megabytes); }

// The thread's CPU time and page faults of the measured parts of the
// passes, and their report.
class Meter {
public:
    void Start()
    {
        seconds_ -= BenchThreadSeconds();
        faults_ -= double(BenchThreadPageFaults());
    }
    void Stop()
    {
        seconds_ += BenchThreadSeconds();
        faults_ += double(BenchThreadPageFaults());
    }
    // Keeps a pass's time as the reference `what` for what follows; floor:
    // the reference this figure is taken against (null for a reference).
    void Report(benchmark::State& state, const char* what, const char* floor, int megabytes) const
    {
        const double passes = double(state.iterations()), perPass = seconds_ / passes;
        SetReferenceSeconds(referenceName(what, megabytes).c_str(), perPass);
        state.counters["MB"] = fixture(megabytes).fileBytes / 1e6;
        state.counters["cpu_ms"] = 1e3 * perPass;
        state.counters["faults"] = faults_ / passes;
        if (const double reference = floor ? GetReferenceSeconds(referenceName(floor, megabytes).c_str()) : 0;
            reference > 0)
            state.counters["x_floor"] = perPass / reference;
        if (const double at16 = GetReferenceSeconds(referenceName(what, 16).c_str()); at16 > 0 && megabytes != 16)
            state.counters["x_16mb"] = perPass / at16;
    }

private:
    double seconds_ = 0, faults_ = 0;
};

// The floor of a read: the file's bytes read in one call and turned into
// text.
void BM_SettingsReadFloor(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const Fixture& f = fixture(megabytes);
    Meter meter;
    for (auto _ : state) {
        meter.Start();
        QString text;
        if (FILE* in = std::fopen(f.path.c_str(), "rb")) {
            std::string bytes(size_t(f.fileBytes), '\0');
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
            std::fclose(in);
            text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        meter.Stop();
        if (double(text.size()) != f.fileBytes)
            state.SkipWithError("the file did not read");
    }
    meter.Report(state, "read_floor", nullptr, megabytes);
}

// The store's read of the file, as a program that has not read it yet.
void BM_SettingsRead(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const Fixture& f = fixture(megabytes);
    Meter meter;
    for (auto _ : state) {
        QString value;
        meter.Start();
        const bool found = SettingsFile(f.path, true).Value(kKey, value);
        meter.Stop();
        if (!found || value != f.value)
            state.SkipWithError("the value did not read back");
    }
    meter.Report(state, "read", "read_floor", megabytes);
}

// The floor of the file's text: the value turned into UTF-8.
void BM_SettingsTextFloor(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const Fixture& f = fixture(megabytes);
    Meter meter;
    for (auto _ : state) {
        meter.Start();
        const QByteArray bytes = f.value.toUtf8();
        meter.Stop();
        benchmark::DoNotOptimize(bytes.constData());
    }
    meter.Report(state, "text_floor", nullptr, megabytes);
}

// The text a change writes for the value: keys and values escaped.
void BM_SettingsText(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    const Fixture& f = fixture(megabytes);
    const SettingsFile::Values values{{kKey, f.value}};
    Meter meter;
    for (auto _ : state) {
        meter.Start();
        const std::string text = SettingsFile::Format(values, {});
        meter.Stop();
        if (double(text.size()) != f.fileBytes)
            state.SkipWithError("the text is not the file's");
    }
    meter.Report(state, "text", "text_floor", megabytes);
}

} // namespace

// The references first: the ratios are taken against them. A 64 MB read
// takes about a second: three seconds make it more than one pass.
BENCHMARK(BM_SettingsReadFloor)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SettingsRead)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SettingsTextFloor)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SettingsText)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->MinTime(1);
