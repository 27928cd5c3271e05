#pragma once
// A camera. It looks along its object's forward axis (+z) with +y up. Screen points are in pixels
// with (0, 0) at the bottom-left corner and (Screen::Width(), Screen::Height()) at the top-right;
// viewport points are the same as fractions of the screen. A third component, where there is one,
// is the distance along the camera's forward axis.
//
// The main camera is the first camera (in creation order) that is live in the scene and whose object
// carries the tag "MainCamera"; switching camera objects on and off therefore switches the shot.
#include <cstddef>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Ray.h"

namespace host {

class Camera final : public Component {
    HOST_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the height of the view, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    Camera() = default;
    Camera(const Camera& other);

    static Camera* Main();

    // Width over height of the screen (1 for an empty screen).
    float Aspect() const;

    // Starts on the near plane.
    Ray ScreenPointToRay(const Vec2& pixels) const;
    Ray ScreenPointToRay(const Vec3& pixels) const { return ScreenPointToRay(Vec2(pixels)); }
    Ray ViewportPointToRay(const Vec2& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToViewportPoint(const Vec3& pixels) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // z is the distance in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& pixels) const { return ViewportToWorldPoint(ScreenToViewportPoint(pixels)); }

    // For the renderer: world to camera, and camera to clip space (left-handed, depth -1..1).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    Vec3 ToLocal(const Vec3& world) const;
    Vec3 FromLocal(const Vec3& local) const;
    // Half the view's width and height at unit distance (perspective) or in world units (orthographic).
    Vec2 HalfExtents() const;
};

}  // namespace host
