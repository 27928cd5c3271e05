#include "game/data/WeaponRecords.h"

#include "game/data/JsonFields.h"

using json_fields::ReadField;

void to_json(host::JsonValue& j, const WeaponIndi& v) {
    j = host::JsonValue::object();
    j["Type"] = v.Type;
    j["Level"] = v.Level;
    j["AttackType"] = v.AttackType;
    j["Damage"] = v.Damage;
    j["IntervalAttack"] = json_fields::Float(v.IntervalAttack);
}

void from_json(const host::JsonValue& j, WeaponIndi& v) {
    ReadField(j, "Type", v.Type);
    ReadField(j, "Level", v.Level);
    ReadField(j, "AttackType", v.AttackType);
    ReadField(j, "Damage", v.Damage);
    ReadField(j, "IntervalAttack", v.IntervalAttack);
}

void to_json(host::JsonValue& j, const WeaponInfor& v) {
    j = host::JsonValue::object();
    j["WeaponIndis"] = v.WeaponIndis;
}

void from_json(const host::JsonValue& j, WeaponInfor& v) { ReadField(j, "WeaponIndis", v.WeaponIndis); }

void to_json(host::JsonValue& j, const WeaponProfile& v) {
    j = host::JsonValue::object();
    j["WeaponType"] = v.WeaponType;
    j["Level"] = v.Level;
    j["Power"] = v.Power;
}

void from_json(const host::JsonValue& j, WeaponProfile& v) {
    ReadField(j, "WeaponType", v.WeaponType);
    ReadField(j, "Level", v.Level);
    ReadField(j, "Power", v.Power);
}
