#include "project/TransferFile.h"

#include "docmodel/EditionTexts.h"
#include "drivers/PLCDriver.h"
#include "platform/base/CLocale.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPort.h"
#include "project/ShellServices.h"
#include "terminals/Terminal.h"
#include "transfer/FileTransfer.h"
#include "transfer/TransferMessage.h"
#include "transfer/TransferOptions.h"

#include "strings/transfer.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
// The brand text that heads the registry key.
constexpr int kRegistryBrand = 18;
// The rate the highest-rate section asks the transfer-port settings for.
constexpr unsigned long kHighestRate = 57600;

void WriteText(CFile& file, const CString& text)
{
    if (!text.IsEmpty())
        file.Write(text.c_str(), unsigned(text.GetLength()));
}

// A header section: STX, the name in brackets, the content, ETX. A stream
// section is its tag alone (empty content), the stream following the ETX.
void WriteSection(CFile& file, const char* name, const CString& content = CString())
{
    CString text(kSTX);
    text += "[";
    text += name;
    text += "]";
    text += content;
    text += kETX;
    WriteText(file, text);
}

// The driver's identification: id, description and the three version
// bytes from the highest, each on a line of its own.
CString DriverIdentification(PLCDriver* driver)
{
    CString description;
    uint32_t version = 0, driverId = 0;
    if (!driver || int16_t(driver->GetDriverInfo(description, version, driverId)) <= 0)
        return CString();
    return CFormat("%u\n%s\n%u\n%u\n%u\n", driverId, description.c_str(), (version >> 16) & 0xFF, (version >> 8) & 0xFF,
                   version & 0xFF);
}

// The highest rate the transfer-port settings allow: theirs, asked for
// 57600 and made valid.
CString HighestBaudRate()
{
    DZPPort port;
    if (DMain* main = GetMain())
        port.CopyFrom(&main->GetTransferPort());
    port.m_Baudrate.SetValue(kHighestRate);
    port.m_Baudrate.MakeValid();
    CString text;
    port.m_Baudrate.ToString(text);
    return text;
}

// Runs one download walk into the file behind its tag: the message writes
// into the file through a file link, which puts the stream into the file
// when the walk went through. A cancel in the progress dialog comes back
// as the exception it was.
bool WriteStream(CFile& file, const char* tag, TransferMessage& message, const std::function<int()>& walk)
{
    WriteSection(file, tag);
    message.OpenFile(file);
    auto* link = dynamic_cast<CFileTransfer*>(message.GetLink());
    const bool done = walk() != 0;
    if (std::exception_ptr cancel = link ? link->TakeCancel() : nullptr)
        std::rethrow_exception(cancel);
    if (done && link)
        link->Close();
    message.CloseLink();
    return done;
}

} // namespace

CString ProposeTransferFileName(const char* projectPath)
{
    CString path = projectPath ? projectPath : "";
    const int length = path.GetLength();
    if (length >= 4 && path[length - 4] == '.')
        return path.Left(length - 4) + ".dat";
    return path;
}

TransferOptions TransferFileOptions()
{
    TransferOptions options;
    options.blocks = BLOCKS_ALL;
    options.runTransferSwitching = 0;
    options.alarms = 1;
    options.symbols = 1;
    options.deleteRecipeData = 0;
    options.deleteTrendData = 0;
    options.completeProject = 1;
    options.messageLibrary = 1;
    options.setup = 1;
    options.timeChannels = 1;
    options.functionKeys = 1;
    options.leds = 1;
    options.passwords = 1;
    options.checkTerminalVersion = 0;
    options.driverDownload = DRIVER_DOWNLOAD_NEVER;
    options.setTerminalClock = 1;
    options.macros = 1;
    options.dataExchange = 1;
    options.dataLoggers = 1;
    return options;
}

int WriteTransferFile(DProject& project, const char* path, int* state)
{
    if (state)
        *state = TS_IDLE;
    // The drivers and the parts write through the current project.
    CurrentScope current(SetCurrentProject, &project);
    Terminal* terminal = project.GetTerminal();
    PLCDriver* driver1 = project.GetDriver(1);
    const bool withDrivers = terminal && terminal->SupportsDriverDownload() && driver1;
    PLCDriver* driver2 = withDrivers ? project.GetDriver(2) : nullptr;

    uint64_t expected = uint64_t(std::max(0, project.GetSize()));
    for (PLCDriver* driver : {driver1, driver2})
        if (withDrivers && driver)
            expected += uint64_t(std::max(0, int(driver->GetDriverBinarySize())));
    ShellProgress progress(LoadResString(IDS_EXPORTING_TRANSFER_FILE).c_str(), expected, true);

    // The file replaces the target when it is closed, and only then; until
    // that every failure leaves the target as it was.
    CFile file;
    CFileException error;
    // The file carries the project's passwords: with one set it is for its
    // owner's eyes only.
    const unsigned ownerOnly = project.HoldsSecret() ? unsigned(CFile::modeOwnerOnly) : 0u;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | ownerOnly, &error))
        throw error;
    WriteSection(file, "FILEVERSION", "1");
    WriteSection(file, "BREAKBAUDRATE", CFormat("%u", unsigned(terminal ? terminal->GetDefaultBaudRate() : 0)));
    WriteSection(file, "HIGESTBAUDRATE", HighestBaudRate());
    WriteSection(file, "TERMINALVERSION", terminal ? terminal->GetVersionText() : CString());
    WriteSection(file, "REGISTRYKEY", GetBrandString(kRegistryBrand) + "\\" + GetProfileCompany());

    std::unique_ptr<TransferMessage> message = terminal ? terminal->CreateTransferMessage() : nullptr;
    if (!message) {
        file.Abort();
        MessageBoxWithCaption(LoadResString(IDS_FAILED_TO_ALLOCATE_MEMORY).c_str(), LoadResString(IDS_TRANSFER).c_str(),
                              MB_OK | MB_ICONWARNING);
        return 0;
    }
    message->ResetCounters();
    auto failed = [&] {
        if (state)
            *state = message->m_state;
        file.Abort();
        return 0;
    };

    if (withDrivers) {
        WriteSection(file, "DRIVER1PATH", driver1->GetPath());
        WriteSection(file, "DRIVER1IDENTIFICATION", DriverIdentification(driver1));
        WriteSection(file, "DRIVER2PATH", driver2 ? driver2->GetPath() : CString());
        WriteSection(file, "DRIVER2IDENTIFICATION", DriverIdentification(driver2));
        if (!WriteStream(file, "DRIVER1DATA", *message,
                         [&] { return project.DownloadDriver(message.get(), driver1, 1); }))
            return failed();
        if (driver2 && !WriteStream(file, "DRIVER2DATA", *message,
                                    [&] { return project.DownloadDriver(message.get(), driver2, 2); }))
            return failed();
    }
    const TransferOptions options = TransferFileOptions();
    // Any state outside a running transfer lets the walk start.
    message->m_state = TS_READY;
    if (!WriteStream(file, "PROJECTDATA", *message, [&] { return project.Send(message.get(), options); }))
        return failed();
    if (state)
        *state = message->m_state;
    file.Close();
    return 1;
}
