#pragma once
// The terminal setup of a project: one owner of the 25 setup objects (system
// signals, ports, clock, country, alarms, printer, modem, network services,
// key panels ...). It holds no setting itself; it creates one member of each
// kind and passes every whole-object operation on to them, each operation
// in its own fixed order of members (the project file, the binary form and
// the transfer depend on these orders).
//
// A member place is filled by the object type registry: a place the
// registry cannot fill stays empty, and its section of the project file is
// kept as it stands and written back in its place.

#include "docmodel/CachedCast.h"
#include "docmodel/KeptSections.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

#include <array>
#include <vector>

class CPrintFormatter;
class DocPrintOptions;

// What the setup root asks of the members that take part in the defaults of
// the controller ports; their classes implement it.
class SetupPortSelection {
public:
    virtual ~SetupPortSelection() = default;
    // Puts controller 1 or 2 on the port its driver names; false when it
    // cannot.
    virtual int SetControllerPortFromDriver(int controller) = 0;
};
class SetupPortConfiguration {
public:
    virtual ~SetupPortConfiguration() = default;
    // The line settings of controller 0 (none), 1 or 2.
    virtual void ApplyControllerDefaults(int controller) = 0;
};
class SetupControllerPort {
public:
    virtual ~SetupControllerPort() = default;
    // The encoder's defaults once more, keeping "UseAJ71".
    virtual void ApplyDefaultsKeepingUseAJ71() = 0;
};

class DSetup : public DSetupObject {
    DECLARE_SERIAL(DSetup)
public:
    static constexpr int KIND = kKindSetup;
    static constexpr int MEMBER_COUNT = 25;

    // The member places, in member order (construction and destruction).
    enum Member {
        SYSTEM_SIGNALS,      // 85 "SetupSystemSignals"
        TRANSPARENT_CONFIG,  // 87 "SetupTransparentCfg"
        INDEX_REGISTERS,     // 78 "SetupIndex"
        COUNTRY,             // 75 "SetupCountry"
        CLOCK,               // 74 "SetupClock"
        ONLINE,              // 82 "SetupOnline"
        CONTROLLER_PORT,     // 100 "PLCPort"
        PRINTER_PORT,        // 101 "PTNPort" (printer, transparent, no protocol)
        NETWORK_PORT,        // 99 "NetPort"
        ALARM,               // 73 "SetupAlarm"
        TERMINAL_OPTIONS,    // 88 "SetupUI"
        PRINTER,             // 83 "SetupPrinter"
        DATA_BUFFER,         // 76 "SetupDataBuffert"
        DISK,                // 77 "SetupDisk"
        EXPANSION_PORTS,     // 89 "SetupExpansionPorts"
        MODEM,               // 81 "SetupModem"
        PORT_SELECTION,      // 117 "PortSel"
        RS232_CONFIG,        // 115 "RS232"
        RS422_CONFIG,        // 116 "RS422"
        NO_PROTOCOL,         // 95 "SetupNoProt"
        NETWORK_SERVICES,    // 118 "NetServices"
        NETWORK_CONNECTIONS, // 130 "NetConnections"
        NETWORK_ACCOUNTS,    // 132 "NetAccounts"
        MULTI_LANGUAGE,      // 142 "SetupMultiLanguage"
        KEY_PANELS,          // 14 "KkeyContainer"
    };
    // The kind of each place.
    static int GetMemberKind(Member member);

    // The walks over the members, each in its own order.
    enum Walk { FILE_ORDER, ARCHIVE, COPY, RESET, COMPARE, VERIFY, ADAPT, IO, PRINT, WALK_COUNT };
    // The members a walk visits, in its order. In the print order the
    // project's three driver configurations take positions 19 to 21; they
    // are not members and not listed here.
    static const std::vector<Member>& GetWalk(Walk walk);

    // Creates the members (each with the current model's defaults), gives
    // both port configurations the line settings of no controller, then
    // applies the setup encoder's defaults.
    DSetup();
    ~DSetup() override;
    DSetup(const DSetup&) = delete;
    DSetup& operator=(const DSetup&) = delete;

    // ----- members
    // Null while the program has no class for the place.
    DBase* GetMember(Member member) const { return m_members[size_t(member)]; }
    // The member of a kind; null when none has it.
    DBase* GetMemberOfKind(int kind) const;
    template <class T>
    T* GetMemberAs(Member member) const
    {
        return CachedCast<T>(GetMember(member));
    }
    // The subsections of the file that no member read.
    const KeptSections& GetKeptSections() const { return m_kept; }

    // ----- whole setup
    // The copy behind CopyFrom: the base part, then each member from the
    // other's member of its place, in the copy order; then ComputeSize.
    void Assign(const DSetup& other);
    // The comparison behind IsEqual, in the compare order; the port objects
    // are not compared.
    int Compare(const DSetup& other);
    // Controller 1 or 2 on the port its driver names, and that port's
    // configuration with the controller's line settings.
    void ApplyControllerPortDefaults(int controller);

    // ----- document object
    void Serialize(CArchive& ar) override;
    // The base part and the setup encoder's defaults, then the members in
    // the reset order; the clock and the key panels keep their values.
    void Reset() override;
    void CopyFrom(const DBase* source) override;
    // The size the setup encoder gives the setup record, as last computed.
    int GetSize() const override { return m_size; }
    int Verify(void* context) override;
    int GetTypeId() const override { return KIND; }
    int IsEqual(const DBase* other) override;
    int WriteText(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DSetup; }
    int RemoveUnsupported(int remove) override;
    int ValidateIOFields() override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;

private:
    std::array<DBase*, MEMBER_COUNT> m_members{};
    KeptSections m_kept;
};
