// The project's send, driver download, receive and verify walks against a
// fake terminal: a scripted peer that answers each frame by its command,
// keeps the driver images it receives and plays recorded frames back as the
// terminal's answer to "MP".

#include "docmodel/CommonServices.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOTxObject.h"
#include "encoders/UnicodeTableQuery.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DFunc.h"
#include "project/DGraphicBlock.h"
#include "project/DKkey.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSizeMoveFunc.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/TransferFile.h"
#include "screenobjects/DGrDiagram.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DTxAnalog.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/EncoderFactory.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/CurrentModel.h"
#include "tests/support/DocumentText.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TerminalPeer.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = TerminalPeer::Bytes;

// A terminal model that loads its controller drivers, with the transfer
// answers the tests choose.
class LoadingTerminal : public ProjectTestTerminal {
public:
    // These four settings are static because the registry makes the model through a factory, so a
    // test has no instance to set up. A value set here applies to each LoadingTerminal, those made
    // later included, and outlives the test that set it. The DriverWalk constructor puts the
    // defaults back.
    static inline int twoDrivers = 0;
    static inline int imageFormat = 0;
    static inline int wantsErase = 0;
    static inline const char* family = "K-series";

    explicit LoadingTerminal(int id) : ProjectTestTerminal(id) {}
    CString GetDriverFamily() const override { return family; }
    int Is600Generation() const override { return twoDrivers; }
    int GetDriverImageFormat() const override { return imageFormat; }
    int WantsEraseCommands() const override { return wantsErase; }
};

// Bitwise CRC-16 with start value 0 and the reflected polynomial 0xA001. The low bit decides
// whether the polynomial is applied after each shift to the right. The single byte 0x01 gives
// 0xC0C1, and no bytes at all give 0, which is what an erase without image data is answered with.
uint16_t ProjectTransferCrc16Arc(const Bytes& bytes)
{
    uint16_t crc = 0;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

// Splits frame data at line feeds. Empty fields between two line feeds are kept, a closing line
// feed adds no extra field, and a rest without one still counts: "a\n\nb" gives "a", "" and "b",
// while "a\n" gives only "a". Mark bytes such as 0x05 are not removed and stay in their field.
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
    if (!field.empty())
        out.push_back(field);
    return out;
}

// This terminal only has encoders for text and keys: the model's default
// alarm block, drawn with graphic objects, is left empty here.
class K700WithoutAlarmObjects : public VOXK700_100 {
public:
    // Returns 0 and leaves the block untouched, so no graphic object that would need an encoder
    // gets into it.
    int FillAlarmBlockDefaults(DBlock*) override { return 0; }
};

// The terminal at the far end of the message's link.
class FakeTerminal {
public:
    struct Chunk {
        uint32_t address;
        Bytes data;
    };
    struct TextFrame {
        std::string command;
        std::string data;
        Bytes bytes;
    };

    // The message takes over the peer, and peer_ is only a plain pointer to it. The responder
    // captures this, so the object must stay where it is and the message must send nothing once it
    // is gone. A further FakeTerminal on the same message sets a new link, while the frames
    // recorded by the earlier one remain readable.
    explicit FakeTerminal(TransferMessage& message) : width_(message.GetFrameNumberWidth())
    {
        auto peer = std::make_unique<TerminalPeer>(&message);
        peer_ = peer.get();
        message.SetLink(std::move(peer));
        peer_->SetResponder([this](const Bytes& frame, TerminalPeer::Reply& reply) { return Answer(frame, reply); });
    }

    // The version strings of "VQ"; the "DR" answer (none: "DD" is only
    // acknowledged); replies that replace the acknowledgement of a command.
    std::string version = "V1.00\nK700\n";
    std::string driverRecords;
    std::map<std::string, TerminalPeer::Reply> replies;
    bool wrongCrc = false;
    // The driver image comes as text lines (raw frames) up to the "Q"
    // trailer; each line as it arrived, the trailer last.
    bool textImage = false;
    std::vector<std::string> imageLines;
    // Frames played back after "MP" (or "ML"), one per acknowledgement.
    std::vector<Bytes> playback;
    // Runs after the frame is recorded and before its answer is chosen, so a callback sees the
    // frame in frames, can still change replies, and can call back into the project while the
    // program waits for the answer.
    std::function<void(const std::string&)> onCommand;

    std::vector<TextFrame> frames; // every text frame of the program
    std::vector<Chunk> chunks;     // every address frame, the end frame included
    // Counted only outside the two image modes, and not reset by clearing frames.
    int endFrames = 0;             // the program's end-of-transmission frames

    // The commands in order of arrival. A frame the program sends again is listed again, which the
    // retry tests count on. Driver image frames and control frames are not in the list.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> out;
        for (const TextFrame& f : frames)
            out.push_back(f.command);
        return out;
    }
    // Gives the first frame with the command, or null. The pointer leads into frames, so the next
    // recorded text frame or a clear can make it invalid; a test that needs the frame longer has
    // to copy it.
    const TextFrame* Find(const std::string& command) const
    {
        for (const TextFrame& f : frames)
            if (f.command == command)
                return &f;
        return nullptr;
    }
    // The program's records after "PM", as the terminal would send them
    // back, and the end of transmission.
    std::vector<Bytes> RecordsAfterProjectStart() const
    {
        std::vector<Bytes> out;
        bool started = false;
        for (const TextFrame& f : frames) {
            // The flag is tested before it is updated, so "PM" itself stays out: VQ, VS, PM, DS,
            // DC gives DS, DC and the end frame. Without any "PM" the result is the end frame
            // alone.
            if (started)
                out.push_back(f.bytes);
            started = started || f.command == "PM";
        }
        out.push_back(TerminalPeer::Eot().bytes);
        return out;
    }

private:
    // Decides by mode first, because image frames have no command to read: text lines, then
    // address frames, then control frames, then commands. A "DL" switches an image mode on, and
    // the trailer line or the end address switches it off again. False means the frame gets no
    // answer from here, and reply is left as it came.
    bool Answer(const Bytes& frame, TerminalPeer::Reply& reply)
    {
        if (lines_) {
            // Start, the line, two checksum digits and the end.
            const std::string line(frame.begin() + 1, frame.end() - 3);
            imageLines.push_back(line);
            // Only a line of exactly five characters that begins with 'Q' ends the text image. It
            // is already stored at this point, so the trailer is the last entry of imageLines.
            lines_ = !(line.size() == 5 && line[0] == 'Q');
            reply = TerminalPeer::Ack();
            return true;
        }
        if (binary_) {
            // Byte 0 starts the frame, bytes 1 to 3 are the address with the highest byte first,
            // byte 4 is the data length and the data begins at byte 5. The bytes 07 00 F8 give
            // address 0x700F8.
            const uint32_t address = uint32_t(frame[1]) << 16 | uint32_t(frame[2]) << 8 | frame[3];
            const int length = frame.size() > 4 ? frame[4] : 0;
            chunks.push_back({address, Bytes(frame.begin() + 5, frame.begin() + 5 + length)});
            // The end address is recorded as a chunk like the others, but it adds nothing to
            // image_, so the checksum covers only the image data.
            if (address != 0xFFFFFF) {
                image_.insert(image_.end(), frame.begin() + 5, frame.begin() + 5 + length);
                reply = TerminalPeer::Byte(0x06);
                return true;
            }
            binary_ = false;
            // For the failure test the lowest bit is flipped, so the answer differs from the right
            // checksum by exactly one bit and is otherwise well formed.
            const uint16_t crc = uint16_t(ProjectTransferCrc16Arc(image_) ^ (wrongCrc ? 1 : 0));
            // The acknowledgement comes first, then the checksum with its high byte ahead of the
            // low one.
            reply = TerminalPeer::Raw({0x06, uint8_t(crc >> 8), uint8_t(crc)});
            return true;
        }
        // Six bytes that do not begin with 0x02 are a control frame, such as the end of
        // transmission (0x04) or an acknowledgement (0x06). They have to be taken out here, before
        // the code below looks for a command and a length in them.
        if (frame.size() == 6 && frame[0] != 0x02) {
            if (frame[0] == 0x04)
                ++endFrames;
            // Each acknowledgement of the program calls up the next recorded frame. Once playback
            // is used up there is no answer, which is how a test without a closing end frame makes
            // the receive run into its timeout.
            if (frame[0] == 0x06 && next_ < playback.size()) {
                reply = TerminalPeer::Raw(playback[next_++]);
                return true;
            }
            return false;
        }
        // The command follows three leading bytes and the frame number, whose width depends on the
        // message. With a width of 1 the command is at 4 and 5, the three decimal length digits at
        // 6 to 8, and the data starts at 9. A frame too short to hold command and length is not
        // answered.
        const size_t at = size_t(3 + width_);
        if (frame.size() < at + 5)
            return false;
        TextFrame f;
        f.command = std::string(frame.begin() + long(at), frame.begin() + long(at) + 2);
        const size_t length = std::stoul(std::string(frame.begin() + long(at) + 2, frame.begin() + long(at) + 5));
        f.data = std::string(frame.begin() + long(at) + 5, frame.begin() + long(at + 5 + length));
        f.bytes = frame;
        frames.push_back(f);
        if (onCommand)
            onCommand(f.command);
        // Chosen replies come before the built-in answers, so a test can turn even "VQ" into a
        // failure. An entry stays in the map after use, so each repeat of the command gets the
        // same reply.
        auto it = replies.find(f.command);
        if (it != replies.end()) {
            reply = it->second;
            return true;
        }
        if (f.command == "VQ") {
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("VQ", version, 0, width_));
        } else if (f.command == "DD" && !driverRecords.empty()) {
            reply = TerminalPeer::Raw(TerminalPeer::TextFrame("DR", driverRecords, 0, width_));
        } else if (f.command == "DL" && Fields(f.data).size() == 6) {
            (textImage ? lines_ : binary_) = true;
            // A "DL" with six fields is followed by image frames, so the mode for the next frames
            // is set along with this answer. The collected image is emptied because a test may
            // download twice on one terminal, and the second checksum must not include the first
            // image.
            image_.clear();
            reply = TerminalPeer::Ack();
        } else if (f.command == "MP" || f.command == "ML") {
            // The first recorded frame goes out together with the acknowledgement, since a reply
            // is only given in answer to a frame of the program. Later frames follow one by one on
            // its acknowledgements. Setting next_ back lets the same terminal play a recording
            // again from its start.
            Bytes both = TerminalPeer::Ack().bytes;
            next_ = 0;
            if (!playback.empty()) {
                both.insert(both.end(), playback[0].begin(), playback[0].end());
                next_ = 1;
            }
            reply = TerminalPeer::Raw(both);
        } else {
            reply = TerminalPeer::Ack();
        }
        return true;
    }

    int width_;
    TerminalPeer* peer_ = nullptr;
    bool binary_ = false;
    bool lines_ = false;
    Bytes image_;
    size_t next_ = 0;
};

// "DR" data: a count, then records of id, name, major, minor, build.
std::string DriverRecords(std::initializer_list<std::string> records)
{
    // The count line is followed by the mark 0x05 and the records with '#' between them: two
    // records give "2\n\x05", the first, "#", the second. An empty list gives "0\n\x05", which is
    // not an empty string, so the terminal still answers "DR" and reports no driver. Leaving
    // driverRecords empty means no "DR" at all.
    std::string data = std::to_string(records.size()) + "\n\x05";
    bool first = true;
    for (const std::string& r : records) {
        if (!first)
            data += "#";
        data += r;
        first = false;
    }
    return data;
}

// Ids travel as decimal text, so this is the string "16777728".
const std::string kProjectDriverId = std::to_string(0x01000200);

// Each field ends in a line feed, the last one too: Record("77", "OTHER", 9, 0, 0) gives
// "77\nOTHER\n9\n0\n0\n".
std::string Record(const std::string& id, const char* name, int major, int minor, int build)
{
    return id + "\n" + name + "\n" + std::to_string(major) + "\n" + std::to_string(minor) + "\n" +
           std::to_string(build) + "\n";
}

// Fixture for the walks on the small test model with one test driver in slot 1. The model class is
// registered before the project is made, so that the project gets a LoadingTerminal, and the fake
// terminal is attached last, once the message exists. Tests then change the static settings, the
// driver slots or the terminal's answers and call the project directly.
struct DriverWalk : testing::Test {
    DriverWalk()
    {
        LoadingTerminal::twoDrivers = 0;
        LoadingTerminal::imageFormat = 0;
        LoadingTerminal::wantsErase = 0;
        LoadingTerminal::family = "K-series";
        // Puts LoadingTerminal behind the class name of id 27. It has to happen before NewProject,
        // because a project made earlier would keep a model that ignores the settings above.
        TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
            return std::make_unique<LoadingTerminal>(27);
        });
        project = env.NewProject();
        project->CreateContents(0);
        auto driver = std::make_unique<PLCDriver>(DownloadTestDriverPath());
        EXPECT_TRUE(driver->IsValid());
        driver->SelectPLCModel("Test Serial", "TS-1");
        // The project receives the bare pointer, so the unique_ptr must let go of it. The last
        // argument is the slot, read back later with GetDriver(1).
        project->SetDriver(driver.release(), 1, 1);
        message = project->GetTerminal()->CreateTransferMessage();
        project->InitTransfer(nullptr, message.get());
        terminal = std::make_unique<FakeTerminal>(*message);
    }

    // Members are destroyed in reverse order: the fake terminal before the message that holds its
    // link, the message before the project whose terminal made it, and the project before the
    // environment.
    FakeClock clock;
    ScriptedUser user;
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project;
    std::unique_ptr<TransferMessage> message;
    std::unique_ptr<FakeTerminal> terminal;
};

// ----- the driver images

TEST_F(DriverWalk, ABinaryImageGoesInChunksAndTheTerminalsCrcIsChecked)
{
    // The last argument picks the controller: 1 here, 2 for the second one, and 0 for both images
    // in one go.
    ASSERT_EQ(project->DownloadDriver(message.get(), project->GetDriver(1), 1), 1);
    const FakeTerminal::TextFrame* header = terminal->Find("DL");
    ASSERT_NE(header, nullptr);
    const std::vector<std::string> fields = Fields(header->data);
    // The count matters to the fake terminal as well, which expects image frames only after a "DL"
    // with six fields. Field 3 is the image size in decimal and field 5 the start address in
    // hexadecimal without a prefix, so "70000" matches the first chunk at 0x70000.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0], kProjectDriverId);
    EXPECT_EQ(fields[2], "1.02.4");
    EXPECT_EQ(fields[3], "600");
    EXPECT_EQ(fields[4], "0");
    EXPECT_EQ(fields[5], "70000");
    // The 600 bytes of the image are cut into 248, 248 and 104. Each address is the one before
    // plus the length sent: 0x70000 + 248 is 0x700F8, and another 248 gives 0x701F0. The end frame
    // closes the list with no data.
    std::vector<std::pair<uint32_t, size_t>> chunks;
    for (const FakeTerminal::Chunk& c : terminal->chunks)
        chunks.emplace_back(c.address, c.data.size());
    EXPECT_EQ(chunks, (std::vector<std::pair<uint32_t, size_t>>{
                          {0x70000, 248}, {0x700F8, 248}, {0x701F0, 104}, {0xFFFFFF, 0}}));
    EXPECT_TRUE(message->m_infoText.IsEmpty());

    // A CRC that does not match fails the download.
    terminal->chunks.clear();
    // The same message is used again after a successful download, so the failure below comes from
    // the checksum alone.
    terminal->wrongCrc = true;
    EXPECT_EQ(project->DownloadDriver(message.get(), project->GetDriver(1), 1), 0);
    EXPECT_EQ(message->m_state, TS_ERROR);
}

TEST_F(DriverWalk, BothImagesGoUnderOneHeaderAndOneCrc)
{
    // Must be set before the download, because the model reports from it whether the terminal
    // takes two drivers.
    LoadingTerminal::twoDrivers = 1;
    auto second = std::make_unique<PLCDriver>(DownloadTestDriverPath());
    second->SelectPLCModel("Test Serial", "TS-2");
    project->SetDriver(second.release(), 1, 2);
    ASSERT_NE(project->GetDriver(2), nullptr);
    // Controller 0 takes both slots, although only the driver of slot 1 is passed in; the second
    // image comes from the project.
    ASSERT_EQ(project->DownloadDriver(message.get(), project->GetDriver(1), 0), 1);
    int headers = 0;
    for (const auto& f : terminal->frames)
        headers += f.command == "DL";
    EXPECT_EQ(headers, 1);
    // The header names the size of the first image only: field 3 says 600 while 900 bytes follow.
    EXPECT_EQ(Fields(terminal->Find("DL")->data)[3], "600");
    // The slot message first, then 600 bytes from 0x70000, 300 from 0x78000.
    EXPECT_EQ(terminal->Commands().front(), "DS");
    size_t first = 0, second2 = 0;
    // Adds up the data by address range, so the test does not depend on how the images are cut
    // into chunks. The end address is kept out of the second range.
    for (const auto& c : terminal->chunks) {
        if (c.address >= 0x70000 && c.address < 0x78000)
            first += c.data.size();
        else if (c.address >= 0x78000 && c.address < 0xFFFFFF)
            second2 += c.data.size();
    }
    EXPECT_EQ(first, 600u);
    EXPECT_EQ(second2, 300u);
    // The fake terminal collects both images until the end address and answers with one checksum
    // over the 900 bytes. Since the download succeeded, the program must have run its own checksum
    // across both images too.
    EXPECT_EQ(terminal->chunks.back().address, 0xFFFFFFu);
}

TEST_F(DriverWalk, ATextImageGoesLineByLineWithTheSumsLast)
{
    // The small terminal's image is an S-record text whose lines end in LF.
    LoadingTerminal::imageFormat = 1;
    LoadingTerminal::family = "K50 v1.0";
    std::unique_ptr<PLCDriver> driver = OpenTestDriver();
    const int32_t size = driver->GetDriverBinarySizeForTerminal("K50 v1.0");
    ASSERT_GT(size, 0);
    // The expected lines are taken from the driver's own image, read in one piece from offset 0,
    // so the test holds for whatever image the driver brings.
    std::string image(size_t(size), '\0');
    ASSERT_GT(driver->GetDriverBinaryForTerminal("K50 v1.0", reinterpret_cast<unsigned char*>(image.data()), 0,
                                                 uint32_t(size)),
              0);
    std::vector<std::string> lines;
    uint8_t sum = 0;
    // Walks the image line by line. If the last line has no line feed, find returns npos and min
    // cuts it down to the image size, and the step to end + 1 then ends the loop. The sum is kept
    // modulo 256 over the characters of the lines, without the line feeds.
    for (size_t at = 0; at < image.size();) {
        const size_t end = std::min(image.find('\n', at), image.size());
        lines.push_back(image.substr(at, end - at));
        for (char c : lines.back())
            sum = uint8_t(sum + uint8_t(c));
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 3u);
    ASSERT_EQ(lines[0][0], 'S');

    // Tells the fake terminal to read the frames after "DL" as text lines. Set later, the lines
    // would be taken for address frames.
    terminal->textImage = true;
    ASSERT_EQ(project->DownloadDriver(message.get(), driver.get(), 1), 1);
    // Every line whole, then "Q", the sum before the last "B" line (none
    // here) and the running sum, each byte as two letters from 'A'.
    std::vector<std::string> expected = lines;
    // The letters are the two halves of a byte counted from 'A': a sum of 0x3A becomes "DK", and
    // "AA" is zero. The trailer is then "QAADK", five characters, which is the form the fake
    // terminal recognises as the end.
    expected.push_back(std::string("QAA") + char('A' + (sum >> 4)) + char('A' + (sum & 0xF)));
    EXPECT_EQ(terminal->imageLines, expected);
    EXPECT_EQ(message->m_subPercent, 100);
    EXPECT_TRUE(terminal->chunks.empty());
}

TEST_F(DriverWalk, ControllerTwoWithoutADriverErasesIt)
{
    LoadingTerminal::twoDrivers = 1;
    // A null driver is allowed for the second controller and means that its driver is to be
    // removed, so this counts as a successful download.
    ASSERT_EQ(project->DownloadDriver(message.get(), nullptr, 2), 1);
    const std::vector<std::string> fields = Fields(terminal->Find("DL")->data);
    // The header keeps its six fields with an empty name and size 0. Fields returns the empty name
    // as a field, so the positions of the later ones do not move.
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[3], "0");
    EXPECT_EQ(fields[5], "78000");
    // Only the end frame goes out. The checksum of an empty image is 0, and the program has to
    // agree with that for the download to succeed.
    ASSERT_EQ(terminal->chunks.size(), 1u);
    EXPECT_EQ(terminal->chunks[0].address, 0xFFFFFFu);
}

TEST_F(DriverWalk, ADriverWithoutAnImageForTheTerminalFailsTheSend)
{
    // The driver has no image for this family: nothing could go out, so
    // the send must not report "Ready".
    LoadingTerminal::family = "No such family";
    TransferOptions options;
    options.completeProject = 1;
    options.driverDownload = DRIVER_DOWNLOAD_AUTOMATIC;
    // The terminal reports that it has no driver, so the automatic mode goes for a download
    // without asking, and it is the download itself that fails.
    terminal->driverRecords = DriverRecords({});
    EXPECT_EQ(project->Send(message.get(), options), 0);
    EXPECT_EQ(message->m_state, TS_ERROR);
    const std::vector<std::string> commands = terminal->Commands();
    // "PM" opens the project records, so its absence shows that the walk stopped at the driver and
    // left the project in the terminal alone.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PM"), 0);
}

// ----- the decision

TEST_F(DriverWalk, TheDecisionFollowsTheModeTheRecordsAndTheAnswers)
{
    // One row holds the mode, the controller, the terminal's "DR" data and the user's answers in
    // the order they are used, followed by the expected decision, the start of the first question
    // and whether the whole transfer is cancelled.
    struct Case {
        const char* what;
        int mode;
        int controller;
        std::string records;
        std::vector<int> answers;
        int download;
        const char* firstQuestion; // start of the first question, "" none
        bool cancelled;
    };
    const std::string same = kProjectDriverId;
    // The project's driver is version 1.02.4. Automatic mode asks for 1.2.3 and lets 1.3.0 stand
    // without a question. Mode "never" is content with the same id even at 1.0.0. A driver
    // reported as "INVALID DRIVER" is replaced without asking, even at equal id and version. With
    // only one record, controller 2 counts as having no driver.
    const Case cases[] = {
        {"older build",
         DRIVER_DOWNLOAD_AUTOMATIC,
         1,
         DriverRecords({Record(same, "TESTDRV", 1, 2, 3)}),
         {IDYES},
         1,
         "Confirm overwrite of driver in terminal.",
         false},
        {"newer minor",
         DRIVER_DOWNLOAD_AUTOMATIC,
         1,
         DriverRecords({Record(same, "TESTDRV", 1, 3, 0)}),
         {},
         0,
         "",
         false},
        {"other driver",
         DRIVER_DOWNLOAD_AUTOMATIC,
         1,
         DriverRecords({Record("77", "OTHER", 9, 0, 0)}),
         {IDNO},
         0,
         "Confirm overwrite of driver in terminal.\nOld driver: OTHER 9.00\nNew driver: ",
         false},
        {"always, cancelled",
         DRIVER_DOWNLOAD_ALWAYS,
         1,
         DriverRecords({Record(same, "TESTDRV", 1, 2, 4)}),
         {IDCANCEL},
         0,
         "Confirm overwrite of driver in terminal.",
         true},
        {"never, same id",
         DRIVER_DOWNLOAD_NEVER,
         1,
         DriverRecords({Record(same, "TESTDRV", 1, 0, 0)}),
         {},
         0,
         "",
         false},
        {"never, no driver, cancel",
         DRIVER_DOWNLOAD_NEVER,
         1,
         DriverRecords({}),
         {IDCANCEL},
         0,
         "Terminal has no driver loaded.\nDownload driver?",
         false},
        {"never, other driver, yes",
         DRIVER_DOWNLOAD_NEVER,
         1,
         DriverRecords({Record("77", "OTHER", 9, 0, 0)}),
         {IDYES},
         1,
         "Terminal's driver OTHER 9.00 doesn't match the driver selected in project.\nDownload driver?",
         false},
        {"invalid driver",
         DRIVER_DOWNLOAD_ALWAYS,
         1,
         DriverRecords({Record(same, "INVALID DRIVER", 1, 2, 4)}),
         {},
         1,
         "",
         false},
        {"controller 2, one record",
         DRIVER_DOWNLOAD_AUTOMATIC,
         2,
         DriverRecords({Record(same, "TESTDRV", 1, 2, 4)}),
         {IDYES},
         1,
         "Confirm overwrite of driver in terminal.\nOld driver: No driver",
         false},
        {"no answer", DRIVER_DOWNLOAD_ALWAYS, 1, "", {}, 1, "", false},
    };
    for (const Case& c : cases) {
        // Each row gets a user of its own, so the questions shown and the answers left over in one
        // row do not count in the next.
        ScriptedUser scripted;
        for (int answer : c.answers)
            scripted.Answer(answer);
        terminal->driverRecords = c.records;
        // The rows share one message, and the cancelled row leaves the stop flag set, which would
        // spoil the check of the rows after it.
        message->m_stopRequested = false;
        EXPECT_EQ(project->DecideDriverDownload(message.get(), project->GetDriver(1), c.mode, c.controller), c.download)
            << c.what;
        EXPECT_EQ(message->m_stopRequested, c.cancelled) << c.what;
        // No answer may be left over: a row fails when fewer questions are asked than it has
        // answers for.
        EXPECT_EQ(scripted.PendingAnswers(), 0) << c.what;
        if (*c.firstQuestion) {
            ASSERT_FALSE(scripted.Shown().empty()) << c.what;
            // rfind with start position 0 can only match at the very beginning, so this tests that
            // the question starts with the given text without searching the rest of it.
            EXPECT_EQ(std::string(scripted.Shown()[0].text.c_str()).rfind(c.firstQuestion, 0), 0u)
                << c.what << ": " << scripted.Shown()[0].text.c_str();
            EXPECT_EQ(std::string(scripted.Shown()[0].caption.c_str()),
                      "Driver for controller " + std::to_string(c.controller))
                << c.what;
        } else {
            EXPECT_TRUE(scripted.Shown().empty()) << c.what;
        }
    }
}

// ----- the send walk

TEST_F(DriverWalk, ACompleteSendPutsThePartsInTheirOrder)
{
    TransferOptions options;
    options.completeProject = 1;
    options.driverDownload = DRIVER_DOWNLOAD_AUTOMATIC;
    options.alarms = 0; // the complete project overrides the partial choices
    LoadingTerminal::wantsErase = 1;
    terminal->driverRecords = DriverRecords({});
    // Starts at -1 so that a callback that did not run can be told from a refused send, which
    // returns 0.
    int nested = -1;
    // Calls Send from inside the running Send, while the program waits for the answer to "VS". The
    // callback refers to locals of this test although the terminal belongs to the fixture, so
    // nothing may be sent after the test body ends.
    terminal->onCommand = [&](const std::string& command) {
        if (command == "VS")
            nested = project->Send(message.get(), options);
    };
    const int sent = project->Send(message.get(), options);
    ASSERT_EQ(sent, 1);
    EXPECT_EQ(message->m_state, TS_READY);
    EXPECT_EQ(nested, 0); // a send while one runs is refused
    std::vector<std::string> commands = terminal->Commands();
    ASSERT_GE(commands.size(), 7u);
    // Had the nested send been let through, its own "VQ" would show up behind "VS" and break this
    // order. The driver is settled before "PM", and the setup records follow it.
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 7),
              (std::vector<std::string>{"VQ", "VS", "DD", "DL", "PM", "DS", "DC"}));
    // The erase commands belong to a partial send. Although the model asks for them, a complete
    // send has none.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "AD"), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "SD"), 0);
    EXPECT_EQ(terminal->endFrames, 1);
    // The configuration text after the slot and the driver id, whole.
    PLCDriver* driver = project->GetDriver(1);
    CString config;
    driver->GetConfigurationTransactionString(config);
    // The slot is counted from 0 in the frame, so driver 1 goes as "0". The marks 0x05 and 0x07
    // enclose the configuration text, and finding both in one frame shows that it fitted without
    // being split.
    EXPECT_EQ(terminal->Find("DC")->data, "0\n" + kProjectDriverId + "\n\x05" + std::string(config.c_str()) + "\x07");
}

TEST_F(DriverWalk, CancelInTheConfirmationEndsTheSendButCancelInTheFirstQuestionOnlyRefuses)
{
    TransferOptions options;
    options.completeProject = 1;
    options.driverDownload = DRIVER_DOWNLOAD_ALWAYS;
    // The terminal already has exactly the project's driver, so it is the mode "always" that leads
    // to the question here.
    terminal->driverRecords = DriverRecords({Record(kProjectDriverId, "TESTDRV", 1, 2, 4)});
    user.Answer(IDCANCEL);
    EXPECT_EQ(project->Send(message.get(), options), 0);
    EXPECT_EQ(message->m_state, TS_ABORTED);
    EXPECT_EQ(terminal->endFrames, 1);
    std::vector<std::string> commands = terminal->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "DL"), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PM"), 0);

    // With the mode "never" the question is whether to load a driver at all, since the terminal
    // has none. Cancel is then an ordinary refusal: the send goes on without the driver and puts
    // the project across.
    options.driverDownload = DRIVER_DOWNLOAD_NEVER;
    terminal->driverRecords = DriverRecords({});
    terminal->frames.clear();
    user.Answer(IDCANCEL);
    EXPECT_EQ(project->Send(message.get(), options), 1);
    EXPECT_EQ(message->m_state, TS_READY);
    commands = terminal->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "DL"), 0);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PM"), 1);
}

TEST_F(DriverWalk, APartialSendEraseCommandsAndTheClock)
{
    LoadingTerminal::wantsErase = 1;
    TransferOptions options;
    // With erase commands wanted, the choice of alarms brings "AD" and the choice of symbols "SD".
    // No "PM" is sent in a partial send.
    options.alarms = 1;
    options.symbols = 1;
    options.blocks = BLOCKS_NONE;
    EXPECT_EQ(project->Send(message.get(), options), 1);
    std::vector<std::string> commands = terminal->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AD"), commands.end());
    EXPECT_NE(std::find(commands.begin(), commands.end(), "SD"), commands.end());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PM"), 0);

    // The clock: at most retry limit + 1 tries, the limit kept.
    terminal->frames.clear();
    terminal->replies["SC"] = TerminalPeer::Nak();
    // A limit of 3 gives four "SC" frames: the first try and three repeats, each refused. The
    // limit is read back afterwards because the clock call must leave the message's own setting as
    // it was.
    message->SetRetries(3);
    EXPECT_EQ(project->SetTerminalClock(message.get()), 0);
    commands = terminal->Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "SC"), 4);
    EXPECT_EQ(message->GetRetries(), 3);
    // Find returns the first of the four tries. The year can be compared with a fixed text because
    // the fixture's FakeClock supplies the time.
    const std::vector<std::string> time = Fields(terminal->Find("SC")->data);
    ASSERT_EQ(time.size(), 6u);
    EXPECT_EQ(time[0], "2026");
}

TEST_F(DriverWalk, AGarbledOrMissingAnswerEndsTheSendWithItsState)
{
    struct Case {
        TerminalPeer::Reply reply;
        int state;
    };
    const Case cases[] = {{TerminalPeer::Garbled(), TS_ERROR}, {TerminalPeer::Silence(), TS_TIMEOUT}};
    for (const Case& c : cases) {
        // Replaces the entry of the case before. It stays in force for the repeats as well, so the
        // program gets the same bad answer until it gives up.
        terminal->replies["VQ"] = c.reply;
        terminal->frames.clear();
        TransferOptions options;
        options.completeProject = 1;
        EXPECT_EQ(project->Send(message.get(), options), 0);
        EXPECT_EQ(message->m_state, c.state);
        // Four frames in all means that not even "VS" went out: the walk stops at the failed
        // version query.
        EXPECT_EQ(terminal->Commands().size(), 4u); // the query and its repeats
    }
}

TEST_F(DriverWalk, TheRecipeDirectoriesGoWithTheSetupAndComeBack)
{
    // The encoder is set on one terminal object, not on the class, so each project needs the call
    // for itself. The cast is unchecked and holds only for projects whose model derives from
    // TestTerminal.
    auto withRecipes = [](DProject& p) {
        static_cast<TestTerminal*>(p.GetTerminal())
            ->SetEncoderClass(Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K700_600");
    };
    withRecipes(*project);
    DSetupRecipeSignals* recipes = project->GetSetupRecipeSignals();
    ASSERT_NE(recipes, nullptr);
    recipes->m_EnableDirectories.SetValue(1);
    recipes->m_Directory[0].SetText("MAIN");
    recipes->m_Directory[1].SetText("BATCH");

    // A send without the setup leaves them out.
    TransferOptions partial;
    partial.alarms = 1;
    partial.blocks = BLOCKS_NONE;
    ASSERT_EQ(project->Send(message.get(), partial), 1);
    EXPECT_EQ(terminal->Find("RS"), nullptr);

    TransferOptions options;
    options.completeProject = 1;
    options.driverDownload = DRIVER_DOWNLOAD_AUTOMATIC;
    terminal->driverRecords = DriverRecords({});
    terminal->frames.clear();
    ASSERT_EQ(project->Send(message.get(), options), 1);
    const FakeTerminal::TextFrame* rs = terminal->Find("RS");
    ASSERT_NE(rs, nullptr);
    const std::vector<std::string> fields = Fields(rs->data);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[1], "MAIN");
    EXPECT_EQ(fields[2], "BATCH");

    // Received, the record reaches the other project's recipe settings
    // (the received project opens the driver of the driver folder and a
    // model of its own, which has the recipe encoder too).
    project->SetDriverBySelection(TestProjectEnvironment::Selection(), 1);
    // The model the receive makes does not see the encoder set on the existing terminals, so the
    // factory has to put it on each new one. Without it the new model would have no encoder for
    // the "RS" record.
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
        auto model = std::make_unique<LoadingTerminal>(27);
        model->SetEncoderClass(Terminal::ENC_SetupRecipeSignals, "TOSetupRecipeSignals_K700_600");
        return model;
    });
    // The frame is copied into playback here, because the receive below records new text frames
    // and may thereby invalidate rs.
    terminal->playback = {rs->bytes, TerminalPeer::Eot().bytes};
    std::unique_ptr<DProject> target = env.NewProject();
    target->CreateContents(0);
    withRecipes(*target);
    ASSERT_EQ(project->ReceiveInto(message.get(), TransferOptions(), target.get(), 0), 1);
    DSetupRecipeSignals* received = target->GetSetupRecipeSignals();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->m_EnableDirectories.GetValue(), 1);
    EXPECT_EQ(std::string(received->m_Directory[0].GetString()), "MAIN");
    EXPECT_EQ(std::string(received->m_Directory[1].GetString()), "BATCH");
}

// The message-library table encoder of a model whose tables take Unicode
// texts; the tables themselves send nothing here.
struct ProjectTransferUnicodeTables : TObject, UnicodeTableQuery {
    using TObject::TObject;
    // Reports success without sending, so the table part of the library passes and only the glyph
    // message remains to be seen.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int SupportsUnicode() override { return 1; }
};

// Gives one terminal the password encoder and the Unicode table encoder. It is used on the
// project's own terminal and inside the factory for the model a receive creates, so both ends can
// handle the same records. The model must derive from TestTerminal, as the cast is not checked.
void WithPasswordsAndGlyphs(Terminal& model)
{
    RegisterEncoderFactory("WalkUnicodeTables",
                           [](Terminal* t) -> TObject* { return new ProjectTransferUnicodeTables(t); });
    auto& test = static_cast<TestTerminal&>(model);
    test.SetEncoderClass(Terminal::ENC_Password, "TOPassword");
    test.SetEncoderClass(Terminal::ENC_TextLibraryTable, "WalkUnicodeTables");
}

// Returns the number of commands when the command is absent. A test must therefore check the
// result against the size before it reads anything into the order.
size_t IndexOf(const std::vector<std::string>& commands, const std::string& command)
{
    return size_t(std::find(commands.begin(), commands.end(), command) - commands.begin());
}

TEST_F(DriverWalk, PasswordsAndGlyphsGoWithTheirChoicesAndPasswordsComeBack)
{
    WithPasswordsAndGlyphs(*project->GetTerminal());
    DPassword* passwords = project->GetPassword();
    ASSERT_NE(passwords, nullptr);
    passwords->m_Password[0].SetText("1234");
    passwords->m_Password[7].SetText("8888");
    passwords->m_TimeoutLimit.SetValue(5);

    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    std::vector<std::string> commands = terminal->Commands();
    const size_t pw = IndexOf(commands, "PW"), uc = IndexOf(commands, "UC");
    ASSERT_LT(pw, commands.size());
    ASSERT_LT(uc, commands.size());
    // After the setup and the blocks (the lists before them are empty on
    // this model), the passwords, then the library's glyphs (its tables
    // send nothing here); nothing of the rest is on this model.
    EXPECT_GT(pw, IndexOf(commands, "DC"));
    EXPECT_EQ(uc, pw + 1);
    EXPECT_EQ(uc, commands.size() - 1);
    // No Unicode texts: the glyph message holds its marks only.
    EXPECT_EQ(terminal->Find("UC")->data, "\x05\x07");
    // A copy, not a pointer: the loop below clears frames, and the bytes are still needed
    // afterwards for the playback.
    const FakeTerminal::TextFrame record = *terminal->Find("PW");
    const std::vector<std::string> fields = Fields(record.data);
    // Three leading fields and two for each of the eight levels make 3 + 8 * 2 = 19. A level goes
    // as its number counted from 1 and its password, so index 0 is at fields 3 and 4 and index 7
    // at 17 and 18. The limit for the timeout is field 2.
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[2], "5");
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 3, fields.begin() + 5),
              (std::vector<std::string>{"1", "1234"}));
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 17, fields.end()), (std::vector<std::string>{"8", "8888"}));

    // Each goes with its own choice only.
    struct Case {
        int TransferOptions::*choice;
        bool passwords, glyphs;
    };
    for (const Case& c :
         {Case{&TransferOptions::passwords, true, false}, Case{&TransferOptions::messageLibrary, false, true}}) {
        TransferOptions partial;
        partial.blocks = BLOCKS_NONE;
        // Sets the one option the case names through its member pointer; c.choice is evaluated
        // first, then applied to partial. The other choices keep the values of a fresh
        // TransferOptions.
        partial.*c.choice = 1;
        terminal->frames.clear();
        ASSERT_EQ(project->Send(message.get(), partial), 1);
        EXPECT_EQ(terminal->Find("PW") != nullptr, c.passwords);
        EXPECT_EQ(terminal->Find("UC") != nullptr, c.glyphs);
    }

    // Received, the record reaches the other project's passwords.
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
        auto model = std::make_unique<LoadingTerminal>(27);
        WithPasswordsAndGlyphs(*model);
        return model;
    });
    project->SetDriverBySelection(TestProjectEnvironment::Selection(), 1);
    terminal->playback = {record.bytes, TerminalPeer::Eot().bytes};
    std::unique_ptr<DProject> target = env.NewProject();
    target->CreateContents(0);
    ASSERT_EQ(project->ReceiveInto(message.get(), TransferOptions(), target.get(), 0), 1);
    DPassword* received = target->GetPassword();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(std::string(received->m_Password[0].GetString()), "1234");
    EXPECT_EQ(std::string(received->m_Password[7].GetString()), "8888");
    EXPECT_EQ(received->m_TimeoutLimit.GetValue(), 5);
    EXPECT_EQ(message->m_skippedRecords, 0);
}

TEST_F(DriverWalk, PasswordsThatDoNotFitTheFrameFailTheSend)
{
    WithPasswordsAndGlyphs(*project->GetTerminal());
    // A quarter of the frame's data limit for each level. Over eight levels this is twice the
    // limit: at a limit of 1000, 250 characters each make 2000. Each password alone would fit, so
    // it is the record as a whole that is too long.
    const std::string tooMuch(size_t(message->GetMaxDataLength()) / 4, 'x');
    for (int level = 0; level < DPassword::kLevels; ++level)
        project->GetPassword()->m_Password[level].SetText(tooMuch.c_str());
    TransferOptions options;
    options.passwords = 1;
    options.blocks = BLOCKS_NONE;
    EXPECT_EQ(project->Send(message.get(), options), 0);
    EXPECT_EQ(message->m_state, TS_ERROR);
    EXPECT_EQ(terminal->Find("PW"), nullptr);
    // Unlike a cancel by the user, which closes the transmission with one end frame, this failure
    // sends none.
    EXPECT_EQ(terminal->endFrames, 0);
}

// The message-library encoders on the test model.
void WithLibraryEncoders(Terminal& model)
{
    auto& test = static_cast<TestTerminal&>(model);
    test.SetEncoderClass(Terminal::ENC_TextLibraryTable, "TOTextLibraryTable");
    test.SetEncoderClass(Terminal::ENC_TextLibraryText, "TOTextLibraryText");
}

// A language table of the message library with one text.
void AddLanguageTable(DTextLibrary& library, uint32_t number, const char* name, const char* text)
{
    DTextLibraryTable table(1);
    table.m_No.SetValue(int(number));
    table.m_Descr.SetText(name);
    DTextLibraryTextLang entry;
    entry.SetIndex(1);
    entry.m_Text.SetText(text);
    // The assertion leaves only this helper, not the test that called it, which goes on with the
    // failure recorded. The text is put into the table before the table goes into the library, so
    // the library gets it filled.
    ASSERT_NE(table.FindOrAddLangText(&entry), nullptr);
    ASSERT_NE(library.FindOrInsertTable(&table), nullptr);
}

std::string FirstText(const DTextLibrary& library, uint32_t number)
{
    // Looks up the table's position by its number and then the text with index 1. An unknown
    // table, an unknown text or a text of another kind gives "(none)", so a comparison fails with
    // a readable value and does not crash.
    const int at = library.IndexOfTable(number);
    auto* text = at < 0 ? nullptr : dynamic_cast<DTextLibraryTextLang*>(library.GetTableAt(at)->FindText(1));
    return text ? text->m_Text.GetString().c_str() : "(none)";
}

TEST_F(DriverWalk, TheLibraryReceiveKeepsTheUserLanguagesAndReplacesTheBuiltInOnes)
{
    WithLibraryEncoders(*project->GetTerminal());
    // What the terminal holds: English and a built-in German (slot 0, the
    // one built-in language that can be sent).
    DTextLibrary* library = project->GetTextLibrary();
    // Of the table numbers used here, 1000 is the English table, 1100 and 1101 are built-in
    // languages, and the message table added further down has number 3.
    AddLanguageTable(*library, 1000, "English", "Hi");
    AddLanguageTable(*library, 1100, "Deutsch", "Hallo");
    TransferOptions libraryOnly;
    libraryOnly.messageLibrary = 1;
    libraryOnly.blocks = BLOCKS_NONE;
    ASSERT_EQ(project->Send(message.get(), libraryOnly), 1);
    std::vector<Bytes> tables;
    for (const auto& f : terminal->frames)
        if (f.command == "TL")
            tables.push_back(f.bytes);
    ASSERT_EQ(tables.size(), 2u);
    tables.push_back(TerminalPeer::Eot().bytes);

    // The user's library: English with its own text, a built-in Finnish
    // and a message table.
    library->DeleteAll();
    // Same number as the received English table but another text, so the result tells which of the
    // two was kept.
    AddLanguageTable(*library, 1000, "English", "Hello");
    AddLanguageTable(*library, 1101, "Suomi", "Hei");
    DTextLibraryTable messages;
    messages.m_No.SetValue(3);
    ASSERT_NE(library->FindOrInsertTable(&messages), nullptr);

    TransferOptions options;
    options.languageOnly = 1;
    // A terminal falling silent changes nothing.
    terminal->playback = {tables[0]};
    // One table arrives and then nothing. The library has to be unchanged even though a complete
    // table was received, so received tables may not go into it before the end of transmission.
    EXPECT_EQ(project->Receive(message.get(), options, 0), 0);
    EXPECT_EQ(message->m_state, TS_TIMEOUT);
    EXPECT_EQ(library->GetCount(), 3);
    EXPECT_EQ(FirstText(*library, 1000), "Hello");
    EXPECT_EQ(FirstText(*library, 1101), "Hei");

    terminal->frames.clear();
    terminal->playback = tables;
    ASSERT_EQ(project->Receive(message.get(), options, 0), 1);
    EXPECT_EQ(terminal->Commands(), (std::vector<std::string>{"VQ", "VS", "ML"}));
    // Still three, but not the same three: the user's English "Hello" wins over the received "Hi",
    // Finnish 1101 is gone because the terminal does not have it, German 1100 has come in, and
    // message table 3 is untouched.
    EXPECT_EQ(library->GetCount(), 3);
    EXPECT_EQ(FirstText(*library, 1000), "Hello");
    EXPECT_EQ(library->IndexOfTable(1101), -1);
    EXPECT_EQ(FirstText(*library, 1100), "Hallo");
    EXPECT_GE(library->IndexOfTable(3), 0);
}

TEST_F(DriverWalk, ALargeLibraryTableComesBackWholeThroughAFullReceive)
{
    WithLibraryEncoders(*project->GetTerminal());
    DTextLibraryTable large(1);
    large.m_No.SetValue(1000);
    const int count = 80;
    for (int i = 1; i <= count; ++i) {
        DTextLibraryTextLang text;
        text.SetIndex(uint32_t(i));
        // Each text is 36 or 37 characters long, 2951 over all 80, which makes the table too long
        // for one frame. The number in front tells the texts apart.
        text.m_Text.SetText(("Text " + std::to_string(i) + std::string(30, '.')).c_str());
        ASSERT_NE(large.FindOrAddLangText(&text), nullptr);
    }
    ASSERT_NE(project->GetTextLibrary()->FindOrInsertTable(&large), nullptr);
    TransferOptions libraryOnly;
    libraryOnly.messageLibrary = 1;
    libraryOnly.blocks = BLOCKS_NONE;
    ASSERT_EQ(project->Send(message.get(), libraryOnly), 1);
    std::vector<Bytes> frames;
    for (const auto& f : terminal->frames)
        if (f.command == "TL")
            frames.push_back(f.bytes);
    ASSERT_GE(frames.size(), 3u); // the table goes on in frames 1, 2, ...
    frames.push_back(TerminalPeer::Eot().bytes);

    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(27), []() -> std::unique_ptr<Terminal> {
        auto model = std::make_unique<LoadingTerminal>(27);
        WithLibraryEncoders(*model);
        return model;
    });
    project->SetDriverBySelection(TestProjectEnvironment::Selection(), 1);
    terminal->playback = frames;
    std::unique_ptr<DProject> target = env.NewProject();
    target->CreateContents(0);
    ASSERT_EQ(project->ReceiveInto(message.get(), TransferOptions(), target.get(), 0), 1);
    const int at = target->GetTextLibrary()->IndexOfTable(1000);
    ASSERT_GE(at, 0);
    DTextLibraryTable* received = target->GetTextLibrary()->GetTableAt(at);
    // Count, first and last text are checked together: a frame left out would lower the count, and
    // a continuation read as a new table would lose the beginning or the end.
    EXPECT_EQ(received->GetCount(), count);
    EXPECT_EQ(FirstText(*target->GetTextLibrary(), 1000), "Text 1" + std::string(30, '.'));
    auto* last = dynamic_cast<DTextLibraryTextLang*>(received->FindText(uint32_t(count)));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(last->m_Text.GetString()), "Text 80" + std::string(30, '.'));
}

TEST_F(DriverWalk, TheReceivedKeyPanelsTakeTheStripsOfTheirStation)
{
    auto panels = [](DProject& p) {
        return dynamic_cast<DKkeyContainer*>(p.GetSetup()->GetMember(DSetup::KEY_PANELS));
    };
    DTextStrip pump;
    pump.m_Text.SetText("Pump");
    DKkey third;
    third.m_Station.SetValue(3);
    ASSERT_NE(panels(*project), nullptr);
    DKkey* mine = panels(*project)->AddCopy(third);
    ASSERT_NE(mine, nullptr);
    // The strip is put on the panel stored in the project, not on the local third. The panel added
    // to the target from third below therefore has no strips, and any it shows later must have
    // come from the project.
    ASSERT_TRUE(mine->GetTextStrips()->SetStrip(2, pump));

    std::unique_ptr<DProject> target = env.NewProject();
    target->CreateContents(0);
    DKkey fifth;
    fifth.m_Station.SetValue(5);
    // This panel goes in before station 3, so the positions differ: the first panel here is
    // station 5, the first one in the project is station 3. Matching by position would give "Pump"
    // to the wrong panel. Station 5 has no counterpart and must stay without strips.
    ASSERT_NE(panels(*target)->AddCopy(fifth), nullptr);
    DKkey* received = panels(*target)->AddCopy(third);
    ASSERT_NE(received, nullptr);
    SetCurrentProject(project.get());
    ASSERT_EQ(project->AfterReceive(message.get(), TransferOptions(), target.get()), 1);
    ASSERT_NE(received->GetTextStrips()->FindStrip(2), nullptr);
    EXPECT_EQ(received->GetTextStrips()->FindStrip(2)->m_Text.GetString(), CString("Pump"));
    EXPECT_EQ(panels(*target)->FindByStation(5)->GetTextStrips()->GetCount(), 0);
}

// ----- the receive records

// Makes bytes the received frame of the message.
void Arrive(TransferMessage& message, const Bytes& frame)
{
    // Puts a frame into the receive buffer without going over the link. The zero behind the last
    // byte has to be written before parsing, and the buffer needs room for one byte more than the
    // frame.
    std::memcpy(message.ReceivedFrame().buffer, frame.data(), frame.size());
    message.ReceivedFrame().buffer[frame.size()] = 0;
    ASSERT_TRUE(message.ParseFrame());
}

TEST_F(DriverWalk, AConfigurationTextOverThreeFramesReachesTheDriverWhole)
{
    const int width = message->GetFrameNumberWidth();
    // The text is cut in awkward places: after "Station=" ahead of its value, and in the middle of
    // the word "Variant". Only the first frame names the slot and the driver, so the pieces have
    // to be collected from one call to the next.
    Arrive(*message, TerminalPeer::TextFrame("DC", "0\n" + kProjectDriverId + "\n\x05Station=", 0, width));
    project->ReceiveDriverConfig(message.get());
    Arrive(*message, TerminalPeer::TextFrame("DC", "7\nVari", 1, width));
    project->ReceiveDriverConfig(message.get());
    CString config;
    project->GetDriver(1)->GetConfigurationTransactionString(config);
    EXPECT_EQ(std::string(config.c_str()), "Station=1\nVariant=0\n"); // nothing yet
    // The mark 0x07 ends the text. Only with it may the collected pieces reach the driver, which
    // is why the old values were still expected after two frames.
    Arrive(*message, TerminalPeer::TextFrame("DC", "ant=1\n\x07", 2, width));
    project->ReceiveDriverConfig(message.get());
    project->GetDriver(1)->GetConfigurationTransactionString(config);
    EXPECT_EQ(std::string(config.c_str()), "Station=7\nVariant=1\n");
}

TEST_F(DriverWalk, EachDriversConfigurationComesBackToItsOwnSlot)
{
    LoadingTerminal::twoDrivers = 1;
    project->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 2);
    ASSERT_NE(project->GetDriver(2), nullptr);
    // The values follow from the slot, Station being the slot and Variant the slot minus 1, so
    // that the loop at the end can work out what each driver should have.
    project->GetDriver(1)->SetConfigurationTransactionString("Station=1\nVariant=0\n");
    project->GetDriver(2)->SetConfigurationTransactionString("Station=2\nVariant=1\n");
    TransferOptions options;
    options.setup = 1;
    options.blocks = BLOCKS_NONE;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    std::vector<Bytes> sent;
    for (const FakeTerminal::TextFrame& f : terminal->frames)
        if (f.command == "DC")
            sent.push_back(f.bytes);
    ASSERT_EQ(sent.size(), 2u);

    // The terminal gives back what it was sent.
    for (int slot : {1, 2})
        project->GetDriver(slot)->SetConfigurationTransactionString("Station=9\nVariant=0\n");
    // The drivers now hold Station=9, which neither frame contains, so the values found below can
    // only have come from the frames. The call does not say which slot is meant; it has to be read
    // from the frame.
    for (const Bytes& frame : sent) {
        Arrive(*message, frame);
        project->ReceiveDriverConfig(message.get());
    }
    for (int slot : {1, 2}) {
        CString config;
        project->GetDriver(slot)->GetConfigurationTransactionString(config);
        EXPECT_EQ(std::string(config.c_str()),
                  "Station=" + std::to_string(slot) + "\nVariant=" + std::to_string(slot - 1) + "\n")
            << slot;
    }
}

TEST_F(DriverWalk, ATerminalWithOneDriverTakesTheSecondOutOfTheReceivedProject)
{
    // The drivers of the driver folder, which the received project opens.
    LoadingTerminal::twoDrivers = 1;
    project->SetDriverBySelection(TestProjectEnvironment::Selection(), 1);
    project->SetDriverBySelection(TestProjectEnvironment::Selection("TS-2"), 2);
    ASSERT_NE(project->GetDriver(2), nullptr);
    // A single record: the terminal reports one driver although the model could take two. That is
    // what removes the second driver from the received project.
    terminal->driverRecords = DriverRecords({Record(kProjectDriverId, "TESTDRV", 1, 2, 4)});
    terminal->playback = {TerminalPeer::Eot().bytes};
    DProject target(27, TestProjectEnvironment::Selection());
    TransferOptions options;
    ASSERT_EQ(project->ReceiveInto(message.get(), options, &target, 0), 1);
    // ReceiveInto does only the receiving part and leaves the message in this state, while a full
    // Receive ends in TS_READY.
    EXPECT_EQ(message->m_state, TS_WALK_LAST);
    EXPECT_NE(target.GetDriver(1), nullptr);
    EXPECT_EQ(target.GetDriver(2), nullptr);
    // The receive went into the other project, so the sending one keeps both of its drivers.
    EXPECT_NE(project->GetDriver(2), nullptr);
}

TEST_F(DriverWalk, ReceivedDynamicsGoBackToTheirOwners)
{
    // Returns its argument, so an object can be created, given its id and added to the block in
    // one expression.
    auto withId = [](DBase* object, unsigned id) {
        object->m_ObjectId.SetValue(int(id));
        return object;
    };
    DGraphicBlock block(3);
    DBase* owner = withId(new DGrRectangle, 7);
    DBase* first = withId(new DEvent, 7);
    DBase* second = withId(new DMoveFunc, 7);
    // One function stands ahead of its owner in the block and one behind it, so owners have to be
    // found before functions are handed out, or the first function would be taken for one without
    // an owner.
    block.AddTail(first);
    block.AddTail(owner);
    block.AddTail(second);
    block.AddTail(withId(new DEvent, 9));     // no owner has the id
    block.AddTail(withId(new DGrEllipse, 7)); // a second owner with the id
    block.AddTail(withId(new DGrLine, 0));
    // Two losses: the function no owner claims (deleted) and the duplicate.
    EXPECT_EQ(project->ReceiveDynamics(&block), 2);
    // Of six objects the two functions with id 7 have moved to their owner and the one with id 9
    // is deleted. The rectangle, the ellipse and the line remain.
    EXPECT_EQ(block.GetCount(), 3);
    ASSERT_NE(owner->GetDynamics(), nullptr);
    POSITION p = nullptr;
    // Compares pointers: the functions are moved as the same objects, in the order they had in the
    // block. The second owner with id 7 takes none of them.
    EXPECT_EQ(owner->GetDynamics()->GetFirst(p), first);
    EXPECT_EQ(owner->GetDynamics()->GetNext(p), second);
    EXPECT_EQ(owner->GetDynamics()->GetNext(p), nullptr);
}

// ----- the whole road on a real model

// Static characters as records of their own: row, column, character.
struct StaticCharRecords : TOTxObject {
    using TOTxObject::TOTxObject;
    const char* GetRecordCode() override { return "CH"; }
    int GetSize(const DBase*) override { return 3; }
    // The writes are chained, so the first one that fails, or an object that is no static
    // character, ends the record and returns 0. The order of the fields must be the one ReadFields
    // uses.
    int WriteFields(TransferMessage* m, DBase* object, unsigned row, unsigned col) override
    {
        auto* c = dynamic_cast<DTxStaticChar*>(object);
        return c && m->WriteUInt(row) && m->WriteUInt(col) && m->WriteString(std::string(1, c->GetChar()).c_str());
    }
    int ReadFields(TransferMessage* m, DBase* object, unsigned& row, unsigned& col) override
    {
        uint32_t r = 0, c = 0;
        CString text;
        auto* ch = dynamic_cast<DTxStaticChar*>(object);
        // An empty text counts as a failure because its first character is needed below.
        if (!ch || !m->ReadUInt(r) || !m->ReadUInt(c) || !m->ReadString(text) || text.IsEmpty())
            return 0;
        // The caller's position and the character are changed only after all three fields were
        // read, so a broken record leaves them as they were.
        row = r;
        col = c;
        ch->SetChar(text[0]);
        return 1;
    }
};

// Fixture on the real model class with three replacements: empty alarm blocks and test encoders
// for static characters and keys. It fills text block 5 and graphic block 6 with values a round
// trip can be compared by. Contents come first, then the driver binding and the size, then the
// message and the terminal, so a test that adds more contents afterwards computes the size again.
struct RoundTrip : testing::Test {
    RoundTrip()
    {
        TerminalRegistry::RegisterModelClass(
            "VOXK700_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<K700WithoutAlarmObjects>(); });
        RegisterEncoderFactory("TOTxStaticChar_K700", [](Terminal* t) -> TObject* { return new StaticCharRecords(t); });
        RegisterEncoderFactory("TOKey_K700", [](Terminal* t) -> TObject* { return new RecordingKeys(t); });
        project = std::make_unique<DProject>(27, TestProjectEnvironment::Selection());
        SetCurrentProject(project.get());
        project->CreateContents(0);
        auto* text = dynamic_cast<DTextBlock*>(project->GetBlockContainer()->GetOrCreateBlock(5, 0));
        // An unwrapped block, as the model keeps it: static characters, the
        // row's line break and an analog numeric field on the next row.
        text->m_BlockWidth.SetValue(0);
        // The carriage return is an object of its own in column 2, right behind A and B in row 0.
        // It accounts for the line break ahead of the numeric field in row 1.
        text->AddTail(new DTxStaticChar('A', 0, 0));
        text->AddTail(new DTxStaticChar('B', 0, 1));
        text->AddTail(new DTxStaticChar('\x0D', 0, 2));
        auto* numeric = new DTxAnaNumeric;
        numeric->SetRow(1);
        numeric->SetCol(2);
        numeric->m_Positions.SetValue(6);
        numeric->m_Decimals.SetValue(1);
        text->AddTail(numeric);
        auto* graphic = dynamic_cast<DGraphicBlock*>(project->GetBlockContainer()->GetOrCreateBlock(6, 1));
        graphic->m_Name.FromString("Pump");
        graphic->m_BgColor.SetValue(3);
        graphic->m_FgColor.SetValue(5);
        graphic->m_StatusWord.SetValue(3);
        // The old controller settings bound to the drivers and the driver
        // configurations as the drivers have them, as after loading a
        // project file (the received project is bound the same way).
        project->BindDrivers(1);
        // A slot may have no configuration object, and such a slot is skipped.
        for (int slot : {1, 2})
            if (DDriverConfig* config = project->GetDriverConfig(slot))
                config->LoadFromDriver(project->GetDriver(slot));
        project->ComputeSize();
        message = project->GetTerminal()->CreateTransferMessage();
        project->InitTransfer(nullptr, message.get());
        terminal = std::make_unique<FakeTerminal>(*message);
    }

    FakeClock clock;
    ScriptedUser user;
    TestProjectEnvironment env;
    std::unique_ptr<DProject> project;
    std::unique_ptr<TransferMessage> message;
    std::unique_ptr<FakeTerminal> terminal;
};

TEST_F(RoundTrip, WhatIsSentComesBackEqual)
{
    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    EXPECT_EQ(message->m_state, TS_READY);
    std::vector<Bytes> records = terminal->RecordsAfterProjectStart();
    int blockFrames = 0;
    for (const auto& f : terminal->frames)
        blockFrames += f.command == "TX";
    ASSERT_GE(blockFrames, 2);
    // The terminal repeats a block frame whose acknowledgement it missed.
    for (size_t i = 0; i < records.size(); ++i) {
        // Repeats the first "TX" frame directly behind itself, with the same frame number and the
        // same bytes.
        const FakeTerminal::TextFrame* tx = terminal->Find("TX");
        if (records[i] == tx->bytes) {
            // The loop has to end after this insertion. The copy shifts the original to i + 1,
            // where it would match again, and the loop would go on inserting without end.
            records.insert(records.begin() + long(i), records[i]);
            break;
        }
    }

    // Received into another project of the same model and driver.
    DProject other(27, TestProjectEnvironment::Selection());
    other.CreateContents(1);
    // The receiving project is made current for its receive, and the first one again before the
    // comparison.
    SetCurrentProject(&other);
    std::unique_ptr<TransferMessage> second = other.GetTerminal()->CreateTransferMessage();
    other.InitTransfer(nullptr, second.get());
    FakeTerminal back(*second);
    back.playback = records;
    ASSERT_EQ(other.Receive(second.get(), options, 0), 1);
    EXPECT_EQ(second->m_state, TS_READY);
    // Size accounting must be on again after the receive; the test of a broken receive checks the
    // same after a failure.
    EXPECT_EQ(IsSizeAccounting(), 1);
    EXPECT_EQ(back.Commands(), (std::vector<std::string>{"VQ", "VS", "MP"}));
    SetCurrentProject(project.get());
    EXPECT_EQ(project->Compare(other), 1);
    DTextBlock* text = dynamic_cast<DTextBlock*>(other.GetBlockContainer()->FindBlock(5));
    ASSERT_NE(text, nullptr);
    int numerics = 0;
    POSITION p = nullptr;
    for (DBase* o = text->GetFirst(p); o; o = text->GetNext(p))
        numerics += dynamic_cast<DTxAnaNumeric*>(o) != nullptr;
    EXPECT_EQ(numerics, 1); // the repeated frame was read once

    // Verify against a terminal that holds exactly the project.
    FakeTerminal again(*message);
    // The message now talks to this new terminal. The recording still has the repeated block frame
    // in it, so the verify has to read over the repeat as the receive did.
    again.playback = records;
    EXPECT_EQ(project->VerifyAgainstTerminal(message.get(), options), 1);
}

TEST_F(RoundTrip, TheUsersStripsAndDiagramSettingsOutliveAReceive)
{
    // Neither goes to the terminal; the received project takes them over.
    DTextStrip start;
    start.m_Text.SetText("Start");
    ASSERT_TRUE(project->GetTextStripContainer()->SetStrip(4, start));
    DBlockDiagramSettings* diagram = project->GetBlockDiagramSettings();
    const int look = diagram->m_Block3DLook.GetValue();
    // Turns the setting round instead of using a fixed value, so it differs from the starting
    // value whatever that is, and a receive that resets it is noticed.
    diagram->m_Block3DLook.SetValue(!look);
    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    FakeTerminal back(*message);
    // The records come from the first terminal, which keeps its frames although the message is
    // linked to another one by now.
    back.playback = terminal->RecordsAfterProjectStart();
    ASSERT_EQ(project->Receive(message.get(), options, 0), 1);
    const DTextStrip* kept = project->GetTextStripContainer()->FindStrip(4);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_Text.GetString(), CString("Start"));
    EXPECT_EQ(project->GetBlockDiagramSettings()->m_Block3DLook.GetValue(), !look);
}

TEST_F(RoundTrip, AlarmsTravelOnceBehindTheirGroupsAndComeBack)
{
    DAlarmGroup pumps;
    pumps.m_GroupName.SetText("PUMPS", 0);
    ASSERT_NE(project->GetAlarmGroupContainer()->AddGroupCopy(&pumps), nullptr);
    // The alarms are added with their groups mixed, so the order in the container is not the order
    // of sending: M2 goes first behind DEFAULT, then M1 and M3 behind PUMPS. DEFAULT is not added
    // here, as the project already has that group.
    for (auto [io, group] : {std::pair{"M1", "PUMPS"}, {"M2", "DEFAULT"}, {"M3", "PUMPS"}}) {
        DAlarm alarm;
        SetAddress(alarm.m_IOActive, io);
        alarm.AddStaticText("FAULT", 0, 0);
        alarm.m_GroupName.SetText(group, 0);
        ASSERT_NE(project->GetAlarmContainer()->AddAlarmCopy(&alarm), nullptr);
    }
    // The fixture computed the size before these alarms were added, so it has to be done again
    // ahead of the send.
    project->ComputeSize();
    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    // Each alarm once, right behind its group.
    std::vector<std::string> sent;
    // Shortens each record to its command and one telling field: the group name is the last field
    // of "AG", the alarm's address the first field of "AO".
    for (const auto& f : terminal->frames)
        if (f.command == "AG" || f.command == "AO")
            sent.push_back(f.command + " " + (f.command == "AG" ? Fields(f.data).back() : Fields(f.data)[0]));
    EXPECT_EQ(sent, (std::vector<std::string>{"AG DEFAULT", "AO M2", "AG PUMPS", "AO M1", "AO M3"}));

    DProject other(27, TestProjectEnvironment::Selection());
    other.CreateContents(1);
    SetCurrentProject(&other);
    std::unique_ptr<TransferMessage> second = other.GetTerminal()->CreateTransferMessage();
    other.InitTransfer(nullptr, second.get());
    FakeTerminal back(*second);
    back.playback = terminal->RecordsAfterProjectStart();
    ASSERT_EQ(other.Receive(second.get(), options, 0), 1);
    SetCurrentProject(project.get());
    EXPECT_EQ(project->Compare(other), 1);
    ASSERT_EQ(other.GetAlarmContainer()->GetCount(), 3);
}

TEST_F(RoundTrip, AReceiveThatBreaksOffLeavesTheProjectAsItWas)
{
    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1);
    std::vector<Bytes> records = terminal->RecordsAfterProjectStart();
    records.pop_back(); // no end of transmission: the terminal falls silent

    DProject before(27, TestProjectEnvironment::Selection());
    before.CreateContents(1);
    // A full copy taken before the receive, as the measure for both failures below.
    before.Assign(*project);
    FakeTerminal silent(*message);
    silent.playback = records;
    EXPECT_EQ(project->Receive(message.get(), options, 0), 0);
    EXPECT_EQ(message->m_state, TS_TIMEOUT);
    // A failed receive must also restore the states it switched for its duration, or later edits
    // and transfers would run as if it were still going on.
    EXPECT_EQ(IsSizeAccounting(), 1);
    EXPECT_EQ(project->IsReceiving(), 0);
    EXPECT_EQ(project->Compare(before), 1);
    EXPECT_NE(project->GetBlockContainer()->FindBlock(5), nullptr);

    // A garbled record fails the receive as an error, with nothing changed.
    std::vector<Bytes> garbled = terminal->RecordsAfterProjectStart();
    const FakeTerminal::TextFrame* tx = terminal->Find("TX");
    // Changes the recording in place. The replacement is a well-formed "TX" frame whose data
    // cannot be read as a block, so the failure comes from reading the record and not from the
    // line. The end frame is still in this recording, which keeps a timeout out of the picture.
    for (Bytes& f : garbled)
        if (f == tx->bytes)
            f = TerminalPeer::TextFrame("TX", "x", 0, message->GetFrameNumberWidth());
    FakeTerminal broken(*message);
    broken.playback = garbled;
    EXPECT_EQ(project->Receive(message.get(), options, 0), 0);
    EXPECT_EQ(message->m_state, TS_ERROR);
    EXPECT_EQ(project->Compare(before), 1);
}

} // namespace

// A new project on a real model holds the model's own alarm and monitor
// blocks, filled with graphic objects; every one of them has its encoder, so
// the whole project goes to the terminal.
TEST(NewProjectSend, TheModelsDefaultBlocksGoToTheTerminal)
{
    // The table holds plain function pointers, to which lambdas without captures convert. Their
    // return value is written out as a pointer to Terminal because the types must match exactly.
    const struct {
        const char* name;
        std::unique_ptr<Terminal> (*make)();
    } models[] = {
        {"VOXK700_100", [] { return std::unique_ptr<Terminal>(std::make_unique<VOXK700_100>()); }},
        {"VOXK900_100", [] { return std::unique_ptr<Terminal>(std::make_unique<VOXK900_100>()); }},
        {"VOXK610_600", [] { return std::unique_ptr<Terminal>(std::make_unique<VOXK610_600>()); }},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(model.name);
        // Clock, user and environment are made anew for each model, so one model's registrations
        // and shown messages do not reach into the next round.
        FakeClock clock;
        ScriptedUser user;
        TestProjectEnvironment env; // its test model stands in for VOXK700_100: put the real class back
        TerminalRegistry::RegisterModelClass(model.name, model.make);
        const int id = TerminalRegistry::FindIdByName(model.name);
        ASSERT_GT(id, 0);
        DProject project(id, TestProjectEnvironment::Selection());
        SetCurrentProject(&project);
        project.CreateContents(0);
        project.BindDrivers(1);
        // Makes sure the default blocks really hold objects. With empty blocks the send below
        // would succeed without having tried a single object encoder.
        int objects = 0;
        POSITION bp = nullptr;
        DBlockContainer* blocks = project.GetBlockContainer();
        for (DBase* b = blocks->GetFirst(bp); b; b = blocks->GetNext(bp))
            if (auto* block = dynamic_cast<DBlock*>(b)) {
                POSITION p = nullptr;
                for (DBase* o = block->GetFirst(p); o; o = block->GetNext(p))
                    ++objects;
            }
        EXPECT_GT(objects, 0);
        project.ComputeSize();
        std::unique_ptr<TransferMessage> message = project.GetTerminal()->CreateTransferMessage();
        ASSERT_NE(message, nullptr);
        project.InitTransfer(nullptr, message.get());
        FakeTerminal terminal(*message);
        TransferOptions options;
        options.completeProject = 1;
        // The complete project takes its blocks whatever the block choice
        // of a partial send says.
        options.blocks = BLOCKS_NONE;
        EXPECT_EQ(project.Send(message.get(), options), 1);
        EXPECT_EQ(message->m_state, TS_READY);
        const std::vector<std::string> commands = terminal.Commands();
        EXPECT_GE(std::count(commands.begin(), commands.end(), "TX"), 1);
        // The project ends with this round of the loop, so it must not stay the current one.
        SetCurrentProject(nullptr);
    }
}

// The send walk makes its project current itself: sent from a window that
// is not the active one, a project sends its own blocks, alarms and keys,
// and the active project stays current.
TEST(NewProjectSend, AProjectThatIsNotCurrentSendsItsOwnContents)
{
    FakeClock clock;
    ScriptedUser user;
    TestProjectEnvironment env;
    TerminalRegistry::RegisterModelClass("VOXK700_100",
                                         [] { return std::unique_ptr<Terminal>(std::make_unique<VOXK700_100>()); });
    const int id = TerminalRegistry::FindIdByName("VOXK700_100");
    DProject project(id, TestProjectEnvironment::Selection());
    DProject other(id, TestProjectEnvironment::Selection());
    // Preparing a project needs it to be the current one, so each is made current in turn.
    for (DProject* p : {&project, &other}) {
        SetCurrentProject(p);
        p->CreateContents(0);
        p->BindDrivers(1);
        p->ComputeSize();
    }
    // Sends the first project while the given one, or none, is current, and returns the number of
    // records after "PM" with the end frame counted in. Message and terminal are new for each
    // call, so the counts do not mix. It also checks that the send gives the current project back.
    auto sent = [&](DProject* current) {
        SetCurrentProject(current);
        std::unique_ptr<TransferMessage> message = project.GetTerminal()->CreateTransferMessage();
        project.InitTransfer(nullptr, message.get());
        FakeTerminal terminal(*message);
        TransferOptions options;
        options.completeProject = 1;
        EXPECT_EQ(project.Send(message.get(), options), 1);
        EXPECT_EQ(current, GetProject());
        return terminal.RecordsAfterProjectStart().size();
    };
    // The count with the project itself current is the measure for the two sends that follow, with
    // none and with the other one current.
    const size_t own = sent(&project);
    EXPECT_GT(own, 0u);
    EXPECT_EQ(own, sent(nullptr));
    EXPECT_EQ(own, sent(&other));
    SetCurrentProject(nullptr);
}

// ----- a two-curve diagram of the 400 line

namespace {

class K700_400WithoutAlarmObjects : public VOXK700_400 {
public:
    // Adds nothing to the block and reports 0, so the only graphic object this test itself relies
    // on is the diagram it puts in block 6.
    int FillAlarmBlockDefaults(DBlock*) override { return 0; }
};

} // namespace

TEST(DiagramTransfer, AK700_400DiagramIsCheckedAndGoesToTheTerminalAsADGRecord)
{
    FakeClock clock;
    ScriptedUser user;
    TestProjectEnvironment env;
    const int id = TerminalRegistry::FindIdByName("VOXK700_400");
    ASSERT_GT(id, 0);
    TerminalRegistry::RegisterModelClass(
        "VOXK700_400", []() -> std::unique_ptr<Terminal> { return std::make_unique<K700_400WithoutAlarmObjects>(); });
    auto project = std::make_unique<DProject>(id, TestProjectEnvironment::Selection());
    SetCurrentProject(project.get());
    project->CreateContents(0);
    auto* graphic = dynamic_cast<DGraphicBlock*>(project->GetBlockContainer()->GetOrCreateBlock(6, 1));
    ASSERT_NE(graphic, nullptr);
    auto* diagram = new DGrDiagram;
    graphic->AddTail(diagram);
    CString ignored;
    // Both curves get addresses for X and Y, so the check has nothing to report about them and the
    // number of points remains the only thing that varies.
    for (int curve : {0, 1}) {
        ASSERT_TRUE(diagram->m_XIO[curve].AssignText(ignored, "D10"));
        ASSERT_TRUE(diagram->m_YIO[curve].AssignText(ignored, "D20"));
    }
    // The second curve is given valid points from the start; only the first one is set to 0 and
    // later to 10.
    diagram->m_RegCount[1].SetValue(4);
    project->ComputeSize();

    // The project check finds the diagram without points.
    diagram->m_RegCount[0].SetValue(0);
    // Checking mode is switched on before Verify, and the findings are copied out before it is
    // switched off again, so the assertions below work on the test's own list.
    SetVerifying(1, 0);
    EXPECT_FALSE(project->Verify(nullptr));
    std::vector<std::string> findings;
    CString text;
    DBase* where = nullptr;
    // Reads the findings by index until there is none left at that index. The final value of i is
    // not needed, since the texts are gathered in findings.
    for (int i = 0; GetTestPoint(GetTestList(), i, text, where); ++i)
        findings.emplace_back(text.c_str());
    SetVerifying(0, 0);
    ASSERT_EQ(findings.size(), 1u);
    const std::string tooSmall = LoadResString(GetErrorStringId(kErrValueTooSmall)).c_str();
    // Checks the resource text itself first. If it came back empty, the search below would match
    // any finding and prove nothing.
    ASSERT_EQ(tooSmall, "Value is too small");
    EXPECT_NE(findings[0].find(tooSmall), std::string::npos) << findings[0];
    diagram->m_RegCount[0].SetValue(10);
    EXPECT_TRUE(project->Verify(nullptr));

    std::unique_ptr<TransferMessage> message = project->GetTerminal()->CreateTransferMessage();
    project->InitTransfer(nullptr, message.get());
    FakeTerminal terminal(*message);
    TransferOptions options;
    options.completeProject = 1;
    ASSERT_EQ(project->Send(message.get(), options), 1) << message->m_infoText.c_str();
    EXPECT_EQ(message->m_state, TS_READY);
    bool diagramSent = false;
    // The diagram has no frame of its own: its "DG" record is part of the "TX" frame of its block,
    // so the data has to be searched.
    for (const auto& f : terminal.frames)
        diagramSent = diagramSent || (f.command == "TX" && f.data.find("DG\n") != std::string::npos);
    EXPECT_TRUE(diagramSent);

    // The transfer file that Transfer > Export writes holds the record too.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pnf-diagram-" + std::to_string(::getpid()) + ".dat");
    // Starts at a value the export has to overwrite. The process id in the file name keeps test
    // runs going on at the same time from using one another's file.
    int state = -1;
    ASSERT_EQ(WriteTransferFile(*project, file.string().c_str(), &state), 1);
    EXPECT_EQ(state, TS_READY);
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find("DG\n"), std::string::npos);
    // The stream is closed before the file is removed, so that no handle is open on it at that
    // point.
    in.close();
    std::filesystem::remove(file);
    SetCurrentProject(nullptr);
}
