// The island-store tool, run as testers run it: a separate process on a data directory.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "ChildProcess.h"
#include "engine/store/Store.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Store;

namespace {

class StoreToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto tool = StoreToolPath();
        if (!tool)
            GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest to test island-store)";
        ASSERT_TRUE(std::filesystem::exists(*tool))
            << *tool << " is missing: build the island-store target";
    }

    ToolRun Run(std::vector<std::string> args, const std::filesystem::path& input = {}) {
        // args is a copy, so the caller's list stays as written for its failure messages.
        args.insert(args.begin(), {"--data-dir", dir.path().string()});
        return RunStoreTool(args, input);
    }

    // Every file under the data directory with its size and a hash of its bytes, to show that
    // nothing changed. The -shm file is SQLite's shared index of the log, which every reader
    // of a save with a log updates (any SQLite tool does): only that it exists counts.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(dir.path())) return files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
            std::string name = e.path().filename().string();
            if (name.ends_with("-shm")) {
                files[name] = "present";
                continue;
            }
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            files[name] = std::to_string(bytes.size()) + " bytes, hash " +
                          std::to_string(std::hash<std::string>{}(bytes));
        }
        return files;
    }

    LogCapture log;
    TempDir dir;
};

TEST_F(StoreToolTest, SetGetListDeleteAndClear) {
    EXPECT_EQ(Run({"list"}).out, "");
    for (auto args : std::vector<std::vector<std::string>>{{"set", "Coin", "int", "120"},
                                                           {"set", "Best", "float", "0.1"},
                                                           {"set", "Name", "string", "a b\nc\\d"},
                                                           {"set", "Level", "int", "-7"}}) {
        ToolRun r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << args[1] << ": " << r.err;
    }
    ToolRun get = Run({"get", "Coin"});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "Coin int 120\n");
    EXPECT_EQ(Run({"list"}).out,
              "Best float 0.1\nCoin int 120\nLevel int -7\nName string a b\\nc\\\\d\n");
    {
        auto s = Store::Open(dir.path());  // what the game will read
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s->GetFloat("Best", 0)),
                  std::bit_cast<std::uint32_t>(0.1f));
        EXPECT_EQ(s->GetString("Name", ""), "a b\nc\\d");
        EXPECT_EQ(s->GetInt("Level", 0), -7);
    }

    EXPECT_EQ(Run({"delete", "Coin"}).exitCode, 0);
    EXPECT_EQ(Run({"get", "Coin"}).exitCode, 1);
    EXPECT_EQ(Run({"delete", "Coin"}).exitCode, 1);
    EXPECT_EQ(Run({"list"}).out, "Best float 0.1\nLevel int -7\nName string a b\\nc\\\\d\n");
    EXPECT_EQ(Run({"clear"}).exitCode, 0);
    EXPECT_EQ(Run({"list"}).out, "");
    EXPECT_TRUE(Store::Open(dir.path())->Entries().empty());
}

TEST_F(StoreToolTest, PrintsWhatTheGameWroteSoThatItReadsBackToTheSameBits) {
    const float values[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f};
    {
        auto s = Store::Open(dir.path());
        for (size_t i = 0; i < std::size(values); ++i)
            s->SetFloat("f" + std::to_string(i), values[i]);
        s->SetString("it's \"odd\"; \xF0\x9F\x8C\xB4", std::string("x\0y\r", 4));
    }
    for (size_t i = 0; i < std::size(values); ++i) {
        ToolRun r = Run({"get", "f" + std::to_string(i)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string prefix = "f" + std::to_string(i) + " float ";
        ASSERT_EQ(r.out.rfind(prefix, 0), 0u) << r.out;
        std::string text = r.out.substr(prefix.size(), r.out.size() - prefix.size() - 1);
        float back = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_TRUE(ec == std::errc() && p == text.data() + text.size()) << text;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i]))
            << text;
    }
    EXPECT_EQ(Run({"get", "it's \"odd\"; \xF0\x9F\x8C\xB4"}).out,
              "it's \"odd\"; \xF0\x9F\x8C\xB4 string x\\0y\\r\n");
}

TEST_F(StoreToolTest, StressPrintsEachValueAndLeavesTheLast) {
    ToolRun r = Run({"stress", "5", "Counter"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1\n2\n3\n4\n5\n");
    EXPECT_EQ(Store::Open(dir.path())->GetInt("Counter", 0), 5);
}

TEST_F(StoreToolTest, AMissingKeyExitsWithOne) {
    for (const char* command : {"get", "delete"}) {
        ToolRun r = Run({command, "Nothing"});
        EXPECT_EQ(r.exitCode, 1) << command;
        // The complaint goes to standard error only, so a script reading standard output never
        // takes it for a value.
        EXPECT_EQ(r.out, "") << command;
        EXPECT_NE(r.err.find("Nothing"), std::string::npos) << command << ": " << r.err;
    }
}

TEST_F(StoreToolTest, BadUsageExitsWithTwoAndLeavesTheSaveAlone) {
    // Covers missing, surplus and unknown words as well as values that do not fit their type: 1.5
    // has text left after the integer, and 99999999999 is above the 32-bit limit of 2147483647.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"get"},
        {"get", "a", "b"},
        {"list", "extra"},
        {"set", "k", "int"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "int", "99999999999"},
        {"set", "k", "double", "1"},
        {"set", "k", "float", "abc"},
        {"set", "k", "int", "-"},  // standard input is empty
        {"set", "", "int", "1"},
        {"stress", "0", "k"},
        {"stress", "many", "k"},
        {"--data-dir"},
    };
    for (const auto& args : cases) {
        std::string shown;
        // The quotes make an empty argument visible in the failure message.
        for (const auto& a : args) shown += "'" + a + "' ";
        // --data-dir alone must reach the tool without our own --data-dir in front of it.
        ToolRun r = args == std::vector<std::string>{"--data-dir"} ? RunStoreTool(args) : Run(args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        // The reason must come first and the usage text on a later line.
        EXPECT_EQ(r.err.rfind("island-store: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find("\nusage: island-store"), std::string::npos) << shown << r.err;
    }
    // The cases share one directory, so a single check at the end shows that none of them, not
    // even a set with a bad value, created the save.
    EXPECT_FALSE(std::filesystem::exists(dir / Store::kFileName));
}

TEST_F(StoreToolTest, SetReadsTheValueFromStandardInputWhenItIsADash) {
    // Larger than one command-line argument may be, with every byte value in it.
    std::string big(300 * 1024, 'x');
    for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i % 256);
    big += "\n";  // a string keeps its final newline
    struct Case {
        const char* type;
        std::string input;
        Store::Value expected;
    };
    const Case cases[] = {
        {"string", big, big}, {"string", "", std::string()}, {"int", "42\n", 42},
        {"int", "-7", -7},    {"float", "0.5\r\n", 0.5f},
    };
    for (const Case& c : cases) {
        const std::filesystem::path input = dir / "input";
        std::ofstream(input, std::ios::binary) << c.input;
        ToolRun r = Run({"set", "Key", c.type, "-"}, input);
        ASSERT_EQ(r.exitCode, 0) << c.type << ": " << r.err;
        std::filesystem::remove(input);
        std::optional<Store::Value> got = Store::Open(dir.path())->Get("Key");
        ASSERT_TRUE(got) << c.type;
        EXPECT_TRUE(*got == c.expected) << c.type << " of " << c.input.size() << " bytes";
    }
}

TEST_F(StoreToolTest, ListAndGetNeverCreateMoveOrChangeAnything) {
    const std::filesystem::path file = dir / Store::kFileName;
    struct Case {
        const char* name;
        std::function<void()> make;
        int exitCode;  // of list
    };
    const Case cases[] = {
        {"no data directory", [&] { std::filesystem::remove_all(dir.path()); }, 0},
        {"a closed save", [&] { Store::Open(dir.path())->SetInt("Coin", 5); }, 0},
        {"a save of the first schema",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(
                 db,
                 "PRAGMA journal_mode = WAL; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO entries VALUES ('Best', 'float', 1036831949); PRAGMA user_version = "
                 "1;",
                 nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0},
        {"a damaged save", [&] { std::ofstream(file, std::ios::binary) << std::string(5000, 'z'); },
         4},
        {"a save from a newer game",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE entries (key, type, value); PRAGMA user_version = 99;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        c.make();
        const auto before = Snapshot();
        ToolRun list = Run({"list"});
        EXPECT_EQ(list.exitCode, c.exitCode) << c.name << ": " << list.err;
        if (c.exitCode == 4) {
            EXPECT_NE(list.err.find("cannot read " + file.string()), std::string::npos)
                << c.name << ": " << list.err;
        }
        ToolRun get = Run({"get", "Coin"});
        EXPECT_NE(get.exitCode, 2) << c.name << ": " << get.err;
        EXPECT_EQ(Snapshot(), before) << c.name;
    }
    // The first-schema save reads as its values.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    cases[2].make();
    EXPECT_EQ(Run({"list"}).out, "Best float 0.1\n");
}

// A tester going back a version must not lose the newer save: it is shown, never changed.
TEST_F(StoreToolTest, ANewerVersionsSaveIsListedButNeverChanged) {
    const std::filesystem::path file = dir / Store::kFileName;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE entries (key TEXT PRIMARY KEY, type TEXT, value, note);"
                     "INSERT INTO entries VALUES ('Coin', 'int', 5, 'x'); PRAGMA user_version = 3;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const auto before = Snapshot();
    ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Coin int 5\n");
    EXPECT_NE(
        list.err.find("written by a newer version of the game (schema 3, this version's is 2)"),
        std::string::npos)
        << list.err;
    for (auto args : std::vector<std::vector<std::string>>{
             {"set", "Coin", "int", "6"}, {"delete", "Coin"}, {"clear"}, {"stress", "3", "Coin"}}) {
        ToolRun r = Run(args);
        EXPECT_EQ(r.exitCode, 3) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("newer version"), std::string::npos) << args[0] << ": " << r.err;
        EXPECT_EQ(Snapshot(), before) << args[0];
    }
}

// Opening a FIFO for reading waits for a writer forever: the tool must refuse it at once.
TEST_F(StoreToolTest, AFifoInPlaceOfTheSaveIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo((dir / Store::kFileName).c_str(), 0644), 0);
    ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 4) << list.err;
    EXPECT_NE(list.err.find("it is a FIFO, not a file"), std::string::npos) << list.err;
    ToolRun set = Run({"set", "Coin", "int", "6"});
    EXPECT_EQ(set.exitCode, 3) << set.err;
    EXPECT_NE(set.err.find("it is a FIFO, not a file"), std::string::npos) << set.err;
}

TEST_F(StoreToolTest, GetSaysWhenTheGameReadsADefault) {
    ToolRun absent = Run({"get", "Coin"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("no entry 'Coin'"), std::string::npos) << absent.err;
    EXPECT_NE(absent.err.find("the game reads its default: Coin int 90"), std::string::npos)
        << absent.err;

    ASSERT_EQ(Run({"set", "Coin", "string", "lots"}).exitCode, 0);
    ToolRun wrongType = Run({"get", "Coin"});
    EXPECT_EQ(wrongType.exitCode, 0);
    EXPECT_EQ(wrongType.out, "Coin string lots\n");
    EXPECT_NE(wrongType.err.find("reads 'Coin' as int, so it uses its default: Coin int 90"),
              std::string::npos)
        << wrongType.err;

    ASSERT_EQ(Run({"set", "Coin", "int", "500"}).exitCode, 0);
    ToolRun stored = Run({"get", "Coin"});
    EXPECT_EQ(stored.out, "Coin int 500\n");
    EXPECT_EQ(stored.err, "");

    ToolRun unknown = Run({"get", "NotAGameKey"});  // not a key the game reads: no default to name
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err.find("default"), std::string::npos) << unknown.err;
}

TEST_F(StoreToolTest, TheToolAndTheRunningGameKeepEachOthersWrites) {
    auto game = Store::Open(dir.path());
    game->SetInt("Coin", 100);
    // Puts Coin on file before the tool starts, so the get below has a value to find.
    ASSERT_TRUE(game->Flush());
    ToolRun set = Run({"set", "Level", "int", "7"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(Run({"get", "Coin"}).out, "Coin int 100\n");  // read through the game's open log
    game->SetInt("Coin", 101);
    game->SetInt("Diamond", 3);
    // The game must be closed before the save is opened again. Level then survives only if the
    // game's later writes leave alone the keys it did not set itself.
    game.reset();
    auto back = Store::Open(dir.path());
    EXPECT_EQ(back->GetInt("Level", 0), 7);
    EXPECT_EQ(back->GetInt("Coin", 0), 101);
    EXPECT_EQ(back->GetInt("Diamond", 0), 3);
}

}  // namespace
