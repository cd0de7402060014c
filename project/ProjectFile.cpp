// The project file: saving, loading, and the project's own section.

#include "project/DProject.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CommonServices.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/ProgressReporter.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/DriverManager.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "encoders/FreshObjects.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/CLangTool.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DDocHeader.h"
#include "project/DDriverDataExchange.h"
#include "project/DGraphicBlock.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DPortSel.h"
#include "project/DSetup.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/DZPPrinterSetup.h"
#include "strings/project.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// While a file is read: the naming objects carry their loading flag and the
// containers' size bookkeeping is off; both are put back on every exit.
class LoadingScope {
public:
    explicit LoadingScope(DProject* project) : m_project(project)
    {
        for (int slot : {1, 2, 8})
            if (IONamingDrvInt* naming = m_project->GetIONaming(slot))
                naming->SetLoading(1);
        SetSizeAccounting(0);
    }
    ~LoadingScope()
    {
        for (int slot : {1, 2, 8})
            if (IONamingDrvInt* naming = m_project->GetIONaming(slot))
                naming->SetLoading(0);
        SetSizeAccounting(1);
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    DProject* m_project;
};

// The keyword of a naming object's tag-server link section.
constexpr const char* kLinkSection = "MXChange";
// The line that ends every project file this program writes, after its
// last part: a file of this program whose last line that is not blank is
// not this line was cut short, wherever the cut fell. The reading ends
// before it: no part reads it.
constexpr const char* kClosingLine = "; end of project file";
// The last of the parts that WriteText always writes: a file of an earlier
// version of this program, written before the closing line, ends with the
// key line this part writes last, and was cut short anywhere else.
constexpr int kFinalPartKind = DLoggerContainer::KIND;

// Whether line (a file's last line) is the key line that part writes last
// as a child of the project: the same indentation and key, whatever the
// value.
bool isLastKeyLineOf(const std::string& line, DBase* part)
{
    if (!part)
        return false;
    TextArchive out;
    out.OpenMemory();
    out.EnterLevel();
    if (!part->WriteText(out))
        return false;
    std::string_view written = out.GetWrittenText();
    if (!written.empty() && written.back() == '\n')
        written.remove_suffix(1);
    written.remove_prefix(written.rfind('\n') + 1);
    const size_t key = written.find('=');
    return key != std::string_view::npos && std::string_view(line).substr(0, key + 1) == written.substr(0, key + 1);
}

// Reads a link section into a slot's naming object.
class LinkSectionReader : public DBase {
public:
    explicit LinkSectionReader(IONamingDrvInt* naming) : m_naming(naming) {}
    // Whether the slot takes the section: it has (or now made) a link.
    int Prepare() { return m_naming && m_naming->PrepareLinkSection(); }
    int ReadText(TextArchive& ar) override { return m_naming ? m_naming->ReadText(ar) : 1; }

private:
    IONamingDrvInt* m_naming;
};

} // namespace

namespace {

// Whether a field of the object, or of one of its direct children, holds a
// secret that is set.
bool projectPartHoldsSecret(DBase* part, bool withChildren)
{
    if (!part)
        return false;
    for (short level = 0;; ++level) {
        const FieldEnumerator enumerator = part->GetFieldEnumerator(level);
        if (!enumerator)
            break;
        FieldRef ref;
        for (int i = 0; enumerator(part, i, ref); ++i)
            if (ref.field->IsSecret() && !ref.field->GetText().IsEmpty())
                return true;
    }
    if (auto* container = withChildren ? dynamic_cast<DContainer*>(part) : nullptr) {
        std::vector<DBase*> children;
        container->CollectChildren(children);
        for (DBase* child : children)
            if (projectPartHoldsSecret(child, false))
                return true;
    }
    return false;
}

} // namespace

bool DProject::HoldsSecret() const
{
    // The passwords live in the project's own fields, the password object,
    // the setup's members and their entries (network connections and
    // accounts) and the blocks.
    if (projectPartHoldsSecret(const_cast<DProject*>(this), false) || projectPartHoldsSecret(m_pPassword.get(), true) ||
        projectPartHoldsSecret(m_pBlockContainer.get(), true))
        return true;
    for (int member = 0; m_pSetup && member < DSetup::MEMBER_COUNT; ++member)
        if (projectPartHoldsSecret(m_pSetup->GetMember(DSetup::Member(member)), true))
            return true;
    return false;
}

int DProject::SaveToFile(const char* path)
{
    CurrentScope current(SetCurrentProject, this);
    m_SupportsLoadable.SetValue(1);

    const ProgramIdentity& program = GetProgramIdentity();
    if (m_ProductVersion.GetString() != program.fileVersion) {
        CString question = LoadResString(IDS_FILE_WAS_CREATED) + " " + m_ProductVersion.GetString() + "." + "\n" +
                           LoadResString(IDS_FILE_WILL_BE_SAVED_AS) + " " + program.fileVersion + " " +
                           LoadResString(IDS_FILE) + "." + "\n" + LoadResString(IDS_STILL_WANT_TO_SAVE);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return PROJECT_NOT_SAVED;
    }
    // Entries made for texts that are gone are not the project's.
    PurgeUnusedNewTexts();
    // The file carries the program's version and name; the project keeps
    // them only once the file is written, so that after a failure the next
    // save asks its question again.
    const CString previousVersion = m_ProductVersion.GetString();
    const CString previousName = m_ProductName.GetString();
    m_ProductVersion.SetText(program.fileVersion);
    m_ProductName.SetText(program.productName);

    TextArchive ar;
    OnScopeFailure restore([&] {
        ar.Abort();
        m_ProductVersion.SetText(previousVersion);
        m_ProductName.SetText(previousName);
    });
    // Saved passwords are for the owner's eyes only.
    ar.Open(path, false, HoldsSecret());
    ar.WriteLine(GetEditionText(12));
    ar.WriteLine("");
    // A part that cannot write itself fails the save: the previous file
    // stays as it was.
    if (!WriteText(ar))
        AfxThrowArchiveException(CArchiveException::genericException, path);
    ar.WriteEmptyLine();
    ar.WriteLine(kClosingLine);
    // What the file read held after its closing line, and no part took,
    // stays after it.
    if (!m_linesAfterClosingLine.empty())
        ar.WriteLine(std::string_view(m_linesAfterClosingLine));
    ar.Close();
    return PROJECT_SAVED;
}

void DProject::RefreshDriverFields()
{
    m_DistrCompany.SetText(GetProgramIdentity().company);
    m_Terminal.SetText(m_pTerminal ? m_pTerminal->GetName() : CString());
    m_CtrlUnit.SetText("");
    m_CtrlUnitVersion.SetText("");
    for (int slot : {1, 2, 8})
        if (DDriverConfig* config = GetDriverConfig(slot))
            config->LoadFromDriver(GetDriver(slot));
    struct Mirror {
        int slot;
        DString* driver;
        DString* protocol;
        DString* model;
    } mirrors[] = {{1, &m_PLCDriver, &m_PLCProtocol, &m_PLCModel}, {2, &m_PLCDriver2, &m_PLCProtocol2, &m_PLCModel2}};
    for (const Mirror& m : mirrors) {
        PLCDriver* driver = GetDriver(m.slot);
        CString protocol, model;
        if (driver)
            driver->GetSelectedPLCModel(protocol, model);
        m.driver->SetText(driver ? driver->GetFileTitle() : CString());
        m.protocol->SetText(protocol);
        m.model->SetText(model);
    }
    CString text;
    if (IONamingDrvInt* naming = GetIONaming(1)) {
        naming->GetNameSource(text);
        m_IONaming.SetText(text);
    }
    if (IONamingDrvInt* naming = GetIONaming(2)) {
        naming->GetNameSource(text);
        m_IONaming2.SetText(text);
    }
    if (IONamingDrvInt* naming = GetIONaming(8)) {
        naming->GetNameSource(text);
        m_internalNaming.SetText(text);
    }
}

int DProject::WriteText(TextArchive& ar)
{
    RefreshDriverFields();
    // A model that takes no driver download reads the old controller
    // settings.
    if (m_pTerminal && !m_pTerminal->SupportsDriverDownload())
        BindDrivers(0);
    KeptSections::Writer kept(m_kept, ar);
    if (!DBase::WriteText(ar) || !kept.Begin())
        return 0;
    auto child = [&](DBase* part) { return !part || WriteChildSection(ar, part, kept); };
    // The children in file order; the sections this program could not read
    // go back between them where they stood.
    int result = child(m_pSetup.get());
    for (int slot : {1, 2, 8})
        result = result && child(GetDriverConfig(slot));
    // The tag-server link sections of the slots that have a link (a section
    // read without one is kept and goes back here).
    for (int slot : {1, 2, 8})
        if (IONamingDrvInt* naming = GetIONaming(slot); naming && naming->HasLink()) {
            ar.WriteEmptyLine();
            ar.EnterLevel();
            const int ok = naming->WriteText(ar);
            ar.LeaveLevel();
            result = result && ok && kept.After(kLinkSection);
        }
    result = result && child(m_pTextLibrary.get());
    result = result && child(m_pPassword.get());
    result = result && child(m_pBlockContainer.get());
    result = result && child(m_pTimeChContainer.get());
    result = result && child(m_pAlarmContainer.get());
    result = result && child(m_pKeyContainer.get());
    result = result && child(m_pLEDContainer.get());
    result = result && child(m_pSymbolContainer.get());
    result = result && child(m_pAlarmGroupContainer.get());
    result = result && child(m_pDocHeader.get());
    result = result && child(m_pPrinterSetup.get());
    result = result && child(m_pBlockDiagramSettings.get());
    result = result && child(m_pTextStripContainer.get());
    for (int slot : {1, 2, 8})
        result = result && child(GetNameListOf(GetIONaming(slot)));
    result = result && child(m_pMacrosContainer.get());
    result = result && child(m_pRecipeSignals.get());
    result = result && child(m_pDDXContainer.get());
    result = result && child(m_pLoggerContainer.get());
    return result && kept.End();
}

int DProject::LoadFromFile(const char* path)
{
    CurrentScope current(SetCurrentProject, this);
    LoadingScope loading(this);

    m_ProductVersion.SetText(LoadResString(IDS_AN_OLDER_VERSION));
    m_SupportsLoadable.SetValue(0);
    m_loadDamage.Empty();
    m_loadNotice.Empty();
    m_linesAfterClosingLine.clear();
    m_textReferencesRead.clear();
    m_missingTextEntries.clear();

    TextArchive ar;
    try {
        ar.Open(path, true);
    } catch (CFileException&) {
        return 0;
    }
    ar.ExpectClosingLine(kClosingLine);
    bool found = false;
    while (!ar.IsEof()) {
        if (ar.IsSection() && ar.GetSectionName().CompareNoCase(GetKeyword()) == 0) {
            found = true;
            break;
        }
        ar.NextLine();
    }
    if (!found)
        return 0;
    ar.NextLine();
    ar.EnterLevel();
    // The texts read keep their library entries, whatever copy mode the
    // language tool is in: a copy that made new entries would grow the
    // library at every load.
    int result = 0;
    {
        LangCopyModeScope keep(this, CLangTool::COPY_KEEP_INDEX);
        m_readingFile = 1;
        ScopeExit reading([&] { m_readingFile = 0; });
        result = ReadText(ar);
    }
    ar.LeaveLevel();
    if (!result)
        return 0;
    // A file of an earlier version of this program, written before the
    // closing line, is judged by its last line: before the passes below
    // change the part that wrote it.
    const CString& version = m_ProductVersion.GetString();
    m_endsAsWritten = !ar.EndsWithClosingLine() && !WritesClosingLine(version) && IsOwnProgramVersion(version) &&
                              m_finalPartRead && isLastKeyLineOf(ar.GetLastLine(), m_pLoggerContainer.get())
                          ? 1
                          : 0;
    // The references to entries the library lacks stay theirs. The entries
    // the texts read refer to, and those that the passes below make, are
    // the load's own: a pass that joins a line break to a text, or makes
    // one, may leave such an entry to no text.
    std::set<uint32_t> loadsEntries;
    std::vector<int> keysRead;
    if (DTextLibraryTable* table = GetFirstLanguageTable()) {
        keysRead = table->GetKeys();
        for (uint32_t index : m_textReferencesRead)
            (table->Lookup(int(index)) ? loadsEntries : m_missingTextEntries).insert(index);
    }
    m_textReferencesRead.clear();
    m_textReferencesRead.shrink_to_fit();
    // A file of an older program keeps its controller settings in the
    // setup; the drivers and the port selection take them over.
    if (!m_SupportsLoadable.GetValue())
        BindDrivers(1);
    BuildLanguageMaps();
    const int textsAdjusted = AdjustMultiLanguageTexts();
    SetSymbolSizeSwitch(0);
    m_blocksDoneAtCheck = 0;
    ScopeExit blocksDone([&] { m_blocksDoneAtCheck = 0; });
    {
        m_sizingAfterLoad = 1;
        ScopeExit sizeBelow([&] { m_sizingAfterLoad = 0; });
        RemoveUnsupported(1);
    }
    // The texts' pass had every group remember its layout, and the check
    // may then have fitted a group into the display: the groups remember
    // the layout the check left, which the next open finds as it is.
    if (textsAdjusted && m_pBlockContainer) {
        POSITION p;
        for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p))
            if (auto* graphic = dynamic_cast<DGraphicBlock*>(b))
                graphic->RememberGroupLayouts();
    }
    // A line break's entry that the passes left to no text goes: the file
    // saved holds no entry that nothing uses, and opens to the same.
    if (DTextLibraryTable* table = GetFirstLanguageTable()) {
        for (int key : table->GetKeys())
            if (!std::binary_search(keysRead.begin(), keysRead.end(), key))
                loadsEntries.insert(uint32_t(key));
        PurgeUnusedLineBreakTexts(loadsEntries);
    }
    // What the load made is the file's as much as what it read.
    m_textsMade.clear();
    m_freshTexts.clear();
    SetSymbolSizeSwitch(1);
    LoadColorScheme(OemToAnsi(m_ColorScheme.GetString().c_str()).c_str());
    SetSizeAccounting(1);
    {
        HoldTextAnswers();
        ScopeExit released([&] { ReleaseTextAnswers(); });
        FreshObjectsHeld fresh;
        // The check sized the blocks one after the other, while each was in
        // the cache (Adapt); else each block's objects compute their lengths
        // just before the block is sized.
        ComputeSizeWith(m_blocksDoneAtCheck ? BlockSizing::Sum : BlockSizing::LengthsFirst);
    }
    // What the parts left unread is read: a last line without its line feed
    // tells a file cut inside that line. A file that goes on after its
    // closing line is no file cut short: the load says what follows it, and
    // keeps what no part took there (from the first line after the
    // project's section on, a second project among them) for the next save.
    while (!ar.PassedClosingLine() && ar.NextLine()) {
    }
    ar.KeepRest();
    m_linesAfterClosingLine = ar.GetLinesKeptAfterClosingLine();
    const std::string& goesOn = ar.GetTextAfterClosingLine();
    if (!goesOn.empty())
        m_loadNotice.Format(LoadResString(IDS_FILE_GOES_ON_AFTER_END).c_str(), path, goesOn.c_str());
    else
        m_loadDamage = DescribeCutShortFile(ar, path);
    // Once per file: parts this program cannot show or edit are in it.
    if (ar.GetKeptSectionCount() > 0)
        AfxMessageBox(LoadResString(IDS_PROJECT_HOLDS_UNKNOWN_PARTS), MB_OK | MB_ICONINFORMATION);
    return 1;
}

bool DProject::ReportLoadNotice() const
{
    if (m_loadNotice.IsEmpty())
        return false;
    AfxMessageBox(m_loadNotice, MB_OK | MB_ICONINFORMATION);
    return true;
}

bool DProject::ReportLoadDamage(const char* consequence) const
{
    if (m_loadDamage.IsEmpty())
        return false;
    CString message = m_loadDamage;
    if (consequence && *consequence)
        message += CString("\n\n") + consequence;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

CString DProject::DescribeCutShortFile(const TextArchive& ar, const char* path) const
{
    // A file that ends with the closing line is whole, even without a line
    // feed after it.
    if (ar.EndsWithClosingLine())
        return CString();
    CString where;
    if (ar.EndsInsideLine())
        where.Format(LoadResString(IDS_CUT_INSIDE_LINE).c_str(), ar.GetCutLine().c_str());
    else if (m_lastPartRead.IsEmpty())
        where = LoadResString(IDS_CUT_BEFORE_ANY_PART);
    else if (WritesClosingLine(m_ProductVersion.GetString()) ||
             (!m_endsAsWritten && IsOwnProgramVersion(m_ProductVersion.GetString())))
        where.Format(LoadResString(IDS_CUT_AFTER_PART).c_str(), m_lastPartRead.c_str());
    CString message;
    if (!where.IsEmpty())
        message.Format(LoadResString(IDS_FILE_CUT_SHORT).c_str(), path, where.c_str());
    return message;
}

int DProject::BindDriversFromFields()
{
    int modelId = m_pTerminal ? m_pTerminal->GetModelId() : 0;
    if (!m_CtrlUnit.GetString().IsEmpty()) {
        const CString& protocol = m_PLCProtocol.GetString();
        int c24 = protocol == "Melsec A C24" ? 1 : 0;
        int dp = protocol == "Melsec A DP" ? 1 : 0;
        if (std::unique_ptr<PLCDriver> driver =
                OpenLegacyDriverByNameAndText(m_CtrlUnit.GetString(), m_CtrlUnitVersion.GetString(), c24, dp, modelId))
            SetDriver(driver.release(), 1, 1);
    } else {
        SetDriverBySelection(
            DriverSelection(m_PLCDriver.GetString(), m_PLCProtocol.GetString(), m_PLCModel.GetString()), 1);
    }
    if (!m_PLCDriver2.GetString().IsEmpty())
        SetDriverBySelection(
            DriverSelection(m_PLCDriver2.GetString(), m_PLCProtocol2.GetString(), m_PLCModel2.GetString()), 2);
    else
        SetDriver(nullptr, 1, 2);
    if (m_pTerminal && m_pTerminal->HasBuiltInDriverSlot())
        SetDriver(OpenInternalDriver().release(), 1, 8);
    else
        SetDriver(nullptr, 1, 8);
    return 1;
}

int DProject::ReadText(TextArchive& ar)
{
    int result = DBase::ReadText(ar);

    if (m_ProductVersion.GetString() != GetProgramIdentity().productVersion)
        if (ProgressReporter* progress = GetCurrentProgress())
            progress->SetCaption(LoadResString(IDS_READING) + "... (" + m_ProductVersion.GetString() + " " +
                                 LoadResString(IDS_FILE) + ")");

    std::unique_ptr<::Terminal> terminal;
    if (int id = TerminalRegistry::FindIdByName(m_Terminal.GetString()))
        terminal = TerminalRegistry::CreateTerminal(id);
    if (!terminal) {
        AfxMessageBox(LoadResString(IDS_UNKNOWN_TERMINAL), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    SetTerminal(terminal.release(), 1);
    // The parts the file does not hold are a new project's of its model,
    // not of the model this project was made for.
    MakeModelParts();
    BindDriversFromFields();

    if (result)
        result = ReadChildren(ar);

    if (IONamingDrvInt* naming = GetIONaming(1))
        naming->ConnectNameProvider(m_IONaming.GetString());
    if (IONamingDrvInt* naming = GetIONaming(2))
        naming->ConnectNameProvider(m_IONaming2.GetString());
    if (IONamingDrvInt* naming = GetIONaming(8))
        naming->ConnectNameProvider(m_internalNaming.GetString());
    // The load sizes the project once it is adapted to its model.
    return result;
}

int DProject::AdoptsKind(int kind) const
{
    return kind == kKindDriver || kind == kKindIONamingContainer || (kind == DSetup::KIND && m_pSetup) ||
           (kind == kKindTextLibrary && m_pTextLibrary) || (kind == kKindBlockContainer && m_pBlockContainer) ||
           (kind == kKindSymbolContainer && m_pSymbolContainer) || (kind == kKindAlarmContainer && m_pAlarmContainer) ||
           (kind == kKindAlarmGroupContainer && m_pAlarmGroupContainer) ||
           (kind == kKindKeyContainer && m_pKeyContainer) || (kind == kKindLEDContainer && m_pLEDContainer) ||
           (kind == kKindMacrosContainer && m_pMacrosContainer) || (kind == DDocHeader::KIND && m_pDocHeader) ||
           (kind == DZPPrinterSetup::KIND && m_pPrinterSetup) ||
           (kind == DBlockDiagramSettings::KIND && m_pBlockDiagramSettings) ||
           (kind == DSetupRecipeSignals::KIND && m_pRecipeSignals) ||
           (kind == DTimeChContainer::KIND && m_pTimeChContainer) || (kind == DDDXContainer::KIND && m_pDDXContainer) ||
           (kind == DLoggerContainer::KIND && m_pLoggerContainer) || (kind == DPassword::KIND && m_pPassword) ||
           (kind == DTextStripContainer::KIND && m_pTextStripContainer);
}

namespace {

// The part read from the file takes the place of the project's own part of
// its class: the object read is kept as it is, never copied.
template <class Part>
bool projectFileTakePart(std::unique_ptr<Part>& part, std::unique_ptr<DBase>& read, DBase* owner)
{
    auto* typed = dynamic_cast<Part*>(read.get());
    if (!part || !typed)
        return false;
    read.release();
    part.reset();
    part.reset(typed);
    part->SetParent(owner);
    return true;
}

} // namespace

void DProject::Adopt(std::unique_ptr<DBase> child)
{
    const int kind = child->GetTypeId();
    if (kind == DSetup::KIND && projectFileTakePart(m_pSetup, child, this)) {
        // A selection from the file may conflict on this model.
        if (auto* selection = m_pSetup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION))
            if (selection->GetSetupEncoder())
                selection->AssignPort(nullptr, 0);
        return;
    }
    if (kind == kKindTextLibrary && projectFileTakePart(m_pTextLibrary, child, this)) {
        m_mapsBuilt = 0;
        return;
    }
    if (kind == kKindBlockContainer && projectFileTakePart(m_pBlockContainer, child, this)) {
        m_pBlockContainer->EnsureSystemBlocks();
        return;
    }
    if ((kind == kKindSymbolContainer && projectFileTakePart(m_pSymbolContainer, child, this)) ||
        (kind == kKindAlarmContainer && projectFileTakePart(m_pAlarmContainer, child, this)) ||
        (kind == kKindAlarmGroupContainer && projectFileTakePart(m_pAlarmGroupContainer, child, this)) ||
        (kind == kKindKeyContainer && projectFileTakePart(m_pKeyContainer, child, this)) ||
        (kind == kKindLEDContainer && projectFileTakePart(m_pLEDContainer, child, this)) ||
        (kind == kKindMacrosContainer && projectFileTakePart(m_pMacrosContainer, child, this)) ||
        (kind == DDocHeader::KIND && projectFileTakePart(m_pDocHeader, child, this)) ||
        (kind == DZPPrinterSetup::KIND && projectFileTakePart(m_pPrinterSetup, child, this)) ||
        (kind == DBlockDiagramSettings::KIND && projectFileTakePart(m_pBlockDiagramSettings, child, this)) ||
        (kind == DSetupRecipeSignals::KIND && projectFileTakePart(m_pRecipeSignals, child, this)) ||
        (kind == DTimeChContainer::KIND && projectFileTakePart(m_pTimeChContainer, child, this)) ||
        (kind == DDDXContainer::KIND && projectFileTakePart(m_pDDXContainer, child, this)) ||
        (kind == DLoggerContainer::KIND && projectFileTakePart(m_pLoggerContainer, child, this)) ||
        (kind == DPassword::KIND && projectFileTakePart(m_pPassword, child, this)) ||
        (kind == DTextStripContainer::KIND && projectFileTakePart(m_pTextStripContainer, child, this)))
        return;
    // The name lists belong to the slots' naming objects, and a driver
    // configuration to its slot: the slot is known once the section is read.
    if (kind == kKindIONamingContainer) {
        auto* list = static_cast<DIONamingContainer*>(child.get());
        const int slot = list->GetDriverIndex();
        if (DIONamingContainer* own =
                (slot == 1 || slot == 2 || slot == 8) ? GetNameListOf(GetIONaming(slot)) : nullptr) {
            own->CopyFrom(list);
            own->SetDriverIndex(slot);
        }
    }
    if (kind == kKindDriver) {
        auto* config = static_cast<DDriverConfig*>(child.get());
        int slot = config->GetDriverIndex();
        DDriverConfig* own = (slot == 1 || slot == 2 || slot == 8) ? GetDriverConfig(slot) : nullptr;
        if (!own)
            return; // a configuration of a slot the project does not have
        own->Assign(*config);
        if (GetDriver(slot) && own->GetCount() > 0)
            own->ApplyToDriver(GetDriver(slot));
    }
}

int DProject::ReadChildren(TextArchive& ar)
{
    m_kept.Clear();
    // A section goes into the project's own part of its kind; any other is
    // kept as it stands: sections of kinds the registry cannot make, such
    // as a newer program version's. The tag-server link sections go
    // to the naming objects of slots 1, 2 and 8 in the order they come;
    // one whose slot can have no link is kept as well.
    LinkSectionReader links[3] = {LinkSectionReader(GetIONaming(1)), LinkSectionReader(GetIONaming(2)),
                                  LinkSectionReader(GetIONaming(8))};
    int linkSections = 0;
    m_lastPartRead.Empty();
    m_finalPartRead = 0;
    m_endsAsWritten = 0;
    return ReadChildSections(
        ar, m_kept,
        [&](int kind, const CString& keyword) {
            m_lastPartRead = keyword;
            m_finalPartRead = kind == kFinalPartKind ? 1 : 0;
            ChildTarget target;
            if (keyword.CompareNoCase(kLinkSection) == 0) {
                const int i = linkSections++;
                if (i < 3 && links[i].Prepare())
                    target.existing = &links[i];
                return target;
            }
            if (AdoptsKind(kind))
                target.created = CreateObjectByTypeId(kind);
            return target;
        },
        [this](std::unique_ptr<DBase> child) {
            Adopt(std::move(child));
            return 1;
        });
}
