#pragma once
// The scene's weapon manager: owns the four weapon objects and equips one of them at a time. The
// weapon bar says which to equip; the game flow puts the weapon away when a wave is prepared and
// when it ends. Only weapons[weaponCurrent] is ever switched on.
#include <vector>

#include "core/singleton/Singleton.h"
#include "game/combat/weapons/Weapon.h"
#include "game/data/WeaponRecords.h"
#include "game/data/WeaponType.h"
#include "host/Transform.h"

class WeaponController : public Kestrel::Core::Runtime::Singleton::Singleton<WeaponController> {
    HOST_COMPONENT(WeaponController)
public:
    WeaponType weaponCurrent = WeaponType::Army_Knife;
    std::vector<host::Ref<Weapon>> weapons;  // indexed by WeaponType
    host::Ref<host::Transform> pointstart;

    WeaponController() = default;
    WeaponController(const WeaponController&) = default;

    void SetMonsterIndi(const WeaponProfile& weaponProfile);
    void HideAll();
    void Init() override {}

    // The weapon object of a type, or null (logged).
    Weapon* WeaponOf(WeaponType type) const;
    static WeaponController* Current() { return Instance().Get(); }

    // The timeline's record of a shot (hit: it met a monster hit box) or a flame strike.
    static void RaiseShot(WeaponType weapon, bool hit);

    void VisitReferences(host::ReferenceVisitor& v) override {
        v(weapons);
        v(pointstart);
    }
};
