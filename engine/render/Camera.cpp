#include "engine/render/Camera.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/EnabledList.h"

namespace engine {

bool Camera::CheckFields(FieldProblem& problem) const {
    if (farClipPlane > nearClipPlane) return true;
    problem = {"farClipPlane", "the far clip plane must lie beyond the near clip plane (" +
                                   nlohmann::json(nearClipPlane).dump() + "), got " +
                                   nlohmann::json(farClipPlane).dump()};
    return false;
}

// The list holds raw pointers, so a camera destroyed while still enabled must leave it here.
Camera::~Camera() { EnabledList<Camera>::Remove(this); }
void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }

const std::vector<Camera*>& Camera::enabledCameras() { return EnabledList<Camera>::items(); }

Camera* Camera::main() {
    for (Camera* c : EnabledList<Camera>::items())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
    int h = pixelHeight();
    // A height of 0 gives a square aspect instead of a division by zero.
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Drawn poses: a camera carried by an interpolating body moves as evenly as the body.
    return Matrix4x4::View(transform()->drawnPosition(), transform()->drawnRotation());
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = viewProjectionMatrix() * Vector4{world, 1};
    float w = clip.w;  // the distance along the forward axis
    // A point level with the camera has w 0. The tiny divisor avoids dividing by zero, while the
    // returned z stays 0.
    if (w == 0) w = 1e-20f;
    // Maps -1..1 to 0..1: x / w of 0.5 becomes 0.75. Behind the camera w is negative and flips x
    // and y, so callers must check z before using them.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, clip.w};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // Half the view's height at distance z is z * tanHalf: with 60 degrees and z 10 that is about
    // 5.77, so vp.y 1 gives 5.77 and vp.y 0.5 gives 0. The width is that times the aspect.
    float x = (vp.x * 2 - 1) * vp.z * tanHalf * aspect();
    float y = (vp.y * 2 - 1) * vp.z * tanHalf;
    const Transform* t = transform();
    Quaternion q = t->rotation();
    // Local +z is forward here, unlike in GL view space. The object's scale is left out, so it
    // can't stretch the distances.
    return t->position() + q * Vector3{x, y, vp.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float w = float(pixelWidth()), h = float(pixelHeight());
    return ViewportToWorldPoint({w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z});
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    Vector3 nearPoint = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    // The direction runs from the camera to the point on the near plane, so nearClipPlane must not
    // be 0: the two points would coincide.
    return Ray(nearPoint, nearPoint - transform()->position());
}

void Camera::Register() {
    TypeRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags",
                                                 {{"Skybox", CameraClearFlags::Skybox},
                                                  {"SolidColor", CameraClearFlags::SolidColor},
                                                  {"Depth", CameraClearFlags::Depth},
                                                  {"Nothing", CameraClearFlags::Nothing}});
    TypeRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
