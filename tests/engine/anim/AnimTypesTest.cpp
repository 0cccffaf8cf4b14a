#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class AnimTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterCoreTypes();
        RegisterAnimTypes();
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/engine/anim/fixtures");
        Assets::InstallSceneLoader(runtime);
    }
    void TearDown() override {
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
        Log::SetEcho(true);
    }
    Runtime runtime;
};

}  // namespace

TEST_F(AnimTypesTest, SceneAnimatorGetsItsControllerFromContent) {
    ASSERT_TRUE(runtime.LoadSceneNow("Door"));
    auto* animator = runtime.activeScene().FindRoot("Door")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->speed, 2.0f);
    runtime.RunFrame(0.01f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");
    animator->SetTrigger("Open");
    runtime.RunFrame(0.01f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Opening");
}

TEST_F(AnimTypesTest, BrokenControllerNamesItsFile) {
    std::string error;
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) error += m.text;
    });
    EXPECT_EQ(Assets::LoadShared<AnimatorController>("BadDoor"), nullptr);
    Log::RemoveListener(h);
    EXPECT_NE(error.find("BadDoor"), std::string::npos) << error;
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}
