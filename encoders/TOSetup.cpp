/*
 * Sends the terminal setup as one message and reads a received one back. WriteObject hands
 * SendWholeRecord a callback that runs EncodeFields, ReadObject runs DecodeFields, and both end in
 * the virtual Fields, which walks the settings in record order over a SetupRecordFields. That
 * walker holds the direction, the field count and the first field that did not fit, so a layout
 * needs no error checks of its own. Options such as stored address texts must be set on the walker
 * before Fields starts. When a record is too long, the same walk is repeated on a scratch message
 * to find the setting to name.
 */
#include "encoders/TOSetup.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/PLCDriver.h"
#include "encoders/AcknowledgedRecord.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/SetupRecordParts.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupOnline.h"
#include "encoders/TOSetupUI.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "project/DSetupDisk.h"
#include "project/DSetupIndex.h"
#include "project/DSetupOnline.h"
#include "project/DSetupSystemSignals.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "strings/project.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstring>
#include <memory>

// Emits the members of TOSetup's base template in this translation unit, where DSetup is a
// complete type; the header just forward-declares it.
template class RecordOf<DSetup, TOSetupObject>;

using setuprec::characterSetOf;
using setuprec::clockSourceOf;
using setuprec::fieldOf;
using setuprec::languageOf;
using setuprec::numberOf;
using setuprec::RecordParts;
using setuprec::symbolOf;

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
    // Fills in the terminal id as well as the current selection; OpenSelectedDriver below needs
    // that id, so this call has to come first.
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
    // release() gives up ownership, so from here on the driver belongs to the project. When no
    // driver could be opened, SetDriver is not reached and the current one stays.
    if (driver)
        project->SetDriver(driver.release(), 1, 1);
}

} // namespace

// ----- value codes

CString ClockSourceText(int useTermClock, int secondController)
{
    if (useTermClock == 0)
        return "M";
    // Source 2 gives "2" with a second controller and "P" without one. In the second case it reads
    // back as 1, so the stored value does not survive the round trip.
    return secondController && useTermClock == 2 ? "2" : "P";
}

int ClockSourceFromText(const char* text, int secondController)
{
    const CString source = text ? text : "";
    if (source == "P")
        return 1;
    // Whatever is not matched becomes 0, the terminal's clock: "M", an empty or null text, and
    // also "2" on a model without a second controller.
    return secondController && source == "2" ? 2 : 0;
}

// Stored 1 travels as 0 and stored 2 as 1. GrOrientationFromCode must stay the exact inverse, and
// neither of them checks the range.
int GrOrientationCode(int orientation) { return orientation - 1; }

int GrOrientationFromCode(int code) { return code + 1; }

// ----- the fields of a record

void SetupRecordFields::Appended(bool fitted)
{
    ++m_fields;
    // The count goes on after a failure, but the place and name are taken once. If the third field
    // is the first that does not fit, m_leftOverAt stays 3 however many fields follow.
    if (m_ok && !fitted) {
        m_ok = false;
        m_leftOverAt = m_fields;
        m_leftOverName = m_named ? m_named->GetKeyword() : "";
    }
    // A name holds for one field. Without this reset, a later field that sets no name would be
    // reported under the keyword of an earlier setting.
    m_named = nullptr;
}

// Once a field has failed, the short circuit leaves the message alone and passes true, so a
// shorter field later on cannot slip in behind the gap.
void SetupRecordFields::Put(const char* text) { Appended(!m_ok || m_message->WriteString(text)); }

bool SetupRecordFields::Take(CString* text)
{
    CString read;
    if (!m_message->ReadString(read))
        return false;
    // The field is already consumed when this answers false, so the caller keeps its setting and
    // the next read still starts at the right field.
    if (m_keepEmpty && m_message->LastFieldEmpty())
        return false;
    if (text)
        *text = read;
    return true;
}

void SetupRecordFields::Missing()
{
    // Both directions must use up exactly one field here; otherwise all later values would shift
    // into the wrong settings.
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
        // The name has to be set before the field is put, because Appended uses it and then clears
        // it.
        Name(flag);
        Put(YesNoText(*flag));
    } else {
        CString text;
        if (Take(&text))
            flag->SetValue(IsYesText(text));
    }
}

void SetupRecordFields::Number(int value, const std::function<void(int)>& store, bool isUnsigned)
{
    // Value works on the local copy and answers false when writing or when no number arrived, so
    // store runs just for a number that was really read.
    if (Value(value, isUnsigned) && !m_writing)
        store(value);
}

bool SetupRecordFields::Value(int& number, bool isUnsigned)
{
    if (m_writing) {
        // The signedness matters for the text sent: -1 goes out as 4294967295 when isUnsigned is
        // set and as a negative number otherwise.
        Appended(!m_ok || (isUnsigned ? m_message->WriteUInt(uint32_t(number)) : m_message->WriteInt(number)));
        return false;
    }
    uint32_t read = 0;
    if (!TakeNumber(read))
        return false;
    // Reading always goes through an unsigned number. The cast brings 4294967295 back as -1, which
    // matches the unsigned form written above.
    number = int(read);
    return true;
}

bool SetupRecordFields::Value(CString& text)
{
    if (m_writing) {
        Put(text.c_str());
        return false;
    }
    return Take(&text);
}

bool SetupRecordFields::TakeNumber(uint32_t& value)
{
    // False means that the caller must leave its setting alone: either no number could be read, or
    // the field was empty and empty fields are kept. An empty field otherwise counts as a real 0.
    if (!m_message->ReadUInt(value))
        return false;
    if (m_message->LastFieldEmpty()) {
        if (m_keepEmpty)
            return false;
        value = 0;
    }
    return true;
}

void SetupRecordFields::Real(DDouble* value)
{
    if (!value) {
        Missing();
    } else if (m_writing) {
        Name(value);
        Appended(!m_ok || m_message->WriteDouble(value->GetValue()));
    } else {
        double read = 0;
        // An empty field that is not kept stores whatever ReadDouble left in the variable, which
        // started at 0.
        if (m_message->ReadDouble(read) && !(m_keepEmpty && m_message->LastFieldEmpty()))
            value->SetValue(read);
    }
}

void SetupRecordFields::Baud(DUnsignedLong* rate)
{
    if (!rate) {
        Missing();
    } else if (m_writing) {
        Name(rate);
        Put(BaudRateText(rate->GetValue()).c_str());
    } else {
        uint32_t number = 0;
        // An empty field comes through as 0 and is still converted and stored, unless empty fields
        // are kept.
        if (TakeNumber(number))
            rate->SetValue(BaudRateFromNumber(number));
    }
}

void SetupRecordFields::Record(const std::function<int(TransferMessage*)>& write,
                               const std::function<void(TransferMessage*)>& read)
{
    // The other encoder reads straight from the message, so m_keepEmpty does not reach it and it
    // must handle empty fields itself. In writing, its whole output counts as one field, however
    // many it appends, and so do the places reported after it.
    if (!m_writing)
        read(m_message);
    else
        Appended(!m_ok || write(m_message));
}

void SetupRecordFields::IOAddress(DIOValue* io)
{
    if (!io) {
        Missing();
    } else if (m_writing) {
        Name(io);
        CString text;
        // The same switch decides the form in both directions. If it were set for writing alone,
        // the reader would translate an address that was never put into record form.
        if (m_storedAddresses)
            io->GetText(text);
        else
            text = IOAddressToText(*io);
        Put(text.c_str());
    } else {
        CString text;
        if (Take(&text)) {
            CString ignored;
            // An empty text is assigned as it is, without TextToIOAddress, and that is how an
            // address gets cleared.
            if (m_storedAddresses || text.IsEmpty())
                io->AssignText(ignored, text.c_str());
            else
                io->AssignText(ignored, TextToIOAddress(text.c_str()).c_str());
        }
    }
}

void SetupRecordFields::Text(DString* text, bool oem)
{
    if (!text) {
        Missing();
    } else if (m_writing) {
        Name(text);
        // The OEM conversion here and the one in the reading branch are a pair; both depend on the
        // same oem argument, which the layout passes once for both directions.
        Put(oem ? AnsiToOem(text->GetString().view()).c_str() : text->GetString().c_str());
    } else {
        CString read;
        if (Take(&read))
            text->SetText(oem ? OemToAnsi(read.view()).c_str() : read.c_str());
    }
}

void SetupRecordFields::DriverCode(int offset)
{
    if (m_writing) {
        int terminalId = 0;
        DriverSelection selection;
        // Without a project the selection keeps its initial state and its code is still written,
        // so the field never drops out of the record. No name is set, so an overflow here is
        // reported by position.
        if (DProject* project = GetProject())
            project->GetDriverSelection(terminalId, selection, 1);
        Appended(!m_ok || m_message->WriteInt(DriverKind(selection) + offset));
        return;
    }
    int code = 0;
    // With offset 100, driver code 5 travels as 105 and comes back as 5. A received value equal to
    // the offset becomes 0, which InstallDriverOfCode ignores.
    if (KeepingReader(m_message).Number(code))
        InstallDriverOfCode(code - offset);
}

// ----- TOSetup

int TOSetup::WriteObject(TransferMessage* message, DSetup& setup)
{
    const auto whole = [&] {
        // A failed encoding leaves its explanation in m_infoText. TooLongForOneFrame walks the
        // record again on a message of its own, so the half-filled one is not used for the
        // diagnosis.
        if (EncodeFields(message, &setup))
            return true;
        message->m_infoText = TooLongForOneFrame(&setup);
        return false;
    };
    if (!SendWholeRecord(message, kSetupTransferState, GetMessageType(), whole))
        return 0;
    // The second copy is a courtesy to the terminal; its outcome does not
    // matter.
    if (!SendsOnce())
        message->SendAndWait();
    // The size is added once, even when the record went out twice, and not at all when the first
    // sending failed.
    message->m_bytesSent += uint32_t(setup.GetSize());
    return 1;
}

int TOSetup::ReadObject(TransferMessage* message, DSetup& setup)
{
    message->m_state = kSetupTransferState;
    // DecodeFields answers 1 in this class, but it is virtual: an override that answers 0 fails
    // the read before any progress is counted.
    if (!DecodeFields(message, &setup))
        return 0;
    message->m_bytesSent += uint32_t(GetSize(&setup));
    return 1;
}

int TOSetup::EncodeFields(TransferMessage* message, DSetup* setup)
{
    SetupRecordFields fields(message, true);
    if (SendsStoredAddressTexts())
        fields.UseStoredAddressTexts();
    // The walk runs to its end even after a field did not fit; the outcome is known just from
    // AllWritten afterwards.
    Fields(fields, setup);
    return fields.AllWritten() ? 1 : 0;
}

int TOSetup::FitsOneFrame(DSetup* setup, CString& keyword, int& position)
{
    keyword.Empty();
    position = 0;
    Terminal* terminal = GetTerminal();
    std::unique_ptr<TransferMessage> message = terminal ? terminal->CreateTransferMessage() : nullptr;
    // With no setup, terminal or message there is nothing to measure. The answer is then 1, with
    // an empty keyword and position 0, the same as for a record that fits.
    if (!setup || !message)
        return 1;
    // A trial run: the message is filled like the real one, with the same type, address form and
    // layout, but is never sent. Any change to how EncodeFields prepares the walk has to be made
    // here too, or the two could disagree.
    message->BeginMessage(GetMessageType());
    SetupRecordFields fields(message.get(), true);
    if (SendsStoredAddressTexts())
        fields.UseStoredAddressTexts();
    Fields(fields, setup);
    if (fields.AllWritten())
        return 1;
    keyword = fields.FirstLeftOverName();
    position = fields.FirstLeftOver();
    return 0;
}

CString TOSetup::TooLongForOneFrame(DSetup* setup)
{
    CString keyword;
    int position = 0;
    if (FitsOneFrame(setup, keyword, position))
        return CString();
    CString field = keyword;
    // Fields without a name are told by number. The driver code, for example, is field 31 of the
    // base layout, or 32 when the LEDs flag is sent before it.
    if (field.IsEmpty())
        field.Format(LoadResString(IDS_SETUP_RECORD_FIELD).c_str(), position);
    CString text;
    text.Format(LoadResString(IDS_SETUP_TOO_LONG_FOR_FRAME).c_str(), field.c_str());
    return text;
}

int TOSetup::DecodeFields(TransferMessage* message, DSetup* setup)
{
    SetupRecordFields fields(message, false);
    if (KeepsEmptyFields())
        fields.KeepEmptyFields();
    if (SendsStoredAddressTexts())
        fields.UseStoredAddressTexts();
    Fields(fields, setup);
    // The answer does not depend on what arrived; a field that could not be read is not reported
    // here.
    return 1;
}

CString TOSetup::BaudToText(unsigned long rate) { return BaudRateText(rate); }

unsigned long TOSetup::BaudFromText(unsigned long number) { return BaudRateFromNumber(number); }

int TOSetup::HasOnlineLEDs()
{
    Terminal* terminal = GetTerminal();
    auto* online = terminal ? CachedCast<TOSetupOnline>(terminal->GetSetupOnlineEncoder()) : nullptr;
    // The answer comes from the terminal's online encoder and not from the setup, so writing and
    // reading for the same terminal agree on whether the extra field exists.
    return online && online->IsLEDsApplicable() ? 1 : 0;
}

void TOSetup::Fields(SetupRecordFields& fields, DSetup* setup) { BaseFields(fields, setup, BaseLayout{}); }

// The line settings of the printer, controller and network ports and the
// printer's settings are not filled from the setup: their fields travel
// empty.
void TOSetup::BaseFields(SetupRecordFields& f, DSetup* setup, const BaseLayout& layout)
{
    const RecordParts p(setup);
    DSetupOnline* online = p.online;
    // One place is taken either way: an empty field on models with a printer, the given constant
    // on the others.
    auto printerOr = [&](const char* constant) { layout.printerAndAlarm ? f.Missing() : f.Constant(constant); };

    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IODisplay)); // 1
    if (layout.printerAndAlarm)
        f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOPrinter)); // 2
    else
        f.Constant("");
    languageOf(f, p);                                     // 3
    characterSetOf(f, p);                                 // 4
    f.Text(fieldOf(p.clock, &DSetupClock::m_DateFormat)); // 5
    f.Text(fieldOf(p.clock, &DSetupClock::m_TimeFormat)); // 6
    printerOr("0");                                       // 7 printer port baud rate
    printerOr("0");                                       // 8 printer port parity
    printerOr("0");                                       // 9 printer port stop bits
    printerOr("0");                                       // 10 printer port data bits
    // Without online options the null pointer makes YesNo treat the field as missing, so it still
    // takes its place.
    f.YesNo(online ? &online->m_OnlineTimeCh : nullptr);
    if (layout.printerAndAlarm) {
        f.YesNo(online ? &online->m_OnlineFKeys : nullptr);
        f.YesNo(online ? &online->m_OnlineObjects : nullptr);
    } else {
        f.Constant("N");
        f.Constant("N");
    }
    // Where the flag is absent nothing is sent for it, not even an empty field. Where it is
    // present, the numbers noted below are one too low: the clock source is then field 15.
    if (layout.leds && HasOnlineLEDs())
        f.YesNo(online ? &online->m_OnlineLEDs : nullptr);
    clockSourceOf(f, p);                                     // 14
    f.YesNo(fieldOf(p.clock, &DSetupClock::m_DumpToDevice)); // 15
    f.IOAddress(fieldOf(p.clock, &DSetupClock::m_IODump));   // 16
    numberOf(f, fieldOf(p.clock, &DSetupClock::m_Interval)); // 17
    f.YesNo(fieldOf(p.ui, &DSetupUI::m_Beep));               // 18
    f.YesNo(fieldOf(p.ui, &DSetupUI::m_Repeat));             // 19
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_Luminance));      // 20
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_Speed));          // 21
    if (layout.printerAndAlarm) {
        f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOActive));   // 22
        f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOUnAck));    // 23
        symbolOf(f, p);                                            // 24
        numberOf(f, fieldOf(p.alarm, &DSetupAlarm::m_ListLength)); // 25
    } else {
        // Four constants stand in for the four alarm settings, so the controller port fields still
        // start at position 26.
        f.Constant("");
        f.Constant("");
        f.Constant("");
        f.Constant("0");
    }
    f.Missing();                                                        // 26 controller port baud rate
    f.Missing();                                                        // 27 controller port parity
    f.Missing();                                                        // 28 controller port stop bits
    f.Missing();                                                        // 29 controller port data bits
    f.Missing();                                                        // 30 controller port station
    // On reading, this can put another driver into the project in the middle of the walk. The
    // addresses at 1, 2, 16, 22 and 23 are stored before that, those of NetworkFields after it.
    f.DriverCode();                                                     // 31
    printerOr("0");                                                     // 32 printer new line
    printerOr("0");                                                     // 33 printer page length
    f.Text(fieldOf(p.signals, &DSetupSystemSignals::m_Commands), true); // 34
}

void TOSetup::NetworkFields(SetupRecordFields& f, DSetup* setup, bool vfLum)
{
    // Continues the numbering of BaseFields, so it has to be called directly after it.
    const RecordParts p(setup);
    f.Missing();                                                           // 35 network port baud rate
    f.Missing();                                                           // 36 network port parity
    f.Missing();                                                           // 37 network port stop bits
    f.Missing();                                                           // 38 network port data bits
    f.Missing();                                                           // 39 network port station
    f.Missing();                                                           // 40 network port port
    f.Missing();                                                           // 41 controller port port
    f.Missing();                                                           // 42 printer port port
    f.Missing();                                                           // 43 printer handshake
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IONewDisplay)); // 44
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOBeep));       // 45
    // The loop always takes three places; without index registers they travel empty.
    for (int r = 0; r < 3; ++r)                                            // 46 to 48
        f.IOAddress(p.index ? &p.index->m_IO[r] : nullptr);
    // Without vfLum the place is left out entirely instead of being sent empty, so the field noted
    // as 50 moves up by one.
    if (vfLum)
        f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOVFLum));  // 49
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IONoProtCtrl)); // 50
    f.Missing();                                                           // 51 printer port station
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
    // Any missing link, be it the setup, its data buffer, the terminal or the encoder, gives size
    // 0, and the progress does not advance.
    return buffer && encoder ? encoder->GetSize(buffer) : 0;
}

void TOSetup_90::Fields(SetupRecordFields& f, DSetup* setup)
{
    // The two pieces are called directly instead of TOSetup_50_3::Fields, because that one always
    // includes the VF luminance. The count is 34 base fields, 16 network fields and the 4 below,
    // 54 in all, or 55 with the LEDs flag.
    BaseFields(f, setup, BaseLayout{});
    NetworkFields(f, setup, false);
    const RecordParts p(setup);
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOReverse));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOBacklight));
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_Reverse));
    numberOf(f, fieldOf(p.ui, &DSetupUI::m_ScreenSaveTime), true);
}

void TOSetup_90_110::Fields(SetupRecordFields& f, DSetup* setup)
{
    TOSetup_90::Fields(f, setup);
    const RecordParts p(setup);
    f.IOAddress(fieldOf(p.alarm, &DSetupAlarm::m_IOListClear));
    f.YesNo(fieldOf(p.alarm, &DSetupAlarm::m_ListClearReset));
    f.IOAddress(fieldOf(p.signals, &DSetupSystemSignals::m_IOCursorCtrl));
    // setup is dereferenced here, so it must not be null. FitsOneFrame checks this before it calls
    // Fields.
    auto* disk = setup->GetMemberAs<DSetupDisk>(DSetup::DISK);
    numberOf(f, fieldOf(disk, &DSetupDisk::m_Size));
    f.Text(fieldOf(disk, &DSetupDisk::m_Extension));
    numberOf(f, fieldOf(disk, &DSetupDisk::m_Separator), true);
    // These two empty fields complete the eight added here, which makes 63 fields with the LEDs
    // flag.
    f.Missing(); // printer graphics size
    f.Missing(); // printer graphics orientation
}

void TOSetup_10::Fields(SetupRecordFields& fields, DSetup* setup)
{
    BaseLayout layout;
    layout.leds = false;
    // Constants now fill 13 of the 34 places: 2, 7 to 10, 12, 13, 22 to 25, 32 and 33. On reading,
    // whatever arrives there is dropped.
    layout.printerAndAlarm = false;
    BaseFields(fields, setup, layout);
}
