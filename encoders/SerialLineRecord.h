#pragma once
// The line of a serial port as the setup records carry it: the rate as
// text ("115" for every rate above 115199), the parity code, the stop bits
// and the data bits. The network port and the connector configurations
// write theirs this way.

#include "encoders/TObject.h"
#include "encoders/TOSetupObject.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

// False when a field did not fit (the fields after it are not written).
template <class Port>
bool WriteSerialLine(TransferMessage* message, const Port& port)
{
    return message->WriteString(BaudRateText(port.m_Baudrate.GetValue()).c_str()) &&
           message->WriteInt(ParityCode(port.m_Parity.GetValue())) && message->WriteInt(port.m_StopBits.GetValue()) &&
           message->WriteInt(port.m_DataBits.GetValue());
}

// A field that is missing or arrived empty keeps its value.
template <class Port>
void ReadSerialLine(TransferMessage* message, Port& port)
{
    uint32_t rate = 0;
    if (message->ReadULong(rate) && !message->LastFieldEmpty())
        port.m_Baudrate.SetValue(BaudRateFromNumber(rate));
    KeepingReader read(message);
    int value = 0;
    if (read.Number(value))
        port.m_Parity.SetValue(ParityFromCode(value));
    if (read.Number(value))
        port.m_StopBits.SetValue(value);
    if (read.Number(value))
        port.m_DataBits.SetValue(value);
}
