// The start-up scene: analytics started, the wait for remote configuration (ready at once,
// later, never), the A/B-test value read once and kept across loads, the social SDK's two
// callbacks; and the shipped Startup scene going on to "Main".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/Services.h"
#include "game/Boot.h"
#include "game/services/ABTestManager.h"
#include "game/services/Initializer.h"
#include "game/services/SocialSdkInitializer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::GameObject;
using engine::Scene;
using ::testing::HasSubstr;

namespace {

// A start-up scene built in code, and a "Main" that is only a marker (plus, when asked, a
// second A/B-test holder arriving with it).
class Startup : public ::testing::Test {
protected:
    void Boot(double remoteConfigDelay, bool socialFail = false,
              const char* remoteConfig = nullptr) {
        if (remoteConfig) std::ofstream(dir_ / "remote-config.json") << remoteConfig;
        BootSettings s;
        s.dataDir = dir_.path().string();
        s.remoteConfigDelay = remoteConfigDelay;
        s.socialFail = socialFail;
        s.firstScene = "Startup";
        boot_ = std::make_unique<::Boot>(std::move(s));
        boot_->runtime().SetSceneLoader([this](const std::string& name, Scene& into) {
            if (name == "Startup") {
                GameObject::Create("Initializer", &into)->AddComponent<Initializer>();
                GameObject::Create("ABTestManager", &into)->AddComponent<ABTestManager>();
                GameObject::Create("SocialSdk", &into)->AddComponent<SocialSdkInitializer>();
                return true;
            }
            if (name != "Main") return false;
            ++mainLoads;
            GameObject::Create("MainMarker", &into);
            if (secondHolderInMain)
                GameObject::Create("SecondHolder", &into)->AddComponent<ABTestManager>();
            return true;
        });
        ASSERT_TRUE(boot_->LoadFirstScene());
    }
    engine::Runtime& runtime() { return boot_->runtime(); }
    bool InMain() { return runtime().activeScene().FindRoot("MainMarker") != nullptr; }
    // Frames of `dt` until "Main" is loaded; the frame it was asked for in (0: not within `limit`).
    int FramesUntilMain(float dt, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime().RunFrame(dt);
            if (InMain()) return frame;
        }
        return 0;
    }

    LogCapture log_;
    TempDir dir_;
    std::unique_ptr<::Boot> boot_;
    int mainLoads = 0;
    bool secondHolderInMain = false;
};

// Frames of a quarter second, so that the timer adds up exactly: 8 of them make 2 s.
TEST_F(Startup, MainIsLoadedOnceConfigurationIsReadyOrTheWaitIsOver) {
    struct Case {
        double delay;  // --remote-config-delay
        int frame;     // the frame at whose end "Main" is loaded
        const char* readyLine;
    };
    const Case cases[] = {
        {0, 1, "True"},    // ready in the first frame: no wait at all
        {0.5, 3, "True"},  // fetched in frame 1, counted from frame 2's tick
        {-1, 8, "False"},  // never: the frame in which the timer reaches 2.0
        {5, 8, "False"},   // later than the wait: the wait wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        log_.Clear();
        mainLoads = 0;
        Boot(c.delay);
        EXPECT_EQ(FramesUntilMain(0.25f, 20), c.frame);
        EXPECT_EQ(mainLoads, 1);
        EXPECT_THAT(log_.All(), HasSubstr(std::string("remote config ready: ") + c.readyLine));
        EXPECT_THAT(log_.All(), HasSubstr("AB:TestABVariable: default"));
        runtime().RunFrame(0.25f);
        EXPECT_EQ(mainLoads, 1);  // asked once
        boot_.reset();
    }
}

TEST_F(Startup, TheWaitCountsFrameTimeOnly) {
    Boot(-1);
    engine::Time::setTimeScale(0);  // the social SDK's screens hide the game: the wait stands still
    EXPECT_EQ(FramesUntilMain(0.25f, 12), 0);
    engine::Time::setTimeScale(1);
    EXPECT_EQ(FramesUntilMain(0.25f, 12), 8);
}

TEST_F(Startup, TheABValueComesFromTheConfigurationAndSurvivesTheLoad) {
    Boot(0, false, R"({"ab_test_key": "variant_b"})");
    ABTestManager* holder = ABTestManager::Instance.get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->TestABVariable(), "");  // nothing until Init
    ASSERT_EQ(FramesUntilMain(1.0f / 60, 5), 1);
    runtime().RunFrame(1.0f / 60);
    ASSERT_EQ(ABTestManager::Instance.get(), holder);
    EXPECT_EQ(holder->TestABVariable(), "variant_b");
    EXPECT_THAT(log_.All(), HasSubstr("AB:TestABVariable: variant_b"));
    EXPECT_EQ(holder->gameObject()->scene(), &runtime().persistentScene());
}

TEST_F(Startup, ASecondHolderArrivingWithAsceneDestroysItself) {
    secondHolderInMain = true;
    Boot(0, false, R"({"ab_test_key": "first"})");
    ABTestManager* first = ABTestManager::Instance.get();
    ASSERT_EQ(FramesUntilMain(1.0f / 60, 5), 1);
    runtime().RunFrame(1.0f / 60);  // its destruction happens at the end of a frame
    EXPECT_EQ(ABTestManager::Instance.get(), first);
    EXPECT_EQ(first->TestABVariable(), "first");
    EXPECT_EQ(runtime().activeScene().FindRoot("SecondHolder"), nullptr);
    EXPECT_NE(runtime().activeScene().FindRoot("MainMarker"), nullptr);
}

TEST_F(Startup, AStartUpSceneWithoutTheHolderStillLoadsTheGame) {
    BootSettings s;
    s.dataDir = dir_.path().string();
    s.firstScene = "Startup";
    boot_ = std::make_unique<::Boot>(std::move(s));
    boot_->runtime().SetSceneLoader([](const std::string& name, Scene& into) {
        if (name == "Startup")
            GameObject::Create("Initializer", &into)->AddComponent<Initializer>();
        else
            GameObject::Create("MainMarker", &into);
        return true;
    });
    ASSERT_TRUE(boot_->LoadFirstScene());
    EXPECT_EQ(FramesUntilMain(1.0f / 60, 5), 1);
    EXPECT_EQ(log_.Count(engine::LogType::Error), 1);
    EXPECT_THAT(log_.All(), HasSubstr("ABTestManager"));
}

// The SDK answers at the next tick: activation once it started, a line in the log when it did
// not; its visibility callback stops and restarts the game.
TEST(SocialSdkStartup, ActivatesOnSuccessLogsAFailureAndFollowsVisibility) {
    LogCapture log;
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "fails" : "starts");
        engine::Runtime runtime;
        auto owned = std::make_unique<engine::LocalSocialSdk>(fail);
        engine::LocalSocialSdk* sdk = owned.get();
        engine::Services::Install(nullptr, nullptr, std::move(owned));
        log.Clear();
        GameObject::Create("SocialSdk")->AddComponent<SocialSdkInitializer>();
        engine::Services::Tick(0.016);
        EXPECT_EQ(sdk->IsInitialized(), !fail);
        EXPECT_EQ(sdk->Activations(), fail ? 0 : 1);
        EXPECT_EQ(log.Count(engine::LogType::Warning), fail ? 1 : 0) << log.All();

        sdk->SetGameShown(false);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        sdk->SetGameShown(true);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        engine::Services::Shutdown();
    }
}

TEST(SocialSdkStartup, AnSdkAlreadyStartedIsOnlyToldOfTheActivation) {
    engine::Runtime runtime;
    auto owned = std::make_unique<engine::LocalSocialSdk>();
    engine::LocalSocialSdk* sdk = owned.get();
    engine::Services::Install(nullptr, nullptr, std::move(owned));
    sdk->Init(nullptr, nullptr);
    engine::Services::Tick(0.016);
    ASSERT_TRUE(sdk->IsInitialized());
    GameObject::Create("SocialSdk")->AddComponent<SocialSdkInitializer>();
    EXPECT_EQ(sdk->Activations(), 1);
    engine::Services::Shutdown();
}

// The shipped start-up scene, as the program starts: it ends in the shipped "Main".
TEST(StartupContent, TheShippedStartupSceneGoesOnToMain) {
    LogCapture log;
    TempDir dir;
    BootSettings s;
    s.dataDir = dir.path().string();
    s.firstScene = "Startup";
    ::Boot boot(std::move(s));
    ASSERT_TRUE(boot.LoadFirstScene()) << log.All();
    EXPECT_EQ(boot.runtime().activeScene().name(), "Startup");
    ASSERT_NE(engine::FindObjectOfType<Initializer>(), nullptr);
    ASSERT_NE(engine::FindObjectOfType<SocialSdkInitializer>(), nullptr);
    ASSERT_NE(ABTestManager::Instance.get(), nullptr);
    boot.runtime().RunFrame(1.0f / 60);
    boot.runtime().RunFrame(1.0f / 60);
    EXPECT_EQ(boot.runtime().activeScene().name(), "Main");
    EXPECT_EQ(ABTestManager::Instance->TestABVariable(), "default");  // the shipped file's value
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

}  // namespace
