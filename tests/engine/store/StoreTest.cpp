#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <regex>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LogType;
using engine::Store;

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& dir) {
    static const std::regex name(R"(save\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (std::regex_match(e.path().filename().string(), name)) out.push_back(e.path());
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Makes an SQLite file by hand, the way another program or a newer game would.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class StoreTest : public ::testing::Test {
protected:
    std::unique_ptr<Store> Open(const engine::StoreOptions& options = {}) { return Store::Open(dir.path(), options); }
    std::filesystem::path File() const { return dir / Store::kFileName; }

    LogCapture log;
    TempDir dir;
};

const std::string kOddKey = "it's a \"key\"; DROP TABLE entries; -- \xF0\x9F\x8C\xB4";  // 🌴

TEST_F(StoreTest, ValuesComeBackExactlyAfterReopening) {
    struct Case {
        std::string key;
        Store::Value value;
    };
    const float nanWithPayload = std::bit_cast<float>(0x7fc01234u);
    const std::vector<Case> cases = {
        {"Coin", 90},
        {"Min", std::numeric_limits<int>::min()},
        {"Max", std::numeric_limits<int>::max()},
        {"Tenth", 0.1f},
        {"NegativeZero", -0.0f},
        {"Nan", nanWithPayload},
        {"Infinity", -std::numeric_limits<float>::infinity()},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Empty", std::string()},
        {kOddKey, std::string("quotes ' \" ; emoji \xF0\x9F\x98\x80 new\nline")},
        {"Nul", std::string("a\0b", 3)},
        {"NotUtf8", std::string("\xff\xfe\x80")},
        {std::string("key\nwith\0nul", 12), 7},
    };
    auto expectAll = [&](const Store& s, const char* when) {
        for (const Case& c : cases) {
            std::optional<Store::Value> got = s.Get(c.key);
            ASSERT_TRUE(got.has_value()) << when << ": " << c.key;
            ASSERT_EQ(got->index(), c.value.index()) << when << ": " << c.key;
            if (auto* f = std::get_if<float>(&c.value)) {
                EXPECT_EQ(Bits(std::get<float>(*got)), Bits(*f)) << when << ": " << c.key;
                EXPECT_EQ(Bits(s.GetFloat(c.key, 5)), Bits(*f)) << when << ": " << c.key;
            } else {
                EXPECT_EQ(*got, c.value) << when << ": " << c.key;
            }
        }
    };
    {
        auto s = Open();
        EXPECT_TRUE(s->IsSaving());
        for (const Case& c : cases) {
            std::visit([&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) s->SetInt(c.key, v);
                else if constexpr (std::is_same_v<T, float>) s->SetFloat(c.key, v);
                else s->SetString(c.key, v);
            }, c.value);
        }
        expectAll(*s, "same run");
    }
    auto reopened = Open();
    expectAll(*reopened, "reopened");
    EXPECT_EQ(reopened->Entries().size(), cases.size());
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

TEST_F(StoreTest, FallbackWhenAbsentOrOfAnotherType) {
    auto s = Open();
    s->SetInt("i", 3);
    s->SetFloat("f", 2.5f);
    s->SetString("s", "text");
    EXPECT_EQ(s->GetInt("absent", 42), 42);
    EXPECT_EQ(s->GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(s->GetString("absent", "dflt"), "dflt");
    EXPECT_EQ(s->GetInt("f", 42), 42);
    EXPECT_EQ(s->GetInt("s", 42), 42);
    EXPECT_EQ(s->GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(s->GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(s->GetString("i", "dflt"), "dflt");
    EXPECT_EQ(s->GetString("f", "dflt"), "dflt");
    EXPECT_EQ(s->GetInt("i", 42), 3);
    EXPECT_FALSE(s->HasKey("absent"));
    EXPECT_TRUE(s->HasKey("f"));
}

TEST_F(StoreTest, ChangingTypeAndDeletingArePersisted) {
    {
        auto s = Open();
        s->SetInt("a", 1);
        s->SetString("a", "now a string");
        s->SetInt("b", 2);
        s->SetInt("c", 3);
        s->DeleteKey("b");
        s->DeleteKey("never there");
        EXPECT_FALSE(s->HasKey("b"));
    }
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("a", ""), "now a string");
        EXPECT_EQ(s->GetInt("a", -1), -1);
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_EQ(s->GetInt("c", 0), 3);
        s->DeleteAll();
        EXPECT_TRUE(s->Entries().empty());
        s->SetInt("after", 1);  // the store goes on normally after a clear
    }
    auto s = Open();
    ASSERT_EQ(s->Entries().size(), 1u);
    EXPECT_EQ(s->GetInt("after", 0), 1);
}

TEST_F(StoreTest, EntriesAreSortedByKeyBytes) {
    auto s = Open();
    for (const char* k : {"b", "a", "B", "\xC3\xA9", "aa"}) s->SetInt(k, 1);  // é sorts after ASCII
    std::vector<std::string> keys;
    for (const auto& e : s->Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "aa", "b", "\xC3\xA9"}));
}

TEST_F(StoreTest, AWriteIsInTheFileBeforeItReturns) {
    auto s = Open();
    s->SetInt("Coin", 120);
    // A second connection sees the commit while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM entries WHERE key = 'Coin'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(q, 1), 120);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

struct UnusableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// Failures name the case, not its bytes.
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableFileTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsSetAsideAndTheStoreStartsFromDefaults) {
    GetParam().make(File());
    std::string before = ReadFile(File());
    {
        auto s = Open();
        EXPECT_TRUE(s->Entries().empty());
        EXPECT_EQ(s->GetInt("Coin", 90), 90);
        EXPECT_TRUE(s->IsSaving());
        s->SetInt("Coin", 91);
    }
    auto aside = SetAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u) << log.All();
    EXPECT_TRUE(ReadFile(aside[0]) == before);  // kept as it was, for a post-mortem
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();
    EXPECT_NE(log.All().find(aside[0].string()), std::string::npos) << log.All();
    log.Clear();

    auto s = Open();
    EXPECT_EQ(s->GetInt("Coin", 0), 91);
    EXPECT_EQ(SetAsideFiles(dir.path()).size(), 1u);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnusableFileTest,
    ::testing::Values(
        UnusableCase{"Garbage", [](const std::filesystem::path& f) {
            std::string bytes;
            for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
            WriteFile(f, bytes);
        }},
        UnusableCase{"NewerSchema", [](const std::filesystem::path& f) {
            MakeDatabase(f, "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value, extra);"
                            "INSERT INTO entries VALUES ('Coin', 'int', 5, 1); PRAGMA user_version = 2;");
        }},
        UnusableCase{"SomeOtherDatabase", [](const std::filesystem::path& f) {
            MakeDatabase(f, "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB);");
        }},
        UnusableCase{"OurVersionWithAnotherTable", [](const std::filesystem::path& f) {
            MakeDatabase(f, "CREATE TABLE entries (k, v); PRAGMA user_version = 1;");
        }},
        UnusableCase{"DamagedPages", [](const std::filesystem::path& f) {
            {
                auto s = Store::Open(f.parent_path());
                for (int i = 0; i < 200; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'x'));
            }
            std::string bytes = ReadFile(f);
            ASSERT_GT(bytes.size(), 3 * 4096u);
            for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
            WriteFile(f, bytes);
        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, TheLogOfAnUnusableFileGoesAsideWithIt) {
    // A newer game's save, caught with part of it still in its write-ahead log.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE entries (key, type, value, extra);"
                               "INSERT INTO entries VALUES ('Old', 'int', 1, 0); PRAGMA user_version = 2;",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    std::filesystem::copy_file(File().string() + "-wal", dir / "wal-copy");
    sqlite3_close(db);
    std::filesystem::copy_file(dir / "wal-copy", File().string() + "-wal");
    {
        // Left behind, the old log would be replayed into the new file and bring the old save back.
        auto s = Open();
        EXPECT_FALSE(s->HasKey("Old"));
        s->SetInt("New", 2);
    }
    auto aside = SetAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u) << log.All();
    // What is set aside holds the whole old save, its log included.
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'Old'", -1, &q, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(q), SQLITE_ROW);
    sqlite3_finalize(q);
    sqlite3_close(db);
    auto s = Open();
    EXPECT_FALSE(s->HasKey("Old"));
    EXPECT_EQ(s->GetInt("New", 0), 2);
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();
}

TEST_F(StoreTest, AFullDiskGivesOneErrorThenWorksFromMemoryAndCatchesUp) {
    engine::StoreOptions tiny;
    tiny.maxPageCount = 3;  // room for the table and a few small entries only
    {
        auto s = Open(tiny);
        s->SetInt("Coin", 90);
        ASSERT_TRUE(s->IsSaving()) << log.All();

        const std::string big(64 * 1024, 'b');
        s->SetString("Big", big);
        s->SetInt("Coin", 95);
        s->SetInt("Level", 2);
        EXPECT_FALSE(s->IsSaving());
        EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
        EXPECT_EQ(s->GetString("Big", ""), big);  // reads go on from memory
        EXPECT_EQ(s->GetInt("Coin", 0), 95);

        s->DeleteKey("Big");  // now everything fits again: the file catches up
        EXPECT_TRUE(s->IsSaving());
        EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("Coin", 0), 95);
    EXPECT_EQ(s->GetInt("Level", 0), 2);
    EXPECT_FALSE(s->HasKey("Big"));
}

TEST_F(StoreTest, AFileThatCannotBeOpenedLeavesAMemoryStoreAndOneError) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> makeDir;
    };
    const Case cases[] = {
        {"save.db is a directory", [](const TempDir& d) {
            std::filesystem::create_directories(d / "a" / Store::kFileName);
            return d / "a";
        }},
        {"data dir is a file", [](const TempDir& d) {
            WriteFile(d / "plain-file", "x");
            return d / "plain-file" / "sub";
        }},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto s = Store::Open(c.makeDir(dir));
        EXPECT_FALSE(s->IsSaving()) << c.name;
        for (int i = 0; i < 5; ++i) s->SetInt("Coin", 100 + i);
        EXPECT_EQ(s->GetInt("Coin", 0), 104) << c.name;
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.name << "\n" << log.All();
        EXPECT_TRUE(SetAsideFiles(dir.path()).empty()) << c.name;
    }
}

TEST_F(StoreTest, AReadOnlyFileIsReadButNotWritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    const std::filesystem::path folder = dir / "odd ?#% name";  // the read-only path goes through a URI
    {
        auto s = Store::Open(folder);
        s->SetInt("Coin", 300);
    }
    const std::filesystem::path file = folder / Store::kFileName;
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    {
        auto s = Store::Open(folder);
        EXPECT_EQ(s->GetInt("Coin", 0), 300);
        EXPECT_FALSE(s->IsSaving());
        s->SetInt("Coin", 301);
        s->SetInt("Coin", 302);
        EXPECT_EQ(s->GetInt("Coin", 0), 302);
        EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
    }
    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0644);
    EXPECT_TRUE(SetAsideFiles(folder).empty());
    EXPECT_EQ(Store::Open(folder)->GetInt("Coin", 0), 300);
}

TEST_F(StoreTest, TheLogIsCheckpointedInTheBackgroundWhileTheStoreIsOpen) {
    auto s = Open();
    const auto initialSize = std::filesystem::file_size(File());
    for (int i = 0; i < 300; ++i) s->SetString("k" + std::to_string(i), std::string(200, 'v'));
    // Automatic checkpoints are off, so only the background thread can move pages into the file.
    bool grew = false;
    for (int i = 0; i < 200 && !grew; ++i) {
        grew = std::filesystem::file_size(File()) > initialSize + 4096;
        if (!grew) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(grew);
}

TEST_F(StoreTest, MainIsMemoryOnlyUntilOpenedAndThenUsesTheFile) {
    Store::CloseMain();
    Store::Main().SetInt("Coin", 1);
    EXPECT_FALSE(Store::Main().IsSaving());
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();

    Store::OpenMain(dir.path()).SetInt("Coin", 7);
    EXPECT_EQ(Store::Main().FilePath(), File());
    Store::CloseMain();
    EXPECT_EQ(Store::OpenMain(dir.path()).GetInt("Coin", 0), 7);
    Store::CloseMain();
}

TEST_F(StoreTest, OpeningCreatesMissingParentDirectories) {
    auto s = Store::Open(dir / "deep/er/island-game");
    s->SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "deep/er/island-game" / Store::kFileName));
}

}  // namespace
