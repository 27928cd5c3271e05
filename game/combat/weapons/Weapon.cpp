/*
 * Equipping copies a stat row into the weapon and switches its object on; from then on isAtk
 * decides whether a physics step does anything. While it is set, each step casts the pointer ray
 * to move the model and to look for a pick-up. An attack hands the stored hit box its damage and
 * then charges the weapon bar. The camera, bar and pool lookups can fail, and the methods here
 * skip the dependent work when they do.
 */
#include "game/combat/weapons/Weapon.h"

#include "core/singleton/Singleton.h"
#include "game/combat/BonusItem.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/flow/GameManager.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Physics.h"
#include "host/SceneObject.h"
#include "game/combat/weapons/BattlefieldPointer.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "ui/WeaponGroup.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

// The hit buffers belong to each weapon object, so a clone starts with its own empty ones.
Weapon::Weapon(const Weapon& other)
    : host::Behaviour(other),
      WeaponIndi(other.WeaponIndi),
      tran_weapon(other.tran_weapon),
      pathHit(other.pathHit),
      pointHit(other.pointHit),
      isAtk(other.isAtk) {}

void Weapon::SetInfor(const ::WeaponIndi& _weaponindi, host::Transform* pointstart) {
    Owner().SetActive(true);
    WeaponIndi = _weaponindi;
    // With no start point the model stays where it last stood.
    if (pointstart && tran_weapon) tran_weapon->SetPosition(pointstart->Position());
}

void Weapon::Off() {
    // Clearing the flag here keeps a weapon put away in mid-press from following the pointer as
    // soon as it is equipped again.
    isAtk = false;
    Owner().SetActive(false);
}

void Weapon::Attack() {
    // Without a target no damage is dealt, but the attack still costs power below.
    if (pathHit) pathHit->TakeDamage(WeaponIndi.Damage, pointHit);
    // Last: when this spends the final unit, the bar equips the knife and switches this weapon off.
    if (WeaponGroup* bar = Bar()) bar->ChangPower();
}

void Weapon::FollowPointer() {
    host::Ray ray;
    if (!PointerRay(ray)) return;
    // A ray that misses the hit plane leaves the model at its last position.
    if (host::Physics::Raycast(ray, RayLength, PlaneHitMask, m_Gun) > 0 && tran_weapon)
        tran_weapon->SetPosition(m_Gun[0].point);
}

void Weapon::OnPhysicsStep() {
    if (!isAtk) return;
    host::Ray ray;
    if (!PointerRay(ray)) return;
    FollowPointer();
    // The buffer has one entry, so a step collects one pick-up at most.
    const int bonusHits = host::Physics::Raycast(ray, RayLength, BonusMask, m_Bonus);
    if (bonusHits > 0 && m_Bonus[0].collider) {
        if (auto* bonus = m_Bonus[0].collider->Owner().GetInParent<BonusItem>())
            bonus->OnRecive();
        else
            host::Log::Error("Weapon: a pick-up on the Bonus layer has no BonusItem: " + m_Bonus[0].collider->Name());
    }
}

float Weapon::Interval() const {
    const float step = host::Time::FixedDelta();
    // With a physics step of 0.02 s, an interval of 0 becomes 0.02 and one of 0.1 stays 0.1.
    return WeaponIndi.IntervalAttack > step ? WeaponIndi.IntervalAttack : step;
}

bool Weapon::PointerRay(host::Ray& ray) {
    host::Camera* cam = host::Camera::Main();
    if (!cam) {
        // Static, so all weapons share the one log line per frame, however many rays they ask for.
        static int64_t lastFrame = -1;
        if (lastFrame != host::Time::Frame()) {
            lastFrame = host::Time::Frame();
            host::Log::Error("Weapon: no main camera to aim with");
        }
        return false;
    }
    ray = cam->ScreenPointToRay(BattlefieldPointer::Position());
    return true;
}

WeaponGroup* Weapon::Bar() {
    auto* ui = Singleton<UIMainManager>::Instance().Get();
    auto* panel = ui ? ui->InGamePanel.Get() : nullptr;
    auto* bar = panel ? panel->weaponGroup.Get() : nullptr;
    if (!bar) host::Log::Error("Weapon: the in-game screen has no weapon bar");
    return bar;
}

ObjectPool* Weapon::Pool() {
    auto* gm = Singleton<GameManager>::Instance().Get();
    ObjectPool* pool = gm ? &gm->Pool : nullptr;
    if (!pool) host::Log::Error("Weapon: the game has no pool facade");
    return pool;
}

// A new host::Ref member has to be listed here too, or the visitor does not see it.
void Weapon::VisitReferences(host::ReferenceVisitor& v) {
    v(tran_weapon);
    v(pathHit);
}
