/*
 * Converts points and rays between world, viewport and screen, and builds the renderer's matrices.
 * The conversions pass through a local frame made of position and rotation alone, so the object's
 * own scale does not stretch the view, and HalfExtents supplies the view's size for both kinds of
 * projection. Live cameras are kept in a list per host, which Main searches by tag.
 */
#include "host/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/Host.h"
#include "host/Screen.h"
#include "host/SceneObject.h"

namespace host {

namespace {
// The live cameras of a host, in creation order.
class CameraList final : public System {
public:
    explicit CameraList(Host& host) : System(host) {}
    std::vector<Camera*> cameras;
};

// At least one pixel, so that dividing by the screen size cannot divide by zero.
float ScreenW() { return static_cast<float>(std::max<int32_t>(1, Screen::Width())); }
float ScreenH() { return static_cast<float>(std::max<int32_t>(1, Screen::Height())); }
}  // namespace

Camera::Camera(const Camera& other)
    : Component(other),
      orthographic(other.orthographic),
      fieldOfView(other.fieldOfView),
      orthographicSize(other.orthographicSize),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor) {}

Camera* Camera::Main() {
    Host* h = Host::CurrentOrNull();
    if (!h) return nullptr;
    auto* list = h->FindSystem<CameraList>();
    if (!list) return nullptr;
    // The tag is compared on each call, so retagging an object can change the main camera without
    // switching any camera off or on.
    for (Camera* c : list->cameras)
        if (c->Owner().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnSceneEnable() {
    auto& list = Owner().GetHost().GetSystem<CameraList>().cameras;
    // Inserted by instance id instead of appended, so a camera switched off and on again returns
    // to its old place and Main's choice does not depend on the order of switching.
    auto at = std::upper_bound(list.begin(), list.end(), this,
                               [](const Camera* a, const Camera* b) { return a->InstanceId() < b->InstanceId(); });
    list.insert(at, this);
}

void Camera::OnSceneDisable() {
    if (auto* list = Owner().GetHost().FindSystem<CameraList>()) std::erase(list->cameras, this);
}

float Camera::Aspect() const {
    if (Screen::Width() <= 0 || Screen::Height() <= 0) return 1.0f;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vec2 Camera::HalfExtents() const {
    // A 60 degree view reaches tan(30 degrees), about 0.577, above and below the axis at distance
    // 1; on a 16:9 screen that makes about 1.026 to either side.
    const float halfH = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfH * Aspect(), halfH};
}

Vec3 Camera::ToLocal(const Vec3& world) const {
    const Transform& t = GetTransform();
    return glm::inverse(t.Rotation()) * (world - t.Position());
}

Vec3 Camera::FromLocal(const Vec3& local) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
    // Maps 0..1 to -1..1 with the view's centre at 0: a viewport x of 0.75 becomes 0.5, halfway to
    // the right edge.
    const Vec2 ndc = v * 2.0f - 1.0f;
    const Vec2 half = HalfExtents();
    const Transform& t = GetTransform();
    if (orthographic) {
        const Vec3 origin = FromLocal(Vec3(ndc.x * half.x, ndc.y * half.y, nearClipPlane));
        return {origin, t.Forward()};
    }
    const Vec3 local(ndc.x * half.x, ndc.y * half.y, 1.0f);
    // The local point has depth 1, so multiplying it by the near distance puts the origin on the
    // near plane. Normalizing it first would break that away from the centre.
    return {FromLocal(local * nearClipPlane), glm::normalize(t.Rotation() * local)};
}

Ray Camera::ScreenPointToRay(const Vec2& pixels) const {
    return ViewportPointToRay(Vec2(pixels.x / ScreenW(), pixels.y / ScreenH()));
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 local = ToLocal(world);
    const Vec2 half = HalfExtents();
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(local.x / half.x, local.y / half.y);
    } else {
        // A point in the camera's own plane has no projection; keep it finite.
        const float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        ndc = Vec2(local.x / (z * half.x), local.y / (z * half.y));
    }
    // The depth is the true one, not the adjusted divisor. A negative z means the point is behind
    // the camera, where a perspective view mirrors x and y, so callers need to check it.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToViewportPoint(const Vec3& p) const { return {p.x / ScreenW(), p.y / ScreenH(), p.z}; }

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const { return {v.x * ScreenW(), v.y * ScreenH(), v.z}; }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Vec2 ndc = Vec2(v) * 2.0f - 1.0f;
    const Vec2 half = HalfExtents();
    if (orthographic) return FromLocal(Vec3(ndc.x * half.x, ndc.y * half.y, v.z));
    // A perspective view widens with depth, hence the factor v.z. At depth 0 every viewport point
    // lands on the camera's position.
    return FromLocal(Vec3(ndc.x * half.x * v.z, ndc.y * half.y * v.z, v.z));
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    return glm::inverse(glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()));
}

Mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const Vec2 half = HalfExtents();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

}  // namespace host
