/*
 * Shows short-lived texts at world points, using a fixed pool of labels. ShowText claims the next
 * slot and records point, time and colour in live_, which runs parallel to labels. OnLateUpdate
 * derives position, scale and alpha from those records until the time is up.
 */
#include "ui/DamageNumbers.h"

#include <algorithm>

#include "host/Camera.h"
#include "host/Host.h"
#include "host/SceneObject.h"

namespace {
host::Ref<DamageNumbers> current;
}

DamageNumbers* DamageNumbers::Current() { return current.Get(); }

void DamageNumbers::OnWake() { current = this; }

void DamageNumbers::ShowDamage(const host::Vec3& world, int32_t damage, bool killed) {
    ShowText(world, std::to_string(damage), killed ? KillColor : Color);
}

void DamageNumbers::ShowText(const host::Vec3& world, const std::string& text, const host::Color& color) {
    if (labels.empty()) return;
    live_.resize(labels.size());
    // With more texts than labels, the slot reached next is overwritten even if its text is still
    // showing.
    const size_t i = next_++ % labels.size();
    host::TextLabel* label = labels[i].Get();
    if (!label) return;
    label->text = text;
    label->color = color;
    live_[i] = {world, host::Time::Now(), color, true};
    label->Owner().SetActive(true);
    OnLateUpdate();  // in place before it is first drawn
}

void DamageNumbers::OnLateUpdate() {
    const host::Camera* cam = host::Camera::Main();
    const double now = host::Time::Now();
    for (size_t i = 0; i < live_.size() && i < labels.size(); ++i) {
        Live& l = live_[i];
        host::TextLabel* label = labels[i].Get();
        if (!l.on || !label) continue;
        // A Life of 0 or less counts as already over, which also avoids the division.
        const float t = Life > 0 ? static_cast<float>(now - l.start) / Life : 1.0f;
        if (t >= 1.0f || !cam) {
            l.on = false;
            label->Owner().SetActive(false);
            continue;
        }
        const host::Vec3 at = cam->WorldToScreenPoint(l.world + host::Vec3(0.0f, Rise * t, 0.0f));
        if (at.z <= 0) {  // behind the camera
            // The entry stays on while hidden, so it reappears if the point comes back in front of
            // the camera in time.
            label->Owner().SetActive(false);
            continue;
        }
        label->Owner().SetActive(true);
        // Under a screen-space canvas, world units are pixels.
        label->GetTransform().SetPosition({at.x, at.y, 0.0f});
        // With Pop at 0.4 the scale is 1.4 at t = 0, 1.2 at t = 0.125 and 1 from t = 0.25 on.
        const float pop = 1.0f + Pop * std::max(0.0f, 1.0f - 4.0f * t);
        label->GetTransform().SetLocalScale(host::Vec3(pop, pop, 1.0f));
        host::Color c = l.color;
        // Full strength up to t = 0.6, then a linear fade: half the alpha at t = 0.8.
        c.a *= t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        label->color = c;
    }
}

void DamageNumbers::OnDeactivate() {
    // A screen hidden mid-flight shows no stale numbers when it comes back.
    for (size_t i = 0; i < live_.size() && i < labels.size(); ++i) {
        live_[i].on = false;
        if (auto* l = labels[i].Get()) l->Owner().SetActive(false);
    }
}
