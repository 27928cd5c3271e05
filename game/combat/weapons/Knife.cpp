/*
 * Turns a held drag into slash marks and strikes. A press opens a stroke, then each physics step
 * casts the pointer ray once, stretches or splits the current mark on the hit plane, and uses the
 * same ray to look for a monster. Presses and releases are picked up from both the frame update
 * and the physics step, with a frame stamp so that each is handled once.
 */
#include "game/combat/weapons/Knife.h"

#include <cmath>

#include "game/combat/Effect.h"
#include "game/combat/Monster.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/BattlefieldPointer.h"
#include "game/combat/weapons/SlashTrail.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/EffectType.h"
#include "game/data/EnumText.h"
#include "game/flow/GameEvents.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "host/SceneObject.h"

// A copy starts with the default frame stamp, travel, last point, ray and hit buffers; only the
// members listed here are carried over.
Knife::Knife(const Knife& other)
    : Weapon(other),
      deltx(other.deltx),
      mouseDirection(other.mouseDirection),
      trail(other.trail),
      swipeEvery(other.swipeEvery),
      start(other.start),
      end(other.end),
      lastMouseCoordinate(other.lastMouseCoordinate),
      monsterhit(other.monsterhit),
      ef(other.ef),
      hasStart(other.hasStart) {}

void Knife::OnUpdate() { HandlePointer(); }

void Knife::HandlePointer() {
    const int64_t frame = host::Time::Frame();
    // Without this stamp, a second callback in the press frame would restart the stroke and place
    // another mark.
    if (pressFrame == frame) return;
    if (BattlefieldPointer::Pressed()) {
        pressFrame = frame;
        host::Ray pressRay;
        hasStart = false;
        if (PointerRay(pressRay) && host::Physics::Raycast(pressRay, RayLength, PlaneHitMask, m_Results) > 0) {
            start = m_Results[0].point;
            hasStart = true;
        }
        isAtk = true;
        travel = 0.0f;
        hasLastPoint = false;
        if (auto* t = trail.Get()) {
            t->BeginStroke();
            if (hasStart) t->AddPoint(start);
        }
        if (hasStart) InstantiateEf();
    }
    if (BattlefieldPointer::Released()) {
        pressFrame = frame;
        isAtk = false;
        pathHit = nullptr;
    }
}

void Knife::OnPhysicsStep() {
    HandlePointer();
    Weapon::OnPhysicsStep();
    if (!Owner().ActiveInHierarchy()) return;  // a handler reached from the step put the knife away
    if (BattlefieldPointer::Held()) {
        CreateSlashKnife();
        HitMonster();
    }
}

void Knife::InstantiateEf() {
    // Cleared first, so an early return below leaves no mark instead of the previous segment's.
    ef = nullptr;
    ObjectPool* pool = Pool();
    if (!pool) return;
    Effect* effect = pool->InstantiateEffect(EffectType::Vetchem, start);
    if (!effect) return;
    ef = effect;
    // Zero length along the forward axis until CreateSlashKnife stretches it.
    effect->GetTransform().SetLocalScale(host::Vec3(1.0f, 1.0f, 0.0f));
}

void Knife::CreateSlashKnife() {
    // The ray and its validity are kept as members because HitMonster, called next, casts the same
    // ray. A miss of the hit plane below does not stop that strike.
    rayValid = PointerRay(ray);
    if (!rayValid) return;
    if (host::Physics::Raycast(ray, RayLength, PlaneHitMask, m_Results) == 0) return;  // keep the trail as it is
    end = m_Results[0].point;
    if (auto* t = trail.Get()) t->AddPoint(end);
    CountSwipe(end);
    if (!hasStart) {
        start = end;
        hasStart = true;
        InstantiateEf();
    }
    // A mark that has run out its life is back in its pool, not destroyed: it is gone all the same.
    if (ef && !ef->Owner().ActiveInHierarchy()) ef = nullptr;
    // The scale that makes the mark reach from start to end: with deltx at 2.46, a segment of 1.23
    // units gives 0.5.
    const float ratio = glm::distance(start, end) / deltx;
    if (ef) {
        host::Transform& t = ef->GetTransform();
        t.SetLocalScale(host::Vec3(1.0f, 1.0f, ratio));
        const host::Vec3 along = end - start;
        // A direction needs two distinct points; below about a millionth of a unit the mark keeps
        // its former rotation.
        if (glm::dot(along, along) > 1e-12f) t.LookAt(end);
    }
    const ::MouseDirection d = GetDirection();
    if (d == mouseDirection) return;
    mouseDirection = d;
    // At the default deltx, a finished segment longer than about 0.74 units passes 1 and a shorter
    // one 0.
    if (ef) ef->DestroyNow(ratio > 0.3f ? 1.0f : 0.0f);
    // Must come before InstantiateEf, which places the new mark at start, so the segments join at
    // the turn.
    start = end;
    InstantiateEf();
}

void Knife::CountSwipe(const host::Vec3& at) {
    if (hasLastPoint) travel += glm::distance(lastPoint, at);
    lastPoint = at;
    hasLastPoint = true;
    // Distance past the threshold is dropped, not carried over: with swipeEvery at 4, steps of 1.5
    // raise the event on the third, at 4.5, and counting restarts from 0.
    if (swipeEvery <= 0.0f || travel < swipeEvery) return;
    travel = 0.0f;
    if (GameEvents::Listening()) GameEvents::Raise("swipe", {{"weapon", std::string(EnumName(WeaponIndi.Type))}});
}

::MouseDirection Knife::GetDirection() {
    const host::Vec2 m = BattlefieldPointer::Position();
    const host::Vec3 last = lastMouseCoordinate;
    lastMouseCoordinate = host::Vec3(BattlefieldPointer::Position(), 0.0f);
    const float dx = m.x - last.x;
    const float dy = m.y - last.y;
    // The larger part of the movement decides: 3 across and -2 up gives Right. A tie is judged by
    // the vertical part.
    if (std::fabs(dx) > std::fabs(dy)) return dx > 0 ? ::MouseDirection::Right : ::MouseDirection::Left;
    return dy > 0 ? ::MouseDirection::Up : ::MouseDirection::Down;
}

void Knife::HitMonster() {
    if (!rayValid) return;
    const int hits = host::Physics::Raycast(ray, RayLength, MonsterMask, m_Monster);
    if (hits == 0 || !m_Monster[0].collider) {
        // Leaving every hit box forgets the monster, so coming back to it strikes again.
        monsterhit = nullptr;
        return;
    }
    auto* box = m_Monster[0].collider->Owner().Get<PathHit>();
    if (!box) {
        host::Log::Error("Knife: a hit box on the Monster layer has no PathHit: " + m_Monster[0].collider->Name());
        return;
    }
    // Compares monsters, not boxes, so sliding from one hit box to another of the same monster is
    // still one crossing.
    if (box->monster == monsterhit) return;
    pathHit = box;
    monsterhit = box->monster;
    pointHit = m_Monster[0].point;
    // Each strike is a shot on the timeline, so the slash is heard with every monster it meets.
    WeaponController::RaiseShot(WeaponIndi.Type, true);
    Attack();
}

void Knife::VisitReferences(host::ReferenceVisitor& v) {
    Weapon::VisitReferences(v);
    v(monsterhit);
    v(ef);
    v(trail);
}
