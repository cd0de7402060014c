#pragma once
// The port-selection encoder (kind 117): which communication functions a
// model has, which ports each may use, the conflicts between them, the
// defaults of a new selection, and the selection's fields in the setup
// record. The functions are numbered as DPortSel::Function and the ports
// are DPortSel's kinds; in the record the ports travel as the terminal's
// port codes (DPortSel::PortField::GetPortCode).

#include "encoders/TOSetupObject.h"

class DPortSel;

class TOPortSel : public TOSetupOf<DPortSel> {
public:
    using TOSetupOf::TOSetupOf;

    int Write(TransferMessage* message, DBase* object) override { return WriteRecord(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return ReadRecord(message, object); }
    // A port field by its function (IsApplicable).
    int IsFieldApplicable(const DDataField* field) override;
    // A candidate port of a function by CheckPortForFunction.
    int CheckField(const DDataField* candidate) override;
    // Each port the model has, in a fixed order; the first error with its
    // field. Then the conflicts: no function may share a controller's
    // port, except that the two controllers may share an Ethernet card
    // (kErrSameAsOther on PrinterPort for controller 1, on PLC2Port for controller
    // 2), and the two TCP/IP connections may not share a port (kErrSameAsOther on
    // TCPIPConn2Port, only when nothing else was found).
    int VerifyObject(DPortSel& s, DDataField*& offending) override;
    // Printer, no-protocol mode, tools and transparent mode on RS232, the
    // controller on RS422, every other function on None.
    void SetObjectDefaults(DPortSel& s) override;

    // Whether the model has the function at all: its port rules' bit 0x1.
    int IsFunctionApplicable(int function);
    // As IsFunctionApplicable; the transparent mode is always there on a
    // model with a second controller.
    int IsApplicable(int function);
    // A port kind for a function: 0 or kErrEntryNotValid (no kind, None where the
    // function needs a port, a kind the model does not allow for it, not
    // the port the model binds it to, or a card port no fitted card has).
    int CheckPortForFunction(int function, int kind);

    // The codes of printer, no-protocol mode, tools, controller 1 and
    // transparent mode (3 or 4 on the port of TCP/IP connection 1 or 2),
    // then those of the TCP/IP connections and the modem where the model
    // has them. 0 when a field does not fit: nothing follows it, and the
    // setup record ends as a transfer error instead of going out cut
    // short.
    int WriteRecord(TransferMessage* message, DBase* object);
    // The code of controller 2's port; 0 when it does not fit.
    int WritePLC2Port(TransferMessage* message, DBase* object);
    // The code of the key-panel network's port where the model has it;
    // 0 when it does not fit.
    int AppendKeylanePort(TransferMessage* message, DBase* object);

    // The readers store port codes: the project turns the whole selection
    // back into kinds once everything is received
    // (DPortSel::ConvertCodesToKinds). ReadRecord first turns every field
    // into its code, so a field that arrives empty, or that this model's
    // record does not carry, keeps its port; a transparent mode on the
    // port of TCP/IP connection 1 or 2 (3, 4) is stored as 4 or 5, the
    // codes that name those connections. ReadPLC2Port and ReadKeylanePort
    // come after ReadRecord in every record. Each answers 1.
    int ReadRecord(TransferMessage* message, DBase* object);
    int ReadPLC2Port(TransferMessage* message, DBase* object);
    int ReadKeylanePort(TransferMessage* message, DBase* object);

protected:
    static void SetBaseDefaults(DPortSel& selection);
};

// The TALVEN models: no printer and no no-protocol mode by default.
class TOPortSel_TALVEN : public TOPortSel {
public:
    using TOPortSel::TOPortSel;
    void SetObjectDefaults(DPortSel& s) override;
};

// The K150ET: TCP/IP connection 1 on its twisted-pair Ethernet card.
class TOPortSel_K150ET : public TOPortSel_TALVEN {
public:
    using TOPortSel_TALVEN::TOPortSel_TALVEN;
    void SetObjectDefaults(DPortSel& s) override;
};

// The TALVEN 41: TCP/IP connection 1 on its compact-flash Ethernet card.
class TOPortSel_TALVEN41 : public TOPortSel_TALVEN {
public:
    using TOPortSel_TALVEN::TOPortSel_TALVEN;
    void SetObjectDefaults(DPortSel& s) override;
};
