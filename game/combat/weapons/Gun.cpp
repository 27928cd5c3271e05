#include "game/combat/weapons/Gun.h"

#include "game/combat/Effect.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/BattlefieldPointer.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/AnimatorParamater.h"
#include "game/data/EffectType.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/Physics.h"
#include "host/SceneObject.h"

Gun::Gun(const Gun& other)
    : Weapon(other),
      animator_gun(other.animator_gun),
      fxShotPoint(other.fxShotPoint),
      fxCartouche(other.fxCartouche) {}

void Gun::OnUpdate() {
    if (BattlefieldPointer::Pressed()) {
        isAtk = true;
        FollowPointer();
        // One firing routine per press: one still waiting out an earlier press's interval would
        // otherwise fire alongside the new one.
        StopRoutine(firing);
        firing = StartRoutine(IAttack());
    }
    if (BattlefieldPointer::Released()) {
        isAtk = false;
        pathHit = nullptr;
        Idle();
    }
}

void Gun::Idle() {
    if (fxCartouche) fxCartouche->Stop();
    if (fxShotPoint) fxShotPoint->Stop();
    if (animator_gun) animator_gun->SetBool(AnimatorParamater::Shot, false);
}

host::Routine Gun::IAttack() {
    const float interval = Interval();
    if (animator_gun) {
        animator_gun->SetBool(AnimatorParamater::Shot, true);
        animator_gun->speed = 1.0f / interval;
    }
    if (fxCartouche) fxCartouche->Play();
    // Pressing again never beats the weapon's own rate: a re-press within an interval of the last shot
    // fires when that interval is over.
    const double wait = lastShot + interval - host::Time::Now();
    if (wait > 0) co_await host::WaitForSeconds{static_cast<float>(wait)};
    while (isAtk) {
        if (fxShotPoint) fxShotPoint->Play();
        lastShot = host::Time::Now();
        Attack();  // may put this gun away (power spent), which ends this routine at the wait
        co_await host::WaitForSeconds{interval};
    }
}

void Gun::Attack() {
    host::Ray ray;
    if (!PointerRay(ray)) return;
    const int monsterHits = host::Physics::Raycast(ray, RayLength, MonsterMask, m_Results);
    const int groundHits = host::Physics::Raycast(ray, RayLength, GroundMask, m_ground);
    const bool hit = monsterHits > 0 && m_Results[0].collider;
    WeaponController::RaiseShot(WeaponIndi.Type, hit);
    if (hit) {
        pathHit = m_Results[0].collider->Owner().Get<PathHit>();
        pointHit = m_Results[0].point;
        Weapon::Attack();
        return;
    }
    pathHit = nullptr;
    if (groundHits == 0) return;
    ObjectPool* pool = Pool();
    if (!pool) return;
    pool->InstantiateEffect(EffectType::HitGround, m_ground[0].point);
}
