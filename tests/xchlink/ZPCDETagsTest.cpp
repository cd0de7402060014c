// The link's conversions, notices and queueing without a store: data types
// and devices, addresses in the driver's notation both ways, and the
// bounded reading of what the client library delivers.
#include "xchlink/ZPCDEInterface.h"

#include "tests/support/TestDriver.h"
#include "tests/support/WidgetTest.h"
#include "xchlink/CDEBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drains the link's pending errors into a vector. The loop ends when TakeNextError has nothing
// more to give, so the size of the result counts what was reported since the previous drain.
std::vector<std::string> ZPCDETagsErrors(ZPCDEInterface& link)
{
    std::vector<std::string> errors;
    CString text;
    while (link.TakeNextError(text))
        errors.emplace_back(text);
    return errors;
}

TEST(ZPCDETags, DataTypesAndDevicesConvertBothWays)
{
    struct Row {
        // The designer's data type, a single bit of a mask except in the last row.
        int32_t bit;
        const char* name;
        int16_t code;
        // Bytes per value as the server counts them; the bit type has 0.
        int16_t size;
    };
    // Several designer types share one server code: 2, 4, 512 and 1024 all go out as 30, so the
    // way back cannot restore each of them. The last two rows have no name but still convert:
    // 16384 gives 80 with 4 bytes, and 3, which is 1 and 2 together, gives 30 with 2 bytes instead
    // of the bit type's 10.
    const Row rows[] = {{1, "Bit", 10, 0},
                        {2, "Signed 16-bit", 30, 2},
                        {4, "Signed 16-bit preset", 30, 2},
                        {8, "Unsigned 16-bit", 60, 2},
                        {16, "Signed 32-bit", 40, 4},
                        {32, "Signed 32-bit preset", 40, 4},
                        {64, "Unsigned 32-bit", 70, 4},
                        {128, "BCD encoded float", 80, 4},
                        {256, "Float", 80, 4},
                        {512, "PMAC 48-bit float", 30, 2},
                        {1024, "BCD 16-bit", 30, 2},
                        {2048, "BCD 32-bit", 40, 4},
                        {4096, "HEX 16-bit", 60, 2},
                        {8192, "HEX32-bit", 70, 4},
                        {16384, "", 80, 4},
                        {3, "", 30, 2}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.name, std::string(ZPCDEInterface::GetDatatypeName(row.bit))) << row.bit;
        EXPECT_EQ(row.code, ZPCDEInterface::DatatypeToCDEType(row.bit)) << row.bit;
        EXPECT_EQ(row.size, ZPCDEInterface::DatatypeToCDESize(row.bit)) << row.bit;
    }
    // The way back picks one designer type per server code: a tag sent as type 4 leaves as 30 and
    // returns as 2. The codes 0 and 99 stand for input without a match of its own and also come
    // back as 2, so a caller gets a usable type instead of an error.
    const std::pair<int, int32_t> fromServer[] = {{10, 1},  {160, 1},  {40, 16},  {50, 8}, {60, 8}, {140, 8},
                                                  {70, 64}, {150, 64}, {80, 256}, {30, 2}, {0, 2},  {99, 2}};
    for (const auto& [code, bit] : fromServer)
        EXPECT_EQ(bit, ZPCDEInterface::DatatypeFromCDEType(code)) << code;

    // C, T and ST gain an N on the way to the server, D stays as it is, and lower case input comes
    // out in upper case.
    for (const auto& [designer, server] :
         std::vector<std::pair<const char*, const char*>>{{"c", "CN"}, {"T", "TN"}, {"st", "STN"}, {"d", "D"}})
        EXPECT_EQ(server, std::string(ZPCDEInterface::DeviceToCDE(designer)));
    CString device;
    // The reverse drops the N again and also folds case, so "tn" becomes "T".
    for (const auto& [server, designer] : std::vector<std::pair<const char*, const char*>>{
             {"CN", "C"}, {"tn", "T"}, {"STN", "ST"}, {"D", "D"}, {"sm", "SM"}}) {
        EXPECT_TRUE(ZPCDEInterface::DeviceFromCDE(server, device));
        EXPECT_EQ(designer, std::string(device));
    }
    // These names are refused in either case. The variable still holds "SM" from the loop before,
    // so the emptiness check proves that a refusal clears the output and does not leave the last
    // device standing.
    for (const char* rejected : {"CC", "CS", "TC", "TS", "STC", "sts"}) {
        EXPECT_FALSE(ZPCDEInterface::DeviceFromCDE(rejected, device)) << rejected;
        EXPECT_TRUE(device.IsEmpty());
    }
}

TEST(ZPCDETags, ControllerModelsAndTerminalsHaveTheServersNumbers)
{
    // The model with its "-S1" ending and the plain model share 1033, so the number leads back to
    // the plain name only: a round trip may shorten the model.
    EXPECT_EQ(1033, ZPCDEInterface::GetPLCTypeFromModel("MelsecA2SH-S1"));
    EXPECT_EQ("MelsecA2SH", std::string(ZPCDEInterface::GetModelFromPLCType(1033)));
    // An unknown name gives 0 and an unknown number an empty name; neither lookup has another way
    // to signal a miss.
    EXPECT_EQ(0, ZPCDEInterface::GetPLCTypeFromModel("Unknown"));
    EXPECT_TRUE(ZPCDEInterface::GetModelFromPLCType(4711).IsEmpty());
    EXPECT_EQ(56, ZPCDEInterface::GetTerminalType("VOXK910_600"));
    EXPECT_EQ(1, ZPCDEInterface::GetTerminalType("VOX10"));
    EXPECT_EQ(0, ZPCDEInterface::GetTerminalType("VOX999"));
}

// A notice as the server's tag list gives it.
void ZPCDETagsQueueNotice(ZPCDEInterface& link, const char* device, int32_t address, const char* io, int32_t datatype)
{
    // The tag is handed over as a bare pointer and not deleted here: once it is in the list, it
    // belongs to the link's notice handling.
    auto* tag = new CMXCTag;
    tag->m_lChangeType = MXC_TAG_ADD;
    tag->m_strDevice = device;
    tag->m_lIOAddr = address;
    tag->m_strIO = io;
    tag->m_lDatatype = datatype;
    tag->m_lTagID = 77;
    tag->m_strMXCName = "Pump1";
    // The notice list is changed only while the link's lock is held, as the link's own queue would
    // be by another thread; Enter and Leave must stay paired around the insertion.
    link.EnterLock("test");
    link.m_listTagNotify.AddTail(tag);
    link.LeaveLock("test");
}

TEST(ZPCDETags, ANoticeComesInTheDriversNumberBase)
{
    struct Case {
        // Null leaves the link without a driver, which selects base 16.
        const char* protocol; // the test driver's, or none
        const char* device;
        int32_t address;
        // The address text the notice carries. Its number is not what is shown; only a bit suffix
        // can be taken over from it.
        const char* stored;
        int32_t datatype;
        const char* shown;
    };
    // The number is written anew from the numeric address: 100 is 6 * 16 + 4, so the hexadecimal
    // protocol shows D64 although the stored text says D100, while the decimal one shows D100.
    // Without a driver 31 is 16 + 15 and becomes M1f, with lower case digits.
    const Case cases[] = {
        {"Test Net", "D", 100, "D100", 2, "D64"},
        {"Test Serial", "D", 100, "D100", 2, "D100"},
        {"Test Serial", "D", 100, "D100.a", 1, "D100.a"},
        {"Test Serial", "D", 100, "D100.A", 2, "D100"}, // only a bit tag keeps its bit
        {nullptr, "M", 31, "M31", 1, "M1f"},
    };
    for (const Case& c : cases) {
        ZPCDEInterface link;
        if (c.protocol) {
            link.m_pDriver = std::make_unique<PLCDriver>(TestDriverPath());
            // The model has to belong to the chosen protocol, hence the second choice on the same
            // name. A failed selection stops the test here, before a wrong number base could
            // confuse the result.
            ASSERT_TRUE(
                link.m_pDriver->SelectPLCModel(c.protocol, std::string(c.protocol) == "Test Net" ? "TN-1" : "TS-1"));
        }
        ZPCDETagsQueueNotice(link, c.device, c.address, c.stored, c.datatype);
        // The status flag announces the waiting notice before anything is fetched. It must be gone
        // again once the only notice has been taken, or a polling caller would keep asking for
        // nothing.
        EXPECT_NE(0, link.MXC_GetStatus() & MXC_STATUS_NOTICES);
        int32_t kind = 0, tagId = 0, datatype = 0;
        CString local, mxc, io, description;
        ASSERT_EQ(1, link.MXC_GetNextNotify(kind, tagId, local, mxc, io, description, datatype));
        EXPECT_EQ(c.shown, std::string(io)) << c.stored;
        EXPECT_EQ(MXC_TAG_ADD, kind);
        EXPECT_EQ(77, tagId);
        EXPECT_EQ("Pump1", std::string(mxc));
        EXPECT_EQ(c.datatype, datatype);
        // The first fetch removed the notice, so a second one returns 0 rather than delivering it
        // twice.
        EXPECT_EQ(0, link.MXC_GetNextNotify(kind, tagId, local, mxc, io, description, datatype));
        EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_NOTICES);
    }
}

// The request at the head of the queue.
const CMXCTag* ZPCDETagsHead(ZPCDEInterface& link)
{
    // GetHead leaves the request in the queue, so the pointer is borrowed: it must not be deleted
    // and must not be used after the link is gone.
    return link.m_listTagRequest.IsEmpty() ? nullptr : static_cast<const CMXCTag*>(link.m_listTagRequest.GetHead());
}

TEST(ZPCDETags, AQueuedRequestSplitsItsAddressInTheDriversBase)
{
    // Updates: no project dialog (an unexpected dialog fails the test).
    struct Case {
        const char* driver; // a driver library, or none (base 16)
        const char* io;
        int32_t datatype;
        const char* device;
        int32_t address;
        // The data type after queueing, which differs from the requested one where the device
        // holds bits.
        int32_t stored;
    };
    // Worked through: X17 in octal is 8 + 7 = 15, sb1f in hexadecimal is 16 + 15 = 31, and D100 is
    // 256 in hexadecimal but 100 with the test driver. For the bit devices X, SB, M and S the
    // requested type 2 is stored as 1; D keeps the type it was given.
    const Case cases[] = {
        {PNF_CPULINK, "X17", 2, "X", 15, 1}, // octal; a bit device
        {nullptr, "sb1f", 2, "SB", 31, 1},   // the number behind "SB"
        {nullptr, "D100", 2, "D", 256, 2},   // without a driver, hexadecimal
        {nullptr, "M10", 2, "M", 16, 1},     // M is a bit device
        {PNF_TESTDRIVER, "D100", 16, "D", 100, 16},
        {PNF_CPULINK, "S5", 2, "S", 5, 1}, // not analog for the driver
    };
    for (const Case& c : cases) {
        ZPCDEInterface link;
        // MXC_Tag has no parameter for the controller, so the request must take the 201 checked
        // below from the link.
        link.m_lPLCID = 201;
        if (c.driver) {
            link.m_pDriver = std::make_unique<PLCDriver>(c.driver);
            // A driver library that does not load ends the test here, not later as an address in
            // the wrong base.
            ASSERT_TRUE(link.m_pDriver->IsValid());
        }
        ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_UPD, 9, "Local", "Name", "Old", c.io, "text", c.datatype)) << c.io;
        const CMXCTag* tag = ZPCDETagsHead(link);
        ASSERT_NE(nullptr, tag);
        EXPECT_EQ(c.device, std::string(tag->m_strDevice)) << c.io;
        EXPECT_EQ(c.address, tag->m_lIOAddr) << c.io;
        EXPECT_EQ(c.stored, tag->m_lDatatype) << c.io;
        EXPECT_EQ(201, tag->m_lPLCID);
        EXPECT_EQ(9, tag->m_lTagID);
        EXPECT_EQ("Old", std::string(tag->m_strOldMXCName));
        EXPECT_TRUE(tag->m_listProjects.IsEmpty());
    }

    // Without a digit of the base nothing is queued, and the user hears why.
    ZPCDEInterface link;
    // "DX" has no hexadecimal digit after its device. In "SB" the B could be read as a digit, but
    // it belongs to the device name, which leaves no number. The empty text has neither part.
    for (const char* io : {"DX", "SB", ""})
        EXPECT_EQ(0, link.MXC_Tag(MXC_TAG_UPD, 0, "L", "Name", "", io, "", 2)) << io;
    EXPECT_TRUE(link.m_listTagRequest.IsEmpty());
    // One error for each of the three refused addresses, none swallowed or reported twice.
    EXPECT_EQ(3u, ZPCDETagsErrors(link).size());
}

// Enumeration passes from prepared bytes: the first call asks for the
// sizes, the second fills the buffers.
struct ZPCDETagsDelivery {
    // Node headers back to back, each CDE_NODE_HEADER_SIZE bytes.
    std::vector<unsigned char> headers;
    // For each node a four-byte length followed by its bytes, in the order of the headers.
    std::vector<unsigned char> data;

    // Appends one node to both streams. The stated length is separate from the block's real size,
    // so that a test can make the two disagree.
    void Node(int32_t id, int32_t classId, const std::string& name, const std::vector<unsigned char>& block,
              int32_t statedLength)
    {
        // An offset and not a pointer is kept, because resize may move the vector's storage. The
        // bytes it adds are zero, so header fields not written below stay zero.
        const size_t at = headers.size();
        headers.resize(at + CDE_NODE_HEADER_SIZE);
        CDEWriteText(headers.data() + at, kCDENodeName, kCDENodeNameSize, name);
        CDEWriteInt32(headers.data() + at + kCDENodeId, id);
        CDEWriteInt32(headers.data() + at + kCDENodeClass, classId);
        const size_t d = data.size();
        data.resize(d + 4);
        CDEWriteInt32(data.data() + d, statedLength);
        data.insert(data.end(), block.begin(), block.end());
    }
    tCDEErrCode Call(int type, tBufferFetch* h, tBufferFetch* d)
    {
        // Closing is answered before h and d are touched, so it works whatever is passed for them.
        if (type == CDE_CLOSE_ENUMERATION)
            return CDE_OK;
        // Both sizes are reported on each pass, also on the one that fills the buffers.
        h->lNeeded = int32_t(headers.size());
        d->lNeeded = int32_t(data.size());
        if (!h->pBuffer)
            return CDE_MORE_DATA;
        // Never copies more than the caller's buffer takes, even if it is smaller than the size
        // reported before.
        std::memcpy(h->pBuffer, headers.data(), std::min<size_t>(headers.size(), size_t(h->lBufferSize)));
        std::memcpy(d->pBuffer, data.data(), std::min<size_t>(data.size(), size_t(d->lBufferSize)));
        return CDE_OK;
    }
};

TEST(ZPCDETags, AnEnumerationStaysInsideItsBuffers)
{
    ZPCDEInterface link;
    CMXCNodeMap map;
    // All runs share the one map. Its content is checked after the good run only; the failing runs
    // are judged by their return code.
    auto run = [&](ZPCDETagsDelivery& delivery) {
        return link.Enumerate([&](int type, tBufferFetch* h, tBufferFetch* d) { return delivery.Call(type, h, d); },
                              map);
    };
    // Headers without the closing zero entry: the walk ends with the buffer.
    // Nodes come in ascending id order.
    ZPCDETagsDelivery full;
    full.Node(9, 500, "B", {1, 2, 3}, 3);
    full.Node(4, 500, "A", {}, 0);
    ASSERT_EQ(CDE_OK, run(full));
    ASSERT_EQ(2u, map.size());
    // Node 9 was delivered first, yet 4 leads the map, and its empty block was accepted as a valid
    // node.
    EXPECT_EQ(4, map.begin()->first);
    EXPECT_EQ("B", std::string(map.rbegin()->second->GetName()));
    // The three bytes of the block alone; the four bytes of the length in front are not part of
    // the data.
    EXPECT_EQ(3u, map.rbegin()->second->GetData().size());

    // A block that states more bytes than the buffer holds, or a header
    // without a block, ends the enumeration with 40.
    ZPCDETagsDelivery longBlock;
    longBlock.Node(5, 500, "A", {1, 2}, 2000);
    EXPECT_EQ(CDE_FAILURE, run(longBlock));
    ZPCDETagsDelivery negative;
    // A negative length needs a check of its own: it passes a plain "not more than what is left"
    // comparison, and adding -4 would move the walk back onto the length field just read.
    negative.Node(5, 500, "A", {1, 2}, -4);
    EXPECT_EQ(CDE_FAILURE, run(negative));
    ZPCDETagsDelivery missing;
    missing.Node(5, 500, "A", {}, 0);
    // The fill value must not be zero, since a zero header would count as the closing entry and
    // end the walk normally. This one looks like a second node, but the data ends after the first
    // node's length.
    missing.headers.resize(missing.headers.size() + CDE_NODE_HEADER_SIZE, 0xAB);
    EXPECT_EQ(CDE_FAILURE, run(missing));
}

TEST(ZPCDETags, AServerListStaysInsideItsBufferAndCounts)
{
    // Two entries; the second states more databases than the buffer holds.
    std::vector<unsigned char> buffer(size_t(2 * CDE_SERVER_NAMES_AT + 2 * CDE_SERVER_TEXT_SIZE), 0);
    CDEWriteText(buffer.data(), 0, CDE_SERVER_TEXT_SIZE, "host");
    CDEWriteText(buffer.data(), CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE, "local");
    CDEWriteText(buffer.data(), 2 * CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE, "tags");
    CDEWriteInt32(buffer.data() + CDE_SERVER_COUNT_AT, 2);
    CDEWriteText(buffer.data(), CDE_SERVER_NAMES_AT, CDE_SERVER_TEXT_SIZE, "tags");
    CDEWriteText(buffer.data(), CDE_SERVER_NAMES_AT + CDE_SERVER_TEXT_SIZE, CDE_SERVER_TEXT_SIZE, "line2");
    // The first entry uses up both name places the buffer was sized for. What remains is exactly
    // CDE_SERVER_NAMES_AT bytes: the second entry's fixed part fits, but not one of the five names
    // it states.
    unsigned char* second = buffer.data() + CDE_SERVER_NAMES_AT + 2 * CDE_SERVER_TEXT_SIZE;
    CDEWriteText(second, 0, CDE_SERVER_TEXT_SIZE, "other");
    CDEWriteInt32(second + CDE_SERVER_COUNT_AT, 5);
    CMXCServerList list;
    ZPCDEInterface::ReadServerEntries(buffer.data(), buffer.size(), list);
    // The incomplete second entry is dropped as a whole, and the good one before it is kept.
    ASSERT_EQ(1, list.GetCount());
    auto* server = static_cast<CMXCServer*>(list.GetHead());
    EXPECT_EQ("host", std::string(server->GetName()));
    EXPECT_EQ("tags", std::string(server->GetActiveDatabase()));
    ASSERT_EQ(2u, server->m_databases.size());
    EXPECT_EQ("tags", std::string(server->m_databases[0]));
    EXPECT_EQ("line2", std::string(server->m_databases[1]));
    // The list holds bare pointers, so the caller deletes the entry before emptying the list. The
    // list must be empty for the second reading, which has to add nothing to it.
    delete server;
    list.RemoveAll();

    // A count beyond the buffer ends the walk before the entry.
    CDEWriteInt32(buffer.data() + CDE_SERVER_COUNT_AT, 1000);
    ZPCDEInterface::ReadServerEntries(buffer.data(), buffer.size(), list);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
