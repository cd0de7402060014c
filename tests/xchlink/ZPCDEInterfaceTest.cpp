/*
 * Exercises a link object whose own worker thread connects, logs in and retries in the background.
 * The tests set its fields under its lock, wait until the worker has acted on them, and then read
 * the result from the status bits, the queue of error texts and the number of logins tried. Server
 * failures and the clock are injected, so long waits between logins can be tested without real
 * time passing. What the injected lambdas capture is declared before the link, because the worker
 * may call them until the link is destroyed.
 */
#include "xchlink/ZPCDEInterface.h"

#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/TagStore.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Waits until the worker has finished the cycle under way and a whole one
// after it: what it met before is dealt with, and it has seen the state as
// it is now.
bool ZPCDEWholeCycle(const ZPCDEInterface& link)
{
    // The cycle under way may have read the old state already, so its end proves nothing. With 7
    // seen, reaching 8 ends that cycle, and 9 needs one that began after this call.
    const uint64_t seen = link.WorkerCycles();
    return TagServerEventually([&] { return link.WorkerCycles() >= seen + 2; });
}

// Empties the queue of error texts, oldest first. A later call therefore returns just what was
// raised in between, which the tests use to show that nothing is told twice.
std::vector<std::string> ZPCDEErrors(ZPCDEInterface& link)
{
    std::vector<std::string> errors;
    CString text;
    while (link.TakeNextError(text))
        errors.emplace_back(text);
    return errors;
}

// Sets all six fields in one hold of the lock, so whoever takes the lock next can't find the wish
// to connect beside half an account. Faults and a tick source have to be installed before this
// call, since the worker may start its first attempt as soon as the lock is free.
void ZPCDESettings(ZPCDEInterface& link, const TagServerBackend& backend, const TagServerAccount& account,
                   const char* project)
{
    link.EnterLock("test");
    link.m_strServer = backend.server.c_str();
    link.m_strDatabaseName = backend.database.c_str();
    link.m_strUserName = account.user.c_str();
    link.m_strPassword = account.password.c_str();
    link.m_strZPProject = project;
    link.m_bShouldBeConnected = 1;
    link.LeaveLock("test");
}

TEST(ZPCDEInterface, ANewObjectIsAliveOfflineAndItsWorkerRuns)
{
    ZPCDEInterface link;
    EXPECT_EQ(MXC_STATUS_ALIVE, link.MXC_GetStatus());
    EXPECT_EQ("127.0.0.1", std::string(link.m_strHostName));
    EXPECT_EQ(1, link.GetCommitResult());
    EXPECT_TRUE(TagServerEventually([&] { return link.IsWorkerRunning(); }));

    link.EnterLock("test");
    link.m_bEvent = 1;
    link.LeaveLock("test");
    // Reading the status uses up the one-shot bit: the first call reports the event and the second
    // no longer does. An extra status call before this one would swallow it.
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_ONE_SHOT, link.MXC_GetStatus());
    EXPECT_EQ(MXC_STATUS_ALIVE, link.MXC_GetStatus());
}

TEST(ZPCDEInterface, ChangeNoticesRaiseTheirFlags)
{
    ZPCDEInterface link;
    // The array is passed without a length, so the entry of zeros marks its end.
    const tCDEChange changedAndAdded[] = {{20, 5}, {10, 6}, {0, 0}};
    link.OnChangeNotify(changedAndAdded);
    EXPECT_EQ(1, link.m_bChangedNotice.load());
    EXPECT_EQ(1, link.m_bAddedNotice.load());
    EXPECT_EQ(0, link.m_bDeletedNotice.load());

    ZPCDEInterface quiet;
    // Here the end mark comes first. The entry behind it must not be looked at, so all three flags
    // stay at 0.
    const tCDEChange none[] = {{0, 0}, {30, 1}};
    quiet.OnChangeNotify(none);
    EXPECT_EQ(0, quiet.m_bChangedNotice.load() + quiet.m_bAddedNotice.load() + quiet.m_bDeletedNotice.load());
}

TEST(ZPCDEInterface, CheckErrorMessageTurnsCodesIntoStateAndTexts)
{
    ZPCDEInterface link;
    // The result doesn't tell whether there was an error: 40 gives false without queueing a text,
    // while 130 and 100 below give true and yet take the link down.
    EXPECT_TRUE(link.CheckErrorMessage(0));
    EXPECT_FALSE(link.CheckErrorMessage(40));
    EXPECT_TRUE(ZPCDEErrors(link).empty());

    // Marks the link as connected without a server, so that there is a state for the code to
    // clear. It has to be set again before 100, because 130 has cleared it. Both codes end the
    // connection, but 100 also raises the login bit.
    link.PutIsConnected(1);
    EXPECT_TRUE(link.CheckErrorMessage(130));
    EXPECT_EQ(0, link.GetIsConnected());
    EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_LOGIN_FAILED);
    link.PutIsConnected(1);
    EXPECT_TRUE(link.CheckErrorMessage(100));
    EXPECT_EQ(0, link.GetIsConnected());
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_LOGIN_FAILED, link.MXC_GetStatus());

    // Without a text of the library, the code.
    EXPECT_FALSE(link.CheckErrorMessage(1005));
    // The mask is needed because the login bit raised by code 100 is still up. The bit is read
    // before the texts are taken, as it goes once the queue is empty.
    EXPECT_EQ(MXC_STATUS_ERRORS, link.MXC_GetStatus() & MXC_STATUS_ERRORS);
    EXPECT_EQ(std::vector<std::string>{"MXChange Server ErrorCode :1005"}, ZPCDEErrors(link));
    // With one, its text.
    tBufferFetch h;
    tBufferFetch d;
    // Called for its failure: without an open connection it leaves a text behind, which the next
    // CheckErrorMessage reports in place of the bare code.
    ASSERT_EQ(CDE_LINK_DOWN, link.EnumerateSQLNodes(CDE_SYNCHRONOUS, nullptr, "Parent=-1", &h, &d));
    EXPECT_FALSE(link.CheckErrorMessage(1004));
    EXPECT_EQ(std::vector<std::string>{"The connection is not open"}, ZPCDEErrors(link));
    // However long, the whole text.
    const std::string reason = "The reason, " + std::string(200, 'r');
    // The text has 12 + 200 = 212 characters and is compared whole, so a cut anywhere would show.
    EXPECT_FALSE(link.CheckErrorMessage(link.Refuse(CDE_BAD_NAME, reason)));
    EXPECT_EQ(std::vector<std::string>{reason}, ZPCDEErrors(link));
}

TEST(ZPCDEInterface, AnOfflineCommitKeepsTheRequestsAsAuditRecords)
{
    ZPCDEInterface link;
    link.EnterLock("test");
    // Each request goes in at the head, so adding C, B, A leaves the list as A, B, C. The "ABC" at
    // the end shows that the commit kept both the requests and their order.
    for (const char* name : {"C", "B", "A"}) {
        auto* tag = new CMXCTag;
        tag->m_strMXCName = name;
        link.m_listTagRequest.AddHead(tag);
    }
    link.LeaveLock("test");

    // The commit counts as done although nothing was sent; the missing connection shows in the
    // text alone. Compare the timed-out commit below, which returns false.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_EQ(std::vector<std::string>{"There is no online connection"}, ZPCDEErrors(link));
    std::string order;
    link.EnterLock("test");
    // The loop has no step of its own and relies on At to move pos along and to clear it after the
    // last request.
    for (POSITION pos = link.m_listTagRequest.GetHeadPosition(); pos;) {
        const CMXCTag* tag = link.m_listTagRequest.At(pos);
        order += std::string(tag->m_strMXCName);
        EXPECT_EQ(1, tag->m_lAudit);
    }
    link.LeaveLock("test");
    EXPECT_EQ("ABC", order);
}

// A fault that holds the worker inside a server call until released.
class ZPCDEStuckCall {
public:
    // Announces that the worker has arrived, then sleeps until Release; the wait gives up the
    // mutex, so the other methods can get in. There is no time limit, so a test that never calls
    // Release leaves the worker stuck here. Once released it stays released, and later calls pass
    // straight through.
    tCDEErrCode Enter()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_inside = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        m_finished = true;
        return CDE_LINK_DOWN;
    }
    // Has a time limit, unlike Enter, so a worker that never gets to the call fails the test
    // instead of hanging it. ASSERT_TRUE needs a method that returns void.
    void WaitInside()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ASSERT_TRUE(m_changed.wait_for(lock, kTagServerPatience, [this] { return m_inside; }));
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_released = false;
    bool m_finished = false;
};

TEST(ZPCDEInterface, ACommitThatTheWorkerCannotAnswerTimesOut)
{
    // Both objects live outside the inner block, since the worker is still inside Enter, and the
    // releaser still running, while the link is being destroyed.
    ZPCDEStuckCall stuck;
    std::thread releaser;
    {
        ZPCDEInterface link;
        link.SetFaults([&](const char* call) { return std::string(call) == "OpenConnection" ? stuck.Enter() : 0; });
        link.SetCommitTimeout(300);
        ZPCDESettings(link, {"", "127.0.0.1:3294", "tags", {}, {}}, {"u", ""}, "Line");
        // The commit must not start before the worker is held, or the worker could still answer it
        // in time.
        stuck.WaitInside();

        EXPECT_FALSE(link.MXC_Commit());
        // The order counts: the missing connection is noted first, then the wait for the worker
        // runs out.
        EXPECT_EQ((std::vector<std::string>{"There is no online connection", "Commit timed out"}), ZPCDEErrors(link));
        // Destruction waits for the attempt under way: the call is released
        // only once the destructor has told the worker to stop.
        releaser = std::thread([&] {
            // The result is not checked, because Release has to follow either way: without it the
            // worker, and the destructor waiting for it, would never get out.
            TagServerEventually([&] { return link.m_bStopThread.load() != 0; });
            stuck.Release();
        });
    }
    // The destructor has returned by now. Had it not waited for the worker, the call might still
    // be unfinished here.
    EXPECT_TRUE(stuck.Finished());
    releaser.join();
}

TEST(ZPCDEInterface, ARefusedSilentLoginBacksOffAndRaisesOnlyTheBit)
{
    // The store itself would let the user in: the refusal is injected.
    ScratchFolder scratch("zpcderefused");
    std::atomic<uint64_t> now{1000};
    std::atomic<int> logins{0};
    ZPCDEInterface link;
    // Installed before the settings, so that the very first wait is already measured on this
    // clock, which moves only when the test moves it.
    link.SetTickSource([&] { return now.load(); });
    const TagServerBackend backend = LocalTagServer(scratch.Path("data"));
    {
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        admin.MakeProject("Line", 201);
    }
    // Refuses and counts just the login; other calls reach the real store.
    link.SetFaults([&](const char* call) {
        if (std::string(call) != "Login")
            return CDE_OK;
        ++logins;
        return CDE_NOT_LOGGED_IN;
    });
    ZPCDESettings(link, backend, backend.first, "Line");
    ASSERT_TRUE(TagServerEventually([&] { return logins == 1; }));
    // The clock moves only once the worker is through with the refusal: it
    // counts the wait from the moment the attempt ended.
    ASSERT_TRUE(ZPCDEWholeCycle(link));
    // No text, only the bit.
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_LOGIN_FAILED, link.MXC_GetStatus());
    // One second, then two, four ... and never longer than 30 s: no try a
    // millisecond early, the next one on time.
    int expected = 1;
    // The wait doubles up to 16000; the next step would be 32000 and is held at 30000, listed
    // twice to show that it stays there. In the first round the clock goes from 1000 to 1999 with
    // no new login, then to 2000, where the second one comes.
    for (const uint64_t wait : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
        now += wait - 1;
        // Without a whole cycle the count could be unchanged merely because the worker had not
        // looked at the clock yet.
        ASSERT_TRUE(ZPCDEWholeCycle(link));
        EXPECT_EQ(expected, logins.load()) << "a try before " << wait << " ms";
        now += 1;
        ++expected;
        ASSERT_TRUE(TagServerEventually([&] { return logins == expected; })) << "no try after " << wait << " ms";
        ASSERT_TRUE(ZPCDEWholeCycle(link));
    }
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_LOGIN_FAILED, link.MXC_GetStatus());

    // Let in, the bit goes.
    link.SetFaults(nullptr);
    // As much as the longest wait, so the next try is due at once. The comparison is with the
    // whole status, so a login bit left standing would fail it.
    now += 30000;
    EXPECT_TRUE(
        TagServerEventually([&] { return link.MXC_GetStatus() == (MXC_STATUS_ALIVE | MXC_STATUS_IS_CONNECTED); }));
}

// A server on 127.0.0.1 that takes connections and does not answer until
// released.
class ZPCDESilentServer {
public:
    // Port 0 lets the system choose a free port, which getsockname then reads back. If any step
    // fails, m_port stays 0, and the test checks for that before using it.
    ZPCDESilentServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof addr;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), size) == 0 && listen(m_listener, 4) == 0 &&
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~ZPCDESilentServer() { Release(); }
    int Port() const { return m_port; }
    // Waits for a client to connect and keeps it waiting.
    void TakeOne() { m_taken = accept(m_listener, nullptr, nullptr); }
    // The waiting client is dropped, and nothing listens any more.
    void Release()
    {
        // Each descriptor is set to -1 once closed, so the destructor can call this again after
        // the watchdog has done so.
        for (int* fd : {&m_taken, &m_listener})
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
    }

private:
    int m_listener = -1;
    int m_taken = -1;
    int m_port = 0;
};

TEST(ZPCDEInterface, TheAlarmImportDoesNotWaitBehindAConnectToASilentServer)
{
    ASSERT_TRUE(InitWidgetLayer());
    StoreTimings& timings = GetStoreTimings();
    // A copy, because timings refers to settings shared by the whole process, which have to be put
    // back afterwards.
    const StoreTimings saved = timings;
    // Well above the watchdog's 20 s, so the attempt can't end by timing out while the import is
    // being tested.
    timings.connectTimeoutS = 60;
    ZPCDESilentServer server;
    ASSERT_NE(0, server.Port());
    ZPCDEInterface link;
    ZPCDESettings(link, {"postgres", FormatString("127.0.0.1:%d", server.Port()).c_str(), "tags", {}, {}}, {"u", "p"},
                  "Line");
    // The worker is now inside its connect attempt, waiting for the answer.
    server.TakeOne();
    std::atomic<bool> imported{false};
    std::atomic<bool> importedWhileWaiting{false};
    // Ends the server's silence after the import, or after 20 s should the
    // import wait behind the attempt.
    std::thread watchdog([&] {
        // The thread starts after TakeOne has returned, so m_taken is settled before Release
        // touches it from here.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!imported && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Recorded before the server lets go. An import that gets through only because of the
        // release comes too late to count.
        importedWhileWaiting = imported.load();
        timings = saved;
        server.Release();
    });
    ScriptedUser user;
    // The failed import shows a message box, and this answer closes it.
    user.Answer(IDOK);
    EXPECT_FALSE(link.MXC_DoAlarmImport(false));
    imported = true;
    // The join comes before the check, since it is the watchdog that sets importedWhileWaiting.
    watchdog.join();
    EXPECT_TRUE(importedWhileWaiting);
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("Failed to read data for Alarm Tag Synchronisation from MXChange.\nThe connection is not open",
              std::string(user.Shown()[0].text));
}

TEST(ZPCDEInterface, ALinkDownIsNoRefusedLogin)
{
    std::atomic<int> opens{0};
    ZPCDEInterface link;
    link.SetFaults([&](const char* call) {
        if (std::string(call) == "OpenConnection")
            ++opens;
        return std::string(call) == "OpenConnection" ? CDE_LINK_DOWN : CDE_OK;
    });
    ZPCDESettings(link, {"", "127.0.0.1:3294", "tags", {}, {}}, {"u", ""}, "Line");
    // At least one, not exactly one: this test runs on the real clock, so the worker may already
    // have tried again.
    ASSERT_TRUE(TagServerEventually([&] { return opens >= 1; }));
    ASSERT_TRUE(ZPCDEWholeCycle(link));
    // Neither the login bit nor the error bit is up, and the wish to connect stands, so the worker
    // goes on trying.
    EXPECT_EQ(MXC_STATUS_ALIVE, link.MXC_GetStatus());
    EXPECT_EQ(1, link.GetShouldBeConnected());
}

// Runs each test once per kind of store: "sqlite" gets a local one in the scratch folder, any
// other value the shared server. SetUp makes the project Line with the first account, while the
// test itself connects with the second.
class ZPCDEStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A setting shared by the whole process, shortened to keep the waits brief; TearDown puts
        // all timings back to their defaults.
        GetStoreTimings().pollIntervalMs = 50;
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        TagServerClient admin;
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        project = admin.MakeProject("Line", 201);
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    ScratchFolder scratch{"zpcdestore"};
    TagServerBackend backend;
    std::pair<int32_t, int32_t> project;
};

TEST_P(ZPCDEStoreTest, TheWorkerConnectsSilentlyAndAgainWhenWanted)
{
    ZPCDEInterface link;
    ZPCDESettings(link, backend, backend.second, "Line");
    ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
    // The worker fills in the project number, so it is read under the lock.
    link.EnterLock("test");
    EXPECT_EQ(project.first, link.m_lMyProjID);
    link.LeaveLock("test");

    // A wanted link that is closed comes back by itself.
    link.PutShouldBeConnected(0);
    // The worker drops the flag before it closes the link: wait for both.
    ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) == 0; }));
    EXPECT_TRUE(TagServerEventually([&] { return int(link) == CDE_LINK_DOWN; }));
    link.PutShouldBeConnected(1);
    EXPECT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
    // With the link up the commit goes through without a text, unlike the offline one above. The
    // empty queue also shows that neither connect reported anything.
    EXPECT_TRUE(link.MXC_Commit());
    EXPECT_TRUE(ZPCDEErrors(link).empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, ZPCDEStoreTest, ::testing::Values("sqlite", "postgres"), TagServerName);

// A fresh database on the shared server with the designer project Line;
// no server on failure.
TagServerBackend ZPCDESharedLine()
{
    TagServerBackend backend = SharedTagServer();
    TagServerClient admin;
    // The order matters: no connect is tried without a server, and no project is made without a
    // connection. A first number of 0 means that the project was not made.
    if (backend.server.empty() || admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host") != CDE_OK ||
        admin.MakeProject("Line", 201).first == 0) {
        // ADD_FAILURE rather than an ASSERT, which can't be used in a function that returns a
        // value. The caller stops at the empty server name.
        ADD_FAILURE() << "no project Line on the shared server";
        return {};
    }
    return backend;
}

TEST(ZPCDESharedStore, ADroppedLinkIsReconnected)
{
    const TagServerBackend backend = ZPCDESharedLine();
    ASSERT_FALSE(backend.server.empty());
    ZPCDEInterface link;
    ZPCDESettings(link, backend, backend.second, "Line");
    ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
    DropTagServerConnections(backend.second.user);
    // The drop has to be seen first; otherwise the wait below could be met by the connection that
    // is about to go.
    ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) == 0; }));
    EXPECT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
    EXPECT_EQ(0, link.MXC_GetStatus() & MXC_STATUS_LOGIN_FAILED);
}

TEST(ZPCDESharedStore, AnOlderStoreTheDesignerMayNotUpgradeIsToldOfOnce)
{
    const TagServerBackend backend = ZPCDESharedLine();
    ASSERT_FALSE(backend.server.empty());
    // Returns an error text, empty on success.
    ASSERT_EQ("", MakeTagStoreOlder(backend));
    ZPCDEInterface link;
    ZPCDESettings(link, backend, backend.second, "Line");
    auto connected = [&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; };
    ASSERT_TRUE(TagServerEventually(connected));
    link.PutShouldBeConnected(0);
    // Waits for the link itself and not for the status bit, which drops earlier; this makes sure
    // that the next connect is a new login.
    ASSERT_TRUE(TagServerEventually([&] { return int(link) == CDE_LINK_DOWN; }));
    link.PutShouldBeConnected(1);
    ASSERT_TRUE(TagServerEventually(connected));
    // Told at the first login, not again at the next.
    EXPECT_FALSE(link.StoreNotice().empty());
    // Compares the whole queue after two logins, so a notice told twice would fail as surely as a
    // missing one.
    EXPECT_EQ(link.StoreNotice(), ZPCDEErrors(link));
}

TEST(ZPCDESharedStore, AnAccountThatMayNotChangeTheStoreIsToldOnceWhatLetsItIn)
{
    const TagServerBackend team = TeamTagServer(true);
    ASSERT_FALSE(team.server.empty());
    {
        TagServerClient maker;
        ASSERT_EQ(CDE_OK, maker.Connect(team, team.first, CDE_PACKAGE_DATABASE, "host"));
        maker.MakeProject("Line", 201);
    }
    std::atomic<uint64_t> now{1000};
    std::atomic<int> logins{0};
    ZPCDEInterface link;
    link.SetTickSource([&] { return now.load(); });
    // Counts the logins but lets them through: here the refusal comes from the store itself.
    link.SetFaults([&](const char* call) {
        if (std::string(call) == "Login")
            ++logins;
        return CDE_OK;
    });
    ZPCDESettings(link, team, team.second, "Line");
    ASSERT_TRUE(TagServerEventually([&] { return logins == 1; }));
    ASSERT_TRUE(ZPCDEWholeCycle(link));
    // Unlike the injected refusal further up, this one also raises the error bit, because it has
    // texts to tell.
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_ERRORS | MXC_STATUS_LOGIN_FAILED, link.MXC_GetStatus());
    const std::vector<std::string> told = ZPCDEErrors(link);
    ASSERT_EQ(3u, told.size());
    EXPECT_EQ("The account " + team.second.user + " may not change the tag store " + team.database + " on " +
                  team.server + ".",
              told[0]);
    EXPECT_NE(std::string::npos, told[2].find("add-designer " + team.second.user)) << told[2];
    // The silent tries after it are refused the same way, and not told.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        // No wait is longer than 30000, so one step makes the next try due, and the standing clock
        // allows no further one.
        now += 30000;
        ASSERT_TRUE(TagServerEventually([&] { return logins == attempt; }));
        ASSERT_TRUE(ZPCDEWholeCycle(link));
    }
    // The queue was emptied after the first refusal, so the error bit would be back if a later try
    // had told it again.
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_LOGIN_FAILED, link.MXC_GetStatus());
    // Let in by the owner, the next try gets in.
    ASSERT_EQ(0, RunTagStoreTool(team, team.first, "add-designer " + team.second.user).second);
    now += 30000;
    EXPECT_TRUE(
        TagServerEventually([&] { return link.MXC_GetStatus() == (MXC_STATUS_ALIVE | MXC_STATUS_IS_CONNECTED); }));
}

// The dialogs of an interactive connect, scripted.
class ZPCDEScriptedDialogs : public ZPCDEDialogs {
public:
    // An empty chosen stands for a cancelled dialog. The count goes up either way, so a test can
    // tell a cancelled dialog from one never shown.
    bool SelectProject(ZPCDEInterface&, CString& project) override
    {
        ++selections;
        project = chosen.c_str();
        return !chosen.empty();
    }
    // Cancels in the same way when retryUser is empty, so an object left as constructed cancels
    // both dialogs.
    bool LoginAgain(ZPCDEInterface&, CString& user, CString& password) override
    {
        ++retries;
        user = retryUser.c_str();
        password = retryPassword.c_str();
        return !retryUser.empty();
    }

    std::string chosen;
    std::string retryUser;
    std::string retryPassword;
    int selections = 0;
    int retries = 0;
};

TEST(ZPCDESharedStore, AnInteractiveConnectRetriesTheLoginOnceAndOpensTheChosenProject)
{
    const TagServerBackend backend = ZPCDESharedLine();
    ASSERT_FALSE(backend.server.empty());
    ZPCDEScriptedDialogs dialogs;
    dialogs.chosen = "Line";
    dialogs.retryUser = backend.first.user;
    dialogs.retryPassword = backend.first.password;
    ZPCDEInterface link;
    link.SetDialogs(&dialogs);
    link.EnterLock("test");
    link.m_strDatabaseName = backend.database.c_str();
    // An account that gets refused, so that the retry dialog is needed. The wish to connect is
    // left unset, which leaves the connecting to NewConnect.
    link.m_strUserName = "designer1";
    link.m_strPassword = "wrong";
    link.LeaveLock("test");
    CString server = backend.server.c_str();
    CString user;
    CString password;
    CString projectName;
    EXPECT_EQ(CDE_OK, link.NewConnect(server, user, password, projectName));
    EXPECT_EQ(1, dialogs.retries);
    EXPECT_EQ(1, dialogs.selections);
    EXPECT_EQ("Line", std::string(projectName));
    // The password handed back is the one from the retry dialog, not the "wrong" the link began
    // with.
    EXPECT_EQ(backend.first.password, std::string(password));
    EXPECT_EQ(MXC_STATUS_ALIVE | MXC_STATUS_IS_CONNECTED, link.MXC_GetStatus());
    // An interactive connect that succeeds also sets the wish to stay connected.
    EXPECT_EQ(1, link.GetShouldBeConnected());

    // Cancelling the retry leaves the refusal and a text.
    ZPCDEScriptedDialogs cancel;
    ZPCDEInterface refused;
    refused.SetDialogs(&cancel);
    refused.EnterLock("test");
    refused.m_strDatabaseName = backend.database.c_str();
    refused.m_strUserName = "designer1";
    refused.m_strPassword = "wrong";
    refused.LeaveLock("test");
    server = backend.server.c_str();
    EXPECT_EQ(CDE_NOT_LOGGED_IN, refused.NewConnect(server, user, password, projectName));
    EXPECT_EQ(1, cancel.retries);
    // The project is chosen only after a login, so a cancelled retry never gets to that dialog.
    EXPECT_EQ(0, cancel.selections);
    EXPECT_EQ(std::vector<std::string>{"Could not open a connection to server. Check if server is online."},
              ZPCDEErrors(refused));
}

} // namespace
