/*
 * Decides which line settings each connector accepts, fills in their defaults and moves them to
 * and from the setup record. The checks, the defaults and the fallback rate all ask the virtual
 * CheckBaudrate, so a model that overrides it changes them together. Writer and reader keep one
 * field order: the serial line first, then the connection code where IsConnectionApplicable says
 * the model has it.
 */
#include "encoders/TOPortCfg.h"

#include "docmodel/DFEnumTypes.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/PLCDriver.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/SerialLineRecord.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

template class TOSetupOf<DPortConfig>;

int TOPortCfg::IsFieldApplicable(const DDataField* field)
{
    return IsFieldKeyword(field, "Connection") ? IsConnectionApplicable() : 1;
}

int TOPortCfg::CheckField(const DDataField* candidate)
{
    // The cast tells the field by its type; any other field, or a null candidate, falls through to
    // 0 and is accepted.
    if (auto* rate = dynamic_cast<const DPortConfig::BaudrateField*>(candidate))
        return CheckBaudrate(rate->GetValue());
    if (auto* connection = dynamic_cast<const DPortConfig::ConnectionField*>(candidate))
        return CheckConnection(connection->GetValue(), connection->GetOwnerKind());
    return 0;
}

int TOPortCfg::VerifyObject(DPortConfig& config, DDataField*& offending)
{
    if (const int code = CheckBaudrate(config.m_Baudrate.GetValue())) {
        offending = &config.m_Baudrate;
        return code;
    }
    // A model without this setting must not fail on whatever connection the configuration happens
    // to hold. offending is set only together with a non-zero code.
    if (IsConnectionApplicable())
        if (const int code = CheckConnection(config.m_Connection.GetValue(), config.GetTypeId())) {
            offending = &config.m_Connection;
            return code;
        }
    return 0;
}

int TOPortCfg::CheckBaudrate(unsigned long rate) { return CheckBaudrateIn(BaudList::A, rate); }

int TOPortCfg::CheckConnection(int connection, int connectorKind)
{
    switch (connection) {
    case DPortConfig::RS232:
        return connectorKind == DPortConfig::KIND_RS232 ? 0 : kErrEntryNotValid;
    case DPortConfig::RS422:
        return connectorKind == DPortConfig::KIND_RS422 ? 0 : kErrEntryNotValid;
    case DPortConfig::RS485:
        return 0;
    default:
        return kErrEntryNotValid;
    }
}

int TOPortCfg::ConnectionCode(int connection)
{
    return connection == DPortConfig::RS422 ? 1 : connection == DPortConfig::RS485 ? 2 : 0;
}

int TOPortCfg::ConnectionFromCode(int code)
{
    return code == 1 ? DPortConfig::RS422 : code == 2 ? DPortConfig::RS485 : DPortConfig::RS232;
}

// The :: picks the free function; without it the name would find this member, which would call
// itself without end.
int TOPortCfg::ParityCode(int parity) { return ::ParityCode(parity); }

int TOPortCfg::ParityFromCode(int code) { return ::ParityFromCode(code); }

unsigned long TOPortCfg::FallbackRate(unsigned long refused)
{
    unsigned long rate = refused;
    // Each refused rate leads to the next candidate: 115200 tries 57600, 38400 and then 9600,
    // while 19200 goes straight to 9600. On the K50, which refuses 57600, a driver's 115200 ends
    // at 38400. Five tries are enough because the chain stays at 9600 once it gets there.
    for (int tries = 0; tries < 5; ++tries) {
        switch (rate) {
        case 600:
        case 1200:
        case 2400:
        case 4800:
        case 9600:
        case 19200:
        case 38400:
            rate = 9600;
            break;
        case 115200:
            rate = 57600;
            break;
        default:
            rate = 38400;
            break;
        }
        if (CheckBaudrate(rate) == 0)
            return rate;
    }
    return 9600;
}

void TOPortCfg::ApplyLineSettings(DPortConfig& config, unsigned long rate, int dataBits, int stopBits, char parity)
{
    config.m_Parity.SetValue(parity == 'E' ? DFParity::Even : parity == 'O' ? DFParity::Odd : DFParity::None);
    config.m_StopBits.SetValue(stopBits == 1 || stopBits == 2 ? stopBits : 1);
    config.m_DataBits.SetValue(dataBits == 7 || dataBits == 8 ? dataBits : 8);
    config.m_Baudrate.SetValue(CheckBaudrate(rate) == 0 ? rate : FallbackRate(rate));
}

void TOPortCfg::SetDefaults(DBase* object, int controller)
{
    auto* config = dynamic_cast<DPortConfig*>(object);
    if (!config)
        return;
    // These values stand when the controller is 0 or has no driver.
    uint16_t kind = 0, dataBits = 8, stopBits = 1;
    uint32_t rate = 9600;
    char parity = 'N';
    if (controller != 0)
        if (PLCDriver* driver = GetDriver(controller))
            driver->GetDefaultSerialCommPar(kind, rate, dataBits, stopBits, parity);
    ApplyLineSettings(*config, rate, dataBits, stopBits, parity);
    // A configuration of any other kind keeps the connection it had.
    if (config->GetTypeId() == DPortConfig::KIND_RS232)
        config->m_Connection.SetValue(DPortConfig::RS232);
    else if (config->GetTypeId() == DPortConfig::KIND_RS422)
        config->m_Connection.SetValue(DPortConfig::RS422);
}

int TOPortCfg_K700::WriteRecord(TransferMessage* message, DBase* object)
{
    auto* config = dynamic_cast<DPortConfig*>(object);
    if (!message || !config)
        return 0;
    if (!WriteSerialLine(message, *config))
        return 0;
    if (IsConnectionApplicable() && !message->WriteInt(ConnectionCode(config->m_Connection.GetValue())))
        return 0;
    return 1;
}

int TOPortCfg_K700::ReadRecord(TransferMessage* message, DBase* object)
{
    auto* config = dynamic_cast<DPortConfig*>(object);
    if (!message || !config)
        return 1;
    // The line settings must be read first, as they were written. The answer is 1 whatever the
    // record holds.
    ReadSerialLine(message, *config);
    int value = 0;
    if (IsConnectionApplicable() && KeepingReader(message).Number(value))
        config->m_Connection.SetValue(ConnectionFromCode(value));
    return 1;
}

int TOPortCfg_K50::CheckBaudrate(unsigned long rate)
{
    return rate == 9600 || rate == 19200 || rate == 38400 ? 0 : kErrEntryNotValid;
}

int TOPortCfg_TALVEN12::CheckConnection(int connection, int connectorKind)
{
    // The base check accepts RS485 on either connector, so the hardware is asked first; without a
    // terminal RS485 is refused.
    if (connection == DPortConfig::RS485) {
        Terminal* terminal = GetTerminal();
        if (!terminal || !terminal->IsKind1(1))
            return kErrEntryNotValid;
    }
    return TOPortCfg_K610::CheckConnection(connection, connectorKind);
}
