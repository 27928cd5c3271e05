#include "game/combat/weapons/FlamegGun.h"

#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/BattlefieldPointer.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/AnimatorParamater.h"
#include "host/Collider.h"
#include "host/Host.h"

FlamegGun::FlamegGun(const FlamegGun& other)
    : Weapon(other),
      animator_gun(other.animator_gun),
      fxShotPoint(other.fxShotPoint),
      fxCartouche(other.fxCartouche),
      colliderfake(other.colliderfake),
      sfxFiring(other.sfxFiring) {}

void FlamegGun::SetFlame(bool on) {
    if (colliderfake) colliderfake->SetActive(on);
}

// Equipped means ready, not firing: the flame waits for the first press.
void FlamegGun::OnActivate() { SetFlame(false); }

void FlamegGun::OnUpdate() {
    if (BattlefieldPointer::Pressed()) {
        isAtk = true;
        FollowPointer();
        StopRoutine(firing);  // one firing routine per press
        firing = StartRoutine(IAttack());
    }
    if (BattlefieldPointer::Released()) {
        isAtk = false;
        pathHit = nullptr;
        // Off at once: a flame left burning after the release would strike and spend power until
        // the routine next woke.
        SetFlame(false);
        Idle();
    }
}

void FlamegGun::Idle() {
    if (fxCartouche) fxCartouche->Stop();
    if (fxShotPoint) fxShotPoint->Stop();
    if (sfxFiring) sfxFiring->Stop();
    if (animator_gun) animator_gun->SetBool(AnimatorParamater::Shot, false);
}

host::Routine FlamegGun::IAttack() {
    const float interval = Interval();
    if (animator_gun) {
        animator_gun->SetBool(AnimatorParamater::Shot, true);
        animator_gun->speed = 1.0f / interval;
    }
    if (fxCartouche) fxCartouche->Play();
    if (sfxFiring) sfxFiring->Play();
    const double wait = lastPulse + interval - host::Time::Now();
    if (wait > 0) co_await host::WaitForSeconds{static_cast<float>(wait)};
    while (isAtk) {
        if (fxShotPoint) fxShotPoint->Play();
        lastPulse = host::Time::Now();
        SetFlame(true);
        co_await host::WaitForSeconds{interval};
        // Off and at once on again (next turn of the loop): the host reports the contacts of the
        // hit boxes still inside afresh, so each is struck once per interval.
        SetFlame(false);
    }
}

void FlamegGun::OnContactBegin(host::Collider& other) {
    if (!other.Owner().CompareTag("Monster")) return;
    pathHit = other.Owner().Get<PathHit>();
    pointHit = other.Owner().GetTransform().Position();
    WeaponController::RaiseShot(WeaponIndi.Type, true);
    Attack();
}
