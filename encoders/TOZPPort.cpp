/*
 * Judges the transfer-port settings against what a terminal model takes, and fills in starting
 * values. Verify goes through virtual checks in the order port, rate, data bits, so a model
 * changes the outcome by overriding a single check, here the one for the rate.
 */
#include "encoders/TOZPPort.h"

#include "docmodel/DDataField.h"
#include "docmodel/ErrorCodes.h"
#include "project/DZPPort.h"

int TOZPPort::Verify(DBase* object, DDataField*& offending)
{
    FirstFinding finding(offending);
    auto* port = dynamic_cast<DZPPort*>(object);
    // Each step runs only while nothing has been found; an object of another type gets no check.
    if (port && !finding(CheckComPort(port->m_ZPPort.GetValue()), port->m_ZPPort) &&
        !finding(CheckBaudrate(port->m_Baudrate.GetValue()), port->m_Baudrate))
        finding(CheckDataBits8(port->m_DataBits.GetValue()), port->m_DataBits);
    return finding.Code();
}

int TOZPPort::CheckDataBits8(int dataBits) { return dataBits == 8 ? 0 : kErrEntryNotValid; }

int TOZPPort::CheckBaudrate(unsigned long baudrate) { return CheckBaudrateIn(BaudList::A, baudrate); }

// Forwards to the virtual overload for plain numbers, so the rate list of a derived model applies
// to fields too.
int TOZPPort::CheckBaudrate(const DUnsignedLong& baudrate) { return CheckBaudrate(baudrate.GetValue()); }

int TOZPPort::CheckComPort(int port) { return port >= 1 && port <= 9 ? 0 : kErrEntryNotValid; }

void TOZPPort::SetDefaults(DBase* object)
{
    auto* port = dynamic_cast<DZPPort*>(object);
    if (!port)
        return;
    port->m_ZPPort.SetValue(1);
    // 9600 is the one rate the VOX12 takes, so these shared defaults suit it as well.
    port->m_Baudrate.SetValue(9600ul);
    port->m_Parity.SetValue(DFParity::None);
    port->m_StopBits.SetValue(1);
    port->m_DataBits.SetValue(8);
}

int TOZPPort_90::CheckBaudrate(unsigned long baudrate) { return CheckBaudrateIn(BaudList::B, baudrate); }

int TOZPPort_K700::CheckBaudrate(unsigned long baudrate) { return CheckBaudrateIn(BaudList::C, baudrate); }

int TOZPPort_K700_110::CheckBaudrate(unsigned long baudrate) { return CheckBaudrateIn(BaudList::D, baudrate); }

int TOZPPort_K50::CheckBaudrate(unsigned long baudrate)
{
    return baudrate == 9600ul || baudrate == 19200ul || baudrate == 38400ul ? 0 : kErrEntryNotValid;
}
