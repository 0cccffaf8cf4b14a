// The alternative controllers, the road-side building spawner and the back-and-forth mover,
// each in a small scene of its own booted headless: scripted drags, frames stepped, positions
// and velocities read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Boot.h"
#include "game/flow/GameController.h"
#include "game/leftovers/ForwardHouseSpawner.h"
#include "game/leftovers/GlassMover.h"
#include "game/leftovers/PlayerBlocksBusterController.h"
#include "game/leftovers/PlayerCollectCubesController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "toolkit/Rnd.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class MoverScene : public ::testing::Test {
protected:
    void TearDown() override {
        boot_.reset();
        GameController::State = GameState::Starting;
    }

    // Boots a scene built by `build`; content from `content` when given.
    void Boot(std::function<void(engine::Scene&)> build, std::filesystem::path content = {}) {
        BootSettings s;
        s.dataDir = dir_.path().string();
        s.firstScene = "Movers";
        if (!content.empty()) s.contentDir = content;
        boot_ = std::make_unique<::Boot>(std::move(s));
        boot_->runtime().SetSceneLoader([build](const std::string&, engine::Scene& into) {
            build(into);
            return true;
        });
        ASSERT_TRUE(boot_->LoadFirstScene());
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) boot_->runtime().RunFrame(1.0f / 60.0f);
    }
    void Down(float x, float y) { boot_->input().Enqueue(InputEvent::Down({x, y})); }
    void Move(float x, float y) { boot_->input().Enqueue(InputEvent::Move({x, y})); }
    void Up(float x, float y) { boot_->input().Enqueue(InputEvent::Up({x, y})); }

    // A 1-unit box with a dynamic body and controller T, at `at`.
    template <class T>
    static T* Figure(engine::Scene& into, Vector3 at) {
        GameObject* go = GameObject::Create("Figure", &into);
        go->transform()->setPosition(at);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<Rigidbody>();
        return go->AddComponent<T>();
    }

    TempDir dir_;
    std::unique_ptr<::Boot> boot_;
};

// ---- the controller that drags its body along ----------------------------------------------

class BlocksBuster : public MoverScene {
protected:
    void SetUp() override {
        Boot([this](engine::Scene& into) {
            buster = Figure<PlayerBlocksBusterController>(into, start);
        });
        body = buster->gameObject()->GetComponent<Rigidbody>();
        GameController::State = GameState::Playing;
        Frames(2);
    }
    Vector3 Pos() const { return buster->transform()->position(); }

    const Vector3 start{2, 0.5f, -1};
    PlayerBlocksBusterController* buster = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(BlocksBuster, FloatsWithHeightAndRotationFrozen) {
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    Frames(30);
    ExpectNear(Pos(), start, 1e-5f, "no gravity: it stays put");
}

TEST_F(BlocksBuster, OneFramesDragMovesTheBodyByThePixelsTimesTheScale) {
    struct Case {
        const char* what;
        Vector2 drag;
        Vector3 moved;
    } cases[] = {
        {"50 px right: 1 unit along +x", {50, 0}, {1, 0, 0}},
        {"100 px up the screen: 2 units along +z", {0, 100}, {0, 0, 2}},
        {"down and left", {-25, -50}, {-0.5f, 0, -1}},
        {"holding still", {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 before = Pos();
        Down(200, 300);
        Frames();
        Move(200 + c.drag.x, 300 + c.drag.y);
        Frames(3);  // the move is carried out by the next physics step
        ExpectNear(Pos() - before, c.moved, 1e-4f, c.what);
        ExpectNear(buster->pos, before + c.moved, 1e-4f, c.what);
        Up(200 + c.drag.x, 300 + c.drag.y);
        Frames();
    }
}

// At 60 frames a second and 50 physics steps, one frame in six has no step: its share of the
// drag still counts.
TEST_F(BlocksBuster, ALongDragMovesTheBodyByAllOfIt) {
    Down(100, 100);
    Frames();
    for (int i = 1; i <= 60; ++i) {
        Move(100 + 5.0f * float(i), 100);
        Frames();
    }
    Frames(2);
    ExpectNear(Pos() - start, {6, 0, 0}, 1e-3f, "300 px at 0.02 units a pixel");
}

TEST_F(BlocksBuster, ReleaseStopsTheBodyAndOutsidePlayItNeverMoves) {
    Down(200, 300);
    Frames();
    body->setVelocity({3, 0, 0});
    Frames();
    EXPECT_NEAR(body->velocity().x, 3, 1e-3f) << "held: the velocity is left alone";
    Up(200, 300);
    Frames();
    ExpectNear(body->velocity(), Vector3::zero(), 1e-6f, "stopped on the release frame");

    GameController::State = GameState::Pause;
    body->setVelocity({3, 0, 0});
    Frames();
    ExpectNear(body->velocity(), Vector3::zero(), 1e-6f, "stopped every frame outside play");
    const Vector3 before = Pos();
    Down(200, 300);
    Frames();
    Move(400, 300);
    Frames(3);
    ExpectNear(Pos(), before, 1e-3f, "the drag does nothing");
    Up(400, 300);
    Frames();

    buster->isPlaying = true;  // acts whatever the game's state
    Down(200, 300);
    Frames();
    Move(250, 300);
    Frames(3);
    ExpectNear(Pos() - before, {1, 0, 0}, 1e-3f, "isPlaying lets it act outside play");
}

// ---- the controller that heads for the point the drag describes ------------------------------

class CollectCubes : public MoverScene {
protected:
    void SetUp() override {
        Boot([this](engine::Scene& into) {
            cubes = Figure<PlayerCollectCubesController>(into, start);
            cubes->pos = start;  // no target of its own before the first drag
        });
        body = cubes->gameObject()->GetComponent<Rigidbody>();
        GameController::State = GameState::Playing;
        Frames(2);
    }
    Vector3 Pos() const { return cubes->transform()->position(); }

    const Vector3 start{0, 0.5f, 0};
    PlayerCollectCubesController* cubes = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(CollectCubes, SpeedGrowsWithTheDistanceUpToTheTopSpeed) {
    struct Case {
        const char* what;
        Vector2 drag;
        Vector3 forward;
        float speed;
    } cases[] = {
        {"5 units away: half the top speed", {250, 0}, {1, 0, 0}, 5},
        {"20 units away: the top speed", {0, 1000}, {0, 0, 1}, 10},
        {"1 unit away", {-50, 0}, {-1, 0, 0}, 1},
    };
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    for (const Case& c : cases) {
        const Vector3 from = Pos();
        Down(300, 300);
        Frames();
        Move(300 + c.drag.x, 300 + c.drag.y);
        Frames();
        ExpectNear(cubes->staPos, from, 1e-5f, c.what);
        ExpectNear(cubes->pos, from + Vector3{c.drag.x, 0, c.drag.y} * 0.02f, 1e-4f, c.what);
        ExpectNear(cubes->transform()->forward(), c.forward, 1e-4f, c.what);
        ExpectNear(body->velocity(), c.forward * c.speed, 1e-3f, c.what);
        Up(300 + c.drag.x, 300 + c.drag.y);
        Frames();
        // Let go, it still heads for the target: park it there for the next case.
        body->setVelocity(Vector3::zero());
        cubes->transform()->setPosition(cubes->pos);
        Frames();
    }
}

TEST_F(CollectCubes, ItSlowsDownOnTheWayAndIsPutOnTheTarget) {
    Down(300, 300);
    Frames();
    Move(550, 300);  // 5 units along +x
    Frames();
    const Vector3 target = start + Vector3{5, 0, 0};
    float farthest = 0, lastSpeed = 100;
    bool slowing = true;
    for (int i = 0; i < 360; ++i) {
        Frames();
        farthest = std::max(farthest, Pos().x);
        const float speed = body->velocity().magnitude();
        if (speed > 0 && speed > lastSpeed + 1e-4f) slowing = false;
        lastSpeed = speed;
    }
    EXPECT_TRUE(slowing);
    EXPECT_LE(farthest, target.x + 1e-4f) << "never past the target";
    ExpectNear(Pos(), target, 1e-5f, "placed on the target");
    ExpectNear(body->velocity(), Vector3::zero(), 1e-6f, "and stopped");
    EXPECT_LT(cubes->dis, PlayerCollectCubesController::kArriveDistance);
}

TEST_F(CollectCubes, ATargetWithinATenthIsTakenAtOnce) {
    Down(300, 300);
    Frames();
    Move(302, 300);  // 0.04 units
    Frames();
    ExpectNear(Pos(), start + Vector3{0.04f, 0, 0}, 1e-6f, "placed");
    ExpectNear(body->velocity(), Vector3::zero(), 1e-6f, "not driven");
}

TEST_F(CollectCubes, BeforeAnyDragItHeadsForItsTargetField) {
    cubes->pos = {0, 0.5f, -3};
    Frames();
    ExpectNear(body->velocity(), {0, 0, -3}, 1e-3f, "3 units away: 3 units a second");
}

TEST_F(CollectCubes, OutsidePlayItStandsStill) {
    GameController::State = GameState::GameOver;
    Down(300, 300);
    Frames();
    Move(550, 300);
    Frames(20);
    ExpectNear(Pos(), start, 1e-5f, "no steering");
    ExpectNear(body->velocity(), Vector3::zero(), 1e-6f, "stopped");
}

// ---- the road-side spawner -------------------------------------------------------------------

class HouseSpawner : public MoverScene {
protected:
    // A building template in the content's "Shop" folder: a box collider of `size` on a root
    // scaled by `scale`.
    void Template(const std::string& name, Vector3 size, Vector3 scale = {1, 1, 1}) {
        std::filesystem::create_directories(content_ / "resources" / "Shop");
        std::ofstream(content_ / "resources" / "Shop" / (name + ".json"))
            << R"({"type": "Prefab", "root": {"name": ")" << name
            << R"(", "transform": {"scale": [)" << scale.x << ", " << scale.y << ", " << scale.z
            << R"(]}, "components": [{"type": "BoxCollider", "fields": {"size": [)" << size.x
            << ", " << size.y << ", " << size.z << "]}}]}}";
    }
    ForwardHouseSpawner* Spawn(float startZ, float leftLen = 0) {
        std::filesystem::create_directories(content_ / "scenes");
        ForwardHouseSpawner* spawner = nullptr;
        Boot(
            [&](engine::Scene& into) {
                spawner = GameObject::Create("Spawner", &into)->AddComponent<ForwardHouseSpawner>();
                spawner->startZ = startZ;
                spawner->leftLen = leftLen;
            },
            content_.path());
        Frames();
        return spawner;
    }
    // The copies as "L z" or "R z" (the side, the z of their centre), in creation order.
    static std::vector<std::string> Rows(ForwardHouseSpawner& s, float width) {
        std::vector<std::string> out;
        for (engine::Transform* child : s.transform()->children()) {
            const Vector3 p = child->position();
            const bool left = p.x < 0;
            EXPECT_NEAR(std::fabs(p.x), width / 2 + 15, 1e-4f) << "beside the 30-wide road";
            EXPECT_NEAR(child->forward().x, 0, 1e-5f);
            EXPECT_NEAR(child->forward().z, left ? 1 : -1, 1e-5f)
                << "the right row is turned round";
            out.push_back(std::string(left ? "L " : "R ") + std::to_string(int(std::lround(p.z))));
        }
        return out;
    }

    TempDir content_;
};

TEST_F(HouseSpawner, TemplatesTwentyDeepFillARowWithFive) {
    Template("Deep20", {10, 5, 20});
    ForwardHouseSpawner* s = Spawn(7);
    EXPECT_EQ(Rows(*s, 10), (std::vector<std::string>{"L 17", "L 37", "L 57", "L 77", "L 97",
                                                      "R 17", "R 37", "R 57", "R 77", "R 97"}));
    EXPECT_FLOAT_EQ(s->leftLen, 100);
    EXPECT_FLOAT_EQ(s->rightLen, 100);
}

TEST_F(HouseSpawner, SizeIsTheColliderTimesTheWorldScale) {
    Template("Scaled", {5, 5, 40}, {2, 1, 0.5f});  // 10 wide, 20 deep
    ForwardHouseSpawner* s = Spawn(0, 60);
    EXPECT_EQ(Rows(*s, 10),
              (std::vector<std::string>{"L 70", "L 90", "R 10", "R 30", "R 50", "R 70", "R 90"}))
        << "the left row had 60 lined already";
}

TEST_F(HouseSpawner, ATemplateDeeperThanTheRowGivesOneCopyASide) {
    Template("Long", {10, 5, 120});
    ForwardHouseSpawner* s = Spawn(0);
    EXPECT_EQ(Rows(*s, 10), (std::vector<std::string>{"L 60", "R 60"}));
}

TEST_F(HouseSpawner, RandomTemplatesStandSideBySide) {
    Rnd::Seed(12);
    Template("A", {10, 5, 20});
    Template("B", {10, 5, 30});
    ForwardHouseSpawner* s = Spawn(0);
    ASSERT_EQ(s->buildings.size(), 2u);
    float left = 0, right = 0;
    for (engine::Transform* child : s->transform()->children()) {
        const float depth = ForwardHouseSpawner::Size(*child->gameObject()).z;
        float& len = child->position().x < 0 ? left : right;
        EXPECT_NEAR(child->position().z, len + depth / 2, 1e-4f)
            << "starts where the last one ended";
        len += depth;
    }
    EXPECT_FLOAT_EQ(left, s->leftLen);
    EXPECT_GE(left, 100);
    EXPECT_LT(left, 130);
    EXPECT_GE(right, 100);
}

TEST_F(HouseSpawner, WithoutUsableTemplatesItSaysSoAndSpawnsNothing) {
    LogCapture log;
    Template("Flat", {10, 5, 0});
    ForwardHouseSpawner* s = Spawn(0);
    EXPECT_TRUE(s->buildings.empty());
    EXPECT_EQ(s->transform()->childCount(), 0);
    EXPECT_NE(log.All().find("Shop/Flat"), std::string::npos) << log.All();
    EXPECT_NE(log.All().find("no building templates"), std::string::npos) << log.All();
}

// ---- the back-and-forth mover ----------------------------------------------------------------

class Glass : public MoverScene {
protected:
    void SetUp() override {
        Boot([this](engine::Scene& into) {
            GameObject* go = GameObject::Create("Glass", &into);
            go->transform()->setPosition({3, 1, 4});
            mover = go->AddComponent<GlassMover>();
            mover->dis = dis;
        });
    }
    Vector3 Pos() const { return mover->transform()->position(); }

    float dis = -2;
    GlassMover* mover = nullptr;
};

TEST_F(Glass, ItGoesBetweenItsEndPointsInPlayOnly) {
    Frames(30);
    EXPECT_FLOAT_EQ(mover->x, 3);
    EXPECT_FLOAT_EQ(mover->nextX, 1) << "dis further along x (here backwards)";
    ExpectNear(Pos(), {3, 1, 4}, 0, "outside play it stays where it is");

    GameController::State = GameState::Playing;
    float lo = 10, hi = -10;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: from one end to the other and back
        Frames();
        const Vector3 p = Pos();
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        EXPECT_FLOAT_EQ(p.y, 1);
        EXPECT_FLOAT_EQ(p.z, 4);
        // One way a second at speed 1: at game time t it is t's distance into the current leg.
        const float t = engine::Time::time(), leg = t - 2 * std::floor(t / 2);
        EXPECT_NEAR(p.x, 3 - 2 * (leg <= 1 ? leg : 2 - leg), 1e-3f) << "t " << t;
    }
    EXPECT_NEAR(lo, 1, 0.05f) << "reaches the far end";
    EXPECT_NEAR(hi, 3, 0.05f) << "and comes back";

    GameController::State = GameState::Pause;
    const Vector3 held = Pos();
    Frames(20);
    ExpectNear(Pos(), held, 0, "paused");
}

}  // namespace
