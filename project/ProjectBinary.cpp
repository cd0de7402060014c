// The project's binary form (the object clipboard and templates): the
// project's fields, then each owned part as an object of the archive. The
// live terminal and drivers are not in the form: they are made again from
// the fields when the form is read.

#include "project/DProject.h"

#include "docmodel/ObjectKinds.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverManager.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ScopeGuard.h"
#include "project/CLangTool.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DDocHeader.h"
#include "project/DDriverDataExchange.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/DUnicodeCharacters.h"
#include "project/DZPPrinterSetup.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

const int kProjectBinarySlots[3] = {1, 2, 8};

// The part read from the archive for a place in the project. A part must
// be there (this program writes every part it has), must not belong to
// anything yet and must be complete; anything else is damage.
DBase* ReadPart(CArchive& ar, DProject* project, const CRuntimeClass* cls)
{
    auto* part = static_cast<DBase*>(ar.ReadObject(cls));
    if (!part || part == project || part->GetParent() || !ar.MayTakeOver(part))
        AfxThrowArchiveException(CArchiveException::badIndex);
    return part;
}

} // namespace

void DProject::Serialize(CArchive& ar)
{
    SetParent(nullptr);
    if (m_pTerminal)
        m_Terminal.SetText(m_pTerminal->GetName());
    if (ar.IsStoring()) {
        // The naming texts of the three slots (slot 8's is not in the form).
        DString* namingTexts[3] = {&m_IONaming, &m_IONaming2, &m_internalNaming};
        for (int i = 0; i < 3; ++i)
            if (m_pIONaming[i]) {
                CString text;
                m_pIONaming[i]->GetNameSource(text);
                namingTexts[i]->SetText(text);
            }
        struct Mirror {
            int slot;
            DString* driver;
            DString* protocol;
            DString* model;
        } mirrors[] = {{1, &m_PLCDriver, &m_PLCProtocol, &m_PLCModel},
                       {2, &m_PLCDriver2, &m_PLCProtocol2, &m_PLCModel2}};
        for (const Mirror& m : mirrors)
            if (PLCDriver* driver = GetDriver(m.slot)) {
                CString protocol, model;
                driver->GetSelectedPLCModel(protocol, model);
                m.protocol->SetText(protocol);
                m.model->SetText(model);
                m.driver->SetText(driver->GetFileTitle());
            }
        m_ProductName.SetText(GetProgramIdentity().productName);
    }
    DBase::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DProject::EnumFields);
    if (ar.IsStoring())
        StoreParts(ar);
    else
        LoadParts(ar);
}

// What comes after a part in the form.
enum class PartFollower { Nothing, NamingForms };

struct DProject::BinaryPart {
    const CRuntimeClass* cls;
    std::function<DBase*()> get;
    // Installs a part read from the form in place of the current one.
    std::function<void(DBase*)> set;
    PartFollower after;
};

namespace {

template <class Part>
DProject::BinaryPart PartOf(std::unique_ptr<Part>& member, const CRuntimeClass* cls,
                            PartFollower after = PartFollower::Nothing)
{
    return {cls, [&member] { return static_cast<DBase*>(member.get()); },
            [&member](DBase* read) {
                if (read == member.get())
                    return;
                member.reset();
                member.reset(static_cast<Part*>(read));
            },
            after};
}

// A slot's name list, kept by its naming object.
DProject::BinaryPart NameListOf(IONamingDrvInt* naming)
{
    return {RUNTIME_CLASS(DIONamingContainer), [naming] { return static_cast<DBase*>(naming->GetNameList()); },
            [naming](DBase* read) { naming->AdoptNameList(static_cast<DIONamingContainer*>(read)); },
            PartFollower::Nothing};
}

} // namespace

std::vector<DProject::BinaryPart> DProject::BinaryParts()
{
    // The parts in the order of the form; the naming objects' own forms
    // come right after the setup.
    return {PartOf(m_pSetup, RUNTIME_CLASS(DSetup), PartFollower::NamingForms),
            PartOf(m_pTextLibrary, RUNTIME_CLASS(DTextLibrary)),
            PartOf(m_pPassword, RUNTIME_CLASS(DPassword)),
            PartOf(m_pBlockContainer, RUNTIME_CLASS(DBlockContainer)),
            PartOf(m_pTimeChContainer, RUNTIME_CLASS(DTimeChContainer)),
            PartOf(m_pAlarmContainer, RUNTIME_CLASS(DAlarmContainer)),
            PartOf(m_pKeyContainer, RUNTIME_CLASS(DKeyContainer)),
            PartOf(m_pLEDContainer, RUNTIME_CLASS(DLEDContainer)),
            PartOf(m_pSymbolContainer, RUNTIME_CLASS(DSymbolContainer)),
            PartOf(m_pAlarmGroupContainer, RUNTIME_CLASS(DAlarmGroupContainer)),
            PartOf(m_pDocHeader, RUNTIME_CLASS(DDocHeader)),
            PartOf(m_pPrinterSetup, RUNTIME_CLASS(DZPPrinterSetup)),
            PartOf(m_pBlockDiagramSettings, RUNTIME_CLASS(DBlockDiagramSettings)),
            PartOf(m_pTextStripContainer, RUNTIME_CLASS(DTextStripContainer)),
            PartOf(m_pDriverConfig[0], RUNTIME_CLASS(DDriverConfig)),
            PartOf(m_pDriverConfig[1], RUNTIME_CLASS(DDriverConfig)),
            PartOf(m_pDriverConfig[2], RUNTIME_CLASS(DDriverConfig)),
            NameListOf(m_pIONaming[0].get()),
            NameListOf(m_pIONaming[1].get()),
            NameListOf(m_pIONaming[2].get()),
            PartOf(m_pMacrosContainer, RUNTIME_CLASS(DMacrosContainer)),
            PartOf(m_pRecipeSignals, RUNTIME_CLASS(DSetupRecipeSignals)),
            PartOf(m_pDDXContainer, RUNTIME_CLASS(DDDXContainer)),
            PartOf(m_pLoggerContainer, RUNTIME_CLASS(DLoggerContainer))};
}

void DProject::StoreParts(CArchive& ar)
{
    const std::vector<BinaryPart> parts = BinaryParts();
    // The parts are written without their parent (the project is written
    // once, around them).
    for (const BinaryPart& p : parts)
        if (DBase* part = p.get())
            part->SetParent(nullptr);
    ScopeExit reattach([&] {
        for (const BinaryPart& p : parts)
            if (DBase* part = p.get())
                part->SetParent(this);
    });
    for (const BinaryPart& p : parts) {
        ar.WriteObject(p.get());
        if (p.after == PartFollower::NamingForms)
            for (const auto& naming : m_pIONaming)
                naming->SerializeLink(ar);
    }
}

void DProject::LoadParts(CArchive& ar)
{
    // The project is current while its parts are read (they are made for
    // its terminal); the previous project is current again afterwards,
    // also when the form is damaged: the archive then frees this half-read
    // project, which must not stay current.
    CurrentScope<DProject> current(SetCurrentProject, this);

    std::unique_ptr<::Terminal> terminal;
    if (int id = TerminalRegistry::FindIdByName(m_Terminal.GetString()))
        terminal = TerminalRegistry::CreateTerminal(id);
    SetTerminal(terminal.release(), 1);

    if (!m_CtrlUnit.GetString().IsEmpty()) {
        // An old file's controller: the legacy table, without the protocol
        // flags the text reader takes from the protocol name.
        if (m_pTerminal)
            if (std::unique_ptr<PLCDriver> driver = OpenLegacyDriverByNameAndText(
                    m_CtrlUnit.GetString(), m_CtrlUnitVersion.GetString(), 0, 0, m_pTerminal->GetModelId()))
                SetDriver(driver.release(), 1, 1);
    } else {
        SetDriverBySelection(
            DriverSelection(m_PLCDriver.GetString(), m_PLCProtocol.GetString(), m_PLCModel.GetString()), 1);
        if (!m_PLCDriver2.GetString().IsEmpty())
            SetDriverBySelection(
                DriverSelection(m_PLCDriver2.GetString(), m_PLCProtocol2.GetString(), m_PLCModel2.GetString()), 2);
        else
            SetDriver(nullptr, 1, 2);
    }
    LoadColorScheme(OemToAnsi(m_ColorScheme.GetString().c_str()).c_str());

    for (const BinaryPart& p : BinaryParts()) {
        DBase* part = ReadPart(ar, this, p.cls);
        p.set(part);
        part->SetParent(this);
        if (p.after == PartFollower::NamingForms)
            for (const auto& naming : m_pIONaming)
                naming->SerializeLink(ar);
    }
    for (int i = 0; i < 3; ++i) {
        // The configuration of a place is that slot's, whatever it says.
        m_pDriverConfig[i]->m_DriverIndex.SetValue(kProjectBinarySlots[i]);
        if (m_pDriver[i] && m_pDriverConfig[i]->GetCount() > 0)
            m_pDriverConfig[i]->ApplyToDriver(m_pDriver[i].get());
        // So is the name list.
        if (DIONamingContainer* list = m_pIONaming[i]->GetNameList())
            list->SetDriverIndex(kProjectBinarySlots[i]);
    }
    m_pIONaming[0]->ConnectNameProvider(m_IONaming.GetString());
    m_pIONaming[1]->ConnectNameProvider(m_IONaming2.GetString());
    m_pIONaming[2]->ConnectNameProvider(m_internalNaming.GetString());

    // The program's own helpers of a project are not in the form.
    if (!m_pLangTool)
        m_pLangTool = std::make_unique<CLangTool>(this);
    if (!m_pUnicodeCharacters)
        m_pUnicodeCharacters = std::make_unique<DUnicodeCharacters>(this);
    if (!m_pLangChange)
        m_pLangChange = std::make_unique<CLangChange>();
    m_mapsBuilt = 0;
    ComputeSize();
    MarkValidity();
}
