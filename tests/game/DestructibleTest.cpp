// Breaking things: hit-point bands that drop items, pieces released in proportion and in
// hierarchy order, where drops appear; trees' hit points, leaf colours and wobble; branches
// that turn into wood on the ground only.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/A.h"
#include "game/base/Item.h"
#include "game/data/ExtensionData.h"
#include "game/world/DestructibleObj.h"
#include "game/world/TreeBehavior.h"
#include "game/world/TreeBranch.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;

namespace {

// A unit cube for mesh colliders (centred on the origin).
void GiveCube(engine::MeshCollider& mc) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mc.SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

class Breaking : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        // A fixed seed makes the random parts, such as the sideways throw of dropped items, the
        // same in every run.
        Rnd::Seed(7);
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        // The tap starts the play, after one frame has let the loaded scene start.
        game_->Tap();
        // Keeps the player six units from the origin, where Make puts its targets by default.
        A::Player()->transform()->setPosition({0, 0, -6});
    }

    // A destructible at `pos` whose pieces stand in groups of the given sizes (named G0P0, ...).
    template <class T = DestructibleObj>
    T* Make(std::vector<int> groups, int hp = 100, int drops = 4, Vector3 pos = {0, 0, 0},
            const std::function<void(T&)>& dress = {}) {
        GameObject* root = GameObject::Create("Target");
        root->transform()->setPosition(pos);
        auto* d = root->AddComponent<T>();
        GameObject* whole = GameObject::Create("WholePart");
        whole->transform()->SetParent(root->transform(), false);
        whole->setTag("Destructible");
        whole->setLayer(11);
        whole->AddComponent<engine::BoxCollider>();
        whole->AddComponent<engine::MeshRenderer>();
        GameObject* parts = GameObject::Create("DestructilbePart");
        parts->transform()->SetParent(root->transform(), false);
        for (size_t g = 0; g < groups.size(); ++g) {
            GameObject* group = GameObject::Create("G" + std::to_string(g));
            group->transform()->SetParent(parts->transform(), false);
            for (int p = 0; p < groups[g]; ++p) {
                GameObject* piece =
                    GameObject::Create("G" + std::to_string(g) + "P" + std::to_string(p));
                piece->transform()->SetParent(group->transform(), false);
                piece->transform()->setLocalPosition({float(p), 0.5f + float(g), 0});
                piece->AddComponent<engine::MeshRenderer>();
                GiveCube(*piece->AddComponent<engine::MeshCollider>());
            }
        }
        d->WholePart = whole->transform();
        d->DestructilbePart = parts->transform();
        d->maxHp = hp;
        d->TotalDropCount = drops;
        d->dropItem = engine::Assets::Load<Item>("Items/Rock");
        if (dress) dress(*d);
        game_->Frames(1);  // its start
        return d;
    }
    static bool ColliderOn(const DestructibleObj& d) {
        return d.WholePart->gameObject()->GetComponent<engine::Collider>()->enabled();
    }
    static int CountItems() { return int(engine::FindObjectsOfType<Item>().size()); }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::unique_ptr<gametest::Game> game_;
};

// A band drops its item once the hit points fall below it, not when they merely reach it. Hits of
// 30 go 100, 70, 40, 10, -20: the first passes 100 and 75 and drops two, the last passes 0 and
// brings the total to five. Hits of 25 end at exactly 0, so band 0 never drops and the total is
// four.
TEST_F(Breaking, ThresholdsDropOneItemPerBandPassedAndPiecesGoInProportion) {
    struct Case {
        const char* name;
        int pieces;
        float damage;
        std::vector<int> drops;       // items dropped by each hit
        std::vector<int> piecesLeft;  // after each hit
        int colliderOffAfter;         // hit number (1-based)
    } cases[] = {
        {"hits of 30 drop five items", 1, 30, {2, 1, 1, 1}, {1, 1, 1, 0}, 4},
        {"hits of 25 end exactly at 0", 1, 25, {1, 1, 1, 1}, {1, 1, 1, 0}, 4},
        {"two pieces are gone at 10", 2, 30, {2, 1, 1}, {2, 1, 0}, 3},
        {"no pieces at all", 0, 10, {1}, {0}, 1},
        {"ten pieces are gone at 60", 10, 10, {1, 0, 1, 0}, {9, 7, 4, 0}, 4},
    };
    // A hit releases the starting piece count times the share of hit points lost so far, rounded
    // down. With ten pieces and hits of 10 that is 1, 2, 3 and 4 pieces, leaving 9, 7, 4 and 0.
    // With two pieces and hits of 30 it is 0, 1 and 1, from 0.6, 1.2 and 1.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestructibleObj* d = Make({c.pieces});
        // Four drops over 100 hit points give steps of 25. Both ends are included, so there is one
        // band more than TotalDropCount.
        ASSERT_EQ(d->dropThreshHolds, (std::vector<float>{0, 25, 50, 75, 100}));
        for (size_t hit = 0; hit < c.drops.size(); ++hit) {
            const int before = CountItems();
            d->TakeDamage(c.damage);
            EXPECT_EQ(CountItems() - before, c.drops[hit]) << "hit " << hit + 1;
            EXPECT_EQ(int(d->allParts.size()), c.piecesLeft[hit]) << "hit " << hit + 1;
            // The collider of the intact part goes off with the hit that leaves no pieces. With
            // colliderOffAfter = 4 it must be on after hits 1 to 3 and off after hit 4.
            EXPECT_EQ(ColliderOn(*d), int(hit) + 1 < c.colliderOffAfter) << "hit " << hit + 1;
        }
        EXPECT_FALSE(d->WholePart->gameObject()->GetComponent<engine::MeshRenderer>()->enabled())
            << "the first hit swaps the intact model for its pieces";
        engine::Destroy(d->gameObject());
        // A frame for the removal to finish before the next target is built in the same place.
        game_->Frames(1);
    }
}

TEST_F(Breaking, PiecesStartOffOnTheirLayerAndLeaveInHierarchyOrderAsFallingBodies) {
    DestructibleObj* d = Make({2, 2}, 40, 1);
    d->shatterMassMultiplier = 3;
    d->damping = 2;
    std::vector<engine::Ref<Transform>> order = d->allParts;
    ASSERT_EQ(order.size(), 4u);
    for (auto& p : order) {
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->gameObject()->layer(), 8);
    }
    EXPECT_EQ(order[1]->gameObject()->name(), "G0P1");
    EXPECT_EQ(order[2]->gameObject()->name(), "G1P0");
    const Vector3 where = order[0]->position();
    d->TakeDamage(10);  // k = 1
    EXPECT_EQ(d->allParts.front().get(), order[1].get()) << "the first in hierarchy order went";
    Transform* first = order[0].get();
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->position(), where) << "detached where it stood";
    auto* body = first->gameObject()->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->mass(), std::sqrt(3.0f) * 3, 1e-4f)
        << "bounds diagonal of a unit cube, times 3";
    EXPECT_EQ(body->drag(), 2);
    EXPECT_TRUE(first->gameObject()->GetComponent<engine::MeshCollider>()->convex());
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_TRUE(order[i]->gameObject()->activeSelf()) << "all shown";
    game_->Frames(30);
    EXPECT_LT(first->position().y, where.y) << "it falls";
    EXPECT_LT(first->localScale().x, 1) << "and shrinks";
    game_->Frames(110);  // 2.1 s in all
    EXPECT_FALSE(order[0]) << "gone after 2.1 s";
    EXPECT_TRUE(order[1]) << "the attached ones stay";
}

TEST_F(Breaking, ItemsAppearAboveTheOriginTwoTenthsApartAndAreThrownDown) {
    DestructibleObj* d = Make({}, 100, 4, {5, 1, 5});
    const auto before = engine::FindObjectsOfType<Item>();
    // Called directly, so that the number of items does not depend on damage or bands. The heights
    // start 2 above the origin: with y = 1 they are 3.0, 3.2 and 3.4.
    d->ItemDrop(3, d->dropItem.get());
    std::vector<Item*> made;
    // Keeps just the new items. The height check below also relies on the search returning them in
    // order of creation.
    for (Item* i : engine::FindObjectsOfType<Item>())
        if (std::find(before.begin(), before.end(), i) == before.end()) made.push_back(i);
    ASSERT_EQ(made.size(), 3u);
    for (size_t i = 0; i < made.size(); ++i) {
        const Vector3 p = made[i]->transform()->position();
        EXPECT_NEAR(p.y, 3 + 0.2f * float(i), 1e-5f);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.z, 5);
        EXPECT_EQ(made[i]->transform()->rotation(), Quaternion::identity());
        // No frame has run since the drop, so gravity has not yet changed the downward speed of 2.
        const Vector3 v = made[i]->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_FLOAT_EQ(v.y, -2);
        EXPECT_TRUE(v.x == -1 || v.x == 0 || v.x == 1);
        EXPECT_TRUE(v.z == -1 || v.z == 0 || v.z == 1);
    }
}

TEST_F(Breaking, TreeHitPointsFollowTheLevelIndex) {
    // The three pairs fit 100 + 25 * index: 100 + 75 = 175, 100 - 25 = 75 and 100. The index has
    // to be stored before Make, because the tree reads it when it starts.
    for (auto [idx, hp] : {std::pair{3, 175}, std::pair{-1, 75}, std::pair{0, 100}}) {
        ExtensionData::Set(Data::LevelIdx, idx);
        TreeBehavior* t = Make<TreeBehavior>({1}, 100, 5);
        EXPECT_EQ(t->maxHp, hp) << idx;
        EXPECT_EQ(t->currentHP, float(hp));
        EXPECT_FLOAT_EQ(t->dropThreshHolds.back(), float(hp)) << "bands of the raised hit points";
        // The bands must be computed after the hit points are adjusted. With 175 points and five
        // drops the first step is 35, where the 100 passed to Make would give 20.
        EXPECT_FLOAT_EQ(t->dropThreshHolds[1], float(hp) / 5);
        engine::Destroy(t->gameObject());
        game_->Frames(1);
    }
}

TEST_F(Breaking, LeavesTakeTheFolderMaterialFromLevelFiveOn) {
    auto named = [](std::string n) {
        return std::make_shared<engine::Material>(engine::ShaderKind::LitFlat, Color::white(),
                                                  std::move(n));
    };
    for (auto [level, expected] : {std::pair{4, "OakLeafMat2"}, std::pair{5, "FrostLeafMat"},
                                   std::pair{6, "AutumnLeafMat"}}) {
        SCOPED_TRACE(level);
        ExtensionData::Set(Data::Level, level);
        TreeBehavior* t = Make<TreeBehavior>({1}, 100, 1, {}, [&](TreeBehavior& tree) {
            tree.WholePart->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterials = {
                named("Bark"), named("OakLeafMat2")};
            tree.DestructilbePart->GetChild(0)
                ->GetChild(0)
                ->gameObject()
                ->GetComponent<engine::MeshRenderer>()
                ->sharedMaterials = {named("PineLeafMat")};
        });
        ASSERT_EQ(t->leafMaterials.size(), 3u) << "the shipped leaf colours, sorted by path";
        const auto& whole =
            t->WholePart->gameObject()->GetComponent<engine::MeshRenderer>()->sharedMaterials;
        EXPECT_EQ(whole[0]->name, "Bark") << "no fragment, kept";
        EXPECT_EQ(whole[1]->name, expected);
        const auto& piece = t->allParts.front()
                                ->gameObject()
                                ->GetComponent<engine::MeshRenderer>()
                                ->sharedMaterials;
        EXPECT_EQ(piece[0]->name, level == 4 ? "PineLeafMat" : expected)
            << "the pieces change with it";
        engine::Destroy(t->gameObject());
        game_->Frames(1);
    }
}

TEST_F(Breaking, AHitWobblesTheTreeAndRestoresItsExactRotation) {
    TreeBehavior* t = Make<TreeBehavior>({1}, 1000, 1, {2, 0, 0});
    // A rest rotation other than identity shows that the wobble returns to where the tree stood
    // and not to zero.
    t->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    const Quaternion rest = t->transform()->rotation();
    t->TakeDamage(20);
    float peak = 0;
    for (int f = 0; f < 11; ++f) {
        // Sampled before each frame, so the first sample is 0 and the largest of the eleven is the
        // swing: 20 damage times 0.5 is 10 degrees.
        peak = std::max(peak, Quaternion::Angle(rest, t->transform()->rotation()));
        game_->Frames(1);
    }
    EXPECT_NEAR(peak, 10, 0.05f) << "half a degree per point of damage";
    game_->Frames(3);
    EXPECT_EQ(t->transform()->rotation(), rest) << "exactly at rest after 0.2 s";
}

TEST_F(Breaking, TwoOverlappingWobblesEndAtTheSecondOnesRest) {
    TreeBehavior* t = Make<TreeBehavior>({1}, 1000, 1, {2, 0, 0});
    const Quaternion rest = t->transform()->rotation();
    t->TakeDamage(20);
    game_->Frames(4);
    const Quaternion tilted = t->transform()->rotation();
    // Makes sure that the second hit lands in mid-swing. If the tree had already come to rest,
    // tilted would equal rest and the last check would prove nothing.
    ASSERT_GT(Quaternion::Angle(rest, tilted), 1);
    t->TakeDamage(20);
    game_->Frames(30);
    // A wobble takes the rotation at its own start as its rest. The first one ends earlier, so the
    // second writes last and leaves the tilted rotation.
    EXPECT_EQ(t->transform()->rotation(), tilted) << "the second restores what it started from";
}

TEST_F(Breaking, ABranchTurnsIntoWoodOnlyOnTheGround) {
    for (const char* tag : {"Sell", "Ground"}) {
        SCOPED_TRACE(tag);
        GameObject* floor = GameObject::Create("Floor");
        floor->setTag(tag);
        floor->transform()->setPosition({20, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->setSize({10, 1, 10});
        GameObject* tree = GameObject::Create("Tree");
        tree->transform()->setPosition({20, 2, 0});
        GameObject* branch = GameObject::Create("Branch");
        branch->transform()->SetParent(tree->transform(), false);
        branch->transform()->setLocalPosition({0.5f, 1, 0});
        GiveCube(*branch->AddComponent<engine::MeshCollider>());
        engine::Ref<TreeBranch> b = branch->AddComponent<TreeBranch>();
        game_->Frames(1);
        const int before = CountItems();
        b->Drop();
        EXPECT_EQ(branch->transform()->parent(), nullptr);
        game_->Frames(90);
        if (std::string(tag) == "Ground") {
            EXPECT_FALSE(b) << "the branch is gone";
            ASSERT_EQ(CountItems() - before, 1);
            bool wood = false;
            for (Item* i : engine::FindObjectsOfType<Item>())
                wood |= i->type == ItemType::Wood && i->transform()->position().x > 15;
            EXPECT_TRUE(wood);
        } else {
            EXPECT_TRUE(b) << "it keeps lying there";
            EXPECT_EQ(CountItems(), before);
        }
        engine::Destroy(floor);
        engine::Destroy(tree);
        if (b) engine::Destroy(b->gameObject());
        game_->Frames(1);
    }
}

}  // namespace
