// The reading side of the link: the server's node tree (designer projects,
// controllers, tags), the change notices turned into notices for the
// designer, and the conversions of data types, devices and addresses
// between the designer's form and the server's.

#include "drivers/PLCDriver.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/ZPCDEInterface.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Queries the server for nodes, decodes the fixed-offset data blocks that come back and builds
// lists of projects, controllers, tags and servers from them. Node queries go through Enumerate,
// which sizes the buffers, fetches and splits the deliveries, while thin wrappers choose the query
// and a filter. FillTagList builds tags from project tag nodes and then looks up their data types
// in the global tags; CopyListAndClearFlags queues tags and MXC_GetNextNotify hands them out one
// by one. The object's lists and ids are shared under ZPCDELockScope, which nested calls take
// again on the same thread, so it has to stay re-entrant.
constexpr int32_t kZPCDETagsAlarmClass = 20000;
// Data blocks: the smallest block that holds every number the link reads.
constexpr int kZPCDETagsProjectBlock = 580;
// A link block is two bytes followed by the 32-bit controller id at offset 2, hence 2 + 4 = 6.
constexpr int kZPCDETagsLinkBlock = 6;
constexpr int kZPCDETagsAlarmKeyAt = 76;
constexpr int kZPCDETagsAlarmSelectorAt = 606;
constexpr int kZPCDETagsProjectPathAt = 318;
// The fields of a project block lie back to back: name 0 to 255, host 256 to 317, path 318 to 573,
// then three 16-bit numbers at 574, 576 and 578, which end at 580. CreateCDEProject derives the
// text sizes from the differences between these offsets, so moving one field resizes its
// neighbour.
constexpr int kZPCDETagsProjectHostAt = 256;
constexpr int kZPCDETagsProjectFlagAt = 574;
constexpr int kZPCDETagsProjectTerminalAt = 576;
constexpr int kZPCDETagsProjectPLCTypeAt = 578;
// Texts of the project list are taken up to 127 characters.
constexpr int kZPCDETagsNameChars = 127;
// Caps the controllers taken from one project; further links are ignored without an error.
constexpr int kZPCDETagsMaxLinks = 100;
constexpr int32_t kZPCDETagsMaxServerBuffer = 65535;
// Server type code of an alarm tag. DatatypeFromCDEType turns it into a plain bit, so FillTagList
// has to test the raw code to tell the two apart.
constexpr int kZPCDETagsAlarmCode = 160;

// A text of a data block: at most size bytes, and never past the block.
CString ZPCDETagsText(const CMXCNode& node, int at, int size)
{
    const auto& data = node.GetData();
    // An offset outside the block gives an empty text, so callers may read optional trailing
    // fields without checking the length first.
    if (at < 0 || size_t(at) >= data.size())
        return CString();
    // The length is cut to what the block still holds: asking for 62 bytes at 256 in a block of
    // 300 reads 44.
    return CDEReadText(data.data(), at, int(std::min(size_t(size), data.size() - size_t(at))));
}

// Tells whether the block is at least this long. Callers pass the end of the last field they need,
// for example offset + 2 for a 16-bit number.
bool ZPCDETagsHas(const CMXCNode& node, int bytes) { return node.GetData().size() >= size_t(bytes); }

// Neither number reader checks the length, so a ZPCDETagsHas test that covers the field must come
// first.
int32_t ZPCDETagsInt32(const CMXCNode& node, int at) { return CDEReadInt32(node.GetData().data() + at); }
int16_t ZPCDETagsInt16(const CMXCNode& node, int at) { return CDEReadInt16(node.GetData().data() + at); }

struct ZPCDETagsModel {
    const char* name;
    int type;
};
// Several names share one type number, and the order of the rows decides which name a number turns
// back into. 1004 gives MelsecA2N, never MelsecA2N-S1, and 1019 gives MelsecA3A. New rows with a
// number already in use belong below the preferred name.
constexpr ZPCDETagsModel kZPCDETagsModels[] = {
    {"MelsecA", 200},        {"MelsecA1N", 1000},     {"MelsecA2N", 1004},   {"MelsecA2N-S1", 1004},
    {"MelsecA3N", 1008},     {"MelsecA1S", 1028},     {"MelsecA1SS1", 1030}, {"MelsecA2S", 1032},
    {"MelsecA2S-S1", 1034},  {"MelsecA2A", 1012},     {"MelsecA2AS1", 1016}, {"MelsecA3A", 1019},
    {"MelsecA2AS", 1035},    {"MelsecA2AS-S1", 1036}, {"MelsecA2U", 1023},   {"MelsecA2U-S1", 1024},
    {"MelsecA3U", 1025},     {"MelsecA4U", 1026},     {"MelsecA1SH", 1029},  {"MelsecA2SH", 1033},
    {"MelsecA2SH-S1", 1033}, {"MelsecA2C", 1012},     {"MelsecA3H", 1019},   {"MelsecA3M", 1019},
    {"MelsecFXn", 201},      {"MelsecFX0", 2001},     {"Melsec_FX0n", 2001}, {"FX0s", 2000},
    {"MelsecFX2", 2003},     {"Melsec_FX2C", 2002},   {"FX2n", 2003},        {"FXu", 201},
    {"Melsec_QnA", 202},
};

// The position in this table is the number stored in the project block: VOX10 is 1, VOX12 is 3.
// Inserting or reordering names would change the meaning of projects already on the server, so new
// names go at the end.
constexpr const char* kZPCDETagsTerminals[] = {
    "Undefined",
    "VOX10",
    "VOX10_21X",
    "VOX12",
    "VOX40",
    "VOX50_230",
    "VOX50_300",
    "VOX90_100",
    "VOX90_110",
    "VOXK100_400",
    "VOXK200_100",
    "VOXK200_400",
    "VOXK300_100",
    "VOXK300_110",
    "VOXK300_400",
    "VOXK600_400",
    "VOXK700_100",
    "VOXK700_110",
    "VOXK700_120",
    "VOXK700_120z",
    "VOXK700_200",
    "VOXK700_400",
    "VOXK710_110",
    "VOXK710_120",
    "VOXK710_200",
    "VOXK710_400",
    "VOXK900_100",
    "VOXK900_400",
    "VOXK910_400",
    "VOXK50_100",
    "VOXK150_400",
    "VOXK900_410",
    "VOXK910_410",
    "VOXK900_VT",
    "VOXK300_500",
    "VOXK600_500",
    "VOXK700_500",
    "VOXK710_500",
    "VOXK900_500",
    "VOXK910_500",
    "VOXK900_VT_500",
    "VOXK150_600",
    "VOXK600T_600",
    "VOXK610_600",
    "VOXK610PORTRAIT_600",
    "VOXK615_600",
    "VOXK615PORTRAIT_600",
    "VOXK300_510",
    "VOXK100_600",
    "VOXK200_600",
    "VOXK300_600",
    "VOXK600_600",
    "VOXK700_600",
    "VOXK710_600",
    "VOXK900_600",
    "VOXK900_VT_600",
    "VOXK910_600",
};

// The number in base 8, 10 or 16 (lower-case digits); a driver that gives
// any other base gets it in decimal.
CString ZPCDETagsNumber(int32_t value, int base)
{
    // The cast makes a negative address print as its unsigned 32-bit pattern in base 8 and 16,
    // whereas decimal keeps the sign.
    if (base == 8)
        return FormatString("%o", unsigned(value));
    if (base == 16)
        return FormatString("%x", unsigned(value));
    return FormatString("%ld", long(value));
}

} // namespace

// ===== conversions

CString ZPCDEInterface::GetDatatypeName(int32_t datatype)
{
    // The designer's data types are single-bit values. A value without a case here, 16384
    // included, gives an empty text.
    switch (datatype) {
    case 1:
        return "Bit";
    case 2:
        return "Signed 16-bit";
    case 4:
        return "Signed 16-bit preset";
    case 8:
        return "Unsigned 16-bit";
    case 16:
        return "Signed 32-bit";
    case 32:
        return "Signed 32-bit preset";
    case 64:
        return "Unsigned 32-bit";
    case 128:
        return "BCD encoded float";
    case 256:
        return "Float";
    case 512:
        return "PMAC 48-bit float";
    case 1024:
        return "BCD 16-bit";
    case 2048:
        return "BCD 32-bit";
    case 4096:
        return "HEX 16-bit";
    case 8192:
        return "HEX32-bit";
    default:
        return CString();
    }
}

// Maps several designer types onto one server code, so the way back through DatatypeFromCDEType
// can lose detail: 2048 becomes 40 and returns as 16, and 128 becomes 80 and returns as 256. Types
// without a case, such as 2 and 4, become 30.
int16_t ZPCDEInterface::DatatypeToCDEType(int32_t datatype)
{
    switch (datatype) {
    case 1:
        return 10;
    case 8:
    case 4096:
        return 60;
    case 16:
    case 32:
    case 2048:
        return 40;
    case 64:
    case 8192:
        return 70;
    case 128:
    case 256:
    case 16384:
        return 80;
    default:
        return 30;
    }
}

// The size in bytes that goes with the code from DatatypeToCDEType: 0 for code 10, 4 for codes 40,
// 70 and 80, and 2 for 30 and 60. The two switches have to be kept in step when a type is added.
int16_t ZPCDEInterface::DatatypeToCDESize(int32_t datatype)
{
    switch (datatype) {
    case 1:
        return 0;
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
    case 2048:
    case 8192:
    case 16384:
        return 4;
    default:
        return 2;
    }
}

// Picks one designer type for each server code. Codes 10 and 160 both become a bit, 50, 60 and 140
// become unsigned 16-bit, and an unknown code falls back to 2, signed 16-bit.
int32_t ZPCDEInterface::DatatypeFromCDEType(int code)
{
    switch (code) {
    case 10:
    case 160:
        return 1;
    case 40:
        return 16;
    case 50:
    case 60:
    case 140:
        return 8;
    case 70:
    case 150:
        return 64;
    case 80:
        return 256;
    default:
        return 2;
    }
}

// The server uses separate names for the value of a counter or timer, so C, T and ST gain an N;
// other names are only upper-cased. A null device gives an empty text.
CString ZPCDEInterface::DeviceToCDE(const char* device)
{
    CString upper(device ? device : "");
    upper.MakeUpper();
    if (upper == "C")
        return "CN";
    if (upper == "T")
        return "TN";
    if (upper == "ST")
        return "STN";
    return upper;
}

// Undoes DeviceToCDE: "cn" gives "C" and "STN" gives "ST". The six listed names have no
// counterpart in the designer; for them the result is false and out is left empty, which makes
// FillTagList skip the tag.
bool ZPCDEInterface::DeviceFromCDE(const char* device, CString& out)
{
    CString upper(device ? device : "");
    upper.MakeUpper();
    out.Empty();
    for (const char* rejected : {"CC", "CS", "TC", "TS", "STC", "STS"})
        if (upper == rejected)
            return false;
    if (upper == "CN")
        out = "C";
    else if (upper == "TN")
        out = "T";
    else if (upper == "STN")
        out = "ST";
    else
        out = upper;
    return true;
}

// The match is exact and case-sensitive. Null or an unknown model gives 0, a number that no row
// uses, so 0 can stand for "not found".
int ZPCDEInterface::GetPLCTypeFromModel(const char* model)
{
    for (const ZPCDETagsModel& row : kZPCDETagsModels)
        if (model && std::strcmp(row.name, model) == 0)
            return row.type;
    return 0;
}

// Returns the first row with this number, so a model written with GetPLCTypeFromModel may come
// back under another name: MelsecA3U keeps its name through 1025, but MelsecA3H goes to 1019 and
// returns as MelsecA3A.
CString ZPCDEInterface::GetModelFromPLCType(int type)
{
    for (const ZPCDETagsModel& row : kZPCDETagsModels)
        if (row.type == type)
            return row.name;
    return CString();
}

// An unknown or null terminal gives 0, the same number as "Undefined".
int ZPCDEInterface::GetTerminalType(const char* terminal)
{
    int index = 0;
    for (const char* name : kZPCDETagsTerminals) {
        if (terminal && std::strcmp(name, terminal) == 0)
            return index;
        ++index;
    }
    return 0;
}

int32_t ZPCDEInterface::GetPLCID()
{
    ZPCDELockScope lock(*this);
    return m_lPLCID;
}

// Returns a CString by value, taken while the lock is held, so the caller does not hold a
// reference into the shared object.
CString ZPCDEInterface::GetZPProjectName()
{
    ZPCDELockScope lock(*this);
    return m_strZPProject;
}

// The driver decides the base from the address text. Without a driver the address is treated as
// hexadecimal.
int ZPCDEInterface::AddressBaseOf(const char* io)
{
    ZPCDELockScope lock(*this);
    return m_pDriver ? m_pDriver->AddressBase(io) : 16;
}

// ===== enumerations

int ZPCDEInterface::Enumerate(const std::function<tCDEErrCode(int, tBufferFetch*, tBufferFetch*)>& call,
                              CMXCNodeMap& map, const std::function<bool(const CMXCNode&)>& filter)
{
    // Results of an earlier query are dropped before the call, so a failed query leaves an empty
    // map or just the nodes decoded before the failure.
    map.clear();
    tBufferFetch headers;
    tBufferFetch data;
    // The first call passes no buffers and serves to learn the sizes. CDE_MORE_DATA is the
    // expected answer, with the bytes required in lNeeded; any other result means there is nothing
    // to fetch and is returned as it is.
    int result = call(CDE_SYNCHRONOUS, &headers, &data);
    if (result != CDE_MORE_DATA) {
        if (result == CDE_LINK_DOWN)
            PutIsConnected(0);
        return result;
    }
    if (headers.lNeeded <= 0 || data.lNeeded <= 0)
        return CDE_OK;
    std::vector<unsigned char> headerBuffer;
    std::vector<unsigned char> dataBuffer;
    try {
        headerBuffer.resize(size_t(headers.lNeeded));
        dataBuffer.resize(size_t(data.lNeeded));
    } catch (const std::bad_alloc&) {
        return CDE_FAILURE;
    }
    headers = {0, headerBuffer.data(), int32_t(headerBuffer.size()), 0, 0};
    data = {0, dataBuffer.data(), int32_t(dataBuffer.size()), 0, 0};
    // One pass per delivery: the same buffers are filled again as long as the server answers
    // CDE_MORE_DATA. The lock is taken after the fetch, so other threads are not held up by this
    // function while the server is working.
    do {
        result = call(CDE_SYNCHRONOUS, &headers, &data);
        if (result != CDE_OK && result != CDE_MORE_DATA)
            break;
        ZPCDELockScope lock(*this);
        // Every header needs its data block in the buffer: a delivery that
        // does not add up ends the enumeration.
        size_t block = 0;
        // Headers have a fixed size but data blocks vary, so the two buffers are walked with
        // separate positions. Each block is a 32-bit length followed by that many bytes: with a
        // first length of 6, its bytes lie at 4 to 9 and the next block starts at 10.
        for (size_t at = 0; at + CDE_NODE_HEADER_SIZE <= headerBuffer.size(); at += CDE_NODE_HEADER_SIZE) {
            const unsigned char* header = headerBuffer.data() + at;
            // A header that starts with zero marks the end of the used part of the buffer.
            if (CDEReadInt32(header) == 0)
                break;
            if (block + 4 > dataBuffer.size()) {
                result = CDE_FAILURE;
                break;
            }
            const int32_t length = CDEReadInt32(dataBuffer.data() + block);
            // The length comes from the server. Rejecting negative values first makes the cast
            // valid, and subtracting from the buffer size avoids a sum that could overflow.
            if (length < 0 || size_t(length) > dataBuffer.size() - block - 4) {
                result = CDE_FAILURE;
                break;
            }
            auto node = std::make_unique<CMXCNode>(header, CDEReadInt32(header + kCDENodeValue80),
                                                   dataBuffer.data() + block + 4, length);
            // The position moves on before the filter is asked. If a rejected node skipped this
            // step, the headers after it would be paired with the wrong data.
            block += 4 + size_t(length);
            if (filter && !filter(*node))
                continue;
            // Nodes are keyed by their own id, except alarm nodes with a long enough block, which
            // are keyed by the number stored at offset 76. If two nodes share a key, the later one
            // replaces the earlier.
            int32_t key = node->GetID();
            if (node->GetClassID() == kZPCDETagsAlarmClass && ZPCDETagsHas(*node, kZPCDETagsAlarmKeyAt + 4))
                key = ZPCDETagsInt32(*node, kZPCDETagsAlarmKeyAt);
            map[key] = std::move(node);
        }
    } while (result == CDE_MORE_DATA);
    // The enumeration is closed after a failed fetch or a broken delivery as well. The result of
    // closing counts only if everything before it went well, so the first error is the one
    // reported.
    const int closing = call(CDE_CLOSE_ENUMERATION, &headers, &data);
    if (result == CDE_OK)
        result = closing;
    if (result == CDE_LINK_DOWN)
        PutIsConnected(0);
    return result;
}

// Chooses the query by kind: 1 added, 2 deleted, 3 changed, 4 the children of parent. Kinds 1 to 3
// ignore parent. Any other kind returns 0 without touching the map, so entries already in it would
// remain.
int ZPCDEInterface::BuildEnumList(long parent, CMXCNodeMap& map, int kind)
{
    switch (kind) {
    case 1:
        return Enumerate(
            [&](int type, tBufferFetch* h, tBufferFetch* d) { return EnumerateAddedNodes(type, nullptr, h, d); }, map);
    case 2:
        return Enumerate(
            [&](int type, tBufferFetch* h, tBufferFetch* d) { return EnumerateDeletedNodes(type, nullptr, h, d); },
            map);
    case 3:
        return Enumerate(
            [&](int type, tBufferFetch* h, tBufferFetch* d) { return EnumerateChangedNodes(type, nullptr, h, d); },
            map);
    case 4: {
        const CString condition = FormatString("Parent=%ld", parent);
        return Enumerate([&](int type, tBufferFetch* h,
                             tBufferFetch* d) { return EnumerateSQLNodes(type, nullptr, condition, h, d); },
                         map);
    }
    default:
        return 0;
    }
}

// ids must end with a zero entry; the count in the first parameter is not used.
int ZPCDEInterface::FetchTagNodes(int, CMXCNodeMap& map, const int32_t* ids)
{
    return Enumerate(
        [&](int type, tBufferFetch* h, tBufferFetch* d) { return FetchNodesList(type, nullptr, ids, h, d); }, map);
}

// The server selects by class alone; controller and type code are compared here on each node's
// data. A plcId of -1 accepts every controller, and nodes too short to hold the type code are left
// out.
int ZPCDEInterface::BuildCDEtagList(CMXCNodeMap& map, long plcId, int typeCode)
{
    const CString condition = FormatString("CLASSID = %ld", long(CDE_CLASS_GLOBAL_TAG));
    return Enumerate(
        [&](int type, tBufferFetch* h, tBufferFetch* d) { return EnumerateSQLNodes(type, nullptr, condition, h, d); },
        map,
        [&](const CMXCNode& node) {
            return ZPCDETagsHas(node, kCDEGlobalTagTypeCode + 2) &&
                   (plcId == -1 || ZPCDETagsInt32(node, kCDEGlobalTagControllerId) == plcId) &&
                   ZPCDETagsInt16(node, kCDEGlobalTagTypeCode) == typeCode;
        });
}

// A node passes only if its block reaches offset 608, which also covers the key at 76. Enumerate
// therefore keys the alarm nodes in this map by that number and not by their node id.
int ZPCDEInterface::BuildCDEtagList(CMXCNodeMap& map, int key)
{
    const CString condition = FormatString("CLASSID = %ld", long(kZPCDETagsAlarmClass));
    return Enumerate(
        [&](int type, tBufferFetch* h, tBufferFetch* d) { return EnumerateSQLNodes(type, nullptr, condition, h, d); },
        map,
        [&](const CMXCNode& node) {
            return ZPCDETagsHas(node, kZPCDETagsAlarmSelectorAt + 2) &&
                   ZPCDETagsInt16(node, kZPCDETagsAlarmSelectorAt) == key;
        });
}

// Looks for the root node among those with parent -1 and then reads what lies below it. Returns
// the root's id, or 0 if none was found; a failed query looks the same as a missing root, and
// children is then left as it was.
int32_t ZPCDEInterface::ReadRootChildren(CMXCNodeMap& children, int kind)
{
    CMXCNodeMap top;
    BuildEnumList(-1, top, kind);
    int32_t root = 0;
    for (const auto& [id, node] : top)
        if (node->GetClassID() == CDE_CLASS_ROOT) {
            root = node->GetID();
            break;
        }
    if (root == 0)
        return 0;
    BuildEnumList(root, children, kind);
    return root;
}

// ===== projects and controllers

void ZPCDEInterface::CopyNewProjListToOld()
{
    ZPCDELockScope lock(*this);
    // The old list gets copies of its own, since GetCDEProjectList deletes the current entries
    // right afterwards. AddHead reverses the order, which does no harm because the comparison
    // searches by name.
    m_listOldProjects.DeleteAll();
    for (POSITION pos = m_listProjects.GetHeadPosition(); pos;)
        m_listOldProjects.AddHead(new CMXCProject(*m_listProjects.At(pos)));
}

bool ZPCDEInterface::CompOldProjlistWithNewProjlist()
{
    ZPCDELockScope lock(*this);
    // Two empty lists do not count as equal: with no current projects the answer is false.
    if (m_listProjects.GetCount() != m_listOldProjects.GetCount() || m_listProjects.IsEmpty())
        return false;
    for (POSITION pos = m_listProjects.GetHeadPosition(); pos;) {
        const CString& name = m_listProjects.At(pos)->GetName();
        bool found = false;
        for (POSITION old = m_listOldProjects.GetHeadPosition(); old && !found;)
            found = m_listOldProjects.At(old)->GetName() == name;
        if (!found)
            return false;
    }
    return true;
}

int ZPCDEInterface::GetCDEProjectList(CMXCNodeMap& map, int kind)
{
    if (ReadRootChildren(map, kind) == 0)
        return 0;
    {
        ZPCDELockScope lock(*this);
        // The previous projects are kept for CompOldProjlistWithNewProjlist before the list is
        // rebuilt. With the link down the current list stays untouched and the function still
        // returns 1, so 1 does not prove that the list is fresh.
        if (!m_listProjects.IsEmpty() && int(*this) != CDE_LINK_DOWN) {
            CopyNewProjListToOld();
            m_listProjects.DeleteAll();
        }
        if (int(*this) == CDE_LINK_DOWN)
            return 1;
    }
    for (const auto& [id, node] : map) {
        if (node->GetClassID() != CDE_CLASS_PROJECT || !ZPCDETagsHas(*node, kZPCDETagsProjectBlock))
            continue;
        const CString name = ZPCDETagsText(*node, 0, kZPCDETagsNameChars);
        const CString path = ZPCDETagsText(*node, kZPCDETagsProjectPathAt, kZPCDETagsNameChars);
        CString model = GetModelFromPLCType(ZPCDETagsInt16(*node, kZPCDETagsProjectPLCTypeAt));
        model = model.Left(kZPCDETagsNameChars);
        // The controller ids are collected first and the lock is taken only to append, so no lock
        // from this function is held during the nested query.
        std::vector<int32_t> controllers;
        CMXCNodeMap links;
        BuildEnumList(node->GetID(), links, kind);
        for (const auto& [linkId, link] : links)
            if (link->GetClassID() == CDE_CLASS_CONTROLLER_LINK && ZPCDETagsHas(*link, kZPCDETagsLinkBlock) &&
                controllers.size() < size_t(kZPCDETagsMaxLinks))
                controllers.push_back(ZPCDETagsInt32(*link, 2));
        // A project without a name or without a usable controller link is left out. Otherwise it
        // gets one entry per controller, so a project with three links appears three times with
        // the same name and id.
        if (name.IsEmpty() || controllers.empty())
            continue;
        ZPCDELockScope lock(*this);
        for (int32_t controller : controllers)
            m_listProjects.AddTail(new CMXCProject(name, path, node->GetID(), controller, node->GetLevel(), model));
    }
    return 1;
}

int ZPCDEInterface::GetCDEPLCType(CMXCNodeMap& map, int kind)
{
    if (ReadRootChildren(map, kind) == 0)
        return 0;
    ZPCDELockScope lock(*this);
    // RemoveHead takes the entry out without freeing it, so each one is deleted here before the
    // list is filled again.
    while (!m_listPLCTypes.IsEmpty())
        delete static_cast<CMXCPLCType*>(m_listPLCTypes.RemoveHead());
    // Controllers are recognised by a class id from 200 to 449; nodes without a name are skipped.
    for (const auto& [id, node] : map)
        if (node->GetClassID() >= 200 && node->GetClassID() <= 449 && !node->GetName().IsEmpty())
            m_listPLCTypes.AddTail(new CMXCPLCType(node->GetName(), node->GetID()));
    return 1;
}

// ===== tags

int ZPCDEInterface::FillTagList(CMXCTagList& list, int kind, int all)
{
    CWaitCursor wait;
    int32_t myProject = 0;
    int32_t plcId = 0;
    bool found = true;
    {
        ZPCDELockScope lock(*this);
        myProject = m_lMyProjID;
        plcId = m_lPLCID;
        // A parent id other than -1 means an earlier call already found the own link, so the check
        // that the project exists on the server can be skipped.
        found = m_lParentID != -1;
    }
    int result = CDE_OK;
    if (!found) {
        CMXCNodeMap children;
        // This check asks for children with kind 4 whatever the caller's kind, because change
        // notices need not contain the root or the project.
        found = ReadRootChildren(children, 4) != 0 && [&] {
            auto it = children.find(myProject);
            return it != children.end() && it->second->GetClassID() == CDE_CLASS_PROJECT && it->second->HasData();
        }();
    }
    if (!found)
        return result;
    CMXCNodeMap links;
    result = BuildEnumList(myProject, links, 4);
    bool ownHandled = false;
    for (const auto& [id, link] : links) {
        if (link->GetClassID() != CDE_CLASS_CONTROLLER_LINK || !ZPCDETagsHas(*link, kZPCDETagsLinkBlock))
            continue;
        if (!all && ownHandled)
            break;
        // Until the own link is found, each link is compared with the controller id. A match is
        // remembered in m_lParentID; without all, other links are passed over and the loop stops
        // after the match.
        if (!ownHandled) {
            if (ZPCDETagsInt32(*link, 2) == plcId) {
                ZPCDELockScope lock(*this);
                m_lParentID = link->GetID();
                ownHandled = true;
            } else if (!all) {
                continue;
            }
        }
        CMXCNodeMap nodes;
        // Only kind 4 selects by parent; the notice queries ignore it, so 0 is passed for them.
        result = BuildEnumList(kind == 4 ? link->GetID() : 0, nodes, kind);
        if (result != CDE_OK)
            continue;
        for (const auto& [nodeId, node] : nodes) {
            // The block must reach the remark, which covers the fields before it. The remark
            // itself may be shorter or missing, since ZPCDETagsText cuts it to the block.
            if (node->GetClassID() != CDE_CLASS_PROJECT_TAG || !ZPCDETagsHas(*node, kCDEProjectTagRemark))
                continue;
            auto tag = std::make_unique<CMXCTag>();
            if (!DeviceFromCDE(ZPCDETagsText(*node, kCDEProjectTagDevice, 8), tag->m_strDevice))
                continue;
            tag->m_lIOAddr = ZPCDETagsInt32(*node, kCDEProjectTagAddress);
            const int16_t bit = ZPCDETagsInt16(*node, kCDEProjectTagBit);
            tag->m_strIO = tag->m_strDevice + FormatString("%ld", long(tag->m_lIOAddr));
            // A bit number of -1 means the tag addresses the whole device. Otherwise the bit is
            // added in hexadecimal: device D, address 100 and bit 10 give "D100.a". The address
            // stays decimal here and gets the driver's base in MXC_GetNextNotify.
            if (bit != -1)
                tag->m_strIO += FormatString(".%x", unsigned(uint16_t(bit)));
            tag->m_strMXCName = ZPCDETagsText(*node, kCDEProjectTagName, kCDEProjectTagValue);
            tag->m_strLocalName = node->GetName();
            tag->m_strDescription =
                ZPCDETagsText(*node, kCDEProjectTagDescription, kCDEProjectTagControllerId - kCDEProjectTagDescription);
            tag->m_lCDETagValue = ZPCDETagsInt32(*node, kCDEProjectTagValue);
            tag->m_lPLCID = ZPCDETagsInt32(*node, kCDEProjectTagControllerId);
            tag->m_lTagID = ZPCDETagsInt32(*node, kCDEProjectTagId);
            tag->m_lMXCID = node->GetID();
            tag->m_strRemark = ZPCDETagsText(*node, kCDEProjectTagRemark, kCDEProjectTagSize - kCDEProjectTagRemark);
            // A node marked as deleted becomes a delete notice whatever kind was asked for, and
            // the type lookup below then passes it over.
            tag->m_lChangeType = node->IsDeleted() ? MXC_TAG_DEL : kind;
            ZPCDELockScope lock(*this);
            list.AddTail(tag.release());
        }
    }
    // Delete notices need no data type, so the global tags are not fetched for kind 2.
    if (kind != 2) {
        std::vector<int32_t> ids;
        {
            ZPCDELockScope lock(*this);
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const CMXCTag* tag = list.At(pos);
                if (tag->m_lChangeType != MXC_TAG_DEL && tag->m_lTagID != 0)
                    ids.push_back(tag->m_lTagID);
            }
        }
        if (!ids.empty()) {
            // The zero ends the id list for the server and is not part of the count.
            ids.push_back(0);
            CMXCNodeMap globals;
            const int fetched = FetchTagNodes(int(ids.size()) - 1, globals, ids.data());
            if (fetched == CDE_OK) {
                ZPCDELockScope lock(*this);
                for (POSITION pos = list.GetHeadPosition(); pos;) {
                    // At moves pos on to the next entry, so the position of the current one has to
                    // be saved beforehand for RemoveAt.
                    const POSITION at = pos;
                    CMXCTag* tag = list.At(pos);
                    if (tag->m_lChangeType == MXC_TAG_DEL)
                        continue;
                    auto it = globals.find(tag->m_lTagID);
                    if (it == globals.end() || !ZPCDETagsHas(*it->second, kCDEGlobalTagTypeCode + 2))
                        continue;
                    const int16_t code = ZPCDETagsInt16(*it->second, kCDEGlobalTagTypeCode);
                    tag->m_lDatatype = DatatypeFromCDEType(code);
                    tag->m_lCDEDatatype = code;
                    if (!all && code == kZPCDETagsAlarmCode) {
                        // Alarm tags come through the alarm synchronisation.
                        list.RemoveAt(at);
                        delete tag;
                        // Tells that notices were left out although the server had them;
                        // MXC_GetNextNotify resets the flag.
                        m_bNoticeDropped = 1;
                    }
                }
            } else if (fetched == 1005) {
                // This one failure is shown to the user but does not spoil the result: the tags
                // stay in the list without a looked-up data type.
                CheckErrorMessage(fetched);
                result = CDE_OK;
            }
        }
    }
    return result;
}

void ZPCDEInterface::ReadServerEntries(const unsigned char* buffer, size_t size, CMXCServerList& list)
{
    // Each entry: three texts, the database count and the names.
    size_t at = 0;
    while (at + CDE_SERVER_NAMES_AT <= size) {
        const unsigned char* entry = buffer + at;
        // An entry whose first two texts are both empty marks the end of the list.
        if (entry[0] == 0 && entry[CDE_SERVER_TEXT_SIZE] == 0)
            break;
        const int32_t count = CDEReadInt32(entry + CDE_SERVER_COUNT_AT);
        // Dividing the remaining bytes by the text size checks the count without a multiplication
        // that could overflow. A count that does not fit ends the reading, and servers read before
        // it are kept.
        if (count < 0 || size_t(count) > (size - at - CDE_SERVER_NAMES_AT) / CDE_SERVER_TEXT_SIZE)
            break;
        auto* server = new CMXCServer(CDEReadText(entry, 0, CDE_SERVER_TEXT_SIZE),
                                      CDEReadText(entry, CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE),
                                      CDEReadText(entry, 2 * CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE));
        std::vector<CString> names;
        // The names are read from the last to the first, so AddDatabases receives them in reverse
        // order.
        for (int32_t i = count - 1; i >= 0; --i)
            names.push_back(CDEReadText(entry, CDE_SERVER_NAMES_AT + CDE_SERVER_TEXT_SIZE * i, CDE_SERVER_TEXT_SIZE));
        server->m_nDatabases = count;
        server->AddDatabases(names);
        list.AddTail(server);
        at += size_t(CDE_SERVER_NAMES_AT) + size_t(CDE_SERVER_TEXT_SIZE) * size_t(count);
    }
}

// Returns 0 on every path, so a caller has to look at the list to learn whether servers were
// found.
int ZPCDEInterface::GetCDEServerList(CMXCServerList& list)
{
    tBufferFetch record;
    long serial = 0;
    int result = EnumerateCDEservers(CDE_SYNCHRONOUS, &serial, 5000, &record);
    if (result != CDE_MORE_DATA && result != CDE_OK) {
        MessageBoxWithCaption("Could not find any servers on network.", "MXchange", MB_OK);
        return 0;
    }
    if (result == CDE_MORE_DATA) {
        // The size the server asks for is capped at 65535 bytes; longer lists arrive over several
        // rounds of the loop, with serial carried from call to call.
        const int32_t size = std::min(record.lNeeded, kZPCDETagsMaxServerBuffer);
        if (size <= 0)
            return 0;
        std::vector<unsigned char> buffer(size_t(size), 0);
        record = {0, buffer.data(), size, 0, 0};
        do {
            result = EnumerateCDEservers(CDE_SYNCHRONOUS, &serial, 5000, &record);
            if (result != CDE_OK && result != CDE_MORE_DATA) {
                MessageBoxWithCaption("Could not find any servers on network.", "MXchange", MB_OK);
                break;
            }
            ReadServerEntries(buffer.data(), buffer.size(), list);
        } while (result == CDE_MORE_DATA);
    }
    return 0;
}

CString ZPCDEInterface::NewProjectFault(const char* name, const char* path)
{
    const std::string fault = CDENameFault(name ? name : "");
    if (!fault.empty())
        return CString(fault);
    const size_t length = path ? std::strlen(path) : 0;
    // The limit comes from the reading side. The block has room for 574 - 318 = 256 bytes, but
    // GetCDEProjectList takes only 127 characters, so a longer path would come back cut.
    if (length > size_t(kZPCDETagsNameChars))
        return FormatString("The project path is %d characters long; a path holds at most %d", int(length),
                            kZPCDETagsNameChars);
    return CString();
}

tCDEErrCode ZPCDEInterface::CreateCDEProject(const char* name, const char* path, long plcId, int onlineChanges)
{
    // Name and path are checked before anything is sent, and a refusal is shown to the user like a
    // server error.
    if (const CString fault = NewProjectFault(name, path); !fault.IsEmpty()) {
        const tCDEErrCode refused = Refuse(CDE_BAD_NAME, std::string(fault));
        CheckErrorMessage(refused);
        return refused;
    }
    CString host;
    CString terminal;
    CString model;
    {
        ZPCDELockScope lock(*this);
        host = m_strHostName;
        terminal = m_strTerminal;
        model = m_strPLCModel;
    }
    // Holds the project at level 1, its controller link at level 2, and a third header that stays
    // zero.
    unsigned char headers[3 * CDE_NODE_HEADER_SIZE] = {};
    CDEWriteText(headers, kCDENodeName, kCDENodeNameSize, name ? name : "");
    CDEWriteInt16(headers + kCDENodeLevel, 1);
    CDEWriteInt32(headers + kCDENodeClass, CDE_CLASS_PROJECT);
    CDEWriteInt32(headers + kCDENodeValue80, 1);
    unsigned char* linkHeader = headers + CDE_NODE_HEADER_SIZE;
    CDEWriteText(linkHeader, kCDENodeName, kCDENodeNameSize, "PLC connection");
    CDEWriteInt16(linkHeader + kCDENodeLevel, 2);
    CDEWriteInt32(linkHeader + kCDENodeClass, CDE_CLASS_CONTROLLER_LINK);
    // Each block is preceded by its 32-bit length, as Enumerate expects when reading: 4 + 580 + 4
    // + 6 = 594 bytes. The link's length therefore lies at 584 and its data starts at 588.
    std::vector<unsigned char> data(size_t(4 + kZPCDETagsProjectBlock + 4 + kZPCDETagsLinkBlock), 0);
    unsigned char* project = data.data() + 4;
    CDEWriteInt32(data.data(), kZPCDETagsProjectBlock);
    CDEWriteText(project, 0, kZPCDETagsProjectHostAt, name ? name : "");
    CDEWriteText(project, kZPCDETagsProjectHostAt, kZPCDETagsProjectPathAt - kZPCDETagsProjectHostAt, host.view());
    CDEWriteText(project, kZPCDETagsProjectPathAt, kZPCDETagsProjectFlagAt - kZPCDETagsProjectPathAt, path ? path : "");
    CDEWriteInt16(project + kZPCDETagsProjectFlagAt, int16_t(onlineChanges));
    CDEWriteInt16(project + kZPCDETagsProjectTerminalAt, int16_t(GetTerminalType(terminal)));
    CDEWriteInt16(project + kZPCDETagsProjectPLCTypeAt, int16_t(GetPLCTypeFromModel(model)));
    unsigned char* link = project + kZPCDETagsProjectBlock;
    CDEWriteInt32(link, kZPCDETagsLinkBlock);
    // Skips the 4-byte length and the first two bytes of the link block, so the id lands at offset
    // 2, where GetCDEProjectList and FillTagList read it.
    CDEWriteInt32(link + 4 + 2, int32_t(plcId));
    CWaitCursor wait;
    long serial = 0;
    const tCDEErrCode result = AddNodes(CDE_SYNCHRONOUS, &serial, 1, headers, data.data(), nullptr);
    if (result != CDE_OK)
        CheckErrorMessage(result);
    return result;
}

// ===== notices

CMXCTagList& ZPCDEInterface::UncommittedList(int kind)
{
    switch (kind) {
    case 2:
        return m_listUnCommitedTagDelete;
    case 3:
        return m_listUnCommitedTagChange;
    default:
        return m_listUnCommitedTagNotify;
    }
}

// Empties list: each tag itself moves to the queue read by MXC_GetNextNotify, and a copy goes to
// the uncommitted list of its kind, so both lists own their entries. The copies keep the node ids
// available for ClearUncommitedFlags after the queue has been drained.
void ZPCDEInterface::CopyListAndClearFlags(CMXCTagList& list, int kind)
{
    if (kind < 1 || kind > 3)
        return;
    ZPCDELockScope lock(*this);
    CMXCTagList& uncommitted = UncommittedList(kind);
    uncommitted.DeleteAll();
    std::vector<int32_t> ids;
    while (!list.IsEmpty()) {
        auto* tag = static_cast<CMXCTag*>(list.RemoveHead());
        m_listTagNotify.AddTail(tag);
        uncommitted.AddTail(new CMXCTag(*tag));
        ids.push_back(tag->m_lMXCID);
    }
    if (ids.empty())
        return;
    ids.push_back(0);
    tCDEErrCode result = CDE_OK;
    if (kind == 1)
        result = ClearAddedFlags(CDE_SYNCHRONOUS, nullptr, 0, ids.data(), nullptr);
    else if (kind == 2)
        result = ClearDeleteFlags(CDE_SYNCHRONOUS, nullptr, 0, ids.data(), nullptr);
    else
        result = ClearChangeFlags(CDE_SYNCHRONOUS, nullptr, 0, ids.data(), nullptr);
    // A failure is not reported here; the notices stay queued either way.
    if (result == CDE_OK)
        m_bIsConnected = 1;
}

// Makes the same server calls as CopyListAndClearFlags, but with 1 in place of 0 as the third
// argument. An empty list succeeds without asking the server. The list keeps its entries;
// DeleteListContents is what removes them.
bool ZPCDEInterface::ClearUncommitedFlags(CMXCTagList& list, int kind)
{
    ZPCDELockScope lock(*this);
    std::vector<int32_t> ids;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ids.push_back(list.At(pos)->m_lMXCID);
    if (ids.empty())
        return true;
    ids.push_back(0);
    tCDEErrCode result = CDE_OK;
    if (kind == 1)
        result = ClearAddedFlags(CDE_SYNCHRONOUS, nullptr, 1, ids.data(), nullptr);
    else if (kind == 2)
        result = ClearDeleteFlags(CDE_SYNCHRONOUS, nullptr, 1, ids.data(), nullptr);
    else
        result = ClearChangeFlags(CDE_SYNCHRONOUS, nullptr, 1, ids.data(), nullptr);
    if (result == CDE_OK) {
        m_bIsConnected = 1;
        return true;
    }
    CheckErrorMessage(result);
    return false;
}

void ZPCDEInterface::DeleteListContents(int kind)
{
    if (kind < 1 || kind > 3)
        return;
    ZPCDELockScope lock(*this);
    UncommittedList(kind).DeleteAll();
}

void ZPCDEInterface::EmptyUncommitedTagNotifyList()
{
    ZPCDELockScope lock(*this);
    for (int kind : {1, 2, 3})
        UncommittedList(kind).DeleteAll();
}

// Takes the oldest notice off the queue and fills the output values. Returns 0 when the queue is
// empty, leaving the outputs as they were, and 1 otherwise.
int ZPCDEInterface::MXC_GetNextNotify(int32_t& kind, int32_t& tagId, CString& localName, CString& mxcName, CString& io,
                                      CString& description, int32_t& datatype)
{
    ZPCDELockScope lock(*this);
    m_bNoticeDropped = 0;
    if (m_listTagNotify.IsEmpty())
        return 0;
    // The queue gives up the tag, and the unique_ptr frees it once its values have been copied.
    std::unique_ptr<CMXCTag> tag(static_cast<CMXCTag*>(m_listTagNotify.RemoveHead()));
    kind = tag->m_lChangeType;
    datatype = tag->m_lDatatype;
    tagId = tag->m_lTagID;
    localName = tag->m_strLocalName;
    mxcName = tag->m_strMXCName;
    description = tag->m_strDescription;
    const int base = AddressBaseOf(tag->m_strIO);
    // Rebuilds the address in the driver's base, since m_strIO holds it in decimal: address 31 on
    // device X becomes "X1f" in base 16 and "X37" in base 8.
    io = tag->m_strDevice + ZPCDETagsNumber(tag->m_lIOAddr, base);
    const int dot = tag->m_strIO.ReverseFind('.');
    // The bit suffix is kept only for data type 1. It is already hexadecimal, so "D100.a" is read
    // as 10 and written back as ".a".
    if (tag->m_lDatatype == 1 && dot >= 0) {
        const CString bit = tag->m_strIO.Mid(dot + 1);
        io += FormatString(".%lx", std::strtoul(bit, nullptr, 16));
    }
    return 1;
}
