#include "app/CameraFit.h"

#include <cmath>

#include "host/Camera.h"
#include "host/Host.h"

namespace {
constexpr float kDesignAspect = 16.0f / 9.0f;
}

float CameraFit::FitFieldOfView(float designed, float aspect) {
    if (!(aspect > 0) || aspect >= kDesignAspect) return designed;
    const float halfH = std::atan(std::tan(glm::radians(designed) * 0.5f) * kDesignAspect);
    const float fitted = glm::degrees(2.0f * std::atan(std::tan(halfH) / aspect));
    return std::min(fitted, 100.0f);
}

void CameraFit::Apply(host::Host& host, float aspect) {
    for (host::Camera* c : host.FindObjectsOfType<host::Camera>(true)) {
        auto [it, added] = designed_.try_emplace(c->InstanceId(), c->fieldOfView);
        c->fieldOfView = FitFieldOfView(it->second, aspect);
    }
}
