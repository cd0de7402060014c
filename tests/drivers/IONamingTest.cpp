/*
 * Tests the object that answers I/O name lookups for one driver slot and keeps the slot's name
 * list in step with an MXChange server. A lookup goes to a connected name provider first, then to
 * the driver if that keeps names, then to the list. The server side works by polling: a fake link
 * raises a status and queues notifications, and PollChanges takes them, changes the list and
 * reports it through the modified and view handlers. Other tests store and reload the link's
 * records, where the password goes to the profile instead of the project text. Local fakes are
 * released before they go out of scope, since naming keeps pointers to them.
 */
#include "docmodel/DocViews.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "project/DProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string S(const CString& s) { return std::string(s); }

// The naming object works on the fixture's list through a pointer, so the list is declared before
// it and destroyed after it. No driver is connected here; tests that need one call SetDriver.
class NamingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver = OpenTestDriver();
        ASSERT_TRUE(driver);
        driver->SelectPLCModel("Test Serial", "TS-3");
        naming.SetNameList(&list);
        // Both handlers are global and capture this fixture. They record the modified flags as a
        // sum and the view hints in order, so a test can see whether a change was reported and how
        // often.
        SetDocModifiedHandler([this](int flag) { modified += flag; });
        SetDocViewsUpdater([this](int hint) { hints.push_back(hint); });
    }
    void TearDown() override
    {
        // A fake link in a derived fixture is destroyed before this class's members are. It has to
        // be let go here, while it still exists.
        naming.ReleaseLink();
        naming.ReleaseNameProvider();
        SetDocModifiedHandler(nullptr);
        SetDocViewsUpdater(nullptr);
    }

    // The comment is made from the name, so "ListA" gets "ListA note". An empty server name and
    // tag id 0 make a purely local entry.
    DIONaming* AddName(const char* address, const char* name, const char* mx = "", uint32_t tagId = 0)
    {
        DIONaming e;
        e.SetAddressText(address);
        e.SetNameText(name);
        e.SetCommentText((std::string(name) + " note").c_str());
        e.SetMXChangeName(mx);
        e.SetTagID(tagId);
        return list.AddEntry(e);
    }

    std::unique_ptr<PLCDriver> driver;
    DIONamingContainer list{1};
    IONamingDrvInt naming{nullptr, 1};
    int modified = 0;
    std::vector<int> hints;
};

// ===== the three sources

TEST_F(NamingTest, EveryOperationAsksTheProviderThenTheDriverThenTheList)
{
    // The list holds names the other sources do not, and the driver names
    // that neither of the others has.
    AddName("D200", "ListB");
    // D100 is added after D200, so a walk that starts at D100 shows address order and not the
    // order of adding.
    AddName("D100", "ListA");
    FakeNameProvider provider;
    provider.entries = {{u"D1", u"ProvA", u"first"}, {u"D2", u"ProvB", u"second"}};
    // While this object lives, asking for the provider class yields the fake, which is how
    // ConnectNameProvider gets it.
    RegisteredComponent component(CLSID_ZPIONProvider, &provider);

    using Op = std::function<std::string(IONamingDrvInt&)>;
    // Puts address and name into one text, or "-" on failure, so that each walking step compares
    // as a single value.
    auto pair = [](int ok, const CString& a, const CString& n) { return ok ? S(a) + " " + S(n) : "-"; };
    struct Row {
        const char* what;
        Op op;
        std::string fromProvider;
        std::string fromList;
    };
    // The lambdas capture these two by reference and write their results into them, so they must
    // outlive the rows.
    CString a, n;
    // The order of the rows matters: Next, Curr and Prev go on from the position the row before
    // left. For example, First gives D1, Next D2, Curr D2 again and Prev D1. HasComment returns
    // the length of the comment: 6 for "second" and 10 for "ListB note".
    const Row rows[] = {
        {"GetDescription", [](IONamingDrvInt& x) { return S(x.GetDescription()); }, "", ""},
        {"HasProject", [](IONamingDrvInt& x) { return std::to_string(x.HasProject()); }, "0", "0"},
        {"IOToName", [&](IONamingDrvInt& x) { return x.IOToName(x.HasNameProvider() ? "D1" : "D100", n) ? S(n) : "-"; },
         "ProvA", "ListA"},
        {"NameToIO",
         [&](IONamingDrvInt& x) { return x.NameToIO(x.HasNameProvider() ? "ProvB" : "ListB", a) ? S(a) : "-"; }, "D2",
         "D200"},
        {"IOToComment",
         [&](IONamingDrvInt& x) { return x.IOToComment(x.HasNameProvider() ? "D1" : "D100", n) ? S(n) : "-"; }, "first",
         "ListA note"},
        {"HasComment",
         [&](IONamingDrvInt& x) { return std::to_string(x.HasComment(x.HasNameProvider() ? "D2" : "D200")); }, "6",
         "10"},
        {"IOFindGE",
         [&](IONamingDrvInt& x) { return pair(x.IOFindGE(x.HasNameProvider() ? "D2" : "D200", a, n), a, n); },
         "D2 ProvB", "D200 ListB"},
        {"IOFindFirst", [&](IONamingDrvInt& x) { return pair(x.IOFindFirst(a, n), a, n); }, "D1 ProvA", "D100 ListA"},
        {"IOFindNext", [&](IONamingDrvInt& x) { return pair(x.IOFindNext(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"IOFindCurr", [&](IONamingDrvInt& x) { return pair(x.IOFindCurr(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"IOFindPrev", [&](IONamingDrvInt& x) { return pair(x.IOFindPrev(a, n), a, n); }, "D1 ProvA", "D100 ListA"},
        {"IOFindLast", [&](IONamingDrvInt& x) { return pair(x.IOFindLast(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"NameFindGE",
         [&](IONamingDrvInt& x) { return pair(x.NameFindGE(x.HasNameProvider() ? "ProvA" : "ListA", a, n), a, n); },
         "D1 ProvA", "D100 ListA"},
        {"NameFindNext", [&](IONamingDrvInt& x) { return pair(x.NameFindNext(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"NameFindPrev", [&](IONamingDrvInt& x) { return pair(x.NameFindPrev(a, n), a, n); }, "D1 ProvA", "D100 ListA"},
        {"NameFindLast", [&](IONamingDrvInt& x) { return pair(x.NameFindLast(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"NameFindCurr", [&](IONamingDrvInt& x) { return pair(x.NameFindCurr(a, n), a, n); }, "D2 ProvB", "D200 ListB"},
        {"NameFindFirst", [&](IONamingDrvInt& x) { return pair(x.NameFindFirst(a, n), a, n); }, "D1 ProvA",
         "D100 ListA"},
    };

    // The driver keeps names too (Speed at D100): the provider still wins.
    naming.SetDriver(driver.get());
    // Makes sure the driver really competes for the lookups; otherwise the provider would win
    // against the list alone.
    ASSERT_TRUE(naming.IsDriverNamingEnabled());
    naming.ConnectNameProvider("names.csv");
    ASSERT_TRUE(naming.HasNameProvider());
    for (const Row& row : rows)
        EXPECT_EQ(row.fromProvider, row.op(naming)) << row.what << " from the provider";

    // Between provider and list, the driver answers.
    naming.ConnectNameProvider("");
    // An empty source drops the provider. D100 is "Speed" in the driver and "ListA" in the list,
    // so the answer shows which of the two comes first.
    EXPECT_FALSE(naming.HasNameProvider());
    EXPECT_EQ("Speed", naming.IOToName("D100", n) ? S(n) : "-");

    // With the driver gone the list is left. The same rows run again, and their lambdas switch to
    // the list's addresses because HasNameProvider is now false.
    naming.SetDriver(nullptr);
    for (const Row& row : rows)
        EXPECT_EQ(row.fromList, row.op(naming)) << row.what << " from the list";

    // Nothing found writes nothing.
    CString untouched = "kept";
    // A failed lookup leaves the output as it was, so a caller must check the result and not the
    // text.
    EXPECT_FALSE(naming.IOToName("D999", untouched));
    EXPECT_EQ("kept", S(untouched));
}

TEST_F(NamingTest, ANameSourceDropsTheLinkAndGivesTheProviderProtocolThenSource)
{
    FakeLink link;
    naming.SetLink(&link);
    ASSERT_TRUE(naming.HasLink());
    EXPECT_EQ(2, link.refs); // the link and its tag interface

    // Without a registered provider the source is kept as named.
    naming.SetDriver(driver.get());
    naming.ConnectNameProvider("C:\\plc\\names.csv");
    EXPECT_FALSE(naming.HasLink());
    // Both references are given back, although no provider could be created: naming a source is
    // enough to drop the link.
    EXPECT_EQ(0, link.refs);
    EXPECT_FALSE(naming.HasNameProvider());
    CString source;
    naming.GetNameSource(source);
    EXPECT_EQ("C:\\plc\\names.csv", S(source));

    FakeNameProvider provider;
    RegisteredComponent component(CLSID_ZPIONProvider, &provider);
    naming.SetLink(&link);
    naming.ConnectNameProvider("C:\\plc\\names.csv");
    EXPECT_FALSE(naming.HasLink());
    // The list of calls is compared exactly: the provider learns the protocol before it opens the
    // source, and each is set once.
    EXPECT_EQ((std::vector<std::string>{"SetProtocol:Test Serial", "SetSource:C:\\plc\\names.csv"}), provider.calls);
    naming.GetNameSource(source);
    EXPECT_EQ("C:\\plc\\names.csv", S(source));

    // An empty source drops the provider and keeps no text.
    naming.ConnectNameProvider("");
    // A count of zero shows that the provider was released, which must happen before this local
    // fake is destroyed.
    EXPECT_EQ(0, provider.refs);
    naming.GetNameSource(source);
    EXPECT_TRUE(source.IsEmpty());
}

// ===== the poll

class PollTest : public NamingTest {
protected:
    void SetUp() override
    {
        // The base class creates the driver and connects the list first; the link is added on top
        // of that.
        NamingTest::SetUp();
        naming.SetLink(&link);
    }
    // Queues one notification and raises the status that makes the next poll fetch it. The status
    // is overwritten, so bits set earlier are lost.
    void Notify(int32_t kind, int32_t tagId, const char16_t* local, const char16_t* mx, const char16_t* address)
    {
        link.notifications.push_back({kind, tagId, local, mx, address, u"from server", 2});
        link.status = MXC_STATUS_NOTIFICATIONS_WAITING;
    }
    // Writes each entry as name@address:server name#tag id, in list order, so a new entry appears
    // at the end.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            DIONaming* e = list.GetAtIndex(i);
            rows.push_back(S(e->GetNameText()) + "@" + S(e->GetAddressText()) + ":" + S(e->GetMXChangeName()) + "#" +
                           std::to_string(e->GetTagID()));
        }
        return rows;
    }
    FakeLink link;
};

TEST_F(PollTest, TagNotificationsUpdateTheList)
{
    AddName("D1", "Pump", "OldTag", 7);
    // A known tag id keeps the local name and takes the new server name.
    Notify(MXC_TAG_CHANGED, 7, u"Other", u"NewTag", u"D1");
    // The tag is matched by id 7. "OldTag" becomes "NewTag", while "Pump" stays although the
    // notification says "Other".
    naming.PollChanges();
    EXPECT_EQ((std::vector<std::string>{"Pump@D1:NewTag#7"}), Rows());
    // The poll reports the change once to the document and once to the views.
    EXPECT_EQ(1, modified);
    EXPECT_EQ(std::vector<int>{kHintIONamesChanged}, hints);

    // The same values again change nothing.
    modified = 0;
    hints.clear();
    Notify(MXC_TAG_CHANGED, 7, u"Other", u"NewTag", u"D1");
    naming.PollChanges();
    EXPECT_EQ(0, modified);
    EXPECT_TRUE(hints.empty());

    // Without tag id a new server name matches nothing: a new entry.
    Notify(MXC_TAG_CHANGED, 0, u"Fan", u"Tag9", u"D9");
    naming.PollChanges();
    EXPECT_EQ((std::vector<std::string>{"Pump@D1:NewTag#7", "Fan@D9:Tag9#0"}), Rows());
    EXPECT_EQ("from server", S(list.GetAtIndex(1)->GetCommentText()));

    // Two notifications of one new tag make one entry, then update it (the
    // server name matches without regard to case).
    Notify(MXC_TAG_ADDED, 0, u"Valve", u"Tag10", u"D10");
    Notify(MXC_TAG_CHANGED, 0, u"Valve", u"TAG10", u"D11");
    // Both are handled in one poll. The second finds the entry the first has just made and moves
    // it from D10 to D11, also taking over the spelling "TAG10".
    naming.PollChanges();
    EXPECT_EQ((std::vector<std::string>{"Pump@D1:NewTag#7", "Fan@D9:Tag9#0", "Valve@D11:TAG10#0"}), Rows());
    CString where;
    // The lookup goes through the name index, so the changed address must have reached it and not
    // just the entry.
    EXPECT_TRUE(naming.NameToIO("Valve", where));
    EXPECT_EQ("D11", S(where));

    // Deleting a tag the list does not hold changes nothing; a known one goes.
    modified = 0;
    Notify(MXC_TAG_DELETED, 0, u"", u"Unknown", u"");
    naming.PollChanges();
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(0, modified);
    // The id alone identifies the entry here, as the server name is empty.
    Notify(MXC_TAG_REMOVED, 7, u"", u"", u"");
    naming.PollChanges();
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(1, modified);

    // Without the tag interface the notifications carry no id.
    FakeLink plain;
    // The fake then offers the link without its tag interface, which is the part that supplies tag
    // ids.
    plain.offersTag = false;
    naming.SetLink(&plain);
    plain.notifications.push_back({MXC_TAG_ADDED, 99, u"Lamp", u"Tag11", u"M3", u"", 1});
    plain.status = MXC_STATUS_NOTIFICATIONS_WAITING;
    naming.PollChanges();
    // The queued id 99 does not arrive, and the entry is stored with 0.
    EXPECT_EQ("Lamp@M3:Tag11#0", Rows().back());
    // This link is local to the test and would be gone before TearDown could release it.
    naming.ReleaseLink();
}

TEST_F(PollTest, LoginFailureIsShownOncePerFailurePeriodAndPollsDoNotNest)
{
    ScriptedUser user;
    user.TolerateMessages();
    // Both bits are set, since a failed login and an existing connection do not exclude each
    // other. The two polls that follow show one message between them.
    link.status = MXC_STATUS_LOGIN_FAILED | MXC_STATUS_CONNECTED;
    naming.PollChanges();
    naming.PollChanges();
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("MXChange login failed.\nPlease check or reconfigure your MXChange connection.", S(user.Shown()[0].text));
    EXPECT_EQ("MXChange Error", S(user.Shown()[0].caption));
    EXPECT_TRUE(naming.IsConnected());
    link.status = 0;
    // A poll without the failure bit ends the failure period, so the next failure is shown again.
    // The connected state follows the status of the latest poll as well.
    naming.PollChanges();
    EXPECT_FALSE(naming.IsConnected());
    link.status = MXC_STATUS_LOGIN_FAILED;
    naming.PollChanges();
    EXPECT_EQ(2u, user.Shown().size());

    // A poll started while another shows a dialog returns at once.
    IONamingDrvInt other(nullptr, 2);
    FakeLink otherLink;
    other.SetLink(&otherLink);
    link.status = MXC_STATUS_AUDITS_WAITING;
    // Runs inside the outer poll, as a timer can while a dialog is open. The inner call returns
    // before it even asks its link for the status.
    link.onAudits = [&] { other.PollChanges(); };
    naming.PollChanges();
    EXPECT_TRUE(otherLink.calls.empty());
    // Once the outer poll has ended the guard is free again, and the same object polls normally.
    other.PollChanges();
    EXPECT_EQ(std::vector<std::string>{"GetStatus"}, otherLink.calls);
    other.ReleaseLink();
}

TEST_F(PollTest, EventOrRequestDropsServerNamesAndAlarmImportWaitsForTheConnection)
{
    struct Services : IONamingServices {
        int imports = 0;
        void ImportAlarmsFromController() override { ++imports; }
    } services;
    // The services are installed globally and are local to this test, so the pointer has to be
    // cleared before the test returns.
    SetIONamingServices(&services);
    AddName("D1", "Local");
    AddName("D2", "Served", "Tag2");
    // The event makes the poll drop the entries that have a server name. "Local" has none and
    // stays.
    link.status = MXC_STATUS_EVENT;
    naming.PollChanges();
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(std::vector<int>{kHintIONamesChanged}, hints);
    EXPECT_EQ(0, services.imports);

    AddName("D3", "Served2", "Tag3");
    // The request changes nothing by itself; the names go with the next poll.
    naming.RequestClearMXChangeNames();
    naming.PollChanges();
    EXPECT_EQ(1, list.GetCount());

    // Connected: the automatic alarm synchronisation runs once, 20 seconds
    // after the connection was first seen.
    FakeClock clock;
    link.status = MXC_STATUS_CONNECTED;
    naming.PollChanges();
    clock.Advance(19000);
    naming.PollChanges();
    EXPECT_EQ(0, services.imports);
    // 19000 and 1000 milliseconds make exactly 20 seconds, which is already enough. The second
    // poll after it checks that the import is not repeated.
    clock.Advance(1000);
    naming.PollChanges();
    naming.PollChanges();
    EXPECT_EQ(1, services.imports);
    SetIONamingServices(nullptr);
}

// ===== hand-on calls

TEST_F(PollTest, TagRequestsCommitRollbackAndTheTagEditorGoToTheLink)
{
    // The values reach the link in the order given, and the empty one keeps its place, seen as
    // "::" in the recorded call.
    EXPECT_TRUE(naming.SendTag(1, 5, "Pump", "Tag5", "", "D1", "note", 2));
    EXPECT_TRUE(naming.Commit());
    EXPECT_TRUE(naming.Rollback());
    EXPECT_TRUE(naming.ShowTagEditor("Tag5"));
    EXPECT_EQ(
        (std::vector<std::string>{"Tag2:1:5:Pump:Tag5::D1:note:2", "Commit", "Rollback", "DisplayTagEditor:Tag5"}),
        link.calls);
    // Protocol and model are read from the driver, which SetUp switched to TS-3; the last part is
    // passed in.
    naming.SendProjectInfo(driver.get(), "K700");
    EXPECT_EQ("SetProjectInfo:Test Serial:TS-3:K700", link.calls.back());

    naming.ReleaseLink();
    // Without a link these calls do nothing and still report success, so callers need not ask for
    // a link first. The count stays at the five calls made before.
    EXPECT_TRUE(naming.SendTag(1, 5, "Pump", "Tag5", "", "D1", "note", 2));
    EXPECT_TRUE(naming.Commit());
    EXPECT_EQ(5u, link.calls.size());
}

// ===== the link's settings

TEST_F(PollTest, SectionIsWrittenIndexedWithoutThePasswordAndReadInIndexOrder)
{
    // A record is a row of KEY=value fields, each closed by the character 5. The password stands
    // in the middle, so removing it must leave both neighbours whole.
    link.records[MXC_RECORD_CONFIG] = {u"USERNAME=op\x05PASSWORD=secret\x05SERVER=srv\x05", u"B=2\x05"};
    link.records[MXC_RECORD_PROJECT] = {u"P1"};
    link.records[MXC_RECORD_AUDIT] = {u"A1", u"A2"};
    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(naming.WriteText(out));
    const std::string text = out.GetWrittenText();
    // Lines are numbered from 1 for each keyword. The first record comes out without its password
    // field and is otherwise unchanged.
    EXPECT_EQ(0u, text.find("[MXChange]\nConfig_1=USERNAME=op\x05SERVER=srv\x05\nConfig_2=B=2\x05\n"
                            "Project_1=P1\nAudit_1=A1\nAudit_2=A2\n"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("secret"));
    // The password is stored in the profile under server and user, "srv|op" here, from where
    // reading can fetch it again.
    EXPECT_EQ("secret", S(GetProfileString(IONamingDrvInt::PasswordSection(), "srv|op", "")));
    // The alarm settings follow one level deeper.
    EXPECT_NE(std::string::npos, text.find("Audit_2=A2\n\n    [[Alarm]]")) << text;

    // Read back with the lines of a keyword out of order: the link gets
    // them in index order, the password back in the record.
    FakeLink fresh;
    // The cast picks the interface the component is asked for; the fake also implements the tag
    // interface, so the choice has to be explicit.
    RegisteredComponent component(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&fresh));
    IONamingDrvInt reader(nullptr, 2);
    // There is no link yet at this point. The information is kept and given to the link once
    // reading creates it, before any record.
    reader.SendProjectInfo(driver.get(), "K700");
    reader.SetDriver(driver.get());
    TextArchive in;
    // Besides the shuffled lines there are an unknown keyword, an index that is not a number and a
    // deeper section with a Config line of its own. None of these may reach the link.
    in.OpenText("Audit_2=A2\nConfig_2=B=2\x05\nConfig_1=USERNAME=op\x05SERVER=srv\x05\nAudit_1=A1\nOther=x\n"
                "Config_x=bad\n[[Unknown]]\nConfig_3=deeper\n[Next]\n");
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(reader.ReadText(in));
    // Reading stops at the next section of the outer level and leaves it as the current line for
    // the caller.
    EXPECT_EQ("Next", S(in.GetSectionName()));
    ASSERT_TRUE(reader.HasLink());
    // The number before the colon is the kind of record. Configuration comes before audits
    // although the text starts with an audit, and the password is added at the end of its record,
    // not at its old place.
    EXPECT_EQ(
        (std::vector<std::string>{"3:USERNAME=op\x05SERVER=srv\x05PASSWORD=secret\x05", "3:B=2\x05", "1:A1", "1:A2"}),
        fresh.put);
    EXPECT_EQ("SetProjectInfo:Test Serial:TS-3:K700", fresh.calls.front());
    reader.ReleaseLink();
}

// Each configuration record read gets the password stored for its server
// and user (names without regard to case); a record naming its own
// password keeps it, one without a stored password stays as it is.
TEST_F(PollTest, ReadConfigurationRecordsTakeTheirStoredPasswords)
{
    ASSERT_TRUE(WriteProfileString(IONamingDrvInt::PasswordSection(), "srv|op", "secret"));
    // Stored as "Other|Op" but read below as OTHER and op, which checks that case is ignored.
    ASSERT_TRUE(WriteProfileString(IONamingDrvInt::PasswordSection(), "Other|Op", "other"));
    FakeLink fresh;
    RegisteredComponent component(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&fresh));
    IONamingDrvInt reader(nullptr, 2);
    reader.SendProjectInfo(driver.get(), "K700");
    reader.SetDriver(driver.get());
    TextArchive in;
    // Records 1 and 5 are the same, so a stored password must serve more than one record. Record 3
    // would find one too but brings its own, and nothing is stored for the server of record 4.
    in.OpenText("Config_1=SERVER=srv\x05USERNAME=op\x05\nConfig_2=SERVER=OTHER\x05USERNAME=op\x05\n"
                "Config_3=SERVER=srv\x05USERNAME=op\x05PASSWORD=own\x05\nConfig_4=SERVER=new\x05USERNAME=op\x05\n"
                "Config_5=SERVER=srv\x05USERNAME=op\x05\n");
    in.NextLine();
    in.EnterLevel();
    ASSERT_TRUE(reader.ReadText(in));
    EXPECT_EQ(
        (std::vector<std::string>{"3:SERVER=srv\x05USERNAME=op\x05PASSWORD=secret\x05",
                                  "3:SERVER=OTHER\x05USERNAME=op\x05PASSWORD=other\x05",
                                  "3:SERVER=srv\x05USERNAME=op\x05PASSWORD=own\x05", "3:SERVER=new\x05USERNAME=op\x05",
                                  "3:SERVER=srv\x05USERNAME=op\x05PASSWORD=secret\x05"}),
        fresh.put);
    reader.ReleaseLink();
}

TEST_F(PollTest, BinaryFormRoundTripsAndIsReadThroughWithoutSupport)
{
    link.records[MXC_RECORD_CONFIG] = {u"A=1\x05"};
    link.records[MXC_RECORD_AUDIT] = {u"Audit"};
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        naming.SerializeLink(ar);
        // The marker follows the link's block directly. It is read back correctly if the reader
        // consumes exactly as many bytes as were written.
        ar << WORD(0xBEEF);
    }
    FakeLink fresh;
    RegisteredComponent component(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&fresh));
    {
        mem.SeekToBegin();
        CArchive ar(&mem, CArchive::load);
        IONamingDrvInt reader(nullptr, 1);
        reader.SerializeLink(ar);
        WORD marker = 0;
        ar >> marker;
        EXPECT_EQ(0xBEEF, marker);
        EXPECT_TRUE(reader.HasLink());
        // The records arrive in the order of the text form, configuration before audits.
        EXPECT_EQ((std::vector<std::string>{"3:A=1\x05", "1:Audit"}), fresh.put);
        reader.ReleaseLink();
    }
    // An edition without the link still reads the block through.
    struct NoLink : IONamingServices {
        // The component is still registered, so it is this answer that prevents the link and not a
        // failure to create one.
        int SupportsMXChange() override { return 0; }
    } services;
    SetIONamingServices(&services);
    mem.SeekToBegin();
    CArchive ar(&mem, CArchive::load);
    IONamingDrvInt reader(nullptr, 1);
    // The records have to be read and dropped, or whatever follows them in the archive would be
    // read from the wrong place.
    reader.SerializeLink(ar);
    WORD marker = 0;
    ar >> marker;
    EXPECT_EQ(0xBEEF, marker);
    EXPECT_FALSE(reader.HasLink());
    SetIONamingServices(nullptr);
}

// The main window's timer can poll while a project file is read (a dialog
// of the load lets it run): the poll waits until the read is over, or the
// names the link brought would be replaced by the file's name list read
// after them.
TEST(NamingLoadTest, APollDuringTheReadWaitsUntilTheFilesNamesAreIn)
{
    // This test has no fixture, so it installs a handler that ignores the modified flag, and takes
    // it out at the end.
    SetDocModifiedHandler([](int) {});
    TestProjectEnvironment environment;
    ScratchFolder scratch("naminglinkload");
    const std::string path = scratch.Path("linked.zpa");
    {
        // The fixture's first link section (slot 1's) gets a record.
        std::ifstream in(std::string(PNF_FIXTURE_DIR) + "/project/all_kinds.zpa", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string file = text.str();
        const std::string section = "    [[MXChange]]\n";
        const size_t at = file.find(section);
        ASSERT_NE(std::string::npos, at);
        // The line goes directly under the heading with the section's indentation, so it is read
        // as the first record of that link.
        file.insert(at + section.size(), "    Config_1=ZPPROJECT=Line\x05\n");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the project loads it.
        std::ofstream(path, std::ios::binary) << file;
    }

    FakeLink link;
    // The notification is waiting before loading starts, so a poll that did not hold back would
    // take it in the middle of the read.
    link.notifications.push_back({MXC_TAG_ADDED, 5, u"Pump1", u"Pump1", u"D200", u"feed pump", 2});
    link.status = MXC_STATUS_NOTIFICATIONS_WAITING;
    RegisteredComponent component(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&link));
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    IONamingDrvInt* naming = project->GetIONaming(1);
    ASSERT_NE(nullptr, naming);
    int polls = 0;
    // The link calls this when it is given the file's record, which happens during the read; it
    // plays the part of the timer.
    link.onPut = [&] {
        naming->PollChanges();
        ++polls;
    };
    ASSERT_EQ(1, project->LoadFromFile(path.c_str()));
    link.onPut = nullptr;
    // One record means one poll. Without this check the test could pass even if no poll had
    // happened during the read.
    ASSERT_EQ(1, polls) << "the link took the file's record";
    EXPECT_EQ(1u, link.notifications.size()) << "nothing was taken while the file was read";
    // The read is over, and the same call now takes the waiting notification and adds to the names
    // from the file.
    naming->PollChanges();
    std::vector<std::string> names;
    for (int i = 0; GetNameListOf(naming) && i < GetNameListOf(naming)->GetCount(); ++i)
        names.push_back(S(GetNameListOf(naming)->GetAtIndex(i)->GetNameText()));
    // "Level" comes from the file and "Pump1" from the link. Had the early poll been carried out,
    // reading the list would have replaced "Pump1".
    EXPECT_EQ((std::vector<std::string>{"Level", "Pump1"}), names);
    naming->ReleaseLink();
    SetDocModifiedHandler(nullptr);
}

} // namespace
