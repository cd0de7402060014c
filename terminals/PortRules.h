#pragma once
// The port-function rules that several model classes share, each written
// once: which port kinds a model has, what a port function may do on a
// port kind (the flag word of Terminal::GetPortFunctionFlags) and what the
// controller drivers allow. Functions and kinds are numbered as the port
// selection numbers them (DPortSel::Function, DPortSel::Kind); the flag bits
// are DPortSel's FLAG_ values:
//   0x001 the function exists on the model;
//   0x004 the function takes its port alone;
//   0x008 the function takes its linked functions along to a new port;
//   0x010 ... except when that port is kind 9;
//   0x100 the kind may serve the function;
//   0x200 the kind is the function's own port.
// The low byte of a function (its class: 1, 5, 7, 11) is the port
// selection's business.

class Terminal;

namespace PortRules {

// The port number a driver knows a kind by (RS232 1, RS422 2, the serial
// card ports 3 and 4, the I/O card's serial ports 6 and 7, the GA card 10,
// the field-bus card 9, the Ethernet kinds 11); 0 for a kind without one.
int DriverPortOf(int kind);
// The driver's number of a port function: the controllers 5, the
// transparent mode 2, the modem 7; 0 for the others.
int DriverFunctionOf(int function);

// The port kinds of the K700 line from 4.00 on (and of the K300 4.00): the
// two connectors, the serial, parallel, GA and field-bus cards and the
// twisted-pair Ethernet card; the coaxial Ethernet card except in the LS
// edition.
int IsK700LinePortKind(int kind);

// The text terminals' rule: printer, no-protocol mode and transparent mode
// are of class 11, the controller of class 7, other functions do not
// exist. An available connector may serve an existing function (the
// controller and the transparent mode where the drivers allow it).
int TextTerminalFlags(Terminal& t, int function, int kind);

// The rule of the TALVEN generations: the controller of class 7, the
// transparent mode 1 (where the model or driver 1 has it), printer,
// no-protocol mode and tools connection 1. Connectors as the text
// terminals; the controller on an available GA or field-bus port where
// the driver allows it is bound there (0x300), on an Ethernet port
// allowed and bound (0x301).
int TalvenFlags(Terminal& t, int function, int kind);

// Generation 4.00 of the K-series, its changes for 5.00 on the result of
// 4.00, and the second controller of generation 6.00 (the K-series and the
// small text models alike) on the result of the previous generation.
int Generation400Flags(Terminal& t, int function, int kind);
int Generation500Flags(Terminal& t, int function, int kind, int previous);
int SecondControllerFlags(Terminal& t, int function, int kind, int previous);

// The K150ET 4.10 with its built-in Ethernet port.
int K150ETFlags(Terminal& t, int function, int kind);

} // namespace PortRules
