/*
 * Hands each camera to the ShotFraming on its object, or else sets its field of view from the
 * angle first seen for it.
 */
#include "app/CameraFit.h"

#include "game/scene/ShotFraming.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/SceneObject.h"

float CameraFit::FitFieldOfView(float designed, float aspect) {
    return ShotFraming::FitFieldOfView(designed, aspect, ShotFraming::LandscapeAspect);
}

void CameraFit::Apply(host::Host& host, float aspect) {
    for (host::Camera* c : host.FindObjectsOfType<host::Camera>(true)) {
        if (auto* framing = c->Owner().Get<ShotFraming>()) {
            framing->Apply(aspect);
            continue;
        }
        // try_emplace keeps the first angle, so repeated calls do not widen an already widened
        // one.
        auto [it, added] = designed_.try_emplace(c->InstanceId(), c->fieldOfView);
        c->fieldOfView = FitFieldOfView(it->second, aspect);
    }
}
