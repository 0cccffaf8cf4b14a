// Rigidbody motion: landing, forces and their modes, freeze flags, drag, kinematic switches,
// bodies and colliders added, removed or re-parented while running.
#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace engine::testing {
namespace {

using RigidbodyTest = PhysicsTest;

// Tolerance for positions and velocities that the solver may leave slightly off.
constexpr float kEps = 1e-3f;

TEST_F(RigidbodyTest, BoxDroppedOnGroundLandsRestsAndCollidesOnce) {
    BoxCollider* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // Logs sit on both objects because each side of a contact gets its own message, with the other
    // side, normal and relative velocity seen from where it stands.
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    Rigidbody* crate = DynamicBox("Crate", {0, 3, 0});
    auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();

    Step(250);  // lands after about 0.7 s, then rests long enough to fall asleep

    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->position().x, 0, kEps);
    EXPECT_LT(crate->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(crate->rotation(), Quaternion::identity()), 0.5f);
    // The count of one below is taken after the crate has gone to sleep, so it also shows that
    // resting and falling asleep send no further enter message.
    EXPECT_TRUE(crate->IsSleeping());

    ASSERT_EQ(crateLog->Count("collision"), 1);
    ASSERT_EQ(groundLog->Count("collision"), 1);
    EXPECT_EQ(crateLog->entries[0].other, "Ground");
    EXPECT_EQ(groundLog->entries[0].other, "Crate");
    // Normals point from the other collider towards the receiver.
    ASSERT_FALSE(crateLog->normals.empty());
    for (Vector3 n : crateLog->normals) EXPECT_GT(n.y, 0.99f);
    for (Vector3 n : groundLog->normals) EXPECT_LT(n.y, -0.99f);
    // It met the ground at about sqrt(2 g h) = 7 units per second.
    EXPECT_GT(crateLog->relativeVelocities[0].y, 6.0f);
    // Relative velocity is the other side's minus one's own. The crate falls at about -7, so it
    // sees the ground coming at +7, and the ground sees -7.
    EXPECT_NEAR(groundLog->relativeVelocities[0].y, -crateLog->relativeVelocities[0].y, kEps);
    // A collider without a rigidbody is reported with a null body, so handlers must check before
    // using it.
    EXPECT_EQ(crateLog->otherBodies[0], nullptr);
    EXPECT_EQ(groundLog->otherBodies[0], crate);
}

TEST_F(RigidbodyTest, ABodyLandingOnASleepingOneBothHearOfItOnce) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* lower = DynamicBox("Lower", {0, 0.5f, 0});
    auto* lowerLog = lower->gameObject()->AddComponent<ContactLog>();
    Step(200);
    // The rest of the test means nothing unless the lower box is asleep when it is hit, so it
    // stops here if it is not.
    ASSERT_TRUE(lower->IsSleeping());
    Rigidbody* upper = DynamicBox("Upper", {0, 3, 0});
    auto* upperLog = upper->gameObject()->AddComponent<ContactLog>();
    Step(200);
    EXPECT_NEAR(upper->position().y, 1.5f, 0.03f);
    // Woken by the hit, the lower box keeps its ground contact: no second enter.
    EXPECT_EQ(lowerLog->Count("collision", "Ground"), 1);
    EXPECT_EQ(lowerLog->Count("collision", "Upper"), 1);
    EXPECT_EQ(upperLog->Count("collision", "Lower"), 1);
    EXPECT_EQ(upperLog->Count("collision"), 1);
    ASSERT_EQ(upperLog->otherBodies.back(), lower);
    // Each side sees the other's velocity relative to its own.
    EXPECT_LT(lowerLog->relativeVelocities.back().y, -5.0f);
    // Falling from 3 to 1.5 gives sqrt(2 * 9.81 * 1.5), about 5.4 units per second, just over the
    // 5 asked for.
    EXPECT_GT(upperLog->relativeVelocities.back().y, 5.0f);
}

TEST_F(RigidbodyTest, NothingMovesWhileTimeIsStopped) {
    Rigidbody* crate = DynamicBox("Crate", {0, 3, 0});
    crate->setVelocity({1, 0, 0});
    // The time scale is static, so it is set back to 1 before anything can fail and before the
    // body is stepped again.
    Time::setTimeScale(0);
    Step(20);
    Time::setTimeScale(1);
    EXPECT_EQ(crate->position(), Vector3(0, 3, 0));
    // The velocity set before the pause was kept, so the first step after it moves the crate along
    // x.
    Step(1);
    EXPECT_GT(crate->position().x, 0.0f);
}

TEST_F(RigidbodyTest, FreezeFlagsKeepAPushedBodyOnItsPlaneAndUnturned) {
    Rigidbody* rb = DynamicBox("Walker", {0, 2, 0});
    rb->setConstraints(RigidbodyConstraints::FreezePositionY |
                       RigidbodyConstraints::FreezeRotation);
    // An off-centre push with a vertical part, and a velocity with a downward part.
    rb->AddForceAtPosition({3, 4, 2}, rb->position() + Vector3(0.5f, 0.5f, 0.5f),
                           ForceMode::Impulse);
    Step(10);
    rb->setVelocity(rb->velocity() + Vector3(0, -5, 0));
    EXPECT_EQ(rb->velocity().y, 0.0f);
    Step(40);

    EXPECT_NEAR(rb->position().y, 2.0f, 1e-5f);  // gravity and the push did not move it down or up
    EXPECT_GT(rb->position().x, 1.0f);
    EXPECT_GT(rb->position().z, 0.5f);
    EXPECT_LT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 1e-3f);
    EXPECT_LT(rb->angularVelocity().magnitude(), 1e-6f);
}

TEST_F(RigidbodyTest, FreezingOneRotationAxisStillTurnsAboutTheOthers) {
    Rigidbody* rb = FloatingBox("Top", {0, 0, 0});
    rb->setConstraints(RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationZ);
    rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->angularVelocity(), Vector3(0, 5, 0));
    Step(5);
    Vector3 e = rb->rotation().eulerAngles();
    EXPECT_NEAR(std::fmod(e.x + 180, 360) - 180, 0, 0.01f);
    EXPECT_NEAR(std::fmod(e.z + 180, 360) - 180, 0, 0.01f);
    EXPECT_GT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 10.0f);
}

struct ModeCase {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after a push of 3 along x
};

// "ImpulseMass2": the case's name in the test list and in failures.
std::string CaseName(const ModeCase& c) {
    const char* mode = c.mode == ForceMode::Force            ? "Force"
                       : c.mode == ForceMode::Impulse        ? "Impulse"
                       : c.mode == ForceMode::VelocityChange ? "VelocityChange"
                                                             : "Acceleration";
    std::string mass = std::to_string(c.mass);
    mass.erase(mass.find_last_not_of('0') + 1);
    if (mass.back() == '.') mass.pop_back();
    for (char& ch : mass)
        if (ch == '.') ch = '_';
    return std::string(mode) + "Mass" + mass;
}
void PrintTo(const ModeCase& c, std::ostream* os) { *os << CaseName(c); }

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, SpeedAfterOnePush) {
    const ModeCase& c = GetParam();
    Rigidbody* rb = FloatingBox("Body", {0, 0, 0}, c.mass);
    Step(1);
    // The push is given between two steps, so the next step alone applies it, whichever mode it
    // has.
    rb->AddForce({3, 0, 0}, c.mode);
    Step(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    // The position advances with the speed gained in the same step: a speed of 1.5 gives 1.5 *
    // 0.02 = 0.03.
    EXPECT_NEAR(rb->position().x, c.expectedSpeed * 0.02f, 1e-4f);
}

// Velocity changes ignore the mass, impulses divide by it; forces and accelerations act
// over one fixed step (force / mass * dt, acceleration * dt).
INSTANTIATE_TEST_SUITE_P(Masses, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::VelocityChange, 1, 3},
                                           ModeCase{ForceMode::VelocityChange, 4, 3},
                                           ModeCase{ForceMode::Impulse, 1, 3},
                                           ModeCase{ForceMode::Impulse, 2, 1.5f},
                                           ModeCase{ForceMode::Impulse, 4, 0.75f},
                                           ModeCase{ForceMode::Force, 2, 0.03f},
                                           ModeCase{ForceMode::Acceleration, 2, 0.06f}),
                         [](const auto& info) { return CaseName(info.param); });

TEST_F(RigidbodyTest, ForcesAddedBetweenStepsAddUp) {
    Rigidbody* rb = FloatingBox("Body", {0, 0, 0});
    rb->AddForce({50, 0, 0});
    // A frame of 0.01 s is half a fixed step. The force has to be kept across the frame rather
    // than cleared at its end.
    runtime.RunFrame(0.01f);  // no fixed step yet
    rb->AddForce({50, 0, 0});
    runtime.RunFrame(0.01f);  // one step with both
    // Both forces act in one step: (50 + 50) * 0.02 = 2 for a body of mass 1.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    // A force that stayed in effect would raise the speed to 4 here.
    Step(1);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // spent in that step
}

TEST_F(RigidbodyTest, AForceAwayFromTheCentreMakesItSpin) {
    Rigidbody* offCentre = FloatingBox("OffCentre", {0, 0, 0});
    Rigidbody* central = FloatingBox("Central", {10, 0, 0});
    Step(1);
    offCentre->AddForceAtPosition({0, 0, 10}, offCentre->position() + Vector3(0.5f, 0, 0));
    central->AddForceAtPosition({0, 0, 10}, central->position());
    Step(1);
    // r x F = (0.5, 0, 0) x (0, 0, 10) turns about -y.
    EXPECT_LT(offCentre->angularVelocity().y, -0.5f);
    EXPECT_NEAR(offCentre->angularVelocity().x, 0, 1e-5f);
    EXPECT_NEAR(offCentre->angularVelocity().z, 0, 1e-5f);
    EXPECT_LT(central->angularVelocity().magnitude(), 1e-6f);
    EXPECT_NEAR(offCentre->velocity().z, central->velocity().z,
                1e-5f);  // same push on the centre of mass
    Step(10);
    EXPECT_GT(Quaternion::Angle(offCentre->rotation(), Quaternion::identity()), 5.0f);
}

TEST_F(RigidbodyTest, DragSlowsByTheStepFactor) {
    for (float drag : {0.0f, 1.0f, 5.0f}) {
        Rigidbody* rb = FloatingBox("Body", {0, 100 * drag, 0});
        rb->setDrag(drag);
        rb->setVelocity({10, 0, 0});
        Step(50);
        // Each step divides the speed by 1 + drag * 0.02. Over 50 steps a drag of 1 leaves about
        // 3.7 of the 10, a drag of 5 about 0.085, and a drag of 0 the full 10.
        float expected = 10 * std::pow(1 / (1 + drag * 0.02f), 50.0f);
        EXPECT_NEAR(rb->velocity().x, expected, expected * 0.01f + 1e-4f) << "drag " << drag;
        // The body goes at the end of each round, so it cannot meet the one made in the next.
        runtime.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, KinematicSwitchKeepsThePlace) {
    Rigidbody* rb = DynamicBox("Item", {0, 10, 0});
    Step(20);
    Vector3 before = rb->position();
    // The body must be falling when it is switched, or the checks below could not show that the
    // switch stops it.
    ASSERT_LT(before.y, 9.5f);
    rb->setIsKinematic(true);
    // The switch itself must not move the body, so the position is compared exactly and before any
    // step.
    EXPECT_EQ(rb->position(), before);
    Step(20);
    EXPECT_EQ(rb->position(), before);
    EXPECT_LT(rb->velocity().magnitude(), 1e-5f);

    // Moved by code while kinematic, then released: it falls from where it was put.
    rb->transform()->setPosition({3, 8, 0});
    // The step hands the new transform to the physics body while it is still kinematic, so the
    // release starts from there.
    Step(1);
    rb->setIsKinematic(false);
    EXPECT_EQ(rb->position(), Vector3(3, 8, 0));
    Step(1);
    EXPECT_NEAR(rb->position().x, 3, kEps);
    EXPECT_LT(rb->position().y, 8.0f);
    EXPECT_GT(rb->position().y, 7.9f);  // starts from rest, not with the speed it had before
}

TEST_F(RigidbodyTest, TeleportByTransformKeepsTheVelocity) {
    Rigidbody* rb = FloatingBox("Body", {0, 0, 0});
    rb->setVelocity({1, 0, 0});
    Step(1);
    rb->transform()->setPosition({10, 0, 0});
    Step(1);
    // The new place plus one step at the old speed: 10 + 1 * 0.02.
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
}

TEST_F(RigidbodyTest, GravityIsAWorldSettingAndCanBeOffPerBody) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Rigidbody* falls = DynamicBox("Falls", {0, 0, 0});
    Rigidbody* floats = DynamicBox("Floats", {5, 0, 0});
    floats->setUseGravity(false);
    Physics::setGravity({0, -2, 0});
    Step(50);
    // The new gravity applies to a body that already exists: 50 steps of 0.02 s at -2 give a speed
    // of -2.
    EXPECT_NEAR(falls->velocity().y, -2.0f, 0.01f);
    EXPECT_EQ(floats->position(), Vector3(5, 0, 0));
    // The body has hung still for a second and may be asleep, so turning gravity on has to wake it
    // or it would stay in place.
    floats->setUseGravity(true);
    Step(1);
    EXPECT_LT(floats->position().y, 0.0f);
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenGivenAVelocity) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = DynamicBox("Walker", {0, 0.5f, 0});
    Step(200);
    ASSERT_TRUE(rb->IsSleeping());
    rb->setVelocity({2, 0, 0});
    // Without friction it would slide 2 * 0.2 = 0.4; the bound of 0.2 leaves room for what the
    // ground takes.
    Step(10);
    EXPECT_GT(rb->position().x, 0.2f);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Rigidbody* pusher = DynamicBox("Pusher", {-3, 0.5f, 0});
    pusher->setIsKinematic(true);
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0});
    Step(5);
    for (int i = 0; i < 50; ++i) {
        // The target is built from the position reached so far, so it relies on each move being
        // written back before the next. Fifty moves of 0.1 carry the pusher from -3 to 2.
        pusher->MovePosition(pusher->position() + Vector3(0.1f, 0, 0));
        Step(1);
    }
    EXPECT_NEAR(pusher->position().x, 2.0f, kEps);  // the move is written back to its transform
    // The pusher's front face ends at 2.5, so the crate's centre, half a unit further on when they
    // touch, has to lie beyond that.
    EXPECT_GT(crate->position().x, 2.5f);           // pushed ahead of it
}

TEST_F(RigidbodyTest, AChildColliderMovesWithTheParentBodyAroundItsOwnCentre) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = Object("Cart", {0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // The root has a rigidbody but no collider. The only shape is this child's, two units to the
    // side, and SetParent keeps it there.
    GameObject* part = Object("Part", {2, 3, 0});
    part->transform()->SetParent(root->transform());
    auto* box = part->AddComponent<BoxCollider>();

    Step(150);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // The box lands flat: the centre of mass is the box's, not the root's.
    EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(part->transform()->position().x, 2.0f, 0.01f);
    // A body balanced about its root would tip over when the box, two units away, hit the ground;
    // staying level shows where the mass is.
    EXPECT_LT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 0.5f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 0.01f);
}

TEST_F(RigidbodyTest, ARigidbodyAddedOrRemovedAtRunTimeTakesOrLeavesTheColliders) {
    BoxCollider* box = StaticBox("Block", {0, 3, 0}, Vector3::one());
    Step(10);
    EXPECT_EQ(box->transform()->position(), Vector3(0, 3, 0));
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    // The standing collider passes to the new body at once, with no step needed before
    // attachedRigidbody reports it.
    auto* rb = box->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Step(10);
    float y = box->transform()->position().y;
    EXPECT_LT(y, 2.9f);

    // The rigidbody pointer is dead after this line, so the height was read beforehand and later
    // checks go through the box.
    runtime.DestroyImmediate(rb);  // the collider now stands where the body stopped
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Step(10);
    // An exact match: the collider no longer takes part in gravity, so not even a small drift is
    // allowed.
    EXPECT_EQ(box->transform()->position().y, y);
    Rigidbody* crate = DynamicBox("Crate", {0, y + 3, 0});
    Step(100);
    // Two half heights of 0.5 put the crate's centre one unit above the block's. It could not rest
    // there if the collider had vanished with its body.
    EXPECT_NEAR(crate->position().y, y + 1, 0.02f);  // lands on it
}

TEST_F(RigidbodyTest, AConvexPieceReleasedFromItsParentFalls) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* tree = Object("Tree", {0, 0, 0});
    auto* treeBody = tree->AddComponent<Rigidbody>();
    treeBody->setIsKinematic(true);
    GameObject* piece = Object("Piece", {0, 4, 0});
    piece->transform()->SetParent(tree->transform());
    auto* mesh = piece->AddComponent<MeshCollider>();
    mesh->SetMesh(CubeCorners(0.5f), CubeTriangles());
    Step(5);
    // The mesh is not convex yet. It needs no body of its own while the kinematic tree carries it.
    EXPECT_EQ(mesh->attachedRigidbody(), treeBody);

    // While part of the kinematic tree it moves with the tree, and a ray finds it there.
    tree->transform()->setPosition({5, 0, 0});
    RaycastHit hit;
    // The cast comes straight after the tree is moved, with no step, so it also shows that a
    // parent's move reaches the child's collider in time for a query.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    Step(5);
    EXPECT_EQ(piece->transform()->position(), Vector3(5, 4, 0));

    // The order matters for a safe release: the mesh is made convex first, then detached with its
    // world place kept at (5, 4, 0), and only then given a body that moves it.
    mesh->setConvex(true);
    piece->transform()->SetParent(nullptr);
    auto* pieceBody = piece->AddComponent<Rigidbody>();
    pieceBody->setMass(2);
    Step(1);
    EXPECT_EQ(mesh->attachedRigidbody(), pieceBody);
    Step(150);
    EXPECT_NEAR(piece->transform()->position().y, 0.5f, 0.03f);  // rests on the ground
    EXPECT_NEAR(piece->transform()->position().x, 5, 0.05f);
    // The tree keeps its place, so the released piece no longer pulls on its old parent.
    EXPECT_EQ(tree->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(RigidbodyTest, ScalingABodyResizesItsCollider) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = DynamicBox("Crate", {0, 0.5f, 0});
    Step(20);
    // Doubling the side to 2 leaves the box sunk half a unit into the ground. The collider must be
    // rebuilt at the new size, after which the solver lifts it until its centre rests at 1.
    rb->transform()->setLocalScale({2, 2, 2});
    Step(100);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
    EXPECT_NEAR(rb->GetComponent<BoxCollider>()->bounds().size().x, 2.0f, 1e-4f);
}

// A released piece shrinks a little every frame: its body keeps its place in the world (it
// never meets the ground anew), rests at its new size and lets the crate on top down with it.
TEST_F(RigidbodyTest, AShrinkingConvexPieceKeepsItsContactsAndCarriesWhatLiesOnIt) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* piece = Object("Piece", {0, 0.5f, 0});
    piece->AddComponent<MeshCollider>()->SetMesh(CubeCorners(0.5f), CubeTriangles());
    piece->GetComponent<MeshCollider>()->setConvex(true);
    piece->AddComponent<Rigidbody>();
    auto* log = piece->AddComponent<ContactLog>();
    Rigidbody* crate = DynamicBox("Crate", {0, 1.5f, 0}, {0.4f, 0.4f, 0.4f});
    Step(60);
    ASSERT_EQ(log->Count("collision", "Ground"), 1);

    for (int i = 1; i <= 50; ++i) {
        piece->transform()->setLocalScale(Vector3::one() * (1 - 0.01f * float(i)));
        Step(1);
    }
    Step(60);
    EXPECT_NEAR(piece->transform()->position().y, 0.25f,
                0.02f);                                    // half a unit, resting on its face
    EXPECT_NEAR(crate->position().y, 0.5f + 0.2f, 0.03f);  // still on top of it
    EXPECT_EQ(log->Count("collision", "Ground"), 1);
}

TEST_F(RigidbodyTest, AnInactiveObjectTakesNoPartUntilActivated) {
    Rigidbody* rb = DynamicBox("Crate", {0, 3, 0});
    rb->gameObject()->SetActive(false);
    // Deactivating takes the body and its collider out of the world at once, so the counts drop
    // before any step.
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.colliderCount(), 0);
    Step(10);
    // A body that had stayed in the world would have fallen about 0.2 in these ten steps.
    EXPECT_EQ(rb->position(), Vector3(0, 3, 0));
    rb->gameObject()->SetActive(true);
    EXPECT_EQ(world.bodyCount(), 1);
    Step(10);
    EXPECT_LT(rb->position().y, 3.0f);
}

TEST(PhysicsWorldTest, AWorldAddedLaterAdoptsWhatIsAlreadyThere) {
    Log::SetEcho(false);
    Runtime runtime;
    GameObject* go = GameObject::Create("Crate");
    go->transform()->setPosition({0, 3, 0});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    runtime.RunFrame(0.1f);
    EXPECT_EQ(rb->position(), Vector3(0, 3, 0));
    PhysicsWorld& late =
        runtime.AddSubsystem<PhysicsWorld>(std::string("/nonexistent/physics.json"));
    EXPECT_EQ(late.bodyCount(), 1);
    EXPECT_EQ(late.colliderCount(), 1);
    runtime.RunFrame(0.1f);
    EXPECT_LT(rb->position().y, 3.0f);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {

// At 60 frames a second and 50 steps, a body at 6 units a second moves 0.12 on five frames
// of six and stands on the sixth; drawn between its steps it moves 0.1 on every frame.
TEST_F(PhysicsTest, AnInterpolatedBodyIsDrawnMovingEvenlyWhileItsPhysicsPoseSteps) {
    Rigidbody* rb = FloatingBox("Runner", {0, 0, 0});
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    GameObject* hat = Object("Hat", {0, 1, 0});
    hat->transform()->SetParent(rb->transform());
    Rigidbody* plain = FloatingBox("Plain", {0, 5, 0});
    rb->setVelocity({6, 0, 0});
    plain->setVelocity({6, 0, 0});
    for (int i = 0; i < 10; ++i) runtime.RunFrame(1.0f / 60);

    std::vector<float> physicsSteps, drawnSteps, plainDrawnSteps;
    float lastPhysics = rb->position().x, lastDrawn = rb->transform()->drawnPosition().x;
    float lastPlain = plain->transform()->drawnPosition().x;
    for (int i = 0; i < 12; ++i) {
        runtime.RunFrame(1.0f / 60);
        Transform* t = rb->transform();
        physicsSteps.push_back(t->position().x - lastPhysics);
        drawnSteps.push_back(t->drawnPosition().x - lastDrawn);
        plainDrawnSteps.push_back(plain->transform()->drawnPosition().x - lastPlain);
        lastPhysics = t->position().x;
        lastDrawn = t->drawnPosition().x;
        lastPlain = plain->transform()->drawnPosition().x;
        // What game code reads is the physics pose; the drawn one trails it by less than a step.
        EXPECT_EQ(rb->position(), t->position());
        EXPECT_LE(t->drawnPosition().x, t->position().x + 1e-5f);
        EXPECT_GE(t->drawnPosition().x, t->position().x - 0.12f - 1e-4f);
        // The child is drawn with its body, and the renderer's matrix agrees.
        EXPECT_NEAR(hat->transform()->drawnPosition().x, t->drawnPosition().x, 1e-4f);
        EXPECT_NEAR(hat->transform()->drawnPosition().y, 1, 1e-4f);
        EXPECT_NEAR(hat->transform()->drawnLocalToWorldMatrix().MultiplyPoint3x4(Vector3::zero()).x,
                    hat->transform()->drawnPosition().x, 1e-4f);
        EXPECT_NEAR(hat->transform()->position().x, t->position().x, 1e-5f);
    }
    for (float d : drawnSteps) EXPECT_NEAR(d, 0.1f, 1e-3f);
    EXPECT_EQ(std::count_if(physicsSteps.begin(), physicsSteps.end(),
                            [](float d) { return std::fabs(d) < 1e-6f; }),
              2)
        << "two frames of twelve without a step";
    for (float d : physicsSteps)
        EXPECT_TRUE(std::fabs(d) < 1e-6f || std::fabs(d - 0.12f) < 1e-3f) << d;
    EXPECT_EQ(plainDrawnSteps, physicsSteps)
        << "without interpolation the drawn pose is the physics pose";
}

TEST_F(PhysicsTest, AnInterpolatedBodyMovedByCodeIsDrawnWhereItWasPut) {
    Rigidbody* rb = FloatingBox("Runner", {0, 0, 0});
    rb->setInterpolation(RigidbodyInterpolation::Interpolate);
    rb->setVelocity({6, 0, 0});
    for (int i = 0; i < 5; ++i) runtime.RunFrame(1.0f / 60);
    rb->transform()->setPosition({50, 0, 0});
    EXPECT_EQ(rb->transform()->drawnPosition(), Vector3(50, 0, 0))
        << "no slide towards the new place";
    runtime.RunFrame(1.0f / 60);
    EXPECT_GE(rb->transform()->drawnPosition().x, 50 - 1e-4f);
    EXPECT_LT(rb->transform()->drawnPosition().x, 50.2f);

    rb->setInterpolation(RigidbodyInterpolation::None);
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(rb->transform()->drawnPosition(), rb->transform()->position());
}

}  // namespace engine::testing
