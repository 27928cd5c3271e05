/*
 * Files the raw monster rows by type through ConvertGroupedRows and looks stats up by type and
 * level. The raw rows must be set before UpdateMonster, which clears the old table even when there
 * are none. In JSON the table is an object keyed by monster type name.
 */
#include "game/data/MonsterData.h"

#include "game/data/GroupedConversion.h"
#include "game/data/JsonFields.h"
#include "host/Log.h"

void MonsterData::UpdateMonster() {
    Monster = {};
    if (RawMonsterData == nullptr) {
        host::Log::Error("MonsterData: no raw monster rows are set, the monster table is left empty");
        return;
    }
    ConvertGroupedRows(
        RawMonsterData->rawMonsters, Monster,
        [](const RawMonster& row, int i) {
            ::MonsterIndie m;
            m.MonsterType = RowEnum<MonsterType>(row.Type, i, "Type");
            // Copied as authored and not compared with the row's position, which is what
            // GetMonster goes by.
            m.Level = row.Level;
            m.Speed = row.Speed;
            m.Hp = row.Hp;
            m.Range = row.Range;
            m.Damage = row.Damage;
            m.AttackType = RowEnum<AttackType>(row.AttackType, i, "AttackType");
            m.AttackSpeed = row.AttackSpeed;
            m.Gold = row.Gold;
            return m;
        },
        [](const ::MonsterIndie& r) { return r.MonsterType; },
        [](MonsterInfor& group, const ::MonsterIndie& m) { group.MonsterIndie.push_back(m); });
}

// The pointer leads into Monster, so rebuilding the table invalidates it.
const MonsterIndie* MonsterData::GetMonster(MonsterType type, int32_t level) const {
    return GroupedLevel(Monster, &MonsterInfor::MonsterIndie, type, level, "MonsterData");
}

void to_json(host::JsonValue& j, const MonsterData& v) {
    j = host::JsonValue::object();
    j["Monster"] = json_fields::EnumKeyedObject(v.Monster);
}

void from_json(const host::JsonValue& j, MonsterData& v) { json_fields::ReadField(j, "Monster", v.Monster); }
