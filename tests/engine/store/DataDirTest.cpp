#include "engine/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "tests/support/TempDir.h"

using engine::DataDir;

namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
public:
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DataDir, ResolvesInOrderExplicitThenXdgThenHome) {
    struct Case {
        const char* explicitDir;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/given/dir", "/xdg", "/given/dir"},
        {"relative/dir", "/xdg", "relative/dir"},
        {"", "/xdg", "/xdg/island-game"},
        {"", nullptr, "/home/tester/.local/share/island-game"},
        {"", "", "/home/tester/.local/share/island-game"},
        {"", "not/absolute", "/home/tester/.local/share/island-game"},  // XDG says: ignore it
    };
    for (const Case& c : cases) {
        // A new guard for each case restores the environment at the end of the loop body, so no
        // case sees the values of the one before.
        EnvGuard env;
        env.Set("HOME", "/home/tester");
        env.Set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataDir::Resolve(c.explicitDir), std::filesystem::path(c.expected))
            << "explicit '" << c.explicitDir << "' xdg '" << (c.xdg ? c.xdg : "(unset)") << "'";
    }
}

TEST(DataDir, WithoutHomeFallsBackToThePasswordDatabase) {
    EnvGuard env;
    env.Set("HOME", nullptr);
    env.Set("XDG_DATA_HOME", nullptr);
    std::filesystem::path p = DataDir::Resolve();
    EXPECT_TRUE(p.is_absolute()) << p;
    EXPECT_EQ(p.filename(), "island-game");
}

TEST(DataDir, EnsureCreatesParentsAndReportsWhatFails) {
    TempDir tmp;
    EXPECT_TRUE(DataDir::Ensure(tmp / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "a/b/c"));
    EXPECT_TRUE(DataDir::Ensure(tmp / "a/b/c"));  // already there

    std::ofstream(tmp / "file") << "x";
    std::string error;
    // A regular file already has this name, so no directory can take its place.
    EXPECT_FALSE(DataDir::Ensure(tmp / "file", &error));
    EXPECT_FALSE(error.empty());
    // An empty path is refused too, not taken as the current directory.
    EXPECT_FALSE(DataDir::Ensure({}, &error));
}

}  // namespace
