/*
 * Turns the main camera into the pose to draw from, once per Update call. CameraPose::Of copies
 * the camera's settings, and View and Projection make matrices of a pose. Update compares the
 * camera with current_: a new one starts a blend from the pose last shown or cuts, and the same
 * one is followed. from_, elapsed_ and blending_ carry a running blend from call to call.
 */
#include "app/CameraBlend.h"

#include <algorithm>
#include <cmath>

#include "host/SceneObject.h"
#include "host/Transform.h"

CameraPose CameraPose::Of(const host::Camera& c) {
    CameraPose p;
    p.position = c.GetTransform().Position();
    p.rotation = c.GetTransform().Rotation();
    p.fieldOfView = c.fieldOfView;
    p.orthographicSize = c.orthographicSize;
    p.orthographic = c.orthographic;
    p.nearPlane = c.nearClipPlane;
    p.farPlane = c.farClipPlane;
    p.background = c.backgroundColor;
    return p;
}

host::Mat4 CameraPose::View() const {
    return glm::inverse(glm::translate(host::Mat4(1.0f), position) * glm::mat4_cast(rotation));
}

host::Mat4 CameraPose::Projection(float aspect) const {
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                               orthographicSize, nearPlane, farPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

float CameraBlend::TurnDegrees(const host::Quat& a, const host::Quat& b) {
    // q and -q are the same rotation, hence abs; rounding can lift the dot product above 1, where
    // acos gives NaN. A 90 degree turn has d = 0.707, whose acos is 45 degrees, doubled to 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

const CameraPose& CameraBlend::Update(const host::Camera* main, float dt, float blendSeconds, float maxTurnDegrees) {
    if (!main) return pose_;
    const CameraPose target = CameraPose::Of(*main);
    if (current_.Get() != main) {
        const bool first = !hasPose_;
        current_.Reset(const_cast<host::Camera*>(main));
        if (!first && blendSeconds > 0 && TurnDegrees(pose_.rotation, target.rotation) <= maxTurnDegrees) {
            // pose_ may itself be partway through a blend, so a second switch still starts from
            // the view last shown.
            from_ = pose_;
            elapsed_ = 0;
            blending_ = true;
        } else {
            blending_ = false;
        }
    }
    hasPose_ = true;
    if (!blending_) {
        pose_ = target;
        return pose_;
    }
    elapsed_ += std::max(0.0f, dt);
    const float u = std::clamp(elapsed_ / blendSeconds, 0.0f, 1.0f);
    // Smoothstep: u = 0.25 gives 0.156, so the glide starts and ends slowly.
    const float s = u * u * (3.0f - 2.0f * u);
    // The projection kind and clip planes are not mixed below; they switch at once.
    pose_ = target;
    pose_.position = glm::mix(from_.position, target.position, s);
    pose_.rotation = glm::slerp(from_.rotation, target.rotation, s);
    pose_.fieldOfView = glm::mix(from_.fieldOfView, target.fieldOfView, s);
    pose_.orthographicSize = glm::mix(from_.orthographicSize, target.orthographicSize, s);
    auto mixc = [s](float a, float b) { return a + (b - a) * s; };
    pose_.background = {mixc(from_.background.r, target.background.r), mixc(from_.background.g, target.background.g),
                        mixc(from_.background.b, target.background.b), 1.0f};
    if (u >= 1.0f) blending_ = false;
    return pose_;
}
