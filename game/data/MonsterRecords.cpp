/*
 * Defines the JSON form of a monster's stats and of the per-type list that holds them, with one
 * field list serving both directions.
 */
#include "game/data/MonsterRecords.h"

#include "game/data/JsonFields.h"

namespace {
// A field added to MonsterIndie has to be listed here too, or it is neither saved nor loaded and
// keeps its default after reading.
constexpr auto kMonsterIndieFields = [](auto& v, auto&& field) {
    field("MonsterType", v.MonsterType);
    field("Level", v.Level);
    field("Hp", v.Hp);
    field("Speed", v.Speed);
    field("Range", v.Range);
    field("Damage", v.Damage);
    field("AttackType", v.AttackType);
    field("AttackSpeed", v.AttackSpeed);
    field("Gold", v.Gold);
};

constexpr auto kMonsterInforFields = [](auto& v, auto&& field) { field("MonsterIndie", v.MonsterIndie); };
}  // namespace

void to_json(host::JsonValue& j, const MonsterIndie& v) { json_fields::WriteFields(j, v, kMonsterIndieFields); }
void from_json(const host::JsonValue& j, MonsterIndie& v) { json_fields::ReadFields(j, v, kMonsterIndieFields); }
void to_json(host::JsonValue& j, const MonsterInfor& v) { json_fields::WriteFields(j, v, kMonsterInforFields); }
void from_json(const host::JsonValue& j, MonsterInfor& v) { json_fields::ReadFields(j, v, kMonsterInforFields); }
