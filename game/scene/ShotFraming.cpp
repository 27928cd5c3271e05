/*
 * Picks a pose and vertical angle for the screen's aspect and writes them to the camera object.
 */
#include "game/scene/ShotFraming.h"

#include <algorithm>
#include <cmath>

#include "host/Camera.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

float ShotFraming::FitFieldOfView(float designed, float aspect, float designAspect) {
    // Written as a negation so that NaN is caught along with zero and negative aspects.
    if (!(aspect > 0) || aspect >= designAspect) return designed;
    // Half the designed width at distance 1. For 60 degrees at 16:9 it is about 1.03, which on a
    // square screen needs about 91.5 degrees.
    const float halfWidth = std::tan(glm::radians(designed) * 0.5f) * designAspect;
    const float fitted = glm::degrees(2.0f * std::atan(halfWidth / aspect));
    // The cap never narrows a shot designed wider than MaxFieldOfView.
    return std::min(fitted, std::max(designed, MaxFieldOfView));
}

ShotPose ShotFraming::For(float aspect) const {
    if (!(aspect > 0)) return landscape;
    if (!portrait) {
        ShotPose p = landscape;
        p.FieldOfView = FitFieldOfView(landscape.FieldOfView, aspect, LandscapeAspect);
        return p;
    }
    if (aspect >= LandscapeAspect) return landscape;
    if (aspect <= PortraitAspect) {
        ShotPose p = *portrait;
        p.FieldOfView = FitFieldOfView(portrait->FieldOfView, aspect, PortraitAspect);
        return p;
    }
    // 0 at portrait, 1 at landscape. A 4:3 screen gives 0.75. The early returns above keep it
    // between them.
    const float t = (std::log(aspect) - std::log(PortraitAspect)) / (std::log(LandscapeAspect) - std::log(PortraitAspect));
    ShotPose p;
    p.Position = glm::mix(portrait->Position, landscape.Position, t);
    // Each angle glides on its own, so the camera turns the way the designer reads the two poses.
    p.Euler = glm::mix(portrait->Euler, landscape.Euler, t);
    p.FieldOfView = glm::mix(portrait->FieldOfView, landscape.FieldOfView, t);
    return p;
}

void ShotFraming::Apply(float aspect) {
    const ShotPose p = For(aspect);
    host::Transform& t = GetTransform();
    t.SetLocalPosition(p.Position);
    t.SetLocalEulerDegrees(p.Euler);
    if (auto* cam = Owner().Get<host::Camera>()) cam->fieldOfView = p.FieldOfView;
}
