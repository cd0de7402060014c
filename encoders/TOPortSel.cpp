/*
 * Assigns ports to the functions of a terminal: which functions the model shows, which port each
 * may take, which may share one, and how the choice travels in the setup record. The questions
 * about a single field end in IsApplicable and CheckPortForFunction, which go by the terminal's
 * flags; VerifyObject runs both over the whole object and then looks for ports used twice. The
 * second controller's port and the Keylane port have write and read methods of their own, apart
 * from the main record. Reading stores port codes in the fields, while the checks compare port
 * kinds.
 */
#include "encoders/TOPortSel.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "project/DPortSel.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

template class TOSetupOf<DPortSel>;

namespace {

using PortField = DPortSel::PortField;

bool isEthernet(int kind)
{
    return kind == DPortSel::Ethernet_TP || kind == DPortSel::Ethernet_CX || kind == DPortSel::CFET;
}

bool isCardPort(int kind)
{
    for (int card : {1, 2})
        for (int port = 1; port <= 3; ++port)
            if (GetCardPortKind(card, port) == kind)
                return true;
    return false;
}

// Reads one port code; an empty field keeps the code the field holds.
void readCode(TransferMessage* message, PortField& field)
{
    int code = 0;
    if (KeepingReader(message).Number(code))
        field.SetValue(code);
}

} // namespace

int TOPortSel::IsFunctionApplicable(int function)
{
    Terminal* terminal = GetTerminal();
    // Without a terminal no function applies, so every field is hidden and VerifyObject finds
    // nothing to refuse.
    return terminal && (terminal->GetPortFunctionFlags(function, 0) & DPortSel::FLAG_EXISTS) ? 1 : 0;
}

int TOPortSel::IsApplicable(int function)
{
    // The 600 generation shows transparent mode even where the function flags do not list it.
    if (function == DPortSel::TranspMode) {
        Terminal* terminal = GetTerminal();
        if (terminal && terminal->Is600Generation())
            return 1;
    }
    return IsFunctionApplicable(function);
}

int TOPortSel::IsFieldApplicable(const DDataField* field)
{
    auto* port = dynamic_cast<const PortField*>(field);
    return port ? IsApplicable(port->GetFunction()) : 1;
}

int TOPortSel::CheckField(const DDataField* candidate)
{
    auto* port = dynamic_cast<const PortField*>(candidate);
    return port ? CheckPortForFunction(port->GetFunction(), port->GetValue()) : 0;
}

int TOPortSel::CheckPortForFunction(int function, int kind)
{
    Terminal* terminal = GetTerminal();
    // Kind 0 is not the same as None: 0 is refused outright, while None goes on to the next test.
    if (!terminal || kind == 0)
        return kErrEntryNotValid;
    const int flags = terminal->GetPortFunctionFlags(function, kind);
    // None is settled before the FLAG_EXISTS test, so it passes even for a function the model
    // lacks, unless the flags demand a port.
    if (kind == DPortSel::None)
        return (flags & DPortSel::FLAG_NEEDS_PORT) ? kErrEntryNotValid : 0;
    if (!(flags & DPortSel::FLAG_EXISTS) || !(flags & DPortSel::FLAG_KIND_ALLOWED))
        return kErrEntryNotValid;
    // A non-zero answer ties the function to that one port kind, and any other kind is refused.
    const int bound = terminal->FindPortKindForFunction(function);
    if (bound != 0 && bound != kind)
        return kErrEntryNotValid;
    if (!terminal->IsPortKindAvailable(kind))
        return kErrEntryNotValid;
    // The two serial ports need no card; any other kind must be one of the six card ports, three
    // on each of two cards.
    if (kind == DPortSel::RS232 || kind == DPortSel::RS422)
        return 0;
    return isCardPort(kind) ? 0 : kErrEntryNotValid;
}

int TOPortSel::VerifyObject(DPortSel& s, DDataField*& offending)
{
    // A function the model hides has no port to check: whatever its field
    // holds (a default of another model line, say) is neither checked nor
    // set against the controllers.
    const auto portOf = [this](const PortField& field) {
        return IsApplicable(field.GetFunction()) ? field.GetPort() : int(DPortSel::None);
    };
    PortField* const steps[] = {
        &s.m_PrinterPort,    &s.m_NoProtPort,     &s.m_HMIToolsPort, &s.m_PLCPort,
        &s.m_PLC2Port,       &s.m_TranspModePort, &s.m_NetPort,      &s.m_TCPIPConn1Port,
        &s.m_TCPIPConn2Port, &s.m_ModemPort,      &s.m_KeylanePort,
    };
    int result = 0;
    for (PortField* field : steps) {
        if (!IsApplicable(field->GetFunction()))
            continue;
        if (const int code = CheckPortForFunction(field->GetFunction(), field->GetPort())) {
            result = code;
            offending = field;
            break;
        }
    }

    // A controller's port serves nothing else, but both controllers may
    // share one Ethernet card.
    const int printer = portOf(s.m_PrinterPort), noProt = portOf(s.m_NoProtPort);
    const int transparent = portOf(s.m_TranspModePort), tools = portOf(s.m_HMIToolsPort);
    // None never conflicts, so hidden or unassigned functions drop out here. With the first
    // controller on RS422 and the printer on RS232 nothing clashes; move the printer to RS422 and
    // it does. Only the test against the other controller is relaxed for Ethernet: a printer on
    // the same port is still refused.
    const auto conflicts = [&](int own, int other) {
        return own != DPortSel::None && (own == printer || own == noProt || own == transparent ||
                                         (own == other && !isEthernet(own)) || own == tools);
    };
    const int first = portOf(s.m_PLCPort), second = portOf(s.m_PLC2Port);
    if (conflicts(first, second)) {
        result = kErrSameAsOther;
        offending = &s.m_PrinterPort;
    }
    // Runs last of the two and overwrites an earlier result. When both controllers sit on RS422,
    // both tests hold and the second controller's field is the one reported.
    if (conflicts(second, first)) {
        result = kErrSameAsOther;
        offending = &s.m_PLC2Port;
    }
    // Checked only when nothing else failed, so an earlier error is not replaced.
    if (result == 0 && portOf(s.m_TCPIPConn1Port) != DPortSel::None &&
        portOf(s.m_TCPIPConn1Port) == portOf(s.m_TCPIPConn2Port)) {
        result = kErrSameAsOther;
        offending = &s.m_TCPIPConn2Port;
    }
    return result;
}

void TOPortSel::SetBaseDefaults(DPortSel& s)
{
    s.m_PrinterPort.SetValue(DPortSel::RS232);
    s.m_NoProtPort.SetValue(DPortSel::RS232);
    s.m_HMIToolsPort.SetValue(DPortSel::RS232);
    // The first controller gets RS422 to itself. The printer, no-protocol, tools and transparent
    // mode functions can share RS232 because VerifyObject sets ports only against the controllers
    // and between the two TCP/IP connections.
    s.m_PLCPort.SetValue(DPortSel::RS422);
    s.m_PLC2Port.SetValue(DPortSel::None);
    s.m_TranspModePort.SetValue(DPortSel::RS232);
    s.m_NetPort.SetValue(DPortSel::None);
    s.m_TCPIPConn1Port.SetValue(DPortSel::None);
    s.m_TCPIPConn2Port.SetValue(DPortSel::None);
    s.m_ModemPort.SetValue(DPortSel::None);
    s.m_KeylanePort.SetValue(DPortSel::None);
}

void TOPortSel::SetObjectDefaults(DPortSel& s) { SetBaseDefaults(s); }

int TOPortSel::WriteRecord(TransferMessage* message, DBase* object)
{
    auto* s = dynamic_cast<DPortSel*>(object);
    if (!message || !s)
        return 0;
    for (PortField* field : {static_cast<PortField*>(&s->m_PrinterPort), static_cast<PortField*>(&s->m_NoProtPort),
                             static_cast<PortField*>(&s->m_HMIToolsPort), static_cast<PortField*>(&s->m_PLCPort)})
        if (!message->WriteInt(field->GetPortCode()))
            return 0;
    const int transparent = s->m_TranspModePort.GetPort();
    int code = s->m_TranspModePort.GetPortCode();
    // Transparent mode on the port of a TCP/IP connection is sent as the number of that
    // connection's entry, 3 or 4, in place of its own port code. If both connections hold that
    // port, the first one wins.
    if (transparent != 0 && transparent != DPortSel::None) {
        if (transparent == s->m_TCPIPConn1Port.GetPort())
            code = 3;
        else if (transparent == s->m_TCPIPConn2Port.GetPort())
            code = 4;
    }
    if (!message->WriteInt(code))
        return 0;
    const struct {
        int function;
        PortField* field;
    } optional[] = {{DPortSel::TCPIPConn1, &s->m_TCPIPConn1Port},
                    {DPortSel::TCPIPConn2, &s->m_TCPIPConn2Port},
                    {DPortSel::Modem, &s->m_ModemPort}};
    // Fields the model lacks are left out, not sent empty. ReadRecord asks the same questions in
    // the same order; if the two differed, later values would land in the wrong fields.
    for (const auto& o : optional)
        if (IsApplicable(o.function) && !message->WriteInt(o.field->GetPortCode()))
            return 0;
    return 1;
}

int TOPortSel::WritePLC2Port(TransferMessage* message, DBase* object)
{
    auto* s = dynamic_cast<DPortSel*>(object);
    return message && s && message->WriteInt(s->m_PLC2Port.GetPortCode()) ? 1 : 0;
}

int TOPortSel::AppendKeylanePort(TransferMessage* message, DBase* object)
{
    auto* s = dynamic_cast<DPortSel*>(object);
    if (!message || !s)
        return 0;
    // Nothing to append counts as success; 0 is kept for a real failure.
    if (!IsApplicable(DPortSel::Keylane))
        return 1;
    return message->WriteInt(s->m_KeylanePort.GetPortCode()) ? 1 : 0;
}

int TOPortSel::ReadRecord(TransferMessage* message, DBase* object)
{
    auto* s = dynamic_cast<DPortSel*>(object);
    if (!message || !s)
        return 1;
    // Turns the present values into port codes before reading, so a field the record leaves empty
    // ends up in the same form as those just read.
    for (PortField* field : s->GetFields())
        field->SetValue(field->GetPortCode());
    for (PortField* field : {static_cast<PortField*>(&s->m_PrinterPort), static_cast<PortField*>(&s->m_NoProtPort),
                             static_cast<PortField*>(&s->m_HMIToolsPort), static_cast<PortField*>(&s->m_PLCPort)})
        readCode(message, *field);
    int code = 0;
    // Codes 3 and 4 are stored as 4 and 5, any other code as it comes; an empty field skips the
    // step.
    if (KeepingReader(message).Number(code))
        s->m_TranspModePort.SetValue(code == 3 ? 4 : code == 4 ? 5 : code);
    if (IsApplicable(DPortSel::TCPIPConn1))
        readCode(message, s->m_TCPIPConn1Port);
    if (IsApplicable(DPortSel::TCPIPConn2))
        readCode(message, s->m_TCPIPConn2Port);
    if (IsApplicable(DPortSel::Modem))
        readCode(message, s->m_ModemPort);
    return 1;
}

int TOPortSel::ReadPLC2Port(TransferMessage* message, DBase* object)
{
    if (auto* s = dynamic_cast<DPortSel*>(object); message && s)
        readCode(message, s->m_PLC2Port);
    return 1;
}

int TOPortSel::ReadKeylanePort(TransferMessage* message, DBase* object)
{
    if (auto* s = dynamic_cast<DPortSel*>(object); message && s && IsApplicable(DPortSel::Keylane))
        readCode(message, s->m_KeylanePort);
    return 1;
}

void TOPortSel_TALVEN::SetObjectDefaults(DPortSel& s)
{
    // The base defaults must come first, since they would put the printer and no-protocol ports
    // back on RS232.
    TOPortSel::SetObjectDefaults(s);
    s.m_PrinterPort.SetValue(DPortSel::None);
    s.m_NoProtPort.SetValue(DPortSel::None);
}

void TOPortSel_K150ET::SetObjectDefaults(DPortSel& s)
{
    TOPortSel_TALVEN::SetObjectDefaults(s);
    s.m_TCPIPConn1Port.SetValue(DPortSel::Ethernet_TP);
}

void TOPortSel_TALVEN41::SetObjectDefaults(DPortSel& s)
{
    TOPortSel_TALVEN::SetObjectDefaults(s);
    s.m_TCPIPConn1Port.SetValue(DPortSel::CFET);
}
