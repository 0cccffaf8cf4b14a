// The shipped character as the scene builds it: what it carries for the other components, and
// the animator states the movement and the axe drive.
#include <gtest/gtest.h>

#include "PlayedIsland.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ship/ShipBuilder.h"

namespace {

using gametest::PlayedIsland;

class CharacterTemplate : public PlayedIsland {
protected:
    // Frames until layer 1 is back in "Ready", with the states passed through in order.
    std::vector<std::string> Swing(int& frames) {
        std::vector<std::string> seen{anim->GetCurrentStateName(1)};
        anim->SetTrigger("Attack");
        for (frames = 0; frames < 120; ++frames) {
            Frames();
            if (anim->GetCurrentStateName(1) != seen.back())
                seen.push_back(anim->GetCurrentStateName(1));
            if (seen.size() > 1 && seen.back() == "Ready") break;
        }
        return seen;
    }
};

TEST_F(CharacterTemplate, CarriesTheStackThePickerAndASocketForTheAxe) {
    engine::GameObject* go = player->gameObject();
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_NE(go->GetComponent<ItemPicker>(), nullptr);
    EXPECT_NE(go->GetComponent<ShipBuilder>(), nullptr);
    auto* capsule = go->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FALSE(capsule->isTrigger()) << "the zones' triggers need a solid body to report";
    EXPECT_EQ(A::FOsOT<Inventory>().size(), 1u) << "the picker finds the one stack";
    EXPECT_NE(go->transform()->Find("Model/ArmR/HandSocket"), nullptr);
    // Height is held by the frozen y position, not by gravity and ground contact. The frozen
    // rotation keeps collisions from tipping the body over.
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(int(body->constraints()), int(engine::RigidbodyConstraints::FreezePositionY |
                                            engine::RigidbodyConstraints::FreezeRotation));
}

TEST_F(CharacterTemplate, WalkingSwitchesTheWalkCycleOnAndOff) {
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    const float random = anim->GetFloat("Random");
    // The value is random, so only its range can be checked.
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 1);
    Down(270, 300);
    Frames();
    // A drag of 200 px from the press point. The press alone gives no direction to walk in.
    Move(270, 500);
    Frames(2);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Walk");
    Up(270, 500);
    Frames(2);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
}

TEST_F(CharacterTemplate, TheAttackTriggerRunsTheSwingAtTheAttackSpeed) {
    int normal = 0, fast = 0;
    EXPECT_EQ(Swing(normal), (std::vector<std::string>{"Ready", "AttackStart", "Attacking",
                                                       "AttackEnd", "Ready"}));
    anim->SetFloat("AttackSpeed", 2);
    EXPECT_EQ(Swing(fast), (std::vector<std::string>{"Ready", "AttackStart", "Attacking",
                                                     "AttackEnd", "Ready"}));
    EXPECT_NEAR(float(fast), float(normal) / 2, 2)
        << normal << " frames at speed 1, " << fast << " at 2";
}

}  // namespace
