#pragma once
// The port selection of the setup: which port serves each communication
// function of the terminal (printer, no-protocol mode, programming tools,
// the two controllers, transparent mode, network, the two TCP/IP
// connections, modem, key-panel network). The ports are None, the two
// serial connectors and the ports of the expansion cards.
//
// The selection keeps itself free of conflicts: a function put on a port
// moves the functions that may not share it elsewhere, the functions that
// belong with it follow, and a change that leaves conflicts nobody can
// resolve is undone. Which functions and ports a model has and which pairs
// conflict come from the model's port rules (Terminal::GetPortFunctionFlags
// and GetPortFunctionModes) and its port-selection encoder, which the
// fields ask through the setup-object hooks (a field tells its function).

#include "docmodel/ObjectKinds.h"
#include "project/DSetup.h"
#include "project/DSetupObject.h"

class CMenu;
class CPrintFormatter;
class DPortConfig;

// What the port selection asks of the expansion cards of the setup: the
// port kind of port 1 to 3 of card 1 or 2 (0 when the card has no such
// port). The expansion-card settings implement it.
class ExpansionCardPorts {
public:
    virtual ~ExpansionCardPorts() = default;
    virtual int GetCardPortKind(int card, int port) const = 0;
};

class DPortSel : public DSetupObject, public SetupPortSelection {
    DECLARE_SERIAL(DPortSel)
    DECLARE_FIELD_LEVEL(DPortSel, DSetupObject)
public:
    static constexpr int KIND = kKindPortSel;

    // Port kinds.
    enum Kind : int {
        None = 1,
        RS232 = 2,
        RS422 = 3,
        XPC50E_RS232 = 4,
        XPC50E_RS422 = 5,
        XPC50E_Parallel = 6,
        XPCPI_RS232 = 7,
        XPCPI_RS422 = 8,
        XPCPI_Parallel = 9,
        XPCGA = 10,
        XPCPBDP = 11,
        Ethernet_TP = 12,
        Ethernet_CX = 13,
        CFET = 14,
        KIND_COUNT = 14,
    };
    // Functions: the numbers the model's port rules are indexed by.
    enum Function : int {
        Printer = 1,
        NoProt = 2,
        HMITools = 3,
        Controller1 = 4,
        TranspMode = 5,
        Network = 6,
        Modem = 7,
        Keylane = 8,
        TCPIPConn1 = 9,
        TCPIPConn2 = 10,
        Controller2 = 11,
    };
    // Bits of Terminal::GetPortFunctionFlags.
    enum : int {
        FLAG_EXISTS = 0x0001,
        FLAG_NEEDS_PORT = 0x0002,
        FLAG_ALONE = 0x0004,
        FLAG_DRAGS_LINKED = 0x0008,
        FLAG_NO_DRAG_ON_9 = 0x0010,
        FLAG_KIND_ALLOWED = 0x0100,
        FLAG_BOUND_KIND = 0x0200,
    };

    // The port of one function: one of the fourteen kinds (0 is no value).
    class PortField : public DEnumerated {
    public:
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return KIND_COUNT; }
        virtual int GetFunction() const = 0;

        int GetPort() const { return GetValue(); }
        // Marks the document modified when the kind changes.
        void SetPort(int kind);
        // The terminal's code of the kind: None 0, RS232 2, RS422 1, a card
        // port 16 x card + port; -1 for a kind no fitted card has.
        int GetPortCode() const;
        // The kind of a code: 0 None, 1 RS422, 2 RS232, 4 and 5 the current
        // kinds of the two TCP/IP connections, 17-19 and 33-35 the card
        // ports; 0 for any other code.
        void SetFromPortCode(int code);
        // 1 RS-232 type, 2 RS-422 type, 3 parallel, 4 GA, 5 PROFIBUS DP,
        // 6 Ethernet, 0 none.
        int GetInterfaceClass() const;
        // The menu command of a kind (0: none).
        static int GetMenuCommand(int kind);
        static int InterfaceClassOf(int kind);

        // The selection the field belongs to.
        DPortSel* owner = nullptr;

    private:
        mutable int m_value = None;
    };

#define PNF_PORT_FIELD(name, key, function)                                                                            \
    struct name : DSetupField<name, PortField, KIND, SETUP_SUPPORT | SETUP_VALUE> {                                    \
        const char* GetKeyword() const override { return key; }                                                        \
        int GetFunction() const override { return function; }                                                          \
    }
    PNF_PORT_FIELD(PrinterPortField, "PrinterPort", Printer);
    PNF_PORT_FIELD(NoProtPortField, "NoProtPort", NoProt);
    PNF_PORT_FIELD(HMIToolsPortField, "HMIToolsPort", HMITools);
    PNF_PORT_FIELD(PLCPortField, "PLCPort", Controller1);
    PNF_PORT_FIELD(TranspModePortField, "TranspModePort", TranspMode);
    PNF_PORT_FIELD(NetPortField, "NetPort", Network);
    PNF_PORT_FIELD(TCPIPConn1Field, "TCPIPConn1Port", TCPIPConn1);
    PNF_PORT_FIELD(TCPIPConn2Field, "TCPIPConn2Port", TCPIPConn2);
    PNF_PORT_FIELD(ModemPortField, "ModemPort", Modem);
    PNF_PORT_FIELD(PLC2PortField, "PLC2Port", Controller2);
    PNF_PORT_FIELD(KeylanePortField, "KeylanePort", Keylane);
#undef PNF_PORT_FIELD

    DPortSel();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DPortSel; }
    // Every model has a port selection, and with it the encoder that
    // judges it; a model without that encoder has no say on it.
    int IsSupportedByTerminal() const override { return GetSetupEncoder() ? 1 : 0; }
    // Functions a new model lacks go to None at the next AssignPort.
    int RemoveUnsupported(int) override { return 0; }
    void Reset() override;
    // "Port selections" and a line per function the model has.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- fields
    // The field of a function number; null for other numbers.
    PortField* GetField(int function);
    // The fields in enumeration order.
    std::vector<PortField*> GetFields();

    // ----- resolution
    // Puts a function on a port and resolves the conflicts; a controller
    // put on a serial connector gives that connector its line settings.
    // False when the function has no field or no conflict-free selection
    // was found (the selection is then as before).
    int SetFunctionPort(int function, int kind);
    // Puts the field (when given) on the kind, then moves conflicting
    // functions elsewhere, at most five passes; without a conflict-free
    // result the selection is restored. True when the last pass changed
    // nothing.
    int AssignPort(PortField* field, int kind);
    int HasConflict(PortField* field);
    int Reassign(PortField* field, int avoidedKind);
    void SetPortWithLinked(PortField* field, int kind);
    int AreLinked(int a, int b);
    // Controller 1 or 2 on the port its driver names; false without a
    // driver.
    int SetControllerPortFromDriver(int controller) override;
    // A selection received from a terminal holds port codes: each becomes
    // its kind, the two TCP/IP connections first so that the codes 4 and 5
    // of the other functions find their kinds.
    void ConvertCodesToKinds();
    // A TCP/IP connection newly on a serial connector gives that connector
    // 57600, 8, None, 1.
    void ApplyTCPIPPortDefaults(const DPortSel& previous);
    int TranspModeSharesTCPIPPort();
    // The transparent-mode network service follows TranspModeSharesTCPIPPort.
    void UpdateTranspModeService();
    int IsTranspModeOnEthernet();
    // The controller on the other serial connector than the transparent
    // mode: 1, else 2, else 0.
    int GetTranspModeController();
    // With exactly one controller on a serial connector, the transparent
    // mode and the tools connection go to the other connector, which takes
    // that controller's line settings.
    void ConfigureTransparentMode();
    // Makes a selection consistent after the controller settings changed
    // (a new project, other drivers): resolves its conflicts, then places
    // the transparent mode.
    void Normalize();

    // The ports a function may be put on, as menu items (the port kinds'
    // menu commands) appended to the menu, the current one checked; the
    // connectors are "Port1"/"Port2" where their standard is switchable,
    // the Ethernet cards bear the model's names. Kinds that have no
    // command are left out. True when an item was added.
    int AppendPortMenu(int function, CMenu* menu);

    // The function-port check of the encoder for a kind: 0 or an error.
    int CheckPort(PortField* field, int kind);

    PrinterPortField m_PrinterPort;
    NoProtPortField m_NoProtPort;
    HMIToolsPortField m_HMIToolsPort;
    PLCPortField m_PLCPort;
    TranspModePortField m_TranspModePort;
    NetPortField m_NetPort;
    TCPIPConn1Field m_TCPIPConn1Port;
    TCPIPConn2Field m_TCPIPConn2Port;
    ModemPortField m_ModemPort;
    PLC2PortField m_PLC2Port;
    KeylanePortField m_KeylanePort;

private:
    int IsFieldValueValid(PortField* field);
    // The setup whose connector configurations go with this selection.
    DSetup* OwningSetup() const;
    DPortConfig* ConfigOf(int kind) const;
};

// The port kind of a card port of the current setup (0 when none).
int GetCardPortKind(int card, int port);
