#include "engine/store/Store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LogType;
using engine::Store;

namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Finds the saves that were moved out of the way. regex_match needs the whole name to fit, so a
// log file with "-wal" after the same name is not counted as another save.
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
    std::unique_ptr<Store> Open(const engine::StoreOptions& options = {}) {
        return Store::Open(dir.path(), options);
    }
    std::filesystem::path File() const { return dir / Store::kFileName; }

    LogCapture log;
    TempDir dir;
};

// Quotes, a statement end and a comment mark would break or change any SQL that had the key pasted
// into its text, so this key passes when keys are bound as parameters.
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
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>)
                        s->SetInt(c.key, v);
                    else if constexpr (std::is_same_v<T, float>)
                        s->SetFloat(c.key, v);
                    else
                        s->SetString(c.key, v);
                },
                c.value);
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
    // Types are not converted into each other: 2.5 is not read as 2, the caller gets its fallback
    // 42.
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
        // Deleting a key that does not exist is allowed and changes nothing.
        s->DeleteKey("never there");
        EXPECT_FALSE(s->HasKey("b"));
    }
    {
        auto s = Open();
        EXPECT_EQ(s->GetString("a", ""), "now a string");
        // The string replaced the int under the same key, so an int read now falls back to -1; the
        // old 1 must not survive beside it.
        EXPECT_EQ(s->GetInt("a", -1), -1);
        EXPECT_FALSE(s->HasKey("b"));
        EXPECT_EQ(s->GetInt("c", 0), 3);
        s->DeleteAll();
        EXPECT_TRUE(s->Entries().empty());
        s->SetInt("after", 1);  // the store goes on normally after a clear
    }
    auto s = Open();
    // One entry means that the clear reached the file too: "a" and "c" were in it when this
    // session began.
    ASSERT_EQ(s->Entries().size(), 1u);
    EXPECT_EQ(s->GetInt("after", 0), 1);
}

TEST_F(StoreTest, EntriesAreSortedByKeyBytes) {
    auto s = Open();
    // Bytes compare as unsigned values: B is 0x42, a is 0x61, b is 0x62 and é starts with 0xC3.
    // Compared as signed chars, 0xC3 would be -61 and come first.
    for (const char* k : {"b", "a", "B", "\xC3\xA9", "aa"}) s->SetInt(k, 1);  // é sorts after ASCII
    std::vector<std::string> keys;
    for (const auto& e : s->Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "aa", "b", "\xC3\xA9"}));
}

TEST_F(StoreTest, AFlushedWriteIsInTheFileForAnotherConnection) {
    auto s = Open();
    s->SetInt("Coin", 120);
    ASSERT_TRUE(s->Flush());
    // A second connection sees the commit while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM entries WHERE key = 'Coin'", -1, &q,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "int");
    EXPECT_EQ(sqlite3_column_int(q, 1), 120);
    sqlite3_finalize(q);
    sqlite3_close(db);
}

// Runs the sqlite3 client on `file` with one statement; empty when the client is missing.
std::optional<std::string> SqliteClient(const std::filesystem::path& file, const std::string& sql) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) return std::nullopt;
    // Both arguments are ours: a temporary path of letters and digits, and constant SQL.
    std::string command = "sqlite3 -batch '" + file.string() + "' \"" + sql + "\" 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST_F(StoreTest, TheSqliteClientShowsASaveAsReadableValues) {
    {
        auto s = Open();
        s->SetInt("Coin", 120);
        s->SetFloat("Speed", 1.5f);
        s->SetFloat("Far", std::numeric_limits<float>::infinity());
        s->SetString("Name", "Player \xE2\x9C\x93");  // a check mark
        s->SetString("Empty", "");
        // What REAL and TEXT cannot hold exactly keeps its exact form, named by the type.
        s->SetFloat("Nan", std::bit_cast<float>(0x7fc01234u));
        s->SetFloat("NegativeZero", -0.0f);
        s->SetString("Nul", std::string("a\0b", 3));
        s->SetString("NotUtf8", "\xff");
        s->SetString("Surrogate", "\xED\xA0\x80");
    }
    std::optional<std::string> shown = SqliteClient(
        File(), "SELECT key, type, typeof(value), quote(value) FROM entries ORDER BY key");
    if (!shown) GTEST_SKIP() << "the sqlite3 client is not installed (scripts/setup installs it)";
    EXPECT_EQ(*shown,
              "Coin|int|integer|120\n"
              "Empty|string|text|''\n"
              "Far|float|real|Inf\n"
              "Name|string|text|'Player \xE2\x9C\x93'\n"
              "Nan|float-bits|integer|2143294004\n"
              "NegativeZero|float-bits|integer|2147483648\n"
              "NotUtf8|string-bytes|blob|X'FF'\n"
              "Nul|string-bytes|blob|X'610062'\n"
              "Speed|float|real|1.5\n"
              "Surrogate|string-bytes|blob|X'EDA080'\n");

    // A value changed in an SQLite tool is read as the tool shows it, an integer typed into a
    // float entry included.
    ASSERT_EQ(SqliteClient(File(),
                           "UPDATE entries SET value = 3 WHERE key = 'Speed';"
                           "UPDATE entries SET value = 'Tester' WHERE key = 'Name'"),
              std::optional<std::string>(""));
    auto s = Open();
    EXPECT_EQ(s->GetFloat("Speed", 0), 3.0f);
    EXPECT_EQ(s->GetString("Name", ""), "Tester");
    EXPECT_EQ(Bits(s->GetFloat("Nan", 0)), 0x7fc01234u);
    EXPECT_EQ(Bits(s->GetFloat("NegativeZero", 1)), 0x80000000u);
    EXPECT_EQ(s->GetString("Nul", ""), std::string("a\0b", 3));
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

TEST_F(StoreTest, ASaveOfTheFirstSchemaLoadsExactlyAndIsConverted) {
    // Floats as 32-bit patterns and strings as blobs, as the first version wrote them.
    MakeDatabase(
        File(),
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
        "WITHOUT ROWID;"
        "INSERT INTO entries VALUES ('Coin', 'int', 95), ('Best', 'float', 1036831949),"  // 0.1f
        " ('Nan', 'float', 2143294004), ('Name', 'string', X'506C61796572'),"
        " ('Raw', 'string', X'FF00');"
        "PRAGMA user_version = 1;");
    {
        auto s = Open();
        EXPECT_EQ(s->GetInt("Coin", 0), 95);
        EXPECT_EQ(Bits(s->GetFloat("Best", 0)), Bits(0.1f));
        EXPECT_EQ(Bits(s->GetFloat("Nan", 0)), 0x7fc01234u);
        EXPECT_EQ(s->GetString("Name", ""), "Player");
        EXPECT_EQ(s->GetString("Raw", ""), std::string("\xff\0", 2));
        EXPECT_EQ(s->Entries().size(), 5u);
    }
    EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(
                  db,
                  "SELECT (SELECT type || ' ' || typeof(value) FROM entries WHERE key = 'Best'),"
                  " (SELECT typeof(value) FROM entries WHERE key = 'Name'), user_version"
                  " FROM pragma_user_version",
                  -1, &q, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "float real");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)), "text");
    EXPECT_EQ(sqlite3_column_int(q, 2), Store::kSchemaVersion);
    sqlite3_finalize(q);
    sqlite3_close(db);
    auto s = Open();
    EXPECT_EQ(Bits(s->GetFloat("Best", 0)), Bits(0.1f));
    EXPECT_EQ(s->GetString("Raw", ""), std::string("\xff\0", 2));
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

TEST_F(StoreTest, ALockedSaveKeepsWhatAnotherProgramWroteAndWhatTheGameWrote) {
    auto s = Open();
    s->SetInt("Coin", 1);
    ASSERT_TRUE(s->Flush());

    // Another program takes the write lock and keeps it while the game goes on.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("Coin", 2);  // returns at once; the write waits in the queue
    s->SetInt("Level", 3);
    EXPECT_EQ(s->GetInt("Coin", 0), 2);  // reads answer from memory
    EXPECT_FALSE(s->Flush());
    EXPECT_FALSE(s->IsSaving());
    ASSERT_EQ(log.Count(LogType::Error), 1) << log.All();
    EXPECT_NE(log.All().find("cannot write to " + File().string()), std::string::npos) << log.All();
    EXPECT_NE(log.All().find("locked"), std::string::npos) << log.All();
    EXPECT_EQ(log.All().find("cannot read"), std::string::npos) << log.All();
    EXPECT_EQ(log.All().find("not an error"), std::string::npos) << log.All();

    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO entries VALUES ('Tool', 'int', 7); COMMIT", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);

    EXPECT_TRUE(s->Flush());  // the queued writes go in once the lock is gone
    EXPECT_TRUE(s->IsSaving());
    s->SetInt("Coin", 4);
    s.reset();
    EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();

    auto back = Open();
    EXPECT_EQ(back->GetInt("Tool", 0), 7);
    EXPECT_EQ(back->GetInt("Coin", 0), 4);
    EXPECT_EQ(back->GetInt("Level", 0), 3);
}

TEST_F(StoreTest, ADeleteAllWaitingBehindALockStillGoesBeforeTheWritesAfterIt) {
    auto s = Open();
    s->SetInt("Old", 1);
    ASSERT_TRUE(s->Flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Queued before the clear, so it must be gone afterwards, as must "Old", which is already in
    // the file. "After" and "Later" come behind the clear and stay.
    s->SetInt("Before", 1);
    s->DeleteAll();
    s->SetInt("After", 2);
    EXPECT_FALSE(s->Flush());
    s->SetInt("Later", 3);  // queued behind the failed commit
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // There is no Flush after the lock is released, so closing the store has to write the queue
    // itself, in its original order.
    s.reset();
    auto back = Open();
    std::vector<std::string> keys;
    for (const auto& e : back->Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"After", "Later"}));
}

// One way for a save to be unusable: make writes such a file at the path it is given, before the
// store has been opened there.
struct UnusableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

// Failures name the case, not its bytes.
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

// Inherits the store fixture, so each case gets its own directory and log as well as its
// parameter.
class UnusableFileTest : public StoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsSetAsideAndTheStoreStartsFromDefaults) {
    GetParam().make(File());
    // Read before the open, so that the file set aside can be compared with it byte for byte.
    std::string before = ReadFile(File());
    {
        auto s = Open();
        EXPECT_TRUE(s->Entries().empty());
        EXPECT_EQ(s->GetInt("Coin", 90), 90);
        EXPECT_TRUE(s->IsSaving());
        // Gives the second open something to find: 91 can come only from the new file, as the
        // fallback there is 0.
        s->SetInt("Coin", 91);
    }
    auto aside = SetAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u) << log.All();
    EXPECT_TRUE(ReadFile(aside[0]) == before);  // kept as it was, for a post-mortem
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();
    EXPECT_NE(log.All().find(aside[0].string()), std::string::npos) << log.All();
    // From here on a healthy file is expected, so the warning about the first open must not be
    // counted again.
    log.Clear();

    auto s = Open();
    EXPECT_EQ(s->GetInt("Coin", 0), 91);
    EXPECT_EQ(SetAsideFiles(dir.path()).size(), 1u);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0) << log.All();
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnusableFileTest,
    ::testing::Values(
        UnusableCase{"Garbage",
                     [](const std::filesystem::path& f) {
                         std::string bytes;
                         for (int i = 0; i < 5000; ++i)
                             bytes += static_cast<char>((i * 7919) % 251);
                         WriteFile(f, bytes);
                     }},
        UnusableCase{"SomeOtherDatabase",
                     [](const std::filesystem::path& f) {
                         MakeDatabase(f,
                                      "CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB);");
                     }},
        UnusableCase{"OurVersionWithAnotherTable",
                     [](const std::filesystem::path& f) {
                         MakeDatabase(f, "CREATE TABLE entries (k, v); PRAGMA user_version = 1;");
                     }},
        UnusableCase{"DamagedPages",
                     [](const std::filesystem::path& f) {
                         {
                             auto s = Store::Open(f.parent_path());
                             for (int i = 0; i < 200; ++i)
                                 s->SetString("key" + std::to_string(i), std::string(100, 'x'));
                         }
                         MakeDatabase(
                             f,
                             "PRAGMA wal_checkpoint(TRUNCATE)");  // every page in the file itself
                         std::string bytes = ReadFile(f);
                         ASSERT_GT(bytes.size(), 3 * 4096u);
                         for (size_t i = 4096; i < bytes.size(); ++i)
                             bytes[i] = static_cast<char>(i * 31);
                         WriteFile(f, bytes);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, TheLogOfAnUnusableFileGoesAsideWithIt) {
    // Another program's database, caught with part of it still in its write-ahead log.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; CREATE TABLE entries (key, type, value, extra);"
                     "INSERT INTO entries VALUES ('Old', 'int', 1, 0);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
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
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'Old'", -1, &q, nullptr),
        SQLITE_OK);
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
    // At 4096 bytes a page this is 12,288 bytes, far too little for the 65,536 byte string below.
    tiny.maxPageCount = 3;  // room for the table and a few small entries only
    {
        auto s = Open(tiny);
        s->SetInt("Coin", 90);
        ASSERT_TRUE(s->Flush()) << log.All();

        const std::string big(64 * 1024, 'b');
        s->SetString("Big", big);
        // These two would fit by themselves, but they wait with the big value. They must neither
        // be lost nor be reported as saved.
        s->SetInt("Coin", 95);
        s->SetInt("Level", 2);
        EXPECT_FALSE(s->Flush());
        EXPECT_FALSE(s->IsSaving());
        EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
        EXPECT_EQ(s->GetString("Big", ""), big);  // reads go on from memory
        EXPECT_EQ(s->GetInt("Coin", 0), 95);

        // The delete has to cancel the waiting value. If the queue wrote "Big" first and deleted
        // it afterwards, the page limit would stop it again.
        s->DeleteKey("Big");  // now everything fits again: the file catches up
        EXPECT_TRUE(s->Flush());
        EXPECT_TRUE(s->IsSaving());
        EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
    }
    // Opened without the page limit, to check what reached the file.
    auto s = Open();
    EXPECT_EQ(s->GetInt("Coin", 0), 95);
    EXPECT_EQ(s->GetInt("Level", 0), 2);
    EXPECT_FALSE(s->HasKey("Big"));
}

// None of these may block (a FIFO opened for reading waits for a writer forever) or be moved.
TEST_F(StoreTest, AFileThatCannotBeOpenedLeavesAMemoryStoreAndOneError) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> makeDir;
        const char* says;  // in the error, and in the read-only opener's; "" when none
    };
    const Case cases[] = {
        {"save.db is a directory",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "a" / Store::kFileName);
             return d / "a";
         },
         "it is a folder, not a file"},
        {"save.db is a FIFO",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "b");
             EXPECT_EQ(mkfifo((d / "b" / Store::kFileName).c_str(), 0644), 0);
             return d / "b";
         },
         "it is a FIFO, not a file"},
        {"save.db links to a device",
         [](const TempDir& d) {
             std::filesystem::create_directories(d / "c");
             std::filesystem::create_symlink("/dev/zero", d / "c" / Store::kFileName);
             return d / "c";
         },
         "it is a device, not a file"},
        {"data dir is a file",
         [](const TempDir& d) {
             WriteFile(d / "plain-file", "x");
             return d / "plain-file" / "sub";
         },
         ""},
    };
    for (const Case& c : cases) {
        log.Clear();
        const std::filesystem::path at = c.makeDir(dir);
        auto s = Store::Open(at);
        EXPECT_FALSE(s->IsSaving()) << c.name;
        for (int i = 0; i < 5; ++i) s->SetInt("Coin", 100 + i);
        EXPECT_EQ(s->GetInt("Coin", 0), 104) << c.name;
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.name << "\n" << log.All();
        EXPECT_NE(log.All().find(c.says), std::string::npos) << c.name << "\n" << log.All();
        EXPECT_TRUE(SetAsideFiles(dir.path()).empty()) << c.name;
        EXPECT_FALSE(s->Close()) << c.name << ": five changes were made and none reached a file";
        if (*c.says) {
            std::string error;
            EXPECT_EQ(Store::OpenReadOnly(at, &error), nullptr) << c.name;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        }
    }
}

// Root ignores file permissions, and CI runs the suite as root. Runs `body` where permissions
// hold: here when we are not root, else in a child that drops to the user nobody (when it can
// reach `folder`), else in a child with `folder` bind-mounted read-only in a private mount
// namespace. Returns what the body reported as failed, or sets `skip` to why neither works.
std::string RunWithoutWriteAccess(const std::filesystem::path& folder,
                                  const std::function<std::string()>& body, std::string& skip) {
    if (geteuid() != 0) return body();
    const passwd* nobody = getpwnam("nobody");
    bool reachable = nobody != nullptr;
    for (std::filesystem::path p = folder; reachable && p != p.parent_path(); p = p.parent_path()) {
        struct stat st {};
        reachable = stat(p.c_str(), &st) == 0 && (st.st_mode & S_IXOTH);
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        skip = "no pipe";
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        std::string report;
        bool dropped = reachable && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
                       setuid(nobody->pw_uid) == 0;
        bool mounted =
            !dropped && unshare(CLONE_NEWNS) == 0 &&
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (dropped || mounted)
            report = "ran\n" + body();
        else
            report = "skip\nrunning as root, and neither dropping to the user nobody (" +
                     std::string(reachable ? "refused" : "it cannot reach the test folder") +
                     ") nor a read-only bind mount (" + std::strerror(errno) + ") is possible here";
        for (size_t done = 0; done < report.size();) {
            ssize_t n = write(pipeFds[1], report.data() + done, report.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + report;
    if (report.rfind("skip\n", 0) == 0) {
        skip = report.substr(5);
        return {};
    }
    if (report.rfind("ran\n", 0) != 0) return "the child reported nothing";
    return report.substr(4);
}

TEST_F(StoreTest, AReadOnlyFileIsReadButNotWritten) {
    const std::filesystem::path folder =
        dir / "odd ?#% name";  // the read-only path goes through a URI
    {
        auto s = Store::Open(folder);
        s->SetInt("Coin", 300);
    }
    const std::filesystem::path file = folder / Store::kFileName;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // reachable for another user
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    std::string skip;
    std::string failures = RunWithoutWriteAccess(
        folder,
        [&] {
            std::string failed;
            auto check = [&](bool ok, const std::string& what) {
                if (!ok) failed += what + "\n";
            };
            auto s = Store::Open(folder);
            check(s->GetInt("Coin", 0) == 300, "the value in the file is not read");
            check(!s->IsSaving(), "the store claims to save");
            s->SetInt("Coin", 301);
            s->SetInt("Coin", 302);
            check(s->GetInt("Coin", 0) == 302, "the store does not go on from memory");
            check(!s->Flush(), "a flush claims success");
            check(log.Count(LogType::Error) == 1, "not one error:\n" + log.All());
            check(log.All().find("cannot write to " + file.string()) != std::string::npos,
                  "no 'cannot write':\n" + log.All());
            // The system's reason: no permission as another user, a read-only mount as root.
            check(log.All().find(std::strerror(EACCES)) != std::string::npos ||
                      log.All().find(std::strerror(EROFS)) != std::string::npos,
                  "not the system's reason:\n" + log.All());
            check(log.All().find("not an error") == std::string::npos,
                  "'not an error':\n" + log.All());
            check(!s->Close(), "closing claims every change was saved");
            check(log.All().find("1 unsaved changes are lost") != std::string::npos,
                  "no count of lost changes:\n" + log.All());
            return failed;
        },
        skip);
    chmod(folder.c_str(), 0755);
    chmod(file.c_str(), 0644);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(SetAsideFiles(folder).empty());
    EXPECT_EQ(Store::Open(folder)->GetInt("Coin", 0), 300);
}

TEST_F(StoreTest, TheLogIsFoldedInAndEmptiedOnceWritesPause) {
    auto s = Open();
    const auto initialSize = std::filesystem::file_size(File());
    const std::filesystem::path wal = File().string() + "-wal";
    for (int i = 0; i < 300; ++i) s->SetString("k" + std::to_string(i), std::string(200, 'v'));
    ASSERT_TRUE(s->Flush());
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    // Automatic checkpoints are off, so only the writer thread can move pages into the file.
    bool folded = false;
    for (int i = 0; i < 200 && !folded; ++i) {
        folded = std::filesystem::file_size(File()) > initialSize + 4096 &&
                 std::filesystem::file_size(wal) == 0;
        if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(folded) << "file " << std::filesystem::file_size(File()) << " bytes, log "
                        << std::filesystem::file_size(wal);
    // Closed right after a write, the log stays beside the file and the next open folds it in.
    s->SetInt("after", 1);
    s.reset();
    EXPECT_GT(std::filesystem::file_size(wal), 0u);
    s = Open();
    EXPECT_EQ(s->Entries().size(), 301u);
    bool emptied = false;
    for (int i = 0; i < 200 && !emptied; ++i) {
        emptied = std::filesystem::file_size(wal) == 0;
        if (!emptied) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(emptied);
    s.reset();  // an empty log is removed
    EXPECT_FALSE(std::filesystem::exists(wal));
    EXPECT_EQ(Open()->GetInt("after", 0), 1);
}

TEST_F(StoreTest, MainIsMemoryOnlyUntilOpenedAndThenUsesTheFile) {
    // The main store is shared by the whole process, so one left open by other code has to be
    // closed first.
    Store::CloseMain();
    Store::Main().SetInt("Coin", 1);
    EXPECT_FALSE(Store::Main().IsSaving());
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();

    Store::OpenMain(dir.path()).SetInt("Coin", 7);
    EXPECT_EQ(Store::Main().FilePath(), File());
    // Closing writes the 7, so that the next OpenMain has to read it from the file.
    Store::CloseMain();
    EXPECT_EQ(Store::OpenMain(dir.path()).GetInt("Coin", 0), 7);
    // Leaves no main store open on a directory that goes away with this test.
    Store::CloseMain();
}

TEST_F(StoreTest, OpeningCreatesMissingParentDirectories) {
    auto s = Store::Open(dir / "deep/er/island-game");
    s->SetInt("x", 1);
    // The file is there without a flush, because opening already creates it.
    EXPECT_TRUE(std::filesystem::exists(dir / "deep/er/island-game" / Store::kFileName));
}

}  // namespace
