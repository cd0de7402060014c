// The link on a real store: the designer's requests committed by the
// worker, other designers' changes arriving as notices, refusals, audit
// records, and the project and controller lists.
#include "xchlink/ZPCDEInterface.h"

#include "platform/ui/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestDriver.h"
#include "tests/support/WidgetTest.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/DiaMXChangeSelectTagProject.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

namespace {

// Drains the link's error queue: the loop takes texts until TakeNextError answers false, so a
// second call starts from an empty queue. The tests compare the whole vector, which also proves
// that no further error was queued since the last call.
std::vector<std::string> ZPCDECommitErrors(ZPCDEInterface& link)
{
    std::vector<std::string> errors;
    CString text;
    while (link.TakeNextError(text))
        errors.emplace_back(text);
    return errors;
}

// Holds the out-parameters of one MXC_GetNextNotify call in a single place. A later fetch into the
// same object overwrites them, so a test that still needs an id or name uses a separate object.
struct ZPCDECommitNotice {
    int32_t kind = 0;
    int32_t tagId = 0;
    CString local, mxc, io, description;
    int32_t datatype = 0;
};

// The next notice of the kind, skipping others.
bool ZPCDECommitNextNotice(ZPCDEInterface& link, int32_t kind, ZPCDECommitNotice& notice)
{
    // Notices come from the worker thread, so the fetch is repeated until one fits or the time is
    // up. Notices of other kinds met on the way are consumed: a test that wants two kinds has to
    // ask in the order in which they arrive. After a false answer the fields may hold a skipped
    // notice.
    return TagServerEventually([&] {
        while (link.MXC_GetNextNotify(notice.kind, notice.tagId, notice.local, notice.mxc, notice.io,
                                      notice.description, notice.datatype))
            if (notice.kind == kind)
                return true;
        return false;
    });
}

// Counts under the link's lock because the worker thread shares these lists. The lock is gone
// again on return, so the number is good for lists that nothing is changing at that moment.
int ZPCDECommitCount(ZPCDEInterface& link, CMXCTagList& list)
{
    ZPCDELockScope lock(link);
    return list.GetCount();
}

// The parameter names the kind of store a test runs on. The checks read the store through admin, a
// client with its own connection, so they see what was really written and not what the link under
// test remembers.
class ZPCDECommitTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // A short poll keeps the waits for notices brief. The timings are one object shared by the
        // tests of the process, which is why TearDown puts the defaults back.
        GetStoreTimings().pollIntervalMs = 50;
        // "sqlite" gives a store inside this test's scratch folder; other names lead to the shared
        // server. An empty server name means that no store could be had, and the next line then
        // ends the set-up before anything connects to it.
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        // Both projects are made for controller 201, the number that Connect gives to the link as
        // m_lPLCID. With another number there the link would not be working on the controller
        // these projects belong to.
        p1 = admin.MakeProject("P1", 201);
        p2 = admin.MakeProject("P2", 201);
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    // Sets the link up for the project on controller 201 with the test
    // driver (base 10) and waits until the worker has connected it and,
    // unless told not to, has read the store (an empty commit is answered
    // only after the connect's reading).
    void Connect(ZPCDEInterface& link, const TagServerAccount& account, const char* project, bool settle = true)
    {
        // The settings are filled in under one hold of the lock, since the worker reads them from
        // its own thread. Without it the worker could see m_bShouldBeConnected set while the
        // server, account or project still had old values.
        link.EnterLock("test");
        link.m_pDriver = std::make_unique<PLCDriver>(TestDriverPath());
        link.m_strServer = backend.server.c_str();
        link.m_strDatabaseName = backend.database.c_str();
        link.m_strUserName = account.user.c_str();
        link.m_strPassword = account.password.c_str();
        link.m_strZPProject = project;
        link.m_lPLCID = 201;
        link.m_bShouldBeConnected = 1;
        link.LeaveLock("test");
        // The worker sets the status bit, so it has to be polled. A failed ASSERT here leaves this
        // helper and not the calling test, which then goes on with a link that is not connected.
        ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
        // The audit test passes false, because a commit at this point would take up the audit
        // record it queued beforehand, and the test wants to see what the worker does with that
        // record by itself.
        if (settle) {
            ASSERT_TRUE(link.MXC_Commit());
        }
    }
    // The project dialog: the rows as shown, then the rows the user adds
    // with Control held.
    void ExpectProjects(std::vector<std::string> rows, std::vector<int> add, int answer = IDOK)
    {
        // Must be called before the request that opens the dialog. The lambda runs later, when
        // this function has returned, so it takes copies of the two vectors. The cast to a
        // reference throws if a different dialog turns up, so a wrong dialog cannot pass
        // unnoticed.
        dialogs.Expect(IDD_MXC_SELECT_TAG_PROJECT, answer, [rows, add](CDialog& d) {
            auto& list = dynamic_cast<CDiaMXChangeSelectTagProject&>(d).m_listProjects;
            std::vector<std::string> shown;
            for (int row = 0; row < list.GetItemCount(); ++row)
                shown.emplace_back(list.GetItemText(row, 0));
            EXPECT_EQ(rows, shown);
            // The numbers are row positions as shown: with rows P2, P1 the value 0 picks P2.
            // Control adds the row to the selection and so keeps the link's own project, which is
            // already chosen.
            for (int row : add)
                list.ClickRow(row, MK_CONTROL);
        });
    }
    // The project tags below a controller link: name and address.
    std::vector<std::pair<std::string, int32_t>> ProjectTags(int32_t link)
    {
        // Asks the store for the nodes directly below the controller link. Nodes marked as deleted
        // can be among the answers and are left out, so an empty result means that the project has
        // no live tag.
        std::vector<CMXCNode> nodes;
        EXPECT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(link), nodes));
        std::vector<std::pair<std::string, int32_t>> tags;
        for (const CMXCNode& node : nodes)
            if (!node.IsDeleted())
                tags.emplace_back(std::string(node.GetName()),
                                  CDEReadInt32(node.GetData().data() + kCDEProjectTagAddress));
        return tags;
    }
    // The store's global tag of the name on controller 201: its address,
    // -1 when there is none.
    int32_t GlobalTagAddress(const char* name)
    {
        // The call gets no count, so a second record left at zero closes the list. Name and
        // controller id in the first record are the search key, and the answer is written into
        // that same record, from which the address is then read.
        std::vector<unsigned char> records(size_t(2 * CDE_TAG_RECORD_SIZE), 0);
        CDEWriteText(records.data(), kCDETagName, 70, name);
        CDEWriteInt32(records.data() + kCDETagControllerId, 201);
        if (admin.LookUpCdeTags(CDE_SYNCHRONOUS, nullptr, records.data(), nullptr, 20) != CDE_OK)
            return -1;
        return CDEReadInt32(records.data() + kCDETagAddress);
    }

    // Members are destroyed in reverse order: the admin client goes before the scratch folder that
    // holds the sqlite store. Links are locals of the test bodies and are gone even earlier. Keep
    // the folder first.
    ScratchFolder scratch{"zpcdecommit"};
    TagServerBackend backend;
    TagServerClient admin;
    ScriptedDialogs dialogs;
    // first is the project's node, used in the project lists and as a parent for new nodes; second
    // is its controller link, the node below which ProjectTags looks for the tags.
    std::pair<int32_t, int32_t> p1;
    std::pair<int32_t, int32_t> p2;
};

// One link adds a tag to both projects, the other learns of it by a notice, deletes it under the
// id from that notice, and the first is told in turn. The links use different accounts and
// different projects.
TEST_P(ZPCDECommitTest, TwoLinksExchangeAnAddAndADelete)
{
    ZPCDEInterface a;
    ZPCDEInterface b;
    Connect(a, backend.first, "P1");
    Connect(b, backend.second, "P2");

    // Rows in descending order, the link's own project chosen; the user
    // adds the other.
    ExpectProjects({"P2", "P1"}, {0});
    // MXC_Tag queues the request and MXC_Commit has it written. After the id come the local name,
    // the tag name, the old name (empty for an add), the address, the comment and the datatype.
    ASSERT_EQ(1, a.MXC_Tag(MXC_TAG_ADD, 0, "Pump1", "Pump1", "", "D100", "feed pump", 2));
    EXPECT_TRUE(a.MXC_Commit());
    EXPECT_TRUE(ZPCDECommitErrors(a).empty());
    // The store keeps the number of the address apart from its device, so D100 is found as 100.
    // The row added in the dialog puts the tag below P2 as well as P1.
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"Pump1", 100}}), ProjectTags(p1.second));
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"Pump1", 100}}), ProjectTags(p2.second));

    ZPCDECommitNotice added;
    ASSERT_TRUE(ZPCDECommitNextNotice(b, MXC_TAG_ADD, added));
    EXPECT_EQ("Pump1", std::string(added.local));
    EXPECT_EQ("Pump1", std::string(added.mxc));
    EXPECT_EQ("D100", std::string(added.io));
    EXPECT_EQ("feed pump", std::string(added.description));
    EXPECT_EQ(2, added.datatype);
    // The id has to be a real one, since the delete below names the tag by it.
    EXPECT_NE(0, added.tagId);

    // This link belongs to P2, so P2 is the row already chosen and row 1, P1, is the one to add.
    // Without it the delete would leave the tag in P1.
    ExpectProjects({"P2", "P1"}, {1});
    ASSERT_EQ(1, b.MXC_Tag(MXC_TAG_DEL, added.tagId, "Pump1", "Pump1", "", "D100", "", 2));
    EXPECT_TRUE(b.MXC_Commit());
    EXPECT_TRUE(ZPCDECommitErrors(b).empty());
    EXPECT_TRUE(ProjectTags(p1.second).empty());
    EXPECT_TRUE(ProjectTags(p2.second).empty());
    ZPCDECommitNotice deleted;
    ASSERT_TRUE(ZPCDECommitNextNotice(a, MXC_TAG_DEL, deleted));
    EXPECT_EQ("Pump1", std::string(deleted.mxc));
    // One dialog for the add and one for the delete: the notices that passed between the links
    // opened none.
    EXPECT_EQ(2, int(dialogs.Shown().size()));
}

// The stages build on one another: the id in the notice of the first is used for the delete in the
// second, and the third needs a name that the first two have not touched.
TEST_P(ZPCDECommitTest, TheServersRefusalsAndFailuresReachTheDesigner)
{
    // Differs from the request below in address (200 against 100), description and type, so the
    // checks can tell whose data won.
    CDEGlobalTag existing;
    existing.name = "Pump1";
    existing.controllerId = 201;
    existing.typeCode = 40;
    existing.device = "D";
    existing.address = 200;
    existing.sizeCode = 4;
    existing.description = "server";
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, existing, nullptr));
    ZPCDEInterface link;
    Connect(link, backend.first, "P1");

    // A name the server has: added to the project with the server's data.
    ExpectProjects({"P2", "P1"}, {});
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_ADD, 0, "Pump1", "Pump1", "", "D100", "mine", 2));
    // Such a refusal counts as dealt with: the commit succeeds and the reason arrives as an error
    // text. The general failure further down makes the commit answer false instead.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(std::vector<std::string>{"A tag with that name already exist, Adding tag with data from server"},
              ZPCDECommitErrors(link));
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"Pump1", 200}}), ProjectTags(p1.second));
    ZPCDECommitNotice changed;
    // The link that made the request gets the update notice itself. Its designer asked for D100
    // with datatype 2 and has to replace that by the server's D200 with datatype 16.
    ASSERT_TRUE(ZPCDECommitNextNotice(link, MXC_TAG_UPD, changed));
    EXPECT_EQ("D200", std::string(changed.io));
    EXPECT_EQ("server", std::string(changed.description));
    EXPECT_EQ(16, changed.datatype);

    // A delete from a project that lacks the tag.
    ExpectProjects({"P2", "P1"}, {0});
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_DEL, changed.tagId, "Pump1", "Pump1", "", "D200", "", 16));
    // P1 has the tag and P2 does not. The part that can be done is done, as the empty tag list of
    // P1 shows below, and the part that cannot is reported by an error and a notice of its own
    // kind.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(std::vector<std::string>{"Tag was not found in all projects !"}, ZPCDECommitErrors(link));
    ZPCDECommitNotice missing;
    ASSERT_TRUE(ZPCDECommitNextNotice(link, MXC_TAG_DEL_NOT_FOUND, missing));
    EXPECT_EQ("Pump1", std::string(missing.mxc));
    EXPECT_TRUE(ProjectTags(p1.second).empty());

    // A general failure keeps the request, as an audit record at the head.
    link.SetFaults([](const char* call) { return std::string(call) == "AddCDEtags" ? CDE_FAILURE : CDE_OK; });
    ExpectProjects({"P2", "P1"}, {});
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_ADD, 0, "Valve", "Valve", "", "D5", "", 2));
    EXPECT_FALSE(link.MXC_Commit());
    EXPECT_TRUE(link.CheckListForAudits());
    link.EnterLock("test");
    // The request list is shared with the worker, so it is looked at under the lock.
    ASSERT_EQ(1, link.m_listTagRequest.GetCount());
    const CMXCTag* kept = static_cast<const CMXCTag*>(link.m_listTagRequest.GetHead());
    EXPECT_EQ("Valve", std::string(kept->m_strMXCName));
    EXPECT_EQ(1, kept->m_lAudit);
    // The project chosen in the dialog stays with the kept record. That is why the later commit
    // can write the tag without asking again; no further dialog is scripted for it.
    EXPECT_EQ(1, kept->m_listProjects.GetCount());
    link.LeaveLock("test");
    EXPECT_EQ(-1, GlobalTagAddress("Valve"));

    // Let through, the next commit writes it.
    link.SetFaults(nullptr);
    // No new request is made here: what gets written is the kept record, and D5 is then found at
    // address 5. Passing null to SetFaults has lifted the failure.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_FALSE(link.CheckListForAudits());
    EXPECT_EQ(5, GlobalTagAddress("Valve"));
}

// A rename together with a new address, first held up by a lock on the node and then let through.
// It also shows that an update, unlike an add or a delete, opens no project dialog.
TEST_P(ZPCDECommitTest, AnUpdateWritesTheGlobalTagAndALockedOneWaits)
{
    CDEGlobalTag existing;
    existing.name = "Pump1";
    existing.controllerId = 201;
    existing.device = "D";
    existing.address = 100;
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, existing, nullptr));
    ZPCDEInterface link;
    Connect(link, backend.first, "P1");

    // Another holds the node: nothing is written, the request waits.
    link.SetFaults([](const char* call) { return std::string(call) == "LockNodes" ? CDE_NODES_LOCKED : CDE_OK; });
    // The id is 0, so the old name Pump1 is what says which tag to change. It becomes Pump2 and
    // moves from 100 to 300.
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_UPD, 0, "Pump2", "Pump2", "Pump1", "D300", "renamed", 2));
    EXPECT_FALSE(link.MXC_Commit());
    EXPECT_TRUE(link.CheckListForAudits());
    // Both names are checked because half a change would also be wrong: the old tag is still at
    // 100 and the new name is unknown to the store.
    EXPECT_EQ(100, GlobalTagAddress("Pump1"));
    EXPECT_EQ(-1, GlobalTagAddress("Pump2"));

    link.SetFaults(nullptr);
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_FALSE(link.CheckListForAudits());
    // The same record now carries the new name: the old one finds nothing, so no second tag was
    // made beside it.
    EXPECT_EQ(-1, GlobalTagAddress("Pump1"));
    EXPECT_EQ(300, GlobalTagAddress("Pump2"));
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_P(ZPCDECommitTest, TagsWithoutADesignerFormAreNotReported)
{
    // Room for four records though three are filled: the last stays zero and ends the list, as the
    // call below is given no count.
    std::vector<unsigned char> records(size_t(4 * CDE_TAG_RECORD_SIZE), 0);
    const struct {
        const char* name;
        const char* device;
        int16_t code;
    } tags[] = {{"Cnt", "CN", 40}, {"Tmr", "TS", 30}, {"Alm", "D", 160}};
    for (int i = 0; i < 3; ++i) {
        unsigned char* r = records.data() + i * CDE_TAG_RECORD_SIZE;
        CDEWriteText(r, kCDETagName, 70, tags[i].name);
        CDEWriteInt32(r + kCDETagControllerId, 201);
        CDEWriteInt16(r + kCDETagTypeCode, tags[i].code);
        CDEWriteText(r, kCDETagDevice, 8, tags[i].device);
        CDEWriteInt32(r + kCDETagAddress, 7);
        CDEWriteInt16(r + kCDETagBit, -1);
    }
    // The project list ends with 0 in the same way; a list without it would be read past its end.
    const int32_t projects[] = {p1.first, 0};
    ASSERT_EQ(CDE_OK, admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr));

    ZPCDEInterface link;
    Connect(link, backend.first, "P1");
    // The alarm tag was left out: the notice bit says so until a fetch.
    EXPECT_NE(0, link.MXC_GetStatus() & MXC_STATUS_NOTICES);
    ZPCDECommitNotice notice;
    // Fetched directly, without polling: the tags were in the store before the link connected, and
    // Connect returns after the first reading. Of the three, Cnt alone arrives, with its device CN
    // and address 7 written as C7.
    ASSERT_EQ(1, link.MXC_GetNextNotify(notice.kind, notice.tagId, notice.local, notice.mxc, notice.io,
                                        notice.description, notice.datatype));
    EXPECT_EQ("Cnt", std::string(notice.mxc));
    EXPECT_EQ("C7", std::string(notice.io));
    EXPECT_EQ(16, notice.datatype);
    // The second fetch finds nothing, so neither Tmr nor Alm is waiting behind the first notice.
    EXPECT_EQ(0, link.MXC_GetNextNotify(notice.kind, notice.tagId, notice.local, notice.mxc, notice.io,
                                        notice.description, notice.datatype));
    EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_NOTICES);
}

// Two tags are added and both notices fetched. The first is rolled back, the second committed, and
// the store must then still flag the first and no longer the second.
TEST_P(ZPCDECommitTest, ARollbackLeavesTheServersFlagsAndACommitClearsThem)
{
    ZPCDEInterface link;
    // The same account and project as in flagged below, so that the link and the checking client
    // look at the flags of one designer.
    Connect(link, backend.second, "P1");
    auto addTag = [&](const char* name) {
        std::vector<unsigned char> records(size_t(2 * CDE_TAG_RECORD_SIZE), 0);
        CDEWriteText(records.data(), kCDETagName, 70, name);
        CDEWriteInt32(records.data() + kCDETagControllerId, 201);
        CDEWriteText(records.data(), kCDETagDevice, 8, "D");
        CDEWriteInt16(records.data() + kCDETagBit, -1);
        const int32_t projects[] = {p1.first, 0};
        ASSERT_EQ(CDE_OK, admin.AddCDEtags(CDE_SYNCHRONOUS, nullptr, records.data(), projects, nullptr, nullptr));
    };
    // The added tags still flagged for this designer (a connection of its
    // own sees every flag that was not cleared for good).
    auto flagged = [&] {
        // A new client for each look, so nothing remembered by an earlier one affects the answer.
        // EXPECT is used because ASSERT needs a function without a result, and this lambda returns
        // the names.
        TagServerClient same;
        EXPECT_EQ(CDE_OK, same.Connect(backend, backend.second, CDE_PACKAGE_PROJECT, "P1"));
        std::vector<CMXCNode> nodes;
        EXPECT_EQ(CDE_OK, same.Nodes([&](int type, tBufferFetch* h,
                                         tBufferFetch* d) { return same.EnumerateAddedNodes(type, nullptr, h, d); },
                                     nodes));
        std::vector<std::string> names;
        for (const CMXCNode& node : nodes)
            names.emplace_back(node.GetName());
        return names;
    };

    addTag("T1");
    ZPCDECommitNotice notice;
    ASSERT_TRUE(ZPCDECommitNextNotice(link, MXC_TAG_ADD, notice));
    // Fetching a notice moves it to the uncommitted list, where it waits for the designer's commit
    // or rollback.
    EXPECT_EQ(1, ZPCDECommitCount(link, link.m_listUnCommitedTagNotify));
    link.EmptyUncommitedTagNotifyList();
    for (CMXCTagList* list :
         {&link.m_listUnCommitedTagNotify, &link.m_listUnCommitedTagDelete, &link.m_listUnCommitedTagChange})
        EXPECT_EQ(0, ZPCDECommitCount(link, *list));
    // The list was emptied before, so this commit has no notice to confirm and T1 keeps its flag
    // at the store.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(std::vector<std::string>{"T1"}, flagged());

    addTag("T2");
    ASSERT_TRUE(ZPCDECommitNextNotice(link, MXC_TAG_ADD, notice));
    EXPECT_EQ("T2", std::string(notice.mxc));
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(0, ZPCDECommitCount(link, link.m_listUnCommitedTagNotify));
    // The second commit confirms T2 and nothing else: the flag of T1, whose notice was dropped,
    // survives it.
    EXPECT_EQ(std::vector<std::string>{"T1"}, flagged());
}

TEST_P(ZPCDECommitTest, ProjectsAreListedPerControllerAndMadeOnTheStore)
{
    // A second link of P1, to controller 202, and a controller node.
    std::string linkBlock(6, '\0');
    // The controller id takes bytes 2 to 5 of the six-byte block.
    CDEWriteInt32(reinterpret_cast<unsigned char*>(linkBlock.data()) + 2, 202);
    admin.Add(p1.first, "PLC connection", 2, CDE_CLASS_CONTROLLER_LINK, linkBlock);
    ASSERT_EQ(CDE_OK, CDEAddController(admin, "Press line", 300, nullptr));
    ZPCDEInterface link;
    link.EnterLock("test");
    // The model is given with a suffix and is stored for new projects as MelsecA2SH, without the
    // part from the dash on, as the listing after CreateCDEProject shows.
    link.m_strPLCModel = "MelsecA2SH-S1";
    link.LeaveLock("test");
    Connect(link, backend.first, "P1");

    // Writes one row per project and controller as name/controller/model/path. An empty model and
    // path give "P1/201//"; the double slash in the row of Press is the separator followed by the
    // path's own first slash.
    auto projects = [&] {
        std::vector<std::string> rows;
        ZPCDELockScope lock(link);
        for (POSITION pos = link.m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* p = link.m_listProjects.At(pos);
            rows.push_back(std::string(p->GetName()) + "/" + std::to_string(p->GetPLCID()) + "/" +
                           std::string(p->GetPLCModel()) + "/" + std::string(p->GetPath()));
        }
        return rows;
    };
    EXPECT_EQ((std::vector<std::string>{"P1/201//", "P1/202//", "P2/201//"}), projects());
    link.EnterLock("test");
    ASSERT_EQ(1, link.m_listPLCTypes.GetCount());
    EXPECT_EQ("Press line", std::string(static_cast<CMXCPLCType*>(link.m_listPLCTypes.GetHead())->GetName()));
    link.LeaveLock("test");

    ASSERT_EQ(CDE_OK, link.CreateCDEProject("Press", "/work/press", 203, 1));
    CMXCNodeMap nodes;
    {
        ZPCDELockScope lock(link);
        // Creating a project does not by itself bring it into the rows compared here; the list is
        // read anew, under the lock because the worker uses it too. The previous list is kept for
        // the comparison below.
        ASSERT_EQ(1, link.GetCDEProjectList(nodes, 4));
    }
    EXPECT_EQ((std::vector<std::string>{"P1/201//", "P1/202//", "P2/201//", "Press/203/MelsecA2SH//work/press"}),
              projects());
    EXPECT_FALSE(link.CompOldProjlistWithNewProjlist());
    link.EnterLock("test");
    // The head of the old list is P2, the last row of the former listing, so the old list runs the
    // other way round. The comparison has to cope with that: after a reading without changes it
    // answers true.
    EXPECT_EQ("P2", std::string(static_cast<CMXCProject*>(link.m_listOldProjects.GetHead())->GetName()));
    link.LeaveLock("test");
    {
        ZPCDELockScope lock(link);
        ASSERT_EQ(1, link.GetCDEProjectList(nodes, 4));
    }
    EXPECT_TRUE(link.CompOldProjlistWithNewProjlist());

    // A name or path the store would cut is refused with the reason, and
    // nothing is made; a name of the longest length is made whole.
    const std::string fits(CDE_NAME_LIMIT, 'F');
    struct Refused {
        std::string name;
        std::string path;
        std::string reason;
    };
    // Each row is just past a limit: no name at all, 69 characters and one more, and a path of 128
    // where 127 fit. An overlong path is refused with CDE_BAD_NAME too.
    const Refused refused[] = {
        {"", "", "The name is empty; a node, tag, project or controller needs one"},
        {fits + "G", "/p", "The name " + fits + "G is 70 bytes long; a name holds at most 69"},
        {"Long", std::string(128, 'p'), "The project path is 128 characters long; a path holds at most 127"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(CDE_BAD_NAME, link.CreateCDEProject(r.name.c_str(), r.path.c_str(), 203, 1)) << r.reason;
        EXPECT_EQ(std::vector<std::string>{r.reason}, ZPCDECommitErrors(link));
    }
    ASSERT_EQ(CDE_OK, link.CreateCDEProject(fits.c_str(), std::string(127, 'p').c_str(), 203, 1));
    {
        ZPCDELockScope lock(link);
        ASSERT_EQ(1, link.GetCDEProjectList(nodes, 4));
    }
    // Five rows in total: the three refused projects left nothing behind, and the longest name and
    // path came back uncut.
    EXPECT_EQ((std::vector<std::string>{"P1/201//", "P1/202//", "P2/201//", "Press/203/MelsecA2SH//work/press",
                                        fits + "/203/MelsecA2SH/" + std::string(127, 'p')}),
              projects());
}

INSTANTIATE_TEST_SUITE_P(Stores, ZPCDECommitTest, ::testing::Values("sqlite", "postgres"), TagServerName);

// A fixture of its own, so that its test can be instantiated for fewer stores than the others.
class ZPCDECommitAudits : public ZPCDECommitTest {};

TEST_P(ZPCDECommitAudits, AuditRecordsAreCommittedAfterAConnectOrShown)
{
    CDEGlobalTag existing;
    existing.name = "Pump1";
    existing.controllerId = 201;
    existing.device = "D";
    existing.address = 100;
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, existing, nullptr));
    ZPCDEInterface link;
    Connect(link, backend.first, "P1");
    link.PutShouldBeConnected(0);
    ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) == 0; }));
    // Made while offline. An update is used because it needs no project dialog.
    ASSERT_EQ(1, link.MXC_Tag(MXC_TAG_UPD, 0, "Pump2", "Pump2", "Pump1", "D100", "", 2));
    // Offline, the commit still answers true: the request is turned into an audit record and the
    // designer gets the reason as an error text.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(std::vector<std::string>{"There is no online connection"}, ZPCDECommitErrors(link));
    EXPECT_TRUE(link.CheckListForAudits());

    // The same projects as before: the worker commits them by itself.
    link.PutShouldBeConnected(1);
    ASSERT_TRUE(TagServerEventually([&] { return !link.CheckListForAudits(); }));
    // The emptied list and the renamed tag are waited for separately, so that a record which
    // vanished without being written would be noticed.
    EXPECT_TRUE(TagServerEventually([&] { return GlobalTagAddress("Pump2") == 100; }));
    EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_DISPLAY_AUDITS);

    // A link that has not seen the projects before asks the designer.
    ZPCDEInterface fresh;
    auto* audit = new CMXCTag;
    audit->m_lChangeType = MXC_TAG_UPD;
    audit->m_strMXCName = "Pump3";
    audit->m_strOldMXCName = "Pump2";
    audit->m_lAudit = 1;
    // Queued before the link is connected, so the worker finds the record as soon as it has a
    // connection.
    fresh.m_listTagRequest.AddHead(audit);
    Connect(fresh, backend.first, "P1", false);
    EXPECT_TRUE(TagServerEventually([&] { return (fresh.MXC_GetStatus() & MXC_STATUS_DISPLAY_AUDITS) != 0; }));
    EXPECT_TRUE(fresh.CheckListForAudits());
    // Had the record been carried out, Pump2 would now be Pump3. Finding it at 100 shows that the
    // worker left the decision to the designer.
    EXPECT_EQ(100, GlobalTagAddress("Pump2"));
}

INSTANTIATE_TEST_SUITE_P(Stores, ZPCDECommitAudits, ::testing::Values("sqlite"), TagServerName);

} // namespace
