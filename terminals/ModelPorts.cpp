// The port rules of the model classes that have their own: which port kinds
// each has and the flag word of each port function on each kind. The rules
// that several classes share are in PortRules.cpp.

#include "project/DPortSel.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/PortRules.h"
#include "terminals/VoxModels.h"

namespace {

using F = DPortSel::Function;
using K = DPortSel::Kind;

// Only the two built-in connectors count here; a serial port on an expansion card, such as
// XPC50E_RS422, has its own kind and must be named separately by the rules below.
bool modelPortsIsSerial(int kind) { return kind == K::RS232 || kind == K::RS422; }

} // namespace

// ----- text terminals

int VOX50_230::IsPortKindAvailable(int portKind) { return modelPortsIsSerial(portKind) ? 1 : 0; }

// The shared rule gets the model itself because it calls back to IsPortKindAvailable and
// IsFunctionValidOnPortKind, so a class with other port kinds changes these flags too.
int VOX50_230::GetPortFunctionFlags(int function, int portKind)
{
    return PortRules::TextTerminalFlags(*this, function, portKind);
}

int VOX50_230::GetPortFunctionModes(int function, int* modes, int capacity)
{
    // Kind 0 asks about the function itself, not about a port. TextTerminalFlags answers 0 for
    // HMITools, so the fourth mode needs a class whose own flags give it FLAG_EXISTS.
    const int withTools = GetPortFunctionFlags(F::HMITools, 0) & DPortSel::FLAG_EXISTS;
    if (function != F::Printer && function != F::NoProt && function != F::TranspMode &&
        !(function == F::HMITools && withTools))
        return 0;
    // The array is written only when it has room for three modes, and HMITools needs a fourth
    // place: with capacity 3 the first three are stored and 3 is returned.
    if (modes && capacity > 2) {
        modes[0] = F::Printer;
        modes[1] = F::TranspMode;
        modes[2] = F::NoProt;
        if (capacity > 3 && withTools) {
            modes[3] = F::HMITools;
            return 4;
        }
    }
    return 3;
}

int VOX50_300::GetPortFunctionFlags(int function, int portKind)
{
    // Network is decided here because the inherited text-terminal rule does not know it and would
    // give 0.
    if (function == F::Network)
        return portKind == K::None || IsPortKindAvailable(portKind) ? 0x101 : 1;
    return VOX50_230::GetPortFunctionFlags(function, portKind);
}

int VOX10::GetPortFunctionFlags(int function, int portKind)
{
    // No driver or port availability is asked: Controller1 has 7 on any kind and 0x107 on RS422,
    // and other functions have no flags at all.
    if (function != F::Controller1)
        return 0;
    return portKind == K::RS422 ? 0x107 : 7;
}

// ----- K700 1.x

int VOXK700_100::GetPortFunctionFlags(int function, int portKind)
{
    // This takes back the Network rule inherited from VOX50_300; the other functions keep their
    // flags.
    return function == F::Network ? 0 : VOX50_300::GetPortFunctionFlags(function, portKind);
}

int VOXK700_110::IsPortKindAvailable(int portKind)
{
    return modelPortsIsSerial(portKind) || portKind == K::XPC50E_RS422 || portKind == K::XPCPBDP ? 1 : 0;
}

int VOXK700_110::GetPortFunctionFlags(int function, int portKind)
{
    // The driver check decides between the two words; with no controller-1 driver loaded
    // Terminal's check agrees, so the result is then 0x307.
    if (function == F::Controller1 && portKind == K::XPCPBDP)
        return IsFunctionValidOnPortKind(function, portKind) ? 0x307 : 7;
    // Network must be answered before the call below, since VOXK700_100 gives 0 for it. The serial
    // connectors get 1 here, unlike in VOX50_300.
    if (function == F::Network)
        return portKind == K::None || portKind == K::XPC50E_RS422 ? 0x101 : 1;
    return VOXK700_100::GetPortFunctionFlags(function, portKind);
}

// ----- K900 1.00

int VOXK900_100::IsPortKindAvailable(int portKind)
{
    return VOXK700_110::IsPortKindAvailable(portKind) || portKind == K::XPCPI_Parallel || portKind == K::XPCGA ? 1 : 0;
}

int VOXK900_100::GetPortFunctionFlags(int function, int portKind)
{
    switch (function) {
    case F::HMITools:
        return modelPortsIsSerial(portKind) ? 0x10B : 0x0B;
    case F::Modem:
        return modelPortsIsSerial(portKind) ? 0x101 : 1;
    case F::Controller1:
        // Only XPCGA is special for the controller; for other kinds, XPCPBDP included, the switch
        // is left and VOXK700_200 answers.
        if (portKind == K::XPCGA)
            return IsFunctionValidOnPortKind(function, portKind) ? 0x307 : 7;
        break;
    case F::Printer: {
        // The printer keeps the parallel port when its linked functions
        // move.
        const int flags = VOXK700_200::GetPortFunctionFlags(function, portKind) | DPortSel::FLAG_NO_DRAG_ON_9;
        return portKind == K::XPCPI_Parallel ? flags | DPortSel::FLAG_KIND_ALLOWED : flags;
    }
    default:
        break;
    }
    return VOXK700_200::GetPortFunctionFlags(function, portKind);
}

// ----- K300 branch

int TALVEN30_100::IsPortKindAvailable(int portKind)
{
    return modelPortsIsSerial(portKind) || portKind == K::XPCPBDP ? 1 : 0;
}

int VOXK200_100::IsPortKindAvailable(int portKind) { return modelPortsIsSerial(portKind) ? 1 : 0; }

int VOXK200_100::GetPortFunctionFlags(int function, int portKind)
{
    // The shared text-terminal rule has no flags for HMITools, so this case has to come first.
    if (function == F::HMITools)
        return IsPortKindAvailable(portKind) ? 0x10B : 0x0B;
    return PortRules::TextTerminalFlags(*this, function, portKind);
}

int VOXK200_400::GetPortFunctionFlags(int function, int portKind)
{
    // The answer depends on the kind alone; neither IsPortKindAvailable nor a driver is consulted.
    if (function == F::Modem)
        return portKind == K::None || modelPortsIsSerial(portKind) || portKind == K::XPC50E_RS422 ? 0x101 : 1;
    return TALVEN20_100::GetPortFunctionFlags(function, portKind);
}

int VOXK150ET_410::IsPortKindAvailable(int portKind)
{
    return modelPortsIsSerial(portKind) || portKind == K::Ethernet_TP ? 1 : 0;
}

int VOXK50_100::GetPortFunctionFlags(int function, int portKind)
{
    // The test is a range, so it depends on the order of the Kind values from None to RS422. Each
    // function gets the kind flag inside it; only Controller1 also gets 5.
    const int flags = portKind >= K::None && portKind <= K::RS422 ? DPortSel::FLAG_KIND_ALLOWED : 0;
    return function == F::Controller1 ? flags | 5 : flags;
}
