#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

namespace {

// A component with a curve, as a fade or a tween would have.
class Fader : public Component {
public:
    AnimationCurve fade;
};

class AnimTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterCoreTypes();
        RegisterAnimTypes();
        TypeRegistry::Register<Fader>("Fader").Field("fade", &Fader::fade);
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/engine/anim/fixtures");
        Assets::InstallSceneLoader(runtime);
    }
    // The content root and the log echo are static state shared by the whole process, so both are
    // set back for tests that run later in the same binary.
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
    // One frame is run before the state is read, and another after the trigger is set, so that the
    // animator has updated each time.
    runtime.RunFrame(0.01f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Closed");
    animator->SetTrigger("Open");
    runtime.RunFrame(0.01f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Opening");
}

TEST_F(AnimTypesTest, BrokenControllerNamesItsFile) {
    std::string error;
    // The listener captures the local error by reference, so it has to be removed before this test
    // returns.
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) error += m.text;
    });
    EXPECT_EQ(Assets::LoadShared<AnimatorController>("BadDoor"), nullptr);
    Log::RemoveListener(h);
    EXPECT_NE(error.find("BadDoor"), std::string::npos) << error;
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}

TEST_F(AnimTypesTest, CurveFieldsLoadFromContentInEveryForm) {
    ASSERT_TRUE(runtime.LoadSceneNow("Fades")) << Assets::lastError().text();
    auto curveOf = [&](const char* name) {
        return runtime.activeScene().FindRoot(name)->GetComponent<Fader>()->fade;
    };

    AnimationCurve keys = curveOf("Keys");
    ASSERT_EQ(keys.length(), 3);
    EXPECT_EQ(keys[1].time, 1);
    EXPECT_EQ(keys[1].value, 2);
    EXPECT_EQ(keys[1].inTangent, 4);
    EXPECT_EQ(keys[1].outTangent, Keyframe::kStepped);
    EXPECT_EQ(keys.Evaluate(1.5f), 2) << "stepped after the middle key";

    AnimationCurve named = curveOf("Named");
    EXPECT_EQ(named, AnimationCurve::EaseInOut(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(named.Evaluate(0.25f), 0.15625f);  // 3t^2 - 2t^3

    AnimationCurve shaped = curveOf("Shaped");
    EXPECT_EQ(shaped.Evaluate(0), 10);
    EXPECT_EQ(shaped.Evaluate(2), 15);
    EXPECT_EQ(shaped.Evaluate(9), 20);

    // The developer panel's view writes it back in a form that reads the same.
    Component* c = runtime.activeScene().FindRoot("Keys")->GetComponent<Fader>();
    auto written = TypeRegistry::GetFieldJson(*c, "fade");
    ASSERT_TRUE(written);
    Component* other = runtime.activeScene().FindRoot("Named")->GetComponent<Fader>();
    ASSERT_TRUE(TypeRegistry::SetFieldJson(*other, "fade", *written));
    EXPECT_EQ(curveOf("Named"), keys);
}

// Curve and controller faults read as any other content error: the file, then the field.
TEST_F(AnimTypesTest, AnimationFaultsNameFileAndField) {
    EXPECT_FALSE(runtime.LoadSceneNow("BadFade"));
    const ContentError& curve = Assets::lastError();
    EXPECT_EQ(curve.file, "scenes/BadFade.json");
    EXPECT_EQ(curve.object, "Broken");
    EXPECT_EQ(curve.component, "Fader");
    EXPECT_EQ(curve.field, "fade.keys[1].value");
    EXPECT_EQ(curve.kind, ContentError::Kind::BadValue);
    EXPECT_NE(curve.message.find("expected a number"), std::string::npos) << curve.text();

    EXPECT_EQ(Assets::LoadShared<AnimatorController>("BadDoor"), nullptr);
    const ContentError& controller = Assets::lastError();
    EXPECT_EQ(controller.file, "resources/BadDoor.json");
    EXPECT_EQ(controller.field, "layers[0].states[0].transitions[0].to");
    EXPECT_EQ(controller.message.find("BadDoor"), std::string::npos)
        << "the file is named once: " << controller.text();
    EXPECT_NE(controller.message.find("Nowhere"), std::string::npos) << controller.text();
}
