#include "game/combat/MonsterPose.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/combat/Monster.h"
#include "game/combat/MonsterPoseSystem.h"
#include "game/data/AnimatorParamater.h"
#include "host/Host.h"

namespace {

constexpr float kPi = 3.14159265f;

host::Quat Turn(float degrees, const host::Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

host::Quat Euler(const host::Vec3& e) { return glm::normalize(host::FromEulerDegrees(e)); }

host::Color Tinted(const host::Color& base, const host::Color& tint, float flash) {
    auto mix = [flash](float c) { return c + (1.0f - c) * flash; };
    return {mix(base.r * tint.r), mix(base.g * tint.g), mix(base.b * tint.b), base.a * tint.a};
}

float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

float Frac(double v) { return static_cast<float>(v - std::floor(v)); }

}  // namespace

float MonsterPose::AttackCurve(float u) {
    // A short follow-through at rest, a long wind-up, then a fast blow that lands as the cycle ends.
    constexpr float kRest = 0.15f, kWound = 0.8f;
    if (u < kRest) return 0.0f;
    if (u < kWound) {
        const float k = (u - kRest) / (kWound - kRest);
        return 1.0f - (1.0f - k) * (1.0f - k);
    }
    const float k = std::min(1.0f, (u - kWound) / (1.0f - kWound));
    return 1.0f - k * k;
}

void MonsterPose::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(animator);
    visitor(skin);
    visitor(pivot);
    visitor(monster);
    for (auto& p : parts) {
        visitor(p.transform);
        visitor(p.renderer);
    }
}

void MonsterPose::OnActivate() { Owner().GetHost().GetSystem<MonsterPoseSystem>().Add(*this); }

void MonsterPose::OnDeactivate() {
    if (auto* s = Owner().GetHost().FindSystem<MonsterPoseSystem>()) s->Remove(*this);
}

void MonsterPose::PoseFrame(double now) {
    host::Animator* a = animator.Get();
    if (!a) return;
    const int32_t state = a->LastTrigger();
    if (a->TriggerCount() != seenTriggers_) {
        seenTriggers_ = a->TriggerCount();
        stateBegan_ = now;
        settled_ = false;
    }
    const Monster* m = monster.Get();
    if (m && m->hits != seenHits_) {
        seenHits_ = m->hits;
        hitAt_ = now;
    }
    if (a != paramsOf_ || a->ParameterChanges() != seenParams_) {
        paramsOf_ = a;
        seenParams_ = a->ParameterChanges();
        flash_ = a->GetBool(AnimatorParamater::Hit) ? 0.6f : 0.0f;
    }
    const float t = a->StateTime();
    const float since = static_cast<float>(now - stateBegan_);
    const bool walking = state == AnimatorParamater::Move;
    const bool attacking = state == AnimatorParamater::Atk;
    const bool dead = state == AnimatorParamater::Die;
    const float flash = flash_;
    const Motion& mo = motion;

    // The walk's phase: a monster sent on at twice its speed strides twice as fast.
    const float pace = m && m->speed > 0 ? m->speed : 1.0f;
    const float stride = t * mo.stride * pace;
    // Attack cycles elapsed: the blows land on the whole numbers, as the attack routine deals them.
    // (Only an attack reads them: the monster's rate is read only then.)
    const double rate = attacking && m && m->monsterIndie.AttackSpeed > 0 ? m->monsterIndie.AttackSpeed : 1.0;
    const double cycles = static_cast<double>(since) * rate;
    const float attackA = attacking ? AttackCurve(Frac(cycles)) : 0.0f;
    const float deathK = dead ? std::clamp(since / std::max(death.seconds, 1e-3f), 0.0f, 1.0f) : 0.0f;
    const float deathE = dead ? host::ApplyEase(death.ease, deathK) : 0.0f;
    // Limbs go slack a little ahead of the body landing.
    const float slack = dead ? Smooth(since / std::max(0.6f * death.seconds, 1e-3f)) : 0.0f;

    // The skin's material is read while the state settles and whenever the monster hands it another
    // (a pose without a monster reads it every frame); in between the tint is the one last read.
    const host::MeshRenderer* skinRenderer = skin.Get();
    host::Color tint = lastTint_;
    if (!settled_ || !m || m->skinChanges != seenSkin_ || skinRenderer != tintOf_) {
        tint = skinRenderer ? skinRenderer->material.color : host::Color{};
        tintOf_ = skinRenderer;
        if (m) seenSkin_ = m->skinChanges;
    }
    // Everything is handed its pose and colour when the state or the colour changes and while a death
    // plays; in between only the parts that move in this state are touched.
    const bool refresh = !settled_ || !(tint == lastTint_) || flash != lastFlash_;
    lastTint_ = tint;
    lastFlash_ = flash;
    settled_ = !dead || deathK >= 1.0f;
    if (refresh || deferred_.madeFor != parts.size()) RememberSwinging();
    // A frame that writes the model now (a refresh, a death) first lets the parts' held-back turns
    // land as they were held, and drops a held pivot, which it overtakes.
    if (refresh || dead) {
        deferred_.pivotPending = false;
        if (deferred_.pending) WritePose();
    }
    // The frame's state, kept for the held-back writes (WritePose) and worked from here.
    SwingState& sw = deferred_.frame;
    sw.motion = &mo;
    sw.walking = walking;
    sw.attacking = attacking;
    sw.stride = stride;
    sw.attackA = attackA;
    sw.cycles = cycles;
    sw.time = t;
    sw.now = now;
    // The pivot: a death is written as it plays; alive, its pose is held and written when the model is
    // next read, and only when it moved. While it moves every frame (walking, attacking, hovering,
    // knocked back) it is not even worked out until then.
    if (auto* p = pivot.Get()) {
        if (dead) {
            deferred_.pivotPending = false;
            deferred_.pivotHeld = false;
            deferred_.pivot = PivotPose::Unset();
            p->SetLocalPosition({0.0f, hover + (death.lift - hover) * deathE, 0.0f});
            p->SetLocalRotation(glm::slerp(host::Quat(1, 0, 0, 0), Euler(death.euler), deathE));
        } else {
            if (p != deferred_.pivotOf) {
                p->SetDeferredPose(this);
                deferred_.pivotOf = p;
                deferred_.pivot = PivotPose::Unset();
                deferred_.pivotHeld = false;
            }
            const float since_hit = static_cast<float>(now - hitAt_);
            const bool moving = hover > 0 || walking || attacking || (since_hit >= 0 && since_hit < mo.knockSeconds);
            if (refresh) {
                const PivotPose pose = AlivePivot(sw);
                deferred_.pivotPending = false;
                deferred_.pivotHeld = false;
                deferred_.pivot = pose;
                WritePivot(*p, pose);
            } else if (moving) {
                deferred_.pivotHeld = true;
                deferred_.pivotPending = true;
                p->PoseChangedBelow();
            } else if (const PivotPose pose = AlivePivot(sw); deferred_.pivotHeld || !(pose == deferred_.pivot)) {
                deferred_.pivotHeld = false;
                deferred_.pivot = pose;
                deferred_.pivotPending = true;
                p->PoseChangedBelow();
            }
        }
    }

    if (!refresh && deferred_.madeFor != SIZE_MAX) {
        // Between refreshes only the swinging parts move: the frame's state is kept and their turns are
        // worked out from it when the model is next looked at (WritePose).
        deferred_.dead = dead;
        if (!dead && (deferred_.kinds & MovingKinds(walking, attacking))) {
            deferred_.pending = true;
            if (auto* p = pivot.Get()) p->PoseChangedBelow();
        }
        return;
    }

    // A refresh hands every part its pose and colour now; what was held back is overtaken.
    deferred_.pending = false;
    const host::Material* skinMat = skinRenderer ? &skinRenderer->material : nullptr;
    for (auto& part : parts) {
        const bool moves = !dead && Moves(part.swing, walking, attacking);
        const bool restChanged = !(part.cachedRest == part.restEuler);
        if (!moves && !refresh && !restChanged) continue;
        if (auto* tr = part.transform.Get()) {
            if (dead) {
                CacheRest(part);
                tr->SetLocalRotation(glm::slerp(part.rest, part.dead, slack));
            } else {
                Place(part, *tr, moves ? SwingTurn(sw, part.swing, part.phase) : host::Vec3(0.0f));
            }
        }
        if (!refresh) continue;
        if (auto* r = part.renderer.Get()) {
            const host::Color c = Tinted(part.color, tint, flash);
            if (!(r->material.color == c)) r->material.color = c;
            if (skinMat && r->material.texture != skinMat->texture) r->material.texture = skinMat->texture;
        }
    }
}

uint8_t MonsterPose::MovingKinds(bool walking, bool attacking) {
    // Asked every frame: the four answers are worked out once, from Moves.
    static constexpr auto kinds = [] {
        std::array<uint8_t, 4> table{};
        for (unsigned k = 0; k < 4; ++k)
            for (Swing s : {Swing::Leg, Swing::Arm, Swing::Wing, Swing::Tail, Swing::Head})
                if (Moves(s, (k & 1) != 0, (k & 2) != 0))
                    table[k] = static_cast<uint8_t>(table[k] | (1u << static_cast<unsigned>(s)));
        return table;
    }();
    return kinds[(walking ? 1u : 0u) | (attacking ? 2u : 0u)];
}

host::Vec3 MonsterPose::SwingTurn(const SwingState& st, Swing swing, float phase) {
    // Only the swinging axis is turned.
    const Motion& mo = *st.motion;
    const float side = phase > 0.5f ? kPi : 0.0f;
    float x = 0, y = 0, z = 0;
    switch (swing) {
        case Swing::Leg:
            if (st.walking) x = mo.legSwing * std::sin(st.stride + side);
            break;
        case Swing::Arm:
            if (st.attacking) {
                float armA = st.attackA;
                if (mo.alternateArms) {
                    const float u = 2.0f * Frac((st.cycles + phase) / 2.0);
                    armA = u < 1.0f ? AttackCurve(u) : 0.0f;
                }
                x = -mo.armRaise * armA;
            } else if (st.walking) {
                x = -mo.armSwing * std::sin(st.stride + side);
            }
            break;
        case Swing::Wing:
            z = (phase > 0.5f ? -1.0f : 1.0f) * mo.flap * std::sin(static_cast<float>(st.now) * mo.flapRate);
            break;
        case Swing::Tail: y = mo.wag * std::sin(st.time * 5.0f); break;
        case Swing::Head:
            if (st.walking) x = mo.nod * std::sin(2.0f * st.stride);
            if (st.attacking) x = mo.nod * (1.5f * st.attackA - 1.0f);
            break;
        case Swing::None: break;
    }
    return {x, y, z};
}

void MonsterPose::CacheRest(Part& part) {
    if (part.cachedRest == part.restEuler) return;
    const host::Vec3& e = part.restEuler;
    part.cachedRest = e;
    part.restYX = Turn(e.y, {0, 1, 0}) * Turn(e.x, {1, 0, 0});
    part.restZ = Turn(e.z, {0, 0, 1});
    part.rest = glm::normalize(part.restYX * part.restZ);
    part.dead = Euler(part.deadEuler);
}

void MonsterPose::Place(Part& part, host::Transform& tr, const host::Vec3& turn) {
    CacheRest(part);
    // A part at rest is handed its cached pose, which the transform takes as unchanged.
    if (turn.x != 0)
        tr.SetLocalRotation(part.restYX * Turn(turn.x, {1, 0, 0}) * part.restZ);
    else if (turn.z != 0)
        tr.SetLocalRotation(part.rest * Turn(turn.z, {0, 0, 1}));
    else if (turn.y != 0)
        tr.SetLocalRotation(Turn(turn.y, {0, 1, 0}) * part.rest);
    else
        tr.SetLocalRotation(part.rest);
}

void MonsterPose::RememberSwinging() {
    deferred_.pending = false;
    deferred_.count = 0;
    deferred_.kinds = 0;
    deferred_.madeFor = parts.size();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].swing == Swing::None) continue;
        if (deferred_.count == Deferred::kMax || i > UINT16_MAX) {
            deferred_.madeFor = SIZE_MAX;  // every part is posed at once, each frame
            break;
        }
        Deferred::Swinging& s = deferred_.swinging[deferred_.count++];
        s.index = static_cast<uint16_t>(i);
        s.swing = parts[i].swing;
        s.phase = parts[i].phase;
        deferred_.kinds |= static_cast<uint8_t>(1u << static_cast<unsigned>(s.swing));
    }
    if (deferred_.madeFor == SIZE_MAX) return;
    for (size_t k = 0; k < deferred_.count; ++k)
        if (auto* tr = parts[deferred_.swinging[k].index].transform.Get()) tr->SetDeferredPose(this);
}

MonsterPose::PivotPose MonsterPose::AlivePivot(const SwingState& sw) const {
    const Motion& mo = *sw.motion;
    float y = hover, z = 0, pitch = mo.lean, roll = 0;
    if (hover > 0) {
        y += mo.bob * std::sin(static_cast<float>(sw.now) * mo.flapRate);
    } else if (sw.walking) {
        y += mo.bob * std::abs(std::cos(sw.stride));
        roll = mo.sway * std::sin(sw.stride);
    } else if (!sw.attacking) {
        pitch *= 0.5f;  // standing in its row, it straightens up a little
    }
    if (sw.attacking) {
        // Leans back into the wind-up, pitches forward on the blow and eases off after it.
        const float after = std::max(0.0f, 1.0f - Frac(sw.cycles) / 0.25f);
        pitch += mo.lunge * (after - 0.4f * sw.attackA);
    }
    const float since_hit = static_cast<float>(sw.now - hitAt_);
    if (since_hit >= 0 && since_hit < mo.knockSeconds) {
        // Pushed back quickly, then back to its place; only the model moves, the hit boxes stay.
        constexpr float kPush = 0.06f;
        const float e = since_hit < kPush ? since_hit / kPush
                                          : 1.0f - Smooth((since_hit - kPush) / (mo.knockSeconds - kPush));
        z -= mo.knockBack * e;
        pitch -= mo.knockTilt * e;
    }
    return {y, z, pitch, roll};
}

void MonsterPose::WritePivot(host::Transform& pivot, const PivotPose& pose) {
    pivot.SetLocalPosition({0.0f, pose.y, pose.z});
    pivot.SetLocalRotation(Turn(pose.pitch, {1, 0, 0}) * Turn(pose.roll, {0, 0, 1}));
}

void MonsterPose::WritePose() {
    const bool pivotDue = deferred_.pivotPending, partsDue = deferred_.pending;
    if (!pivotDue && !partsDue) return;
    // First: the writes below come back here through the transforms.
    deferred_.pivotPending = deferred_.pending = false;
    if (pivotDue && deferred_.pivotHeld) {
        // The frame's pivot, worked out from the state the frame kept (hitAt_ moves only with it).
        deferred_.pivot = AlivePivot(deferred_.frame);
        deferred_.pivotHeld = false;
    }
    if (pivotDue)
        if (auto* p = pivot.Get()) WritePivot(*p, deferred_.pivot);
    const SwingState& sw = deferred_.frame;
    if (!partsDue || deferred_.dead) return;
    for (size_t k = 0; k < deferred_.count; ++k) {
        const Deferred::Swinging& s = deferred_.swinging[k];
        if (!Moves(s.swing, sw.walking, sw.attacking) || s.index >= parts.size()) continue;
        Part& part = parts[s.index];
        if (auto* tr = part.transform.Get()) Place(part, *tr, SwingTurn(sw, s.swing, s.phase));
    }
}
