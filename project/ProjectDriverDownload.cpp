// The controller driver on terminals that load it from the PC: which
// drivers the terminal holds, whether the project's driver goes to the
// terminal (with the user's say where the download mode asks for it), and
// the driver images themselves, sent in address frames or text lines and
// checked against the terminal's CRC.

#include "project/DProject.h"

#include "docmodel/DocDriver.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/ProjectTransfer.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include "strings/transfer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The two load addresses lie 0x8000 = 32768 bytes apart. When both drivers go out in one download,
// that is the room the first image has before it would reach the second.
constexpr uint32_t kDriver1Address = 0x70000;
constexpr uint32_t kDriver2Address = 0x78000;
// An empty frame to this address ends a binary download. DownloadDriver reads the terminal's CRC
// only after it.
constexpr uint32_t kEndAddress = 0xFFFFFF;
constexpr int kChunk = 248;        // image bytes per address frame
constexpr int kMaxImageLine = 255; // bytes of one line of a text image
// A terminal record with this name counts as no usable driver: the question about it says so, and
// no overwrite warning follows.
constexpr const char* kInvalidDriver = "INVALID DRIVER";
constexpr const char* kDriver1Family = "DRIVER 1";
constexpr const char* kDriver2Family = "DRIVER 2";
// For a terminal of this family the family name is not passed to the driver. ImageSource then uses
// the plain binary, or one of the two names above when two drivers are possible.
constexpr const char* kKSeriesFamily = "K-series";

// Returns the button pressed. The caption carries the controller number, because the texts
// themselves do not say which of the two drivers is meant.
int AskDriverQuestion(const CString& text, int controller, unsigned type)
{
    return MessageBoxWithCaption(text.c_str(), CFormat("Driver for controller %d", controller).c_str(), type);
}

CString NoDriverQuestion()
{
    return LoadResString(IDS_TERMINAL_HAS_NO_DRIVER) + "\n" + LoadResString(IDS_DOWNLOAD_DRIVER);
}

// Where the bytes of one image come from.
struct ImageSource {
    PLCDriver* driver = nullptr;
    CString family; // empty: the driver's plain binary

    // Gives 0 without a driver and hands on whatever the driver reports, even a negative number,
    // so callers must check the sign before using it as a buffer size.
    int32_t Size() const
    {
        if (!driver)
            return 0;
        return family.IsEmpty() ? driver->GetDriverBinarySize()
                                : driver->GetDriverBinarySizeForTerminal(family.c_str());
    }
    // Fills the whole buffer, which the caller must have sized from Size() of the same source.
    bool Fetch(std::vector<uint8_t>& bytes) const
    {
        // This also covers a source without a driver: its size is 0, so the buffer is empty and
        // the null pointer is not used.
        if (bytes.empty())
            return true;
        const auto size = uint32_t(bytes.size());
        const int result = family.IsEmpty() ? driver->GetDriverBinary(bytes.data(), 0, size)
                                            : driver->GetDriverBinaryForTerminal(family.c_str(), bytes.data(), 0, size);
        return DriverSucceeded(result);
    }
};

// Sends one image in address frames from address on, running the CRC and
// the progress over it. False when a frame failed or the walk is to stop.
bool SendBinaryImage(TransferMessage* message, const std::vector<uint8_t>& image, uint32_t address, uint16_t& crc)
{
    // 600 bytes from 0x70000 go out as 248 bytes at 0x70000, 248 at 0x700F8 and 104 at 0x701F0,
    // with the progress at 41, 82 and 100. An empty image sends nothing, leaves the CRC as it was
    // and succeeds.
    size_t done = 0;
    while (done < image.size()) {
        const int length = int(std::min<size_t>(kChunk, image.size() - done));
        const uint8_t* chunk = image.data() + done;
        // The CRC continues from the caller's value, so a second image can be added to the same
        // sum.
        crc = message->Crc16(crc, chunk, length);
        const bool sent = message->WriteBinaryFrame(address, length, chunk, message->GetTimeout()) == TR_ACK;
        if (!sent || !message->KeepGoing())
            return false;
        address += uint32_t(length);
        done += size_t(length);
        message->m_subPercent = int(done * 100 / image.size());
    }
    return true;
}

// Turns the low four bits into a letter from A to P, so a byte needs two calls. 0x3C gives D for
// its high half and M for its low half.
char SumLetter(int nibble) { return char('A' + (nibble & 0xF)); }

// A text image: each line (up to CR or LF) a raw frame, then the trailer
// "Q" with the sum before the last "B" line and the running sum since.
bool SendTextImage(TransferMessage* message, const std::vector<uint8_t>& image)
{
    // Both sums are single bytes and wrap at 256. The lines "A1" and "B2" give 114 (0x72) before
    // the B line and 116 (0x74) from it on, so the trailer is "QHCHE". Without a B line the first
    // sum stays 0. Line ends are not summed.
    uint8_t previous = 0, running = 0;
    size_t position = 0;
    while (position < image.size()) {
        // The length is 0 only when the walk stands on a CR or LF, which is skipped below, so each
        // pass moves forward. Such an empty line is still handed over as a frame of length 0.
        size_t length = 0;
        while (position + length < image.size() && image[position + length] != '\r' && image[position + length] != '\n')
            ++length;
        if (length > size_t(kMaxImageLine))
            return false; // no frame holds it; the terminal would get a cut line
        const uint8_t* line = image.data() + position;
        // The sums change over before the line is added, so the B line itself belongs to the new
        // sum.
        if (length > 0 && line[0] == 'B') {
            previous = running;
            running = 0;
        }
        for (size_t i = 0; i < length; ++i)
            running = uint8_t(running + line[i]);
        if (message->WriteRawFrame(0, int(length), line, message->GetTimeout()) != TR_ACK || !message->KeepGoing())
            return false;
        // Past the line end: CR LF, or a lone LF or CR (a text written with
        // LF line ends must not lose the first byte of each line).
        position += length;
        if (position < image.size() && image[position] == '\r')
            ++position;
        if (position < image.size() && image[position] == '\n')
            ++position;
        message->m_subPercent = int(std::min(position, image.size()) * 100 / image.size());
    }
    // Each sum goes out with its high half first.
    const uint8_t trailer[5] = {'Q', uint8_t(SumLetter(previous >> 4)), uint8_t(SumLetter(previous)),
                                uint8_t(SumLetter(running >> 4)), uint8_t(SumLetter(running))};
    return message->WriteRawFrame(0, 5, trailer, message->GetTimeout()) == TR_ACK;
}

// The terminal's CRC of what it received: two bytes, high byte first.
bool ReadTerminalCrc(TransferMessage* message, uint16_t& crc)
{
    // The CRC comes as bare bytes from the link, not as a framed reply. The caller's value changes
    // only when both bytes arrived: 0x12 and then 0x34 give 0x1234.
    BaseIO* link = message->GetLink();
    if (!link)
        return false;
    uint8_t bytes[2];
    for (uint8_t& b : bytes)
        if (link->Read(&b, 1, message->GetTimeout()) != 1)
            return false;
    crc = uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

// The read order is the order of the fields in the reply. The record is filled only after all five
// reads succeeded, so a failed read leaves it untouched, not half filled.
bool ReadDriverRecord(TransferMessage* message, TerminalDriverRecord& record)
{
    uint32_t id = 0, major = 0, minor = 0, build = 0;
    CString name;
    if (!message->ReadULong(id) || !message->ReadString(name) || !message->ReadULong(major) ||
        !message->ReadULong(minor) || !message->ReadULong(build))
        return false;
    record.id = id;
    record.name = name;
    // Each part is cut to one byte, the width that DriverVersionText unpacks.
    record.major = major & 0xFF;
    record.minor = minor & 0xFF;
    record.build = build & 0xFF;
    return true;
}

} // namespace

// The version is packed as one byte each for major, minor and build. 0x010203 gives "1.02.3",
// while 0x010200, or a call without the build, gives "1.02". The byte above the major number is
// ignored.
CString DriverVersionText(uint32_t version, bool withBuild)
{
    const unsigned major = (version >> 16) & 0xFF, minor = (version >> 8) & 0xFF, build = version & 0xFF;
    CString text = CFormat("%u.%02u", major, minor);
    if (withBuild && build != 0)
        text += CFormat(".%u", build).c_str();
    return text;
}

// True with a count of 0 means that the terminal answered and holds no driver; false means that no
// usable answer came. The caller has to keep the two apart.
bool QueryTerminalDrivers(TransferMessage* message, int& count, TerminalDriverRecord& first,
                          TerminalDriverRecord& second, bool& secondRead)
{
    // The results are reset before anything is sent, so they are defined on every early return.
    count = 0;
    first = second = TerminalDriverRecord();
    secondRead = false;
    message->m_state = TS_CHECK_DRIVER;
    message->BeginMessage(TC_DD);
    message->WriteLong(65535);
    message->BuildFrame();
    if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().GetCommand() != TC_DR)
        return false;
    int32_t records = 0;
    if (!message->ReadInt(records))
        return false;
    count = records;
    if (count <= 0)
        return true;
    // A record that cannot be read stays empty: the decision then goes by
    // what it has.
    if (message->SkipToStartMark())
        ReadDriverRecord(message, first);
    // The second record is tried even if the first could not be read; secondRead is set only when
    // it was read completely.
    if (count > 1 && message->SkipToRecordEnd())
        secondRead = ReadDriverRecord(message, second);
    return true;
}

// ----- the decision

int DProject::DecideDriverDownload(TransferMessage* message, PLCDriver* driver, int mode, int controller)
{
    // Without a usable answer from the terminal, this starting value is the decision: only the
    // "always" mode downloads, and no question is asked.
    bool download = mode == DRIVER_DOWNLOAD_ALWAYS;
    // userAgreed records a yes to the mismatch question, so that the user is not asked a second
    // time by the overwrite warning.
    bool goOn = true, userAgreed = false, terminalHasDrivers = false;
    int lastAnswer = IDYES;

    CString description;
    uint32_t version = 0, driverId = 0;
    // A failed call may have filled some of the values. Clearing them makes the driver look like a
    // missing one below, and the empty description selects the erase text.
    if (driver && !DriverSucceeded(driver->GetDriverInfo(description, version, driverId))) {
        description.Empty();
        version = driverId = 0;
    }
    const CString projectVersion = DriverVersionText(version);

    int count = 0;
    TerminalDriverRecord record1, record2;
    bool secondRead = false;
    TerminalDriverRecord held;
    if (QueryTerminalDrivers(message, count, record1, record2, secondRead)) {
        if (count == 0) {
            if (mode == DRIVER_DOWNLOAD_ALWAYS || mode == DRIVER_DOWNLOAD_AUTOMATIC) {
                download = true;
            } else {
                const int answer = AskDriverQuestion(NoDriverQuestion(), controller, MB_YESNOCANCEL | MB_ICONQUESTION);
                download = answer == IDYES;
                if (answer == IDCANCEL)
                    goOn = false;
            }
        } else {
            terminalHasDrivers = true;
            // Any controller number other than 2 is compared with the first record.
            held = controller == 2 ? record2 : record1;
            const CString heldVersion = DriverVersionText(held.Version());
            message->m_infoText = held.name + " " + heldVersion;
            message->Idle(1);
            if (!download) {
                if (mode == DRIVER_DOWNLOAD_ALWAYS || mode == DRIVER_DOWNLOAD_AUTOMATIC) {
                    // In automatic mode another id or an older version on the terminal leads to a
                    // download. With equal ids, 1.02 on the terminal and 1.03 in the project
                    // downloads; the other way round the terminal keeps its newer driver.
                    download = held.id != driverId || held.Version() < version;
                } else if (held.id != driverId) {
                    // The asking modes put the question only when the ids differ. An older version
                    // of the same driver stays without a word.
                    const CString question = held.name == kInvalidDriver
                                                 ? NoDriverQuestion()
                                                 : LoadResString(IDS_TERMINALS_DRIVER) + " " + message->m_infoText +
                                                       " " + LoadResString(IDS_DRIVER_MISMATCH) + "\n" +
                                                       LoadResString(IDS_DOWNLOAD_DRIVER);
                    const int answer = AskDriverQuestion(question, controller, MB_YESNOCANCEL | MB_ICONQUESTION);
                    download = userAgreed = answer == IDYES;
                    if (answer == IDCANCEL)
                        goOn = false;
                }
            }
        }
    }
    // This warning covers downloads that the mode decided alone, when a usable driver would be
    // lost.
    if (goOn && download && !userAgreed && terminalHasDrivers && held.name != kInvalidDriver) {
        const CString oldLine =
            "\n" + LoadResString(IDS_OLD_DRIVER) + ": " +
            (held.name.IsEmpty() ? LoadResString(IDS_NO_DRIVER) : held.name + " " + DriverVersionText(held.Version()));
        const CString text = description.IsEmpty()
                                 ? LoadResString(IDS_CONFIRM_DRIVER_ERASE) + oldLine
                                 : LoadResString(IDS_CONFIRM_DRIVER_OVERWRITE) + oldLine + "\n" +
                                       LoadResString(IDS_NEW_DRIVER) + ": " + description + " " + projectVersion;
        // No skips only the driver, while Cancel also cancels the whole transfer below.
        lastAnswer = AskDriverQuestion(text, controller, MB_YESNOCANCEL | MB_ICONWARNING);
        if (lastAnswer != IDYES)
            download = goOn = false;
    }
    if (!goOn && lastAnswer == IDCANCEL)
        CancelTransfer(message);
    message->m_infoText.Empty();
    return download ? 1 : 0;
}

// ----- the images

int DProject::DownloadDriver(TransferMessage* message, PLCDriver* driver, int selection)
{
    // Selection 1 sends the given driver to the first address and 2 to the second. Selection 0
    // sends it to the first and adds the project's second driver, if there is one.
    const bool twoDrivers = m_pTerminal && m_pTerminal->TakesTwoLoadableDrivers();
    bool dualMode = driver && driver->SupportsTerminal(kDriver1Family) == 1;
    bool ok = true;
    // Every failure leaves through here, so the transfer is marked as failed and no driver name
    // stays in the progress display.
    auto fail = [&] {
        MarkTransferFailed(message);
        message->m_infoText.Empty();
        return 0;
    };
    if (twoDrivers)
        SendDriverSlot(message, selection);

    uint32_t address = kDriver1Address;
    PLCDriver* second = nullptr;
    bool noDriver = false;
    switch (selection) {
    case 0:
        second = GetDriver(2);
        // Two drivers go out together only if each supports its own place in the pair.
        if (second && (!dualMode || second->SupportsTerminal(kDriver2Family) != 1))
            return fail();
        break;
    case 1:
        break;
    case 2:
        address = kDriver2Address;
        if (!driver) {
            // A missing second driver is announced with id 0, version "0.00" and size 0. In the
            // binary format no image frame follows, and the CRC to match is 0.
            noDriver = dualMode = true;
        } else if (driver->SupportsTerminal(kDriver2Family) != 1) {
            return fail();
        }
        break;
    default:
        return fail();
    }

    CString description;
    uint32_t version = 0, driverId = 0;
    if (!noDriver && (!driver || !DriverSucceeded(driver->GetDriverInfo(description, version, driverId))))
        return fail();
    message->m_state = TS_DRIVER_LOAD;

    ImageSource first{driver, ""}, secondImage{second, kDriver2Family};
    // A terminal outside the K-series gets the image for its own family. Without a terminal the
    // family stays empty, which means the plain binary.
    if (!m_pTerminal || m_pTerminal->GetDriverFamily() != kKSeriesFamily)
        first.family = m_pTerminal ? m_pTerminal->GetDriverFamily() : CString();
    else if (twoDrivers && dualMode)
        first.family = selection == 2 ? kDriver2Family : kDriver1Family;
    const int32_t firstSize = noDriver ? 0 : first.Size();
    // This must come before the image buffer is created: a negative size would turn into a huge
    // unsigned one.
    if (firstSize < 0)
        return fail();
    if (firstSize == 0 && !noDriver)
        return fail(); // an existing driver without an image: nothing could go out

    message->BeginMessage(TC_DL_DRIVER);
    message->WriteULong(driverId);
    message->WriteString(description.c_str());
    message->WriteString(DriverVersionText(version).c_str());
    message->WriteULong(uint32_t(firstSize));
    message->WriteLong(0);
    message->WriteString(CFormat("%x", address).c_str());
    message->BuildFrame();
    // An acknowledged frame is not enough; the terminal must also answer with TC_ACK before image
    // data goes out.
    if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().GetCommand() != TC_ACK)
        return fail();

    std::vector<uint8_t> image(static_cast<size_t>(firstSize));
    if (!noDriver && !first.Fetch(image))
        return fail();
    message->m_infoText = description + " " + DriverVersionText(version);

    const int format = m_pTerminal ? m_pTerminal->GetDriverImageFormat() : 0;
    if (format == 0) {
        // One CRC runs over both images without a restart, because the terminal is asked only
        // once, after the last one.
        uint16_t crc = 0;
        ok = SendBinaryImage(message, image, address, crc);
        if (ok && second) {
            CString secondDescription;
            uint32_t secondVersion = 0, secondId = 0;
            const int32_t secondSize = secondImage.Size();
            ok = DriverSucceeded(second->GetDriverInfo(secondDescription, secondVersion, secondId)) && secondSize >= 0;
            if (ok) {
                message->m_infoText = secondDescription + " " + DriverVersionText(secondVersion, false);
                std::vector<uint8_t> secondBytes(static_cast<size_t>(secondSize));
                // The progress starts again for the second image.
                message->m_subPercent = 0;
                ok = secondImage.Fetch(secondBytes) && SendBinaryImage(message, secondBytes, kDriver2Address, crc);
            }
        }
        if (ok) {
            uint16_t terminalCrc = 0;
            // In a transfer file nobody answers with a CRC: as every other
            // reply there, it counts as the right one.
            ok = message->WriteBinaryFrame(kEndAddress, 0, nullptr, message->GetTimeout()) == TR_ACK &&
                 message->KeepGoing() &&
                 (message->IsFileMode() || (ReadTerminalCrc(message, terminalCrc) && terminalCrc == crc));
        }
    } else if (format == 1) {
        // The text format carries its check in its own trailer, so neither an end frame nor a CRC
        // reply follows.
        ok = SendTextImage(message, image);
    }
    if (!ok)
        return fail();
    message->m_infoText.Empty();
    return 1;
}

// ----- the old controller selection

LegacyDriverScope::LegacyDriverScope(DProject* project) : m_project(project)
{
    Terminal* terminal = project->GetTerminal();
    // Each early return leaves m_active unset, so the destructor then changes nothing.
    if (!terminal || terminal->SupportsDriverDownload())
        return;
    int terminalId = 0;
    DriverSelection selection;
    project->GetDriverSelection(terminalId, selection, 1);
    const int legacyId = selection.GetLegacyModelId();
    if ((legacyId != 36 && legacyId != 37) || selection.IsLegacyC24())
        return;
    std::unique_ptr<PLCDriver> temporary = OpenLegacyDriverById(legacyId, selection.GetLegacyModelVariant(), 0,
                                                                selection.IsLegacyProfibus(), terminal->GetModelId());
    if (!temporary)
        return;
    // The project takes over the temporary driver, and this scope keeps the replaced one until the
    // destructor puts it back.
    m_previous = project->SetDriver(temporary.release(), 0, 1);
    m_active = true;
    // The replaced driver must be set for the conversion before the fields are validated against
    // the new one.
    SetConversionDriver(m_previous);
    project->ValidateIOFields();
}

// Undoes the exchange in the same order, with the roles of the two drivers swapped, and validates
// the fields again.
LegacyDriverScope::~LegacyDriverScope()
{
    if (!m_active)
        return;
    PLCDriver* held = m_project->SetDriver(m_previous, 0, 1);
    SetConversionDriver(held);
    m_project->ValidateIOFields();
    // The conversion must let go of the temporary driver before it is deleted, or it would keep a
    // dangling pointer.
    SetConversionDriver(nullptr);
    // The comparison prevents deleting the driver that the project has just been given back.
    if (held != m_previous)
        delete held;
}
