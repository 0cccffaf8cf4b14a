#include "game/leftovers/BotWander.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/Character.h"
#include "game/base/PlayVariables.h"
#include "game/leftovers/BotRandomMoveController.h"
#include "toolkit/M.h"
#include "toolkit/Rnd.h"

using engine::Physics;

namespace {

constexpr float kProbeHeight = 1;  // the probe sphere's centre above the ground
constexpr float kRayHeight = 5;    // ground rays start this far above the point

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.magnitude() > 1e-5f ? v.normalized() : Vector3::forward();
}

Vector3 Heading(float degrees) {
    float r = degrees * M::DegRad;
    return {std::sin(r), 0, std::cos(r)};
}

bool Avoided(const engine::Collider* c) {
    if (!c->isTrigger()) return true;
    // Of the triggers only the zones: a figure on a pad would stand in the player's way.
    const std::string& tag = c->tag();
    return tag == "Sell" || tag == "Shop" || tag == "Build";
}

}  // namespace

void BotWander::Start() {
    ctrl = GetComponent<BotRandomMoveController>();
    character = GetComponent<Character>();
    rb = GetComponent<engine::Rigidbody>();
    heading = Flat(tf()->forward());
    timer = Rnd::Rng(retarget.x, retarget.y);
}

bool BotWander::Clear(Vector3 pos, Vector3 dir) const {
    Vector3 ahead = pos + dir * lookAhead;
    engine::RaycastHit hit;
    if (!Physics::Raycast(ahead + Vector3::up() * kRayHeight, Vector3::down(), hit, 2 * kRayHeight,
                          kGroundMask, engine::QueryTriggerInteraction::Ignore) ||
        hit.point.y < minGroundHeight)
        return false;
    for (engine::Collider* c :
         Physics::OverlapSphere(hit.point + Vector3::up() * kProbeHeight, probeRadius,
                                kObstacleMask, engine::QueryTriggerInteraction::Collide))
        if (Avoided(c)) return false;
    return true;
}

Vector3 BotWander::PickHeading(Vector3 pos) const {
    const float start = Rnd::Ang();
    for (int k = 0; k < kHeadings; ++k) {
        Vector3 dir = Heading(start + 360.0f * float(k) / kHeadings);
        if (Clear(pos, dir)) return dir;
    }
    return -heading;  // boxed in: back the way it came
}

void BotWander::Steer() {
    const Vector3 pos = tf()->position();
    timer -= DT();
    if (timer <= 0 || !Clear(pos, heading)) {
        heading = PickHeading(pos);
        timer = Rnd::Rng(retarget.x, retarget.y);
    }
    Quaternion goal = Quaternion::LookRotation(heading);
    tf()->setRotation(Quaternion::Slerp(tf()->rotation(), goal, M::Clamp01(DT() * turnRate)));
}

void BotWander::KeepOnGround() {
    Vector3 pos = tf()->position();
    engine::RaycastHit hit;
    if (!Physics::Raycast(pos + Vector3::up() * kRayHeight, Vector3::down(), hit, 2 * kRayHeight,
                          kGroundMask, engine::QueryTriggerInteraction::Ignore))
        return;
    // The controller freezes the height, so the hills are followed here.
    if (std::fabs(hit.point.y - pos.y) < 0.01f) return;
    pos.y = hit.point.y;
    if (rb)
        rb->setPosition(pos);
    else
        tf()->setPosition(pos);
}

void BotWander::StopAhead() {
    if (!ctrl) return;
    if (!spot)
        spot = engine::GameObject::Create(gameObject()->name() + " Stop", gameObject()->scene());
    Vector3 pos = tf()->position();
    spot->transform()->setPosition(pos + Flat(tf()->forward()) * stopStep);
    ctrl->target = spot->transform();
    ctrl->type = true;
}

void BotWander::Dress() {
    if (!character || (dressed && character->data.col == dressedCol)) return;
    dressed = true;
    dressedCol = character->data.col;
    if (dressedCol.a <= 0) return;  // no colour drawn: the template's own
    for (const auto& r : shirt)
        if (r) r->material()->setColor(dressedCol);
}

void BotWander::Update() {
    Dress();
    switch (PlayVariables::State) {
        case GameState::Playing:
            played = true;
            Steer();
            KeepOnGround();
            break;
        case GameState::GameOver:
        case GameState::LevelCompleted:
            // Once, as the play ends; the controller walks it there and turns it round.
            if (played) StopAhead();
            played = false;
            KeepOnGround();
            break;
        default:
            // Paused or in the settings: stand still instead of sliding off on the last velocity.
            if (rb) rb->setVelocity(Vector3::zero());
            break;
    }
}

void BotWander::Register() {
    engine::TypeRegistry::Register<BotWander>("BotWander")
        .Field("lookAhead", &BotWander::lookAhead)
        .Field("probeRadius", &BotWander::probeRadius)
        .Field("minGroundHeight", &BotWander::minGroundHeight)
        .Field("turnRate", &BotWander::turnRate)
        .Field("retarget", &BotWander::retarget)
        .Field("stopStep", &BotWander::stopStep)
        .Field("shirt", &BotWander::shirt);
}
