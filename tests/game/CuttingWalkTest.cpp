// The woodcutter on level 1's island, as the game ships: walked up to an ore rock and to a
// tree, the axe swings by itself until both are broken and their items are on the ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/A.h"
#include "game/player/Item.h"
#include "game/world/DestructibleObj.h"
#include "game/world/TreeBehavior.h"
#include "GameTestKit.h"
#include "toolkit/Rnd.h"

using engine::Quaternion;
using engine::Transform;

namespace {

class CuttingWalk : public gametest::QuietLog {};

// Stands the character `gap` units in front of the target's centre, facing it.
void StandBefore(Player& player, const DestructibleObj& target, float gap) {
    Vector3 to = target.transform()->position() - player.transform()->position();
    to.y = 0;
    const Vector3 dir = to.normalized();
    Vector3 pos = target.transform()->position() - dir * gap;
    pos.y = player.transform()->position().y;
    player.transform()->SetPositionAndRotation(pos, Quaternion::LookRotation(dir));
}

int ItemsNear(Vector3 where, float radius) {
    int n = 0;
    for (Item* item : engine::FindObjectsOfType<Item>())
        if ((item->transform()->position() - where).magnitude() < radius) ++n;
    return n;
}

bool Broken(const DestructibleObj& d) {
    auto* c = d.WholePart->gameObject()->GetComponent<engine::Collider>();
    return !c->enabled();
}

TEST_F(CuttingWalk, AnOreAndATreeBreakUnderTheSwingingAxe) {
    Rnd::Seed(4);
    gametest::TempDir dir;
    gametest::Game game(dir.path());
    ASSERT_TRUE(game.Load());
    game.Frames(2);
    game.Tap();  // into play
    Player* player = A::Player();
    ASSERT_TRUE(player);
    DestructibleObj* ore = nullptr;
    TreeBehavior* tree = nullptr;
    for (DestructibleObj* d : engine::FindObjectsOfType<DestructibleObj>()) {
        if (auto* t = dynamic_cast<TreeBehavior*>(d)) tree = tree ? tree : t;
        else ore = ore ? ore : d;
    }
    ASSERT_TRUE(ore && tree) << "level 1 spawns both";

    for (DestructibleObj* target : {ore, static_cast<DestructibleObj*>(tree)}) {
        StandBefore(*player, *target, 1.0f);
        const int before = ItemsNear(target->transform()->position(), 4);
        int frames = 0;
        while (!Broken(*target) && frames < 600) {
            game.Frames(1);
            ++frames;
        }
        EXPECT_TRUE(Broken(*target)) << target->gameObject()->name();
        game.Frames(120);
        const int passed = target->TotalDropCount + 1 - int(target->dropThreshHolds.size());
        EXPECT_GE(passed, 4) << "one item per hit of the first axe";
        EXPECT_EQ(ItemsNear(target->transform()->position(), 4) - before, passed) << "every drop lies by it";
    }
}

}  // namespace
