// Scattering: Poisson-disc points, spots dropped onto the ground, the slope rule, the keep-out
// around the player, the prop count, and the stable orderings the ship's parts use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "GameTestKit.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/A.h"
#include "game/world/Level.h"
#include "game/world/PiossonSampling.h"
#include "game/world/TerrainPopulator.h"
#include "toolkit/Helper.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using engine::Transform;

namespace {

TEST(PiossonSampling, PointsLieInsideTheRegionAndKeepTheirDistance) {
    struct Case {
        float radius;
        Vector2 size;
    } cases[] = {{3, {40, 40}}, {1, {25, 10}}, {2.6f, {14, 8}}, {0.5f, {3, 30}}};
    for (const Case& c : cases) {
        Rnd::Seed(11);
        const auto pts = PiossonSampling::GeneratePoints(c.radius, c.size, 30);
        ASSERT_GT(pts.size(), 3u) << c.radius;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_TRUE(pts[i].x >= 0 && pts[i].x < c.size.x && pts[i].y >= 0 &&
                        pts[i].y < c.size.y);
            for (size_t j = i + 1; j < pts.size(); ++j)
                ASSERT_GE((pts[i] - pts[j]).magnitude(), c.radius)
                    << "points " << i << " and " << j;
            EXPECT_FALSE(pts[i].x == c.size.x / 2 && pts[i].y == c.size.y / 2)
                << "the centre is a seed only";
        }
    }
}

// FNV-1a over the points' bit patterns: any change to a single coordinate shows.
std::uint64_t HashPoints(const std::vector<Vector2>& pts) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Vector2& p : pts)
        for (float f : {p.x, p.y}) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            for (int b = 0; b < 4; ++b) h = (h ^ ((bits >> (8 * b)) & 0xFF)) * 1099511628211ull;
        }
    return h;
}

// Trees, ores and props stand where the seed puts them: for one seed the same random numbers are
// drawn in the same order, so the points, and the draw that follows the call, never change.
TEST(PiossonSampling, ASeedAlwaysGivesTheSamePointsAndLeavesTheGeneratorAtTheSameDraw) {
    struct Case {
        float radius;
        Vector2 size;
        int k;
        std::uint64_t seed;
        size_t count;
        std::uint64_t hash;
        float nextDraw;
    } cases[] = {
        {3, {40, 40}, 30, 1, 119, 0x4651a34022f6935full, 0.472147048f},
        {1, {25, 10}, 30, 7, 171, 0xa02d3517b90e8092ull, 0.375531971f},
        {2.6f, {14, 8}, 30, 11, 14, 0xe40ad4f7c4912081ull, 0.174567819f},
        {0.5f, {3, 30}, 30, 5, 243, 0x2f257af26330dd32ull, 0.0764663815f},
        {4, {60, 35}, 5, 42, 71, 0x5d963e673877fdcaull, 0.349069178f},
        {1.5f, {9.5f, 40}, 1, 3, 16, 0x97ad9edd756e8867ull, 0.0561513305f},
        {0.8f, {120, 90}, 30, 9, 10642, 0xb0108cc2f6ed4351ull, 0.649093747f},
    };
    for (const Case& c : cases) {
        Rnd::Seed(c.seed);
        const auto pts = PiossonSampling::GeneratePoints(c.radius, c.size, c.k);
        const float next = Rnd::Val();
        EXPECT_EQ(pts.size(), c.count) << "radius " << c.radius << ", seed " << c.seed;
        EXPECT_EQ(HashPoints(pts), c.hash) << "radius " << c.radius << ", seed " << c.seed;
        EXPECT_EQ(next, c.nextDraw) << "radius " << c.radius << ", seed " << c.seed;
    }
}

// The sampler step by step as written down, with the public validity test over a grid of
// columns: the slow form the fast one has to agree with.
std::vector<Vector2> PlainPoints(float radius, Vector2 size, int k) {
    const float cellSize = radius / 1.4142135f;
    std::vector<std::vector<int>> grid(size_t(std::ceil(size.x / cellSize)),
                                       std::vector<int>(size_t(std::ceil(size.y / cellSize)), 0));
    std::vector<Vector2> points, active{size / 2.0f};
    while (!active.empty()) {
        const int j = Rnd::Rng(0, int(active.size()));
        const Vector2 c = active[size_t(j)];
        bool accepted = false;
        for (int i = 0; i < k && !accepted; ++i) {
            const float a = Rnd::Val() * (2 * 3.1415927f);
            const float d = Rnd::Rng(radius, 2 * radius);
            const Vector2 candidate = c + Vector2(std::sin(a), std::cos(a)) * d;
            if (!PiossonSampling::IsValid(candidate, size, cellSize, radius, points, grid))
                continue;
            points.push_back(candidate);
            active.push_back(candidate);
            grid[size_t(candidate.x / cellSize)][size_t(candidate.y / cellSize)] =
                int(points.size());
            accepted = true;
        }
        if (!accepted) active.erase(active.begin() + j);
    }
    return points;
}

// Radii from a tenth of a unit to ten, thin and wide regions, few and many tries: the same
// points as the plain form, point for point, and the same draw after them.
TEST(PiossonSampling, AgreesWithThePlainFormAcrossRadiiRegionsAndTries) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const float radius = 0.1f + float(seed % 12) * 0.83f;
        const Vector2 size{radius * float(2 + seed * 7 % 23), radius * float(1 + seed * 11 % 17)};
        const int k = 1 + int(seed * 5 % 34);
        Rnd::Seed(seed);
        const auto plain = PlainPoints(radius, size, k);
        const float plainNext = Rnd::Val();
        Rnd::Seed(seed);
        const auto fast = PiossonSampling::GeneratePoints(radius, size, k);
        ASSERT_EQ(fast.size(), plain.size()) << "seed " << seed;
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_TRUE(fast[i].x == plain[i].x && fast[i].y == plain[i].y)
                << "seed " << seed << ", point " << i;
        EXPECT_EQ(Rnd::Val(), plainNext) << "seed " << seed;
    }
}

TEST(PiossonSampling, TooSmallOrEmptyRegionsGiveNoPoints) {
    Rnd::Seed(3);
    EXPECT_TRUE(PiossonSampling::GeneratePoints(3, {3, 3}, 30).empty())
        << "half-diagonal 2.1 < radius 3";
    EXPECT_TRUE(PiossonSampling::GeneratePoints(3, {0, 0}, 30).empty());
    EXPECT_TRUE(PiossonSampling::GeneratePoints(3, {40, 40}, 0).empty()) << "no tries, no points";
    EXPECT_TRUE(PiossonSampling::GeneratePoints(0, {40, 40}, 30).empty()) << "no spacing to keep";
}

TEST(PiossonSampling, ACandidateTooCloseToAPointInTheGridIsInvalid) {
    const float radius = 2, cell = radius / 1.4142135f;
    const Vector2 size{10, 10};
    std::vector<std::vector<int>> grid(8, std::vector<int>(8, 0));
    std::vector<Vector2> points{{5, 5}};
    grid[size_t(5 / cell)][size_t(5 / cell)] = 1;
    EXPECT_FALSE(PiossonSampling::IsValid({6, 5}, size, cell, radius, points, grid));
    EXPECT_TRUE(PiossonSampling::IsValid({7.01f, 5}, size, cell, radius, points, grid));
    EXPECT_FALSE(PiossonSampling::IsValid({10, 5}, size, cell, radius, points, grid))
        << "x = size is outside";
    EXPECT_FALSE(PiossonSampling::IsValid({-0.01f, 5}, size, cell, radius, points, grid));
}

// A world with a ground box on layer 10 (tilted by `tilt` degrees about z), a player and a
// populator at the origin.
class Scatter : public gametest::QuietLog {
protected:
    // Starts a fresh game with the ground at the given tilt, then places the player. The player is
    // moved only after the load, but before a test spawns anything, so the keep-out is measured
    // from playerPos.
    void Build(float tilt, Vector3 playerPos) {
        scene_.extra = [tilt](engine::Scene& into) {
            GameObject* ground = GameObject::Create("Ground", &into);
            ground->setLayer(10);
            ground->transform()->setRotation(engine::Quaternion::Euler(0, 0, tilt));
            ground->AddComponent<engine::BoxCollider>()->setSize({60, 1, 60});
            // The box is 1 thick, so a centre at -0.5 puts its top face at y = 0 when there is no
            // tilt.
            ground->transform()->setPosition({0, -0.5f, 0});
            GameObject::Create("TerrainPopulator", &into)->AddComponent<TerrainPopulator>();
            GameObject* tpl = GameObject::Create("Tpl", &into);
            // The template is inactive, which is why the searches below pass true to include
            // inactive objects.
            tpl->SetActive(false);
        };
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        A::Player()->transform()->setPosition(playerPos);
        populator_ = engine::FindObjectOfType<TerrainPopulator>();
        for (Transform* t : engine::FindObjectsOfType<Transform>(true))
            if (t->gameObject()->name() == "Tpl") tpl_ = t->gameObject();
        ASSERT_TRUE(populator_ && tpl_);
    }
    // Finds copies by the suffix that cloning adds to the name. It counts everything spawned in
    // the current game, so results of several SpawnObjs calls add up.
    std::vector<Transform*> Copies() const {
        std::vector<Transform*> out;
        for (Transform* t : engine::FindObjectsOfType<Transform>(true))
            if (t->gameObject()->name() == "Tpl(Clone)") out.push_back(t);
        return out;
    }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::unique_ptr<gametest::Game> game_;
    TerrainPopulator* populator_ = nullptr;
    GameObject* tpl_ = nullptr;
};

TEST_F(Scatter, GentleSlopesTiltTheObjectSteepOnesStandUpright) {
    // The cases place the switch to upright somewhere between 24 and 30 degrees without fixing the
    // exact angle.
    struct Case {
        float tilt;
        bool leans;
    } cases[] = {{0, false}, {15, true}, {24, true}, {30, false}, {40, false}};
    for (const Case& c : cases) {
        // The player stands far off the 60 by 60 ground, so the keep-out can't remove any spot.
        Build(c.tilt, {100, 0, 100});
        Rnd::Seed(5);
        // The region starts at its corner: from (-5, -5) with size 10 by 10 it spans -5 to 5 on x
        // and z, centred on the populator.
        populator_->SpawnObjs({tpl_}, SpawnRegion({-5, 0, -5}, {10, 10}, 3));
        const auto copies = Copies();
        ASSERT_FALSE(copies.empty()) << c.tilt;
        for (Transform* t : copies) {
            // A leaning copy must take the ground's full tilt, not a part of it; a copy on too
            // steep ground must read 0.
            const float lean = Vector3::Angle(Vector3::up(), t->up());
            EXPECT_NEAR(lean, c.leans ? c.tilt : 0, 0.05f) << "ground tilted " << c.tilt;
        }
        // Build would otherwise construct the next game before its assignment releases this one,
        // leaving two alive at once.
        game_.reset();
    }
}

TEST_F(Scatter, NoTreeOrOreWithinFourUnitsOfThePlayer) {
    Build(0, {0, 0, 0});
    Rnd::Seed(9);
    populator_->SpawnObjs({tpl_}, SpawnRegion({-10, 0, -10}, {20, 20}, 1.5f));
    const auto copies = Copies();
    // Guards the distance check below: with few or no copies, it would say little about the
    // keep-out.
    ASSERT_GT(copies.size(), 20u);
    float nearest = 1e9f;
    for (Transform* t : copies) nearest = std::min(nearest, t->position().magnitude());
    EXPECT_GT(nearest, 4.0f);
    EXPECT_LT(nearest, 5.6f) << "just outside the keep-out the spots are used";
}

TEST_F(Scatter, PropsTakeTheFirstPointsUpToTheirNumberAndLandOnTheGround) {
    Build(0, {100, 0, 100});
    populator_->spawnRegionSize = {12, 12};
    populator_->minDistanceBetweenObjects = 1;  // props keep 3 units
    Rnd::Seed(2);
    const size_t available = PiossonSampling::GeneratePoints(3, {12, 12}, 30).size();
    ASSERT_GT(available, 6u);
    Rnd::Seed(2);
    populator_->SpawnObjs({tpl_}, 5, TerrainPopulator::ModelUpAxis::Z);
    EXPECT_EQ(Copies().size(), 5u);
    for (Transform* t : Copies()) {
        EXPECT_NEAR(t->position().y, 0, 1e-3f) << "on the ground's top";
        EXPECT_NEAR(Vector3::Angle(t->forward(), Vector3::up()), 0, 0.05f)
            << "model z points up the normal";
    }
    Rnd::Seed(2);
    populator_->SpawnObjs({tpl_}, 1000, TerrainPopulator::ModelUpAxis::Z);
    EXPECT_EQ(Copies().size(), 5u + available) << "no more than there are points";
}

TEST_F(Scatter, OrderingsAreStableAndAscending) {
    Build(0, {100, 0, 100});
    auto make = [](const char* name, Vector3 p) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(p);
        return go->transform();
    };
    Transform* a = make("a", {3, 5, 0});
    Transform* b = make("b", {1, 2, 0});
    Transform* c = make("c", {2, 1, 0});
    Transform* d = make("d", {1, 9, 0});  // same x as b, after it
    std::vector<Transform*> list{a, b, c, d};
    EXPECT_EQ(Helper::OrderListByXpos(list), (std::vector<Transform*>{b, d, c, a}));
    EXPECT_EQ(Helper::OrderListByYpos(list), (std::vector<Transform*>{c, b, a, d}));
    EXPECT_EQ(Helper::OrderListByDisFromPoint(list, {1, 2, 0}),
              (std::vector<Transform*>{b, c, a, d}));
    std::vector<Transform*> empty;
    EXPECT_TRUE(Helper::OrderListByZpos(empty).empty());
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid");
    GameObject* grandkid = GameObject::Create("grandkid");
    kid->transform()->SetParent(root->transform());
    grandkid->transform()->SetParent(kid->transform());
    GameObject::Create("second")->transform()->SetParent(root->transform());
    EXPECT_EQ(Helper::GetFurthestGrandChildByDepth(root->transform()), grandkid->transform());
    EXPECT_EQ(Helper::GetFurthestGrandChildByDepth(grandkid->transform()), grandkid->transform());
}

}  // namespace
