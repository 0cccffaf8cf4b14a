#include "game/player/PlayerHoleIoController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/enums/Layers.h"
#include "game/ship/Ship.h"
#include "toolkit/Ang.h"
#include "toolkit/M.h"
#include "toolkit/Rnd.h"
#include "toolkit/V3.h"

using engine::RigidbodyConstraints;

void PlayerHoleIoController::Awake() {
    EventManager* hub = Singleton<EventManager>::Instance();
    // This snap bypasses Update's playing check, so the character is put on a new island's ground
    // even before play begins.
    hub->OnIslandSpawn.AddListener(this, [this](IslandData*) { FollowGround(); });
    hub->OnStatsCalculated.AddListener(this, [this] { speed = A::GS()->PLAYER_Speed; });
}

void PlayerHoleIoController::Start() {
    engine::Rigidbody* body = rb();
    body->setUseGravity(false);
    // Height comes from the ground snap alone; the body only slides and never tips over.
    body->setConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
    anim = go()->GetComponentInChildren<engine::Animator>();
    if (anim) anim->SetFloat("Random", Rnd::Rng(0.0f, 1.0f));
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnBuildFinished.AddListener(this, [this](Ship* ship) { OnBuildFinished(ship); });
    hub->OnShipStabilizedOnWater.AddListener(this, [this](Ship* ship) { GoToShipAndBoard(ship); });
    speed = A::GS()->PLAYER_Speed;
}

void PlayerHoleIoController::Update() {
    dragging = false;
    if (!IsPlaying() || !controllable) return;
    FollowGround();
    if (IsDown()) mp = MP();
    if (IsClick()) {
        dragging = true;
        keySteering = false;
        const Vector3 pointer = MP();
        if (V3::Dis(pointer, mp) >= kSamePointer) {
            if (V3::Dis(pointer, mp) > radius) mp = V3::Move(pointer, mp, radius);
            SteerTowards(mp, pointer, 1);
        } else {
            Stop();
        }
    } else if (const Vector2 keys = KeyDirection(); keys.magnitude() > kKeySteerDeadZone) {
        keySteering = true;
        SteerTowards(Vector3::zero(), {keys.x, keys.y, 0}, std::min(1.0f, keys.magnitude()));
    } else if (keySteering) {
        keySteering = false;
        Stop();
    }
    if (IsUp()) Stop();
}

Vector2 PlayerHoleIoController::KeyDirection() {
    using engine::Input;
    using engine::KeyCode;
    auto held = [](KeyCode a, KeyCode b) {
        return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f;
    };
    Vector2 d{held(KeyCode::RightArrow, KeyCode::D) - held(KeyCode::LeftArrow, KeyCode::A),
              held(KeyCode::UpArrow, KeyCode::W) - held(KeyCode::DownArrow, KeyCode::S)};
    if (d.magnitude() > 0) return d.normalized();
    return Input::leftStick();
}

void PlayerHoleIoController::SteerTowards(Vector3 from, Vector3 to, float share) {
    engine::Rigidbody* body = rb();
    SetWalking(true);
    const float heading = Ang::LookForward(from, to, true);
    tf()->setRotation(Quaternion::Euler(0, heading, 0));
    Vector3 velocity = tf()->forward() * (speed * share);
    velocity.y = body->velocity().y - kFallSpeed;
    body->setVelocity(velocity);
}

void PlayerHoleIoController::Stop() {
    SetWalking(false);
    rb()->setVelocity(Vector3::zero());
}

void PlayerHoleIoController::FollowGround() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(tf()->position() + Vector3::up() * kGroundRayLift, Vector3::down(),
                                 hit, kGroundRayLength, Layers::GroundMask))
        tf()->setPosition(hit.point);
}

void PlayerHoleIoController::OnBuildFinished(Ship* ship) {
    // With its collider off, the character is not blocked by the ship or anything else on the way
    // to the seat.
    if (auto* own = go()->GetComponent<engine::Collider>()) own->setEnabled(false);
    controllable = false;
    StartRoutine(DriftToShipCor(engine::Ref<Ship>(ship)));
}

void PlayerHoleIoController::GoToShipAndBoard(Ship* ship) {
    StartRoutine(BoardCor(engine::Ref<Ship>(ship)));
}

engine::Routine PlayerHoleIoController::DriftToShipCor(engine::Ref<Ship> ship) {
    SetWalking(true);
    for (float t = 0; t < kDriftSeconds; t += DT()) {
        if (!ship) break;
        const Vector3 direction = SeatPosition(*ship) - tf()->position();
        rb()->setVelocity(direction.normalized() * speed * kDriftSpeedShare);
        TurnTowards(direction);
        co_await engine::NextFrame{};
    }
    SetWalking(false);
    rb()->setVelocity(Vector3::zero());
}

engine::Routine PlayerHoleIoController::BoardCor(engine::Ref<Ship> ship) {
    engine::Rigidbody* body = rb();
    // Approach at full speed until the seat is within jumping distance.
    while (ship && V3::Dis(SeatPosition(*ship), body->position()) > JumpDistance) {
        SetWalking(true);
        const Vector3 direction = SeatPosition(*ship) - tf()->position();
        body->setVelocity(direction.normalized() * speed);
        TurnTowards(direction);
        co_await engine::NextFrame{};
    }
    if (!ship) co_return;

    // Take off: from now on code moves the character, and it rides with the ship.
    body->setIsKinematic(true);
    tf()->SetParent(ship->transform(), true);
    engine::Audio::Play(kJumpSound);
    const Vector3 start = body->position();
    for (float t = 0; t < jumpTime; t += DT()) {
        if (!ship) co_return;
        const float u = M::Clamp01(t / jumpTime);
        // The seat is read every frame, so the arc follows a ship that is still moving.
        const Vector3 seat = SeatPosition(*ship);
        tf()->setPosition(start + (seat - start) * u +
                          Vector3::up() * (jumpHeight * std::sin(M::PI * u)));
        co_await engine::NextFrame{};
    }

    SetWalking(false);
    Singleton<EventManager>::Instance()->OnPlayerBoardShip.Invoke();
    for (float t = 0; t < kSailTurnSeconds; t += DT()) {
        TurnTowards(Vector3::right());
        co_await engine::NextFrame{};
    }
}

void PlayerHoleIoController::SetWalking(bool on) {
    if (anim) anim->SetBool("Walking", on);
}

void PlayerHoleIoController::TurnTowards(Vector3 direction) {
    const Vector3 flat{direction.x, 0, direction.z};
    const Vector3 forward = V3::Lerp(tf()->forward(), flat, M::Clamp01(DT() * kTurnRate));
    // Exactly opposite directions meet at zero halfway: keep the old heading for that frame.
    if (forward.sqrMagnitude() > 1e-8f) tf()->setForward(forward);
}

Vector3 PlayerHoleIoController::SeatPosition(const Ship& ship) {
    return ship.playerSeat ? ship.playerSeat->position() : ship.transform()->position();
}

void PlayerHoleIoController::Register() {
    // Start replaces a speed set in content with the tuning value; the other four fields keep
    // theirs.
    engine::TypeRegistry::Register<PlayerHoleIoController>("PlayerHoleIoController")
        .Field("speed", &PlayerHoleIoController::speed)
        .Field("radius", &PlayerHoleIoController::radius)
        .Field("JumpDistance", &PlayerHoleIoController::JumpDistance)
        .Field("jumpTime", &PlayerHoleIoController::jumpTime)
        .Field("jumpHeight", &PlayerHoleIoController::jumpHeight);
}
