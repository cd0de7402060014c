#pragma once
// Reading and administering a tag store through the client calls: the
// two-pass reading of nodes, and the nodes an administrator adds at the
// database level (controllers, designer projects with their controller
// link, global tags, alarm tags). Tests and the store's command-line
// program use them.

#include "xchlink/CDEInterface.h"
#include "xchlink/MXCRecords.h"

#include <functional>
#include <string>
#include <vector>

// An enumeration in its passes (sizes, buffers, closing call).
tCDEErrCode CDEReadNodes(const std::function<tCDEErrCode(int type, tBufferFetch*, tBufferFetch*)>& call,
                         std::vector<CMXCNode>& nodes);
tCDEErrCode CDENodesWhere(CCDEinterface& link, const std::string& condition, std::vector<CMXCNode>& nodes);
// The root of the designer data; 0 when the store has none.
int32_t CDERootNode(CCDEinterface& link);
// One node below the parent, with its data block; an empty name, one with a
// zero byte and one longer than CDE_NAME_LIMIT are refused (1011), each
// refusal with its reason in the link's error text. Controllers, global tags of a
// controller and tags of a project are unique by name: a second one is
// refused (1010).
tCDEErrCode CDEAddNode(CCDEinterface& link, long parent, const std::string& name, int level, int32_t classId,
                       const std::string& data, int32_t* id);

// A controller (class 200 to 449) below the root.
tCDEErrCode CDEAddController(CCDEinterface& link, const std::string& name, int32_t classId, int32_t* id);
// A designer project and its link to one controller.
tCDEErrCode CDEAddProject(CCDEinterface& link, const std::string& name, const std::string& path, int32_t controllerId,
                          int32_t* project, int32_t* controllerLink);

struct CDEGlobalTag {
    std::string name;
    int32_t controllerId = 0;
    int16_t typeCode = 30;
    std::string device;
    int32_t address = 0;
    int16_t bit = -1;
    int16_t sizeCode = 2;
    std::string description;
};
tCDEErrCode CDEAddGlobalTag(CCDEinterface& link, const CDEGlobalTag& tag, int32_t* id);
// A controller programming tool's alarm tag standing for a global tag: the
// global tag's id, the alarm text and the data type code (160 for the alarm
// tags the alarm synchronisation uses).
tCDEErrCode CDEAddAlarmTag(CCDEinterface& link, const std::string& name, int32_t tagId, int16_t typeCode,
                           const std::string& text, int32_t* id);
