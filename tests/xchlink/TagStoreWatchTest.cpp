// The notices of other designers' changes: the watcher's own connection.
#include "xchlink/TagStore.h"

#include "tests/support/ScratchFolder.h"
#include "tests/xchlink/TagServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

class TagStoreWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", scratch.Path("data").c_str(), 1);
        GetStoreTimings().pollIntervalMs = 10;
        address.database = "watch";
    }
    void TearDown() override { GetStoreTimings() = StoreTimings(); }

    std::unique_ptr<StoreDb> Open()
    {
        std::string error;
        std::unique_ptr<StoreDb> db = OpenSqliteStore(address, &error);
        EXPECT_NE(db, nullptr) << error;
        return db;
    }

    ScratchFolder scratch{"tagstore-watch"};
    StoreAddress address;
};

} // namespace

TEST_F(TagStoreWatchTest, AWatcherConnectionRefusedAtFirstIsTriedAgainAndTheNoticeArrives)
{
    std::unique_ptr<StoreDb> db = Open();
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->MakeSchema());
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<int, int32_t>> notices;
    // The watcher's first connection cannot be had (a server that did not
    // answer in time); the next one can.
    std::atomic<int> opens = 0;
    TagStore store(std::move(db), [&]() -> std::unique_ptr<StoreDb> {
        if (opens++ == 0)
            return nullptr;
        return Open();
    });
    ASSERT_TRUE(store.Subscribe(1, "designer1", [&](const std::vector<std::pair<int, int32_t>>& changes) {
        std::lock_guard<std::mutex> lock(mutex);
        notices.insert(notices.end(), changes.begin(), changes.end());
        arrived.notify_all();
    }));

    // Another designer's change flags node 7 for this subscriber.
    std::unique_ptr<StoreDb> other = Open();
    ASSERT_NE(other, nullptr);
    std::vector<StoreRow> rows;
    ASSERT_TRUE(other->Exec("SELECT id FROM subscribers WHERE username = ?1", {std::string_view("designer1")}, &rows));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(other->Exec("INSERT INTO flags(subscriber, node, kind, seq) VALUES (?1, 7, 2, 1)", {rows[0][0].number},
                            nullptr));

    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(arrived.wait_for(lock, std::chrono::seconds(30), [&] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<std::pair<int, int32_t>>{{2, 7}}));
    lock.unlock();
    EXPECT_GE(opens, 2);
}

TEST(TagStoreServerWatch, ANoticeThatCameWithAnAnswerIsNotLeftWaiting)
{
    const TagServerBackend backend = SharedTagServer();
    ASSERT_FALSE(backend.server.empty());
    std::unique_ptr<StoreDb> watcher = RawTagStore(backend, backend.first);
    std::unique_ptr<StoreDb> other = RawTagStore(backend, backend.second);
    ASSERT_TRUE(watcher && other);
    // The first look, which starts the listening.
    ASSERT_TRUE(watcher->WaitForChange(0));
    ASSERT_FALSE(watcher->WaitForChange(0));
    // The server holds a notice back while the watcher's connection is in a
    // transaction and sends it with the answer to the commit: it is read
    // with the answer, and nothing more comes on the wire.
    ASSERT_TRUE(watcher->Begin());
    ASSERT_TRUE(other->Announce());
    ASSERT_TRUE(watcher->Commit());
    // (Were it sent after the answer, the wait would take it from the wire;
    // the limit only ends a wait for a notice left in the queue.)
    EXPECT_TRUE(watcher->WaitForChange(int(std::chrono::milliseconds(kTagServerPatience).count())));
    EXPECT_FALSE(watcher->WaitForChange(0));
}
