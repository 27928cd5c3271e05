/*
 * Rebuilds the weapon table from raw rows, looks up stats by type and level, and converts the
 * table to and from JSON.
 */
#include "game/data/WeaponData.h"

#include "game/data/GroupedConversion.h"
#include "game/data/JsonFields.h"
#include "host/Log.h"

void WeaponData::UpdateWeapon() {
    // Emptied before the null check, so a call without raw rows leaves no stale stats behind.
    Weapon = {};
    if (RawWeaponData == nullptr) {
        host::Log::Error("WeaponData: no raw weapon rows are set, the weapon table is left empty");
        return;
    }
    ConvertGroupedRows(
        RawWeaponData->rawWeapons, Weapon,
        [](const RawWeapon& row, int i) {
            WeaponIndi w;
            w.Type = RowEnum<WeaponType>(row.Type, i, "Type");
            w.Level = row.Level;
            w.AttackType = row.AttackType;
            w.Damage = row.Damage;
            w.IntervalAttack = row.IntervalAttack;
            return w;
        },
        [](const WeaponIndi& r) { return r.Type; },
        [](WeaponInfor& group, const WeaponIndi& w) { group.WeaponIndis.push_back(w); });
}

const WeaponIndi* WeaponData::GetWeaponIndi(WeaponType weaponType, int32_t level) const {
    return GroupedLevel(Weapon, &WeaponInfor::WeaponIndis, weaponType, level, "WeaponData");
}

void to_json(host::JsonValue& j, const WeaponData& v) {
    j = host::JsonValue::object();
    j["Weapon"] = json_fields::EnumKeyedObject(v.Weapon);
}

void from_json(const host::JsonValue& j, WeaponData& v) { json_fields::ReadField(j, "Weapon", v.Weapon); }
