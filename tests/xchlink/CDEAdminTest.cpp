/*
 * Builds a small tag database in a scratch folder and reads it back, first through the CDEAdd
 * functions over a connected link, then through the command line tool. Each step hands its id to
 * the next: the controller's id goes into the global tag, and the global tag's id into the alarm
 * tag, so the order of the calls matters. The first test checks the stored bytes of the nodes, the
 * second the tool's output and exit status.
 */
#include "xchlink/CDEAdmin.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The tool's output and exit status.
std::pair<std::string, int> CDEAdminRunTool(const std::string& arguments) { return RunTagStoreCommand(arguments); }

TEST(CDEAdmin, ControllersGlobalAndAlarmTagsAreAddedBelowTheRoot)
{
    ScratchFolder scratch("cdeadmin");
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    TagServerClient link;
    ASSERT_EQ(CDE_OK, link.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
    int32_t controller = 0;
    ASSERT_EQ(CDE_OK, CDEAddController(link, "FX3U line", 210, &controller));
    // Type 500 is refused. The count of three nodes further down also shows that the refused call
    // left nothing below the root.
    EXPECT_EQ(CDE_FAILURE, CDEAddController(link, "no controller", 500, nullptr));
    CDEGlobalTag tag;
    tag.name = "PUMP";
    tag.controllerId = controller;
    tag.device = "D";
    tag.address = 100;
    tag.typeCode = 40;
    int32_t global = 0;
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(link, tag, &global));
    int32_t alarm = 0;
    ASSERT_EQ(CDE_OK, CDEAddAlarmTag(link, "PUMP alarm", global, 160, "Pumps-overload", &alarm));

    std::vector<CMXCNode> nodes;
    // The alarm tag is a child of the root too, not of the tag it watches. The indexes below rely
    // on the nodes coming back in the order they were added.
    ASSERT_EQ(CDE_OK, CDENodesWhere(link, "Parent=" + std::to_string(CDERootNode(link)), nodes));
    ASSERT_EQ(3u, nodes.size());
    EXPECT_EQ(210, nodes[0].GetClassID());
    const unsigned char* g = nodes[1].GetData().data();
    EXPECT_EQ(controller, CDEReadInt32(g + kCDEGlobalTagControllerId));
    EXPECT_EQ(40, CDEReadInt16(g + kCDEGlobalTagTypeCode));
    EXPECT_EQ("D", std::string(CDEReadText(g, kCDEGlobalTagDevice, 8)));
    EXPECT_EQ(100, CDEReadInt32(g + kCDEGlobalTagAddress));
    const unsigned char* a = nodes[2].GetData().data();
    // The link to the global tag is an id inside the data. The text's 326 bytes from 280 end at
    // 606, just where the 16-bit number begins.
    EXPECT_EQ(global, CDEReadInt32(a + 76));
    EXPECT_EQ("Pumps-overload", std::string(CDEReadText(a, 280, 326)));
    EXPECT_EQ(160, CDEReadInt16(a + 606));

    // A tag added this way is found by the look-up of the link.
    unsigned char records[2 * CDE_TAG_RECORD_SIZE] = {};
    // One record carries both question and answer: name and controller id go in, and the look-up
    // fills in the tag's id.
    CDEWriteText(records, kCDETagName, 70, "PUMP");
    CDEWriteInt32(records + kCDETagControllerId, controller);
    ASSERT_EQ(CDE_OK, link.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, records, nullptr, 20));
    EXPECT_EQ(global, CDEReadInt32(records + kCDETagId));
}

TEST(CDEAdmin, TheToolAddsAndListsNodes)
{
    ScratchFolder scratch("cdeadmintool");
    LocalTagServer(scratch.Path("data"));
    const auto [id, added] = CDEAdminRunTool("controller Q06 220");
    ASSERT_EQ(0, added) << id;
    const auto [listing, listed] = CDEAdminRunTool("list 'CLASSID = 220'");
    ASSERT_EQ(0, listed) << listing;
    // std::stoi reads the leading digits and stops at the tab or line end, but throws if there are
    // none, so the exit status is asserted first.
    EXPECT_EQ(std::stoi(id), std::stoi(listing));
    EXPECT_NE(std::string::npos, listing.find("\t220\t1\tQ06\n"));

    // A tag given a project goes into it as the designer's would.
    const std::string controller = std::to_string(std::stoi(id));
    const auto [project, made] = CDEAdminRunTool("project Line " + controller);
    ASSERT_EQ(0, made) << project;
    const auto [tag, tagged] =
        CDEAdminRunTool("tag Pump1 " + controller + " D 100 30 'from the tool' " + std::to_string(std::stoi(project)));
    ASSERT_EQ(0, tagged) << tag;
    EXPECT_GT(std::stoi(tag), 0);
    const auto [tags, found] = CDEAdminRunTool("list 'CLASSID = " + std::to_string(CDE_CLASS_PROJECT_TAG) + "'");
    ASSERT_EQ(0, found) << tags;
    EXPECT_NE(std::string::npos, tags.find("Pump1")) << tags;
    // The last argument must be the project's id; its name, "Line", ends with status 2, like the
    // incomplete command below. The empty quotes keep the description's place.
    EXPECT_EQ(2, CDEAdminRunTool("tag Pump2 " + controller + " D 102 30 '' Line").second);

    // A nameless controller is refused, saying why.
    const auto [nameless, unnamed] = CDEAdminRunTool("controller ''");
    EXPECT_EQ(1, unnamed);
    EXPECT_NE(std::string::npos, nameless.find("code 1011: The name is empty")) << nameless;

    const auto [usage, wrong] = CDEAdminRunTool("project");
    EXPECT_EQ(2, wrong);
    EXPECT_NE(std::string::npos, usage.find("usage:"));
    // The command is well formed but its filter fails, hence status 1 and not 2.
    const auto [refused, failed] = CDEAdminRunTool("list 'Name = 1'");
    EXPECT_EQ(1, failed);
    EXPECT_NE(std::string::npos, refused.find("code 40")) << refused;
}

} // namespace
