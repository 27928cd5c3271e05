/*
 * Builds a JSON snapshot of the frame number, the time, the monsters' screen points and the
 * buttons' rectangles. Both containers are created empty before any lookup, so their keys are
 * present even when there is no main camera, controller or button set. Monsters are filtered,
 * projected and sorted by world x before they are written.
 */
#include "game/runner/ScenePoints.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/flow/GameController.h"
#include "game/scene/SceneButtons.h"
#include "host/Camera.h"

host::Vec3 MonsterAimPoint(const Monster& monster) {
    for (const auto& box : monster.pathhits)
        if (const PathHit* hit = box.Get(); hit && hit->collider) return hit->collider->WorldBounds().Center();
    return monster.GetTransform().Position() + host::Vec3(0.0f, 1.0f, 0.0f);
}

host::JsonValue ScenePoints(host::Host& host) {
    host::JsonValue out{{"frame", host.FrameCount()}, {"time", host.Time()}};
    out["monsters"] = host::JsonValue::array();
    out["buttons"] = host::JsonValue::object();

    const host::Camera* cam = host::Camera::Main();
    auto* gc = GameController::Instance().Get();
    if (cam && gc) {
        // The gate is on the low-x side of the field: the nearest monster is the one to stop first.
        std::vector<std::pair<float, host::Vec3>> seen;
        for (const auto& ref : gc->monsters) {
            const Monster* m = ref.Get();
            // A cleared reference, a dying monster or one whose object is inactive is no target,
            // so it gets no point.
            if (!m || m->die || !m->Owner().ActiveInHierarchy()) continue;
            const host::Vec3 p = cam->WorldToScreenPoint(MonsterAimPoint(*m));
            // World x is kept beside the screen point because the sort needs field distance.
            // Monsters at x 7, -2 and 3 are listed as -2, 3, 7.
            if (p.z > 0) seen.emplace_back(m->GetTransform().Position().x, p);
        }
        std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, p] : seen) out["monsters"].push_back({{"x", p.x}, {"y", p.y}});
    }
    if (const auto* buttons = host.FindObjectOfType<SceneButtons>(true))
        for (const std::string& name : buttons->Names())
            if (const auto r = buttons->PixelRect(name))
                out["buttons"][name] = {{"x", r->x}, {"y", r->y}, {"w", r->width}, {"h", r->height}};
    return out;
}
