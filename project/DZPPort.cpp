/*
 * Holds the settings of a serial port and lets the current terminal's encoder decide which values
 * are permitted. Each range check fetches the encoder anew, so the answer follows the terminal
 * selected at that moment. Without an encoder the baud rate accepts everything, while port, data
 * bits, retries and timeout refuse every value.
 */
#include "project/DZPPort.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOZPPort.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(DZPPort, DBase)
IMPLEMENT_FIELD_LEVEL(DZPPort, DBase)

namespace {

// Null without a terminal, or when the encoder for kind 97 is missing or of another class; callers
// must handle that.
TOZPPort* portEncoder()
{
    Terminal* terminal = GetTerminal();
    return terminal ? dynamic_cast<TOZPPort*>(terminal->GetEncoder(97)) : nullptr;
}

// The third numbers jump from 11303 to 11307 after COM4, so they cannot be computed from the port
// number.
EnumEntry g_zpPortPorts[] = {
    {1, "COM1", 11300}, {2, "COM2", 11301}, {3, "COM3", 11302}, {4, "COM4", 11303}, {5, "COM5", 11307},
    {6, "COM6", 11308}, {7, "COM7", 11309}, {8, "COM8", 11310}, {9, "COM9", 11311},
};
const EnumArray g_zpPortPortArray(g_zpPortPorts, int(sizeof g_zpPortPorts / sizeof g_zpPortPorts[0]));

} // namespace

// The position in this list is the field's index. m_protocol is not part of it and is exchanged as
// text by the two protocol methods.
int DZPPort::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* p = static_cast<DZPPort*>(object);
    return PickField(
        ref, index,
        {&p->m_ZPPort, &p->m_Baudrate, &p->m_Parity, &p->m_StopBits, &p->m_DataBits, &p->m_Retries, &p->m_Timeout});
}

const EnumArray& DZPPort::ZPPortField::GetTable() const { return g_zpPortPortArray; }

int DZPPort::ZPPortField::IsAllowed(int value) const
{
    TOZPPort* zpPortEncoder = portEncoder();
    return zpPortEncoder && SetErrorCode(zpPortEncoder->CheckComPort(value)) ? 1 : 0;
}

int DZPPort::BaudrateField::IsInRange(unsigned long value) const
{
    TOZPPort* zpPortEncoder = portEncoder();
    return !zpPortEncoder || SetErrorCode(zpPortEncoder->CheckBaudrate(value)) ? 1 : 0;
}

// Answers 1 only when the rate was replaced; an accepted rate stays untouched.
int DZPPort::BaudrateField::MakeValid()
{
    if (IsInRange(GetValue()))
        return 0;
    SetValue(DefaultRate());
    return 1;
}

// Takes the fastest accepted rate: if 57600 and 38400 are refused, 19200 is tried. 9600 is
// returned unchecked as the last resort. Without an encoder the first try succeeds, giving 57600.
unsigned long DZPPort::BaudrateField::DefaultRate() const
{
    for (unsigned long rate : {57600ul, 38400ul, 19200ul})
        if (IsInRange(rate))
            return rate;
    return 9600;
}

int DZPPort::DataBitsField::IsInRange(int value) const
{
    TOZPPort* zpPortEncoder = portEncoder();
    return zpPortEncoder && SetErrorCode(zpPortEncoder->CheckDataBits8(value)) ? 1 : 0;
}

int DZPPort::RetriesField::IsInRange(int value) const
{
    TOZPPort* zpPortEncoder = portEncoder();
    return zpPortEncoder && SetErrorCode(zpPortEncoder->CheckField(value)) ? 1 : 0;
}

int DZPPort::TimeoutField::IsInRange(int value) const
{
    TOZPPort* zpPortEncoder = portEncoder();
    return zpPortEncoder && SetErrorCode(zpPortEncoder->CheckField(value)) ? 1 : 0;
}

DZPPort::DZPPort() { SetDefaults(); }

void DZPPort::Reset()
{
    DBase::Reset();
    SetDefaults();
}

void DZPPort::SetDefaults()
{
    m_ZPPort.SetValue(1);
    // Depends on the terminal current at this moment, so objects created under different models
    // can start with different rates.
    m_Baudrate.SetValue(m_Baudrate.DefaultRate());
    m_Parity.SetValue(DFParity::None);
    m_StopBits.SetValue(1);
    m_DataBits.SetValue(8);
    m_Retries.SetValue(3);
    m_Timeout.SetValue(10000);
    m_protocol = ProtocolSerial;
}

// Null, empty and unknown texts all select the serial protocol.
void DZPPort::SetProtocolFromText(const char* text)
{
    CString t = text ? text : "";
    m_protocol = t == "Protocol_TCPIP" ? ProtocolTCPIP : t == "Protocol_Modem" ? ProtocolModem : ProtocolSerial;
}

void DZPPort::GetProtocolText(CString& text) const
{
    text = m_protocol == ProtocolTCPIP   ? "Protocol_TCPIP"
           : m_protocol == ProtocolModem ? "Protocol_Modem"
                                         : "Protocol_Serial";
}
