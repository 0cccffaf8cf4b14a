// The behaviour base's shortcuts: pointer flags per frame, pointer position, rigid body
// cache, and gravity through A.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/A.h"

using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// Writes down the pointer shortcuts of every frame.
class PointerProbe : public MB {
public:
    std::string frames;  // per frame: D (down), C (held), U (up), . (nothing)
    // One entry for each Update, so index i belongs to the same frame as the i-th group in the
    // string above.
    std::vector<Vector3> positions;
    void Update() override {
        std::string f;
        // The fixed order of the three checks makes a frame that is both pressed and held read
        // "DC".
        if (IsDown()) f += 'D';
        if (IsClick()) f += 'C';
        if (IsUp()) f += 'U';
        frames += (f.empty() ? "." : f) + " ";
        positions.push_back(MP());
    }
};

// The tests hand the scene to a local Game by pointer. The local is destroyed before these
// members, so scene and folder outlive it.
class BehaviourBase : public gametest::QuietLog {
protected:
    TempDir dir_;
    MainScene scene_;
};

}  // namespace

TEST_F(BehaviourBase, PointerFlagsLastOneFrameAndHeldWhileDown) {
    scene_.extra = [](engine::Scene& into) {
        engine::GameObject::Create("Probe", &into)->AddComponent<PointerProbe>();
    };
    Game game(
        dir_.path(), &scene_,
        engine::InputScript::Parse("3 down 100 200\n4 move 110 220\n6 up 120 240\n", "press"));
    ASSERT_TRUE(game.Load());
    game.Frames(8);
    PointerProbe* probe = engine::FindObjectOfType<PointerProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->frames, ". . DC C C U . . ");
    for (const Vector3& p : probe->positions) EXPECT_EQ(p.z, 0);
    EXPECT_EQ(probe->positions[3].x, 110);
    EXPECT_EQ(probe->positions[3].y, 220);
}

TEST_F(BehaviourBase, RbIsTheOwnObjectsBodyWhileItLives) {
    scene_.extra = [](engine::Scene& into) {
        engine::GameObject* a = engine::GameObject::Create("WithBody", &into);
        a->AddComponent<engine::Rigidbody>();
        a->AddComponent<PointerProbe>();
        engine::GameObject::Create("WithoutBody", &into)->AddComponent<PointerProbe>();
    };
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    // The checks below rely on the order of creation: first the probe with a body, then the one
    // without.
    auto probes = engine::FindObjectsOfType<PointerProbe>();
    ASSERT_EQ(probes.size(), 2u);
    engine::Rigidbody* body = probes[0]->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(probes[0]->rb(), body);
    EXPECT_EQ(probes[1]->rb(), nullptr);
    // Only the component is destroyed. Its object and the probe live on, so rb() is asked again on
    // a probe that had already found a body.
    engine::Destroy(body);
    game.Frames(1);
    EXPECT_EQ(probes[0]->rb(), nullptr) << "the cache does not outlive the body";
}

TEST_F(BehaviourBase, GravityIsThePhysicsSetting) {
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    EXPECT_FLOAT_EQ(A::G().y, -9.81f);
    // Written through A and read back from Physics, then the other way round, which shows that
    // both use one value and A holds no copy.
    A::G(Vector3{0, -3, 1});
    EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -3);
    EXPECT_FLOAT_EQ(A::G().z, 1);
}
