// The store as the browser runs it: no writer thread (Pump() and Flush() do the writing on the
// caller's thread) and a rollback journal (between commits save.db alone is the save).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/store/Store.h"
#include "tests/engine/store/StoreFileProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LogType;
using engine::Store;
using engine::StoreGroup;
using engine::StoreOptions;

namespace {

StoreOptions BrowserOptions() {
    StoreOptions o;
    o.writerThread = false;
    o.writeAheadLog = false;
    return o;
}

class StoreWithoutThread : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / Store::kFileName; }
    bool Exists(const std::string& suffix) const {
        return std::filesystem::exists(File().string() + suffix);
    }

    LogCapture log;
    TempDir dir;
};

TEST_F(StoreWithoutThread, ChangesWaitForPumpAndAGroupIsOneCommit) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    ASSERT_TRUE(store->IsSaving());
    store->SetInt("Coin", 90);
    // Far longer than a writer thread would take: nothing runs behind the caller's back.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(InFile(File(), "Coin"), std::nullopt);
    EXPECT_EQ(store->CommitCount(), 0u);

    store->Pump();
    EXPECT_EQ(InFile(File(), "Coin"), 90);
    EXPECT_EQ(store->CommitCount(), 1u);

    {
        StoreGroup group(*store);
        store->SetInt("Level", 2);
        store->SetInt("GamePorgress", 0);
        store->Pump();  // inside the group: the group is not queued yet
        EXPECT_EQ(InFile(File(), "Level"), std::nullopt);
    }
    store->Pump();
    EXPECT_EQ(InFile(File(), "Level"), 2);
    EXPECT_EQ(InFile(File(), "GamePorgress"), 0);
    EXPECT_EQ(store->CommitCount(), 2u) << "the group went in as one transaction";

    store->Pump();  // nothing queued: no commit
    EXPECT_EQ(store->CommitCount(), 2u);
}

TEST_F(StoreWithoutThread, BetweenCommitsTheFileAloneIsTheSave) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    for (int i = 0; i < 5; ++i) {
        store->SetInt("Coin", 100 + i);
        store->Pump();
        EXPECT_FALSE(Exists("-wal")) << "no write-ahead log beside it";
        EXPECT_FALSE(Exists("-journal")) << "the journal goes once the commit is in";
        EXPECT_EQ(InFile(File(), "Coin"), 100 + i);
    }
    EXPECT_EQ(log.Count(LogType::Warning), 0) << "a rollback journal here is chosen, not a fault\n"
                                              << log.All();
}

TEST_F(StoreWithoutThread, FlushAndCloseWriteWhatIsQueuedAtOnce) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    store->SetInt("Coin", 5);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(InFile(File(), "Coin"), 5);

    store->SetInt("Coin", 6);
    store->SetInt("Level", 3);
    EXPECT_TRUE(store->Close());
    EXPECT_EQ(InFile(File(), "Coin"), 6);
    EXPECT_EQ(InFile(File(), "Level"), 3);
    EXPECT_EQ(store->CommitCount(), 2u) << "the count outlives the writer";

    auto again = Store::Open(dir.path(), BrowserOptions());
    EXPECT_EQ(again->GetInt("Coin", 0), 6);
    EXPECT_EQ(again->GetInt("Level", 0), 3);
}

TEST_F(StoreWithoutThread, ALockedFileIsTriedAgainOnALaterPumpWithoutWaiting) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    store->SetInt("Coin", 1);
    store->Pump();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Coin", 2);
    store->Pump();  // refused at once: the frame does not wait for the lock
    EXPECT_FALSE(store->IsSaving());
    EXPECT_NE(log.All().find("error: store: cannot write to"), std::string::npos) << log.All();
    EXPECT_EQ(store->GetInt("Coin", 0), 2) << "the game goes on from memory";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // past the first retry delay
    store->Pump();
    EXPECT_TRUE(store->IsSaving());
    EXPECT_EQ(InFile(File(), "Coin"), 2);
    EXPECT_NE(log.All().find("log: store: writing to"), std::string::npos) << log.All();
}

// A failed write stays for the next try and what comes later is sorted in after it; a group
// still open at a try waits, whole, for its end.
TEST_F(StoreWithoutThread, AGroupOpenWhileAFailedWriteIsRetriedWaitsWholeForItsEnd) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    store->SetInt("Coin", 100);
    store->Pump();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("Coin", 90);  // a sale the lock refuses
    store->Pump();
    ASSERT_FALSE(store->IsSaving());
    {
        StoreGroup purchase(*store);
        store->SetInt("Coin", 40);
        store->SetInt("AxeLevel", 1);
        EXPECT_FALSE(store->Flush()) << "refused again, with the group's changes taken aside";
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // past the retry delay
        store->Pump();
        EXPECT_TRUE(store->IsSaving());
        EXPECT_EQ(InFile(File(), "Coin"), 90) << "the sale goes in";
        EXPECT_EQ(InFile(File(), "AxeLevel"), std::nullopt) << "the purchase is not over yet";
        store->SetInt("AxeLevel", 2);
        store->Pump();
        EXPECT_EQ(InFile(File(), "Coin"), 90);
    }
    const auto commits = store->CommitCount();
    store->Pump();
    EXPECT_EQ(InFile(File(), "Coin"), 40);
    EXPECT_EQ(InFile(File(), "AxeLevel"), 2);
    EXPECT_EQ(store->CommitCount(), commits + 1) << "the purchase in one transaction";
    EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
}

TEST_F(StoreWithoutThread, ABackupAskedForIsWrittenByALaterPump) {
    auto store = Store::Open(dir.path(), BrowserOptions());
    const std::filesystem::path backup = File().string() + Store::kBackupSuffix;
    store->SetInt("Level", 4);
    store->Backup();
    store->Pump();  // the commit
    store->Pump();  // then the copy, which holds it
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(InFile(backup, "Level"), 4);
}

TEST_F(StoreWithoutThread, AWriterThreadStoreCountsItsCommitsTooAndIgnoresPump) {
    auto store = Store::Open(dir.path());
    store->SetInt("Coin", 7);
    store->Pump();  // the thread does the writing; this does nothing
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(InFile(File(), "Coin"), 7);
    EXPECT_GE(store->CommitCount(), 1u);
}

}  // namespace
