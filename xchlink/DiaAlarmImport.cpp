/*
 * Synchronises the alarm tags of the designer project with those of the MXChange tag store,
 * through a dialog or unattended. Reading builds one project object per controller, puts its tag
 * nodes into an available and a selected map, and keeps a snapshot of the selection as it was
 * read. The user's picks or the automatic run then move nodes between the two maps. Writing
 * compares the selection with the snapshot, deletes the tags that left, adds those that came, and
 * at the end replaces the alarms and project settings held by the link object. ReadData has to
 * come first, then UpdateFromProjects, then WriteData.
 */
#include "xchlink/DiaAlarmImport.h"

#include "docmodel/DocDriver.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WaitCursor.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/ZPCDEInterface.h"

#include <cstdlib>
#include <vector>

namespace {

// The data blocks the synchronisation reads: a global tag (class 1000) and
// a controller programming tool's alarm tag (class 20000).
constexpr int kDiaAlarmImportTagName = 0;
constexpr int kDiaAlarmImportTagNameSize = 70;
constexpr int kDiaAlarmImportTagNumber = 70;
constexpr int kDiaAlarmImportTagDescription = 74;
constexpr int kDiaAlarmImportTagDescriptionSize = 130;
constexpr int kDiaAlarmImportTagController = 204;
constexpr int kDiaAlarmImportTagTypeCode = 208;
constexpr int kDiaAlarmImportTagDevice = 210;
constexpr int kDiaAlarmImportTagDeviceSize = 8;
constexpr int kDiaAlarmImportTagAddress = 218;
// The same offset as kCDEGlobalTagSizeCode; WriteProject copies the value into the record's size
// code, not into its bit.
constexpr int kDiaAlarmImportTagBit = 224;
constexpr int kDiaAlarmImportAlarmText = 280;
// The alarm text runs from byte 280 to byte 605 of the alarm tag's block, 326 bytes.
constexpr int kDiaAlarmImportAlarmTextSize = 606 - 280;
// Selects the alarm tags: ReadData passes it as a filter and drops designer tags whose data type
// differs.
constexpr int16_t kDiaAlarmImportAlarmCode = 160;
// A tag record of AddCDEtags: the description up to 373, the alarm text
// from 374 to the record's end.
constexpr int kDiaAlarmImportRecordDescriptionSize = 374 - 106;
constexpr int kDiaAlarmImportRecordAlarmText = 374;
// 1016 - 374 leaves 642 bytes, so an alarm text of up to 326 bytes from the node's block fits.
constexpr int kDiaAlarmImportRecordAlarmTextSize = CDE_TAG_RECORD_SIZE - 374;
// This field and the next fill the eight bytes between the tag id at 70 and the controller id at
// 82.
constexpr int kDiaAlarmImportRecordZero1 = 74;
constexpr int kDiaAlarmImportRecordZero2 = 78;
// The designer project's link to a controller.
constexpr int kDiaAlarmImportLinkNameChars = 69;
constexpr int kDiaAlarmImportLinkLevel = 2;

const char* const kDiaAlarmImportProgressTitle = "Synchronizing ZP+ alarms <-> MXChange alarms...";

// A text of a node's data block: at most size bytes, never past the block.
CString DiaAlarmImportText(const CMXCNode& node, int at, int size)
{
    const auto& data = node.GetData();
    if (at < 0 || size_t(at) >= data.size())
        return CString();
    // The length is cut to what the block still holds: a text at 280 in a block of 300 bytes is
    // read from 20 bytes, whatever size asks for.
    return CDEReadText(data.data(), at, int(std::min(size_t(size), data.size() - size_t(at))));
}

// Gives 0 when the block ends before the fourth byte, so a short block reads like a zero value.
int32_t DiaAlarmImportInt32(const CMXCNode& node, int at)
{
    const auto& data = node.GetData();
    return size_t(at) + 4 <= data.size() ? CDEReadInt32(data.data() + at) : 0;
}

// The caller chooses what a short block gives, because 0 may be a real value: the size code is
// read with -1 for this case.
int16_t DiaAlarmImportInt16(const CMXCNode& node, int at, int16_t none = 0)
{
    const auto& data = node.GetData();
    return size_t(at) + 2 <= data.size() ? CDEReadInt16(data.data() + at) : none;
}

// A number in a base of 2 to 36, upper case.
CString DiaAlarmImportNumber(int32_t value, int base)
{
    if (base < 2 || base > 36)
        base = 16;
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, because negating the lowest int32_t as a
    // signed number would overflow; here it gives 2147483648.
    uint32_t rest = negative ? uint32_t(0) - uint32_t(value) : uint32_t(value);
    // Base 2 needs the most digits, 32 for a 32-bit number, so 40 are enough.
    char digits[40];
    int n = 0;
    // The digits come out lowest first: 26 in base 16 gives A, then 1, and the loop below turns
    // them round to 1A. The test stands at the end so that zero still gives one digit.
    do {
        digits[n++] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[rest % uint32_t(base)];
        rest /= uint32_t(base);
    } while (rest);
    CString text = negative ? "-" : "";
    while (n)
        text += digits[--n];
    return text;
}

// The number goes through a signed pointer-sized integer, so that -1, the entry for no block,
// comes back as -1 from DiaAlarmImportBlockOf.
std::uintptr_t DiaAlarmImportBlockData(int16_t block) { return std::uintptr_t(intptr_t(block)); }
int16_t DiaAlarmImportBlockOf(std::uintptr_t data) { return int16_t(intptr_t(data)); }

// The texts match the entries of the station box in the project properties, which looks its
// current value up by them, and StationFromText reads them back; 5 becomes 05.
CString DiaAlarmImportStation(int16_t station)
{
    if (station == kMXCStationHost)
        return "Host";
    if (station == kMXCStationUndefined)
        return "Undefined";
    return FormatString("%02d", int(station));
}

// The attribute controls of "Default values" and of "Alarm definition",
// from the first id.
struct DiaAlarmImportControls {
    int on, off, ackNotify, reset, remoteAck, infoBlock, ackRequired, history, printer;
};

// Both groups of controls use the same order of ids, a fixed distance apart, so one shift serves
// them all: for the default values it is 0, for the alarm definition IDC_MXC_AI_ALARM_OFFSET.
DiaAlarmImportControls DiaAlarmImportControlsAt(int base)
{
    const int d = base - int(IDC_MXC_AI_DEF_ON);
    auto at = [d](UINT id) { return int(id) + d; };
    return {at(IDC_MXC_AI_DEF_ON),           at(IDC_MXC_AI_DEF_OFF),        at(IDC_MXC_AI_DEF_ACK_NOTIFY),
            at(IDC_MXC_AI_DEF_RESET),        at(IDC_MXC_AI_DEF_REMOTE_ACK), at(IDC_MXC_AI_DEF_INFO_BLOCK),
            at(IDC_MXC_AI_DEF_ACK_REQUIRED), at(IDC_MXC_AI_DEF_HISTORY),    at(IDC_MXC_AI_DEF_PRINTER)};
}

constexpr int kDiaAlarmImportAlarmBase = int(IDC_MXC_AI_DEF_ON + IDC_MXC_AI_ALARM_OFFSET);

} // namespace

namespace xchlink {

// The link is kept by reference and has to outlive the dialog. The automatic flag chooses the
// caption of the message boxes; which path runs is decided by the caller, through AutoSync or
// DoModal.
CDiaAlarmImport::CDiaAlarmImport(ZPCDEInterface& link, bool automatic)
    : CDiaMXChangeBase(IDD_MXC_ALARM_IMPORT, nullptr), m_link(link), m_bAutomatic(automatic)
{
    m_pProgress = GetIONamingServices().OpenProgressText(kDiaAlarmImportProgressTitle);
}

// A window that still exists is destroyed here, while the lists and projects are still whole,
// because OnDestroy reads the rows to free their items.
CDiaAlarmImport::~CDiaAlarmImport()
{
    if (IsWindow())
        DestroyWindow();
}

void CDiaAlarmImport::Progress(const char* text)
{
    // Without a progress text the steps go unreported and the work goes on.
    if (!m_pProgress)
        return;
    m_pProgress->ShowText(text);
}

// The link keeps the text of its last failure, so ReadData and WriteData fetch it before they
// release the lock; a later call on the shared connection could replace it.
CString CDiaAlarmImport::LastErrorText() { return CString(m_link.LastErrorText()); }

// Both callers come here after leaving their lock scope, so the link is not held while the message
// box waits for the user.
void CDiaAlarmImport::ReportFailure(const char* text, const CString& error)
{
    MessageBoxWithCaption(CString(text) + error,
                          m_bAutomatic ? "Panelforge Automatic Alarm Tag Synchronisation"
                                       : "Panelforge Alarm Tag Synchronisation",
                          MB_OK | MB_ICONERROR);
}

// ===== reading

bool CDiaAlarmImport::ReadData()
{
    // Result and error text live outside the locked block, so that the failure can be reported
    // once the link is free again.
    int result = CDE_OK;
    CString error;
    {
        ZPCDELockScope lock(m_link);
        // The dialog works on its own copy of the setting; WriteData hands it back to the link.
        m_bUseAlarmStack = m_link.m_bUseAlarmStack != 0;
        Progress("Reading list of PLC projects");
        // The map is only an argument here and is not read afterwards; the loop below takes the
        // controllers from m_listPLCTypes.
        CMXCNodeMap scratch;
        if (!m_link.GetCDEPLCType(scratch, 4))
            result = CDE_FAILURE;
        CMXCTagList tags;
        CMXCNodeMap globals;
        if (result == CDE_OK) {
            Progress("Reading MM+ alarm tags");
            m_link.BuildCDEtagList(m_mapAlarmTags, kDiaAlarmImportAlarmCode);
            Progress("Reading ZP+ tag list");
            result = m_link.FillTagList(tags, 4, 1);
        }
        if (result == CDE_OK) {
            Progress("Reading MXChange global tag list");
            result = m_link.BuildCDEtagList(globals, -1, kDiaAlarmImportAlarmCode);
        }
        if (result == CDE_OK) {
            Progress("Synchronizing");
            // At moves pos on to the next tag, so the position of the current one is kept in at
            // for the removal. RemoveAt does not free the tag, hence the delete.
            for (POSITION pos = tags.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                CMXCTag* tag = tags.At(pos);
                if (tag->m_lCDEDatatype != kDiaAlarmImportAlarmCode) {
                    tags.RemoveAt(at);
                    delete tag;
                }
            }
            // A global tag stays only if an alarm tag with the same id was read, because
            // GetAlarmTagText later looks the alarm text up by the node's id.
            for (auto it = globals.begin(); it != globals.end();)
                it = m_mapAlarmTags.count(it->first) ? std::next(it) : globals.erase(it);

            for (POSITION pos = m_link.m_listPLCTypes.GetHeadPosition(); pos;) {
                const auto* controller = static_cast<const CMXCPLCType*>(m_link.m_listPLCTypes.GetNext(pos));
                auto entry = std::make_unique<CMXCAlarmProject>();
                // The plain pointer stays good after the move into the list, since the object
                // itself does not move.
                CMXCAlarmProject* project = entry.get();
                project->m_strName = controller->GetName();
                project->m_lPLCID = int32_t(controller->GetID());
                m_listProjects.push_back(std::move(entry));
                // Settings of an earlier run are matched by the controller's name, not by its id.
                // There is no break, so with two entries of one name the later one counts; a
                // controller without an entry keeps the defaults of a new project object.
                for (const auto& wanted : m_link.m_listAlarmProjects)
                    if (wanted->m_strName == project->m_strName) {
                        project->m_sStationNo = wanted->m_sStationNo;
                        project->m_bAutoSync = wanted->m_bAutoSync;
                        project->m_sTSNPServer = wanted->m_sTSNPServer;
                    }
                // Nodes move out of the shared map into the project of their controller, so later
                // projects search a smaller map. Tags whose controller is not in the list stay
                // behind and go with the map.
                for (auto it = globals.begin(); it != globals.end();) {
                    if (DiaAlarmImportInt32(*it->second, kDiaAlarmImportTagController) == project->m_lPLCID) {
                        project->m_mapAvailable[it->first] = std::move(it->second);
                        it = globals.erase(it);
                    } else {
                        ++it;
                    }
                }
                // A project without a station gets no selection: its tags stay available and its
                // snapshot stays empty, and WriteData passes it over too.
                if (project->HasStation(m_bUseAlarmStack))
                    for (POSITION t = tags.GetHeadPosition(); t;) {
                        const CMXCTag* tag = tags.At(t);
                        // A tag that the designer project already has counts as selected. One that
                        // is not found here belongs to another controller or is no longer among
                        // the alarm tags.
                        auto found = project->m_mapAvailable.find(tag->m_lTagID);
                        if (found == project->m_mapAvailable.end())
                            continue;
                        // The node is taken out before the entry is erased, because erasing the
                        // entry would destroy a node it still owned.
                        std::unique_ptr<CMXCNode> node = std::move(found->second);
                        project->m_mapAvailable.erase(found);
                        std::unique_ptr<CMXCAlarm> alarm;
                        // An alarm the link already knows keeps its attributes; a tag it does not
                        // know starts from the default values.
                        if (const CMXCAlarm* mine = m_link.m_mapAlarms.Lookup(tag->m_lTagID))
                            alarm = CopyAlarm(*mine, std::move(node), project);
                        else
                            alarm = NewAlarmFromDefaults(std::move(node), project);
                        // Has to be set before the alarm goes into the map, since alarms are
                        // looked up and removed by this id.
                        alarm->m_lTagID = tag->m_lTagID;
                        project->m_mapSelected.Add(std::move(alarm));
                    }
                // Has to be taken before the user or the automatic run changes the selection:
                // WriteProject finds deleted and added tags by the difference between the two.
                project->m_mapSnapshot.CopyFrom(project->m_mapSelected);
            }
        }
        if (result != CDE_OK)
            error = LastErrorText();
    }
    if (result != CDE_OK) {
        ReportFailure("Failed to read data for Alarm Tag Synchronisation from MXChange.\n", error);
        return false;
    }
    return true;
}

// Works out the I/O and the texts of the selected alarms again. It runs after reading, because
// copied alarms still carry their old texts, and again in OnOK, because station, server and alarm
// stack setting may have changed in the dialog.
void CDiaAlarmImport::UpdateFromProjects()
{
    for (const auto& project : m_listProjects) {
        Progress(CString("Updating from project ") + project->m_strName);
        for (const auto& [id, alarm] : project->m_mapSelected)
            FillAlarmFromNode(*alarm);
    }
}

CString CDiaAlarmImport::FormatAddress(const CMXCNode& node)
{
    const CString device = DiaAlarmImportText(node, kDiaAlarmImportTagDevice, kDiaAlarmImportTagDeviceSize);
    // Numbers are written in hexadecimal unless the driver names another base: number 100 of
    // device D gives D100 in base 10 and D64 in base 16.
    int base = 16;
    {
        ZPCDELockScope lock(m_link);
        // The 0 makes a complete address out of the device name, which the driver can then judge.
        if (m_link.m_pDriver)
            base = m_link.m_pDriver->AddressBase(device + "0");
    }
    if (base == 0)
        base = 16;
    return device + DiaAlarmImportNumber(DiaAlarmImportInt32(node, kDiaAlarmImportTagAddress), base);
}

CString CDiaAlarmImport::GetAlarmTagText(const CMXCNode& node)
{
    // The node is a global tag, while the alarm text stands in the alarm tag of the same id. If
    // that is missing, the user gets a message and the caller an empty text.
    auto it = m_mapAlarmTags.find(node.GetID());
    if (it == m_mapAlarmTags.end() || !it->second) {
        AfxMessageBox("Node not found");
        return CString();
    }
    return DiaAlarmImportText(*it->second, kDiaAlarmImportAlarmText, kDiaAlarmImportAlarmTextSize);
}

void CDiaAlarmImport::FillAlarmFromNode(CMXCAlarm& alarm)
{
    if (!alarm.m_pNode)
        return;
    const CMXCNode& node = *alarm.m_pNode;
    CString io;
    // The address is put together as server, station, address and suffix, and parts that do not
    // apply are left out. With server 2, station 5, address M10 and the alarm stack in use it is
    // 2>05:M10ALARM; without a server and the stack it is 05:M10.
    if (alarm.m_pProject && alarm.m_pProject->m_sTSNPServer > 0)
        io += FormatString("%d>", int(alarm.m_pProject->m_sTSNPServer));
    if (alarm.m_pProject && alarm.m_pProject->m_sStationNo >= 0)
        io += FormatString("%02d:", int(alarm.m_pProject->m_sStationNo));
    io += FormatAddress(node);
    if (m_bUseAlarmStack)
        io += "ALARM";
    alarm.m_strIO = io;

    const CString text = GetAlarmTagText(node);
    const CString description =
        DiaAlarmImportText(node, kDiaAlarmImportTagDescription, kDiaAlarmImportTagDescriptionSize);
    // The part before the first dash is the alarm group. Pump-12 with the description Fault gives
    // the group Pump and the text Pump-12 Fault; Pump- with nothing behind the dash gives the
    // group Pump and the text Fault.
    const int dash = text.Find('-');
    // Without a dash the description alone is the text, and the group stays as it was.
    if (dash < 0) {
        alarm.m_strAlarmText = description;
        return;
    }
    alarm.m_strAlarmGroup = text.Left(dash);
    alarm.m_strAlarmText = dash + 1 >= text.GetLength() ? description : text + " " + description;
}

// Takes over the node. Node and project have to be in place before FillAlarmFromNode runs, which
// builds the I/O from both; without a node the alarm keeps the default texts and tag id.
std::unique_ptr<CMXCAlarm> CDiaAlarmImport::NewAlarmFromDefaults(std::unique_ptr<CMXCNode> node,
                                                                 CMXCAlarmProject* project)
{
    auto alarm = std::make_unique<CMXCAlarm>(m_link.MXC_GetDefaultAlarmAttributes());
    alarm->m_pNode = std::move(node);
    alarm->m_pProject = project;
    if (alarm->m_pNode)
        alarm->m_lTagID = alarm->m_pNode->GetID();
    FillAlarmFromNode(*alarm);
    return alarm;
}

// Keeps the attributes of the given alarm but puts it on the new node and project. The I/O and
// texts are still those of the original until UpdateFromProjects runs.
std::unique_ptr<CMXCAlarm> CDiaAlarmImport::CopyAlarm(const CMXCAlarm& alarm, std::unique_ptr<CMXCNode> node,
                                                      CMXCAlarmProject* project)
{
    auto copy = std::make_unique<CMXCAlarm>(alarm);
    copy->m_pNode = std::move(node);
    copy->m_pProject = project;
    return copy;
}

// ===== writing

int CDiaAlarmImport::WriteProject(CMXCAlarmProject& project)
{
    // The percentage covers the walk over the snapshot, not the adding that follows. With four
    // alarms it shows 0, 25, 50 and 75, and 100 after the loop; an empty snapshot would divide by
    // zero, hence the test of total.
    const int total = project.m_mapSnapshot.GetCount();
    auto progress = [&](int visited) {
        Progress(CString("Writing to project ") + project.m_strName +
                 FormatString(" %d %%", total ? 100 * visited / total : 0));
    };
    progress(0);
    int32_t myProject = 0;
    {
        // WriteData already holds this lock, so the lock scopes nest on the same thread here and
        // below.
        ZPCDELockScope lock(m_link);
        myProject = m_link.m_lMyProjID;
    }
    // The client library takes a list of project ids that ends with a zero.
    const int32_t projects[] = {myProject, 0};

    int visited = 0;
    for (const auto& [id, alarm] : project.m_mapSnapshot) {
        progress(visited++);
        // What is still selected needs no deletion, and an alarm without a node has neither name
        // nor controller to delete by.
        if (project.m_mapSelected.Lookup(id) || !alarm->m_pNode)
            continue;
        const CMXCNode& node = *alarm->m_pNode;
        const CString name = DiaAlarmImportText(node, kDiaAlarmImportTagName, kDiaAlarmImportTagNameSize);
        ZPCDELockScope lock(m_link);
        const int result = m_link.DeleteCDEtag(
            CDE_SYNCHRONOUS, nullptr, name, DiaAlarmImportInt32(node, kDiaAlarmImportTagNumber),
            DiaAlarmImportInt32(node, kDiaAlarmImportTagController), projects, CDE_CLASS_GLOBAL_TAG);
        // The first failure ends the writing of this project before anything is added; deletions
        // already made are not taken back here.
        if (result != CDE_OK)
            return result;
    }
    if (total)
        progress(visited);

    // The pointers refer to alarms owned by the selected map, which must not change while the
    // records are built from them.
    std::vector<const CMXCAlarm*> added;
    for (const auto& [id, alarm] : project.m_mapSelected)
        if (!project.m_mapSnapshot.Lookup(id) && alarm->m_pNode)
            added.push_back(alarm.get());
    if (added.empty())
        return CDE_OK;
    // One record more than there are tags, left at zero, ends the array for AddCDEtags: three tags
    // take 4 * 1016 = 4064 bytes.
    std::vector<unsigned char> records((added.size() + 1) * CDE_TAG_RECORD_SIZE, 0);
    unsigned char* r = records.data();
    for (const CMXCAlarm* alarm : added) {
        const CMXCNode& node = *alarm->m_pNode;
        CDEWriteText(r, kCDETagName, kDiaAlarmImportTagNameSize,
                     DiaAlarmImportText(node, kDiaAlarmImportTagName, kDiaAlarmImportTagNameSize).view());
        CDEWriteInt32(r + kDiaAlarmImportRecordZero1, 0);
        CDEWriteInt32(r + kDiaAlarmImportRecordZero2, 0);
        CDEWriteInt32(r + kCDETagControllerId, DiaAlarmImportInt32(node, kDiaAlarmImportTagController));
        CDEWriteInt16(r + kCDETagTypeCode, DiaAlarmImportInt16(node, kDiaAlarmImportTagTypeCode));
        CDEWriteText(r, kCDETagDevice, kDiaAlarmImportTagDeviceSize,
                     DiaAlarmImportText(node, kDiaAlarmImportTagDevice, kDiaAlarmImportTagDeviceSize).view());
        CDEWriteInt32(r + kCDETagAddress, DiaAlarmImportInt32(node, kDiaAlarmImportTagAddress));
        // The bit is written as none (-1), whatever the node's block holds for it.
        CDEWriteInt16(r + kCDETagBit, -1);
        // A block too short for a size code gives -1 here, not 0.
        CDEWriteInt16(r + kCDETagSizeCode, DiaAlarmImportInt16(node, kDiaAlarmImportTagBit, -1));
        CDEWriteInt16(r + kCDETagOne, 1);
        CDEWriteText(r, kCDETagDescription, kDiaAlarmImportRecordDescriptionSize,
                     DiaAlarmImportText(node, kDiaAlarmImportTagDescription, kDiaAlarmImportTagDescriptionSize).view());
        // The alarm text comes from the alarm tag of the same id, the other fields from the global
        // tag's node.
        CDEWriteText(r, kDiaAlarmImportRecordAlarmText, kDiaAlarmImportRecordAlarmTextSize,
                     GetAlarmTagText(node).view());
        r += CDE_TAG_RECORD_SIZE;
    }

    // Held to the end of the method, so that no other user of the connection comes between the
    // first attempt, the making of the link and the second attempt.
    ZPCDELockScope lock(m_link);
    int result = m_link.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr);
    // Success and other failures go straight back to the caller; a missing controller link is the
    // one result that can be put right here.
    if (result != CDE_NO_CONTROLLER_LINK)
        return result;
    // The designer project has no link to this controller yet: one is made,
    // and the tags are offered once more.
    unsigned char headers[2 * CDE_NODE_HEADER_SIZE] = {};
    // The store refuses a name of more than 69 characters and does not shorten it, so the name is
    // cut here: a project name of 70 characters gives 74 with the prefix, and its last five are
    // lost.
    const CString linkName = (CString("LCC ") + project.m_strName).Left(kDiaAlarmImportLinkNameChars);
    // Only the first of the two headers is filled; the second stays at zero and ends the list for
    // AddNodes.
    CDEWriteText(headers, kCDENodeName, kCDENodeNameSize, linkName.view());
    CDEWriteInt16(headers + kCDENodeLevel, kDiaAlarmImportLinkLevel);
    CDEWriteInt32(headers + kCDENodeClass, CDE_CLASS_CONTROLLER_LINK);
    unsigned char block[4 + 6] = {};
    // The block starts with its length, 6, which does not count the length field itself. Two bytes
    // left at zero and the four-byte controller id follow, ten bytes in all.
    CDEWriteInt32(block, 6);
    CDEWriteInt32(block + 4 + 2, project.m_lPLCID);
    long serial = 0;
    result = m_link.AddNodes(CDE_SYNCHRONOUS, &serial, myProject, headers, block, nullptr);
    if (result != CDE_OK)
        return result;
    // The same records are offered again, and this result is final: a second refusal goes back to
    // the caller.
    return m_link.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr);
}

bool CDiaAlarmImport::WriteData()
{
    Progress("Writing to MXChange");
    int result = CDE_OK;
    CString error;
    {
        // Every client call of the writing under the connection's lock, as
        // the reading does: the worker uses the same connection.
        ZPCDELockScope lock(m_link);
        m_link.m_bUseAlarmStack = m_bUseAlarmStack ? 1 : 0;
        for (const auto& project : m_listProjects) {
            // Skipped for the same reason as in ReadData: without a station the project has
            // neither a selection nor a snapshot from reading.
            if (!project->HasStation(m_bUseAlarmStack))
                continue;
            result = WriteProject(*project);
            if (result != CDE_OK) {
                // Fetched inside the locked block, while the text still belongs to the failed
                // call.
                error = LastErrorText();
                break;
            }
        }
    }
    if (result != CDE_OK) {
        ReportFailure("Failed to write data for Alarm Tag Synchronisation to MXChange.\n", error);
        return false;
    }
    // The first lock was released so that a failure could be shown without it. The link's alarms
    // and projects are replaced only when the writing of the projects has succeeded; after a
    // failure the link keeps its old ones.
    ZPCDELockScope lock(m_link);
    m_link.m_mapAlarms.DeleteAll();
    // The alarms are new, so a walk over them has to start afresh; the position in the project
    // list is set back below for the same reason.
    m_link.m_bAlarmWalked = false;
    for (const auto& project : m_listProjects)
        for (const auto& [id, alarm] : project->m_mapSelected) {
            auto copy = std::make_unique<CMXCAlarm>(*alarm);
            // The project objects belong to this dialog and go with it, while the copies stay in
            // the link, so they must not point to them.
            copy->m_pProject = nullptr;
            m_link.m_mapAlarms.Add(std::move(copy));
        }
    m_link.m_listAlarmProjects.clear();
    m_link.m_nAlarmProjectPos = 0;
    // The link gets copies of its own. Their station, server and automatic setting are what the
    // next ReadData finds again by name.
    for (const auto& project : m_listProjects)
        m_link.m_listAlarmProjects.push_back(std::make_unique<CMXCAlarmProject>(*project));
    return true;
}

bool CDiaAlarmImport::AutoSync()
{
    if (!ReadData())
        return false;
    UpdateFromProjects();
    Progress("Auto synchronizing");
    // Projects without the automatic setting are still written, but their selection equals the
    // snapshot, so nothing is deleted or added for them.
    for (const auto& project : m_listProjects) {
        if (!project->HasStation(m_bUseAlarmStack) || !project->m_bAutoSync)
            continue;
        // The nodes are moved out while the map is walked, which leaves empty pointers in it;
        // clearing the map after the loop removes them. New alarms get their I/O and texts at once
        // and need no further UpdateFromProjects.
        for (auto& [id, node] : project->m_mapAvailable)
            project->m_mapSelected.Add(NewAlarmFromDefaults(std::move(node), project.get()));
        project->m_mapAvailable.clear();
    }
    return WriteData();
}

// ===== the dialog

BOOL CDiaAlarmImport::OnInitDialog()
{
    CDialog::OnInitDialog();
    // While this counter is above zero, OnCommand and OnNotify ignore changes in the controls, so
    // that filling them is not taken for input. It is a counter because methods called in between
    // raise and lower it themselves.
    ++m_nUpdating;
    CenterWindow();
    m_listProjectCtrl.SubclassDlgItem(IDC_MXC_AI_PROJECTS, this);
    m_listAvailable.SubclassDlgItem(IDC_MXC_AI_AVAILABLE, this);
    m_listSelected.SubclassDlgItem(IDC_MXC_AI_SELECTED, this);
    int column = 0;
    for (const char* heading : {"Project type", "Project name", "Auto sync", "TSNP Server", "Station no. (MNet...)"})
        m_listProjectCtrl.InsertColumn(column++, heading, LVCFMT_LEFT);
    for (COEListCtrl* list : {&m_listAvailable, &m_listSelected}) {
        column = 0;
        for (const char* heading : {"Tag name", "I/O", "Remark", "Description"})
            list->InsertColumn(column++, heading, LVCFMT_LEFT);
    }
    SizeColumns();
    // Both boxes have to be filled before ShowDefaults and ShowAlarmDefinition, which select a
    // block by the number stored with its entry.
    FillInfoBlocks(IDC_MXC_AI_DEF_INFO_BLOCK + IDC_MXC_AI_ALARM_OFFSET);
    FillInfoBlocks(IDC_MXC_AI_DEF_INFO_BLOCK);

    // If reading fails, ReadData has already told the user; the dialog still opens, but without
    // project rows.
    if (ReadData()) {
        if (m_pProgress)
            m_pProgress->Show(false);
        UpdateFromProjects();
        for (const auto& project : m_listProjects) {
            const int row = m_listProjectCtrl.InsertItem(m_listProjectCtrl.GetItemCount(), "MM+");
            // The row borrows the project, which m_listProjects owns, so projects must not be
            // removed from that list while the rows stand.
            m_listProjectCtrl.SetItemData(row, reinterpret_cast<std::uintptr_t>(project.get()));
            ShowProjectRow(row);
        }
        CheckDlgButton(IDC_MXC_AI_USE_ALARM_STACK, m_bUseAlarmStack ? 1 : 0);
        ShowDefaults();
    } else if (m_pProgress) {
        m_pProgress->Show(false);
    }
    FillTagLists();
    --m_nUpdating;
    return TRUE;
}

void CDiaAlarmImport::SizeColumns()
{
    CRect rect;
    m_listProjectCtrl.GetClientRect(rect);
    // The 20 pixels are kept back before the division. At a width of 620, u is 100 and the columns
    // take 100, 200, 100, 100 and 120.
    const int u = (rect.Width() - 20) / 6;
    const int widths[] = {u, 2 * u, u, u, 6 * u / 5};
    for (int column = 0; column < 5; ++column)
        m_listProjectCtrl.SetColumnWidth(column, widths[column]);
    for (COEListCtrl* list : {&m_listAvailable, &m_listSelected}) {
        list->GetClientRect(rect);
        for (int column = 0; column < 4; ++column)
            list->SetColumnWidth(column, (rect.Width() - 20) / 4);
    }
}

void CDiaAlarmImport::OnShowWindow(BOOL show, UINT status)
{
    CDiaMXChangeBase::OnShowWindow(show, status);
    // The lists have their widths once the dialog is laid out to be shown.
    if (show && !m_bColumnsSized) {
        // Done for the first showing only, so that widths the user has changed since then stay
        // when the dialog is shown again.
        m_bColumnsSized = true;
        SizeColumns();
    }
}

void CDiaAlarmImport::FillInfoBlocks(int id)
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!combo)
        return;
    combo->ResetContent();
    // The empty entry stands for no info block. The block number is stored with the entry, so
    // selecting and reading back do not depend on the order of the entries.
    combo->SetItemData(combo->AddString(""), DiaAlarmImportBlockData(-1));
    ZPCDELockScope lock(m_link);
    for (const auto& block : m_link.m_listBlocks)
        combo->SetItemData(combo->AddString(block->m_strName), DiaAlarmImportBlockData(block->m_sBlockNo));
}

// Writes all columns again from the project, so it serves a new row as well as one whose project
// was just edited.
void CDiaAlarmImport::ShowProjectRow(int row)
{
    const auto* project = reinterpret_cast<const CMXCAlarmProject*>(m_listProjectCtrl.GetItemData(row));
    if (!project)
        return;
    m_listProjectCtrl.SetItemText(row, 0, "MM+");
    m_listProjectCtrl.SetItemText(row, 1, project->m_strName);
    m_listProjectCtrl.SetItemText(row, 2, project->m_bAutoSync ? "Yes" : "No");
    m_listProjectCtrl.SetItemText(
        row, 3, project->m_sTSNPServer > 0 ? FormatString("%d", int(project->m_sTSNPServer)) : CString());
    m_listProjectCtrl.SetItemText(row, 4, DiaAlarmImportStation(project->m_sStationNo));
}

// Without an alarm the fields are emptied and both the on and the off button are cleared, which
// differs from an alarm that is raised when off.
void CDiaAlarmImport::SetAttributes(int base, const CMXCAlarm* alarm)
{
    // Setting the texts raises change notices; without the counter OnCommand would read
    // half-filled controls back into the alarm or the defaults.
    ++m_nUpdating;
    const DiaAlarmImportControls c = DiaAlarmImportControlsAt(base);
    CheckDlgButton(c.on, alarm && alarm->m_sAlarmWhenOn ? 1 : 0);
    CheckDlgButton(c.off, alarm && !alarm->m_sAlarmWhenOn ? 1 : 0);
    SetDlgItemText(c.ackNotify, alarm ? alarm->m_strIOAckNotify : CString());
    CheckDlgButton(c.reset, alarm && alarm->m_bReset ? 1 : 0);
    SetDlgItemText(c.remoteAck, alarm ? alarm->m_strIORemoteAck : CString());
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(c.infoBlock))) {
        // Stays -1, which shows no entry, when there is no alarm or its block is not in the list.
        int index = -1;
        for (int i = 0; alarm && i < combo->GetCount(); ++i)
            if (DiaAlarmImportBlockOf(combo->GetItemData(i)) == alarm->m_sInfoBlock) {
                index = i;
                break;
            }
        combo->SetCurSel(index);
    }
    CheckDlgButton(c.ackRequired, alarm && alarm->m_bAckRequired ? 1 : 0);
    CheckDlgButton(c.history, alarm && alarm->m_bHistory ? 1 : 0);
    CheckDlgButton(c.printer, alarm && alarm->m_bToPrinter ? 1 : 0);
    // The alarm group has a field in the alarm definition but none among the default values.
    if (base == kDiaAlarmImportAlarmBase)
        SetDlgItemText(IDC_MXC_AI_ALARM_GROUP, alarm ? alarm->m_strAlarmGroup : CString());
    --m_nUpdating;
}

// The counterpart of SetAttributes. It changes the fields that have controls and leaves I/O, texts
// and group alone, so the caller passes in an alarm that already holds those.
void CDiaAlarmImport::GetAttributes(int base, CMXCAlarm& alarm)
{
    const DiaAlarmImportControls c = DiaAlarmImportControlsAt(base);
    // The off button is not read: anything but on counts as off.
    alarm.m_sAlarmWhenOn = IsDlgButtonChecked(c.on) ? 1 : 0;
    alarm.m_strIOAckNotify = GetDlgItemText(c.ackNotify);
    alarm.m_bReset = IsDlgButtonChecked(c.reset) ? 1 : 0;
    alarm.m_strIORemoteAck = GetDlgItemText(c.remoteAck);
    // The value for no block, kept when the box has no selection.
    alarm.m_sInfoBlock = -1;
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(c.infoBlock)))
        if (combo->GetCurSel() >= 0)
            alarm.m_sInfoBlock = DiaAlarmImportBlockOf(combo->GetItemData(combo->GetCurSel()));
    alarm.m_bAckRequired = IsDlgButtonChecked(c.ackRequired) ? 1 : 0;
    alarm.m_bHistory = IsDlgButtonChecked(c.history) ? 1 : 0;
    alarm.m_bToPrinter = IsDlgButtonChecked(c.printer) ? 1 : 0;
}

void CDiaAlarmImport::ShowDefaults()
{
    const CMXCAlarm defaults = m_link.MXC_GetDefaultAlarmAttributes();
    SetAttributes(IDC_MXC_AI_DEF_ON, &defaults);
}

void CDiaAlarmImport::EnableAlarmDefinition(bool enable)
{
    const DiaAlarmImportControls c = DiaAlarmImportControlsAt(kDiaAlarmImportAlarmBase);
    for (int id : {c.on, c.off, c.ackNotify, c.reset, c.remoteAck, c.infoBlock, c.ackRequired, c.history, c.printer,
                   int(IDC_MXC_AI_ALARM_GROUP)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
}

void CDiaAlarmImport::ShowAlarmDefinition()
{
    CMXCAlarm* alarm = nullptr;
    // The definition belongs to a single tag; with none or several selected the fields are emptied
    // and disabled.
    if (m_listSelected.GetSelectedCount() == 1) {
        const int row = m_listSelected.GetNextItem(-1, LVNI_SELECTED);
        if (const auto* item = reinterpret_cast<const CAlarmTagItem*>(m_listSelected.GetItemData(row)))
            alarm = item->m_pAlarm;
    }
    EnableAlarmDefinition(alarm != nullptr);
    SetAttributes(kDiaAlarmImportAlarmBase, alarm);
}

void CDiaAlarmImport::AddTagRow(COEListCtrl& list, CMXCAlarmProject* project, CMXCNode* node, CMXCAlarm* alarm)
{
    const int row = list.InsertItem(list.GetItemCount(),
                                    DiaAlarmImportText(*node, kDiaAlarmImportTagName, kDiaAlarmImportTagNameSize));
    list.SetItemText(row, 1, FormatAddress(*node));
    // Looked up here and not through GetAlarmTagText, which would open a message box for a tag
    // without an alarm text.
    auto it = m_mapAlarmTags.find(node->GetID());
    list.SetItemText(row, 2,
                     it != m_mapAlarmTags.end() && it->second
                         ? DiaAlarmImportText(*it->second, kDiaAlarmImportAlarmText, kDiaAlarmImportAlarmTextSize)
                         : CString());
    list.SetItemText(row, 3,
                     DiaAlarmImportText(*node, kDiaAlarmImportTagDescription, kDiaAlarmImportTagDescriptionSize));
    // The row owns this item and it has to be freed by DeleteTagRow or OnDestroy. The project,
    // node and alarm in it are borrowed from the project's maps and must outlive the row.
    list.SetItemData(row, reinterpret_cast<std::uintptr_t>(new CAlarmTagItem(project, node, alarm)));
}

void CDiaAlarmImport::DeleteTagRow(COEListCtrl& list, int row)
{
    // The list knows the item as a plain number, so it is freed here, before the row with the last
    // pointer to it goes.
    delete reinterpret_cast<CAlarmTagItem*>(list.GetItemData(row));
    list.DeleteItem(row);
}

void CDiaAlarmImport::FillTagLists()
{
    ++m_nUpdating;
    for (COEListCtrl* list : {&m_listAvailable, &m_listSelected})
        for (int row = list->GetItemCount() - 1; row >= 0; --row)
            DeleteTagRow(*list, row);
    // Several projects can be selected; the lists then show the tags of all of them together, and
    // each row remembers its own project.
    for (int row = m_listProjectCtrl.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_listProjectCtrl.GetNextItem(row, LVNI_SELECTED)) {
        auto* project = reinterpret_cast<CMXCAlarmProject*>(m_listProjectCtrl.GetItemData(row));
        if (!project)
            continue;
        for (const auto& [id, node] : project->m_mapAvailable)
            AddTagRow(m_listAvailable, project, node.get(), nullptr);
        for (const auto& [id, alarm] : project->m_mapSelected)
            if (alarm->m_pNode)
                AddTagRow(m_listSelected, project, alarm->m_pNode.get(), alarm.get());
    }
    // Lowered first, so that the definition and the buttons are brought up to date with the
    // finished lists.
    --m_nUpdating;
    ShowAlarmDefinition();
    UpdateButtons();
}

void CDiaAlarmImport::UpdateButtons()
{
    auto enable = [this](int id, bool on) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on);
    };
    enable(IDC_MXC_AI_DESELECT, m_listSelected.GetSelectedCount() > 0);
    enable(IDC_MXC_AI_SELECT, m_listAvailable.GetSelectedCount() > 0);
    enable(IDC_MXC_AI_DESELECT_ALL, m_listSelected.GetItemCount() > 0);
    enable(IDC_MXC_AI_SELECT_ALL, m_listAvailable.GetItemCount() > 0);
    enable(IDC_MXC_AI_PROPERTIES, m_listProjectCtrl.GetSelectedCount() == 1);
}

// Moves a tag from available to selected. False means that the project lacks a station and the
// caller should stop, so the message appears once and not for each row; a row with nothing to move
// gives true.
bool CDiaAlarmImport::SelectTag(int row)
{
    auto* item = reinterpret_cast<CAlarmTagItem*>(m_listAvailable.GetItemData(row));
    if (!item || !item->m_pProject || !item->m_pNode)
        return true;
    CMXCAlarmProject* project = item->m_pProject;
    if (!project->HasStation(m_bUseAlarmStack)) {
        AfxMessageBox("Projects must have a station number", MB_OK | MB_ICONSTOP);
        return false;
    }
    const int32_t id = item->m_pNode->GetID();
    auto found = project->m_mapAvailable.find(id);
    if (found == project->m_mapAvailable.end())
        return true;
    // The node itself moves on into the new alarm, so its address stays the same; only its owner
    // changes.
    std::unique_ptr<CMXCNode> node = std::move(found->second);
    project->m_mapAvailable.erase(found);
    std::unique_ptr<CMXCAlarm> alarm = NewAlarmFromDefaults(std::move(node), project);
    alarm->m_lTagID = id;
    // Kept because the map takes over the alarm in the next step, while the new row still needs to
    // point to it.
    CMXCAlarm* stored = alarm.get();
    project->m_mapSelected.Add(std::move(alarm));
    ++m_nUpdating;
    AddTagRow(m_listSelected, project, stored->m_pNode.get(), stored);
    // Frees the item that the method has worked from, so nothing may use it after this.
    DeleteTagRow(m_listAvailable, row);
    --m_nUpdating;
    return true;
}

void CDiaAlarmImport::DeselectTag(int row)
{
    auto* item = reinterpret_cast<CAlarmTagItem*>(m_listSelected.GetItemData(row));
    if (!item || !item->m_pProject || !item->m_pNode)
        return;
    CMXCAlarmProject* project = item->m_pProject;
    const int32_t id = item->m_pNode->GetID();
    // The selected alarm still owns the original node, and both go at the end of this method, so
    // the available map gets a copy. The attributes of the alarm are not kept: selecting the tag
    // again starts from the default values.
    auto copy = std::make_unique<CMXCNode>(*item->m_pNode);
    CMXCNode* node = copy.get();
    project->m_mapAvailable[id] = std::move(copy);
    // Read now, because DeleteTagRow frees the item. The row has to go before the alarm is
    // removed, since its item points to the alarm and its node.
    const int32_t key = item->m_pAlarm ? item->m_pAlarm->m_lTagID : id;
    ++m_nUpdating;
    AddTagRow(m_listAvailable, project, node, nullptr);
    DeleteTagRow(m_listSelected, row);
    project->m_mapSelected.Remove(key);
    --m_nUpdating;
}

bool CDiaAlarmImport::EditProject(int row)
{
    auto* project = reinterpret_cast<CMXCAlarmProject*>(m_listProjectCtrl.GetItemData(row));
    if (!project)
        return false;
    // The properties dialog writes into the project itself when it is confirmed, so only the row
    // has to be shown again. The I/O of its alarms follows later, when OnOK calls
    // UpdateFromProjects.
    CDiaMXChangeProjectProperties dialog(m_link, *project, m_bUseAlarmStack, this);
    if (dialog.DoModal() != IDOK)
        return false;
    ShowProjectRow(row);
    return true;
}

void CDiaAlarmImport::CheckIO(int id)
{
    const CString text = GetDlgItemText(id);
    // An empty field is accepted: these addresses are optional.
    if (text.IsEmpty())
        return;
    CString error;
    {
        ZPCDELockScope lock(m_link);
        // Without a driver there is nothing to check against, and the text is accepted.
        if (!m_link.m_pDriver || DriverSucceeded(m_link.m_pDriver->ValidateIO(text)))
            return;
        // Fetched under the same lock as the check, so that it is the text of this failure; the
        // message box opens after the lock is released.
        error = m_link.m_pDriver->GetLastErrorText();
    }
    MessageBoxWithCaption(CString("I/O validation error:") + error,
                          m_bAutomatic ? "Panelforge Automatic Alarm Tag Synchronisation"
                                       : "Panelforge Alarm Tag Synchronisation",
                          MB_OK | MB_ICONERROR);
    // The field gets the focus back so that the user can correct it; the text is not changed.
    if (CWnd* edit = GetDlgItem(id))
        edit->SetFocus();
}

BOOL CDiaAlarmImport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    const DiaAlarmImportControls defaults = DiaAlarmImportControlsAt(IDC_MXC_AI_DEF_ON);
    const DiaAlarmImportControls definition = DiaAlarmImportControlsAt(kDiaAlarmImportAlarmBase);
    auto isEdit = [](const DiaAlarmImportControls& c, int control) {
        return control == c.ackNotify || control == c.remoteAck;
    };
    auto isButton = [](const DiaAlarmImportControls& c, int control) {
        return control == c.on || control == c.off || control == c.reset || control == c.ackRequired ||
               control == c.history || control == c.printer;
    };

    // Addresses are checked when the user leaves the field, not at each key; the changes
    // themselves are taken over further down while typing.
    if (code == EN_KILLFOCUS && (isEdit(defaults, id) || isEdit(definition, id))) {
        CheckIO(id);
        return TRUE;
    }
    const bool changed = (code == BN_CLICKED && (isButton(defaults, id) || isButton(definition, id))) ||
                         (code == EN_CHANGE && (isEdit(defaults, id) || isEdit(definition, id))) ||
                         (code == CBN_SELCHANGE && (id == defaults.infoBlock || id == definition.infoBlock));
    if (changed) {
        if (m_nUpdating)
            return TRUE;
        // Changes come from one of two groups of controls. The ids from on to printer belong to
        // the default values, and anything else that gets this far belongs to the alarm
        // definition.
        const bool isDefault = id >= int(IDC_MXC_AI_DEF_ON) && id <= int(IDC_MXC_AI_DEF_PRINTER);
        if (isDefault) {
            // Starts from the current defaults, so that what has no control in the dialog is kept.
            CMXCAlarm defaultsNow = m_link.MXC_GetDefaultAlarmAttributes();
            GetAttributes(IDC_MXC_AI_DEF_ON, defaultsNow);
            m_link.MXC_SetDefaultAlarmAttributes(defaultsNow);
        } else if (m_listSelected.GetSelectedCount() == 1) {
            const int row = m_listSelected.GetNextItem(-1, LVNI_SELECTED);
            if (auto* item = reinterpret_cast<CAlarmTagItem*>(m_listSelected.GetItemData(row)); item && item->m_pAlarm)
                GetAttributes(kDiaAlarmImportAlarmBase, *item->m_pAlarm);
        }
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog::OnCommand(wParam, lParam);

    switch (id) {
    case IDC_MXC_AI_USE_ALARM_STACK:
        // Changes which stations count as valid and the ending of the I/O. OnOK checks the
        // projects and works out the alarms anew, so nothing is updated here.
        m_bUseAlarmStack = IsDlgButtonChecked(IDC_MXC_AI_USE_ALARM_STACK) != 0;
        return TRUE;
    case IDC_MXC_AI_PROPERTIES:
        if (m_listProjectCtrl.GetSelectedCount() == 1)
            EditProject(m_listProjectCtrl.GetNextItem(-1, LVNI_SELECTED));
        UpdateButtons();
        return TRUE;
    case IDC_MXC_AI_SELECT:
    case IDC_MXC_AI_SELECT_ALL: {
        CWaitCursor wait;
        // From the last row up, because SelectTag deletes the row it has moved. A false result
        // ends the loop, and the rows already moved stay selected.
        for (int row = m_listAvailable.GetItemCount() - 1; row >= 0; --row)
            if ((id == IDC_MXC_AI_SELECT_ALL || m_listAvailable.GetItemState(row, LVIS_SELECTED)) && !SelectTag(row))
                break;
        ShowAlarmDefinition();
        UpdateButtons();
        return TRUE;
    }
    case IDC_MXC_AI_DESELECT:
    case IDC_MXC_AI_DESELECT_ALL: {
        CWaitCursor wait;
        // Also from the last row up, as DeselectTag deletes its row.
        for (int row = m_listSelected.GetItemCount() - 1; row >= 0; --row)
            if (id == IDC_MXC_AI_DESELECT_ALL || m_listSelected.GetItemState(row, LVIS_SELECTED))
                DeselectTag(row);
        ShowAlarmDefinition();
        UpdateButtons();
        return TRUE;
    }
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDiaAlarmImport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return CDialog::OnNotify(wParam, lParam, result);
    if (header->code == OELN_SELCHANGED) {
        // Nothing of the lists is read back while the dialog sets them up.
        if (m_nUpdating) {
            *result = 0;
            return TRUE;
        }
        // Another choice of projects fills both tag lists anew; a choice among the selected tags
        // changes the definition shown. A choice among the available tags affects the buttons
        // alone.
        if (header->idFrom == IDC_MXC_AI_PROJECTS)
            FillTagLists();
        else if (header->idFrom == IDC_MXC_AI_SELECTED)
            ShowAlarmDefinition();
        UpdateButtons();
        *result = 0;
        return TRUE;
    }
    if (header->code == NM_DBLCLK && header->idFrom == IDC_MXC_AI_PROJECTS) {
        // Several rows may be selected, so the row with the focus tells which one was
        // double-clicked.
        const int row = m_listProjectCtrl.GetNextItem(-1, LVNI_FOCUSED);
        if (row >= 0)
            EditProject(row);
        UpdateButtons();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDiaAlarmImport::OnOK()
{
    // Stricter than WriteData, which passes over projects without a station: in the dialog one
    // such project keeps it open.
    for (const auto& project : m_listProjects)
        if (!project->HasStation(m_bUseAlarmStack)) {
            AfxMessageBox("All projects must have a station number", MB_OK | MB_ICONSTOP);
            return;
        }
    ShowWindow(SW_HIDE);
    if (m_pProgress)
        m_pProgress->Show(true);
    // Stations, servers or the alarm stack setting may have changed since the alarms were filled,
    // and all three are part of the I/O.
    UpdateFromProjects();
    // A failed writing closes the dialog as well, as if cancelled, after WriteData has shown the
    // reason; MXC_DoAlarmImport then gives false.
    EndDialog(WriteData() ? IDOK : IDCANCEL);
}

void CDiaAlarmImport::OnDestroy()
{
    for (COEListCtrl* list : {&m_listAvailable, &m_listSelected})
        if (list->GetSafeHwnd())
            for (int row = list->GetItemCount() - 1; row >= 0; --row) {
                delete reinterpret_cast<CAlarmTagItem*>(list->GetItemData(row));
                // Cleared so that no later reader of the row finds the freed item.
                list->SetItemData(row, 0);
            }
    CDiaMXChangeBase::OnDestroy();
}

} // namespace xchlink

// ===== the project properties

CDiaMXChangeProjectProperties::CDiaMXChangeProjectProperties(ZPCDEInterface& link, CMXCAlarmProject& project,
                                                             bool useAlarmStack, CWnd* parent)
    : CDiaMXChangeBase(IDD_MXC_PROJECT_PROPERTIES, parent), m_link(link), m_project(project),
      m_bUseAlarmStack(useAlarmStack)
{
}

BOOL CDiaMXChangeProjectProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MXC_PP_TYPE, "MM+");
    SetDlgItemText(IDC_MXC_PP_NAME, m_project.m_strName);
    if (auto* station = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MXC_PP_STATION))) {
        station->AddString("Undefined");
        // Host is not offered while the alarm stack is in use.
        if (!m_bUseAlarmStack)
            station->AddString("Host");
        for (int number = 0; number <= 63; ++number)
            station->AddString(FormatString("%02d", number));
        const int index = station->FindStringExact(-1, DiaAlarmImportStation(m_project.m_sStationNo));
        if (index >= 0)
            station->SetCurSel(index);
        else
            station->SetWindowText(DiaAlarmImportStation(m_project.m_sStationNo));
    }
    if (auto* server = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MXC_PP_TSNP))) {
        server->AddString("");
        ZPCDELockScope lock(m_link);
        // Unlike the stations, the server numbers are written without a leading zero; the empty
        // entry stands for no server.
        for (const auto& tsnp : m_link.m_listTSNPServers)
            server->AddString(FormatString("%d", int(tsnp->m_sStationNo)));
        const CString shown = m_project.m_sTSNPServer > 0 ? FormatString("%d", int(m_project.m_sTSNPServer)) : "";
        const int index = server->FindStringExact(-1, shown);
        if (index >= 0)
            server->SetCurSel(index);
        else
            server->SetWindowText(shown);
    }
    CheckDlgButton(IDC_MXC_PP_AUTO, m_project.m_bAutoSync ? 1 : 0);
    return TRUE;
}

int16_t CDiaMXChangeProjectProperties::StationFromText(const char* text)
{
    const CString station = text ? text : "";
    if (station == "Host")
        return kMXCStationHost;
    if (station == "Undefined")
        return kMXCStationUndefined;
    char* end = nullptr;
    // Base 10 is given so that the leading zero of 08 is not read as octal. Text after the digits
    // is ignored: 12a gives 12.
    const long value = std::strtol(station.c_str(), &end, 10);
    // Text without a number and numbers that do not fit the 16-bit field count as undefined, not
    // as an error.
    if (end == station.c_str() || value < 0 || value > 32767)
        return kMXCStationUndefined;
    return int16_t(value);
}

int16_t CDiaMXChangeProjectProperties::TSNPServerFromText(const char* text)
{
    const CString server = text ? text : "";
    char* end = nullptr;
    const long value = std::strtol(server.c_str(), &end, 10);
    // Servers count from 1, so an empty field, text, 0 and numbers above 32767 all mean no server,
    // stored as 0.
    if (end == server.c_str() || value <= 0 || value > 32767)
        return 0;
    return int16_t(value);
}

void CDiaMXChangeProjectProperties::OnOK()
{
    // The project is changed here and nowhere else in this dialog, so cancelling leaves it as it
    // was.
    m_project.m_sStationNo = StationFromText(GetDlgItemText(IDC_MXC_PP_STATION));
    m_project.m_sTSNPServer = TSNPServerFromText(GetDlgItemText(IDC_MXC_PP_TSNP));
    m_project.m_bAutoSync = IsDlgButtonChecked(IDC_MXC_PP_AUTO) ? 1 : 0;
    CDialog::OnOK();
}

// ===== the run

bool ZPCDEInterface::MXC_DoAlarmImport(bool interactive)
{
    // The automatic run uses the same object but does not open its window; AutoSync works on the
    // projects and maps alone.
    xchlink::CDiaAlarmImport dialog(*this, !interactive);
    if (!interactive)
        return dialog.AutoSync();
    return dialog.DoModal() == IDOK;
}
