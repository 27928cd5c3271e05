#pragma once
// The converted weapon table: per weapon type, the stats of each level (position k is level k + 1).
#include <map>
#include <string_view>

#include "game/data/RawRows.h"
#include "game/data/WeaponRecords.h"
#include "host/Json.h"

class WeaponData {
public:
    static constexpr std::string_view DefaultName = "WeaponData";
    static constexpr std::string_view MenuPath = "GameData/WeaponData";

    std::map<WeaponType, WeaponInfor> Weapon;

    void SetRawWeaponData(const ::RawWeaponData* raw) { RawWeaponData = raw; }
    const ::RawWeaponData* GetRawWeaponData() const { return RawWeaponData; }

    // Rebuilds Weapon from the raw rows, as MonsterData::UpdateMonster does for monsters.
    void UpdateWeapon();

    // The stats of weaponType at level (from 1), or null when the type has no rows. A level outside
    // the type's rows throws std::out_of_range.
    const WeaponIndi* GetWeaponIndi(WeaponType weaponType, int32_t level) const;

    bool operator==(const WeaponData& o) const { return Weapon == o.Weapon; }

private:
    const ::RawWeaponData* RawWeaponData = nullptr;
};

void to_json(host::JsonValue& j, const WeaponData& v);
void from_json(const host::JsonValue& j, WeaponData& v);
