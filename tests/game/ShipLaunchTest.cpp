// The launch, floating and rollers: the cradle's angles and the push speeds at a fixed frame
// time, the water contact and the settled test, the buoyancy force, sailing, roller snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ship/Dunz.h"
#include "game/ship/Floater.h"
#include "game/ship/ShipToWater.h"
#include "tests/game/ShipFixture.h"

namespace {

using engine::GameObject;
using namespace shipfixture;

// Runs a function after the frame's routines, where the launch has just written its values.
class LateProbe : public engine::Component {
public:
    // May be left empty; LateUpdate tests it first because calling an empty std::function throws.
    std::function<void()> late;
    void LateUpdate() override {
        if (late) late();
    }
};

// Drives the launch by raising the hub's events directly, so each stage can be tested without
// building a ship part by part. Frame runs one frame of a chosen length, where the game's own
// Frames runs at 60 a second. Tests of per-frame steps use 0.125 s, which a float holds exactly.
class ShipLaunch : public ShipGameTest {
protected:
    void SetUp() override {
        ShipGameTest::SetUp();
        if (HasFatalFailure()) return;
        hub = Singleton<EventManager>::Instance();
    }
    void Frame(float dt) { game_->runtime().RunFrame(dt); }

    // A trigger box tagged "Water".
    engine::Collider* WaterVolume(Vector3 center, Vector3 size) {
        GameObject* go = Node("Water", nullptr, center);
        go->setTag("Water");
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        return box;
    }
    GameObject* Ground(float y) {
        // The box is 1 high and centred half a unit lower, so its top face lies at y.
        GameObject* go = Node("Ground", nullptr, {0, y - 0.5f, 0});
        go->setLayer(10);
        go->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
        return go;
    }

    EventManager* hub = nullptr;
};

float PitchOf(engine::Transform* t) {
    return Quaternion::Angle(Quaternion::identity(), t->rotation());
}

TEST_F(ShipLaunch, TheCradleTipsThePushRampsAndTheCradleTipsBackAtAFixedFrameTime) {
    GameObject* cradle = Node("Cradle", nullptr, {0, 1, 0});
    GameObject* beam = Node("Beam", cradle->transform(), {0, 0, -1});
    beam->AddComponent<engine::BoxCollider>();
    Ship* ship = ShipRoot({0, 1.5f, 0});
    ship->transform()->SetParent(cradle->transform(), true);
    ship->GetComponent<engine::Rigidbody>()->setUseGravity(false);
    auto* launcher = Node("Launcher", nullptr)->AddComponent<ShipToWater>();
    launcher->shipHolder = cradle->transform();
    std::vector<float> angles, speeds;
    bool pushing = false;
    cradle->AddComponent<LateProbe>()->late = [&] {
        if (!pushing)
            angles.push_back(PitchOf(cradle->transform()));
        else
            speeds.push_back(ship->rb->velocity().magnitude());
    };
    game_->Frames(1);
    angles.clear();
    const Vector3 pivot = cradle->transform()->position() + Vector3{0, 0, 2.5f};

    hub->OnBuildFinished.Invoke(ship);  // places the cradle at 0 at once
    EXPECT_FALSE(ship->rb->isKinematic());
    angles.insert(angles.begin(), PitchOf(cradle->transform()));
    for (int i = 0; i < 15; ++i) Frame(0.125f);
    ASSERT_EQ(angles.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(angles[size_t(i)], 1.25f * float(i), 1e-3f) << "frame " << i;
    EXPECT_LT(cradle->transform()->forward().y, 0) << "the front dips";
    EXPECT_NEAR(Vector3::Distance(
                    cradle->transform()->position() + cradle->transform()->forward() * 2.5f, pivot),
                0, 1e-4f)
        << "turned about the point 2.5 ahead";

    pushing = true;
    for (int i = 0; i < 6; ++i) Frame(0.125f);  // the frame that ends the tip starts the push
    const float expected[] = {0, 1.25f, 2.5f, 3.75f, 5, 5};
    ASSERT_GE(speeds.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(speeds[size_t(i)], expected[i], 1e-3f) << "pushed frame " << i;
    EXPECT_EQ(ship->rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(ship->transform()->parent(), nullptr)
        << "the ship leaves the cradle before it tips back";

    hub->OnShipEnterWater.Invoke();
    pushing = false;
    angles.clear();
    Frame(0.125f);
    EXPECT_EQ(ship->rb->constraints(), engine::RigidbodyConstraints::None);
    for (int i = 0; i < 20; ++i) Frame(0.125f);
    ASSERT_GE(angles.size(), 16u);
    EXPECT_NEAR(angles[0], 20, 1e-3f);
    EXPECT_NEAR(angles.back(), 1.25f, 1e-3f) << "the last placement keeps the last positive angle";
    EXPECT_FALSE(beam->GetComponent<engine::Collider>()->enabled())
        << "cradle colliders off at the end";

    hub->OnBuildFinished.Invoke(ship);  // it launches once
    Frame(0.125f);
    EXPECT_NEAR(PitchOf(cradle->transform()), 1.25f, 1e-3f);
}

// The sideways launch, for a site bound to it instead of the tipping one: the cradle slides
// along +x at 5 units a second carrying the ship until the first water contact, and the
// tipping launch no longer answers the finished ship.
TEST_F(ShipLaunch, TheSidewaysLaunchSlidesTheCradleAndShipAlongXUntilTheWater) {
    GameObject* cradle = Node("Cradle", nullptr, {0, 1, 0});
    Node("Bed", cradle->transform());  // its first child, at its origin
    Ship* ship = ShipRoot({0, 1.5f, 0});
    Node("Keel", ship->transform());  // the ship's first child, at its origin
    ship->GetComponent<engine::Rigidbody>()->setUseGravity(false);
    auto* launcher = Node("Launcher", nullptr)->AddComponent<ShipToWater>();
    launcher->shipHolder = cradle->transform();
    game_->Frames(1);

    launcher->RollShipToWater(ship);
    EXPECT_FALSE(ship->rb->isKinematic());
    hub->OnBuildFinished.Invoke(ship);  // no tipping launch on top of it
    float lastX = cradle->transform()->position().x;
    for (int i = 0; i < 8; ++i) {
        Frame(0.125f);
        const float x = cradle->transform()->position().x;
        EXPECT_NEAR(x - lastX, 5 * 0.125f, 1e-4f) << "frame " << i;
        lastX = x;
        EXPECT_NEAR(PitchOf(cradle->transform()), 0, 1e-4f) << "slid, not tipped";
    }
    // The ship is moved to the cradle's place one physics step behind the cradle.
    EXPECT_NEAR(ship->rb->position().x, lastX - 5 * 0.125f, 1e-3f);
    EXPECT_NEAR(ship->rb->position().y, 1.5f, 1e-3f);

    hub->OnShipEnterWater.Invoke();
    Frame(0.125f);
    const float stoppedAt = cradle->transform()->position().x;
    for (int i = 0; i < 4; ++i) Frame(0.125f);
    EXPECT_EQ(cradle->transform()->position().x, stoppedAt) << "the water ends the slide";
}

TEST_F(ShipLaunch, TheShipSettlesOnceWhenItsHullFitsTheWaterAndNeverWhenTaller) {
    struct Case {
        float hullHeight;
        int settledTimes;
    };
    // The water is 4 high. A hull of 1 spans y -1.5 to -0.5 and lies inside it; a hull of 5
    // reaches up to 3.5 and could not fit at any depth.
    for (Case c : {Case{1, 1}, Case{5, 0}}) {
        SCOPED_TRACE(c.hullHeight);
        int entered = 0, settled = 0;
        hub->OnShipEnterWater.AddListener([&] { ++entered; });
        hub->OnShipStabilizedOnWater.AddListener([&](Ship*) { ++settled; });
        engine::Collider* water = WaterVolume({20, -1, 0}, {10, 4, 10});  // y -3 .. 1
        Ship* ship = ShipRoot({20, -1.5f, 0}, {4, c.hullHeight, 2}, {0, c.hullHeight / 2, 0});
        for (int i = 0; i < 60; ++i) game_->Frames(1);
        // One contact is reported although the hull stays in the water for all 60 frames.
        EXPECT_EQ(entered, 1);
        EXPECT_EQ(settled, c.settledTimes);
        // Settling also clears the event's listeners, so it is heard once. Without settling, this
        // test's own listener is still there.
        EXPECT_EQ(hub->OnShipStabilizedOnWater.listenerCount(), c.settledTimes ? 0u : 1u);
        engine::Destroy(ship->gameObject());
        engine::Destroy(water->gameObject());
        // The listeners hold references to entered and settled, which end with this pass of the
        // loop, so they must be gone before the next case raises the events.
        hub->OnShipStabilizedOnWater.RemoveAllListeners();
        hub->OnShipEnterWater.RemoveAllListeners();
        game_->Frames(1);
    }
}

TEST_F(ShipLaunch, TheLiftIsReversedGravityTimesTheForceFactorAndMovesLightShipsMore) {
    struct Case {
        float actionPointY;  // the water is at 0, floatHeight 2
        float forceFactor;
        float lift;  // times reversed gravity: none from floatHeight up
        float mass;
    };
    const Case cases[] = {{0, 1, 1, 1},  {2, 0, 0, 1},  {3, -0.5f, 0, 1},
                          {-2, 2, 2, 1}, {-2, 2, 2, 2}, {0, 1, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "action point " << c.actionPointY << ", mass " << c.mass);
        GameObject* go = Node("Hull", nullptr, {0, c.actionPointY - 1, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->setMass(c.mass);
        body->setUseGravity(false);
        body->setAngularDrag(0);
        go->AddComponent<engine::BoxCollider>();
        auto* floater = go->AddComponent<Floater>();
        floater->waterLevel = 0;
        floater->floatHeight = 2;
        floater->buoyancyCentreOffset = {0, 1, 0};
        game_->Frames(1);
        EXPECT_NEAR(floater->ForceFactor(c.actionPointY), c.forceFactor, 1e-5f);
        floater->EnterFloatState();
        Frame(engine::Time::fixedDeltaTime());  // one physics step
        float expectedDv = 9.81f * c.lift / c.mass * engine::Time::fixedDeltaTime();
        EXPECT_NEAR(body->velocity().y, expectedDv, 2e-3f);
        EXPECT_NEAR(body->angularVelocity().magnitude(), 0, 1e-4f)
            << "the lift acts on the line of the centre";
        engine::Destroy(go);
        game_->Frames(1);
    }
}

TEST_F(ShipLaunch, NothingLiftsTheShipOnLand) {
    GameObject* go = Node("Hull", nullptr, {0, -3, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    go->AddComponent<engine::BoxCollider>();
    // No water contact is raised and the float state is not entered, so the floater must leave the
    // body alone. With gravity off, the velocity stays exactly zero.
    go->AddComponent<Floater>()->floatHeight = 1;
    for (int i = 0; i < 10; ++i) game_->Frames(1);
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(ShipLaunch, AfterBoardingTheShipSailsAlongXUntilAnotherWaterContact) {
    GameObject* go = Node("Hull", nullptr, {0, 50, 0});  // far above the water: no lift
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    go->AddComponent<engine::BoxCollider>();
    auto* floater = go->AddComponent<Floater>();
    floater->floatHeight = 1;
    game_->Frames(1);
    hub->OnShipEnterWater.Invoke();
    hub->OnPlayerBoardShip.Invoke();
    // Boarding takes effect after a delay. It is still pending at 0.75 s and over by 0.85 s, six
    // frames later.
    game_->Frames(45);  // 0.75 s
    EXPECT_EQ(floater->floatState(), FloatState::OnWater);
    EXPECT_FLOAT_EQ(body->position().x, 0);
    game_->Frames(6);
    EXPECT_EQ(floater->floatState(), FloatState::PlayerOnBoard);
    for (int i = 0; i < 60 * 3; ++i) game_->Frames(1);
    EXPECT_FLOAT_EQ(floater->speed(), 10) << "5 a second squared, up to 10";
    float x = body->position().x;
    // Reaching speed 10 takes 2 s and covers about 10 units, and the third second adds about 10
    // more, so 15 leaves a wide margin.
    EXPECT_GT(x, 15);
    EXPECT_NEAR(body->position().y, 50, 1e-3f);
    game_->Frames(6);
    // Six frames are 0.1 s, or 1 unit at speed 10. The tolerance allows for physics steps that do
    // not line up with frames.
    EXPECT_NEAR(body->position().x - x, 10 * 0.1f, 0.25f) << "at top speed";

    hub->OnShipEnterWater.Invoke();
    x = body->position().x;
    game_->Frames(30);
    EXPECT_EQ(floater->floatState(), FloatState::OnWater);
    EXPECT_FLOAT_EQ(body->position().x, x) << "sailing stops";
}

TEST_F(ShipLaunch, RollersKeepToTheGroundSpinOnceTheShipIsFinishedAndStopCollidingInTheWater) {
    Ground(0);
    struct Case {
        float startY;
        float endY;
    };
    const Case cases[] = {{3, 0.5f}, {9.9f, 0.5f}, {10.2f, 10.2f}};
    std::vector<Dunz*> rollers;
    for (const Case& c : cases) {
        GameObject* go = Node("Roller", nullptr, {float(rollers.size()) * 3, c.startY, 0});
        go->AddComponent<engine::CapsuleCollider>();
        rollers.push_back(go->AddComponent<Dunz>());
    }
    game_->Frames(1);
    for (size_t i = 0; i < rollers.size(); ++i)
        EXPECT_NEAR(rollers[i]->transform()->position().y, cases[i].endY, 1e-4f) << "roller " << i;
    EXPECT_EQ(PitchOf(rollers[0]->transform()), 0);

    Dunz* roller = rollers[0];
    roller->rollSpeed = 2;
    hub->OnBuildFinished.Invoke(nullptr);
    game_->Frames(10);
    EXPECT_NEAR(PitchOf(roller->transform()), 20, 1e-3f) << "2 degrees a frame";
    EXPECT_LT((roller->transform()->rotation() * Vector3::forward()).x, 0)
        << "turned the negative way about y";
    Frame(0.5f);
    EXPECT_NEAR(PitchOf(roller->transform()), 22, 1e-3f) << "per frame, however long";
    EXPECT_TRUE(roller->GetComponent<engine::Collider>()->enabled());
    hub->OnShipEnterWater.Invoke();
    EXPECT_FALSE(roller->GetComponent<engine::Collider>()->enabled());
}

}  // namespace
