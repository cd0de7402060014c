/*
 * Works out what a port function may do on a port kind, as a flag word that depends on the model,
 * the loaded drivers and the setup. The shared rules first choose the flags a function has on the
 * model and then add those for the given kind, asking the terminal whether the kind is available
 * and the function valid there. That validity check translates function and kind into the drivers'
 * own numbers and asks driver 1, driver 2 or both. The last part compares the kinds a model can
 * have with the cards in the setup, and finds the port a function is bound to. Nothing is cached
 * here, so answers can change when a driver or the setup changes.
 */
#include "terminals/PortRules.h"

#include "drivers/PLCDriver.h"
#include "encoders/TOSetupCards.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

#include <algorithm>

namespace {

using F = DPortSel::Function;
using K = DPortSel::Kind;

bool portRulesIsSerial(int kind) { return kind == K::RS232 || kind == K::RS422; }

// A range over the Kind values, so their order matters. A kind added inside it also needs a case
// in DriverPortOf, or the driver check would refuse it.
bool isEthernet(int kind) { return kind >= K::Ethernet_TP && kind <= K::CFET; }

bool isFieldCard(int kind) { return kind == K::XPCGA || kind == K::XPCPBDP; }

// Only the controller and the transparent mode ask the drivers whether
// they may run on a connector.
bool drivesConnector(int function) { return function == F::Controller1 || function == F::TranspMode; }

// Whether a driver answers yes; a missing driver says nothing.
bool allows(PLCDriver* driver, int function, int port)
{
    // Only a positive answer is a yes; zero and negative results count as no.
    return driver && driver->IsFunctionValidOnPort(uint16_t(function), uint16_t(port)) > 0;
}

// Asks whether the driver has the function at all, on no particular port. It expects the driver's
// function number, so callers translate with DriverFunctionOf first.
bool supports(PLCDriver* driver, int function) { return driver && driver->IsFunctionSupported(uint16_t(function)) > 0; }

// The transparent mode exists on a generation-6 model and wherever the
// controller-1 driver has it (driver function 2).
int transparentModeClass(Terminal& t)
{
    return t.Is600Generation() || supports(GetDriver(1), PortRules::DriverFunctionOf(F::TranspMode)) ? 1 : 0;
}

// The two connectors, when available, serve an existing function; the
// controller and the transparent mode only where the drivers allow it.
int withConnector(Terminal& t, int function, int kind, int flags)
{
    // A word of 0 means that the model lacks the function, and it stays 0 so that no port is
    // offered for it. The driver check comes last and only for the functions that need it: a
    // printer on an available RS232 is allowed without asking.
    if (flags && portRulesIsSerial(kind) && t.IsPortKindAvailable(kind) &&
        (!drivesConnector(function) || t.IsFunctionValidOnPortKind(function, kind)))
        flags |= DPortSel::FLAG_KIND_ALLOWED;
    return flags;
}

} // namespace

// ----- the shared rules

int PortRules::DriverPortOf(int kind)
{
    // The driver port numbers do not follow the order of the kinds, and the three Ethernet kinds
    // share number 11. A kind without a number, such as XPCPI_Parallel, gives 0, which
    // IsFunctionValidOnPortKind takes as a refusal.
    switch (kind) {
    case K::RS232:
        return 1;
    case K::RS422:
        return 2;
    case K::XPC50E_RS232:
        return 3;
    case K::XPC50E_RS422:
        return 4;
    case K::XPCPI_RS232:
        return 6;
    case K::XPCPI_RS422:
        return 7;
    case K::XPCGA:
        return 10;
    case K::XPCPBDP:
        return 9;
    case K::Ethernet_TP:
    case K::Ethernet_CX:
    case K::CFET:
        return 11;
    default:
        return 0;
    }
}

int PortRules::DriverFunctionOf(int function)
{
    // Both controllers have the same driver function; which of the two is meant shows only in the
    // driver that is asked. Here 0 means that drivers have no say, so the function is valid, the
    // opposite of 0 from DriverPortOf.
    switch (function) {
    case F::Controller1:
    case F::Controller2:
        return 5;
    case F::TranspMode:
        return 2;
    case F::Modem:
        return 7;
    default:
        return 0;
    }
}

int PortRules::IsK700LinePortKind(int kind)
{
    if (kind == K::Ethernet_CX) {
        // This rule has no terminal argument and looks at the current one; without a current
        // terminal the port kind is accepted.
        Terminal* current = GetTerminal();
        return current && current->IsLsEdition() ? 0 : 1;
    }
    return portRulesIsSerial(kind) || kind == K::XPC50E_RS422 || kind == K::XPCPI_Parallel || isFieldCard(kind) ||
                   kind == K::Ethernet_TP
               ? 1
               : 0;
}

int PortRules::TextTerminalFlags(Terminal& t, int function, int kind)
{
    int flags = 0;
    if (function == F::Printer || function == F::NoProt || function == F::TranspMode)
        flags = 11;
    else if (function == F::Controller1)
        flags = 7;
    // Functions not named above arrive with 0 and leave with 0. Controller1 on an available RS422
    // keeps 7 and gains the kind flag if driver 1 agrees or is missing.
    return withConnector(t, function, kind, flags);
}

int PortRules::TalvenFlags(Terminal& t, int function, int kind)
{
    int flags = 0;
    if (function == F::Controller1)
        flags = 7;
    else if (function == F::TranspMode)
        flags = transparentModeClass(t);
    else if (function == F::Printer || function == F::NoProt || function == F::HMITools)
        flags = 1;
    flags = withConnector(t, function, kind, flags);
    // withConnector handles only the serial connectors, so the controller's field cards and
    // Ethernet ports are added here. FLAG_BOUND_KIND is what FindPortKindForFunction looks for,
    // and Ethernet also gets FLAG_EXISTS.
    if (function == F::Controller1 && t.IsPortKindAvailable(kind) && t.IsFunctionValidOnPortKind(function, kind)) {
        if (isFieldCard(kind))
            flags |= DPortSel::FLAG_KIND_ALLOWED | DPortSel::FLAG_BOUND_KIND;
        else if (isEthernet(kind))
            flags |= DPortSel::FLAG_KIND_ALLOWED | DPortSel::FLAG_BOUND_KIND | DPortSel::FLAG_EXISTS;
    }
    return flags;
}

int PortRules::Generation400Flags(Terminal& t, int function, int kind)
{
    int flags = 0;
    if (function == F::Keylane && t.GetKkeyEncoder())
        flags = kind >= K::None && kind <= K::RS422 ? 0x105 : 1;
    else if (function == F::Modem)
        return kind == K::None || portRulesIsSerial(kind) || kind == K::XPC50E_RS422 ? 0x101 : 1;
    // Has to come before the switch: there the printer gets 1, and the later steps add nothing for
    // a parallel port.
    if (function == F::Printer && kind == K::XPCPI_Parallel && t.IsPortKindAvailable(kind))
        return 0x105;
    switch (function) {
    case F::Controller1:
        flags = 5;
        break;
    case F::TranspMode:
        flags = transparentModeClass(t);
        break;
    case F::Printer:
    case F::NoProt:
    case F::HMITools:
        flags = 1;
        break;
    case F::TCPIPConn1:
    case F::TCPIPConn2:
        // The TCP/IP connections return from inside the switch, so neither the availability of the
        // kind nor a driver affects their flags.
        if (kind == 0)
            return flags | 5;
        if (kind == K::None || isEthernet(kind))
            return flags | 0x101;
        if (portRulesIsSerial(kind) || kind == K::XPC50E_RS422)
            return flags | 0x105;
        return flags;
    default:
        break;
    }
    // Kind 0 and None are not real ports, so they get only the flags of the function itself, as
    // does a port the model cannot have.
    if (kind == 0 || kind == K::None || !t.IsPortKindAvailable(kind))
        return flags;
    if (portRulesIsSerial(kind)) {
        if (!drivesConnector(function) || t.IsFunctionValidOnPortKind(function, kind))
            flags |= DPortSel::FLAG_KIND_ALLOWED;
    } else if (function == F::Controller1 && (isFieldCard(kind) || isEthernet(kind)) &&
               t.IsFunctionValidOnPortKind(function, kind)) {
        // A field card keeps FLAG_ALONE if it is set and becomes a bound kind. Ethernet loses
        // FLAG_ALONE and gets FLAG_EXISTS, but this step does not bind it.
        flags = isFieldCard(kind)
                    ? flags | DPortSel::FLAG_KIND_ALLOWED | DPortSel::FLAG_BOUND_KIND
                    : (flags & ~DPortSel::FLAG_ALONE) | DPortSel::FLAG_KIND_ALLOWED | DPortSel::FLAG_EXISTS;
    }
    return flags;
}

int PortRules::Generation500Flags(Terminal& t, int function, int kind, int previous)
{
    // Takes the word of an earlier rule and can only add to it: the transparent mode on a valid
    // Ethernet port gains the kind flag, and everything else passes through unchanged.
    if (function == F::TranspMode && isEthernet(kind) && t.IsFunctionValidOnPortKind(function, kind))
        return previous | DPortSel::FLAG_KIND_ALLOWED;
    return previous;
}

int PortRules::SecondControllerFlags(Terminal& t, int function, int kind, int previous)
{
    // Without a real port the second controller just gets 5 added. For other functions the word
    // from the earlier rule is returned untouched here and below.
    if (kind == 0 || kind == K::None)
        return function == F::Controller2 ? previous | 5 : previous;
    if (!t.IsPortKindAvailable(kind) || function != F::Controller2)
        return previous;
    // The flags are collected in a copy, so a refusal by driver 2, or its absence, gives back the
    // earlier word with nothing added. For a field card that driver 2 accepts, a previous word of
    // 0 becomes 0x305.
    int candidate = previous;
    if (isEthernet(kind))
        candidate |= 0x301;
    else if (isFieldCard(kind))
        candidate |= 0x305;
    else if (portRulesIsSerial(kind))
        candidate |= 0x105;
    else
        return previous;
    return t.IsFunctionValidOnPortKind(function, kind) ? candidate : previous;
}

int PortRules::K150ETFlags(Terminal& t, int function, int kind)
{
    int flags = 0;
    if (function == F::Modem)
        flags = kind >= K::None && kind <= K::RS422 ? 0x101 : 1;
    if (function == F::TCPIPConn1 || function == F::TCPIPConn2) {
        // None has 0x105 and the serial kinds 0x101 here, the reverse of Generation400Flags, so
        // the two rules cannot simply be merged.
        if (kind == 0)
            flags |= 5;
        else if (kind == K::None)
            flags |= 0x105;
        else if (portRulesIsSerial(kind) || kind == K::Ethernet_TP)
            flags |= 0x101;
    }
    // The cases assign and do not add, which is harmless to the words set above because Modem and
    // the TCP/IP connections fall to the default.
    switch (function) {
    case F::Printer:
    case F::NoProt:
    case F::HMITools:
        flags = 1;
        break;
    case F::Controller1:
        flags = 5;
        break;
    case F::TranspMode:
        flags = transparentModeClass(t);
        break;
    default:
        break;
    }
    // The lower bound keeps out 0 and None, which have only the flags set so far.
    if (kind >= K::RS232 && t.IsPortKindAvailable(kind)) {
        if (portRulesIsSerial(kind)) {
            if (!drivesConnector(function) || t.IsFunctionValidOnPortKind(function, kind))
                flags |= DPortSel::FLAG_KIND_ALLOWED;
        } else if (kind == K::Ethernet_TP && function == F::Controller1) {
            // When the driver refuses, the controller keeps its plain 5. Otherwise FLAG_ALONE is
            // cleared before 0x301 is added.
            if (!t.IsFunctionValidOnPortKind(function, kind))
                return flags;
            flags = (flags & ~DPortSel::FLAG_ALONE) | 0x301;
        }
    }
    // Asked apart from the block above because that one covers only the controller on Ethernet_TP.
    // The answer can depend on whether a TCP/IP connection uses an Ethernet port.
    if (function == F::TranspMode && kind == K::Ethernet_TP && t.IsFunctionValidOnPortKind(function, kind))
        flags |= DPortSel::FLAG_KIND_ALLOWED;
    return flags;
}

// ----- the terminal's port questions

int Terminal::IsPortKindPresent(int portKind)
{
    // None needs no hardware and so is present on any model, before availability is asked.
    if (portKind == K::None)
        return 1;
    if (portKind < K::None || !IsPortKindAvailable(portKind))
        return 0;
    // The serial connectors belong to the terminal itself, so an available one is present without
    // a card. Other kinds have to come from a card in the setup.
    if (portRulesIsSerial(portKind))
        return 1;
    DSetupExpansionPorts* ports = GetSetupExpansionPorts();
    // The encoder tells how many card slots the model has. If it is missing or of another type the
    // cast gives null and no card port is present.
    auto* slots = dynamic_cast<TOSetupExpansionPorts*>(GetSetupExpansionPortsEncoder());
    if (!ports || !slots)
        return 0;
    // At most two cards with three ports each are searched, both counted from 1, even if the
    // encoder reports more slots.
    const int cards = std::min(slots->GetCardSlotCount(), 2);
    for (int card = 1; card <= cards; ++card)
        for (int port = 1; port <= 3; ++port)
            if (DFCardType::GetPortKind(ports->GetCardType(card), port) == portKind)
                return 1;
    return 0;
}

int Terminal::FindPortKindForFunction(int function)
{
    // Kinds are tried in ascending order, so the lowest one that is both present and bound wins; 0
    // means none.
    for (int kind = K::RS232; kind <= K::KIND_COUNT; ++kind)
        if (IsPortKindPresent(kind) && (GetPortFunctionFlags(function, kind) & DPortSel::FLAG_BOUND_KIND))
            return kind;
    return 0;
}

int Terminal::IsFunctionValidOnPortKind(int function, int portKind)
{
    const int driverFunction = PortRules::DriverFunctionOf(function);
    // This test must come before the port test: a printer on XPCPI_Parallel has no driver port,
    // yet it is valid because no driver is asked about it.
    if (!driverFunction)
        return 1;
    const int port = PortRules::DriverPortOf(portKind);
    // A kind without a driver port refuses the controllers, the modem and the transparent mode,
    // even when no driver is loaded.
    if (!port)
        return 0;
    if (function == F::TranspMode) {
        // Without the controller driver in its download the terminal runs
        // the transparent mode on a connector by itself.
        if (portRulesIsSerial(portKind) && !SupportsDriverDownload())
            return 1;
        // Over Ethernet it runs beside a TCP/IP connection on such a port.
        if (isEthernet(portKind) && (HasPortOption() || Is600Generation() || supports(GetDriver(1), driverFunction))) {
            // One TCP/IP connection on any Ethernet kind is enough; it need not be the kind asked
            // about. Without a setup or a port selection the drivers decide below.
            DSetup* setup = GetSetup();
            auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
            if (selection && (isEthernet(selection->m_TCPIPConn1Port.GetPort()) ||
                              isEthernet(selection->m_TCPIPConn2Port.GetPort())))
                return 1;
        }
        // Either driver may allow it, but with none loaded the answer is no, unlike for controller
        // 1 at the end.
        return allows(GetDriver(1), driverFunction, port) || allows(GetDriver(2), driverFunction, port) ? 1 : 0;
    }
    // The second controller always needs its own driver; a missing driver 2 means no.
    if (function == F::Controller2)
        return allows(GetDriver(2), driverFunction, port) ? 1 : 0;
    // Controller 1 and the modem: what driver 1 says; nothing refuses them
    // without a driver.
    PLCDriver* driver = GetDriver(1);
    // A modem on RS422, for example, asks driver 1 about function 7 on port 2.
    return !driver || allows(driver, driverFunction, port) ? 1 : 0;
}
