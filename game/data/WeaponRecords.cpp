/*
 * Maps the weapon records to and from JSON through one field list per record, which the writing
 * and reading functions share so that the two directions cannot drift apart.
 */
#include "game/data/WeaponRecords.h"

#include "game/data/JsonFields.h"

namespace {
// The generic v binds to a const record when writing and a mutable one when reading. The strings
// are the JSON keys, so changing one makes existing files disagree with the code.
constexpr auto kWeaponIndiFields = [](auto& v, auto&& field) {
    field("Type", v.Type);
    field("Level", v.Level);
    field("AttackType", v.AttackType);
    field("Damage", v.Damage);
    field("IntervalAttack", v.IntervalAttack);
};

constexpr auto kWeaponInforFields = [](auto& v, auto&& field) { field("WeaponIndis", v.WeaponIndis); };

// A field added to the record must be listed here too, or it is neither saved nor loaded.
constexpr auto kWeaponProfileFields = [](auto& v, auto&& field) {
    field("WeaponType", v.WeaponType);
    field("Level", v.Level);
    field("Power", v.Power);
};
}  // namespace

void to_json(host::JsonValue& j, const WeaponIndi& v) { json_fields::WriteFields(j, v, kWeaponIndiFields); }
void from_json(const host::JsonValue& j, WeaponIndi& v) { json_fields::ReadFields(j, v, kWeaponIndiFields); }
void to_json(host::JsonValue& j, const WeaponInfor& v) { json_fields::WriteFields(j, v, kWeaponInforFields); }
void from_json(const host::JsonValue& j, WeaponInfor& v) { json_fields::ReadFields(j, v, kWeaponInforFields); }
void to_json(host::JsonValue& j, const WeaponProfile& v) { json_fields::WriteFields(j, v, kWeaponProfileFields); }
void from_json(const host::JsonValue& j, WeaponProfile& v) { json_fields::ReadFields(j, v, kWeaponProfileFields); }
