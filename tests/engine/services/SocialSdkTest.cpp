#include "engine/services/LocalSocialSdk.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

using engine::LocalSocialSdk;

namespace {

TEST(LocalSocialSdk, InitCompletesOnTheNextTickOrFailsWithTheSwitch) {
    for (bool fail : {false, true}) {
        LocalSocialSdk sdk(fail);
        int completions = 0;
        bool initializedInside = !fail;
        sdk.Init(
            [&] {
                ++completions;
                initializedInside = sdk.IsInitialized();
                if (sdk.IsInitialized()) sdk.ActivateApp();
            },
            nullptr);
        EXPECT_FALSE(sdk.IsInitialized());
        EXPECT_EQ(completions, 0) << "fail=" << fail;
        sdk.Tick(1.0 / 60);
        EXPECT_EQ(completions, 1) << "fail=" << fail;
        EXPECT_EQ(initializedInside, !fail);
        EXPECT_EQ(sdk.IsInitialized(), !fail);
        EXPECT_EQ(sdk.Activations(), fail ? 0 : 1);
        sdk.Tick(1.0 / 60);
        EXPECT_EQ(completions, 1) << "called once only, fail=" << fail;
    }
}

TEST(LocalSocialSdk, AnInitFromInsideACompletionWaitsForTheFollowingTick) {
    LocalSocialSdk sdk;
    int second = 0;
    // The inner Init registers a completion while the outer one is running; the tick in progress
    // must not pick it up.
    sdk.Init([&] { sdk.Init([&] { ++second; }, nullptr); }, nullptr);
    sdk.Tick(0);
    EXPECT_EQ(second, 0);
    sdk.Tick(0);
    EXPECT_EQ(second, 1);
}

TEST(LocalSocialSdk, VisibilityGoesToTheCallbackAndActivationNeedsInit) {
    LogCapture log;
    LocalSocialSdk sdk;
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);

    std::vector<bool> shown;
    sdk.Init(nullptr, [&](bool s) { shown.push_back(s); });
    sdk.Tick(0);
    sdk.SetGameShown(false);
    sdk.SetGameShown(true);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    sdk.ActivateApp();
    EXPECT_EQ(sdk.Activations(), 1);
}

}  // namespace
