/*
 * Builds, copies, compares and measures a whole project: one terminal, drivers in up to three
 * slots, and the parts that depend on them. Drivers, driver settings and naming objects lie in
 * parallel arrays, reached through the slot numbers 1, 2 and 8. A constructor sets the defaults
 * and the naming objects first, then opens terminal and drivers; CreateContents makes the
 * remaining parts afterwards, with the project's terminal as the current one because they take
 * defaults from it. Terminal changes go through SetTerminalAndDrivers, which opens what it needs
 * before it touches the project. Copying and comparing turn the language handling of both projects
 * off and rebuild it at the end.
 */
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
#include "platform/base/ScopeGuard.h"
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

#include <array>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(DProject, DBase, 0)

namespace {

// A function-local static is constructed at its first use, so static initialisers elsewhere can
// reach it in whatever order they run.
ProgramIdentity& identity()
{
    static ProgramIdentity id;
    return id;
}

// Back to the default-constructed identity; what SetProgramIdentity stored is lost.
void resetIdentity() { identity() = ProgramIdentity(); }

REGISTER_STATE_RESET("project.ProgramIdentity", resetIdentity);
// The registration happens as a side effect of initialising this constant. Projects made this way
// go through the default constructor, so they too open the stored terminal and driver.
const bool registeredFactory = RegisterObjectFactory(15, []() -> DBase* { return new DProject; });

// Turns an array index into a slot number; SlotIndex goes the other way. The two must change
// together: index 2 is slot 8, not slot 3.
const int kProjectSlots[3] = {1, 2, 8};

// An owned object made afresh, the one way the project remakes a part: the
// old one goes before the new one is made (a part takes its defaults from
// what the project holds while it is made).
template <class Part, class... Args>
void remake(std::unique_ptr<Part>& part, Args&&... args)
{
    // From here until the new part is complete the pointer is null. Code that runs inside the
    // part's constructor meets it that way, and an exception from the constructor leaves it so.
    part.reset();
    part = std::make_unique<Part>(std::forward<Args>(args)...);
}

// A part of the document made afresh: the new one is the parent's child.
template <class Part, class... Args>
void replacePart(std::unique_ptr<Part>& part, DBase* parent, Args&&... args)
{
    remake(part, std::forward<Args>(args)...);
    // The parent is set only after the constructor has finished, so a part that needs the project
    // while it is being made must get it as an argument.
    part->SetParent(parent);
}

// The same for a part made by the object type registry, as the parts read
// from a file are; none when the registry makes nothing of that class.
template <class Part>
void replacePartOfKind(std::unique_ptr<Part>& part, DBase* parent, int kind)
{
    part.reset();
    std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
    // Ownership moves only once the cast has succeeded. An object of another class stays with the
    // unique_ptr, which deletes it, and the part remains null.
    if (auto* typed = dynamic_cast<Part*>(made.get())) {
        made.release();
        part.reset(typed);
        part->SetParent(parent);
    }
}

// The terminal whose defaults the parts made meanwhile take.
struct TerminalScope {
    ::Terminal* previous;
    // Relies on SetCurrentTerminal handing back the terminal that was current before. The
    // destructor restores it even when making a part throws.
    explicit TerminalScope(::Terminal* t) : previous(SetCurrentTerminal(t)) {}
    ~TerminalScope() { SetCurrentTerminal(previous); }
};

} // namespace

const ProgramIdentity& GetProgramIdentity()
{
    (void)registeredFactory;
    return identity();
}

// Projects read the identity while their defaults are set, so it has to be in place before a
// project is made.
void SetProgramIdentity(const ProgramIdentity& id) { identity() = id; }

namespace {

// The numbers of a version of three, "major.minor.patch"; false for any
// other form (a number of more than nine digits among them).
bool versionNumbers(const CString& version, std::array<unsigned long, 3>& numbers)
{
    // Accepts exactly three groups of digits. "1.10.3" gives 1, 10 and 3; "1.2" fails in the third
    // round, where the end of the text stands in place of the dot.
    const char* p = version.c_str();
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0 && *p++ != '.')
            return false;
        // Each group needs at least one digit, so "1..2" is refused, as are signs and blanks.
        if (*p < '0' || *p > '9')
            return false;
        unsigned long n = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits)
            n = n * 10 + unsigned(*p - '0');
        // Nine digits reach 999999999 at most, which fits an unsigned long of 32 bits. A longer
        // run may wrap while it is summed, which is defined for unsigned numbers, and is then
        // rejected here.
        if (digits > 9)
            return false;
        numbers[i] = n;
    }
    return *p == 0;
}

bool isRunningProgramVersion(const CString& version)
{
    const ProgramIdentity& program = GetProgramIdentity();
    return version == program.fileVersion || version == program.productVersion;
}

} // namespace

// Accepts the texts of the running program in whatever form they have, and any other version if it
// has three numbers. The numbers themselves are not looked at: "2.5.0" passes under any running
// version, "2.5" only when the identity holds that very text.
bool IsOwnProgramVersion(const CString& version)
{
    std::array<unsigned long, 3> numbers{};
    return isRunningProgramVersion(version) || versionNumbers(version, numbers);
}

bool WritesClosingLine(const CString& version)
{
    // The first release whose files end with it.
    constexpr std::array<unsigned long, 3> kFirst = {1, 1, 0};
    std::array<unsigned long, 3> numbers{};
    // Arrays compare number by number from the left, so 1.0.9 lies before 1.1.0 and 1.10.0 after
    // it. A version that is neither the running one nor of the three-number form counts as having
    // no closing line.
    return isRunningProgramVersion(version) || (versionNumbers(version, numbers) && numbers >= kFirst);
}

int DProject::ReverseField::IsSupportedByTerminal() const
{
    // Offered exactly where the terminal options offer their reverse
    // display: the terminal's options encoder takes a "Reverse" field.
    ::Terminal* terminal = ::GetTerminal();
    TObject* projectEncoder = terminal ? terminal->GetSetupUIEncoder() : nullptr;
    // Without a current terminal, or with one that has no options encoder, the field is not
    // supported.
    return projectEncoder && projectEncoder->IsFieldApplicable(this) ? 1 : 0;
}

// ----- construction

void DProject::ConstructCommon()
{
    // Runs in both constructors before any terminal or driver exists, so nothing in here may
    // depend on one.
    m_runIdentity = NewRunIdentity();
    SetDefaults();
    // The naming objects must exist before the first SetTerminal or SetDriver: those pass the
    // driver on to them and silently skip a slot that has none.
    for (int i = 0; i < 3; ++i)
        m_pIONaming[i] = std::make_unique<IONamingDrvInt>(this, kProjectSlots[i]);
}

// Makes a project from the stored settings: the terminal name from the profile, the driver from
// the stored default selection. Each has its own fallback, the catalogue's first model for the
// terminal and the model's default driver for the driver.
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
    // Serves only to ask the model for its default driver and whether it accepts the stored one.
    // SetTerminalAndDrivers creates the instance the project keeps.
    std::unique_ptr<::Terminal> temporary(TerminalRegistry::CreateTerminal(id));
    DriverSelection modelDefault;
    if (temporary) {
        CString file, title, family;
        temporary->GetDefaultDriver(file, title, family);
        modelDefault = DriverSelection(file, title, family);
    }
    DriverSelection selection = modelDefault;
    // When the model had to be replaced, the stored driver is not even read and the replacement
    // model's default driver is used.
    if (!replaced) {
        selection.ReadDefault();
        // The stored selection counts only as a whole: if one of its three parts is empty, or it
        // is not available, the model's default takes its place entirely.
        if (selection.GetDriver().IsEmpty() || selection.GetProtocol().IsEmpty() || selection.GetModel().IsEmpty() ||
            !selection.IsAvailable())
            selection = modelDefault;
    }
    try {
        if (temporary && temporary->AcceptsStoredDriver(selection)) {
            SetTerminalAndDrivers(id, selection, DriverSelection());
        } else {
            SetTerminalAndDrivers(id, modelDefault, DriverSelection());
            // Overwrites the stored selection too, so the next new project reads this default and
            // not the one just refused.
            if (temporary)
                modelDefault.WriteDefault();
        }
    } catch (CUserException&) {
        // No driver could be opened, not even a replacement: the user has
        // been told, and the project is marked invalid below, which is how
        // its maker learns of it.
    }
    // Reached after a caught exception as well, so the status reflects what was really opened.
    MarkValidity();
}

// Takes model and driver as given, without consulting the profile, the catalogue or
// AcceptsStoredDriver. The second slot starts empty.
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
    // Without this the global pointer would outlive the project. It is cleared before the members
    // are destroyed, so the parts' destructors no longer find this project as the current one;
    // another project that is current stays current.
    if (GetProject() == this)
        SetCurrentProject(nullptr);
}

void DProject::MarkValidity()
{
    // Only the first slot counts. Slots 2 and 8 may be empty in a valid project, and the other
    // status bits stay as they are.
    if (!m_pTerminal || !m_pDriver[0])
        SetStatus(GetStatus() & ~uint32_t(STATUS_VALID));
    else
        SetStatus(GetStatus() | STATUS_VALID);
}

// Resets fields and working state but neither terminal, drivers nor parts.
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
    // These two colours hold for terminals without a graphic display; CreateContents replaces them
    // for graphic ones.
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
    m_textsMade.clear();
    m_retiredTexts.clear();
    m_freshTexts.clear();
    m_converting = 0;
}

// Remakes the parts that take their shape or defaults from the model. Their former contents are
// lost, so whatever is to survive a change of model must be carried over by the caller.
void DProject::MakeModelParts()
{
    TerminalScope scope(m_pTerminal.get());
    replacePartOfKind(m_pSetup, this, kKindSetup);
    replacePart(m_pPassword, this);
    // The key-field default is the terminal's.
    replacePart(m_pBlockDiagramSettings, this);
    // A block list holds the model's system blocks and a Main block of the
    // model's kind; one made afresh keeps the shape it had: with or without
    // its Main block, or emptied.
    if (m_pBlockContainer && m_pBlockContainer->GetCount() > 0) {
        // The flag is inverted: 1 asks for a list without a Main block. It has to be worked out
        // before the call below, which deletes the old list before making the new one.
        const int noMainBlock = m_pBlockContainer->FindBlock(0) ? 0 : 1;
        replacePart(m_pBlockContainer, this, noMainBlock);
    }
}

// Makes each part even if an earlier one failed, and judges the outcome at the end: 1 only when
// the parts tested there exist and those with a validity check pass it. Terminal and drivers must
// already be set.
int DProject::CreateContents(int blockFlag)
{
    remake(m_pLangTool, this);
    // The block list is made below, in the shape asked for.
    m_pBlockContainer.reset();
    // With no block list held, this call leaves the list alone, so it is not made twice.
    MakeModelParts();
    {
        // The block list is made for this project's terminal.
        TerminalScope scope(m_pTerminal.get());
        // The flag goes straight to the block list and decides whether it gets its Main block.
        replacePart(m_pBlockContainer, this, blockFlag);
        replacePart(m_pAlarmContainer, this);
        replacePart(m_pKeyContainer, this);
        replacePart(m_pLEDContainer, this);
        replacePart(m_pSymbolContainer, this);
        replacePart(m_pAlarmGroupContainer, this);
        replacePart(m_pTimeChContainer, this);
        replacePart(m_pDDXContainer, this);
        replacePart(m_pLoggerContainer, this);
    }
    replacePart(m_pTextLibrary, this);
    // Parts are made by the object type registry, like those read from a
    // file.
    replacePartOfKind(m_pDocHeader, this, DDocHeader::KIND);
    replacePartOfKind(m_pPrinterSetup, this, DZPPrinterSetup::KIND);
    replacePart(m_pTextStripContainer, this);
    // The name lists are kept by the slots' naming objects, which answer
    // from them.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<DBase> made = CreateObjectByTypeId(kKindIONamingContainer);
        auto* list = dynamic_cast<DIONamingContainer*>(made.get());
        if (list && m_pIONaming[i]) {
            // The list leaves the unique_ptr here and passes to the naming object below. In the
            // other branch the unique_ptr deletes what was made and the naming object is given
            // null.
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
        replacePartOfKind(m_pDriverConfig[i], this, kKindDriver);
        // The settings are told the slot number, not the array index: the third entry gets 8.
        if (m_pDriverConfig[i])
            m_pDriverConfig[i]->SetDriverIndex(kProjectSlots[i]);
    }
    replacePart(m_pMacrosContainer, this);
    replacePart(m_pRecipeSignals, this);
    remake(m_pUnicodeCharacters, this);
    remake(m_pLangChange);
    ::Terminal* terminal = m_pTerminal.get();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Other displays, and a project without a terminal, keep the colours from SetDefaults.
    if (display && display->GetType() == TDisplay::TYPE_GRAPHIC) {
        m_DefaultObjectBgColor.SetValue(terminal->GetDefaultColor1());
        m_DefaultObjectFgColor.SetValue(terminal->GetDefaultColor2());
    }
    // The size is summed over the parts, so it can be worked out only once they have been made.
    ComputeSize();
    int result = 1;
    // The result stands first in each condition, so after one failure the later checks are skipped
    // and it cannot turn back to 1.
    for (const auto& naming : m_pIONaming)
        result = result && naming && naming->HasProject();
    for (const auto& config : m_pDriverConfig)
        result = result && config && config->IsValidObject();
    for (int slot : kProjectSlots)
        result = result && GetNameListOf(GetIONaming(slot)) && GetNameListOf(GetIONaming(slot))->IsValidObject();
    // Parts made by the registry can be null and are tested before use. The text library is made
    // directly, where a failure throws instead of giving null, so it is used without a test.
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
    // The index counts into this list, so an inserted or moved entry shifts the index of those
    // behind it.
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
    // Level 0 is the project's own fields. Higher levels go to the base one lower, so 2 here
    // becomes 1 there; a negative level has no enumerator.
    return level == 0 ? &DProject::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DProject::WriteFields(TextArchive& ar)
{
    // The base fields are written first, and a failure there keeps the project's own fields from
    // being written.
    return DBase::WriteFields(ar) && DBase::WriteFieldsWith(ar, this, &DProject::EnumFields);
}

int DProject::ReadField(TextArchive& ar)
{
    // The project's own fields get the first try; the base is asked only when none of them took
    // the field.
    return DBase::ReadFieldWith(ar, this, &DProject::EnumFields) || DBase::ReadField(ar);
}

void DProject::CopyFrom(const DBase* source)
{
    // A source of another class is ignored without a report, and this project stays as it was.
    if (auto* p = dynamic_cast<const DProject*>(source))
        Assign(*p);
}

int DProject::IsEqual(const DBase* other)
{
    auto* p = dynamic_cast<const DProject*>(other);
    // The const is cast away because the comparison works on the other project too: it switches
    // that project's languages off and on again and purges its unused texts.
    return p ? Compare(*const_cast<DProject*>(p)) : ReportVerifyFailure(0);
}

// The order matters: the plain fields, then terminal and drivers, then the parts, whose contents
// belong to that model. This project's parts must already exist, because the copy fills them and
// does not make them.
DProject& DProject::Assign(const DProject& source)
{
    if (&source == this)
        return *this;
    DBase::CopyFrom(&source);
    DBase::CopyFieldsWith(this, &source, &DProject::EnumFields);
    int terminalId = 0;
    DriverSelection selection1, selection2;
    // Only slots 1 and 2 have a selection to carry over. What slot 8 holds follows from the
    // terminal in SetTerminalAndDrivers.
    source.GetDriverSelection(terminalId, selection1, 1);
    source.GetDriverSelection(terminalId, selection2, 2);
    // Without a terminal in the source this project keeps its own terminal and drivers.
    if (source.m_pTerminal)
        SetTerminalAndDrivers(source.m_pTerminal->GetModelId(), selection1, selection2);
    // Here and below a part is copied only when both projects have it. One missing in the source
    // leaves this project's part unchanged instead of emptying it.
    if (m_pSetup && source.m_pSetup)
        m_pSetup->Assign(*source.m_pSetup.get());
    // Neither project lays its texts out in several languages until their
    // language indexes are built again below.
    SetMultiLanguageEnabled(0);
    // The source is const in name only: its language handling is off from here until its index is
    // rebuilt before the return.
    const_cast<DProject&>(source).SetMultiLanguageEnabled(0);
    if (m_pTextLibrary && source.m_pTextLibrary)
        m_pTextLibrary->CopyFrom(source.m_pTextLibrary.get());
    if (m_pPassword && source.m_pPassword)
        m_pPassword->CopyFrom(source.m_pPassword.get());
    if (m_pBlockContainer && source.m_pBlockContainer)
        m_pBlockContainer->CopyFrom(source.m_pBlockContainer.get());
    for (auto [mine, theirs] :
         {std::pair<DBase*, const DBase*>(m_pAlarmContainer.get(), source.m_pAlarmContainer.get()),
          {m_pTimeChContainer.get(), source.m_pTimeChContainer.get()},
          {m_pKeyContainer.get(), source.m_pKeyContainer.get()},
          {m_pLEDContainer.get(), source.m_pLEDContainer.get()},
          {m_pSymbolContainer.get(), source.m_pSymbolContainer.get()},
          {m_pAlarmGroupContainer.get(), source.m_pAlarmGroupContainer.get()}})
        if (mine && theirs)
            mine->CopyFrom(theirs);
    if (m_pDocHeader && source.m_pDocHeader)
        m_pDocHeader->CopyFrom(source.m_pDocHeader.get());
    if (m_pPrinterSetup && source.m_pPrinterSetup)
        m_pPrinterSetup->CopyFrom(source.m_pPrinterSetup.get());
    if (m_pBlockDiagramSettings && source.m_pBlockDiagramSettings)
        m_pBlockDiagramSettings->CopyFrom(source.m_pBlockDiagramSettings.get());
    if (m_pTextStripContainer && source.m_pTextStripContainer)
        m_pTextStripContainer->CopyFrom(source.m_pTextStripContainer.get());
    // The name lists belong to the naming objects, so they are reached by slot number and not
    // through a member of the project.
    for (int slot : kProjectSlots)
        if (DIONamingContainer* list = GetNameListOf(GetIONaming(slot)))
            if (DIONamingContainer* theirs = GetNameListOf(source.GetIONaming(slot)))
                list->CopyFrom(theirs);
    for (int i = 0; i < 3; ++i) {
        if (m_pDriverConfig[i] && source.m_pDriverConfig[i]) {
            m_pDriverConfig[i]->CopyFrom(source.m_pDriverConfig[i].get());
            // A live driver does not learn of the copied settings by itself; they must be applied
            // to it after the copy.
            if (m_pDriver[i])
                m_pDriverConfig[i]->ApplyToDriver(m_pDriver[i].get());
        }
    }
    for (auto [mine, theirs] :
         {std::pair<DBase*, const DBase*>(m_pMacrosContainer.get(), source.m_pMacrosContainer.get()),
          {m_pRecipeSignals.get(), source.m_pRecipeSignals.get()},
          {m_pDDXContainer.get(), source.m_pDDXContainer.get()},
          {m_pLoggerContainer.get(), source.m_pLoggerContainer.get()}})
        if (mine && theirs)
            mine->CopyFrom(theirs);
    m_IONaming.CopyFrom(source.m_IONaming);
    m_IONaming2.CopyFrom(source.m_IONaming2);
    m_kept = source.m_kept;
    m_linesAfterClosingLine = source.m_linesAfterClosingLine;
    BuildLanguageMaps();
    ComputeSize();
    const_cast<DProject&>(source).BuildLanguageMaps();
    return *this;
}

// Returns 1 for equal projects. It stops at the first difference unless a difference report is
// wanted; then it goes on so that the later parts are reported too.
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
        DSetup* mine = m_pSetup.get();
        DSetup* theirs = other.m_pSetup.get();
        // Two missing setups count as equal, one missing as a difference. The comparison stands
        // left of the old result so that it still runs, and can report, when a difference was
        // found before. The parts below follow the same pattern.
        result = (mine && theirs ? mine->Compare(*theirs) : !mine && !theirs) && result;
    }
    if (result || IsVerifyDiffReport()) {
        DBase* mine = m_pPassword.get();
        DBase* theirs = other.m_pPassword.get();
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    if (result || IsVerifyDiffReport()) {
        DBlockContainer* mine = m_pBlockContainer.get();
        DBlockContainer* theirs = other.m_pBlockContainer.get();
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    // The lists in their order (the parts not built here join between them).
    for (auto part : {std::pair<DBase*, DBase*>(m_pAlarmContainer.get(), other.m_pAlarmContainer.get()),
                      std::pair<DBase*, DBase*>(m_pTimeChContainer.get(), other.m_pTimeChContainer.get()),
                      std::pair<DBase*, DBase*>(m_pKeyContainer.get(), other.m_pKeyContainer.get()),
                      std::pair<DBase*, DBase*>(m_pLEDContainer.get(), other.m_pLEDContainer.get()),
                      std::pair<DBase*, DBase*>(m_pSymbolContainer.get(), other.m_pSymbolContainer.get()),
                      std::pair<DBase*, DBase*>(m_pAlarmGroupContainer.get(), other.m_pAlarmGroupContainer.get())}) {
        // Leaving the loop is enough: the blocks that follow test the same condition and are
        // skipped as well.
        if (!result && !IsVerifyDiffReport())
            break;
        result = (part.first && part.second ? part.first->IsEqual(part.second) : !part.first && !part.second) && result;
    }
    if (result || IsVerifyDiffReport()) {
        // Texts that nothing refers to are not compared.
        other.PurgeUnusedTexts();
        DTextLibrary* mine = m_pTextLibrary.get();
        DTextLibrary* theirs = other.m_pTextLibrary.get();
        result = (mine && theirs ? mine->IsEqual(theirs) : !mine && !theirs) && result;
    }
    // The documentation header, the block diagram settings, the text
    // strips, then the page setup.
    for (auto part : {std::pair<DBase*, DBase*>(m_pDocHeader.get(), other.m_pDocHeader.get()),
                      std::pair<DBase*, DBase*>(m_pBlockDiagramSettings.get(), other.m_pBlockDiagramSettings.get()),
                      std::pair<DBase*, DBase*>(m_pTextStripContainer.get(), other.m_pTextStripContainer.get()),
                      std::pair<DBase*, DBase*>(m_pPrinterSetup.get(), other.m_pPrinterSetup.get())}) {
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
        DDriverConfig* mine = m_pDriverConfig[i].get();
        DDriverConfig* theirs = other.m_pDriverConfig[i].get();
        if (!mine || !theirs) {
            // With one side missing there is nothing to load or compare, but the remaining slots
            // still get their turn.
            result = result && !mine && !theirs;
            continue;
        }
        if (kProjectSlots[i] == 8) {
            // For slot 8 the settings are first fetched from the drivers, so the comparison sees
            // what the drivers hold now and not what was stored last.
            mine->LoadFromDriver(m_pDriver[i].get());
            theirs->LoadFromDriver(other.m_pDriver[i].get());
        }
        result = mine->IsEqual(theirs) && result;
    }
    for (auto part : {std::pair<DBase*, DBase*>(m_pMacrosContainer.get(), other.m_pMacrosContainer.get()),
                      std::pair<DBase*, DBase*>(m_pRecipeSignals.get(), other.m_pRecipeSignals.get()),
                      std::pair<DBase*, DBase*>(m_pDDXContainer.get(), other.m_pDDXContainer.get()),
                      std::pair<DBase*, DBase*>(m_pLoggerContainer.get(), other.m_pLoggerContainer.get())}) {
        if (!result && !IsVerifyDiffReport())
            break;
        result = (part.first && part.second ? part.first->IsEqual(part.second) : !part.first && !part.second) && result;
    }
    // Reached on each path, since the loops above end with break and not with return. An early
    // return added above would leave both projects with their languages switched off.
    BuildLanguageMaps();
    other.BuildLanguageMaps();
    return ReportVerifyFailure(result);
}

int DProject::GetSize() const
{
    // Without a setup the project has no size in the terminal.
    if (!m_pSetup)
        return 0;
    // The sum is kept in 64 bits and brought into range only at the end, so large parts cannot
    // overflow it on the way. Documentation header, page setup, block diagram settings, text
    // strips, name lists and driver settings are not counted.
    int64_t size = 0;
    for (const DBase* part :
         {static_cast<const DBase*>(m_pBlockContainer.get()), static_cast<const DBase*>(m_pLEDContainer.get()),
          static_cast<const DBase*>(m_pMacrosContainer.get()), static_cast<const DBase*>(m_pAlarmContainer.get()),
          static_cast<const DBase*>(m_pSymbolContainer.get()), static_cast<const DBase*>(m_pTimeChContainer.get()),
          static_cast<const DBase*>(m_pAlarmGroupContainer.get()), static_cast<const DBase*>(m_pRecipeSignals.get()),
          static_cast<const DBase*>(m_pPassword.get()), static_cast<const DBase*>(m_pKeyContainer.get()),
          static_cast<const DBase*>(m_pTextLibrary.get()), static_cast<const DBase*>(m_pDDXContainer.get()),
          static_cast<const DBase*>(m_pLoggerContainer.get()), static_cast<const DBase*>(m_pSetup.get())})
        if (part)
            size += part->GetSize();
    if (m_pUnicodeCharacters)
        size += m_pUnicodeCharacters->GetSize();
    return ClampObjectSize(size);
}

// ----- terminal and driver slots

int DProject::SlotIndex(int slot) { return slot == 1 ? 0 : slot == 2 ? 1 : slot == 8 ? 2 : -1; }

// Gives null for a number other than 1, 2 or 8, and for a slot that holds nothing.
DDriverConfig* DProject::GetDriverConfig(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pDriverConfig[i].get();
}

IONamingDrvInt* DProject::GetIONaming(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pIONaming[i].get();
}

PLCDriver* DProject::GetAddressDriver(int slot) const
{
    PLCDriver* driver = GetDriver(slot);
    // While a project is being received, an empty slot 2 answers with the driver of slot 1.
    // Outside of that, callers must expect null for an empty slot 2.
    if (!driver && slot == 2 && IsReceiving())
        driver = GetDriver(1);
    return driver;
}

DocDriver* DProject::GetSlotDriver(int slot) const { return GetAddressDriver(slot); }

IONaming* DProject::GetSlotNaming(int slot) const { return GetIONaming(slot); }

DocTerminal* DProject::GetProjectTerminal() const { return m_pTerminal.get(); }

// Takes ownership of the terminal given. With deleteOld the old one is deleted and null returned;
// otherwise the old one is returned and belongs to the caller.
Terminal* DProject::SetTerminal(::Terminal* terminal, int deleteOld)
{
    std::unique_ptr<::Terminal> previous = std::exchange(m_pTerminal, std::unique_ptr<::Terminal>(terminal));
    // The current terminal is switched before the old one is deleted, so in the current project
    // the global pointer does not point at a deleted terminal.
    if (GetProject() == this)
        SetCurrentTerminal(terminal);
    if (deleteOld)
        previous.reset();
    // The naming objects keep driver and terminal name for themselves, so each is told again after
    // a change of terminal, even though the drivers are the same.
    for (int i = 0; i < 3; ++i)
        if (m_pIONaming[i]) {
            m_pIONaming[i]->SetDriver(m_pDriver[i].get());
            m_pIONaming[i]->SendProjectInfo(m_pDriver[i].get(), terminal ? terminal->GetName().c_str() : nullptr);
        }
    return previous.release();
}

PLCDriver* DProject::GetDriver(int slot) const
{
    int i = SlotIndex(slot);
    return i < 0 ? nullptr : m_pDriver[i].get();
}

// For a known slot it takes ownership of the driver given; null empties the slot. The replaced
// driver is deleted, or returned to the caller when deleteOld is 0.
PLCDriver* DProject::SetDriver(PLCDriver* driver, int deleteOld, int slot)
{
    int i = SlotIndex(slot);
    if (i < 0)
        return nullptr;
    std::unique_ptr<PLCDriver> incoming(driver);
    // Slot 1 exists without a terminal; slots 2 and 8 depend on the model, so the terminal has to
    // be set before their drivers. A driver for a slot the model lacks is deleted and the slot is
    // emptied.
    bool slotExists = slot == 1 || (m_pTerminal &&
                                    (slot == 2 ? m_pTerminal->Is600Generation() : m_pTerminal->HasBuiltInDriverSlot()));
    if (!slotExists)
        incoming.reset();
    // Read again because the driver may just have been deleted; the naming object below must then
    // get null.
    driver = incoming.get();
    // The driver the slot holds already stays as it is.
    std::unique_ptr<PLCDriver> previous;
    // The slot owns this driver already, so the second owner has to let go or it would be deleted
    // twice. Nothing was replaced then, and null is returned.
    if (m_pDriver[i].get() == driver)
        incoming.release();
    else
        previous = std::exchange(m_pDriver[i], std::move(incoming));
    if (deleteOld)
        previous.reset();
    if (IONamingDrvInt* naming = m_pIONaming[i].get()) {
        naming->SetDriver(driver);
        if (slot == 1)
            naming->SendProjectInfo(driver, m_pTerminal ? m_pTerminal->GetName().c_str() : nullptr);
        // A driver with Melsec naming keeps both name provider and link, one with Kew naming keeps
        // the provider but loses the link, and any other, or none, loses both.
        if (!(driver && DriverSucceeded(driver->SupportsMelsecIONaming()))) {
            if (naming->HasNameProvider() || naming->HasLink()) {
                if (!driver || !DriverSucceeded(driver->SupportsKewIONaming()))
                    naming->ReleaseNameProvider();
                naming->ReleaseLink();
            }
        }
    }
    return previous.release();
}

// Returns 1 only with both a terminal and a driver, but fills in what it can either way: without a
// terminal the id is left untouched, without a driver the selection becomes empty.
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
    // The name comes from the catalogue, so it is empty for a model that this edition does not
    // offer.
    terminalName = m_pTerminal && IsTerminalModelOffered(m_pTerminal->GetModelId(), entry) ? entry.name : CString();
    description.Empty();
    PLCDriver* driver = GetDriver(slot);
    if (driver) {
        CString protocolKey, modelKey, protocolName, modelName, text;
        driver->GetSelectedPLCModel(protocolKey, modelKey);
        uint16_t protocol = 0, model = 0;
        // An unknown protocol leaves both names empty, an unknown model only the second. The
        // description is still made, and then reads for instance "/ 1.05".
        if (DriverSucceeded(driver->FindProtocol(protocolKey, protocol))) {
            CString second;
            driver->GetProtocol(protocol, protocolName, second);
            if (DriverSucceeded(driver->FindPLCModel(protocol, modelKey, model)))
                driver->GetPLCModel(protocol, model, modelName, second);
        }
        CString info;
        uint32_t version = 0, id = 0;
        driver->GetDriverInfo(info, version, id);
        // The version packs one number per byte: 0x00010502 gives "1.05" here and ".2" below,
        // together "1.05.2". A lowest byte of zero is left out.
        CString versionText = CFormat("%u.%02u", unsigned((version >> 16) & 0xFF), unsigned((version >> 8) & 0xFF));
        if (version & 0xFF)
            versionText += CFormat(".%u", unsigned(version & 0xFF));
        description = protocolName + "/" + modelName + " " + versionText;
    }
    return m_pTerminal && driver ? 1 : 0;
}

// The selection serves only for the message; the driver returned is the first that opens for the
// project's model, and the caller owns it. It does not return null: when no driver opens, the user
// is told and a user exception is thrown.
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

// Drivers and replacements are opened before the project is changed, so an exception from the
// search leaves the old terminal and drivers in place. Returns 0 when the model cannot be created.
// A driver whose selection is unchanged stays in its slot.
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
    // Slot 8 has no selection to compare; only its presence matters. It changes when the new
    // terminal has a built-in slot and no driver is held, or the reverse.
    bool changed8 = builtIn ? current[2].IsEmpty() : !current[2].IsEmpty();

    std::unique_ptr<PLCDriver> driver1, driver2, driver8;
    if (changed1)
        driver1 = OpenSelectedDriver(selection1, terminalId);
    // An empty second selection is a request to clear the slot, not a failure: nothing is opened,
    // and the null driver empties the slot below.
    if (changed2 && !selection2.GetDriver().IsEmpty())
        driver2 = OpenSelectedDriver(selection2, terminalId);
    if (changed8 && builtIn)
        driver8 = OpenInternalDriver();

    // The replacements are looked for with the new terminal's model: the
    // project holds it meanwhile, and gives it back however the search ends.
    int replaced1 = 0, replaced2 = 0;
    {
        m_pTerminal.swap(terminal);
        ScopeExit giveBack([&] { m_pTerminal.swap(terminal); });
        // The second half covers an empty selection on a new project: it equals the empty slot, so
        // nothing counts as changed, yet slot 1 still needs a driver.
        if ((changed1 && !driver1) || (!changed1 && !m_pDriver[0]))
            driver1.reset(OpenDriverOrReplacement(selection1, 1, replaced1));
        if (changed2 && !selection2.GetDriver().IsEmpty() && !driver2)
            driver2.reset(OpenDriverOrReplacement(selection2, 2, replaced2));
    }

    // The terminal goes in first because SetDriver asks it which slots exist.
    SetTerminal(terminal.release(), 1);
    if (changed1 || replaced1 || driver1)
        SetDriver(driver1.release(), 1, 1);
    if (changed2 || replaced2)
        SetDriver(driver2.release(), 1, 2);
    // When the new terminal has no built-in slot the pointer is null here, and the old driver is
    // removed.
    if (changed8)
        SetDriver(driver8.release(), 1, 8);
    return 1;
}

// Slot 8 ignores the selection and gets the internal driver. The result is 1 for slot 1 only; for
// the other slots 0 says nothing about success.
int DProject::SetDriverBySelection(const DriverSelection& selection, int slot)
{
    int modelId = m_pTerminal ? m_pTerminal->GetModelId() : 0;
    PLCDriver* driver = (slot == 8 ? OpenInternalDriver() : OpenSelectedDriver(selection, modelId)).release();
    if (!driver) {
        // An empty selection leaves slots other than 1 as they are. Slot 1 goes on to the
        // replacement, since it may not be without a driver.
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
    // Falls back to 1 when the chosen slot has no driver, without testing slot 1 itself. The
    // stored choice is kept and counts again once its slot has a driver.
    return GetDriver(slot) ? slot : 1;
}
