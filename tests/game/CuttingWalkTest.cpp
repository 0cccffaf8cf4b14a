// The woodcutter on level 1's island, as the game ships and as a player plays it: dragged up
// to an ore rock and then to a tree, the axe swings by itself until each breaks, and the items
// they drop fly onto the stack.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "game/world/DestructibleObj.h"
#include "game/world/TreeBehavior.h"
#include "PlayedIsland.h"

namespace {

class CuttingWalk : public gametest::PlayedIsland {
protected:
    bool Broken(const DestructibleObj& d) const {
        return !d.WholePart->gameObject()->GetComponent<engine::Collider>()->enabled();
    }
    // Drags like a floating joystick towards `where` until the character is within `reach`
    // of it (the drag re-aims every frame), then lets go. False when it never got there.
    bool WalkTo(Vector3 where, float reach) {
        const float ax = 270, ay = 300;  // the press point; the finger is 100 px from it
        Down(ax, ay);
        Frames();
        for (int i = 0; i < 600; ++i) {
            Vector3 to = where - Feet();
            to.y = 0;
            if (to.magnitude() <= reach) {
                Up(ax, ay);
                Frames();
                return true;
            }
            to = to.normalized();
            Move(ax + to.x * 100, ay + to.z * 100);  // screen up is world +z under this camera
            Frames();
        }
        Up(ax, ay);
        Frames();
        return false;
    }
    int Carried(ItemType type) const {
        int n = 0;
        for (const auto& it : inventory->items)
            if (it && it->type == type) ++n;
        return n;
    }
};

TEST_F(CuttingWalk, AnOreAndATreeBreakUnderTheSwingingAxeAndTheirItemsEndOnTheStack) {
    DestructibleObj* ore = nullptr;
    TreeBehavior* tree = nullptr;
    const Vector3 start = Feet();
    float oreDist = 1e9f, treeDist = 1e9f;
    for (DestructibleObj* d : engine::FindObjectsOfType<DestructibleObj>()) {
        const float dist = (d->transform()->position() - start).magnitude();
        auto* t = dynamic_cast<TreeBehavior*>(d);
        if (t && dist < treeDist) tree = t, treeDist = dist;
        if (!t && dist < oreDist) ore = d, oreDist = dist;
    }
    ASSERT_TRUE(ore && tree) << "level 1 spawns both";
    // Checked after each: the walk from one to the other may cross the build zone, which takes
    // the stone into the ship.
    const std::pair<DestructibleObj*, ItemType> targets[] = {{ore, ore->dropItem->type}, {tree, ItemType::Wood}};
    for (auto [target, drop] : targets) {
        const std::string name = target->gameObject()->name();
        ASSERT_TRUE(WalkTo(target->transform()->position(), 1.3f)) << "walked up to " << name;
        for (int i = 0; i < 900 && !Broken(*target); ++i) Frames();
        EXPECT_TRUE(Broken(*target)) << name << " broke under the axe";
        Frames(180);  // the last drops land and fly onto the back
        EXPECT_GE(Carried(drop), 4) << name << ": one item per hit of the first axe, on the stack";
    }
}

}  // namespace
