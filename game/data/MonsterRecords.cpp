#include "game/data/MonsterRecords.h"

#include "game/data/JsonFields.h"

using json_fields::ReadField;

void to_json(host::JsonValue& j, const MonsterIndie& v) {
    j = host::JsonValue::object();
    j["MonsterType"] = v.MonsterType;
    j["Level"] = v.Level;
    j["Hp"] = v.Hp;
    j["Speed"] = json_fields::Float(v.Speed);
    j["Range"] = json_fields::Float(v.Range);
    j["Damage"] = v.Damage;
    j["AttackType"] = v.AttackType;
    j["AttackSpeed"] = json_fields::Float(v.AttackSpeed);
    j["Gold"] = v.Gold;
}

void from_json(const host::JsonValue& j, MonsterIndie& v) {
    ReadField(j, "MonsterType", v.MonsterType);
    ReadField(j, "Level", v.Level);
    ReadField(j, "Hp", v.Hp);
    ReadField(j, "Speed", v.Speed);
    ReadField(j, "Range", v.Range);
    ReadField(j, "Damage", v.Damage);
    ReadField(j, "AttackType", v.AttackType);
    ReadField(j, "AttackSpeed", v.AttackSpeed);
    ReadField(j, "Gold", v.Gold);
}

void to_json(host::JsonValue& j, const MonsterInfor& v) {
    j = host::JsonValue::object();
    j["MonsterIndie"] = v.MonsterIndie;
}

void from_json(const host::JsonValue& j, MonsterInfor& v) { ReadField(j, "MonsterIndie", v.MonsterIndie); }
