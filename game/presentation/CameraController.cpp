#include "game/presentation/CameraController.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/base/EventManager.h"
#include "game/ship/Ship.h"
#include "toolkit/M.h"
#include "toolkit/Rnd.h"

void CameraController::Start() {
    // The flag is static and outlives a scene reload; a move cut off by one would otherwise block
    // later moves.
    IsZoom = false;
    if (followTf) offset = tf()->position() - followTf->position();
    deltaOffset = Vector3::zero();
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnShipStabilizedOnWater.AddListener(this, [this](Ship* ship) { EndCameraMovement(ship); });
    hub->OnPlayerBoardShip.AddListener(this, [this] { playerOnboard = true; });
}

void CameraController::LateUpdate() {
    if (!followTf) return;
    // The drawn pose: an interpolated character would otherwise judder against the rig.
    deltaOffset = followTf->drawnPosition() + offset;
    if (!isSmooth)
        tf()->setPosition(deltaOffset);
    else
        tf()->setPosition(Vector3::MoveTowards(tf()->position(), deltaOffset, DT() * smoothSpeed));
}

void CameraController::EndCameraMovement(Ship* ship) { StartRoutine(EndMovement(ship)); }

engine::Routine CameraController::EndMovement(engine::Ref<Ship> ship) {
    co_await engine::Seconds{0.8f};
    // Cleared only after the wait, so the rig follows the player for another 0.8 seconds. If it
    // stayed set, LateUpdate would overwrite the glide each frame.
    followTf = nullptr;
    while (!playerOnboard && ship) {
        Vector3 goal = ship->transform()->position() + Vector3{0, 0, -2} + offset;
        Vector3 d = goal - tf()->position();
        d.y = 0;  // the rig keeps its height
        // Each frame closes a share of the remaining gap: at DT 0.02 a tenth, so 10 units become
        // 9, then 8.1.
        tf()->setPosition(tf()->position() + d * (DT() * 5));
        co_await engine::NextFrame{};
    }
}

void CameraController::Shake() { Shake(shakeDuration, shakeMagnitude); }

void CameraController::Shake(float duration, float magnitude) {
    StartRoutine(ShakeRoutine(duration, magnitude));
}

engine::Routine CameraController::ShakeRoutine(float duration, float magnitude) {
    float t = 0;
    while (t < duration) {
        if (engine::Camera* cam = engine::Camera::main()) {
            Vector3 local{Rnd::Val1() * magnitude, Rnd::Val1() * magnitude, 0};
            cam->transform()->setLocalPosition(tf()->TransformDirection(local));
        }
        co_await engine::NextFrame{};
        t += DT();
    }
    if (engine::Camera* cam = engine::Camera::main())
        cam->transform()->setLocalPosition(Vector3::zero());
}

void CameraController::Zoom(Vector3 pos) {
    // With the defaults, a target 25 units away takes 2.5 seconds.
    float duration = Vector3::Distance(tf()->position(), pos) / zoomMagnitude * zoomDuration;
    Zoom(pos, duration);
}

void CameraController::Zoom(Vector3 pos, float duration) {
    StartRoutine(ZoomRoutine(pos, duration));
}

engine::Routine CameraController::ZoomRoutine(Vector3 pos, float duration) {
    // A move requested while another runs is dropped, not queued.
    if (IsZoom) co_return;
    IsZoom = true;
    Vector3 start = tf()->position();
    float t = 0;
    while (t < duration) {
        tf()->setPosition(start + (pos - start) * M::Clamp01(t / duration));
        co_await engine::NextFrame{};
        t += DT();
    }
    // The loop stops short of the full share, so the exact end is set here; a duration of 0 jumps
    // straight to it.
    tf()->setPosition(pos);
    IsZoom = false;
}

void CameraController::Register() {
    engine::TypeRegistry::Register<CameraController>("CameraController")
        .Field("followTf", &CameraController::followTf)
        .Field("isSmooth", &CameraController::isSmooth)
        .Field("smoothSpeed", &CameraController::smoothSpeed)
        .Field("shakeDuration", &CameraController::shakeDuration)
        .Field("shakeMagnitude", &CameraController::shakeMagnitude)
        .Field("zoomDuration", &CameraController::zoomDuration)
        .Field("zoomMagnitude", &CameraController::zoomMagnitude);
}
