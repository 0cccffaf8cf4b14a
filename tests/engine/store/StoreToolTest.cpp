// The island-store tool, run as testers run it: a separate process on a data directory.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>

#include "ChildProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "engine/store/Store.h"

using engine::Store;

namespace {

class StoreToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto tool = StoreToolPath();
        if (!tool) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest to test island-store)";
        ASSERT_TRUE(std::filesystem::exists(*tool)) << *tool << " is missing: build the island-store target";
    }

    ToolRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", dir.path().string()});
        return RunStoreTool(args);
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
    EXPECT_EQ(Run({"list"}).out, "Best float 0.1\nCoin int 120\nLevel int -7\nName string a b\\nc\\\\d\n");
    {
        auto s = Store::Open(dir.path());  // what the game will read
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s->GetFloat("Best", 0)), std::bit_cast<std::uint32_t>(0.1f));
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
    const float values[] = {0.1f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(), 16777217.0f};
    {
        auto s = Store::Open(dir.path());
        for (size_t i = 0; i < std::size(values); ++i) s->SetFloat("f" + std::to_string(i), values[i]);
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
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(values[i])) << text;
    }
    EXPECT_EQ(Run({"get", "it's \"odd\"; \xF0\x9F\x8C\xB4"}).out, "it's \"odd\"; \xF0\x9F\x8C\xB4 string x\\0y\\r\n");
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
        EXPECT_EQ(r.out, "") << command;
        EXPECT_NE(r.err.find("Nothing"), std::string::npos) << command << ": " << r.err;
    }
}

TEST_F(StoreToolTest, BadUsageExitsWithTwoAndLeavesTheSaveAlone) {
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
        {"set", "", "int", "1"},
        {"stress", "0", "k"},
        {"stress", "many", "k"},
        {"--data-dir"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "'" + a + "' ";
        // --data-dir alone must reach the tool without our own --data-dir in front of it.
        ToolRun r = args == std::vector<std::string>{"--data-dir"} ? RunStoreTool(args) : Run(args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.err.rfind("island-store: ", 0), 0u) << shown << r.err;
        EXPECT_NE(r.err.find("\nusage: island-store"), std::string::npos) << shown << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / Store::kFileName));
}

}  // namespace
