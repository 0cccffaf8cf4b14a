// A perspective camera. The renderer draws every enabled camera in order of depth; the one
// tagged "MainCamera" is Camera::main(). Conversions use Screen's size, so they work headless.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class CameraClearFlags {
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4
};  // Skybox: the background colour

class Camera : public Component {
public:
    ~Camera() override;
    static void Register();                                  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;  // the far clip beyond the near clip
    void OnEnable() override;
    void OnDisable() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;       // lower draws first
    int cullingMask = -1;  // layers drawn (bit per layer)

    int pixelWidth() const;  // the screen's size in pixels
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;     // GL clip space
    Matrix4x4 worldToCameraMatrix() const;  // GL view space (looking down -z)
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Pixels from the bottom-left corner; z is the distance in front of the camera (along
    // its forward axis), negative behind it.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;  // screen.z: distance in front
    Ray ScreenPointToRay(Vector3 screen) const;        // from the near plane through the pixel
    // Viewport coordinates: 0..1 from the bottom-left corner, z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    static Camera* main();  // the first enabled camera tagged "MainCamera", or null
    static const std::vector<Camera*>& enabledCameras();  // in the order they were enabled
};

}  // namespace engine
