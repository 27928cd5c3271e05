#include "game/combat/MonsterPose.h"

#include <algorithm>
#include <cmath>

#include "game/data/AnimatorParamater.h"

namespace {

constexpr float kPi = 3.14159265f;

host::Quat Turn(float degrees, const host::Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

host::Color Tinted(const host::Color& base, const host::Color& tint, float flash) {
    auto mix = [flash](float c) { return c + (1.0f - c) * flash; };
    return {mix(base.r * tint.r), mix(base.g * tint.g), mix(base.b * tint.b), base.a * tint.a};
}

}  // namespace

void MonsterPose::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(animator);
    visitor(skin);
    visitor(pivot);
    for (auto& p : parts) {
        visitor(p.transform);
        visitor(p.renderer);
    }
}

void MonsterPose::OnLateUpdate() {
    host::Animator* a = animator.Get();
    if (!a) return;
    const int32_t state = a->LastTrigger();
    const float t = a->StateTime();
    const bool walking = state == AnimatorParamater::Move;
    const bool attacking = state == AnimatorParamater::Atk;
    const bool dead = state == AnimatorParamater::Die;
    const float flash = a->GetBool(AnimatorParamater::Hit) ? 0.6f : 0.0f;

    if (auto* p = pivot.Get()) {
        if (dead) {
            const float k = std::clamp(t / 0.4f, 0.0f, 1.0f);
            p->SetLocalPosition({0.0f, hover * (1.0f - k), 0.0f});
            p->SetLocalRotation(Turn(-80.0f * k, {1, 0, 0}));
        } else {
            const float bob = hover > 0 ? 0.15f * std::sin(t * 6.0f) : 0.0f;
            p->SetLocalPosition({0.0f, hover + bob, 0.0f});
            p->SetLocalRotation(host::Quat(1, 0, 0, 0));
        }
    }

    const host::Material* skinMat = skin ? &skin->material : nullptr;
    const host::Color tint = skinMat ? skinMat->color : host::Color{};
    for (auto& part : parts) {
        if (auto* tr = part.transform.Get()) {
            const float side = part.phase > 0.5f ? kPi : 0.0f;
            if (!(part.cachedRest == part.restEuler)) {
                const host::Vec3& e = part.restEuler;
                part.cachedRest = e;
                part.restYX = Turn(e.y, {0, 1, 0}) * Turn(e.x, {1, 0, 0});
                part.restZ = Turn(e.z, {0, 0, 1});
                part.rest = glm::normalize(part.restYX * part.restZ);
            }
            // Only the swinging axis is turned; a part at rest is handed its cached pose, which the
            // transform takes as unchanged.
            float x = 0, y = 0, z = 0;
            switch (part.swing) {
                case Swing::Leg:
                    if (walking) x = 30.0f * std::sin(t * 8.0f + side);
                    break;
                case Swing::Arm:
                    if (attacking)
                        x = -80.0f * (0.5f - 0.5f * std::cos(2.0f * kPi * t));
                    else if (walking)
                        x = -20.0f * std::sin(t * 8.0f + side);
                    break;
                case Swing::Wing:
                    if (!dead) z = (part.phase > 0.5f ? -1.0f : 1.0f) * 35.0f * std::sin(t * 14.0f);
                    break;
                case Swing::Tail:
                    if (!dead) y = 20.0f * std::sin(t * 5.0f);
                    break;
                case Swing::None:
                    break;
            }
            if (x != 0)
                tr->SetLocalRotation(part.restYX * Turn(x, {1, 0, 0}) * part.restZ);
            else if (z != 0)
                tr->SetLocalRotation(part.rest * Turn(z, {0, 0, 1}));
            else if (y != 0)
                tr->SetLocalRotation(Turn(y, {0, 1, 0}) * part.rest);
            else
                tr->SetLocalRotation(part.rest);
        }
        if (auto* r = part.renderer.Get()) {
            const host::Color c = Tinted(part.color, tint, flash);
            if (!(r->material.color == c)) r->material.color = c;
            if (skinMat && r->material.texture != skinMat->texture) r->material.texture = skinMat->texture;
        }
    }
}
