// Projects from before loadable drivers name their controller by a model
// name and keep its line settings, station numbers and no-protocol signals
// in the setup (controller port, printer port, system signals). Newer
// projects keep these in the driver, the port selection and the two
// connector configurations. BindDrivers converts between the two forms.

#include "project/DProject.h"

#include "docmodel/DIOValue.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "project/DCommPort.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupNoProt.h"
#include "terminals/Terminal.h"

namespace {

DDataField* memberField(DSetup* setup, DSetup::Member member, const char* key)
{
    DBase* object = setup ? setup->GetMember(member) : nullptr;
    return object ? object->FindField(key) : nullptr;
}

int cardTypeOf(DSetup* setup, const char* key)
{
    auto* type = dynamic_cast<DEnumerated*>(memberField(setup, DSetup::EXPANSION_PORTS, key));
    return type ? type->GetValue() : 0;
}

DPortConfig* configOf(DSetup* setup, int port)
{
    return setup->GetMemberAs<DPortConfig>(port == DCommPort::PortRS232 ? DSetup::RS232_CONFIG : DSetup::RS422_CONFIG);
}

// The address after "NP" in a commands text, up to the first blank; empty
// when the text has no "NP".
CString noProtOnAddress(const CString& commands)
{
    const int at = commands.Find("NP");
    if (at < 0)
        return CString();
    CString rest = commands.Mid(at);
    rest.Trim();
    const int blank = rest.Find(' ');
    if (blank >= 0)
        rest = rest.Left(blank);
    return rest.Mid(2);
}

} // namespace

// The setup's parts that hold the old controller settings; any may be
// missing.
struct DProject::LegacyControllerParts {
    DSetup* setup;
    DPLCPort* plcPort;
    DPTNPort* ptnPort;
    DPortSel* selection;
    DSetupNoProt* noProt;
    DIOValue* noProtCtrl;
    DString* commands;
};

int DProject::BindDrivers(int load)
{
    DSetup* setup = m_pSetup.get();
    const LegacyControllerParts parts{
        setup,
        setup ? setup->GetMemberAs<DPLCPort>(DSetup::CONTROLLER_PORT) : nullptr,
        setup ? setup->GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT) : nullptr,
        setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr,
        setup ? setup->GetMemberAs<DSetupNoProt>(DSetup::NO_PROTOCOL) : nullptr,
        dynamic_cast<DIOValue*>(memberField(setup, DSetup::SYSTEM_SIGNALS, "IONoProtCtrl")),
        dynamic_cast<DString*>(memberField(setup, DSetup::SYSTEM_SIGNALS, "Commands")),
    };
    if (load)
        BindLoadedControllerSettings(parts);
    else
        StoreControllerSettings(parts);
    return 1;
}

void DProject::BindLoadedControllerSettings(const LegacyControllerParts& parts)
{
    auto [setup, plcPort, ptnPort, selection, noProt, noProtCtrl, commands] = parts;
    // An AJ71 link or a field-bus card names its own driver.
    const int aj71 = plcPort ? plcPort->m_UseAJ71.GetValue() : 0;
    const int dp = cardTypeOf(setup, "Card1Type") == 2 || cardTypeOf(setup, "Card2Type") == 2 ? 1 : 0;
    if (aj71 || dp) {
        std::unique_ptr<PLCDriver> legacy =
            OpenLegacyDriverByNameAndText(m_CtrlUnit.GetString(), m_CtrlUnitVersion.GetString(), aj71, dp,
                                          m_pTerminal ? m_pTerminal->GetModelId() : 0);
        if (legacy) {
            PLCDriver* current = GetDriver(1);
            if (!current || legacy->GetFileTitle() != current->GetFileTitle()) {
                SetDriver(legacy.release(), 1, 1);
            } else {
                CString protocol, model;
                legacy->GetSelectedPLCModel(protocol, model);
                current->SelectPLCModel(protocol, model);
            }
        }
    }
    // The controller's connector.
    if (plcPort && selection) {
        const int port = plcPort->m_Port.GetValue();
        if (port == DCommPort::PortRS232 || port == DCommPort::PortRS422) {
            if (DPortConfig* config = configOf(setup, port))
                CopyLineSettings(*plcPort, *config);
            selection->m_PLCPort.SetPort(port);
        } else {
            selection->m_PLCPort.SetPort(DPortSel::None);
        }
    }
    // The printer, no-protocol, transparent and tools functions share
    // the other port; its station values go to the driver.
    if (ptnPort && selection) {
        const int port = ptnPort->m_Port.GetValue();
        if (port == DCommPort::PortRS232 || port == DCommPort::PortRS422) {
            for (DPortSel::PortField* field : {static_cast<DPortSel::PortField*>(&selection->m_PrinterPort),
                                               static_cast<DPortSel::PortField*>(&selection->m_NoProtPort),
                                               static_cast<DPortSel::PortField*>(&selection->m_TranspModePort),
                                               static_cast<DPortSel::PortField*>(&selection->m_HMIToolsPort)})
                field->SetPort(port);
            if (DPortConfig* config = configOf(setup, port))
                CopyLineSettings(*ptnPort, *config);
            if (PLCDriver* driver = GetDriver(1); driver && plcPort)
                driver->BWC_SetPLCPortParameters(uint32_t(plcPort->m_Station.GetValue()),
                                                 uint32_t(plcPort->m_ThisNode.GetValue()));
        }
    }
    // The selection so made may conflict on this model, as one read
    // from a file may: it is settled the same way.
    if (selection && selection->GetSetupEncoder())
        selection->AssignPort(nullptr, 0);
    // The naming texts go to the drivers and the name providers.
    if (PLCDriver* driver = GetDriver(1))
        driver->BWC_SetMelsecIONaming(m_IONaming.GetString());
    if (PLCDriver* driver = GetDriver(2))
        driver->BWC_SetMelsecIONaming(m_IONaming2.GetString());
    const CString* texts[] = {&m_IONaming.GetString(), &m_IONaming2.GetString(), &m_internalNaming.GetString()};
    int i = 0;
    for (int slot : {1, 2, 8}) {
        if (IONamingDrvInt* naming = GetIONaming(slot))
            naming->ConnectNameProvider(*texts[i]);
        ++i;
    }
    // The driver configurations as the drivers now have them.
    for (int slot : {1, 2, 8})
        if (DDriverConfig* config = GetDriverConfig(slot))
            config->LoadFromDriver(GetDriver(slot));
    // The no-protocol signals from the system signals.
    if (noProt && noProtCtrl)
        noProt->m_NoProtCtrl.CopyFrom(*noProtCtrl);
    if (noProt && commands && commands->GetString().Find("NP") >= 0)
        noProt->m_NoProtOn.SetAddress(noProtOnAddress(commands->GetString()));
}

void DProject::StoreControllerSettings(const LegacyControllerParts& parts)
{
    auto [setup, plcPort, ptnPort, selection, noProt, noProtCtrl, commands] = parts;
    const bool serial[] = {false, false, true, true}; // by port value: None, RS232, RS422
    // The legacy names of the driver selection.
    int terminalId = 0;
    DriverSelection current;
    GetDriverSelection(terminalId, current, 1);
    m_CtrlUnit.SetText(current.GetLegacyModelTableName());
    m_CtrlUnitVersion.SetText(current.GetLegacyModelText());
    if (plcPort)
        plcPort->m_UseAJ71.SetValue(current.IsLegacyC24());
    // The station values: the driver interface hands none back, so the
    // driver's answer is taken as none.
    const int station = 0;
    const int thisNode = 0;
    if (PLCDriver* driver = GetDriver(1))
        driver->BWC_GetPLCPortParameters(0, 0);
    // The controller port follows the controller's connector. A
    // controller on no port stays on none: the terminal reads no line
    // settings for it.
    if (plcPort && selection) {
        const int kind = selection->m_PLCPort.GetPort();
        if (kind == DPortSel::RS232 || kind == DPortSel::RS422) {
            const int port = kind == DPortSel::RS232 ? DCommPort::PortRS232 : DCommPort::PortRS422;
            plcPort->m_Port.SetValue(port);
            if (DPortConfig* config = configOf(setup, port))
                CopyLineSettings(*config, *plcPort);
            plcPort->m_Station.SetValue(station);
            plcPort->m_ThisNode.SetValue(thisNode);
        } else if (kind == DPortSel::None) {
            plcPort->m_Port.SetValue(DCommPort::PortNone);
        }
    }
    // The printer port: the transparent mode's connector (when the
    // driver has the transparent mode), else the no-protocol mode's, else
    // the printer's.
    if (ptnPort && selection) {
        int port = DCommPort::PortNone;
        auto serialKind = [](int kind) { return kind == DPortSel::RS232 || kind == DPortSel::RS422; };
        PLCDriver* driver = GetDriver(1);
        if (driver && driver->IsFunctionSupported(2) && serialKind(selection->m_TranspModePort.GetPort()))
            port = selection->m_TranspModePort.GetPort();
        if (port == DCommPort::PortNone && serialKind(selection->m_NoProtPort.GetPort()))
            port = selection->m_NoProtPort.GetPort();
        if (port == DCommPort::PortNone && serialKind(selection->m_PrinterPort.GetPort()))
            port = selection->m_PrinterPort.GetPort();
        ptnPort->m_Port.SetValue(port);
        if (port >= 0 && port < 4 && serial[port])
            if (DPortConfig* config = configOf(setup, port))
                CopyLineSettings(*config, *ptnPort);
    }
    // The naming texts, as the name providers have them.
    CString text;
    if (IONamingDrvInt* naming = GetIONaming(1)) {
        naming->GetNameSource(text);
        m_IONaming.SetText(text);
    }
    if (IONamingDrvInt* naming = GetDriver(2) ? GetIONaming(2) : nullptr) {
        naming->GetNameSource(text);
        m_IONaming2.SetText(text);
    }
    if (IONamingDrvInt* naming = GetDriver(8) ? GetIONaming(8) : nullptr) {
        naming->GetNameSource(text);
        m_internalNaming.SetText(text);
    }
    // The no-protocol signals; the on signal joins the commands once.
    if (noProt && noProtCtrl)
        noProtCtrl->CopyFrom(noProt->m_NoProtCtrl);
    if (noProt && commands && !noProt->m_NoProtOn.GetAddress().IsEmpty()) {
        const CString token = CString(" NP") + noProt->m_NoProtOn.GetAddress();
        if (commands->GetString().Find(token) < 0)
            commands->SetText(commands->GetString() + token);
    }
}
