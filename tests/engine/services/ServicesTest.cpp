#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalSocialSdk.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::ProgressionStatus;
using engine::Services;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override { Services::Shutdown(); }
    LogCapture log;
    TempDir dir;
};

TEST_F(ServicesTest, BeforeInstallEverythingWorksFromMemory) {
    Services::Shutdown();
    Services::GetAnalytics().Initialise();
    EXPECT_TRUE(Services::GetAnalytics().IsRemoteConfigReady());
    EXPECT_EQ(Services::GetAnalytics().GetString("ab_test_key", "default"), "default");
    Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Start, "level_00001");
    Services::GetHaptics().Vibrate(10);
    bool completed = false;
    Services::GetSocialSdk().Init([&] { completed = true; }, nullptr);
    Services::Tick(1.0 / 60);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(Services::GetSocialSdk().IsInitialized());
}

TEST_F(ServicesTest, TheInstalledLocalServicesUseTheSettingsAndTheFrameTick) {
    std::filesystem::create_directories(dir / "content");
    std::ofstream(dir / "content" / "remote-config.json") << R"({"ab_test_key": "b"})";
    Services::Install(
        engine::ServiceSettings{dir / "data", dir / "content", 0.1, /*socialFail=*/true});

    engine::Analytics& analytics = Services::GetAnalytics();
    analytics.Initialise();
    analytics.ProgressionEvent(ProgressionStatus::Complete, "level_00001", 3);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / engine::LocalAnalytics::kEventFile));

    bool completed = false;
    Services::GetSocialSdk().Init([&] { completed = true; }, nullptr);
    EXPECT_FALSE(analytics.IsRemoteConfigReady());
    Services::Tick(0.05);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Services::GetSocialSdk().IsInitialized());  // --social-fail
    EXPECT_FALSE(analytics.IsRemoteConfigReady());
    Services::Tick(0.05);
    EXPECT_TRUE(analytics.IsRemoteConfigReady());
    EXPECT_EQ(analytics.GetString("ab_test_key", "default"), "b");
}

TEST_F(ServicesTest, InstallCanReplaceOneServiceAndKeepTheOthers) {
    auto social = std::make_unique<engine::LocalSocialSdk>(true);
    engine::LocalSocialSdk* mine = social.get();
    engine::Analytics* before = &Services::GetAnalytics();
    // A null argument leaves the service in that slot as it is.
    Services::Install(nullptr, nullptr, std::move(social));
    EXPECT_EQ(&Services::GetSocialSdk(), mine);
    EXPECT_EQ(&Services::GetAnalytics(), before);
}

}  // namespace
