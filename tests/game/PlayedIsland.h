// The shipped "Main" scene on level 1's island, booted headless and started with a tap: the
// character as content builds it, pointer events for the next frame, items dropped from their
// templates, and the hub's events counted per frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiSystem.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Item.h"
#include "game/base/Player.h"
#include "game/player/Inventory.h"
#include "game/player/ItemPicker.h"
#include "game/player/PlayerHoleIoController.h"
#include "game/ship/Ship.h"
#include "toolkit/M.h"
#include "toolkit/Rnd.h"

namespace gametest {

class PlayedIsland : public QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        Rnd::Seed(16);
        game_ = std::make_unique<Game>(dir_.path());
        ASSERT_TRUE(game_->Load());
        game_->Frames(2);
        game_->Tap();
        ASSERT_EQ(GameController::State, GameState::Playing);
        player = A::Player();
        ASSERT_NE(player, nullptr);
        controller = player->gameObject()->GetComponent<PlayerHoleIoController>();
        inventory = player->gameObject()->GetComponent<Inventory>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(inventory, nullptr);
        body = player->gameObject()->GetComponent<engine::Rigidbody>();
        anim = player->gameObject()->GetComponentInChildren<engine::Animator>();
        ASSERT_NE(anim, nullptr);
        EventManager* hub = Singleton<EventManager>::Instance();
        hub->OnInventoryFull.AddListener(
            [this] { heard.push_back("full " + std::to_string(frame)); });
        hub->OnInventroyNotFull.AddListener(
            [this] { heard.push_back("not full " + std::to_string(frame)); });
    }
    void TearDown() override {
        game_.reset();
        QuietLog::TearDown();
    }

    // Frames, counted so that events can say in which frame they came.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            game_->Frames(1);
        }
    }
    void Down(float x, float y) { game_->input().Enqueue(engine::InputEvent::Down({x, y})); }
    void Move(float x, float y) { game_->input().Enqueue(engine::InputEvent::Move({x, y})); }
    void Up(float x, float y) { game_->input().Enqueue(engine::InputEvent::Up({x, y})); }
    void KeyDown(engine::KeyCode k) { game_->input().Enqueue(engine::InputEvent::KeyPress(k)); }
    void KeyUp(engine::KeyCode k) { game_->input().Enqueue(engine::InputEvent::KeyRelease(k)); }

    Vector3 Feet() const { return player->transform()->position(); }
    bool Walking() const { return anim->GetBool("Walking"); }
    Ship* TheShip() const { return engine::FindObjectOfType<Ship>(); }

    // The ground's height under (x, z).
    static float GroundY(float x, float z) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast({x, 20, z}, Vector3::down(), hit, 40, 1024))
            << x << ", " << z;
        return hit.point.y;
    }
    // A copy of an item template at a world position.
    static Item* Drop(const std::string& kind, Vector3 at) {
        const auto* prefab = engine::Assets::Load<engine::GameObject>("Items/" + kind);
        EXPECT_NE(prefab, nullptr) << kind;
        engine::GameObject* copy = engine::Instantiate(*prefab, at, Quaternion::identity());
        return copy->GetComponent<Item>();
    }
    // Items dropped far from the character until every one has landed, then laid side by side
    // within its reach in one go: the next frame's pickup sees them all, in creation order.
    std::vector<Item*> LandThenBring(const std::vector<std::string>& kinds) {
        std::vector<Item*> items;
        const Vector3 away = Feet() + Vector3{0, 0, 6};
        for (size_t i = 0; i < kinds.size(); ++i)
            items.push_back(Drop(kinds[i], away + Vector3{float(i) * 0.9f - 2, 1.5f, 0}));
        for (int i = 0; i < 300; ++i) {
            bool all = true;
            for (Item* it : items) all = all && it->touchedGround;
            if (all) break;
            Frames();
        }
        // A ring of radial spokes 1.3 from the feet: clear of the character and of each other,
        // well inside the reach of 2.
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(items[i]->touchedGround) << kinds[i] << " " << i << " never landed";
            const float a = 2 * M::PI * float(i) / float(items.size());
            const float x = Feet().x + 1.3f * std::cos(a), z = Feet().z + 1.3f * std::sin(a);
            auto* rb = items[i]->GetComponent<engine::Rigidbody>();
            rb->setVelocity(Vector3::zero());
            rb->setAngularVelocity(Vector3::zero());
            rb->setPosition({x, GroundY(x, z) + 0.2f, z});
            rb->setRotation(Quaternion::Euler(0, -a * 180 / M::PI, 0));
        }
        return items;
    }

    std::vector<std::string> HeardIn(int f) const {
        std::vector<std::string> out;
        const std::string tail = " " + std::to_string(f);
        for (const auto& h : heard)
            if (h.size() > tail.size() && h.compare(h.size() - tail.size(), tail.size(), tail) == 0)
                out.push_back(h.substr(0, h.size() - tail.size()));
        return out;
    }

    TempDir dir_;
    std::unique_ptr<Game> game_;
    Player* player = nullptr;
    PlayerHoleIoController* controller = nullptr;
    Inventory* inventory = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* anim = nullptr;
    int frame = 0;
    std::vector<std::string> heard;  // "full 12", "not full 13"
};

}  // namespace gametest
