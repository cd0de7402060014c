#include "project/DProject.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocDriver.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverManager.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "encoders/TObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DColorScheme.h"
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
#include "project/Globals.h"
#include "strings/project.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"

#include <memory>

IMPLEMENT_SERIAL(DProject, DBase, 0)

namespace {

ProgramIdentity& identity()
{
    static ProgramIdentity id;
    return id;
}

void resetIdentity() { identity() = ProgramIdentity(); }

REGISTER_STATE_RESET("project.ProgramIdentity", resetIdentity);
const bool registeredFactory = RegisterObjectFactory(15, []() -> DBase* { return new DProject; });

const int kProjectSlots[3] = {1, 2, 8};

// An owned list made afresh.
template <class Part>
void replacePart(Part*& part, DBase* parent)
{
    delete part;
    part = new Part;
    part->SetParent(parent);
}

// The terminal whose defaults the parts made meanwhile take.
struct TerminalScope {
    ::Terminal* previous;
    explicit TerminalScope(::Terminal* t) : previous(SetCurrentTerminal(t)) {}
    ~TerminalScope() { SetCurrentTerminal(previous); }
};

} // namespace

const ProgramIdentity& GetProgramIdentity()
{
    (void)registeredFactory;
    return identity();
}

void SetProgramIdentity(const ProgramIdentity& id) { identity() = id; }

bool IsOwnProgramVersion(const CString& version)
{
    const ProgramIdentity& program = GetProgramIdentity();
    if (version == program.fileVersion || version == program.productVersion)
        return true;
    int numbers = 0;
    const char* p = version.c_str();
    for (;;) {
        if (*p < '0' || *p > '9')
            return false;
        while (*p >= '0' && *p <= '9')
            ++p;
        ++numbers;
        if (*p == 0)
            return numbers == 3;
        if (*p++ != '.')
            return false;
    }
}

int DProject::ReverseField::IsSupportedByTerminal() const
{
    // Offered exactly where the terminal options offer their reverse
    // display: the terminal's options encoder takes a "Reverse" field.
    ::Terminal* terminal = ::GetTerminal();
    TObject* projectEncoder = terminal ? terminal->GetSetupUIEncoder() : nullptr;
    return projectEncoder && projectEncoder->IsFieldApplicable(this) ? 1 : 0;
}

// ----- construction

void DProject::ConstructCommon()
{
    m_runIdentity = NewRunIdentity();
    SetDefaults();
    for (int i = 0; i < 3; ++i)
        m_pIONaming[i] = new IONamingDrvInt(this, kProjectSlots[i]);
}

DProject::DProject()
{
    ConstructCommon();

    CString name = GetProfileString("General", "Terminal", "");
    int id = TerminalRegistry::FindIdByName(name);
    bool replaced = false;
    TerminalModelEntry entry;
    if (!IsTerminalModelOffered(id, entry)) {
        // Not offered in this edition: the catalogue's first model.
        id = GetTerminalModel(0, entry) ? entry.modelId : TerminalRegistry::DEFAULT_ID;
        replaced = true;
    }
    std::unique_ptr<::Terminal> temporary(TerminalRegistry::CreateTerminal(id));
    DriverSelection modelDefault;
    if (temporary) {
        CString file, title, family;
        temporary->GetDefaultDriver(file, title, family);
        modelDefault = DriverSelection(file, title, family);
    }
    DriverSelection selection = modelDefault;
    if (!replaced) {
        selection.ReadDefault();
        if (selection.GetDriver().IsEmpty() || selection.GetProtocol().IsEmpty() || selection.GetModel().IsEmpty() ||
            !selection.IsAvailable())
            selection = modelDefault;
    }
    try {
        if (temporary && temporary->AcceptsStoredDriver(selection)) {
            SetTerminalAndDrivers(id, selection, DriverSelection());
        } else {
            SetTerminalAndDrivers(id, modelDefault, DriverSelection());
            if (temporary)
                modelDefault.WriteDefault();
        }
    } catch (CUserException&) {
        // No driver could be opened, not even a replacement: the user has
        // been told, and the project is marked invalid below, which is how
        // its maker learns of it.
    }
    MarkValidity();
}

DProject::DProject(int terminalId, const DriverSelection& selection)
{
    ConstructCommon();
    try {
        SetTerminalAndDrivers(terminalId, selection, DriverSelection());
    } catch (CUserException&) {
        // As above: told to the user, and the project is marked invalid.
    }
    MarkValidity();
}

DProject::~DProject()
{
    if (GetProject() == this)
        SetCurrentProject(nullptr);
    delete m_pTerminal;
    m_pTerminal = nullptr;
    delete m_pRefRange;
    m_pRefRange = nullptr;
    for (auto*& naming : m_pIONaming) {
        delete naming;
        naming = nullptr;
    }
    delete m_pBlockContainer;
    m_pBlockContainer = nullptr;
    delete m_pAlarmContainer;
    m_pAlarmContainer = nullptr;
    delete m_pKeyContainer;
    m_pKeyContainer = nullptr;
    delete m_pLEDContainer;
    m_pLEDContainer = nullptr;
    delete m_pSymbolContainer;
    m_pSymbolContainer = nullptr;
    delete m_pAlarmGroupContainer;
    m_pAlarmGroupContainer = nullptr;
    delete m_pTimeChContainer;
    m_pTimeChContainer = nullptr;
    delete m_pDDXContainer;
    m_pDDXContainer = nullptr;
    delete m_pLoggerContainer;
    m_pLoggerContainer = nullptr;
    delete m_pSetup;
    m_pSetup = nullptr;
    delete m_pPassword;
    m_pPassword = nullptr;
    delete m_pTextStripContainer;
    m_pTextStripContainer = nullptr;
    for (auto*& config : m_pDriverConfig) {
        delete config;
        config = nullptr;
    }
    delete m_pTextLibrary;
    m_pTextLibrary = nullptr;
    delete m_pDocHeader;
    m_pDocHeader = nullptr;
    delete m_pPrinterSetup;
    m_pPrinterSetup = nullptr;
    delete m_pBlockDiagramSettings;
    m_pBlockDiagramSettings = nullptr;
    delete m_pMacrosContainer;
    m_pMacrosContainer = nullptr;
    delete m_pRecipeSignals;
    m_pRecipeSignals = nullptr;
    delete m_pUnicodeCharacters;
    m_pUnicodeCharacters = nullptr;
    delete m_pLangChange;
    m_pLangChange = nullptr;
    delete m_pColorScheme;
    m_pColorScheme = nullptr;
    for (auto*& driver : m_pDriver) {
        delete driver;
        driver = nullptr;
    }
    delete m_pLangTool;
    m_pLangTool = nullptr;
}

void DProject::MarkValidity()
{
    if (!m_pTerminal || !m_pDriver[0])
        SetStatus(GetStatus() & ~uint32_t(STATUS_VALID));
    else
        SetStatus(GetStatus() | STATUS_VALID);
}

void DProject::SetDefaults()
{
    const ProgramIdentity& program = GetProgramIdentity();
    m_SupportsLoadable.SetValue(1);
    m_IONaming.SetText("");
    m_IONaming2.SetText("");
    m_Terminal.SetText("");
    m_CtrlUnit.SetText("");
    m_Uid.SetText("");
    m_Pwd.SetText("");
    m_TCPIPAdress.SetText("");
    m_ProductVersion.SetText(program.productVersion);
    m_ProductName.SetText(program.productName);
    m_DistrCompany.SetText(program.company);
    m_Font.FromString("Standard,8x8");
    m_Pattern.SetValue(DFPattern::Solid);
    m_LineWidth.SetValue(1);
    m_TextBlockFontSize.SetValue(7);
    m_GraphBlockZoom.SetValue(2);
    m_Reverse.SetValue(0);
    m_DefaultObjectBgColor.SetValue(0);
    m_DefaultObjectFgColor.SetValue(15);
    m_ShowTerminalAround.SetValue(program.showTerminalAround);
    m_ReUseIndex.SetValue(program.reuseIndex);
    m_UseAlarmStack.SetValue(1);
    m_TCPIPTransferPort.SetValue(0);
    m_TCPIPMACCtrlPort.SetValue(0);
    // The live objects stay: they are owned, and a project is never left
    // holding none of them while it has them.
    m_receiving = 0;
    m_ioNotice = 0;
    m_currentController = 1;
    // The language index is built anew from the library when next needed.
    m_userLanguages.clear();
    m_builtInLanguages.clear();
    m_systemLanguages.clear();
    m_mapsBuilt = 0;
    m_currentSlot = 0;
    m_currentUser = nullptr;
    m_currentSystem = nullptr;
    m_lastIndex = 0;
    m_converting = 0;
}

void DProject::MakeModelParts()
{
    TerminalScope scope(m_pTerminal);
    delete m_pSetup;
    m_pSetup = nullptr;
    std::unique_ptr<DBase> setup = CreateObjectByTypeId(kKindSetup);
    if (auto* made = dynamic_cast<DSetup*>(setup.get())) {
        setup.release();
        made->SetParent(this);
        m_pSetup = made;
    }
    replacePart(m_pPassword, this);
    // The key-field default is the terminal's.
    replacePart(m_pBlockDiagramSettings, this);
    // A block list holds the model's system blocks and a Main block of the
    // model's kind; one made afresh keeps the shape it had: with or without
    // its Main block, or emptied.
    if (m_pBlockContainer && m_pBlockContainer->GetCount() > 0) {
        const int noMainBlock = m_pBlockContainer->FindBlock(0) ? 0 : 1;
        delete m_pBlockContainer;
        m_pBlockContainer = new DBlockContainer(noMainBlock);
        m_pBlockContainer->SetParent(this);
    }
}

int DProject::CreateContents(int blockFlag)
{
    delete m_pLangTool;
    m_pLangTool = new CLangTool(this);
    // The block list is made below, in the shape asked for.
    delete m_pBlockContainer;
    m_pBlockContainer = nullptr;
    MakeModelParts();
    {
        // The block list is made for this project's terminal.
        TerminalScope scope(m_pTerminal);
        m_pBlockContainer = new DBlockContainer(blockFlag);
        m_pBlockContainer->SetParent(this);
        delete m_pAlarmContainer;
        m_pAlarmContainer = new DAlarmContainer;
        m_pAlarmContainer->SetParent(this);
        delete m_pKeyContainer;
        m_pKeyContainer = new DKeyContainer;
        m_pKeyContainer->SetParent(this);
        delete m_pLEDContainer;
        m_pLEDContainer = new DLEDContainer;
        m_pLEDContainer->SetParent(this);
        delete m_pSymbolContainer;
        m_pSymbolContainer = new DSymbolContainer;
        m_pSymbolContainer->SetParent(this);
        delete m_pAlarmGroupContainer;
        m_pAlarmGroupContainer = new DAlarmGroupContainer;
        m_pAlarmGroupContainer->SetParent(this);
        replacePart(m_pTimeChContainer, this);
        replacePart(m_pDDXContainer, this);
        replacePart(m_pLoggerContainer, this);
    }
    delete m_pTextLibrary;
    m_pTextLibrary = new DTextLibrary;
    m_pTextLibrary->SetParent(this);
    delete m_pDocHeader;
    m_pDocHeader = nullptr;
    if (std::unique_ptr<DBase> made = CreateObjectByTypeId(DDocHeader::KIND);
        auto* header = dynamic_cast<DDocHeader*>(made.get())) {
        made.release();
        header->SetParent(this);
        m_pDocHeader = header;
    }
    delete m_pPrinterSetup;
    m_pPrinterSetup = nullptr;
    if (std::unique_ptr<DBase> made = CreateObjectByTypeId(DZPPrinterSetup::KIND);
        auto* page = dynamic_cast<DZPPrinterSetup*>(made.get())) {
        made.release();
        page->SetParent(this);
        m_pPrinterSetup = page;
    }
    replacePart(m_pTextStripContainer, this);
    // Parts are made by the object type registry, like those read from a
    // file.
    // The name lists are kept by the slots' naming objects, which answer
    // from them.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<DBase> made = CreateObjectByTypeId(kKindIONamingContainer);
        auto* list = dynamic_cast<DIONamingContainer*>(made.get());
        if (list && m_pIONaming[i]) {
            made.release();
            list->SetDriverIndex(kProjectSlots[i]);
            list->SetParent(this);
        } else {
            list = nullptr;
        }
        if (m_pIONaming[i])
            m_pIONaming[i]->AdoptNameList(list);
    }
    for (int i = 0; i < 3; ++i) {
        delete m_pDriverConfig[i];
        m_pDriverConfig[i] = nullptr;
        std::unique_ptr<DBase> made = CreateObjectByTypeId(kKindDriver);
        if (auto* config = dynamic_cast<DDriverConfig*>(made.get())) {
            made.release();
            config->SetDriverIndex(kProjectSlots[i]);
            config->SetParent(this);
            m_pDriverConfig[i] = config;
        }
    }
    delete m_pMacrosContainer;
    m_pMacrosContainer = new DMacrosContainer;
    m_pMacrosContainer->SetParent(this);
    delete m_pRecipeSignals;
    m_pRecipeSignals = new DSetupRecipeSignals;
    m_pRecipeSignals->SetParent(this);
    delete m_pUnicodeCharacters;
    m_pUnicodeCharacters = new DUnicodeCharacters(this);
    delete m_pLangChange;
    m_pLangChange = new CLangChange;
    ::Terminal* terminal = m_pTerminal;
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (display && display->GetType() == TDisplay::TYPE_GRAPHIC) {
        m_DefaultObjectBgColor.SetValue(terminal->GetDefaultColor1());
        m_DefaultObjectFgColor.SetValue(terminal->GetDefaultColor2());
    }
    ComputeSize();
    int result = 1;
    for (auto* naming : m_pIONaming)
        result = result && naming && naming->HasProject();
    for (auto* config : m_pDriverConfig)
        result = result && config && config->IsValidObject();
    for (int slot : kProjectSlots)
        result = result && GetNameListOf(GetIONaming(slot)) && GetNameListOf(GetIONaming(slot))->IsValidObject();
    return result && m_pSetup && m_pSetup->IsValidObject() && m_pTextLibrary->IsValidObject() && m_pDocHeader &&
           m_pDocHeader->IsValidObject() && m_pPrinterSetup && m_pPrinterSetup->IsValidObject() &&
           m_pBlockDiagramSettings && m_pBlockDiagramSettings->IsValidObject() && m_pLangTool && m_pBlockContainer &&
           m_pBlockContainer->IsValidObject() && m_pAlarmContainer && m_pSymbolContainer && m_pAlarmGroupContainer &&
           m_pTimeChContainer && m_pKeyContainer && m_pLEDContainer && m_pMacrosContainer && m_pRecipeSignals &&
           m_pRecipeSignals->IsValidObject() && m_pDDXContainer && m_pLoggerContainer && m_pPassword &&
           m_pTextStripContainer && m_pUnicodeCharacters;
}

// ----- fields

int DProject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* p = static_cast<DProject*>(object);
    int found = PickField(ref, index,
                          {&p->m_SupportsLoadable,
                           &p->m_PLCDriver,
                           &p->m_PLCProtocol,
                           &p->m_PLCModel,
                           &p->m_Font,
                           &p->m_Pattern,
                           &p->m_LineWidth,
                           &p->m_TextBlockFontSize,
                           &p->m_GraphBlockZoom,
                           &p->m_DefaultObjectBgColor,
                           &p->m_DefaultObjectFgColor,
                           &p->m_IONaming,
                           &p->m_Terminal,
                           &p->m_CtrlUnit,
                           &p->m_CtrlUnitVersion,
                           &p->m_Reverse,
                           &p->m_DistrCompany,
                           &p->m_ProductName,
                           &p->m_ProductVersion,
                           &p->m_ColorScheme,
                           &p->m_ShowTerminalAround,
                           &p->m_Uid,
                           &p->m_Pwd,
                           &p->m_TCPIPAdress,
                           &p->m_TCPIPTransferPort,
                           &p->m_TCPIPMACCtrlPort,
                           &p->m_DefaultTSNPStation,
                           &p->m_UseAlarmStack,
                           &p->m_PLCDriver2,
                           &p->m_PLCProtocol2,
                           &p->m_PLCModel2,
                           &p->m_IONaming2,
                           &p->m_ReUseIndex});
    // The project's own settings take no part in comparison or adaptation.
    ref.inCompare = 0;
    return found;
}

FieldEnumerator DProject::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DProject::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DProject::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DProject::EnumFields);
}

int DProject::ReadField(TextArchive& ar)
{
    return DBase::ReadFieldWith(ar, this, &DProject::EnumFields) || DBase::ReadField(ar);
}

void DProject::CopyFrom(const DBase* source)
{
    if (auto* p = dynamic_cast<const DProject*>(source))
        Assign(*p);
}

int DProject::IsEqual(const DBase* other)
{
    auto* p = dynamic_cast<const DProject*>(other);
    return p ? Compare(*const_cast<DProject*>(p)) : ReportVerifyFailure(0);
}

DProject& DProject::Assign(const DProject& source)
{
    if (&source == this)
        return *this;
    DBase::CopyFrom(&source);
    DBase::CopyFieldsWith(this, &source, &DProject::EnumFields);
    int terminalId = 0;
    DriverSelection selection1, selection2;
    source.GetDriverSelection(terminalId, selection1, 1);
    source.GetDriverSelection(terminalId, selection2, 2);
    if (source.m_pTerminal)
        SetTerminalAndDrivers(source.m_pTerminal->GetModelId(), selection1, selection2);
    if (m_pSetup && source.m_pSetup)
        m_pSetup->Assign(*source.m_pSetup);
    // Neither project lays its texts out in several languages until their
    // language indexes are built again below.
    SetMultiLanguageEnabled(0);
    const_cast<DProject&>(source).SetMultiLanguageEnabled(0);
    if (m_pTextLibrary && source.m_pTextLibrary)
        m_pTextLibrary->CopyFrom(source.m_pTextLibrary);
    if (m_pPassword && source.m_pPassword)
        m_pPassword->CopyFrom(source.m_pPassword);
    if (m_pBlockContainer && source.m_pBlockContainer)
        m_pBlockContainer->CopyFrom(source.m_pBlockContainer);
    for (auto [mine, theirs] : {std::pair<DBase*, const DBase*>(m_pAlarmContainer, source.m_pAlarmContainer),
                                {m_pTimeChContainer, source.m_pTimeChContainer},
                                {m_pKeyContainer, source.m_pKeyContainer},
                                {m_pLEDContainer, source.m_pLEDContainer},
                                {m_pSymbolContainer, source.m_pSymbolContainer},
                                {m_pAlarmGroupContainer, source.m_pAlarmGroupContainer}})
        if (mine && theirs)
            mine->CopyFrom(theirs);
    if (m_pDocHeader && source.m_pDocHeader)
        m_pDocHeader->CopyFrom(source.m_pDocHeader);
    if (m_pPrinterSetup && source.m_pPrinterSetup)
        m_pPrinterSetup->CopyFrom(source.m_pPrinterSetup);
    if (m_pBlockDiagramSettings && source.m_pBlockDiagramSettings)
        m_pBlockDiagramSettings->CopyFrom(source.m_pBlockDiagramSettings);
    if (m_pTextStripContainer && source.m_pTextStripContainer)
        m_pTextStripContainer->CopyFrom(source.m_pTextStripContainer);
    for (int slot : kProjectSlots)
        if (DIONamingContainer* list = GetNameListOf(GetIONaming(slot)))
            if (DIONamingContainer* theirs = GetNameListOf(source.GetIONaming(slot)))
                list->CopyFrom(theirs);
    for (int i = 0; i < 3; ++i) {
        if (m_pDriverConfig[i] && source.m_pDriverConfig[i]) {
            m_pDriverConfig[i]->CopyFrom(source.m_pDriverConfig[i]);
            if (m_pDriver[i])
                m_pDriverConfig[i]->ApplyToDriver(m_pDriver[i]);
        }
    }
    for (auto [mine, theirs] : {std::pair<DBase*, const DBase*>(m_pMacrosContainer, source.m_pMacrosContainer),
                                {m_pRecipeSignals, source.m_pRecipeSignals},
                                {m_pDDXContainer, source.m_pDDXContainer},
                                {m_pLoggerContainer, source.m_pLoggerContainer}})
        if (mine && theirs)
            mine->CopyFrom(theirs);
    m_IONaming.CopyFrom(source.m_IONaming);
    m_IONaming2.CopyFrom(source.m_IONaming2);
    m_kept = source.m_kept;
    BuildLanguageMaps();
    ComputeSize();
    const_cast<DProject&>(source).BuildLanguageMaps();
    return *this;
}

int DProject::Compare(DProject& other)
{
    // Texts are compared as the values hold them, not through the
    // languages (the index is built first so that it stays off).
    EnsureLanguageMaps();
    other.EnsureLanguageMaps();
    SetMultiLanguageEnabled(0);
    other.SetMultiLanguageEnabled(0);
    // The project's own fields are not compared: only the DBase level and
    // the parts count.
    int result = DBase::IsEqual(&other);
    if (result || IsVerifyDiffReport()) {
        DSetup* mine = m_pSetup;
        DSetup* theirs = other.m_pSetup;
        result = (mine && theirs ? mine->Compare(*theirs) : !mine && !theirs) && result;
    }
    if (result || IsVerifyDiffReport()) {
        DBase* mine = m_pPassword;
        DBase* theirs = other.m_pPassword;
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    if (result || IsVerifyDiffReport()) {
        DBlockContainer* mine = m_pBlockContainer;
        DBlockContainer* theirs = other.m_pBlockContainer;
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    // The lists in their order (the parts not built here join between them).
    for (auto part : {std::pair<DBase*, DBase*>(m_pAlarmContainer, other.m_pAlarmContainer),
                      std::pair<DBase*, DBase*>(m_pTimeChContainer, other.m_pTimeChContainer),
                      std::pair<DBase*, DBase*>(m_pKeyContainer, other.m_pKeyContainer),
                      std::pair<DBase*, DBase*>(m_pLEDContainer, other.m_pLEDContainer),
                      std::pair<DBase*, DBase*>(m_pSymbolContainer, other.m_pSymbolContainer),
                      std::pair<DBase*, DBase*>(m_pAlarmGroupContainer, other.m_pAlarmGroupContainer)}) {
        if (!result && !IsVerifyDiffReport())
            break;
        result = (part.first && part.second ? part.first->IsEqual(part.second) : !part.first && !part.second) && result;
    }
    if (result || IsVerifyDiffReport()) {
        // Texts that nothing refers to are not compared.
        other.PurgeUnusedTexts();
        DTextLibrary* mine = m_pTextLibrary;
        DTextLibrary* theirs = other.m_pTextLibrary;
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    // The documentation header, the block diagram settings, the text
    // strips, then the page setup.
    for (auto part : {std::pair<DBase*, DBase*>(m_pDocHeader, other.m_pDocHeader),
                      std::pair<DBase*, DBase*>(m_pBlockDiagramSettings, other.m_pBlockDiagramSettings),
                      std::pair<DBase*, DBase*>(m_pTextStripContainer, other.m_pTextStripContainer),
                      std::pair<DBase*, DBase*>(m_pPrinterSetup, other.m_pPrinterSetup)}) {
        if (!result && !IsVerifyDiffReport())
            break;
        result = (part.first && part.second ? part.first->IsEqual(part.second) : !part.first && !part.second) && result;
    }
    for (int i = 0; i < 3; ++i) {
        if (!result && !IsVerifyDiffReport())
            break;
        DIONamingContainer* mine = GetNameListOf(GetIONaming(kProjectSlots[i]));
        DIONamingContainer* theirs = GetNameListOf(other.GetIONaming(kProjectSlots[i]));
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    for (int i = 0; i < 3; ++i) {
        if (!result && !IsVerifyDiffReport())
            break;
        DDriverConfig* mine = m_pDriverConfig[i];
        DDriverConfig* theirs = other.m_pDriverConfig[i];
        if (!mine || !theirs) {
            result = result && !mine && !theirs;
            continue;
        }
        if (kProjectSlots[i] == 8) {
            mine->LoadFromDriver(m_pDriver[i]);
            theirs->LoadFromDriver(other.m_pDriver[i]);
        }
        result = mine->IsEqual(theirs) && result;
    }
    for (auto part : {std::pair<DBase*, DBase*>(m_pMacrosContainer, other.m_pMacrosContainer),
                      std::pair<DBase*, DBase*>(m_pRecipeSignals, other.m_pRecipeSignals),
                      std::pair<DBase*, DBase*>(m_pDDXContainer, other.m_pDDXContainer),
                      std::pair<DBase*, DBase*>(m_pLoggerContainer, other.m_pLoggerContainer)}) {
        if (!result && !IsVerifyDiffReport())
            break;
        result = (part.first && part.second ? part.first->IsEqual(part.second) : !part.first && !part.second) && result;
    }
    BuildLanguageMaps();
    other.BuildLanguageMaps();
    return ReportVerifyFailure(result);
}

int DProject::GetSize() const
{
    // Without a setup the project has no size in the terminal.
    if (!m_pSetup)
        return 0;
    int64_t size = 0;
    for (const DBase* part :
         {static_cast<const DBase*>(m_pBlockContainer), static_cast<const DBase*>(m_pLEDContainer),
          static_cast<const DBase*>(m_pMacrosContainer), static_cast<const DBase*>(m_pAlarmContainer),
          static_cast<const DBase*>(m_pSymbolContainer), static_cast<const DBase*>(m_pTimeChContainer),
          static_cast<const DBase*>(m_pAlarmGroupContainer), static_cast<const DBase*>(m_pRecipeSignals),
          static_cast<const DBase*>(m_pPassword), static_cast<const DBase*>(m_pKeyContainer),
          static_cast<const DBase*>(m_pTextLibrary), static_cast<const DBase*>(m_pDDXContainer),
          static_cast<const DBase*>(m_pLoggerContainer), static_cast<const DBase*>(m_pSetup)})
        if (part)
            size += part->GetSize();
    if (m_pUnicodeCharacters)
        size += m_pUnicodeCharacters->GetSize();
    return ClampObjectSize(size);
}

// ----- terminal and driver slots

int DProject::SlotIndex(int slot) { return slot == 1 ? 0 : slot == 2 ? 1 : slot == 8 ? 2 : -1; }

DDriverConfig* DProject::GetDriverConfig(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pDriverConfig[i];
}

IONamingDrvInt* DProject::GetIONaming(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pIONaming[i];
}

PLCDriver* DProject::GetAddressDriver(int slot) const
{
    PLCDriver* driver = GetDriver(slot);
    if (!driver && slot == 2 && IsReceiving())
        driver = GetDriver(1);
    return driver;
}

DocDriver* DProject::GetSlotDriver(int slot) const { return GetAddressDriver(slot); }

IONaming* DProject::GetSlotNaming(int slot) const { return GetIONaming(slot); }

DocTerminal* DProject::GetProjectTerminal() const { return m_pTerminal; }

Terminal* DProject::SetTerminal(::Terminal* terminal, int deleteOld)
{
    ::Terminal* previous = m_pTerminal;
    m_pTerminal = terminal;
    if (GetProject() == this)
        SetCurrentTerminal(terminal);
    if (deleteOld) {
        delete previous;
        previous = nullptr;
    }
    for (int i = 0; i < 3; ++i)
        if (m_pIONaming[i]) {
            m_pIONaming[i]->SetDriver(m_pDriver[i]);
            m_pIONaming[i]->SendProjectInfo(m_pDriver[i], terminal ? terminal->GetName().c_str() : nullptr);
        }
    return previous;
}

PLCDriver* DProject::GetDriver(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pDriver[i];
}

PLCDriver* DProject::SetDriver(PLCDriver* driver, int deleteOld, int slot)
{
    int i = SlotIndex(slot);
    if (i < 0)
        return nullptr;
    PLCDriver* previous = m_pDriver[i];
    bool slotExists = slot == 1 || (m_pTerminal &&
                                    (slot == 2 ? m_pTerminal->Is600Generation() : m_pTerminal->HasBuiltInDriverSlot()));
    if (!slotExists) {
        delete driver;
        driver = nullptr;
    }
    if (previous == driver)
        previous = nullptr;
    m_pDriver[i] = driver;
    if (deleteOld) {
        delete previous;
        previous = nullptr;
    }
    if (IONamingDrvInt* naming = m_pIONaming[i]) {
        naming->SetDriver(driver);
        if (slot == 1)
            naming->SendProjectInfo(driver, m_pTerminal ? m_pTerminal->GetName().c_str() : nullptr);
        if (!(driver && DriverSucceeded(driver->SupportsMelsecIONaming()))) {
            if (naming->HasNameProvider() || naming->HasLink()) {
                if (!driver || !DriverSucceeded(driver->SupportsKewIONaming()))
                    naming->ReleaseNameProvider();
                naming->ReleaseLink();
            }
        }
    }
    return previous;
}

int DProject::GetDriverSelection(int& terminalId, DriverSelection& selection, int slot) const
{
    if (m_pTerminal)
        terminalId = m_pTerminal->GetModelId();
    PLCDriver* driver = GetDriver(slot);
    if (driver) {
        CString protocol, model;
        driver->GetSelectedPLCModel(protocol, model);
        selection = DriverSelection(driver->GetFileTitle(), protocol, model);
    } else {
        selection = DriverSelection();
    }
    return m_pTerminal && driver ? 1 : 0;
}

int DProject::GetDriverDescription(CString& terminalName, CString& description, int slot) const
{
    TerminalModelEntry entry;
    terminalName = m_pTerminal && IsTerminalModelOffered(m_pTerminal->GetModelId(), entry) ? entry.name : CString();
    description.Empty();
    PLCDriver* driver = GetDriver(slot);
    if (driver) {
        CString protocolKey, modelKey, protocolName, modelName, text;
        driver->GetSelectedPLCModel(protocolKey, modelKey);
        uint16_t protocol = 0, model = 0;
        if (DriverSucceeded(driver->FindProtocol(protocolKey, protocol))) {
            CString second;
            driver->GetProtocol(protocol, protocolName, second);
            if (DriverSucceeded(driver->FindPLCModel(protocol, modelKey, model)))
                driver->GetPLCModel(protocol, model, modelName, second);
        }
        CString info;
        uint32_t version = 0, id = 0;
        driver->GetDriverInfo(info, version, id);
        CString versionText = CFormat("%u.%02u", unsigned((version >> 16) & 0xFF), unsigned((version >> 8) & 0xFF));
        if (version & 0xFF)
            versionText += CFormat(".%u", unsigned(version & 0xFF));
        description = protocolName + "/" + modelName + " " + versionText;
    }
    return m_pTerminal && driver ? 1 : 0;
}

PLCDriver* DProject::OpenDriverOrReplacement(const DriverSelection& selection, int slot, int& replaced)
{
    (void)slot;
    int modelId = m_pTerminal ? m_pTerminal->GetModelId() : 0;
    replaced = 0;
    std::unique_ptr<PLCDriver> driver = OpenFirstDriver(modelId);
    CString text = CString("The driver") + " " + selection.GetDriver() + " -" + selection.GetProtocol() + " -" +
                   selection.GetModel() + " ";
    if (!driver) {
        AfxMessageBox(text + LoadResString(IDS_DRIVER_NOT_INSTANTIATED_NO_OTHER), MB_OK);
        AfxThrowUserException();
    }
    AfxMessageBox(text + LoadResString(IDS_DRIVER_NOT_INSTANTIATED), MB_OK);
    replaced = 1;
    return driver.release();
}

int DProject::SetTerminalAndDrivers(int terminalId, const DriverSelection& selection1,
                                    const DriverSelection& selection2)
{
    int ignored = 0;
    DriverSelection current[3];
    for (int i = 0; i < 3; ++i)
        GetDriverSelection(ignored, current[i], kProjectSlots[i]);

    std::unique_ptr<::Terminal> terminal(TerminalRegistry::CreateTerminal(terminalId));
    if (!terminal)
        return 0;

    bool changed1 = selection1 != current[0];
    bool changed2 = selection2 != current[1];
    bool builtIn = terminal->HasBuiltInDriverSlot() != 0;
    bool changed8 = builtIn ? current[2].IsEmpty() : !current[2].IsEmpty();

    std::unique_ptr<PLCDriver> driver1, driver2, driver8;
    if (changed1)
        driver1 = OpenSelectedDriver(selection1, terminalId);
    if (changed2 && !selection2.GetDriver().IsEmpty())
        driver2 = OpenSelectedDriver(selection2, terminalId);
    if (changed8 && builtIn)
        driver8 = OpenInternalDriver();

    // The replacements are looked for with the new terminal's model.
    ::Terminal* previousTerminal = m_pTerminal;
    int replaced1 = 0, replaced2 = 0;
    struct Restore {
        DProject* p;
        ::Terminal* t;
        bool active = true;
        ~Restore()
        {
            if (active)
                p->m_pTerminal = t;
        }
    } restore{this, previousTerminal};
    m_pTerminal = terminal.get();
    if ((changed1 && !driver1) || (!changed1 && !m_pDriver[0]))
        driver1.reset(OpenDriverOrReplacement(selection1, 1, replaced1));
    if (changed2 && !selection2.GetDriver().IsEmpty() && !driver2)
        driver2.reset(OpenDriverOrReplacement(selection2, 2, replaced2));
    restore.active = false;
    m_pTerminal = previousTerminal;

    SetTerminal(terminal.release(), 1);
    if (changed1 || replaced1 || driver1)
        SetDriver(driver1.release(), 1, 1);
    if (changed2 || replaced2)
        SetDriver(driver2.release(), 1, 2);
    if (changed8)
        SetDriver(driver8.release(), 1, 8);
    return 1;
}

int DProject::SetDriverBySelection(const DriverSelection& selection, int slot)
{
    int modelId = m_pTerminal ? m_pTerminal->GetModelId() : 0;
    PLCDriver* driver = (slot == 8 ? OpenInternalDriver() : OpenSelectedDriver(selection, modelId)).release();
    if (!driver) {
        if (slot != 1 && selection.IsEmpty())
            return 0;
        int replaced = 0;
        driver = OpenDriverOrReplacement(selection, slot, replaced);
    }
    SetDriver(driver, 1, slot);
    return slot == 1 ? 1 : 0;
}

int DProject::GetCurrentController() const
{
    int slot = m_currentController;
    return GetDriver(slot) ? slot : 1;
}
