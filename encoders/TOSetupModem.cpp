/*
 * Checks the modem settings and moves them to and from the terminal as one flat record whose
 * fields are known by their position. WriteRecord and ReadRecord therefore have to walk the same
 * order and ask the same IsTimeOutApplicable, or the two sides fall out of step. WriteObject and
 * ReadObject wrap that pair with the transfer state and the byte count. The checks run for a
 * single field through CheckField, or in sequence through Verify, which stops at the first error.
 */
#include "encoders/TOSetupModem.h"

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/PLCDriver.h"
#include "encoders/AcknowledgedRecord.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "project/DMain.h"
#include "project/DSetupSerialServices.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

// The header only forward declares DSetupModem, so the members of both templates are instantiated
// here, where the type is complete.
template class TOSetupOf<DSetupModem>;
template class RecordOf<DSetupModem, TOSetupOf<DSetupModem>>;

namespace {

constexpr int kModemMessage = 20; // "MO"
constexpr int kModemState = 13;
constexpr int kTextLimit = 40;

// A text of exactly 40 passes and one of 41 gives the error. GetMaxLength reports the same limit,
// so both must keep using kTextLimit.
int longerThanLimit(const DString& text) { return text.GetString().GetLength() > kTextLimit ? kErrStringTooLong : 0; }

} // namespace

int TOSetupModem::WriteObject(TransferMessage* message, DSetupModem& modem)
{
    // The lambda calls the virtual WriteRecord, so a derived encoder can change the fields without
    // repeating the sending.
    const auto fields = [&] { return WriteRecord(message, modem); };
    return SendCountedRecord(message, kModemState, kModemMessage, fields, GetSize(&modem));
}

int TOSetupModem::ReadObject(TransferMessage* message, DSetupModem& modem)
{
    message->m_state = kModemState;
    if (!ReadRecord(message, modem))
        return 0;
    // Counted only after a successful read, with the size asked for once the new values are
    // stored.
    message->m_bytesSent += uint32_t(GetSize(&modem));
    return 1;
}

int TOSetupModem::IsTimeOutApplicable(const DDataField*)
{
    // Without a terminal the answer is 0, and the record then ends after the telephone numbers.
    Terminal* t = GetTerminal();
    return t && t->Is600Generation() ? 1 : 0;
}

int TOSetupModem::CheckInit(const DString& init) { return longerThanLimit(init); }

int TOSetupModem::CheckPhoneNo(const DString& number) { return longerThanLimit(number); }

int TOSetupModem::CheckDialMode(const DEnumerated& dialMode)
{
    const int value = dialMode.GetValue();
    return value >= 0 && value <= 2 ? 0 : kErrValueOutOfRange;
}

int TOSetupModem::CheckControlBlockReg(const DIOValue& io)
{
    if (const int code = ValidateIO(io))
        return code;
    // An empty register that ValidateIO accepts is done here; the word and block checks below need
    // an address.
    if (!IsIOSet(io))
        return 0;
    if (!IsAnalogIO(io))
        return kErrIONotWord;
    // The block takes the register and the next one.
    PLCDriver* driver = GetDriver(io.GetDriverSlot());
    // For a block at register 100, AddIO has to produce 101 and the driver has to accept 101.
    // AddIO must run first because it fills next. Both answers are cut to 16 bits before the test,
    // so one whose low 16 bits are zero counts as a refusal.
    CString next;
    if (!driver || int16_t(driver->AddIO(io.GetAddress(), 1, next)) == 0 || int16_t(driver->ValidateIO(next)) == 0)
        return kErrEndIOOutOfBounds;
    return 0;
}

int TOSetupModem::WriteRecord(TransferMessage* message, DSetupModem& modem)
{
    TransferMessage& m = *message;
    if (!m.WriteString(IOAddressToText(modem.m_ControlBlockReg).c_str()) ||
        !m.WriteInt(DialModeCode(modem.m_DialMode)) || !m.WriteString(modem.m_Init.GetText().c_str()))
        return 0;
    // Each number follows its index, counted from 1: slot 0 goes out as 1. Empty numbers are
    // written too, so the fields behind them keep their place.
    for (int i = 0; i < DSetupModem::PHONE_NUMBERS; ++i)
        if (!m.WriteUInt(uint32_t(i + 1)) || !m.WriteString(modem.m_PhoneNo[i].GetText().c_str()))
            return 0;
    if (IsTimeOutApplicable(&modem.m_TimeOut) && !m.WriteUInt(uint32_t(modem.m_TimeOut.GetValue())))
        return 0;
    return 1;
}

int TOSetupModem::ReadRecord(TransferMessage* message, DSetupModem& modem)
{
    KeepingReader read(message);
    CString text;
    int value = 0;
    if (read.Text(text)) {
        CString assigned;
        modem.m_ControlBlockReg.AssignText(assigned, TextToIOAddress(text.c_str()));
    }
    if (read.Number(value))
        DialModeFromCode(value, modem.m_DialMode);
    if (read.Text(text))
        modem.m_Init.SetText(text.c_str());
    // The numbers come in order; the index the terminal gives is not used.
    for (int i = 0; i < DSetupModem::PHONE_NUMBERS; ++i) {
        // This read takes the index out of the way. Without it the first slot would get the text
        // "1" and every later field would shift.
        read.Text(text);
        if (read.Text(text))
            modem.m_PhoneNo[i].SetText(text.c_str());
    }
    // The model is asked first, so that no field is consumed where the record has no time-out.
    if (IsTimeOutApplicable(&modem.m_TimeOut) && read.Number(value))
        modem.m_TimeOut.SetValue(value);
    return 1;
}

int TOSetupModem::DialModeCode(const DEnumerated& dialMode) { return dialMode.GetValue() == DSetupModem::Tone ? 0 : 1; }

int TOSetupModem::DialModeFromCode(int code, DEnumerated& dialMode)
{
    dialMode.SetValue(code == 0 ? DSetupModem::Tone : DSetupModem::Pulse);
    return 1;
}

int TOSetupModem::IsFieldApplicable(const DDataField* field)
{
    // The lambdas call the virtual methods, so a derived answer counts, such as the fixed 1 for
    // the time-out in TOSetupModem_K700_500.
    return AnswerForField(
        field, {{&IsFieldOf<DSetupModem::ControlBlockRegField>, [&] { return IsControlBlockRegApplicable(field); }},
                {&IsFieldOf<DSetupModem::DialModeField>, [&] { return IsDialModeApplicable(field); }},
                {&IsFieldOf<DSetupModem::PhoneNoField>, [&] { return IsPhoneNoApplicable(field); }},
                {&IsFieldOf<DSetupModem::TimeOutField>, [&] { return IsTimeOutApplicable(field); }}});
}

int TOSetupModem::CheckField(const DDataField* candidate)
{
    return FieldChecks(this, candidate)
        .For<DSetupModem::ControlBlockRegField>(&TOSetupModem::CheckControlBlockReg)
        .For<DSetupModem::InitField>(&TOSetupModem::CheckInit)
        .For<DSetupModem::PhoneNoField>(&TOSetupModem::CheckPhoneNo)
        .For<DSetupModem::DialModeField>(&TOSetupModem::CheckDialMode);
}

int TOSetupModem::GetMaxLength(const DDataField* field)
{
    return dynamic_cast<const DSetupModem::InitField*>(field) || dynamic_cast<const DSetupModem::PhoneNoField*>(field)
               ? kTextLimit
               : 0;
}

int TOSetupModem::Verify(DBase* object, DDataField*& offending)
{
    FirstFinding found(offending);
    auto* modem = dynamic_cast<DSetupModem*>(object);
    if (!modem)
        return 0;
    // The order of the terms decides which of several errors is reported; a check added here must
    // go where its error should rank.
    if (found(CheckControlBlockReg(modem->m_ControlBlockReg), modem->m_ControlBlockReg) ||
        found(CheckInit(modem->m_Init), modem->m_Init) || found(CheckDialMode(modem->m_DialMode), modem->m_DialMode))
        return found.Code();
    for (DSetupModem::PhoneNoField& number : modem->m_PhoneNo)
        if (found(CheckPhoneNo(number), number))
            return found.Code();
    return 0;
}

void TOSetupModem::SetObjectDefaults(DSetupModem& modem)
{
    modem.m_DialMode.SetValue(DSetupModem::Tone);
    modem.m_Init.SetText("");
    modem.m_TimeOut.SetValue(30);
}
