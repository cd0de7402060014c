#include "project/DSetup.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DDataField.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/DocTerminal.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "encoders/TOSetup.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetupNetServices.h"
#include "project/Globals.h"
#include "strings/project.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(DSetup, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DSetup, kKindSetup);

namespace {

// Each place: its kind and its position in every walk (0: left out).
struct Place {
    int kind;
    int positions[DSetup::WALK_COUNT];
};

// file, archive, copy, reset, compare, verify, adapt, I/O, print. The two
// port configurations are reset through the controller port defaults, not
// by a reset of their own; the print order leaves 19 to 21 to the driver
// configurations. The three serial ports are checked after the online
// options, in the order the setup record carries them.
const Place kPlaces[DSetup::MEMBER_COUNT] = {
    {85, {2, 2, 2, 2, 2, 2, 2, 1, 1}},           // system signals
    {87, {24, 3, 3, 3, 3, 3, 3, 2, 2}},          // transparent mode configuration
    {78, {1, 1, 1, 1, 1, 1, 1, 3, 3}},           // index registers
    {75, {4, 5, 5, 4, 5, 5, 5, 4, 4}},           // country
    {74, {3, 4, 4, 0, 4, 4, 4, 5, 5}},           // clock
    {82, {5, 6, 6, 5, 6, 6, 6, 6, 10}},          // online
    {100, {9, 10, 10, 9, 0, 7, 0, 0, 0}},        // controller port
    {101, {11, 12, 12, 11, 0, 8, 10, 7, 0}},     // printer, transparent and no-protocol port
    {99, {10, 11, 11, 10, 0, 9, 0, 0, 8}},       // network port
    {73, {6, 7, 7, 6, 7, 10, 7, 8, 12}},         // alarm
    {88, {7, 8, 8, 7, 8, 11, 8, 9, 11}},         // terminal options
    {83, {8, 9, 9, 8, 9, 12, 9, 10, 13}},        // printer
    {76, {12, 13, 13, 12, 11, 13, 11, 11, 14}},  // data buffer
    {77, {13, 14, 14, 13, 10, 14, 12, 12, 15}},  // disk
    {89, {14, 15, 15, 14, 12, 15, 13, 13, 16}},  // expansion ports
    {81, {15, 16, 16, 15, 13, 16, 14, 14, 17}},  // modem
    {117, {16, 17, 17, 16, 14, 17, 15, 15, 18}}, // port selection
    {115, {17, 18, 18, 0, 15, 18, 16, 16, 6}},   // RS-232C port configuration
    {116, {18, 19, 19, 0, 16, 19, 17, 17, 7}},   // RS-422 port configuration
    {95, {19, 20, 20, 18, 17, 20, 18, 18, 9}},   // no-protocol mode
    {118, {20, 21, 21, 19, 18, 21, 19, 19, 22}}, // network services
    {130, {21, 22, 22, 20, 19, 22, 20, 20, 23}}, // network connections
    {132, {22, 23, 23, 21, 20, 23, 21, 21, 24}}, // network accounts
    {142, {23, 24, 24, 23, 21, 24, 22, 22, 25}}, // multi-language setup
    {14, {25, 25, 25, 0, 22, 25, 23, 23, 26}},   // key panels
};

// The print positions of the driver configurations of slots 1, 2 and 8.
constexpr int kDriverConfigPrintPosition = 19;

const char* const kModemInit = "AT &f &K0 E0 Q0 V1";

std::vector<DSetup::Member> buildWalk(DSetup::Walk walk)
{
    std::vector<std::pair<int, DSetup::Member>> ordered;
    for (int m = 0; m < DSetup::MEMBER_COUNT; ++m)
        if (int position = kPlaces[m].positions[walk])
            ordered.emplace_back(position, DSetup::Member(m));
    std::sort(ordered.begin(), ordered.end());
    std::vector<DSetup::Member> members;
    for (const auto& entry : ordered)
        members.push_back(entry.second);
    return members;
}

int printPosition(DSetup::Member member) { return kPlaces[member].positions[DSetup::PRINT]; }

} // namespace

int DSetup::GetMemberKind(Member member) { return kPlaces[member].kind; }

const std::vector<DSetup::Member>& DSetup::GetWalk(Walk walk)
{
    static const std::vector<Member> walks[WALK_COUNT] = {
        buildWalk(FILE_ORDER), buildWalk(ARCHIVE), buildWalk(COPY), buildWalk(RESET), buildWalk(COMPARE),
        buildWalk(VERIFY),     buildWalk(ADAPT),   buildWalk(IO),   buildWalk(PRINT),
    };
    return walks[walk];
}

// ----- life

DSetup::DSetup()
{
    for (int m = 0; m < MEMBER_COUNT; ++m) {
        std::unique_ptr<DBase> member = CreateObjectByTypeId(kPlaces[m].kind);
        if (member)
            member->SetParent(this);
        m_members[size_t(m)] = member.release();
    }
    for (Member m : {RS232_CONFIG, RS422_CONFIG})
        if (auto* config = GetMemberAs<SetupPortConfiguration>(m))
            config->ApplyControllerDefaults(0);
    ApplyDefaultsOfKind(KIND);
}

DSetup::~DSetup()
{
    for (DBase*& member : m_members) {
        delete member;
        member = nullptr;
    }
}

DBase* DSetup::GetMemberOfKind(int kind) const
{
    for (int m = 0; m < MEMBER_COUNT; ++m)
        if (kPlaces[m].kind == kind)
            return m_members[size_t(m)];
    return nullptr;
}

// ----- whole setup

void DSetup::Reset()
{
    DBase* parent = GetParent();
    DSetupObject::Reset();
    SetParent(parent);
    for (Member m : GetWalk(RESET)) {
        // The modem's initialisation text is this one, whatever the model's
        // defaults say; set after the network accounts, before the
        // multi-language setup.
        if (m == MULTI_LANGUAGE)
            if (DBase* modem = GetMember(MODEM))
                if (DDataField* init = modem->FindField("Init"))
                    init->FromString(kModemInit);
        if (DBase* member = GetMember(m)) {
            member->Reset();
            member->SetParent(this);
            if (m == CONTROLLER_PORT)
                if (auto* port = dynamic_cast<SetupControllerPort*>(member))
                    port->ApplyDefaultsKeepingUseAJ71();
        }
        if (m == PORT_SELECTION) {
            ApplyControllerPortDefaults(1);
            ApplyControllerPortDefaults(2);
        }
    }
}

void DSetup::ApplyControllerPortDefaults(int controller)
{
    DBase* selection = GetMember(PORT_SELECTION);
    auto* selector = dynamic_cast<SetupPortSelection*>(selection);
    if (!selector || !selector->SetControllerPortFromDriver(controller))
        return;
    const char* key = controller == 1 ? "PLCPort" : controller == 2 ? "PLC2Port" : nullptr;
    auto* port = key ? dynamic_cast<const DEnumerated*>(selection->FindField(key)) : nullptr;
    if (!port)
        return;
    // Port kinds: 2 RS232, 3 RS422; the other kinds have no configuration.
    const int kind = port->GetValue();
    DBase* config = kind == 2 ? GetMember(RS232_CONFIG) : kind == 3 ? GetMember(RS422_CONFIG) : nullptr;
    if (auto* line = dynamic_cast<SetupPortConfiguration*>(config))
        line->ApplyControllerDefaults(controller);
}

void DSetup::Assign(const DSetup& other)
{
    if (&other == this)
        return;
    DBase::CopyFrom(&other);
    for (Member m : GetWalk(COPY)) {
        DBase* mine = GetMember(m);
        const DBase* theirs = other.GetMember(m);
        if (mine && theirs)
            mine->CopyFrom(theirs);
    }
    m_kept = other.m_kept;
    ComputeSize();
}

void DSetup::CopyFrom(const DBase* source)
{
    if (auto* other = dynamic_cast<const DSetup*>(source))
        Assign(*other);
}

int DSetup::Compare(const DSetup& other)
{
    int result = IsSameType(&other);
    const bool report = IsVerifyDiffReport() != 0;
    for (Member m : GetWalk(COMPARE)) {
        if (!result && !report)
            break;
        DBase* mine = GetMember(m);
        const DBase* theirs = other.GetMember(m);
        if (!mine || !theirs || !mine->IsSupportedByTerminal())
            continue;
        // The services compare in kind order, whatever order they stand in.
        auto* services = dynamic_cast<DSetupNetServices*>(mine);
        auto* otherServices = dynamic_cast<DSetupNetServices*>(const_cast<DBase*>(theirs));
        if (services && otherServices ? !services->CompareSorted(*otherServices) : !mine->IsEqual(theirs))
            result = 0;
    }
    return ReportVerifyFailure(result);
}

int DSetup::IsEqual(const DBase* other)
{
    auto* setup = dynamic_cast<const DSetup*>(other);
    return setup ? Compare(*setup) : ReportVerifyFailure(0);
}

int DSetup::Verify(void* context)
{
    const bool all = IsVerifying() != 0;
    // The three serial ports carry the terminal's line settings only on a
    // model without downloadable drivers (the check writes them from the
    // port selection first); elsewhere the port configurations carry them.
    DocTerminal* terminal = GetCurrentDocTerminal();
    const bool linesInPorts = !terminal || !terminal->SupportsDriverDownload();
    int result = 1;
    for (Member m : GetWalk(VERIFY)) {
        if (!result && !all)
            break;
        if (!linesInPorts && (m == CONTROLLER_PORT || m == PRINTER_PORT || m == NETWORK_PORT))
            continue;
        DBase* member = GetMember(m);
        if (member && member->IsSupportedByTerminal() && !member->Verify(context))
            result = 0;
    }
    // The terminal takes the whole setup from one frame: a record that
    // does not fit would fail the send, so the check names the setting
    // where it overflows.
    auto* record = dynamic_cast<TOSetup*>(GetSetupEncoder());
    if ((result || all) && record) {
        const CString tooLong = record->TooLongForOneFrame(this);
        if (!tooLong.IsEmpty()) {
            SetErrorText(tooLong);
            result = LogCheckResult(0);
        }
    }
    return result;
}

int DSetup::RemoveUnsupported(int remove)
{
    int result = 0;
    for (Member m : GetWalk(ADAPT))
        if (DBase* member = GetMember(m))
            result = member->RemoveUnsupported(remove) || result;
    return result;
}

int DSetup::ValidateIOFields()
{
    for (Member m : GetWalk(IO))
        if (DBase* member = GetMember(m))
            if (!member->ValidateIOFields())
                return 0;
    return 1;
}

int DSetup::AddIOReferences(IORefRange* range)
{
    for (Member m : GetWalk(IO))
        if (DBase* member = GetMember(m))
            if (!member->AddIOReferences(range))
                return 0;
    return 1;
}

// ----- binary form

void DSetup::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    // A member's base part stores its parent: while they are stored the
    // members have none, so the setup is not stored again through them.
    struct Detached {
        DSetup* setup;
        explicit Detached(DSetup* s) : setup(s)
        {
            for (DBase* member : setup->m_members)
                if (member)
                    member->SetParent(nullptr);
        }
        ~Detached()
        {
            for (DBase* member : setup->m_members)
                if (member)
                    member->SetParent(setup);
        }
    } detached(this);
    for (Member m : GetWalk(ARCHIVE))
        if (DBase* member = GetMember(m))
            member->Serialize(ar);
}

// ----- the project file

int DSetup::WriteText(TextArchive& ar)
{
    KeptSections::Writer kept(m_kept, ar);
    if (!DBase::WriteText(ar) || !kept.Begin())
        return 0;
    // Every member is written, whether or not the model has it: what its
    // section holds is the member's business.
    for (Member m : GetWalk(FILE_ORDER))
        if (DBase* member = GetMember(m))
            if (!WriteChildSection(ar, member, kept))
                return 0;
    return kept.End();
}

int DSetup::ReadText(TextArchive& ar)
{
    m_kept.Clear();
    const int result = DBase::ReadText(ar);
    if (!result)
        return 0;
    // The subsections may come in any order; one given twice is read twice
    // into the same member. A member's failure does not fail the setup.
    ReadChildSections(
        ar, m_kept,
        [this](int kind, const CString&) {
            return ChildTarget{GetMemberOfKind(kind), nullptr, false};
        },
        [](std::unique_ptr<DBase>) { return 1; });
    return result;
}

// ----- print-out

int DSetup::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    const int widths[] = {9, 26};
    CColumnSpec columns(widths, 2);
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_TERMINAL_SETUP);
    DProject* project = GetProject();
    CPageData scratch;
    CPageData* root = page ? page : &scratch;
    int index = 0;
    auto print = [&](DBase* part) {
        CPageData* node = root->GetChild(index++);
        return !part || part->Print(formatter, node, options);
    };
    for (Member m : GetWalk(PRINT)) {
        if (!result)
            break;
        if (printPosition(m) == kDriverConfigPrintPosition + 3)
            for (int slot : {1, 2, 8})
                result = result && print(project ? project->GetDriverConfig(slot) : nullptr);
        result = result && print(GetMember(m));
    }
    formatter->SetColumns(previous);
    return result;
}

int DSetup::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSetup::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options && options->PrintSetup ? 1 : 0;
}
