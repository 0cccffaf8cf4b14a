// Trees that grow back: a branch off per hit, stages cut below their thresholds with a batch
// of wood, the next stage sinking onto the ground, growth steps back up, sprouts, the end of
// the tree, and the content checks of a stage hierarchy.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/render/MeshRenderer.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/Item.h"
#include "game/world/GrowingTree.h"
#include "game/world/Level.h"
#include "game/world/TreeBranch.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;

namespace {

void GiveCube(engine::MeshCollider& mc) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.2f : -0.2f, i & 2 ? 0.2f : -0.2f, i & 4 ? 0.2f : -0.2f});
    mc.SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
}

// A stage of the test trees: its threshold and its number of branches.
struct StageSpec {
    int threshold;
    int branches;
};

constexpr float kRise = 1.5f;  // each smaller stage stands this much higher in the bigger one

// A tree of nested stages S0 (top), S1, ... each raised kRise in the one before, with branches
// named B<stage><index>. Built with its root inactive, so that its creation (Awake) sees the
// thresholds; `dress` may change the fields before that.
GameObject* BuildTree(
    const std::vector<StageSpec>& stages, Vector3 pos,
    const std::function<void(GrowingTree&, std::vector<Transform*>&)>& dress = {}) {
    GameObject* root = GameObject::Create("Tree");
    root->SetActive(false);
    root->transform()->setPosition(pos);
    auto* tree = root->AddComponent<GrowingTree>();
    tree->MaxHp = 100;
    std::vector<Transform*> made;
    Transform* parent = root->transform();
    for (size_t k = 0; k < stages.size(); ++k) {
        GameObject* stage = GameObject::Create("S" + std::to_string(k));
        stage->transform()->SetParent(parent, false);
        stage->transform()->SetAsFirstSibling();  // before the bigger stage's branches
        stage->transform()->setLocalPosition({0, k == 0 ? 0 : kRise, 0});
        stage->setTag("Destructible");
        stage->setLayer(11);
        stage->AddComponent<engine::BoxCollider>()->setSize({0.8f, 2, 0.8f});
        stage->AddComponent<engine::MeshRenderer>();
        for (int b = 0; b < stages[k].branches; ++b) {
            GameObject* branch = GameObject::Create("B" + std::to_string(k) + std::to_string(b));
            branch->transform()->SetParent(stage->transform(), false);
            branch->transform()->setLocalPosition({0.6f, 0.8f + 0.3f * float(b), 0});
            branch->setLayer(8);
            branch->AddComponent<engine::MeshRenderer>();
            GiveCube(*branch->AddComponent<engine::MeshCollider>());
            branch->AddComponent<TreeBranch>();
        }
        tree->treePartThresholds.emplace_back(stage->transform(), stages[k].threshold);
        made.push_back(stage->transform());
        parent = stage->transform();
    }
    if (dress) dress(*tree, made);
    return root;
}

class Growing : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        Rnd::Seed(11);
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        game_->Tap();
        A::Player()->transform()->setPosition({0, 0, -8});
        Singleton<EventManager>::Instance()->OnTreeDestroyed.AddListener([this] { ++felled_; });
    }

    // The tree standing at `pos`, started.
    GrowingTree* Make(
        const std::vector<StageSpec>& stages, Vector3 pos = {3, 0, 2},
        const std::function<void(GrowingTree&, std::vector<Transform*>&)>& dress = {}) {
        GameObject* root = BuildTree(stages, pos, dress);
        root->SetActive(true);
        game_->Frames(1);  // its start
        return root->GetComponent<GrowingTree>();
    }

    static Transform* Stage(GrowingTree& t, int k) {
        Transform* s = t.transform()->GetChild(0);
        for (int i = 0; i < k; ++i) s = s->GetChild(0);
        return s;
    }
    static bool Shown(const Transform* t) {
        return t->gameObject()->GetComponent<engine::MeshRenderer>()->enabled();
    }
    static bool Hittable(const Transform* t) {
        return t->gameObject()->GetComponent<engine::Collider>()->enabled();
    }
    // Branches still on the tree (dropped ones stand at the top of the scene).
    static int AttachedBranches(GrowingTree& t) {
        return int(t.gameObject()->GetComponentsInChildren<TreeBranch>(true).size());
    }
    static std::vector<Item*> ItemsSince(const std::vector<Item*>& before) {
        std::vector<Item*> out;
        for (Item* i : engine::FindObjectsOfType<Item>())
            if (std::find(before.begin(), before.end(), i) == before.end()) out.push_back(i);
        return out;
    }
    // Frames until a growth step: the countdown is cut short instead of waiting 5 to 10 s.
    void GrowNow(GrowingTree& t) {
        t.GrowthTime = 0.001f;
        game_->Frames(2);
    }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::unique_ptr<gametest::Game> game_;
    int felled_ = 0;
};

TEST_F(Growing, HitsKnockOffBranchesAndCutStagesBelowTheirThresholdsDownToTheEnd) {
    engine::Ref<GrowingTree> t = Make({{70, 3}, {40, 2}, {10, 0}});
    EXPECT_EQ(t->currentHp, 100);
    const auto wood = engine::Assets::Load<Item>("Wood");
    EXPECT_EQ(t->dropItem.get(), wood) << "cuts drop the loose wood template";
    struct Hit {
        float hpAfter;
        int items;     // dropped by this hit
        int attached;  // branches left on the tree
        const char* current;
        int felled;
    } hits[] = {
        {80, 0, 4, "S0", 0},   // one branch falls
        {60, 10, 2, "S1", 0},  // below 70: the top breaks, its last branch falls with it
        {40, 0, 1, "S1", 0},   // equal to 40 is not below: a branch only
        {20, 10, 0, "S2", 0},  // below 40
        {0, 10, 0, "S2", 1},   // below 10 on a stage with no children: the tree is gone
        {0, 0, 0, "S2", 1},    // a later hit in the same frame changes nothing
    };
    for (size_t i = 0; i < std::size(hits); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        const Hit& h = hits[i];
        const auto before = engine::FindObjectsOfType<Item>();
        t->TakeDamage(20);
        EXPECT_FLOAT_EQ(t->currentHp, h.hpAfter);
        EXPECT_EQ(int(ItemsSince(before).size()), h.items);
        EXPECT_EQ(AttachedBranches(*t), h.attached);
        EXPECT_EQ(t->currentTreePart->gameObject()->name(), h.current);
        EXPECT_EQ(felled_, h.felled);
    }
    game_->Frames(1);
    EXPECT_FALSE(t) << "destroyed at the end of the frame";
    EXPECT_EQ(felled_, 1);
}

TEST_F(Growing, AFullyGrownTreeShowsOnlyItsTopStageAndItsBranches) {
    GrowingTree* t = Make({{70, 2}, {40, 1}, {10, 1}});
    EXPECT_TRUE(Shown(Stage(*t, 0)) && Hittable(Stage(*t, 0)));
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Shown(Stage(*t, k)));
        EXPECT_FALSE(Hittable(Stage(*t, k)));
        for (Transform* c : Stage(*t, k)->children()) {
            if (c->gameObject()->GetComponent<TreeBranch>()) {
                EXPECT_FALSE(Shown(c)) << "its branches hide too";
            }
        }
    }
    for (int b : {1, 2})
        EXPECT_TRUE(Shown(Stage(*t, 0)->GetChild(b))) << "the top stage's branches stay";
    EXPECT_EQ(t->groundPos, Vector3(3, 0, 2));
}

TEST_F(Growing, ACutStageSinksTheNextOntoTheGroundAndItCanBeHitOnlyOnceThere) {
    GrowingTree* t = Make({{70, 1}, {40, 2}, {10, 0}});
    Transform* s1 = Stage(*t, 1);
    t->TakeDamage(31);
    EXPECT_FALSE(Shown(Stage(*t, 0)));
    EXPECT_FALSE(Hittable(Stage(*t, 0)));
    EXPECT_TRUE(Shown(s1)) << "shown at once";
    EXPECT_FALSE(Hittable(s1)) << "not while it sinks";
    EXPECT_TRUE(Shown(s1->GetChild(1)) && Shown(s1->GetChild(2))) << "with its branches";
    EXPECT_NEAR(s1->position().y, kRise, 1e-4f) << "it starts where it stood in the top stage";
    game_->Frames(12);  // 0.2 s: halfway along the ease
    EXPECT_NEAR(s1->position().y, kRise * 0.5f, 0.15f);
    EXPECT_FALSE(Hittable(s1));
    game_->Frames(13);
    EXPECT_TRUE(Hittable(s1)) << "after 0.4 s";
    EXPECT_NEAR(s1->position().y, 0, 0.02f) << "its pivot on the ground the tree stood on";
    EXPECT_NEAR(s1->position().x, 3, 1e-4f);
}

TEST_F(Growing, ACutDropsItsWoodAtOnePointTwoUnitsAboveTheStageWithOnlySidewaysPushes) {
    GrowingTree* t =
        Make({{70, 0}, {40, 0}}, {-4, 1, 5}, [](GrowingTree& tree, auto&) { tree.dropCount = 6; });
    const auto before = engine::FindObjectsOfType<Item>();
    t->TakeDamage(40);
    const std::vector<Item*> made = ItemsSince(before);
    ASSERT_EQ(made.size(), 6u);
    for (Item* i : made) {
        EXPECT_EQ(i->type, ItemType::Wood);
        EXPECT_EQ(i->transform()->position(), Vector3(-4, 3, 5)) << "above the cut stage's pivot";
        EXPECT_EQ(i->transform()->rotation(), Quaternion::identity());
        const Vector3 v = i->GetComponent<engine::Rigidbody>()->velocity();
        EXPECT_EQ(v.y, 0) << "no vertical push";
        EXPECT_TRUE(v.x == -1 || v.x == 0 || v.x == 1) << v.x;
        EXPECT_TRUE(v.z == -1 || v.z == 0 || v.z == 1) << v.z;
    }
}

TEST_F(Growing, AGrowthStepShowsTheBiggerStageRisingAndItsThresholdIsTheNewHitPoints) {
    GrowingTree* t = Make({{70, 3}, {40, 1}, {10, 0}});
    t->TakeDamage(10);  // one top branch off
    t->TakeDamage(25);  // 65: the top is cut with its other two branches, S1 sinks in
    game_->Frames(30);
    ASSERT_EQ(t->currentTreePart.get(), Stage(*t, 1));
    GrowNow(*t);
    Transform* s0 = Stage(*t, 0);
    EXPECT_EQ(t->currentTreePart.get(), s0);
    EXPECT_FLOAT_EQ(t->currentHp, 70);
    EXPECT_TRUE(Shown(s0) && Hittable(s0)) << "hittable while it rises";
    EXPECT_FALSE(Shown(Stage(*t, 1)) || Hittable(Stage(*t, 1)));
    EXPECT_EQ(AttachedBranches(*t), 1) << "knocked-off branches do not grow back";
    EXPECT_LT(s0->position().y, -1) << "it starts below the ground";
    game_->Frames(30);
    EXPECT_NEAR(s0->position().y, 0, 0.02f) << "and rises onto it";
    EXPECT_GE(t->GrowthTime, 4.4f) << "the next step is 5 to 10 s away";
    EXPECT_LE(t->GrowthTime, 10);

    // Right after growing, any hit cuts the grown stage again.
    const auto before = engine::FindObjectsOfType<Item>();
    t->TakeDamage(0.5f);
    EXPECT_EQ(ItemsSince(before).size(), 10u);
    EXPECT_EQ(t->currentTreePart.get(), Stage(*t, 1));
}

TEST_F(Growing, TheTopStageNeverGrowsFurtherButTheGrowthStepsGoOn) {
    for (bool underAnother : {false, true}) {
        SCOPED_TRACE(underAnother ? "a tree placed under another object"
                                  : "a tree at the top of the scene");
        GameObject* holder = GameObject::Create("Holder");
        GrowingTree* t = Make({{70, 1}, {40, 0}}, {3, 0, 2}, [&](GrowingTree& tree, auto&) {
            if (underAnother) tree.transform()->SetParent(holder->transform(), true);
        });
        const Vector3 where = t->transform()->position();
        for (int step = 0; step < 3; ++step) {
            GrowNow(*t);
            EXPECT_EQ(t->currentTreePart.get(), Stage(*t, 0));
            EXPECT_TRUE(Shown(Stage(*t, 0)) && Hittable(Stage(*t, 0)));
            EXPECT_EQ(t->transform()->position(), where);
            EXPECT_FLOAT_EQ(t->currentHp, 100);
            EXPECT_GT(t->GrowthTime, 4.9f) << "a new countdown each time";
        }
        engine::Destroy(holder);
        engine::Destroy(t->gameObject());
        game_->Frames(1);
    }
}

TEST_F(Growing, AHitPutsOffAnImminentGrowthStepByOneSecond) {
    GrowingTree* t = Make({{10, 0}});
    for (auto [before, after] : {std::pair{1.5f, 2.5f}, std::pair{0.2f, 1.2f},
                                 std::pair{2.0f, 2.0f}, std::pair{7.0f, 7.0f}}) {
        t->GrowthTime = before;
        t->TakeDamage(1);
        EXPECT_FLOAT_EQ(t->GrowthTime, after) << before;
    }
}

TEST_F(Growing, AStageWithOnlyBranchesLeavesTheTreeInvisibleUntilItGrows) {
    GrowingTree* t = Make({{70, 0}, {40, 2}});
    t->TakeDamage(35);  // S1 sinks in
    game_->Frames(30);
    t->TakeDamage(30);  // 35: below 40, one branch by the hit, the other with the cut
    Transform* s1 = Stage(*t, 1);
    EXPECT_EQ(s1->childCount(), 0);
    EXPECT_EQ(t->currentTreePart.get(), s1) << "still the current stage";
    EXPECT_EQ(felled_, 0) << "the tree stays";
    game_->Frames(30);
    for (auto* c : t->gameObject()->GetComponentsInChildren<engine::Collider>())
        EXPECT_FALSE(c->enabled());
    for (auto* r : t->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_FALSE(r->enabled());
    GrowNow(*t);
    EXPECT_EQ(t->currentTreePart.get(), Stage(*t, 0));
    EXPECT_TRUE(Shown(Stage(*t, 0)) && Hittable(Stage(*t, 0)));
    EXPECT_FLOAT_EQ(t->currentHp, 70);
}

TEST_F(Growing, ASproutStartsSmallOnTheGroundAndScalesUpInASecond) {
    GrowingTree* t = Make({{70, 1}, {40, 1}, {10, 1}}, {2, 0.5f, -1},
                          [](GrowingTree& tree, std::vector<Transform*>& s) {
                              tree.isSprout = true;
                              tree.Sprout = s[2];
                          });
    Transform* s2 = Stage(*t, 2);
    EXPECT_EQ(t->currentTreePart.get(), s2);
    EXPECT_FLOAT_EQ(t->currentHp, 40) << "the bigger stage's threshold";
    EXPECT_NEAR((s2->position() - Vector3(2, 0.5f, -1)).magnitude(), 0, 1e-4f)
        << "its pivot where the tree stood";
    for (int k : {0, 1}) {
        EXPECT_FALSE(Shown(Stage(*t, k)) || Hittable(Stage(*t, k))) << k;
        EXPECT_FALSE(Shown(Stage(*t, k)->GetChild(1))) << "nor the bigger stages' branches";
    }
    EXPECT_TRUE(Shown(s2) && Hittable(s2));
    EXPECT_TRUE(Shown(s2->GetChild(0))) << "the sprout's own branch";
    EXPECT_LT(s2->localScale().x, 0.05f) << "from nothing";
    game_->Frames(29);
    EXPECT_NEAR(s2->localScale().y, 0.5f, 0.06f) << "half grown at half time";
    game_->Frames(35);
    EXPECT_EQ(s2->localScale(), Vector3::one()) << "exactly full size at the end";

    GrowNow(*t);
    EXPECT_EQ(t->currentTreePart.get(), Stage(*t, 1)) << "and it grows on from there";
    EXPECT_FLOAT_EQ(t->currentHp, 40);
}

// The content checks: everything the stage rules need, named by field.
TEST_F(Growing, BadStageHierarchiesAreContentErrors) {
    struct Case {
        const char* name;
        std::vector<StageSpec> stages;
        std::function<void(GrowingTree&, std::vector<Transform*>&)> dress;
        const char* field;  // "" when the tree is fine
    } cases[] = {
        {"three stages", {{70, 2}, {40, 1}, {10, 0}}, {}, ""},
        {"a sprout below the top",
         {{70, 0}, {40, 0}},
         [](auto& t, auto& s) { t.isSprout = true, t.Sprout = s[1]; },
         ""},
        {"a stage left out",
         {{70, 0}, {40, 0}, {10, 0}},
         [](auto& t, auto&) { t.treePartThresholds.erase(t.treePartThresholds.begin() + 1); },
         "treePartThresholds"},
        {"a stage twice",
         {{70, 0}, {40, 0}},
         [](auto& t, auto& s) { t.treePartThresholds.emplace_back(s[1], 20); },
         "treePartThresholds[2].treePart"},
        {"an empty entry",
         {{70, 0}},
         [](auto& t, auto&) { t.treePartThresholds.emplace_back(nullptr, 20); },
         "treePartThresholds[1].treePart"},
        {"a threshold at MaxHp", {{100, 0}}, {}, "treePartThresholds[0].hpThershold"},
        {"a smaller stage with a higher threshold",
         {{40, 0}, {70, 0}},
         {},
         "treePartThresholds[1].hpThershold"},
        {"a sprout at the top",
         {{70, 0}, {40, 0}},
         [](auto& t, auto& s) { t.isSprout = true, t.Sprout = s[0]; },
         "Sprout"},
        {"a sprout not set", {{70, 0}}, [](auto& t, auto&) { t.isSprout = true; }, "Sprout"},
        {"two smaller stages side by side",
         {{70, 1}, {40, 0}},
         [](auto& t, auto& s) {
             GameObject* twin = GameObject::Create("Twin");
             twin->transform()->SetParent(s[0], false);
             t.treePartThresholds.emplace_back(twin->transform(), 30);
         },
         "treePartThresholds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = BuildTree(c.stages, {}, c.dress);
        engine::Component::FieldProblem problem;
        const bool ok = root->GetComponent<GrowingTree>()->CheckFields(problem);
        EXPECT_EQ(ok, std::string(c.field).empty()) << problem.field << ": " << problem.message;
        EXPECT_EQ(problem.field, c.field) << problem.message;
        engine::Destroy(root);
        game_->Frames(1);
    }
}

// Levels 2 to 5 mix trees that grow back in with the others; the first island keeps to the
// ordinary ones.
TEST_F(Growing, LevelsTwoToFiveGrowThemBesideTheOrdinaryTrees) {
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        auto level = engine::Assets::LoadShared<Level>("Levels/Level" + std::to_string(i));
        ASSERT_TRUE(level) << engine::Assets::lastError().message;
        int growing = 0, ordinary = 0;
        for (GameObject* t : level->treesToSpawn) {
            ASSERT_TRUE(t);
            (t->GetComponent<GrowingTree>() ? growing : ordinary)++;
        }
        EXPECT_GT(ordinary, 0);
        if (i == 1)
            EXPECT_EQ(growing, 0);
        else
            EXPECT_GE(growing, 2) << "both kinds";
    }
}

}  // namespace
