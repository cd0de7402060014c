#include "encoders/TOSetup.h"

#include "docmodel/DDataField.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "encoders/TOSetupOnline.h"
#include "platform/base/CLocale.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupOnline.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstring>

namespace {

// Installs the driver a received code names for controller 1, when it is
// another driver than the current one and it is installed for the
// terminal; otherwise the project keeps its driver.
void InstallDriverOfCode(int code)
{
    DProject* project = GetProject();
    if (!project || code == 0)
        return;
    int terminalId = 0;
    DriverSelection current;
    project->GetDriverSelection(terminalId, current, 1);
    if (DriverKind(current) == code)
        return;
    DriverSelection named;
    DriverNames(code, named);
    // Codes without a driver of their own fall back to a selection of
    // another code: they name no driver.
    if (DriverKind(named) != code)
        return;
    std::unique_ptr<PLCDriver> driver = OpenSelectedDriver(named, terminalId);
    if (driver)
        project->SetDriver(driver.release(), 1, 1);
}

} // namespace

// ----- value codes

CString ClockSourceText(int useTermClock, int secondController)
{
    if (useTermClock == 0)
        return "M";
    return secondController && useTermClock == 2 ? "2" : "P";
}

int ClockSourceFromText(const char* text, int secondController)
{
    const CString source = text ? text : "";
    if (source == "P")
        return 1;
    return secondController && source == "2" ? 2 : 0;
}

int GrOrientationCode(int orientation) { return orientation - 1; }

int GrOrientationFromCode(int code) { return code + 1; }

// ----- the fields of a record

void SetupRecordFields::Put(const char* text)
{
    if (m_ok && !m_message->WriteString(text))
        m_ok = false;
}

bool SetupRecordFields::Take(CString* text)
{
    CString read;
    if (!m_message->ReadString(read))
        return false;
    if (text)
        *text = read;
    return true;
}

void SetupRecordFields::Missing()
{
    if (m_writing)
        Put("");
    else
        Take(nullptr);
}

void SetupRecordFields::Constant(const char* text)
{
    if (m_writing)
        Put(text);
    else
        Take(nullptr);
}

void SetupRecordFields::YesNo(DBoolean* flag)
{
    if (!flag) {
        Missing();
    } else if (m_writing) {
        Put(YesNoText(*flag));
    } else {
        CString text;
        if (Take(&text))
            flag->SetValue(IsYesText(text));
    }
}

void SetupRecordFields::DriverCode()
{
    if (m_writing) {
        int terminalId = 0;
        DriverSelection selection;
        if (DProject* project = GetProject())
            project->GetDriverSelection(terminalId, selection, 1);
        if (m_ok && !m_message->WriteInt(DriverKind(selection)))
            m_ok = false;
        return;
    }
    uint32_t code = 0;
    if (m_message->ReadUInt(code) && !m_message->LastFieldEmpty())
        InstallDriverOfCode(int(code));
}

// ----- TOSetup

int TOSetup::Write(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetup*>(object);
    if (!message || !setup)
        return 0;
    message->m_state = kSetupTransferState;
    message->BeginMessage(GetMessageType());
    // A record cut short would be taken by the terminal as the whole
    // setup: it is not sent at all.
    if (!EncodeFields(message, setup)) {
        message->m_state = TS_ERROR;
        return 0;
    }
    message->BuildFrame();
    if (message->SendAndWait() != TR_ACK || message->ReceivedFrame().GetCommand() != TC_ACK) {
        message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
        return 0;
    }
    // The second copy is a courtesy to the terminal; its outcome does not
    // matter.
    if (!SendsOnce())
        message->SendAndWait();
    message->m_bytesSent += uint32_t(setup->GetSize());
    return 1;
}

int TOSetup::Read(TransferMessage* message, DBase* object)
{
    auto* setup = dynamic_cast<DSetup*>(object);
    if (!message || !setup)
        return 0;
    message->m_state = kSetupTransferState;
    if (!DecodeFields(message, setup))
        return 0;
    message->m_bytesSent += uint32_t(GetSize(setup));
    return 1;
}

int TOSetup::EncodeFields(TransferMessage* message, DSetup* setup)
{
    SetupRecordFields fields(message, true);
    Fields(fields, setup);
    return fields.AllWritten() ? 1 : 0;
}

int TOSetup::DecodeFields(TransferMessage* message, DSetup* setup)
{
    SetupRecordFields fields(message, false);
    Fields(fields, setup);
    return 1;
}

CString TOSetup::BaudToText(unsigned long rate)
{
    return rate > 115199ul ? CString("115") : CString(CFormat("%lu", rate));
}

unsigned long TOSetup::BaudFromText(unsigned long number) { return number == 115 ? 115200ul : number; }

int TOSetup::HasOnlineLEDs()
{
    Terminal* terminal = GetTerminal();
    auto* online = terminal ? dynamic_cast<TOSetupOnline*>(terminal->GetSetupOnlineEncoder()) : nullptr;
    return online && online->IsLEDsApplicable() ? 1 : 0;
}

void TOSetup::Fields(SetupRecordFields& fields, DSetup* setup) { BaseFields(fields, setup, BaseLayout{}); }

// The settings objects without a class in the program yet travel empty:
// the system signals, country, clock, terminal options, alarm setup, the
// printer and its port, the controller and network ports, the index
// registers, the disk and the printer setup.
void TOSetup::BaseFields(SetupRecordFields& f, DSetup* setup, const BaseLayout& layout)
{
    auto* online = setup->GetMemberAs<DSetupOnline>(DSetup::ONLINE);
    auto printerOr = [&](const char* constant) { layout.printerAndAlarm ? f.Missing() : f.Constant(constant); };

    f.Missing();    // 1 IODisplay
    printerOr("");  // 2 IOPrinter
    f.Missing();    // 3 language
    f.Missing();    // 4 character set
    f.Missing();    // 5 date format
    f.Missing();    // 6 time format
    printerOr("0"); // 7 printer port baud rate
    printerOr("0"); // 8 printer port parity
    printerOr("0"); // 9 printer port stop bits
    printerOr("0"); // 10 printer port data bits
    f.YesNo(online ? &online->m_OnlineTimeCh : nullptr);
    if (layout.printerAndAlarm) {
        f.YesNo(online ? &online->m_OnlineFKeys : nullptr);
        f.YesNo(online ? &online->m_OnlineObjects : nullptr);
    } else {
        f.Constant("N");
        f.Constant("N");
    }
    if (layout.leds && HasOnlineLEDs())
        f.YesNo(online ? &online->m_OnlineLEDs : nullptr);
    f.Missing();    // 14 clock source
    f.Missing();    // 15 dump to device
    f.Missing();    // 16 IODump
    f.Missing();    // 17 dump interval
    f.Missing();    // 18 beep
    f.Missing();    // 19 key repeat
    f.Missing();    // 20 luminance
    f.Missing();    // 21 speed
    printerOr("");  // 22 alarm IOActive
    printerOr("");  // 23 alarm IOUnAck
    printerOr("");  // 24 alarm symbol
    printerOr("0"); // 25 alarm list length
    f.Missing();    // 26 controller port baud rate
    f.Missing();    // 27 controller port parity
    f.Missing();    // 28 controller port stop bits
    f.Missing();    // 29 controller port data bits
    f.Missing();    // 30 controller port station
    f.DriverCode(); // 31
    printerOr("0"); // 32 printer new line
    printerOr("0"); // 33 printer page length
    f.Missing();    // 34 commands
}

void TOSetup::NetworkFields(SetupRecordFields& f, DSetup* /*setup*/, bool vfLum)
{
    f.Missing(); // 35 network port baud rate
    f.Missing(); // 36 network port parity
    f.Missing(); // 37 network port stop bits
    f.Missing(); // 38 network port data bits
    f.Missing(); // 39 network port station
    f.Missing(); // 40 network port port
    f.Missing(); // 41 controller port port
    f.Missing(); // 42 printer port port
    f.Missing(); // 43 printer handshake
    f.Missing(); // 44 IONewDisplay
    f.Missing(); // 45 IOBeep
    f.Missing(); // 46 index register 1
    f.Missing(); // 47 index register 2
    f.Missing(); // 48 index register 3
    if (vfLum)
        f.Missing(); // 49 IOVFLum
    f.Missing();     // 50 IONoProtCtrl
    f.Missing();     // 51 printer port station
}

// ----- the VOX variants

void TOSetup_50_3::Fields(SetupRecordFields& fields, DSetup* setup)
{
    BaseFields(fields, setup, BaseLayout{});
    NetworkFields(fields, setup, true);
}

int TOSetup_90::GetSize(const DBase* object)
{
    const auto* setup = dynamic_cast<const DSetup*>(object);
    Terminal* terminal = GetTerminal();
    DBase* buffer = setup ? setup->GetMember(DSetup::DATA_BUFFER) : nullptr;
    TObject* encoder = terminal ? terminal->GetSetupDataBuffertEncoder() : nullptr;
    return buffer && encoder ? encoder->GetSize(buffer) : 0;
}

void TOSetup_90::Fields(SetupRecordFields& f, DSetup* setup)
{
    BaseFields(f, setup, BaseLayout{});
    NetworkFields(f, setup, false);
    f.Missing(); // IOReverse
    f.Missing(); // IOBacklight
    f.Missing(); // reverse screen
    f.Missing(); // screen saver time
}

void TOSetup_90_110::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_90::Fields(f, setup);
    f.Missing(); // alarm IOListClear
    f.Missing(); // alarm ListClearReset
    f.Missing(); // IOCursorCtrl
    f.Missing(); // disk size
    f.Missing(); // disk extension
    f.Missing(); // disk separator
    f.Missing(); // printer graphics size
    f.Missing(); // printer graphics orientation
}

void TOSetup_10::Fields(SetupRecordFields& fields, DSetup* setup)
{
    BaseLayout layout;
    layout.leds = false;
    layout.printerAndAlarm = false;
    BaseFields(fields, setup, layout);
}
