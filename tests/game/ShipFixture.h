// Small ships and launch sites built in code for the ship tests, inside a booted game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ship/Ship.h"
#include "tests/game/GameTestKit.h"

namespace shipfixture {

using engine::GameObject;

// A booted game over the plain test scene, one frame in, for the ship tests to build in.
class ShipGameTest : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
    }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::unique_ptr<gametest::Game> game_;
};

inline GameObject* Node(const std::string& name, engine::Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(local);
    return go;
}

// A ship root with its rigid body and hull box; parts go under it.
inline Ship* ShipRoot(Vector3 at, Vector3 hullSize = {4, 1, 2}, Vector3 hullCenter = {0, 0.5f, 0}) {
    GameObject* root = Node("Ship", nullptr, at);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->setSize(hullSize);
    box->setCenter(hullCenter);
    return root->AddComponent<Ship>();
}

// A group of parts under a section, one part per local position.
inline void Group(engine::Transform* section, const std::string& name,
                  const std::vector<Vector3>& parts, const std::string& partPrefix) {
    GameObject* g = Node(name, section);
    for (size_t i = 0; i < parts.size(); ++i)
        Node(partPrefix + std::to_string(i), g->transform(), parts[i]);
}

// A ship of `filler` + 10 parts: one group of each naming rule, plus a group that is skipped.
//   Keel_HAVIRGA   by height:          K1 (y 1), K2 (y 2), K0 (y 3)
//   Deck_jijig_zuils from its middle:  D1 (|x| 1), D2 (2), D0 (3)
//   Wake_Particle  skipped
//   Rails          by x, stable:       R1 (x -2), R2 (0), R3 (0), R0 (2)
//   Filler         by x:               F0, F1, ...
inline Ship* NamedGroupsShip(int filler) {
    Ship* ship = ShipRoot({0, 5, 0});
    engine::Transform* model = Node("Model", ship->transform())->transform();
    Group(model, "Keel_HAVIRGA", {{0, 3, 0}, {0, 1, 0}, {0, 2, 0}}, "K");
    Group(model, "Deck_jijig_zuils", {{3, 0, 0}, {-1, 0, 0}, {2, 0, 0}}, "D");
    Group(model, "Wake_Particle", {{0, 0, 0}}, "P");
    Group(model, "Rails", {{2, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "R");
    std::vector<Vector3> fill;
    for (int i = 0; i < filler; ++i) fill.push_back({float(i) * 0.1f, 0, 0});
    if (filler > 0) Group(model, "Filler", fill, "F");
    return ship;
}

}  // namespace shipfixture
