/*
 * Checks the settings of a terminal's serial ports, fills in their defaults and, for the network
 * port, moves the line settings to and from a message. Each VerifyObject runs the family's field
 * checks and passes the codes to firstError, while CheckField sends a single candidate to the same
 * check methods. Defaults flow in a chain: the driver feeds the controller port, and the
 * controller-port encoder feeds the printer port through a scratch DPLCPort. The network port uses
 * fixed values and a rate by model. Model classes change the outcome by overriding the virtual
 * checks and queries called here.
 */
#include "encoders/TOCommPorts.h"

#include "docmodel/CachedCast.h"
#include "docmodel/DDataField.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/PLCDriver.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "encoders/SerialLineRecord.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

namespace {

// The checks of a port's fields in order: the first error, with its field.
struct Step {
    int code;
    DDataField* field;
};

// The codes are already computed when the list is built, so every check in it has run before this
// is entered; the order decides only which finding is reported. A step with a null field is
// skipped, which is how callers drop a field the model lacks.
int firstError(std::initializer_list<Step> steps, DDataField*& offending)
{
    FirstFinding finding(offending);
    for (const Step& step : steps)
        if (step.field && finding(step.code, *step.field))
            break;
    return finding.Code();
}

} // namespace

// ----- what the families share

template <class Object, class Station>
int TOSerialPortOf<Object, Station>::CheckPort(const DEnumerated& port)
{
    return port.GetValue() == DCommPort::PortRS232 || port.GetValue() == DCommPort::PortRS422 ? 0 : kErrEntryNotValid;
}

template <class Object, class Station>
int TOSerialPortOf<Object, Station>::CheckField(const DDataField* candidate)
{
    // The pointers name virtual members, so the call lands in the override of the actual model: a
    // TOPLCPort_10 candidate for "Port" is checked by its own CheckPort, and "Station" by the
    // family's CheckStation.
    return FieldChecks(this, candidate)
        .For("Port", &TOSerialPortOf::CheckPort)
        .For("Baudrate", &TOSerialPortOf::CheckBaudrate)
        .For("Station", &TOSerialPortOf::CheckStation);
}

// The bodies of CheckPort and CheckField above are visible only here, so other sources link
// against these instantiations. A further port family needs its own lines.
template class TOSetupOf<DPLCPort, TOPortObject>;
template class TOSetupOf<DPTNPort, TOPortObject>;
template class TOSetupOf<DNetPort, TOPortObject>;
template class TOSerialPortOf<DPLCPort, DUnsigned>;
template class TOSerialPortOf<DPTNPort, DUnsigned>;
template class TOSerialPortOf<DNetPort, DEnumerated>;

// ----- controller port

int TOPLCPort::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"UseAJ71", [this] { return IsUseAJ71Applicable(); }},
                                  {"Station", [this] { return IsStationApplicable(); }},
                                  {"ThisNode", [this] { return IsThisNodeApplicable(); }}});
}

int TOPLCPort::CheckField(const DDataField* candidate)
{
    // "ThisNode" exists only in this family and is taken out first; other fields go on to the
    // shared checks.
    if (auto* node = FieldOfKeyword<DUnsigned>(candidate, "ThisNode"))
        return CheckThisNode(*node);
    return TOSerialPortOf::CheckField(candidate);
}

int TOPLCPort::VerifyObject(DPLCPort& port, DDataField*& offending)
{
    // Asked once and used for both halves of the last step: without the node, its check is not
    // called and the null field makes firstError pass over the step.
    const bool node = IsThisNodeApplicable() != 0;
    return firstError({{CheckStation(port.m_Station), &port.m_Station},
                       {CheckBaudrate(port.m_Baudrate), &port.m_Baudrate},
                       {CheckPort(port.m_Port), &port.m_Port},
                       {node ? CheckThisNode(port.m_ThisNode) : 0, node ? &port.m_ThisNode : nullptr}},
                      offending);
}

int TOPLCPort::CheckThisNode(const DUnsigned&) { return kErrAccepted; }

int TOPLCPort::CheckStation(const DUnsigned& station)
{
    // The cast turns a negative number into a very large one, so a single comparison covers both
    // ends: 31 passes, while 32 and -1 both give kErrValueTooLarge.
    return static_cast<unsigned>(station.GetValue()) < 32u ? 0 : kErrValueTooLarge;
}

void TOPLCPort::SetDriverDefaults(DCommPort& port)
{
    // These starting values stand when there is no driver. The kind and the rate are passed
    // because the driver call takes all five, but they are not stored in the port.
    uint16_t kind = 0, dataBits = 8, stopBits = 1;
    uint32_t rate = 9600;
    char parity = 'N';
    if (PLCDriver* driver = GetDriver(1))
        driver->GetDefaultSerialCommPar(kind, rate, dataBits, stopBits, parity);
    // Any letter other than 'E' or 'O' ends as no parity.
    port.m_Parity.SetValue(parity == 'E' ? DFParity::Even : parity == 'O' ? DFParity::Odd : DFParity::None);
    port.m_StopBits.SetValue(stopBits);
    port.m_DataBits.SetValue(dataBits);
}

void TOPLCPort::SetDefaults(DBase* object)
{
    // Any DCommPort gets the driver's line settings; the link and the station are set only when
    // the object is a controller port. A null object is left at the return below.
    auto* port = dynamic_cast<DCommPort*>(object);
    if (!port)
        return;
    SetDriverDefaults(*port);
    if (auto* controller = dynamic_cast<DPLCPort*>(port)) {
        controller->m_UseAJ71.SetValue(0);
        controller->m_Station.SetValue(0);
    }
}

int TOPLCPort_10::CheckPort(const DEnumerated& port)
{
    return port.GetValue() == DCommPort::PortRS422 ? 0 : kErrEntryNotValid;
}

void TOPLCPort_K700_121p::SetDefaults(DBase* object)
{
    if (auto* port = dynamic_cast<DCommPort*>(object))
        SetDriverDefaults(*port);
}

// ----- printer port

int TOPTNPort::IsFieldApplicable(const DDataField* field)
{
    return IsFieldKeyword(field, "Station") ? IsStationApplicable() : 1;
}

int TOPTNPort::VerifyObject(DPTNPort& port, DDataField*& offending)
{
    // The order here is the order of reporting: with both a bad station and a bad rate, the
    // station is the one returned.
    return firstError({{CheckStation(port.m_Station), &port.m_Station},
                       {CheckBaudrate(port.m_Baudrate), &port.m_Baudrate},
                       {CheckPort(port.m_Port), &port.m_Port}},
                      offending);
}

int TOPTNPort::CheckStation(const DUnsigned& station)
{
    // The limit itself is allowed here, unlike on the controller port: 32 passes and 33 does not.
    // A negative number becomes large through the cast and is refused.
    return static_cast<unsigned>(station.GetValue()) <= 32u ? 0 : kErrValueTooLarge;
}

void TOPTNPort::CopyControllerDefaults(DCommPort& port, bool pickConnector)
{
    Terminal* terminal = GetTerminal();
    auto* controllerEncoder = terminal ? CachedCast<TOPLCPort>(terminal->GetEncoder(kKindPLCPort)) : nullptr;
    DPLCPort controller;
    // The reset has to precede SetDefaults. It supplies the connector and rate, which the driver
    // defaults do not touch, and done later it would wipe out the parity and bits just set.
    controller.ResetLine();
    if (controllerEncoder)
        controllerEncoder->SetDefaults(&controller);
    if (pickConnector) {
        // Without a controller encoder there is no connector to avoid, so the port gets a plain
        // reset line on RS232 and the copy below is skipped.
        if (!controllerEncoder) {
            port.ResetLine();
            port.m_Port.SetValue(DCommPort::PortRS232);
            return;
        }
        // The printer takes the connector the controller leaves free.
        port.m_Port.SetValue(controller.m_Port.GetValue() == DCommPort::PortRS422 ? DCommPort::PortRS232
                                                                                  : DCommPort::PortRS422);
    }
    // With pickConnector false this is reached even without an encoder; the source is then the
    // reset line alone.
    port.CopyLineFrom(controller);
}

void TOPTNPort::SetObjectDefaults(DPTNPort& port)
{
    CopyControllerDefaults(port, true);
    port.m_Station.SetValue(0);
}

void TOPTNPort_K700_121p::SetDefaults(DBase* object)
{
    auto* port = dynamic_cast<DCommPort*>(object);
    if (!port)
        return;
    // The connector is fixed for this model, so it is set here and false is passed to keep
    // CopyControllerDefaults from choosing one.
    port->m_Port.SetValue(DCommPort::PortRS422);
    CopyControllerDefaults(*port, false);
}

// ----- network port

int TONetPort::IsFieldApplicable(const DDataField* field)
{
    return AnswerForField(field, {{"Station", [this] { return IsStationApplicable(); }},
                                  {"Port", [this] { return IsPortApplicable(); }}});
}

int TONetPort::VerifyObject(DNetPort& port, DDataField*& offending)
{
    // As with the controller's node, a model without the connector setting gets a null field and
    // the step is skipped.
    const bool connector = IsPortApplicable() != 0;
    return firstError({{CheckStation(port.m_Station), &port.m_Station},
                       {CheckBaudrate(port.m_Baudrate), &port.m_Baudrate},
                       {connector ? CheckPort(port.m_Port) : 0, connector ? &port.m_Port : nullptr}},
                      offending);
}

int TONetPort::CheckStation(const DEnumerated& station)
{
    // A range test that relies on the valid stations lying in one unbroken run from StationNone to
    // Slave7; an enumerator added between them would be accepted too.
    return station.GetValue() >= DNetPort::StationNone && station.GetValue() <= DNetPort::Slave7 ? 0
                                                                                                 : kErrEntryNotValid;
}

void TONetPort::SetObjectDefaults(DNetPort& port)
{
    port.m_Port.SetValue(DCommPort::PortRS232);
    // The rate comes from a virtual call, so the same body gives 38400 on the base model and 57600
    // on TONetPort_90 and its descendants.
    port.m_Baudrate.SetValue(DefaultBaudrate());
    port.m_Parity.SetValue(DFParity::None);
    port.m_StopBits.SetValue(1);
    port.m_DataBits.SetValue(8);
    port.m_Station.SetValue(DNetPort::StationNone);
}

int TONetPort::WriteRecord(TransferMessage* message, DBase* object)
{
    auto* port = dynamic_cast<DNetPort*>(object);
    if (!message || !port)
        return 0;
    return WriteSerialLine(message, *port) ? 1 : 0;
}

int TONetPort::ReadRecord(TransferMessage* message, DBase* object)
{
    auto* port = dynamic_cast<DNetPort*>(object);
    // A missing message or an object of another class answers 1 here, while WriteRecord answers 0,
    // so the result does not tell whether anything was read.
    if (!message || !port)
        return 1;
    ReadSerialLine(message, *port);
    return 1;
}

// The leading :: reaches the free function; without it the member would call itself without end.
int TONetPort::StationCode(int station) { return ::StationCode(station); }

int TONetPort::StationFromCode(int code, DEnumerated& station)
{
    station.SetValue(::StationFromCode(code));
    return station.GetValue();
}
