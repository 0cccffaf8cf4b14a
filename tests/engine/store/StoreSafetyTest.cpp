// What keeps a player's progress safe: groups committed whole, the backup and its restore,
// a newer version's save left alone, a symbolic link followed, and Close() telling the truth.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/StopRequest.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreFileProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LogType;
using engine::Store;
using engine::StoreGroup;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int CountFilesStartingWith(const std::filesystem::path& dir, const std::string& prefix) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

std::filesystem::path FirstFileStartingWith(const std::filesystem::path& dir,
                                            const std::string& prefix) {
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path();
    return {};
}

class StoreSafety : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / Store::kFileName; }
    std::filesystem::path Backup() const { return File().string() + Store::kBackupSuffix; }

    LogCapture log;
    TempDir dir;
};

// The writer commits within milliseconds; a group's first change must still not be in the
// file after the writer has had many times that long, nor after an inner group ends.
TEST_F(StoreSafety, AGroupReachesTheFileWholeAndInnerGroupsFoldIntoTheOuterOne) {
    auto s = Store::Open(dir.path());
    s->SetInt("Coin", 100);
    ASSERT_TRUE(s->Flush());
    {
        StoreGroup purchase(*s);
        s->SetInt("Coin", 40);
        {
            StoreGroup inner(*s);
            s->SetInt("AxeLevel", 1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(InFile(File(), "Coin"), 100) << "the coins were paid before the level was bought";
        EXPECT_EQ(InFile(File(), "AxeLevel"), std::nullopt);
        EXPECT_EQ(s->GetInt("Coin", 0), 40) << "reads see the group's changes at once";
        s->DeleteKey("Unused");  // absent: nothing happens
        s->SetInt("Coin", 41);
    }
    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(InFile(File(), "Coin"), 41);
    EXPECT_EQ(InFile(File(), "AxeLevel"), 1);

    // A delete-all inside a group goes with it, before the group's own writes.
    {
        StoreGroup reset(*s);
        s->DeleteAll();
        s->SetInt("Level", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(InFile(File(), "Coin"), 41);
    }
    ASSERT_TRUE(s->Close());
    EXPECT_EQ(InFile(File(), "Coin"), std::nullopt);
    EXPECT_EQ(InFile(File(), "Level"), 1);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

// The writer takes what has been queued before every try. A group still open when it does
// waits, whole, for its end, while what was changed before the group goes in.
TEST_F(StoreSafety, AGroupOpenWhileTheWriterRetriesIsHeldBackWholeUntilItEnds) {
    auto s = Store::Open(dir.path());
    s->SetInt("Coin", 100);
    ASSERT_TRUE(s->Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("Coin", 90);  // a sale the lock refuses
    EXPECT_FALSE(s->Flush());
    {
        StoreGroup purchase(*s);
        s->SetInt("Coin", 40);
        s->SetInt("AxeLevel", 1);
        // Each Flush returns after one more refused try; before the second of them the writer
        // has taken the group's first changes.
        EXPECT_FALSE(s->Flush());
        EXPECT_FALSE(s->Flush());
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        EXPECT_TRUE(s->Flush());
        EXPECT_EQ(InFile(File(), "Coin"), 90) << "the sale goes in";
        EXPECT_EQ(InFile(File(), "AxeLevel"), std::nullopt) << "the purchase is not over yet";
        s->SetInt("AxeLevel", 2);
    }
    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(InFile(File(), "Coin"), 40);
    EXPECT_EQ(InFile(File(), "AxeLevel"), 2);
    EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
}

// A value as bytes that compare exactly: a float by its bits, so that a NaN equals itself.
std::string Exact(const Store::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v))
        return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(*f));
    return "string " + std::get<std::string>(v);
}

// What differs between the entries read back and the ones expected; empty when nothing does.
std::string Differences(const std::vector<Store::Entry>& got,
                        const std::map<std::string, Store::Value>& want) {
    std::map<std::string, std::string> g, w;
    for (const auto& e : got) g[e.key] = Exact(e.value);
    for (const auto& [key, value] : want) w[key] = Exact(value);
    auto name = [](const std::string& key) {
        return "the key of " + std::to_string(key.size()) + " bytes starting '" + key.substr(0, 8) +
               "'";
    };
    std::string out;
    for (const auto& [key, value] : w) {
        auto it = g.find(key);
        if (it == g.end())
            out += name(key) + " is missing\n";
        else if (it->second != value)
            out += name(key) + " holds another value\n";
    }
    for (const auto& [key, value] : g)
        if (w.count(key) == 0) out += name(key) + " should be gone\n";
    return out;
}

// Every kind of change, in groups and out, over a few keys (so that a key often follows
// itself) with long strings and odd floats: whenever the writer has caught up, the file holds
// exactly what the store held (inside a group: what it held when the group began). Without a
// writer thread, a Pump() catches up as well as a Flush().
void FollowEveryKindOfChange(const std::filesystem::path& dir,
                             const engine::StoreOptions& options) {
    std::mt19937 rng(30);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const std::vector<std::string> keys = {"Coin", "Level", "PlayerName", std::string("a\0b", 3),
                                           std::string(300, 'k')};
    std::map<std::string, Store::Value> model, atGroupStart;
    auto s = Store::Open(dir, options);
    std::unique_ptr<StoreGroup> group;
    int checks = 0;
    for (int step = 0; step < 3000; ++step) {
        const std::string& key = keys[static_cast<size_t>(below(int(keys.size())))];
        const int what = below(100);
        if (what < 35) {
            const int v = below(1000) - 500;
            s->SetInt(key, v);
            model[key] = v;
        } else if (what < 50) {
            const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));  // NaNs too
            s->SetFloat(key, v);
            model[key] = v;
        } else if (what < 70) {
            std::string v(static_cast<size_t>(below(400)), '\0');
            for (char& c : v) c = static_cast<char>(below(256));
            s->SetString(key, v);
            model[key] = v;
        } else if (what < 84) {
            s->DeleteKey(key);
            model.erase(key);
        } else if (what < 86) {
            s->DeleteAll();
            model.clear();
        } else if (what < 93) {
            if (group) {
                group.reset();
            } else {
                atGroupStart = model;
                group = std::make_unique<StoreGroup>(*s);
            }
        } else {
            if (!options.writerThread && below(2) == 0)
                s->Pump();
            else
                ASSERT_TRUE(s->Flush());
            std::string error;
            auto file = Store::OpenReadOnly(dir, &error);
            ASSERT_TRUE(file) << error;
            ASSERT_EQ(Differences(file->Entries(), group ? atGroupStart : model), "")
                << "at step " << step;
            ++checks;
        }
    }
    group.reset();
    ASSERT_TRUE(s->Close());
    EXPECT_EQ(Differences(Store::Open(dir, options)->Entries(), model), "");
    EXPECT_GT(checks, 100);
}

TEST_F(StoreSafety, TheFileFollowsEveryKindOfChangeInTheOrderTheyWereMade) {
    FollowEveryKindOfChange(dir.path(), {});
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

TEST_F(StoreSafety, TheFileFollowsEveryKindOfChangeWithoutAWriterThread) {
    engine::StoreOptions options;
    options.writerThread = false;
    options.writeAheadLog = false;
    FollowEveryKindOfChange(dir.path(), options);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

TEST_F(StoreSafety, ADamagedSaveIsSetAsideAndTheBackupRestoredWithTheLevelNamed) {
    engine::StoreOptions options;
    options.describeRestored = [](const Store& restored) {
        return "you return to level " + std::to_string(restored.GetInt("Level", 1));
    };
    {
        auto s = Store::Open(dir.path(), options);
        s->SetInt("Level", 4);
        s->SetString("PlayerName", "Ana");
        s->Backup();
        ASSERT_TRUE(s->Close());  // the copy is written before the file is let go
    }
    ASSERT_TRUE(std::filesystem::exists(Backup()));
    {
        auto s = Store::Open(dir.path(), options);
        s->SetInt("Level", 5);  // played on after the copy: lost with the damaged file
    }
    std::string bytes(5000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
    std::ofstream(File(), std::ios::binary) << bytes;
    std::filesystem::remove(File().string() + "-wal");

    auto s = Store::Open(dir.path(), options);
    EXPECT_EQ(s->GetInt("Level", 0), 4);
    EXPECT_EQ(s->GetString("PlayerName", ""), "Ana");
    EXPECT_TRUE(s->IsSaving());
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();
    EXPECT_NE(log.All().find(
                  "restored the copy kept after the last completed level: you return to level 4"),
              std::string::npos)
        << log.All();
    ASSERT_EQ(CountFilesStartingWith(dir.path(), "save.db.corrupt-"), 1);
    EXPECT_EQ(ReadFile(FirstFileStartingWith(dir.path(), "save.db.corrupt-")), bytes)
        << "kept as it was, for a post-mortem";
    s->SetInt("Level", 6);  // the restored file is the save from now on
    ASSERT_TRUE(s->Close());
    EXPECT_EQ(Store::Open(dir.path())->GetInt("Level", 0), 6);
}

TEST_F(StoreSafety, WithoutAGoodBackupADamagedSaveStartsFromDefaults) {
    std::ofstream(File(), std::ios::binary) << std::string(4096, 'x');
    std::ofstream(Backup(), std::ios::binary) << std::string(4096, 'y');  // no better
    auto s = Store::Open(dir.path());
    EXPECT_TRUE(s->Entries().empty());
    EXPECT_TRUE(s->IsSaving());
    EXPECT_NE(log.All().find("starting from defaults"), std::string::npos) << log.All();
    EXPECT_EQ(ReadFile(Backup()), std::string(4096, 'y'))
        << "a backup that is no save is left alone";
}

// Going back one version must not cost the player the save: not a byte of it changes.
TEST_F(StoreSafety, ANewerVersionsSaveIsReadButNeverTouched) {
    MakeDatabase(File(),
                 "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value, extra);"
                 "INSERT INTO entries VALUES ('Coin', 'int', 5000, 1), ('Level', 'int', 9, 1);"
                 "PRAGMA user_version = 3;");
    const std::string before = ReadFile(File());
    {
        auto s = Store::Open(dir.path());
        EXPECT_EQ(s->GetInt("Level", 1), 9) << "played from what this version can read of it";
        EXPECT_EQ(s->FileSchema(), 3);
        EXPECT_FALSE(s->IsSaving());
        s->SetInt("Coin", 5100);
        s->Backup();
        EXPECT_FALSE(s->Flush());
        EXPECT_FALSE(s->Close()) << "its changes were not saved";
    }
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(CountFilesStartingWith(dir.path(), "save.db"), 1)
        << "no log, backup or set-aside copy beside it";
    EXPECT_NE(
        log.All().find("written by a newer version of the game (schema 3, this version's is 2)"),
        std::string::npos)
        << log.All();

    std::string error;
    auto reader = Store::OpenReadOnly(dir.path(), &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->GetInt("Coin", 0), 5000);
    EXPECT_EQ(reader->FileSchema(), 3);
    EXPECT_EQ(ReadFile(File()), before);
}

// SQLite keeps the log beside the link's target; a reader that looked beside the link
// would see the file without its last commits.
TEST_F(StoreSafety, ASymlinkedSaveIsReadThroughItsTargetsLog) {
    std::filesystem::create_directories(dir / "real");
    std::filesystem::create_directories(dir / "game");
    {
        auto s = Store::Open(dir / "real");
        s->SetInt("Coin", 1);
    }
    std::filesystem::create_symlink(dir / "real" / Store::kFileName,
                                    dir / "game" / Store::kFileName);
    {
        auto s = Store::Open(dir / "game");
        EXPECT_EQ(s->GetInt("Coin", 0), 1);
        s->SetInt("Coin", 2);  // closed at once: the commit stays in the log
    }
    ASSERT_GT(std::filesystem::file_size(dir / "real" / "save.db-wal"), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "game" / Store::kFileName));
    std::string error;
    auto reader = Store::OpenReadOnly(dir / "game", &error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_EQ(reader->GetInt("Coin", 0), 2);
}

// Close() is what a program's exit code rests on: true only when nothing was lost.
TEST_F(StoreSafety, CloseTellsWhetherEveryChangeReachedTheFile) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Store>(const std::filesystem::path&)> open;
        bool changes;
        bool saved;
    };
    const Case cases[] = {
        {"a working file", [](const auto& d) { return Store::Open(d); }, true, true},
        {"a working file, nothing changed", [](const auto& d) { return Store::Open(d); }, false,
         true},
        {"memory only", [](const auto&) { return Store::OpenInMemory(); }, true, true},
        {"a file full at close",
         [](const auto& d) {
             engine::StoreOptions tiny;
             tiny.maxPageCount = 3;
             return Store::Open(d, tiny);
         },
         true, false},
        {"a newer version's file, nothing changed",
         [](const auto& d) {
             MakeDatabase(d / Store::kFileName, "CREATE TABLE t (x); PRAGMA user_version = 7;");
             return Store::Open(d);
         },
         false, true},
        {"a newer version's file",
         [](const auto& d) {
             MakeDatabase(d / Store::kFileName, "CREATE TABLE t (x); PRAGMA user_version = 7;");
             return Store::Open(d);
         },
         true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::filesystem::path d = dir / std::to_string(n++);
        std::filesystem::create_directories(d);
        log.Clear();
        auto s = c.open(d);
        if (c.changes) {
            s->SetString("Big", std::string(64 * 1024, 'b'));  // too big for the full file
            s->SetInt("Coin", 95);
        }
        EXPECT_EQ(s->Close(), c.saved) << c.name << "\n" << log.All();
        if (!c.saved) {
            EXPECT_NE(log.All().find("2 unsaved changes are lost"), std::string::npos)
                << c.name << "\n"
                << log.All();
        }
        EXPECT_TRUE(s->Close()) << c.name << ": a second close has nothing left to lose";
    }
}

// A stop asked for while another program holds the lock ends the open's wait for it.
TEST_F(StoreSafety, AStopEndsTheWaitForALockWhileOpening) {
    { Store::Open(dir.path())->SetInt("Coin", 1); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    engine::StopRequest::InstallSignalHandlers();
    std::raise(SIGTERM);
    ASSERT_TRUE(engine::StopRequest::pending());
    auto s = Store::Open(dir.path());
    engine::StopRequest::Clear();
    std::signal(SIGTERM, SIG_DFL);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(s->IsSaving());
    EXPECT_NE(log.All().find("stopped by SIGTERM"), std::string::npos) << log.All();
}

}  // namespace

namespace {

// The Ctrl+C that is closing the game must not cost it its last write: that write still
// waits its while for another program's lock (only a further stop would cut the wait short).
TEST_F(StoreSafety, TheStopThatClosesTheStoreStillLetsItsLastWriteWaitForALock) {
    auto s = Store::Open(dir.path());
    s->SetInt("Coin", 1);
    ASSERT_TRUE(s->Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("Coin", 2);
    EXPECT_FALSE(s->Flush()) << "the lock is held";
    engine::StopRequest::InstallSignalHandlers();
    std::raise(SIGINT);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    const bool saved = s->Close();
    release.join();
    sqlite3_close(other);
    engine::StopRequest::Clear();
    std::signal(SIGINT, SIG_DFL);
    EXPECT_TRUE(saved) << log.All();
    EXPECT_EQ(InFile(File(), "Coin"), 2);
}

}  // namespace
