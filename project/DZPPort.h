#pragma once
// The design program's own link to a terminal: the PC's COM port, the line
// settings, retries, time-out and the transfer protocol. Settings of the
// program, not of a project: DMain holds one, the application keeps it in
// the settings section "Transfer communication". Which values are allowed
// is the current terminal model's transfer-port encoder's answer.

#include "docmodel/DBase.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"

class DZPPort : public DBase {
    DECLARE_DYNAMIC(DZPPort)
    DECLARE_FIELD_LEVEL(DZPPort, DBase)
public:
    enum Protocol : int { ProtocolSerial = 0, ProtocolTCPIP = 1, ProtocolModem = 2 };

    // COM1 to COM9 (values 1 to 9); allowed when the encoder's port check
    // accepts it, never without a terminal or encoder.
    class ZPPortField : public DEnumFamily {
    public:
        ZPPortField() : DEnumFamily(1) {}
        const char* GetKeyword() const override { return "ZPPort"; }
        int IsAllowed(int value) const override;

    protected:
        const EnumArray& GetTable() const override;
    };
    // Any rate without a terminal or encoder.
    class BaudrateField : public DFBaudrate {
    public:
        int IsInRange(unsigned long value) const override;
        // Keeps a rate that passes the check, else sets the first of 57600,
        // 38400, 19200 that passes, or 9600; 1 when it changed the rate.
        int MakeValid();
        // The first of 57600, 38400, 19200 that passes the check, else 9600.
        unsigned long DefaultRate() const;
    };
    struct StopBitsField : DUnsigned {
        const char* GetKeyword() const override { return "StopBits"; }
    };
    // Not accepted without an encoder.
    struct DataBitsField : DUnsigned {
        const char* GetKeyword() const override { return "DataBits"; }
        int IsInRange(int value) const override;
    };
    struct RetriesField : DUnsigned {
        const char* GetKeyword() const override { return "Retries"; }
        int IsInRange(int value) const override;
    };
    struct TimeoutField : DUnsigned {
        const char* GetKeyword() const override { return "Timeout"; }
        int IsInRange(int value) const override;
    };

    DZPPort();

    void Reset() override;
    DBase* CreateSameType() const override { return new DZPPort; }
    void SetDefaults();
    // "Protocol_TCPIP" and "Protocol_Modem" (exactly); any other text is
    // the serial line.
    void SetProtocolFromText(const char* text);
    void GetProtocolText(CString& text) const;
    int GetProtocol() const { return m_protocol; }
    void SetProtocol(int protocol) { m_protocol = protocol; }

    ZPPortField m_ZPPort;
    BaudrateField m_Baudrate;
    DFParity m_Parity;
    StopBitsField m_StopBits;
    DataBitsField m_DataBits;
    RetriesField m_Retries;
    TimeoutField m_Timeout;

private:
    // Not a field: not copied, compared or archived with them.
    int m_protocol = ProtocolSerial;
};
