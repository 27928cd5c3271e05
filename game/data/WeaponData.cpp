#include "game/data/WeaponData.h"

#include <stdexcept>

#include "game/data/GroupedConversion.h"
#include "game/data/JsonFields.h"
#include "host/Log.h"

void WeaponData::UpdateWeapon() {
    Weapon = {};
    if (RawWeaponData == nullptr) {
        host::Log::Error("WeaponData: no raw weapon rows are set, the weapon table is left empty");
        return;
    }
    ConvertGroupedRows(
        RawWeaponData->rawWeapons, Weapon,
        [](const RawWeapon& row, int i) {
            WeaponIndi w;
            try {
                w.Type = ToEnum<WeaponType>(row.Type);
            } catch (const EnumParseError& e) {
                throw TableConversionError(i, "Type", e.what());
            }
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
    auto it = Weapon.find(weaponType);
    if (it == Weapon.end()) return nullptr;
    const auto& list = it->second.WeaponIndis;
    if (level < 1 || static_cast<std::size_t>(level) > list.size())
        throw std::out_of_range("WeaponData: " + std::string(EnumName(weaponType)) + " has no level " +
                                std::to_string(level) + " (it has " + std::to_string(list.size()) + ")");
    return &list[static_cast<std::size_t>(level) - 1];
}

void to_json(host::JsonValue& j, const WeaponData& v) {
    j = host::JsonValue::object();
    host::JsonValue map = host::JsonValue::object();
    for (const auto& [type, infor] : v.Weapon) map[std::string(EnumName(type))] = infor;
    j["Weapon"] = std::move(map);
}

void from_json(const host::JsonValue& j, WeaponData& v) { json_fields::ReadField(j, "Weapon", v.Weapon); }
