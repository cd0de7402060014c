#pragma once
// The line settings of the terminal's serial ports.
//
// DCommPort is the common part of the three port objects of the setup: the
// controller port (DPLCPort), the port that the printer, the transparent
// mode and the no-protocol mode share (DPTNPort) and the network port
// (DNetPort). Its five fields come first in each of them, and their
// questions (support, checks) go to the model's controller-port encoder
// whichever port they belong to.
//
// DPortConfig holds the line settings of one physical connector (the
// RS-232C connector, kind 115, or the RS-422 connector, kind 116) on models
// that put their functions on connectors through the port selection; there
// the functions use the line settings of their connector.

#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetup.h"
#include "project/DSetupObject.h"

class DCommPort : public DSetupObject {
    DECLARE_DYNAMIC(DCommPort)
    DECLARE_FIELD_LEVEL(DCommPort, DSetupObject)
public:
    // The encoder that the five common fields ask: the controller port's.
    static constexpr int COMMON_KIND = kKindPLCPort;
    enum Port : int { PortNone = 1, PortRS232 = 2, PortRS422 = 3 };

    // The connector of the port.
    class PortEnum : public DEnumFamily {
    public:
        PortEnum() : DEnumFamily(PortNone) {}
        const char* GetKeyword() const override { return "Port"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    // The nine rates of the choice list, from 600 to 115200.
    class BaudrateType : public DFBaudrate {
    public:
        BaudrateType() : DFBaudrate(9600ul) {}
        const char* GetItemText(int index) const override;
        int GetItemCount() const override { return 9; }
    };
    struct StopBitsType : DUnsigned {
        StopBitsType() : DUnsigned(1) {}
        const char* GetKeyword() const override { return "StopBits"; }
    };
    struct DataBitsType : DUnsigned {
        DataBitsType() : DUnsigned(8) {}
        const char* GetKeyword() const override { return "DataBits"; }
    };

    struct PortField : DSetupField<PortField, PortEnum, COMMON_KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct BaudrateField : DSetupField<BaudrateField, BaudrateType, COMMON_KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct ParityField : DSetupField<ParityField, DFParity, COMMON_KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct StopBitsField : StopBitsType {};
    struct DataBitsField : DSetupField<DataBitsField, DataBitsType, COMMON_KIND, SETUP_SUPPORT | SETUP_VALUE> {};

    // None, 9600 bit/s, no parity, 1 stop bit, 8 data bits.
    void ResetLine();
    // The five settings of another port, or only the four line settings.
    void CopyLineFrom(const DCommPort& other);

    PortField m_Port;
    BaudrateField m_Baudrate;
    ParityField m_Parity;
    StopBitsField m_StopBits;
    DataBitsField m_DataBits;

protected:
    DCommPort() = default;
};

// The controller port (kind 100).
class DPLCPort : public DCommPort, public SetupControllerPort {
    DECLARE_SERIAL(DPLCPort)
    DECLARE_FIELD_LEVEL(DPLCPort, DCommPort)
public:
    static constexpr int KIND = kKindPLCPort;

    struct UseAJ71Field : DSetupField<UseAJ71Field, DBoolean, KIND> {
        const char* GetKeyword() const override { return "UseAJ71"; }
    };
    struct StationField : DSetupField<StationField, DFStation, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    struct ThisNodeField : DSetupField<ThisNodeField, DFStation, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "ThisNode"; }
    };

    DPLCPort() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DPLCPort; }
    void Reset() override;
    // The controller-port defaults again, keeping "UseAJ71".
    void ApplyDefaultsKeepingUseAJ71() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    UseAJ71Field m_UseAJ71;
    StationField m_Station;
    ThisNodeField m_ThisNode;
};

// The port of the printer, the transparent mode and the no-protocol mode
// (kind 101).
class DPTNPort : public DCommPort {
    DECLARE_SERIAL(DPTNPort)
    DECLARE_FIELD_LEVEL(DPTNPort, DCommPort)
public:
    static constexpr int KIND = kKindPTNPort;

    struct StationField : DSetupField<StationField, DFStation, KIND, SETUP_SUPPORT | SETUP_VALUE> {};

    DPTNPort() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DPTNPort; }
    void Reset() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    StationField m_Station;
};

// The network port (kind 99).
class DNetPort : public DCommPort {
    DECLARE_SERIAL(DNetPort)
    DECLARE_FIELD_LEVEL(DNetPort, DCommPort)
public:
    static constexpr int KIND = kKindNetPort;
    enum Station : int { StationNone = 1, Master = 2, Slave1 = 3, Slave7 = 9 };

    class StationEnum : public DEnumFamily {
    public:
        StationEnum() : DEnumFamily(StationNone) {}
        const char* GetKeyword() const override { return "Station"; }

    protected:
        const EnumArray& GetTable() const override;
    };
    struct StationField : DSetupField<StationField, StationEnum, KIND, SETUP_SUPPORT | SETUP_VALUE> {};

    DNetPort() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DNetPort; }
    void Reset() override;
    // The model has a network-port encoder and takes no downloadable
    // controller drivers.
    int IsSupportedByTerminal() const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    StationField m_Station;
};

// The line settings of one connector: kind 115 (RS-232C) or 116 (RS-422).
class DPortConfig : public DSetupObject, public SetupPortConfiguration {
    DECLARE_SERIAL(DPortConfig)
    DECLARE_FIELD_LEVEL(DPortConfig, DSetupObject)
public:
    static constexpr int KIND_RS232 = kKindRS232;
    static constexpr int KIND_RS422 = kKindRS422;
    enum Connection : int { RS232 = 1, RS422 = 2, RS485 = 3 };

    // A field of the configuration asks the encoder of its owner's kind,
    // so it knows its owner; a candidate value is checked as a field of
    // the same owner.
    template <class Self, class Base, unsigned Hooks>
    struct OwnedField : Base {
        const DPortConfig* owner = nullptr;
        int GetOwnerKind() const { return owner ? owner->GetTypeId() : KIND_RS232; }
        int IsSupportedByTerminal() const override
        {
            if constexpr ((Hooks & SETUP_SUPPORT) != 0) {
                if (TOSetupObject* encoder = GetSetupEncoderOfKind(GetOwnerKind()))
                    return encoder->IsFieldApplicable(this) ? 1 : 0;
                return IsSetupKindUnjudged(GetOwnerKind()) ? 1 : 0;
            } else {
                return Base::IsSupportedByTerminal();
            }
        }
        int IsValidText(const char* text) const override
        {
            if (!Base::IsValidText(text))
                return 0;
            if constexpr ((Hooks & SETUP_VALUE) != 0) {
                Self candidate;
                candidate.owner = owner;
                candidate.FromString(text);
                return candidate.Checked();
            } else {
                return 1;
            }
        }
        int IsValid() const override
        {
            if (!Base::IsValid())
                return 0;
            if constexpr ((Hooks & SETUP_VALUE) != 0)
                return Checked();
            else
                return 1;
        }
        // The encoder's check of this value, through SetErrorCode; not
        // accepted without an encoder.
        int Checked() const
        {
            TOSetupObject* encoder = GetSetupEncoderOfKind(GetOwnerKind());
            return encoder ? SetErrorCode(encoder->CheckField(this)) : 0;
        }
    };

    class ConnectionEnum : public DEnumFamily {
    public:
        ConnectionEnum() : DEnumFamily(RS232) {}
        const char* GetKeyword() const override { return "Connection"; }

    protected:
        const EnumArray& GetTable() const override;
    };

    // Items 0 to 7 are the rates from 600 to 57600 that the connector
    // takes (an empty text for a rate it refuses); item 8 is always empty.
    struct BaudrateField : OwnedField<BaudrateField, DCommPort::BaudrateType, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetItemText(int index) const override;
    };
    struct ParityField : OwnedField<ParityField, DFParity, SETUP_SUPPORT> {};
    struct StopBitsField : DCommPort::StopBitsType {};
    struct DataBitsField : OwnedField<DataBitsField, DCommPort::DataBitsType, SETUP_SUPPORT> {};
    // The electrical standard of the connector: the RS-232C connector runs
    // RS-232C or RS-485, the RS-422 connector RS-422 or RS-485.
    struct ConnectionField : OwnedField<ConnectionField, ConnectionEnum, SETUP_SUPPORT | SETUP_VALUE> {};

    explicit DPortConfig(int kind = KIND_RS232);
    int GetTypeId() const override { return m_kind; }
    DBase* CreateSameType() const override { return new DPortConfig(m_kind); }
    // CopyFrom also takes the other's kind; IsEqual requires the same kind.
    // The base part, then the settings of controller 1.
    void Reset() override;
    // The base part, then the encoder's settings of controller 0 (none),
    // 1 or 2 for this connector.
    void ApplyControllerDefaults(int controller) override;
    // " (" rate ", " parity ", " data bits ", " stop bits ")".
    CString GetSettingsText() const;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    BaudrateField m_Baudrate;
    ParityField m_Parity;
    StopBitsField m_StopBits;
    DataBitsField m_DataBits;
    ConnectionField m_Connection;

private:
    void BindFields();

    int m_kind;
};

// Copies the four line settings between a port and a connector.
void CopyLineSettings(const DCommPort& from, DPortConfig& to);
void CopyLineSettings(const DPortConfig& from, DCommPort& to);
