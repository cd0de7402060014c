/*
 * Decides which port kind each communication function of a terminal uses, and keeps the functions
 * from clashing. A change enters through SetFunctionPort or AssignPort, which sets the chosen
 * field with its linked ones and then lets Reassign move other functions until HasConflict finds
 * nothing more, or restores the old state. The rules come from the current terminal and the
 * expansion cards of the current project's setup, so the right project must be current. Values
 * loaded as port codes must pass through ConvertCodesToKinds before any of this reads them as
 * kinds.
 */
#include "project/DPortSel.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DContainer.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Menu.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/Globals.h"
#include "strings/ports.h"
#include "strings/terminals.h"
#include "terminals/Terminal.h"

#include <algorithm>

IMPLEMENT_SERIAL(DPortSel, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DPortSel, DSetupObject)
REGISTER_OBJECT_FACTORY(DPortSel, kKindPortSel);

namespace {

// One row per port kind, found at kind - 1. A menuCommand of 0 means that the kind is never
// offered in the port menu. Kinds with the same interfaceClass count as the same sort of interface
// when two TCP/IP connections are compared: kinds 2, 4 and 7 are all class 1.
struct KindInfo {
    int menuCommand;
    int interfaceClass;
    int brandText; // the edition's name of the card; 0: a string of its own
};

const KindInfo kKinds[DPortSel::KIND_COUNT] = {
    {30201, 0, 0}, {30199, 1, 0}, {30200, 2, 0}, {0, 1, 0},     {0, 2, 0},     {0, 3, 0},     {0, 1, 0},
    {0, 2, 0},     {30204, 3, 7}, {30206, 4, 0}, {30205, 5, 5}, {30202, 6, 8}, {30203, 6, 9}, {30299, 6, 24},
};

// Must stay in the same order as kKinds, since GetEnumArray walks both with one index. The rows
// with an empty display text are those with a brandText there; they get their name when the array
// is first asked for.
EnumEntry g_kinds[DPortSel::KIND_COUNT] = {
    {1, "None", 11400},
    {2, "RS232", 11401},
    {3, "RS422", 11402},
    {4, "XPC50E_RS232", 11406},
    {5, "XPC50E_RS422", 11407},
    {6, "XPC50E_Parallell", 11408},
    {7, "XPCPI_RS232", 11409},
    {8, "XPCPI_RS422", 11410},
    {9, "", "XPCPI_Parallell", 0, 0},
    {10, "XPCGA", 11412},
    {11, "", "XPCPBDP", 0, 0},
    {12, "", "XPC_Ethernet_TP", 0, 0},
    {13, "", "XPC_Ethernet_CX", 0, 0},
    {14, "", "XPC_CFET", 0, 0},
};
const EnumArray g_kindArray(g_kinds, DPortSel::KIND_COUNT);

bool isSerial(int kind) { return kind == DPortSel::RS232 || kind == DPortSel::RS422; }

// A range test, so it relies on the Ethernet kinds having consecutive numbers.
bool isEthernet(int kind) { return kind >= DPortSel::Ethernet_TP && kind <= DPortSel::CFET; }

bool isController(int function) { return function == DPortSel::Controller1 || function == DPortSel::Controller2; }

bool isTCPIP(int function) { return function == DPortSel::TCPIPConn1 || function == DPortSel::TCPIPConn2; }

// Without a terminal no flag is set, so nothing is dragged along and no function claims a port for
// itself. Callers pass kind 0 for the flags that concern linking rather than one port.
int flagsOf(int function, int kind)
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetPortFunctionFlags(function, kind) : 0;
}

// The functions that go with a function, at most ten.
std::vector<int> linkedOf(int function)
{
    Terminal* terminal = GetTerminal();
    int list[10] = {};
    // The count is clamped to the buffer size, so a larger or negative answer cannot make the copy
    // below run outside the list.
    const int count = terminal ? std::clamp(terminal->GetPortFunctionModes(function, list, 10), 0, 10) : 0;
    return std::vector<int>(list, list + count);
}

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

DBase* portSelSetupMember(int kind)
{
    // Looks in the current project's setup, whereas OwningSetup prefers the setup this object
    // hangs under.
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberOfKind(kind) : nullptr;
}

// The card type of expansion slot 1 or 2; 0 without the setting.
int cardType(int slot)
{
    DBase* ports = portSelSetupMember(kKindSetupExpansionPorts);
    DDataField* field = ports ? ports->FindField(slot == 1 ? "Card1Type" : "Card2Type") : nullptr;
    auto* type = dynamic_cast<DEnumerated*>(field);
    return type ? type->GetValue() : 0;
}

} // namespace

int GetCardPortKind(int card, int port)
{
    auto* cards = dynamic_cast<ExpansionCardPorts*>(portSelSetupMember(kKindSetupExpansionPorts));
    return cards ? cards->GetCardPortKind(card, port) : 0;
}

// ----- the port field

const EnumArray& DPortSel::PortField::GetEnumArray() const
{
    // The card names are the edition's; an unchanged name keeps its
    // storage, so that an item text handed out before stays valid.
    for (int i = 0; i < KIND_COUNT; ++i)
        if (kKinds[i].brandText)
            if (const CString text = GetBrandString(kKinds[i].brandText); g_kinds[i].displayText != text)
                g_kinds[i].displayText = text;
    return PrepareEnumArray(g_kindArray);
}

// Marks the document as modified only when the kind really changes, so setting a port again to
// what it is costs nothing. Trials such as CheckPort use SetValue to stay clear of this mark.
void DPortSel::PortField::SetPort(int kind)
{
    if (GetValue() == kind)
        return;
    SetValue(kind);
    SetDocModified(1);
}

// The reverse of SetFromPortCode. A card port becomes 16 * card + port, so port 3 of card 2 gives
// 35. When both cards offer the same kind, the first match wins, card 1 before card 2. A kind that
// no card offers, and the unset kind 0, give -1. Codes 4 and 5 are never produced.
int DPortSel::PortField::GetPortCode() const
{
    const int kind = GetValue();
    if (kind == None)
        return 0;
    if (kind == RS232)
        return 2;
    if (kind == RS422)
        return 1;
    if (kind >= XPC50E_RS232 && kind <= CFET)
        for (int card : {1, 2})
            for (int port = 1; port <= 3; ++port)
                if (GetCardPortKind(card, port) == kind)
                    return 16 * card + port;
    return -1;
}

// Codes 4 and 5 mean "the port of TCP/IP connection 1 or 2" and copy that field's value, which
// must already be a kind. Card codes split by 16: 33 is card 2, port 1. An unknown code leaves
// kind 0, which is not the same as None.
void DPortSel::PortField::SetFromPortCode(int code)
{
    int kind = 0;
    if (code == 0)
        kind = None;
    else if (code == 1)
        kind = RS422;
    else if (code == 2)
        kind = RS232;
    else if (code == 4 && owner)
        kind = owner->m_TCPIPConn1Port.GetValue();
    else if (code == 5 && owner)
        kind = owner->m_TCPIPConn2Port.GetValue();
    else if ((code >= 17 && code <= 19) || (code >= 33 && code <= 35))
        kind = GetCardPortKind(code / 16, code % 16);
    SetValue(kind);
}

int DPortSel::PortField::InterfaceClassOf(int kind)
{
    return kind >= 1 && kind <= KIND_COUNT ? kKinds[kind - 1].interfaceClass : 0;
}

int DPortSel::PortField::GetInterfaceClass() const { return InterfaceClassOf(GetValue()); }

int DPortSel::PortField::GetMenuCommand(int kind)
{
    return kind >= 1 && kind <= KIND_COUNT ? kKinds[kind - 1].menuCommand : 0;
}

// ----- the object

DPortSel::DPortSel()
{
    // Each field needs its owner to resolve codes 4 and 5, which refer to sibling fields.
    for (PortField* field : GetFields())
        field->owner = this;
    ApplyDefaultsOfKind(KIND);
}

int DPortSel::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DPortSel*>(object);
    return PickField(ref, index,
                     {&o->m_PrinterPort, &o->m_NoProtPort, &o->m_HMIToolsPort, &o->m_PLCPort, &o->m_TranspModePort,
                      &o->m_NetPort, &o->m_TCPIPConn1Port, &o->m_TCPIPConn2Port, &o->m_ModemPort, &o->m_PLC2Port,
                      &o->m_KeylanePort});
}

// The order matters beyond listing: AssignPort visits the fields in it, so of two clashing
// functions that are both free to move, the earlier one is moved. The printer thus gives way
// before a controller does.
std::vector<DPortSel::PortField*> DPortSel::GetFields()
{
    return {&m_PrinterPort,    &m_NoProtPort,     &m_HMIToolsPort, &m_PLCPort,  &m_TranspModePort, &m_NetPort,
            &m_TCPIPConn1Port, &m_TCPIPConn2Port, &m_ModemPort,    &m_PLC2Port, &m_KeylanePort};
}

DPortSel::PortField* DPortSel::GetField(int function)
{
    for (PortField* field : GetFields())
        if (field->GetFunction() == function)
            return field;
    return nullptr;
}

void DPortSel::Reset()
{
    // The parent is put back after the base reset, because OwningSetup depends on it to find the
    // setup this object belongs to.
    DBase* parent = GetParent();
    DSetupObject::Reset();
    SetParent(parent);
}

DSetup* DPortSel::OwningSetup() const
{
    if (auto* setup = dynamic_cast<DSetup*>(GetParent()))
        return setup;
    return GetSetup();
}

// Only RS232 and RS422 have a port configuration; any other kind gives null, as does a missing
// setup.
DPortConfig* DPortSel::ConfigOf(int kind) const
{
    DSetup* setup = OwningSetup();
    if (!setup || !isSerial(kind))
        return nullptr;
    return setup->GetMemberAs<DPortConfig>(kind == RS232 ? DSetup::RS232_CONFIG : DSetup::RS422_CONFIG);
}

int DPortSel::IsFieldValueValid(PortField* field) { return field->IsValid(); }

// Tries the kind in the field itself and puts the old one back. Only the field's own validity is
// judged; clashes with other functions are HasConflict's business.
int DPortSel::CheckPort(PortField* field, int kind)
{
    if (!field)
        return 0;
    const int previous = field->GetValue();
    field->SetValue(kind);
    const int valid = field->IsValid();
    field->SetValue(previous);
    return valid;
}

// ----- resolution

void DPortSel::SetPortWithLinked(PortField* field, int kind)
{
    field->SetPort(kind);
    const int flags = flagsOf(field->GetFunction(), 0);
    // A function flagged for it moves alone when it goes to XPCPI_Parallel. The matching test in
    // the loop leaves alone a linked function with that flag that already sits there.
    if (!(flags & FLAG_DRAGS_LINKED) || ((flags & FLAG_NO_DRAG_ON_9) && kind == XPCPI_Parallel))
        return;
    const std::vector<int> linked = linkedOf(field->GetFunction());
    for (PortField* other : GetFields()) {
        if (other == field || !other->IsSupportedByTerminal())
            continue;
        if ((flagsOf(other->GetFunction(), 0) & FLAG_NO_DRAG_ON_9) && other->GetPort() == XPCPI_Parallel)
            continue;
        if (contains(linked, other->GetFunction()))
            other->SetPort(kind);
    }
}

// Both functions must carry the linking flag, but only the list of the first is searched, so the
// order of the arguments can matter. A function is linked to itself even without a terminal.
int DPortSel::AreLinked(int a, int b)
{
    if (a == b)
        return 1;
    return (flagsOf(a, 0) & FLAG_DRAGS_LINKED) && (flagsOf(b, 0) & FLAG_DRAGS_LINKED) && contains(linkedOf(a), b) ? 1
                                                                                                                  : 0;
}

// Compares the field with every other supported one. The first pair that a rule settles, either
// way, ends the search, so both the order of the rules and the order of GetFields influence the
// answer. A pair on the same port that no rule settles is allowed, and the loop goes on.
int DPortSel::HasConflict(PortField* field)
{
    if (!IsFieldValueValid(field))
        return 1;
    const int f = field->GetFunction();
    const int p = field->GetPort();
    // Functions without a port never clash, so any number of them can be on None.
    if (p == 0 || p == None)
        return 0;
    for (PortField* other : GetFields()) {
        if (other == field || !other->IsSupportedByTerminal())
            continue;
        const int g = other->GetFunction();
        const int q = other->GetPort();
        if (q == p) {
            auto either = [&](int x, int y) { return (f == x && g == y) || (f == y && g == x); };
            auto oneIs = [&](bool (*test)(int)) { return test(f) || test(g); };
            // A TCP/IP connection runs over the controller's port.
            if ((isTCPIP(f) && isController(g)) || (isTCPIP(g) && isController(f)))
                return 0;
            // The modem shares a controller's port where driver 1 says so
            // (asked with the driver's own number of the port).
            if ((f == Modem || g == Modem) && oneIs(isController)) {
                Terminal* terminal = GetTerminal();
                if (GetDriver(1) && terminal && terminal->IsFunctionValidOnPortKind(Modem, q))
                    return 0;
            }
            const bool serviceOf9 =
                f == TCPIPConn2 || f == Printer || f == NoProt || f == HMITools || f == Keylane || f == Modem;
            const bool serviceOf10 =
                f == TCPIPConn1 || f == Printer || f == NoProt || f == HMITools || f == Keylane || f == Modem;
            // These two tests cover both directions of the same rule: a service may not share a
            // port with a TCP/IP connection, nor may the two connections share one. With the
            // printer and connection 1 both on RS232, this test answers for the printer and the
            // next one for the connection.
            if ((g == TCPIPConn1 && serviceOf9) || (g == TCPIPConn2 && serviceOf10))
                return 1;
            if ((g == Printer || g == NoProt || g == HMITools || g == Modem || g == Keylane) && isTCPIP(f))
                return 1;
            // Two controllers can share one Ethernet port, which is also why
            // SetControllerPortFromDriver lets controller 2 take the port of controller 1 there.
            if (isEthernet(q) && either(Controller1, Controller2))
                return 0;
            if ((f == TranspMode && isTCPIP(g)) || (g == TranspMode && isTCPIP(f)))
                return (flagsOf(TranspMode, q) & FLAG_KIND_ALLOWED) ? 0 : 1;
            if ((flagsOf(g, q) | flagsOf(f, q)) & FLAG_ALONE)
                return 1;
        } else if (isTCPIP(f) && isTCPIP(g)) {
            // Two TCP/IP connections also clash on different ports if these are of one sort. RS232
            // and RS422 are classes 1 and 2, both serial, so they clash; Ethernet_TP and
            // Ethernet_CX share class 6 and clash too; RS232 with Ethernet_TP, 1 against 6, is
            // accepted. A connection on None has class 0 and disturbs nothing.
            const int a = field->GetInterfaceClass();
            const int b = other->GetInterfaceClass();
            const bool serialA = a == 1 || a == 2;
            const bool serialB = b == 1 || b == 2;
            if (a == b || (serialA && serialB))
                return 1;
        }
    }
    return 0;
}

// Finds a new place for a displaced function in three steps: None if the function may be without a
// port, then the lowest kind that is valid and free of conflict, then the lowest that is merely
// valid. The last step answers 0 and leaves a clash behind, which a later pass of AssignPort can
// solve by moving the other function.
int DPortSel::Reassign(PortField* field, int avoidedKind)
{
    SetPortWithLinked(field, None);
    if (IsFieldValueValid(field) && !HasConflict(field))
        return 1;
    for (int kind = RS232; kind <= KIND_COUNT; ++kind) {
        SetPortWithLinked(field, kind);
        if (IsFieldValueValid(field) && !HasConflict(field))
            return 1;
    }
    for (int kind = RS232; kind <= KIND_COUNT; ++kind) {
        // Keeps the function off the port just given to the chosen one, which AssignPort will not
        // move again; 0 means there is no port to avoid.
        if (avoidedKind != 0 && kind == avoidedKind)
            continue;
        SetPortWithLinked(field, kind);
        if (IsFieldValueValid(field))
            return 0;
    }
    return 0;
}

// Gives the field a port and lets the other functions yield. A null field assigns nothing and only
// resolves the clashes already present. Answers 1 when the ports settle, 0 when the previous state
// was restored.
int DPortSel::AssignPort(PortField* field, int kind)
{
    DPortSel saved;
    saved.CopyFrom(this);
    if (field) {
        field->SetValue(kind);
        SetPortWithLinked(field, kind);
    }
    bool changed = false;
    // Moving one function can disturb another, so the passes repeat until one moves nothing. Only
    // such a quiet pass counts as success, so at most four passes may make moves; if the fifth
    // still does, everything is rolled back. The limit also stops two functions from displacing
    // each other forever.
    for (int pass = 0; pass < 5; ++pass) {
        changed = false;
        for (PortField* other : GetFields()) {
            if (!other->IsSupportedByTerminal()) {
                other->SetPort(None);
                continue;
            }
            // The chosen function and those linked to it stay where they were put, otherwise the
            // request itself could be undone by the resolution.
            if (field && (other == field || AreLinked(field->GetFunction(), other->GetFunction())))
                continue;
            if (HasConflict(other)) {
                Reassign(other, field ? field->GetPort() : 0);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    if (changed)
        CopyFrom(&saved);
    // Done after a possible rollback, so that the service follows the ports that finally hold.
    if (field)
        UpdateTranspModeService();
    return changed ? 0 : 1;
}

int DPortSel::SetFunctionPort(int function, int kind)
{
    PortField* field = GetField(function);
    if (!field || !AssignPort(field, kind))
        return 0;
    // The serial defaults follow only a successful assignment, so a refused change leaves the
    // port's configuration as it was.
    if (isController(function) && isSerial(kind))
        if (DPortConfig* config = ConfigOf(kind))
            config->ApplyControllerDefaults(function == Controller1 ? 1 : 2);
    return 1;
}

// Puts a controller on the port its driver prefers. The serial parameters are passed only because
// the call fills them in together with the port type; just the type is used here. The result 1
// says that a driver was found, not that the port could be assigned.
int DPortSel::SetControllerPortFromDriver(int controller)
{
    PLCDriver* driver = controller == 1 || controller == 2 ? GetDriver(controller) : nullptr;
    if (!driver)
        return 0;
    uint16_t portType = 0, dataBits = 8, stopBits = 1;
    uint32_t baudRate = 9600;
    char parity = 'N';
    driver->GetDefaultSerialCommPar(portType, baudRate, dataBits, stopBits, parity);
    int kind = 0;
    bool ethernet = false;
    switch (portType) {
    case 1:
        kind = RS232;
        break;
    case 2:
        kind = RS422;
        break;
    case 9:
        kind = XPCPBDP;
        break;
    case 10:
        kind = XPCGA;
        break;
    case 11:
        ethernet = true;
        // Card type 9 in either slot wins over type 10 in either slot, and without both CFET is
        // taken. Types 10 in slot 1 and 9 in slot 2 therefore give Ethernet_TP.
        kind = cardType(1) == 9 || cardType(2) == 9     ? Ethernet_TP
               : cardType(1) == 10 || cardType(2) == 10 ? Ethernet_CX
                                                        : CFET;
        break;
    default:
        break;
    }
    // Controller 2 does not take a port that controller 1 already has, unless it is Ethernet. In
    // that case, and for a port type not known here, the current assignment is kept and only
    // checked for clashes.
    if (controller == 1 && kind)
        AssignPort(&m_PLCPort, kind);
    else if (controller == 2 && kind && (ethernet || kind != m_PLCPort.GetPort()))
        AssignPort(&m_PLC2Port, kind);
    else
        AssignPort(nullptr, 0);
    return 1;
}

// Must run exactly once on loaded values, since codes and kinds overlap: code 1 becomes RS422,
// which is kind 3, while the kind None is 1 and would be turned into RS422 by a second run.
void DPortSel::ConvertCodesToKinds()
{
    // The connections first: the other functions' codes 4 and 5 name them.
    m_TCPIPConn1Port.SetFromPortCode(m_TCPIPConn1Port.GetValue());
    m_TCPIPConn2Port.SetFromPortCode(m_TCPIPConn2Port.GetValue());
    for (PortField* field : {static_cast<PortField*>(&m_PrinterPort), static_cast<PortField*>(&m_NoProtPort),
                             static_cast<PortField*>(&m_HMIToolsPort), static_cast<PortField*>(&m_PLCPort),
                             static_cast<PortField*>(&m_PLC2Port), static_cast<PortField*>(&m_NetPort),
                             static_cast<PortField*>(&m_TranspModePort), static_cast<PortField*>(&m_ModemPort),
                             static_cast<PortField*>(&m_KeylanePort)})
        field->SetFromPortCode(field->GetValue());
}

void DPortSel::ApplyTCPIPPortDefaults(const DPortSel& previous)
{
    for (int kind : {int(RS232), int(RS422)}) {
        const bool now = m_TCPIPConn1Port.GetPort() == kind || m_TCPIPConn2Port.GetPort() == kind;
        const bool before = previous.m_TCPIPConn1Port.GetPort() == kind || previous.m_TCPIPConn2Port.GetPort() == kind;
        // Only a port that no TCP/IP connection used before gets the defaults, so settings the
        // user changed on it later survive. A port that passes from one connection to the other
        // does not count as new.
        if (!now || before)
            continue;
        if (DPortConfig* config = ConfigOf(kind)) {
            config->m_Baudrate.SetValue(57600ul);
            config->m_DataBits.SetValue(8);
            config->m_Parity.SetValue(DFParity::None);
            config->m_StopBits.SetValue(1);
        }
    }
}

int DPortSel::TranspModeSharesTCPIPPort()
{
    const int port = m_TranspModePort.GetPort();
    // None is excluded, because two functions without a port would otherwise seem to share one.
    return port != None && (port == m_TCPIPConn1Port.GetPort() || port == m_TCPIPConn2Port.GetPort()) ? 1 : 0;
}

void DPortSel::UpdateTranspModeService()
{
    // The services are those of the current project's setup; without them there is nothing to
    // switch.
    auto* services = dynamic_cast<DContainer*>(portSelSetupMember(kKindNetServices));
    if (!services)
        return;
    POSITION p;
    for (DBase* service = services->GetFirst(p); service; service = services->GetNext(p))
        if (service->GetTypeId() == kKindNetServiceTransparentMode)
            if (DDataField* enabled = service->FindField("NetServiceEnabled"))
                enabled->FromString(TranspModeSharesTCPIPPort() ? "TRUE" : "FALSE");
}

int DPortSel::IsTranspModeOnEthernet() { return isEthernet(m_TranspModePort.GetPort()) ? 1 : 0; }

// Answers the controller on the opposite serial port: transparent mode on RS232 with controller 1
// on RS422 gives 1. Controller 1 is asked first and wins if both qualify; the same port or a card
// port gives 0.
int DPortSel::GetTranspModeController()
{
    const int transp = m_TranspModePort.GetPort();
    auto opposite = [&](int controllerPort) {
        return (transp == RS232 && controllerPort == RS422) || (transp == RS422 && controllerPort == RS232);
    };
    if (opposite(m_PLCPort.GetPort()))
        return 1;
    if (opposite(m_PLC2Port.GetPort()))
        return 2;
    return 0;
}

void DPortSel::ConfigureTransparentMode()
{
    const bool first = isSerial(m_PLCPort.GetPort());
    const bool second = isSerial(m_PLC2Port.GetPort());
    // Goes on only if exactly one controller is on a serial port. With both there is no free
    // serial port, and with neither there is no serial controller to pass through to.
    if (first == second)
        return;
    const int controller = first ? 1 : 2;
    const int controllerPort = first ? m_PLCPort.GetPort() : m_PLC2Port.GetPort();
    // The port opposite the controller's: a controller on RS422 puts transparent mode and the HMI
    // tools on RS232.
    const int target = controllerPort == RS422 ? RS232 : RS422;
    SetFunctionPort(TranspMode, target);
    SetFunctionPort(HMITools, target);
    // SetFunctionPort applies serial defaults for controller functions only, so the target port is
    // given the controller's defaults here.
    if (DPortConfig* config = ConfigOf(target))
        config->ApplyControllerDefaults(controller);
}

void DPortSel::Normalize()
{
    // Without the model's port rules every function would count as
    // missing and lose its port.
    if (!GetSetupEncoder())
        return;
    // Clashes are settled first, because the next step reads the controllers' ports and builds on
    // them.
    AssignPort(nullptr, 0);
    ConfigureTransparentMode();
}

// ----- print-out

int DPortSel::AppendPortMenu(int function, CMenu* menu)
{
    PortField* field = GetField(function);
    if (!field || !menu)
        return 0;
    Terminal* terminal = GetTerminal();
    const DPortConfig* rs232 = ConfigOf(RS232);
    const bool switchable = rs232 && rs232->m_Connection.IsSupportedByTerminal();
    int added = 0;
    for (int kind = None; kind <= KIND_COUNT; ++kind) {
        const int command = PortField::GetMenuCommand(kind);
        if (command == 0)
            continue;
        // A scratch field that serves only to turn the kind into its display text.
        PLCPortField shown;
        shown.SetValue(kind);
        const CString display = shown.GetText();
        // Validity is asked with the display text, before the menu text is replaced below by a
        // port number or slot name. HasConflict is not consulted, so a port in use can be offered;
        // choosing it makes the other functions yield.
        if (display.IsEmpty() || !field->IsValidText(display))
            continue;
        CString text = display;
        // Where the terminal supports the connection setting, the serial ports are shown by
        // number: RS232 as 1, RS422 as 2.
        if (switchable && isSerial(kind)) {
            text = LoadResString(IDS_PORT);
            text += kind == RS232 ? "1" : "2";
        } else if (terminal && (kind == CFET || kind == Ethernet_TP)) {
            terminal->GetExpansionSlotText(text, kind == CFET ? 4 : 3);
        }
        const UINT check = field->GetPort() == kind ? MF_CHECKED : MF_UNCHECKED;
        if (menu->AppendMenu(MF_STRING | check, std::uintptr_t(command), text))
            ++added;
    }
    return added > 0 ? 1 : 0;
}

int DPortSel::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_PORT_SELECTIONS))
        return 0;
    const CString controller = LoadResString(IDS_CONTROLLER_FUNCTION);
    const struct {
        CString label;
        PortField* field;
    } lines[] = {
        {LoadResString(IDS_PRINTER_FUNCTION), &m_PrinterPort},
        {LoadResString(IDS_NO_PROTOCOL_FUNCTION), &m_NoProtPort},
        {GetEditionText(10), &m_HMIToolsPort},
        {LoadResString(IDS_NETWORK_FUNCTION), &m_NetPort},
        {controller + " 1", &m_PLCPort},
        {controller + " 2", &m_PLC2Port},
        {LoadResString(IDS_TRANSPARENT_FUNCTION), &m_TranspModePort},
        {LoadResString(IDS_SERIAL_TCPIP_CONNECTION), &m_TCPIPConn1Port},
        {LoadResString(IDS_ETHERNET_TCPIP_CONNECTION), &m_TCPIPConn2Port},
        {LoadResString(IDS_MODEM_PORT), &m_ModemPort},
        {GetEditionText(23), &m_KeylanePort},
    };
    // Lines are printed in the order of the table, which differs from GetFields in keeping the two
    // controllers together; the first line that fails ends the print-out.
    for (const auto& line : lines)
        if (!formatter->PrintDataField(line.label, line.field))
            return 0;
    return 1;
}
