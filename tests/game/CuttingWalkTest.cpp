// The woodcutter on level 1's island, as the game ships and as a player plays it: dragged up
// to an ore rock and then to a tree, the axe swings by itself until each breaks, and the items
// they drop fly onto the stack; trees that grow back, cut where it stands, lose no wood into
// the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "PlayedIsland.h"
#include "engine/physics/Collider.h"
#include "game/world/DestructibleObj.h"
#include "game/world/GrowingTree.h"
#include "game/world/TreeBehavior.h"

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
    const std::pair<DestructibleObj*, ItemType> targets[] = {{ore, ore->dropItem->type},
                                                             {tree, ItemType::Wood}};
    for (auto [target, drop] : targets) {
        const std::string name = target->gameObject()->name();
        ASSERT_TRUE(WalkTo(target->transform()->position(), 1.3f)) << "walked up to " << name;
        for (int i = 0; i < 900 && !Broken(*target); ++i) Frames();
        EXPECT_TRUE(Broken(*target)) << name << " broke under the axe";
        Frames(180);  // the last drops land and fly onto the back
        EXPECT_GE(Carried(drop), 4) << name << ": one item per hit of the first axe, on the stack";
    }
}

// Trees that grow back, cut where the character stands: every log they shed, the batches of
// their stages and the wood of their fallen branches, comes to rest on the island or on the
// stack. Logs land fast, branches fall at the trunk's foot and each stage appears over what
// lies there; none may end below the ground, where it would fall for ever out of reach.
TEST_F(CuttingWalk, GrowingTreesCutDownWhereTheCharacterStandsLoseNoWoodIntoTheGround) {
    const auto* fir = engine::Assets::Load<engine::GameObject>("Trees/Fir");
    ASSERT_NE(fir, nullptr);
    struct Case {
        float heading;  // the character faces this way; the tree stands in front
        std::uint64_t seed;
    } cases[] = {{0, 1}, {90, 2}, {180, 3}, {270, 4}, {45, 5}, {225, 6}};
    std::vector<engine::Ref<Item>> wood;
    auto noteNewWood = [&] {
        for (Item* it : engine::FindObjectsOfType<Item>()) {
            if (it->type != ItemType::Wood) continue;
            bool known = false;
            for (const auto& w : wood) known = known || w.get() == it;
            if (!known) wood.emplace_back(it);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Rnd::Seed(c.seed);
        player->transform()->setRotation(Quaternion::Euler(0, c.heading, 0));
        Frames();
        Vector3 at = Feet() + player->transform()->forward() * 1.3f;
        at.y = GroundY(at.x, at.z);
        engine::Ref<GrowingTree> tree =
            engine::Instantiate(*fir, at, Quaternion::identity())->GetComponent<GrowingTree>();
        ASSERT_TRUE(tree);
        wood.clear();
        noteNewWood();
        const size_t before = wood.size();
        for (int i = 0; i < 60 * 40 && tree; ++i) {
            Frames();
            noteNewWood();
        }
        EXPECT_FALSE(tree) << "the axe felled it";
        for (int i = 0; i < 180; ++i) {
            Frames();  // the last logs land
            noteNewWood();
        }
        EXPECT_GE(wood.size() - before, 9u) << "three stages of three logs, and the branches";
        for (const auto& w : wood) {
            ASSERT_TRUE(w) << "no wood is destroyed on the way";
            bool inStack = false;
            for (const auto& s : inventory->items) inStack = inStack || s.get() == w.get();
            if (inStack) continue;
            const Vector3 p = w->transform()->position();
            EXPECT_GT(p.y, GroundY(p.x, p.z))
                << "a log at (" << p.x << ", " << p.z << ") is below the ground";
        }
    }
}

}  // namespace
