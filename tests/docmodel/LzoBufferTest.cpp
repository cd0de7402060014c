/*
 * Tests a pair of memory blocks used for LZO compression. Compress reads the input block and fills
 * the output block; Decompress goes the other way, from the output block back into the input
 * block. Pack and Unpack wrap the two directions with fresh buffers, and the tests run data
 * through them whole, damaged or oversized. The last test exchanges streams with Python's lzo
 * module through files in a temporary directory.
 */
#include "docmodel/LzoBuffer.h"

#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<unsigned char> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<unsigned char> v(n);
    for (auto& b : v)
        b = static_cast<unsigned char>(gen());
    return v;
}

// Compresses data with a fresh buffer of its size; answers the stream.
std::vector<unsigned char> Pack(const std::vector<unsigned char>& data)
{
    // The data has to be in the input block before Compress is called. The packed bytes are copied
    // out at the end because the buffer and its blocks go away on return.
    LzoBuffer buffer(uint32_t(data.size()));
    std::memcpy(buffer.GetInput(), data.data(), data.size());
    uint32_t packed = 0;
    EXPECT_EQ(buffer.Compress(uint32_t(data.size()), packed), 1);
    EXPECT_LE(packed, buffer.GetOutputSize());
    return {buffer.GetOutput(), buffer.GetOutput() + packed};
}

// Decompresses a stream into a buffer made for n bytes; answers the result
// of Decompress and the bytes.
int Unpack(const std::vector<unsigned char>& stream, uint32_t n, std::vector<unsigned char>& out)
{
    // The roles of the blocks are reversed here: the stream goes into the output block. A stream
    // too long for that block gives -1, which keeps it apart from the 0 of a refused stream, and
    // out is left alone unless Decompress succeeds.
    LzoBuffer buffer(n);
    if (stream.size() > buffer.GetOutputSize())
        return -1;
    std::memcpy(buffer.GetOutput(), stream.data(), stream.size());
    uint32_t size = 0xDEAD;
    int ok = buffer.Decompress(uint32_t(stream.size()), size);
    if (ok)
        out.assign(buffer.GetInput(), buffer.GetInput() + size);
    return ok;
}

TEST(LzoBuffer, DocumentedBufferSizes)
{
    for (uint32_t n : {0u, 1u, 1000u, 65536u, 1000000u}) {
        LzoBuffer buffer(n);
        ASSERT_NE(buffer.GetInput(), nullptr);
        ASSERT_NE(buffer.GetOutput(), nullptr);
        EXPECT_EQ(buffer.GetInputSize(), n);
        // This is the worst-case growth LZO1X needs room for. For 1000 bytes it is 1000 + 62 + 64
        // + 3 = 1129, and even a size of 0 gets 67 bytes.
        EXPECT_EQ(buffer.GetOutputSize(), n + n / 16 + 64 + 3);
    }
}

TEST(LzoBuffer, RoundTrips)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
    } cases[] = {
        {"random", RandomBytes(100000, 7)},
        {"random small", RandomBytes(17, 3)},
        {"constant", std::vector<unsigned char>(70000, 0x55)},
        {"zeros", std::vector<unsigned char>(4096, 0)},
        {"one byte", {0x42}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> stream = Pack(c.data);
        // Picks out the repetitive cases by their first two bytes. The size is tested first, which
        // also keeps the one-byte case from reading data[1]. The constant case must shrink below
        // 7000 bytes and the zeros below 409.
        if (c.data.size() > 1000 && c.data[0] == c.data[1]) {
            EXPECT_LT(stream.size(), c.data.size() / 10) << c.name << " should pack well";
        }
        std::vector<unsigned char> back;
        EXPECT_EQ(Unpack(stream, uint32_t(c.data.size()), back), 1) << c.name;
        EXPECT_EQ(back, c.data) << c.name;
    }
}

TEST(LzoBuffer, IncompressibleDataFitsTheOutputBlock)
{
    // Random data grows when packed; the worst case must still fit.
    for (uint32_t n : {1u, 63u, 64u, 4095u, 300000u}) {
        std::vector<unsigned char> data = RandomBytes(n, n);
        std::vector<unsigned char> stream = Pack(data);
        EXPECT_GE(stream.size(), n);
        std::vector<unsigned char> back;
        EXPECT_EQ(Unpack(stream, n, back), 1);
        EXPECT_EQ(back, data);
    }
}

TEST(LzoBuffer, DamagedStreamsFailCleanly)
{
    std::vector<unsigned char> data = RandomBytes(5000, 11);
    for (size_t i = 0; i < data.size(); i += 3)
        data[i] = 0; // partly compressible, so the stream has matches
    std::vector<unsigned char> stream = Pack(data);
    std::vector<unsigned char> back;

    // An LZO1X stream ends with a marker of three bytes, so cutting five removes the marker and
    // some bytes before it.
    std::vector<unsigned char> truncated(stream.begin(), stream.end() - 5);
    EXPECT_EQ(Unpack(truncated, 5000, back), 0) << "truncated";
    std::vector<unsigned char> half(stream.begin(), stream.begin() + long(stream.size() / 2));
    EXPECT_EQ(Unpack(half, 5000, back), 0) << "cut in half";
    // The stream itself still fits, as the block for 4999 bytes holds 4999 + 312 + 67 = 5378. The
    // 0 therefore comes from Decompress and not from the length check in Unpack.
    EXPECT_EQ(Unpack(stream, 4999, back), 0) << "one byte more than the target holds";
    std::vector<unsigned char> extra = stream;
    extra.push_back(0);
    EXPECT_EQ(Unpack(extra, 5000, back), 0) << "bytes after the end marker";

    // Garbage of every kind: never a crash, never a write past the target
    // (the sanitizer build watches the blocks).
    std::mt19937 gen(5);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        // Every round damages a new copy of the good stream. Changed bytes may lie in literal data
        // and still unpack, just to other content, so a round may succeed as long as the result
        // stays within 5000 bytes.
        std::vector<unsigned char> bad = stream;
        for (int k = 0; k < 4; ++k)
            bad[gen() % bad.size()] = static_cast<unsigned char>(gen());
        if (Unpack(bad, 5000, back) == 0)
            ++failures;
        else
            EXPECT_LE(back.size(), 5000u);
    }
    // How many rounds fail depends on where the damage lands, so the test asks for at least one.
    EXPECT_GT(failures, 0);
    // The 120 bytes fit the block of 64 + 4 + 64 + 3 = 135, so they do reach Decompress.
    EXPECT_EQ(Unpack(RandomBytes(120, 1), 64, back), 0) << "random bytes";
}

TEST(LzoBuffer, RefusesLengthsBeyondItsBlocks)
{
    LzoBuffer buffer(100);
    // A recognisable start value shows whether a refused call wrote to the length. The limits are
    // 100 bytes for the input block and 173 for the output block; each call asks for one more.
    uint32_t out = 77;
    EXPECT_EQ(buffer.Compress(101, out), 0);
    EXPECT_EQ(buffer.Decompress(buffer.GetOutputSize() + 1, out), 0);
    EXPECT_EQ(out, 77u) << "a failure leaves the length alone";
}

// The Debian interpreter carries python3-lzo; a pyenv or venv python on the
// PATH might not.
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a Python script with the given arguments; answers the exit status.
int RunPython(const std::string& script, const std::vector<std::string>& args)
{
    // With "-c" the script sees the first of args as sys.argv[1]. The pointers in cargv point into
    // these strings, so argv must not change once they are collected, and execvp needs the null at
    // the end.
    std::vector<std::string> argv{Python(), "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execvp(cargv[0], cargv.data());
        // Reached when execvp fails. _exit ends the child without running the test program's exit
        // handlers or flushing its copied output buffers a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<unsigned char> ReadFile(const fs::path& p)
{
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The streams are plain LZO1X (no header): an independent implementation
// reads ours, and we read its.
TEST(LzoBuffer, StreamsMatchAnIndependentLzo)
{
    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("pnf-lzo-" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::vector<unsigned char> data = RandomBytes(30000, 21);
    // The first 20000 bytes are runs of 100 equal values and the last 10000 stay random, so the
    // stream holds both matches and literal stretches.
    for (size_t i = 0; i < 20000; ++i)
        data[i] = static_cast<unsigned char>(i / 100); // a compressible stretch
    WriteFile(dir / "ours.lzo", Pack(data));
    WriteFile(dir / "plain", data);

    // False tells the module that there is no header, which is why the plain length has to be
    // passed in. The script ends with 3 when our stream unpacks to something else, and otherwise
    // leaves its own stream for the way back.
    const std::string script = R"(
import sys, lzo
d = sys.argv[1]
plain = open(d + '/plain', 'rb').read()
ours = open(d + '/ours.lzo', 'rb').read()
if lzo.decompress(ours, False, len(plain)) != plain:
    sys.exit(3)
open(d + '/theirs.lzo', 'wb').write(lzo.compress(plain, 1, False))
)";
    int status = RunPython(script, {dir.string()});
    // Python ends with 1 on an uncaught exception, which is what a failed import raises, so this
    // status is tested before the general one.
    ASSERT_NE(status, 1) << "python3 with the lzo module (python3-lzo) is needed: scripts/install-deps";
    ASSERT_EQ(status, 0) << "the independent LZO did not read our stream back";

    std::vector<unsigned char> back;
    EXPECT_EQ(Unpack(ReadFile(dir / "theirs.lzo"), uint32_t(data.size()), back), 1);
    EXPECT_EQ(back, data);
    fs::remove_all(dir);
}

} // namespace
