// pnf-tagstore: administers a tag store of the tag-server link from the
// command line: lists nodes and adds controllers, designer projects,
// global tags and alarm tags at the database level.
//
//   pnf-tagstore [--server HOST[:PORT]] [--database NAME] [--user NAME]
//                [--password-stdin] COMMAND ARGUMENTS...
//
// A tag given designer project ids goes into those projects as well, the
// way the designer adds one. Names are unique as the designer's are: a
// second controller of a name, or a second tag of a name for a controller,
// is refused, and so is an empty name, one longer than the server's
// records hold (69 bytes) and one with a zero byte, each with its reason.
// "duplicates" lists what an older store held twice before its names were
// made unique (both nodes are kept; the later one is listed); on an older
// store that the user may not bring up to date, what it holds twice now.
//
// "add-designer ACCOUNT" lets a server account change a server store: the
// store's maker gave the group role <database>_designers the rights the
// link needs, and the owner of the store's tables runs it to make the
// account a member (or, where there is no such role, to give the account
// the rights itself). An account that may not change the store is refused
// at its login, with the command that lets it in.
//
// The password of a server store is read from the first line of standard
// input (--password-stdin), never from the command line.

#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

class TagStoreToolLink : public CCDEinterface {
public:
    ~TagStoreToolLink() override { StopChangeNotices(); }
    int OnChangeNotify(const tCDEChange*) override { return 0; }
    int OnAsyncComplete(long, tCDEErrCode) override { return 0; }
};

int TagStoreToolUsage()
{
    std::cerr << "usage: pnf-tagstore [--server HOST[:PORT]] [--database NAME] [--user NAME] [--password-stdin]\n"
                 "                    COMMAND ARGUMENTS...\n"
                 "commands:\n"
                 "  list CONDITION                          (Parent=<id> or CLASSID = <class>)\n"
                 "  controller NAME [CLASS]                 (class 200 to 449, default 200)\n"
                 "  project NAME CONTROLLER-ID [PATH]\n"
                 "  tag NAME CONTROLLER-ID DEVICE ADDRESS TYPE-CODE [DESCRIPTION [PROJECT-ID...]]\n"
                 "  alarm NAME TAG-ID TYPE-CODE [TEXT]         (type code 160: a synchronised alarm)\n"
                 "  duplicates                              (nodes named as an older node: node, older node)\n"
                 "  add-designer ACCOUNT                    (a server account that may change the store)\n";
    return 2;
}

int TagStoreToolFailed(TagStoreToolLink& link, tCDEErrCode code)
{
    const std::string text = link.LastErrorText();
    std::cerr << "pnf-tagstore: failed with code " << code << (text.empty() ? "" : ": ") << text << "\n";
    // A login refused for want of rights: what lets the account in.
    if (code == CDE_NO_STORE_RIGHTS)
        for (const std::string& line : link.StoreNotice())
            std::cerr << "pnf-tagstore: " << line << "\n";
    return 1;
}

bool TagStoreToolNumber(const std::string& text, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0;
}

// Adds the tag as the designer does: a global tag of its controller and a
// tag of each project; the global tag's id.
tCDEErrCode TagStoreToolAddToProjects(TagStoreToolLink& link, const CDEGlobalTag& tag, std::vector<int32_t> projects,
                                      int32_t* id)
{
    // The record's name field would cut a long name: it is refused first.
    if (const tCDEErrCode refused = link.CheckName(tag.name))
        return refused;
    std::vector<unsigned char> records(2 * CDE_TAG_RECORD_SIZE, 0);
    unsigned char* r = records.data();
    CDEWriteText(r, kCDETagName, 70, tag.name);
    CDEWriteInt32(r + kCDETagControllerId, tag.controllerId);
    CDEWriteInt16(r + kCDETagTypeCode, tag.typeCode);
    CDEWriteText(r, kCDETagDevice, 8, tag.device);
    CDEWriteInt32(r + kCDETagAddress, tag.address);
    CDEWriteInt16(r + kCDETagBit, tag.bit);
    CDEWriteInt16(r + kCDETagSizeCode, tag.sizeCode);
    CDEWriteInt16(r + kCDETagOne, 1);
    CDEWriteText(r, kCDETagDescription, 268, tag.description);
    projects.push_back(0);
    tCDEErrCode result = link.AddCDEtags(CDE_SYNCHRONOUS, nullptr, r, projects.data(), nullptr, nullptr);
    if (result == CDE_OK)
        result = link.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, r, nullptr, 20);
    *id = CDEReadInt32(r + kCDETagId);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::string server = "localhost";
    std::string database;
    std::string user = "admin";
    std::string password;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--server" || arg == "--database" || arg == "--user") && i + 1 < argc)
            (arg == "--server" ? server : arg == "--database" ? database : user) = argv[++i];
        else if (arg == "--password-stdin")
            std::getline(std::cin, password);
        else if (arg.rfind("--", 0) == 0)
            return TagStoreToolUsage();
        else
            args.push_back(arg);
    }
    if (args.empty())
        return TagStoreToolUsage();

    TagStoreToolLink link;
    link.SetDatabaseName(database.c_str());
    tCDEErrCode result =
        link.OpenConnection(CDE_SYNCHRONOUS, nullptr, server.c_str(), CDE_PACKAGE_DATABASE, "admin", CDE_PROTOCOL);
    if (result == CDE_OK)
        result = link.Login(CDE_SYNCHRONOUS, nullptr, user.c_str(), password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    if (result != CDE_OK)
        return TagStoreToolFailed(link, result);
    for (const std::string& line : link.StoreNotice())
        std::cerr << "pnf-tagstore: " << line << "\n";

    const std::string& command = args[0];
    long a = 0;
    long b = 0;
    long c = 0;
    int32_t id = 0;
    if (command == "list" && args.size() == 2) {
        std::vector<CMXCNode> nodes;
        result = CDENodesWhere(link, args[1], nodes);
        for (const CMXCNode& node : nodes)
            std::printf("%d\t%d\t%d\t%s%s\n", int(node.GetID()), int(node.GetClassID()), int(node.GetLevel()),
                        node.GetName().c_str(), node.IsDeleted() ? "\t(deleted)" : "");
    } else if (command == "duplicates" && args.size() == 1) {
        std::vector<std::pair<int32_t, int32_t>> pairs;
        result = link.NamedTwice(pairs);
        for (const auto& [node, original] : pairs)
            std::printf("%d\t%d\n", int(node), int(original));
    } else if (command == "add-designer" && args.size() == 2) {
        result = link.AddDesigner(args[1]);
    } else if (command == "controller" && (args.size() == 2 || args.size() == 3)) {
        if (args.size() == 3 && !TagStoreToolNumber(args[2], &a))
            return TagStoreToolUsage();
        result = CDEAddController(link, args[1], args.size() == 3 ? int32_t(a) : 200, &id);
    } else if (command == "project" && (args.size() == 3 || args.size() == 4) && TagStoreToolNumber(args[2], &a)) {
        int32_t controllerLink = 0;
        result = CDEAddProject(link, args[1], args.size() == 4 ? args[3] : "", int32_t(a), &id, &controllerLink);
    } else if (command == "tag" && args.size() >= 6 && TagStoreToolNumber(args[2], &a) &&
               TagStoreToolNumber(args[4], &b) && TagStoreToolNumber(args[5], &c)) {
        CDEGlobalTag tag;
        tag.name = args[1];
        tag.controllerId = int32_t(a);
        tag.device = args[3];
        tag.address = int32_t(b);
        tag.typeCode = int16_t(c);
        tag.description = args.size() >= 7 ? args[6] : "";
        std::vector<int32_t> projects;
        for (size_t i = 7; i < args.size(); ++i) {
            long project = 0;
            if (!TagStoreToolNumber(args[i], &project) || project <= 0)
                return TagStoreToolUsage();
            projects.push_back(int32_t(project));
        }
        result =
            projects.empty() ? CDEAddGlobalTag(link, tag, &id) : TagStoreToolAddToProjects(link, tag, projects, &id);
    } else if (command == "alarm" && (args.size() == 4 || args.size() == 5) && TagStoreToolNumber(args[2], &a) &&
               TagStoreToolNumber(args[3], &b)) {
        result = CDEAddAlarmTag(link, args[1], int32_t(a), int16_t(b), args.size() == 5 ? args[4] : "", &id);
    } else {
        return TagStoreToolUsage();
    }
    if (result != CDE_OK)
        return TagStoreToolFailed(link, result);
    if (id)
        std::printf("%d\n", int(id));
    return 0;
}
