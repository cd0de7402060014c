// The transfer file: a project exported with its drivers, read back by a
// reader of the file's own layout (tagged sections, then the text frames
// and the driver frames of the streams), and exports that fail or are
// cancelled at any point, which must leave nothing behind.

#include "project/TransferFile.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ProgressReporter.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/CreationMask.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A model that loads its controller drivers ("K-series" images), with one
// or two of them, or none at all.
class ExportTerminal : public ProjectTestTerminal {
public:
    // These knobs are static because the registry's factory builds the terminal out of the tests'
    // reach. They outlive a test, so the fixture's constructor sets them back before each one.
    static inline int twoDrivers = 0;
    static inline int noMessage = 0;
    static inline const char* family = "K-series";

    explicit ExportTerminal(int id) : ProjectTestTerminal(id) {}
    CString GetDriverFamily() const override { return family; }
    int Is600Generation() const override { return twoDrivers; }
    // With noMessage set, the export gets a null message, which is how the failed-export test
    // reaches that path.
    std::unique_ptr<TransferMessage> CreateTransferMessage() override
    {
        return noMessage ? nullptr : ProjectTestTerminal::CreateTransferMessage();
    }
};

// ----- the reader, from the file's layout

struct Frame {
    // The end frame counts as a text frame: binary stays false and data stays empty, so TextFrames
    // returns it too.
    bool binary = false;
    std::string command; // text frames: the two letters; "EOT" for the end frame
    std::string data;
    uint32_t address = 0; // binary frames
    Bytes bytes;          // binary frames: the data
};

// A section is read into content up to its 0x03, and only a stream section goes on to fill frames.
// A stream whose tag is followed by 0x03 at once therefore has empty content.
struct Section {
    std::string name;
    std::string content;       // header sections
    std::vector<Frame> frames; // stream sections
};

// Bitwise CRC-16 with the reflected polynomial 0xA001, a start value of 0 and no final inversion.
// The single byte 0x01 gives 0xC0C1.
uint16_t TransferFileCrc16Arc(const uint8_t* bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Takes upper-case digits only: 'B' gives 11 but 'b' gives 43, so a checksum written in lower case
// does not compare equal.
int HexValue(uint8_t c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Reads the whole file; every frame's checksum or CRC must hold. The
// frame numbers of the text frames are width digits wide.
std::vector<Section> ReadTransferFile(const Bytes& file, int width)
{
    std::vector<Section> sections;
    size_t at = 0;
    // Called before bytes are read, with the count about to be used. It throws because no position
    // after a cut can be relied on, whereas a wrong checksum is only recorded by EXPECT_EQ and
    // reading goes on.
    auto need = [&](size_t count) {
        if (at + count > file.size())
            throw std::runtime_error("cut short at " + std::to_string(at));
    };
    // Each pass reads one section and leaves at on the next section's 0x02 or at the end of the
    // file.
    while (at < file.size()) {
        need(2);
        if (file[at] != 0x02 || file[at + 1] != '[')
            throw std::runtime_error("no section tag at " + std::to_string(at));
        Section section;
        at += 2;
        // The comma runs need(1) before file[at] is looked at, so a name without its ']' ends in
        // the exception and not in a read past the buffer.
        while (need(1), file[at] != ']')
            section.name += char(file[at++]);
        ++at;
        // DRIVER1DATA and PROJECTDATA are streams, DRIVER1PATH is not. A name of just the four
        // letters would not count either.
        const bool stream = section.name.size() > 4 && section.name.compare(section.name.size() - 4, 4, "DATA") == 0;
        while (need(1), file[at] != 0x03)
            section.content += char(file[at++]);
        ++at;
        // Frames and section tags share the start byte 0x02, so the byte after it decides: '['
        // ends the stream, a digit starts a text frame, anything else a binary frame. That works
        // for the driver addresses here, whose first byte is 0x07 or 0xFF.
        while (stream && at < file.size() && !(file[at] == 0x02 && at + 1 < file.size() && file[at + 1] == '[')) {
            Frame frame;
            if (file[at] == 0x04) {
                need(6);
                // The checksum covers the first three of the six bytes, modulo 256, and is written
                // as two hex digits. If the two middle bytes are '0' and '1', the sum is 0x04 +
                // 0x30 + 0x31 = 0x65, stored as "65".
                const int sum = (0x04 + file[at + 1] + file[at + 2]) & 0xFF;
                EXPECT_EQ(HexValue(file[at + 3]) * 16 + HexValue(file[at + 4]), sum);
                EXPECT_EQ(file[at + 5], 0x03);
                frame.command = "EOT";
                at += 6;
            } else if (file[at] == 0x02 && IsDigit(file[at + 1])) {
                // Start byte, two bytes, the frame number, two command letters and three length
                // digits. With a width of 2 the header is 10 bytes, the command stands at offsets
                // 5 and 6 and the length at 7 to 9.
                const size_t header = size_t(1 + 2 + width + 2 + 3);
                need(header);
                frame.command = std::string(file.begin() + long(at + 3 + width), file.begin() + long(at + 5 + width));
                // The length is decimal, so three digits allow at most 999 bytes of data. A field
                // that does not start with a number makes stoul throw, which ends the reading.
                const size_t length =
                    std::stoul(std::string(file.begin() + long(at + 5 + width), file.begin() + long(at + header)));
                need(header + length + 3);
                frame.data = std::string(file.begin() + long(at + header), file.begin() + long(at + header + length));
                // The sum runs from the start byte through the last data byte. The checksum digits
                // and the closing 0x03 stay outside it.
                int sum = 0;
                for (size_t i = 0; i < header + length; ++i)
                    sum += file[at + i];
                const size_t end = at + header + length;
                EXPECT_EQ(HexValue(file[end]) * 16 + HexValue(file[end + 1]), sum & 0xFF) << frame.command;
                EXPECT_EQ(file[end + 2], 0x03) << frame.command;
                at = end + 3;
            } else if (file[at] == 0x02) {
                need(5);
                frame.binary = true;
                // The address is three bytes, highest first: 0x07 0x80 0x00 reads as 0x78000. The
                // length that follows is a single byte, so a frame can hold at most 255 data
                // bytes.
                frame.address = uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3];
                const size_t length = file[at + 4];
                // The eight bytes beside the data are the start byte, three of address, one of
                // length, the 0x03 and two of CRC.
                need(length + 8);
                frame.bytes = Bytes(file.begin() + long(at + 5), file.begin() + long(at + 5 + length));
                // Here the 0x03 comes before the check value, while in a text frame it comes after
                // the checksum.
                EXPECT_EQ(file[at + 5 + length], 0x03);
                // The CRC covers address, length and data, hence length + 4 bytes from just after
                // the start byte. It leaves out both 0x02 and 0x03 and is stored high byte first.
                const uint16_t crc = TransferFileCrc16Arc(&file[at + 1], length + 4);
                EXPECT_EQ(file[at + 6 + length], crc >> 8);
                EXPECT_EQ(file[at + 7 + length], crc & 0xFF);
                at += length + 8;
            } else {
                // An unknown start byte gives no length to skip by, so the reader cannot find the
                // next frame and gives up.
                throw std::runtime_error("no frame at " + std::to_string(at));
            }
            section.frames.push_back(frame);
        }
        sections.push_back(section);
    }
    return sections;
}

Bytes ReadBytes(const fs::path& path)
{
    // Binary mode keeps every byte as stored. A file that cannot be opened yields an empty vector,
    // which then fails the caller's comparison.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::vector<Section>& sections)
{
    std::vector<std::string> out;
    for (const Section& s : sections)
        out.push_back(s.name);
    return out;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// It is null when no section has the name, and the first match wins.
const Section* Find(const std::vector<Section>& sections, const std::string& name)
{
    for (const Section& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

// A newline ends a field and does not merely separate two: "1\n2\n4\n" gives three fields, while
// in "a\nb" the unfinished "b" is dropped. Empty fields are kept.
std::vector<std::string> Fields(const std::string& data)
{
    std::vector<std::string> out;
    std::string field;
    for (char c : data) {
        if (c == '\n') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    return out;
}

// A progress dialog whose Cancel is pressed once the position reaches at.
struct CancellingProgress : ProgressReporter {
    // Installs itself as the current progress and keeps the one it replaces, which the destructor
    // puts back even when an export has thrown.
    explicit CancellingProgress(uint64_t cancelAt) : at(cancelAt), previous(SetCurrentProgress(this)) {}
    ~CancellingProgress() override { SetCurrentProgress(previous); }
    void SetPos(uint64_t position) override { last = position; }
    // Only this call can cancel; SetPos merely notes the position. The exception passes through
    // the export, so the test sees how the export cleans up when it is unwound midway.
    void SetPosCheckCancel(uint64_t position) override
    {
        last = position;
        if (position >= at)
            throw CFileException(CFileException::genericException);
    }
    void Advance(int) override {}
    uint64_t at;
    uint64_t last = 0;
    ProgressReporter* previous;
};

// Lets writes fail past a file size while it lives, as a full disk would.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Must come before the limit is lowered. By default SIGXFSZ ends the process; once
        // ignored, the write that crosses the limit fails with an error the program can handle.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so that the signal's default action is
        // never in force while the low limit is.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    rlimit saved{};
    void (*previousHandler)(int);
};

struct TransferFileExport : testing::Test {
    TransferFileExport()
    {
        ExportTerminal::twoDrivers = 0;
        ExportTerminal::noMessage = 0;
        ExportTerminal::family = "K-series";
        // Registered before NewProject, so that the project's terminal comes from this factory and
        // obeys the static knobs.
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
            return std::make_unique<ExportTerminal>(27);
        });
        SetProfileKey(GetBrandString(18), "pnf");
        project = env.NewProject();
        project->CreateContents(0);
        auto driver = std::make_unique<PLCDriver>(DownloadTestDriverPath());
        // EXPECT and not ASSERT, because the fatal assertions return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(driver->IsValid());
        driver->SelectPLCModel("Test Serial", "TS-1");
        // release() hands the raw pointer over, so this side no longer deletes the driver.
        project->SetDriver(driver.release(), 1, 1);
        // The process number keeps test processes running side by side apart. Anything left by an
        // earlier process of the same number is removed first, because tests compare the folder's
        // whole listing.
        folder = fs::temp_directory_path() / ("transferfile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        target = folder / "plant.dat";
    }
    ~TransferFileExport() override { fs::remove_all(folder); }

    void AddSecondDriver()
    {
        // Is600Generation returns this value, so the terminal must report it before the second
        // driver is set and exported.
        ExportTerminal::twoDrivers = 1;
        auto second = std::make_unique<PLCDriver>(DownloadTestDriverPath());
        second->SelectPLCModel("Test Serial", "TS-2");
        project->SetDriver(second.release(), 1, 2);
        ASSERT_NE(project->GetDriver(2), nullptr);
    }
    std::vector<Section> Exported()
    {
        // Starts at a value that is not expected back, so that the check below shows the export
        // itself wrote the state.
        int state = -1;
        EXPECT_EQ(WriteTransferFile(*project, target.c_str(), &state), 1);
        EXPECT_EQ(state, TS_READY);
        return ReadTransferFile(ReadBytes(target), width);
    }
    // The folder holds exactly the files named.
    std::vector<std::string> FolderFiles() const
    {
        // Subfolders are listed too, and directory_iterator promises no order, so a comparison
        // with more than one name would need sorting.
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        return out;
    }

    // Members are destroyed in reverse order: the project goes first, while the environment, the
    // user and the clock it was made under still exist.
    FakeClock clock;
    ScriptedUser user;
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project;
    fs::path folder, target;
    // Taken from a default message, so the reader follows the program's own frame number width and
    // does not fix one here.
    int width = TransferMessage().GetFrameNumberWidth();
};

std::vector<Frame> TextFrames(const Section& section)
{
    std::vector<Frame> out;
    for (const Frame& f : section.frames)
        if (!f.binary)
            out.push_back(f);
    return out;
}

// The driver's frames: its "DL" header, then the image from its load
// address in frames of at most 248 bytes, then the end frame.
void ExpectDriverStream(const Section& section, uint32_t address, size_t size)
{
    const std::vector<Frame> texts = TextFrames(section);
    ASSERT_FALSE(texts.empty());
    // Other text frames may come before the "DL" header, but none after it.
    EXPECT_EQ(texts.back().command, "DL");
    const std::vector<std::string> header = Fields(texts.back().data);
    ASSERT_EQ(header.size(), 6u);
    // The fourth field is the image size in decimal, the sixth the load address in hex without a
    // prefix.
    EXPECT_EQ(header[3], std::to_string(size));
    EXPECT_EQ(header[5], address == 0x70000 ? "70000" : "78000");
    uint32_t next = address;
    size_t total = 0;
    for (const Frame& f : section.frames) {
        // Address 0xFFFFFF marks the end frame, which carries no part of the image and is checked
        // on its own below.
        if (!f.binary || f.address == 0xFFFFFF)
            continue;
        // Each frame must start where the last one ended, without gap or overlap. If the frames
        // are filled, 600 bytes from 0x70000 come as 248, 248 and 104, at 0x70000, 0x700F8 and
        // 0x701F0.
        EXPECT_EQ(f.address, next);
        EXPECT_LE(f.bytes.size(), 248u);
        next += uint32_t(f.bytes.size());
        total += f.bytes.size();
    }
    EXPECT_EQ(total, size);
    // Fatal, since the address and the data compared next mean something only for a binary frame.
    ASSERT_TRUE(section.frames.back().binary);
    EXPECT_EQ(section.frames.back().address, 0xFFFFFFu);
    EXPECT_TRUE(section.frames.back().bytes.empty());
}

} // namespace

TEST(TransferFileName, ADotAndThreeCharactersBecomeDat)
{
    struct Case {
        const char* path;
        const char* proposed;
    };
    // The name changes only if the fourth character from the end is a dot, so two or four
    // characters after the dot leave it alone, as does a name too short to have one. Folders in
    // front are kept.
    for (const Case& c : {Case{"plant.zpa", "plant.dat"}, Case{"/work/lines/plant.zpa", "/work/lines/plant.dat"},
                          Case{"plant.dat", "plant.dat"}, Case{"plant", "plant"}, Case{"plant.zp", "plant.zp"},
                          Case{"plant.zpaa", "plant.zpaa"}, Case{"", ""}})
        EXPECT_EQ(std::string(ProposeTransferFileName(c.path).c_str()), c.proposed) << c.path;
}

TEST(TransferFileName, TheProjectStreamIsEverythingButErasingAndTheDriver)
{
    const TransferOptions o = TransferFileOptions();
    EXPECT_EQ(o.blocks, BLOCKS_ALL);
    EXPECT_EQ(o.completeProject, 1);
    EXPECT_EQ(o.setTerminalClock, 1);
    EXPECT_EQ(o.driverDownload, DRIVER_DOWNLOAD_NEVER);
    // The sums test several options at once: four that are off add up to 0, and the eleven that
    // are on, at 1 each, add up to 11.
    EXPECT_EQ(o.deleteRecipeData + o.deleteTrendData + o.checkTerminalVersion + o.runTransferSwitching, 0);
    EXPECT_EQ(o.alarms + o.symbols + o.messageLibrary + o.setup + o.timeChannels + o.functionKeys + o.leds +
                  o.passwords + o.macros + o.dataExchange + o.dataLoggers,
              11);
}

TEST_F(TransferFileExport, OneDriverAndTheProjectBehindTheHeader)
{
    const std::vector<Section> sections = Exported();
    EXPECT_EQ(Names(sections),
              (std::vector<std::string>{"FILEVERSION", "BREAKBAUDRATE", "HIGESTBAUDRATE", "TERMINALVERSION",
                                        "REGISTRYKEY", "DRIVER1PATH", "DRIVER1IDENTIFICATION", "DRIVER2PATH",
                                        "DRIVER2IDENTIFICATION", "DRIVER1DATA", "PROJECTDATA"}));
    PLCDriver* driver = project->GetDriver(1);
    CString description;
    uint32_t version = 0, id = 0;
    driver->GetDriverInfo(description, version, id);
    // The second driver's header sections are written even without such a driver, just empty. The
    // stream sections have empty content because their frames follow the tag directly.
    const std::pair<const char*, std::string> contents[] = {
        {"FILEVERSION", "1"},
        {"BREAKBAUDRATE", "2400"},
        {"HIGESTBAUDRATE", "57600"},
        {"TERMINALVERSION", project->GetTerminal()->GetVersionText().c_str()},
        {"REGISTRYKEY", "Ostrels\\Ostrels"},
        {"DRIVER1PATH", driver->GetPath().c_str()},
        {"DRIVER1IDENTIFICATION", std::to_string(id) + "\n" + description.c_str() + "\n1\n2\n4\n"},
        {"DRIVER2PATH", ""},
        {"DRIVER2IDENTIFICATION", ""},
        {"DRIVER1DATA", ""},
        {"PROJECTDATA", ""},
    };
    for (const auto& [name, content] : contents)
        EXPECT_EQ(Find(sections, name)->content, content) << name;

    ExpectDriverStream(*Find(sections, "DRIVER1DATA"), 0x70000, 600);

    // The project stream: its text frames as a send puts them on the line,
    // without the version query (nobody answers it), closed by the end
    // frame.
    const Section& projectData = *Find(sections, "PROJECTDATA");
    std::vector<std::string> commands;
    for (const Frame& f : projectData.frames) {
        EXPECT_FALSE(f.binary);
        commands.push_back(f.command);
    }
    ASSERT_GE(commands.size(), 5u);
    EXPECT_EQ(commands.front(), "VS");
    EXPECT_EQ(commands.back(), "EOT");
    // A query would wait for an answer, and the driver's "DL" header belongs to the driver
    // sections, so neither may appear in the project stream.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "VQ"), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "DL"), 0);
    for (const char* expected : {"SC", "PM", "DS", "DC"})
        EXPECT_EQ(std::count(commands.begin(), commands.end(), expected), 1) << expected;
    // Also shows that a successful export leaves no working file beside the target.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"plant.dat"});
}

TEST_F(TransferFileExport, WithoutDriverDownloadTheHeaderAndTheProjectOnly)
{
    // With the driver download off, the four driver header sections disappear along with the
    // driver stream, rather than staying empty.
    ProjectTestTerminal::driverDownload = 0;
    const std::vector<Section> sections = Exported();
    EXPECT_EQ(Names(sections), (std::vector<std::string>{"FILEVERSION", "BREAKBAUDRATE", "HIGESTBAUDRATE",
                                                         "TERMINALVERSION", "REGISTRYKEY", "PROJECTDATA"}));
    const std::vector<Frame>& frames = Find(sections, "PROJECTDATA")->frames;
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().command, "EOT");
}

TEST_F(TransferFileExport, ASecondDriverHasItsOwnStream)
{
    AddSecondDriver();
    const std::vector<Section> sections = Exported();
    EXPECT_EQ(Names(sections),
              (std::vector<std::string>{"FILEVERSION", "BREAKBAUDRATE", "HIGESTBAUDRATE", "TERMINALVERSION",
                                        "REGISTRYKEY", "DRIVER1PATH", "DRIVER1IDENTIFICATION", "DRIVER2PATH",
                                        "DRIVER2IDENTIFICATION", "DRIVER1DATA", "DRIVER2DATA", "PROJECTDATA"}));
    EXPECT_EQ(Find(sections, "DRIVER2PATH")->content, std::string(project->GetDriver(2)->GetPath().c_str()));
    // The same five fields as for the first driver: the number, the description and three more,
    // each closed by a newline.
    EXPECT_EQ(Fields(Find(sections, "DRIVER2IDENTIFICATION")->content).size(), 5u);
    ExpectDriverStream(*Find(sections, "DRIVER1DATA"), 0x70000, 600);
    // The second image has its own load address and size; 300 bytes need at least two frames, such
    // as 248 and 52.
    ExpectDriverStream(*Find(sections, "DRIVER2DATA"), 0x78000, 300);
}

TEST_F(TransferFileExport, AFailedExportLeavesTheEarlierFileAndNothingElse)
{
    // The temporary stream is closed at the end of this statement, so the next line reads the
    // complete content.
    std::ofstream(target, std::ios::binary) << "earlier export";
    const Bytes earlier = ReadBytes(target);
    // Checks both halves of the promise: the old content is intact, and no partial file stands
    // beside it.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(ReadBytes(target), earlier) << what;
        EXPECT_EQ(FolderFiles(), std::vector<std::string>{"plant.dat"}) << what;
    };

    // A driver without an image for the terminal: the walk fails.
    ExportTerminal::family = "No such family";
    int state = -1;
    // This failure is reported by a return of 0 and TS_ERROR, while the file errors and cancels
    // further down arrive as CFileException.
    EXPECT_EQ(WriteTransferFile(*project, target.c_str(), &state), 0);
    EXPECT_EQ(state, TS_ERROR);
    unchanged("no image");
    // Put back at once, because the later stages need an export that would otherwise succeed.
    ExportTerminal::family = "K-series";

    // No message from the terminal model.
    ExportTerminal::noMessage = 1;
    user.TolerateMessages();
    EXPECT_EQ(WriteTransferFile(*project, target.c_str()), 0);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text.c_str()), "Failed to allocate memory");
    EXPECT_EQ(std::string(user.Shown()[0].caption.c_str()), "Transfer");
    unchanged("no message");
    ExportTerminal::noMessage = 0;

    // The whole file, then the disk filling up before each part of it is
    // written, and a cancel in the progress dialog in each stream.
    fs::path whole = folder / "whole.dat";
    ASSERT_EQ(WriteTransferFile(*project, whole.c_str()), 1);
    // The limits and cancel positions are derived from the real size. The file is then removed,
    // since the folder check accepts only plant.dat.
    const size_t size = fs::file_size(whole);
    fs::remove(whole);
    // A limit of 0 refuses the very first byte, and size - 1 refuses only the last one, so even a
    // nearly complete file must not replace the old.
    for (size_t limit : {size_t(0), size_t(20), size_t(200), size / 2, size - 1}) {
        {
            // The limit holds for the whole process, so it is kept to this block and lifted before
            // the results are looked at.
            FileSizeLimit full(limit);
            EXPECT_THROW(WriteTransferFile(*project, target.c_str()), CFileException) << limit;
        }
        unchanged("disk full");
    }
    for (uint64_t at : {uint64_t(1), uint64_t(700), uint64_t(size - 10)}) {
        CancellingProgress cancel(at);
        EXPECT_THROW(WriteTransferFile(*project, target.c_str()), CFileException) << at;
        unchanged("cancel");
    }

    // A target in a folder that does not exist, and a folder as target.
    EXPECT_THROW(WriteTransferFile(*project, (folder / "missing" / "plant.dat").c_str()), CFileException);
    // Made only after the last folder check, whose listing would otherwise include it.
    fs::create_directory(folder / "sub.dat");
    EXPECT_THROW(WriteTransferFile(*project, (folder / "sub.dat").c_str()), CFileException);
    // The failed export must not have removed the folder or put a file in its place.
    EXPECT_TRUE(fs::is_directory(folder / "sub.dat"));
}

TEST_F(TransferFileExport, AFileCarryingAPasswordIsTheOwnersAlone)
{
    // Fixes the creation mask so the outcome does not depend on the environment: a file made with
    // 0666 under 022 ends as 0644, readable by group and others.
    const CreationMask mask(022);
    auto othersRights = [&] {
        return fs::status(target).permissions() & (fs::perms::group_all | fs::perms::others_all);
    };
    ASSERT_EQ(WriteTransferFile(*project, target.c_str()), 1);
    EXPECT_EQ(othersRights(), fs::perms::group_read | fs::perms::others_read);
    // The second export replaces a file that others can read, so the rights must be narrowed for
    // an existing target as well as a new one.
    project->GetPassword()->m_Password[0].SetText("4711");
    ASSERT_EQ(WriteTransferFile(*project, target.c_str()), 1);
    EXPECT_EQ(othersRights(), fs::perms::none);
}
