// Keeps a wandering figure (BotRandomMoveController) out of trouble on the island: while the
// game plays it turns the figure away from the shore, the zones, trees, rocks, the ship's site
// and the player before it walks into them, now and then picks a new way at random, and keeps
// its feet on the ground. When the play ends it sends the figure a step ahead, where the
// controller stops it and turns it round. It also dresses the figure in its entry's colour.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Rigidbody;
}  // namespace engine
class BotRandomMoveController;
class Character;

class BotWander : public MB {
public:
    static void Register();  // its fields, for content

    static constexpr int kGroundMask = 1 << 10;
    // What a figure keeps clear of: scenery and zones (layer 0), the player (9), trees and ores
    // (11).
    static constexpr int kObstacleMask = (1 << 0) | (1 << 9) | (1 << 11);
    static constexpr int kHeadings = 12;  // ways tried when the way ahead is blocked

    float lookAhead = 2.2f;         // world units ahead that must be clear
    float probeRadius = 0.7f;       // of the clear space looked for there
    float minGroundHeight = 0.35f;  // lower ground is shore
    float turnRate = 8;             // smoothing factor of turns, per second
    Vector2 retarget{3, 7};         // seconds between turns taken at random
    float stopStep = 0.6f;          // how far ahead the figure stops when the play ends
    std::vector<engine::Ref<engine::MeshRenderer>> shirt;  // drawn in the entry's colour

    void Start() override;
    void Update() override;

    // Whether a figure at pos may walk that way (a flat unit direction).
    bool Clear(Vector3 pos, Vector3 dir) const;

private:
    void Steer();
    void KeepOnGround();
    void StopAhead();
    void Dress();
    Vector3 PickHeading(Vector3 pos) const;

    engine::Ref<BotRandomMoveController> ctrl;
    engine::Ref<Character> character;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> spot;
    Vector3 heading;
    float timer = 0;
    bool played = false;
    bool dressed = false;
    Color dressedCol;
};
