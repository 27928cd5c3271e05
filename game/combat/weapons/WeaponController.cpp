/*
 * Turns a weapon profile into a stat row and swaps the weapon in hand: the level is capped to the
 * table, the row looked up, the old weapon switched off and the new one given its stats.
 * weaponCurrent records which object is in hand, so it may change only between those last two
 * steps. Equips and shots are also raised as events, built only while somebody listens.
 */
#include "game/combat/weapons/WeaponController.h"

#include <stdexcept>
#include <string>

#include "game/data/EnumText.h"
#include "game/data/WeaponData.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Log.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

Weapon* WeaponController::WeaponOf(WeaponType type) const {
    const auto i = static_cast<size_t>(type);
    Weapon* w = i < weapons.size() ? weapons[i].Get() : nullptr;
    if (!w) host::Log::Error("WeaponController: no weapon object for " + std::string(EnumName(type)));
    return w;
}

void WeaponController::SetMonsterIndi(const WeaponProfile& weaponProfile) {
    ::WeaponIndi indi;
    // Set before the lookup so that the record still names its weapon when no row is found; a
    // found row replaces the whole record.
    indi.Type = weaponProfile.WeaponType;
    const ::WeaponData* table = nullptr;
    if (auto* gm = Singleton<GameManager>::Instance().Get()) table = &gm->WeaponData;
    const ::WeaponIndi* row = nullptr;
    int32_t level = weaponProfile.Level;
    if (table) {
        // A level bought under a table that has since lost it plays at the table's top level; the
        // profile keeps what was bought.
        const auto it = table->Weapon.find(weaponProfile.WeaponType);
        const auto rows = it == table->Weapon.end() ? 0 : static_cast<int32_t>(it->second.WeaponIndis.size());
        // Levels count from 1, so a level equal to the row count is valid. With 5 rows, level 7 is
        // looked up as 5.
        if (rows > 0 && level > rows) {
            host::Log::Warning("WeaponController: the weapon table has " + std::to_string(rows) + " levels of " +
                               std::string(EnumName(weaponProfile.WeaponType)) + ", not " + std::to_string(level) +
                               "; it plays at level " + std::to_string(rows));
            level = rows;
        }
    }
    try {
        if (table) row = table->GetWeaponIndi(weaponProfile.WeaponType, level);
    } catch (const std::out_of_range&) {
        // A failed lookup joins the missing-row path below, as does a missing game manager. Other
        // exceptions pass through to the caller.
        row = nullptr;
    }
    if (row) {
        indi = *row;
    } else {
        // Still equipped, so the bar and the hand agree; it deals no damage until the data is mended.
        host::Log::Error("WeaponController: no stats for " + std::string(EnumName(weaponProfile.WeaponType)) +
                         " level " + std::to_string(weaponProfile.Level));
    }
    // Re-equipping the weapon already in hand also goes through Off and SetInfor, which ends a
    // held press and loads the new stats.
    if (Weapon* old = WeaponOf(weaponCurrent)) old->Off();
    weaponCurrent = weaponProfile.WeaponType;
    if (Weapon* w = WeaponOf(weaponCurrent)) w->SetInfor(indi, pointstart.Get());
    if (GameEvents::Listening()) GameEvents::Raise("weapon_equipped", {{"weapon", std::string(EnumName(weaponCurrent))}});
}

void WeaponController::RaiseShot(WeaponType weapon, bool hit) {
    if (GameEvents::Listening()) GameEvents::Raise("shot", {{"weapon", std::string(EnumName(weapon))}, {"hit", hit}});
}

void WeaponController::HideAll() {
    // weaponCurrent keeps its value, so the next equip calls Off on this weapon once more.
    if (Weapon* w = WeaponOf(weaponCurrent)) w->Off();
}
