/*
 * Loads content through the asset and scene loaders and checks what arrives in the components, or
 * which error is reported. The fixture registers the core and render types and points the content
 * root at its own fixtures before anything loads. Errors are observed in two ways: a log listener
 * for a broken material file, and a returned error value for bad camera settings.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/OneComponentScene.h"

using namespace engine;

namespace {

class RenderTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterRenderTypes();
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/engine/render/fixtures");
    }
    // The content root is set through a static call, not on the fixture, so it is put back to the
    // real content here.
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }
    Runtime runtime;
};

}  // namespace

TEST_F(RenderTypesTest, PrefabWithParticlesAndMaterialsLoadsAndCopies) {
    GameObject* tmpl = Assets::Load<GameObject>("FX/Poof");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = Instantiate(*tmpl);
    auto* ps = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->looping);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    ASSERT_NE(ps->material, nullptr);
    EXPECT_EQ(ps->material->name, "Leaf");
    auto* mr = copy->GetComponent<MeshRenderer>();
    ASSERT_EQ(mr->sharedMaterials.size(), 1u);
    // Compares pointers: the mesh renderer and the particle system must refer to the same object,
    // not to two equal materials.
    EXPECT_EQ(mr->sharedMaterials[0], ps->material) << "one cached material asset";
    EXPECT_TRUE(mr->castShadows);
    EXPECT_EQ(copy->GetComponent<Light>()->intensity, 0.5f);
}

TEST_F(RenderTypesTest, BadMaterialFileNamesFileAndKey) {
    std::string error;
    Log::SetEcho(false);
    int h = Log::AddListener([&](const LogMessage& m) { error += m.text; });
    EXPECT_EQ(Assets::LoadShared<Material>("Mats/Broken"), nullptr);
    // The listener writes to the local string by reference, so it must be removed before that
    // string goes out of scope.
    Log::RemoveListener(h);
    Log::SetEcho(true);
    EXPECT_NE(error.find("Broken"), std::string::npos) << error;
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
}

// Runs without the fixture, so it registers the types itself.
TEST(RenderContentChecks, AFarClipBelowTheNearClipIsAContentError) {
    RegisterCoreTypes();
    RegisterRenderTypes();
    Log::SetEcho(false);
    OneComponentScene scene;
    // Equal planes fail too, so far must be strictly greater than near. The third case sets far
    // alone, so the check has to compare it with the component's default near value.
    const std::pair<const char*, bool> cases[] = {
        {R"({"nearClipPlane": 10, "farClipPlane": 5})", false},
        {R"({"nearClipPlane": 1, "farClipPlane": 1})", false},
        {R"({"farClipPlane": 0.1})", false},  // below the default near clip
        {R"({"nearClipPlane": 0.1, "farClipPlane": 50})", true},
    };
    for (auto [fields, fine] : cases) {
        SCOPED_TRACE(fields);
        ContentError e = scene.Load("Camera", fields);
        EXPECT_EQ(!e, fine) << e.text();
        if (fine) continue;
        EXPECT_EQ(e.kind, ContentError::Kind::BadValue);
        EXPECT_EQ(e.component, "Camera");
        EXPECT_EQ(e.field, "farClipPlane");
        EXPECT_NE(e.message.find("beyond the near clip plane"), std::string::npos) << e.message;
    }
    Log::SetEcho(true);
}
