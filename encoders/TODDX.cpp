/*
 * Moves a driver data exchange between its object and nine message fields, and checks its
 * addresses. Write and Read hand the typed object to WriteFields and ReadFields, which must keep
 * the same field order because the fields are told apart by position alone. ReadFields begins from
 * SetDefaults and overwrites what the message supplies. Verify is separate from the transfer: it
 * runs the virtual validators in turn and then compares the areas with the digital setting.
 */
#include "encoders/TODDX.h"

#include "docmodel/ErrorCodes.h"
#include "project/DDriverDataExchange.h"
#include "transfer/TransferMessage.h"

int TODDX::Write(TransferMessage* message, DBase* object)
{
    return PassRecordObject<DDriverDataExchange>(message, object,
                                                 [&](DDriverDataExchange& e) { return WriteFields(message, e); });
}

int TODDX::Read(TransferMessage* message, DBase* object)
{
    return PassRecordObject<DDriverDataExchange>(message, object,
                                                 [&](DDriverDataExchange& e) { return ReadFields(message, e); });
}

void TODDX::SetDefaults(DDriverDataExchange* exchange)
{
    if (!exchange)
        return;
    exchange->m_ChannelNumber.SetValue(0);
    exchange->m_DigitalChannel.SetValue(0);
    // The casts bring the four members to one pointer type, so that a single loop can clear them.
    for (DIOValue* io : {static_cast<DIOValue*>(&exchange->m_Trigg1_2), static_cast<DIOValue*>(&exchange->m_Trigg2_1),
                         static_cast<DIOValue*>(&exchange->m_Area1), static_cast<DIOValue*>(&exchange->m_Area2)}) {
        io->SetAddress("");
        io->SetName("");
    }
    exchange->m_Interval1_2.SetValue(0);
    exchange->m_Interval2_1.SetValue(0);
    exchange->m_Size.SetValue(1);
}

int TODDX::WriteFields(TransferMessage* message, DDriverDataExchange& e)
{
    auto io = [&](const DIOValue& value) { return message->WriteString(IOAddressToText(value).c_str()); };
    // Each trigger is followed by its interval, then come both areas and the size. The chain stops
    // at the first failure, and the fields appended before it stay in the message.
    return message->WriteInt(e.m_ChannelNumber.GetValue()) && message->WriteString(YesNoText(e.m_DigitalChannel)) &&
                   io(e.m_Trigg1_2) && message->WriteUInt(uint32_t(e.m_Interval1_2.GetValue())) && io(e.m_Trigg2_1) &&
                   message->WriteUInt(uint32_t(e.m_Interval2_1.GetValue())) && io(e.m_Area1) && io(e.m_Area2) &&
                   message->WriteUInt(uint32_t(e.m_Size.GetValue()))
               ? 1
               : 0;
}

int TODDX::ReadFields(TransferMessage* message, DDriverDataExchange& e)
{
    // The reset comes before the first read, so an exchange whose record holds nothing is left
    // with defaults, not with its earlier values.
    SetDefaults(&e);
    int32_t channel = 0;
    // The channel is read directly because only its failure makes the answer 0; the later fields
    // cannot change the result.
    if (!message->ReadInt(channel))
        return 0;
    // This asks about the field just read, so it has to come before the next read.
    if (!message->LastFieldEmpty())
        e.m_ChannelNumber.SetValue(channel);
    KeepingReader read(message);
    CString text;
    // Only the first letter counts: "Yes" and "y" give 1, another beginning gives 0.
    if (read.Text(text))
        e.m_DigitalChannel.SetValue(text[0] == 'Y' || text[0] == 'y' ? 1 : 0);
    auto io = [&](DIOValue& value) {
        CString received, assigned;
        if (read.Text(received))
            value.AssignText(assigned, TextToIOAddress(received.c_str()));
    };
    auto number = [&](DDataField& field) {
        int value = 0;
        // The cast is unchecked, so this helper may be given only members that are DUnsigned.
        if (read.Number(value))
            static_cast<DUnsigned&>(field).SetValue(value);
    };
    io(e.m_Trigg1_2);
    number(e.m_Interval1_2);
    io(e.m_Trigg2_1);
    number(e.m_Interval2_1);
    io(e.m_Area1);
    io(e.m_Area2);
    number(e.m_Size);
    return 1;
}

int TODDX::Verify(DDriverDataExchange* exchange, const DDataField*& offending)
{
    // Cleared first, so a pass or a null exchange, which both answer 0, leaves no field from an
    // earlier call.
    offending = nullptr;
    if (!exchange)
        return 0;
    const DDriverDataExchange& e = *exchange;
    // Each step is asked only when the ones before it passed.
    int (TODDX::*const checks[])(const DDriverDataExchange&) = {&TODDX::ValidateTrigg1_2, &TODDX::ValidateTrigg2_1,
                                                                &TODDX::ValidateArea1, &TODDX::ValidateArea2};
    // Runs parallel to the checks array: entry i is the field reported for check i, so both lists
    // and the loop's bound of 4 must change together.
    const DDataField* fields[] = {&e.m_Trigg1_2, &e.m_Trigg2_1, &e.m_Area1, &e.m_Area2};
    // A code that IsCheckError does not count is dropped and the loop goes on.
    for (int i = 0; i < 4; ++i)
        if (int code = (this->*checks[i])(e); IsCheckError(code)) {
            offending = fields[i];
            return code;
        }
    // One setting governs both areas. With it on, an Area1 that is not digital gives kErrIONotBit;
    // with it off, one that is not analog gives kErrIONotWord.
    const bool digital = e.m_DigitalChannel.GetValue() != 0;
    for (const DIOValue* area : {static_cast<const DIOValue*>(&e.m_Area1), static_cast<const DIOValue*>(&e.m_Area2)})
        if (int code = digital ? (IsDigitalIO(*area) ? 0 : kErrIONotBit) : (IsAnalogIO(*area) ? 0 : kErrIONotWord)) {
            offending = area;
            return code;
        }
    return 0;
}

int TODDX::ValidateArea2(const DDriverDataExchange& exchange) { return ValidateArea(exchange.m_Area2); }

int TODDX::ValidateArea1(const DDriverDataExchange& exchange) { return ValidateArea(exchange.m_Area1); }

int TODDX::ValidateTrigg2_1(const DDriverDataExchange& exchange) { return ValidateTrigger(exchange.m_Trigg2_1); }

int TODDX::ValidateTrigg1_2(const DDriverDataExchange& exchange) { return ValidateTrigger(exchange.m_Trigg1_2); }

int TODDX::ValidateTrigger(const DIOValue& io) { return ValidateBitIO(io); }

int TODDX::ValidateArea(const DIOValue& io)
{
    // Any nonzero code is passed on unchanged, so the test for an empty address is reached only
    // after a plain 0.
    if (int code = ValidateIO(io))
        return code;
    return io.IsEmpty() ? kErrDeviceNeeded : 0;
}
