/*
 * Wraps the link's byte-level calls for reading nodes and adding them. CDEReadNodes drives an
 * enumeration through its passes, CDENodesWhere runs it for a condition, and CDERootNode uses that
 * to find the parent of what is added at level 1. The adding functions lay out a data block at
 * fixed places and hand it to CDEAddNode, which frames it with a header for link.AddNodes. No
 * state is kept here: the link must be open and logged in, and the reason for a failure stays in
 * its error text.
 */
#include "xchlink/CDEAdmin.h"

#include "xchlink/CDEBytes.h"

#include <cstring>

namespace {

// Data blocks of the nodes an administrator adds.
constexpr int kCDEAdminProjectBlock = 580;
constexpr int kCDEAdminProjectHost = 256;
constexpr int kCDEAdminProjectPath = 318;
constexpr int kCDEAdminAlarmTagId = 76;
constexpr int kCDEAdminAlarmText = 280;
constexpr int kCDEAdminAlarmTypeCode = 606;
constexpr int kCDEAdminAlarmBlock = 608;
constexpr int32_t kCDEAdminAlarmClass = 20000;

unsigned char* CDEAdminBytes(std::string& block) { return reinterpret_cast<unsigned char*>(block.data()); }

} // namespace

tCDEErrCode CDEReadNodes(const std::function<tCDEErrCode(int, tBufferFetch*, tBufferFetch*)>& call,
                         std::vector<CMXCNode>& nodes)
{
    tBufferFetch headers;
    tBufferFetch data;
    // Without buffers the call tells the sizes and answers CDE_MORE_DATA. CDE_OK here means that
    // nothing matched; the link then holds no delivery, so no closing call is owed.
    tCDEErrCode result = call(CDE_SYNCHRONOUS, &headers, &data);
    if (result != CDE_MORE_DATA)
        return result;
    if (headers.lNeeded <= 0 || data.lNeeded <= 0)
        return CDE_OK;
    std::vector<unsigned char> headerBuffer(size_t(headers.lNeeded));
    std::vector<unsigned char> dataBuffer(size_t(data.lNeeded));
    headers = {0, headerBuffer.data(), headers.lNeeded, 0, 0};
    data = {0, dataBuffer.data(), data.lNeeded, 0, 0};
    do {
        result = call(CDE_SYNCHRONOUS, &headers, &data);
        if (result != CDE_OK && result != CDE_MORE_DATA)
            break;
        const unsigned char* block = dataBuffer.data();
        const unsigned char* blockEnd = block + dataBuffer.size();
        // Headers and blocks run in step: header n belongs to the n-th length-prefixed block. The
        // walk ends at the all-zero header; its first four bytes tell it, because a header starts
        // with the node's name.
        for (const unsigned char* h = headerBuffer.data();
             h + CDE_NODE_HEADER_SIZE <= headerBuffer.data() + headerBuffer.size() && CDEReadInt32(h) != 0;
             h += CDE_NODE_HEADER_SIZE) {
            if (block + 4 > blockEnd)
                break;
            const int32_t length = CDEReadInt32(block);
            if (length < 0 || block + 4 + length > blockEnd)
                break;
            nodes.emplace_back(h, 0, block + 4, length);
            block += 4 + length;
        }
    } while (result == CDE_MORE_DATA);
    // Made after a failed pass too, since it frees the delivery the link holds. The pass's own
    // error is returned; the closing result counts only after a good read.
    const tCDEErrCode closing = call(CDE_CLOSE_ENUMERATION, &headers, &data);
    return result != CDE_OK ? result : closing;
}

tCDEErrCode CDENodesWhere(CCDEinterface& link, const std::string& condition, std::vector<CMXCNode>& nodes)
{
    return CDEReadNodes([&](int type, tBufferFetch* h,
                            tBufferFetch* d) { return link.EnumerateSQLNodes(type, nullptr, condition.c_str(), h, d); },
                        nodes);
}

int32_t CDERootNode(CCDEinterface& link)
{
    std::vector<CMXCNode> nodes;
    if (CDENodesWhere(link, "Parent=-1", nodes) != CDE_OK)
        return 0;
    for (const CMXCNode& node : nodes)
        if (node.GetClassID() == CDE_CLASS_ROOT)
            return node.GetID();
    return 0;
}

tCDEErrCode CDEAddNode(CCDEinterface& link, long parent, const std::string& name, int level, int32_t classId,
                       const std::string& data, int32_t* id)
{
    if (id)
        *id = 0;
    // Checked before the header is written: CDEWriteText would cut a long name to 69 bytes, and
    // the node would be made under the shorter one.
    if (const tCDEErrCode refused = link.CheckName(name))
        return refused;
    // The second header stays zero and is the end mark that AddNodes walks to.
    unsigned char headers[2 * CDE_NODE_HEADER_SIZE] = {};
    CDEWriteText(headers, kCDENodeName, kCDENodeNameSize, name);
    CDEWriteInt16(headers + kCDENodeLevel, int16_t(level));
    CDEWriteInt32(headers + kCDENodeClass, classId);
    // Length first, then the bytes: the 6-byte block of a controller link becomes 10 bytes that
    // begin with the number 6.
    std::vector<unsigned char> block(4 + data.size());
    CDEWriteInt32(block.data(), int32_t(data.size()));
    std::memcpy(block.data() + 4, data.data(), data.size());
    int32_t made = 0;
    const tCDEErrCode result = link.AddNodes(CDE_SYNCHRONOUS, nullptr, parent, headers, block.data(), &made);
    if (id)
        *id = result == CDE_OK ? made : 0;
    return result;
}

tCDEErrCode CDEAddController(CCDEinterface& link, const std::string& name, int32_t classId, int32_t* id)
{
    if (classId < 200 || classId > 449)
        return link.Refuse(CDE_FAILURE, "A controller's class is 200 to 449, not " + std::to_string(classId));
    return CDEAddNode(link, CDERootNode(link), name, 1, classId, std::string(), id);
}

tCDEErrCode CDEAddProject(CCDEinterface& link, const std::string& name, const std::string& path, int32_t controllerId,
                          int32_t* project, int32_t* controllerLink)
{
    std::string block(size_t(kCDEAdminProjectBlock), '\0');
    CDEWriteText(CDEAdminBytes(block), 0, kCDEAdminProjectHost, name);
    CDEWriteText(CDEAdminBytes(block), kCDEAdminProjectHost, kCDEAdminProjectPath - kCDEAdminProjectHost, "127.0.0.1");
    CDEWriteText(CDEAdminBytes(block), kCDEAdminProjectPath, 256, path);
    tCDEErrCode result = CDEAddNode(link, CDERootNode(link), name, 1, CDE_CLASS_PROJECT, block, project);
    if (result != CDE_OK)
        return result;
    // The controller id sits at byte 2, where ControllerLinks looks for it in a block of at least
    // 6 bytes.
    std::string linkBlock(6, '\0');
    CDEWriteInt32(CDEAdminBytes(linkBlock) + 2, controllerId);
    // The new project's id is the parent here, so project must not be null; controllerLink may be.
    return CDEAddNode(link, *project, "PLC connection", 2, CDE_CLASS_CONTROLLER_LINK, linkBlock, controllerLink);
}

tCDEErrCode CDEAddGlobalTag(CCDEinterface& link, const CDEGlobalTag& tag, int32_t* id)
{
    std::string block(size_t(kCDEGlobalTagSize), '\0');
    unsigned char* g = CDEAdminBytes(block);
    CDEWriteText(g, kCDEGlobalTagName, kCDEGlobalTagDescription, tag.name);
    CDEWriteText(g, kCDEGlobalTagDescription, kCDEGlobalTagControllerId - kCDEGlobalTagDescription, tag.description);
    // Global tags hang below the root, not below their controller, so this field is what ties the
    // tag to it.
    CDEWriteInt32(g + kCDEGlobalTagControllerId, tag.controllerId);
    CDEWriteInt16(g + kCDEGlobalTagTypeCode, tag.typeCode);
    CDEWriteText(g, kCDEGlobalTagDevice, 8, tag.device);
    CDEWriteInt32(g + kCDEGlobalTagAddress, tag.address);
    CDEWriteInt16(g + kCDEGlobalTagBit, tag.bit);
    CDEWriteInt16(g + kCDEGlobalTagSizeCode, tag.sizeCode);
    return CDEAddNode(link, CDERootNode(link), tag.name, 1, CDE_CLASS_GLOBAL_TAG, block, id);
}

tCDEErrCode CDEAddAlarmTag(CCDEinterface& link, const std::string& name, int32_t tagId, int16_t typeCode,
                           const std::string& text, int32_t* id)
{
    std::string block(size_t(kCDEAdminAlarmBlock), '\0');
    CDEWriteInt32(CDEAdminBytes(block) + kCDEAdminAlarmTagId, tagId);
    // The text field runs from 280 up to the type code at 606: 326 bytes, so at most 325 of text
    // and the zero.
    CDEWriteText(CDEAdminBytes(block), kCDEAdminAlarmText, kCDEAdminAlarmTypeCode - kCDEAdminAlarmText, text);
    CDEWriteInt16(CDEAdminBytes(block) + kCDEAdminAlarmTypeCode, typeCode);
    return CDEAddNode(link, CDERootNode(link), name, 1, kCDEAdminAlarmClass, block, id);
}
