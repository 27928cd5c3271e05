#include "game/data/LevelRecords.h"

#include "game/data/JsonFields.h"

using json_fields::ReadField;

void to_json(host::JsonValue& j, const WaveIndi& v) {
    j = host::JsonValue::object();
    j["MonsterType"] = v.MonsterType;
    j["Lv_Monster"] = v.Lv_Monster;
    j["Time"] = json_fields::Float(v.Time);
    j["Lane"] = v.Lane;
    j["EnemyCount"] = v.EnemyCount;
    j["BonusType"] = v.BonusType;
}

void from_json(const host::JsonValue& j, WaveIndi& v) {
    ReadField(j, "MonsterType", v.MonsterType);
    ReadField(j, "Lv_Monster", v.Lv_Monster);
    ReadField(j, "Time", v.Time);
    ReadField(j, "Lane", v.Lane);
    ReadField(j, "EnemyCount", v.EnemyCount);
    ReadField(j, "BonusType", v.BonusType);
}

void to_json(host::JsonValue& j, const WaveInfor& v) {
    j = host::JsonValue::object();
    j["Level"] = v.Level;
    j["Wave"] = v.Wave;
    j["MaxEnemy"] = v.MaxEnemy;
    j["HpGate"] = v.HpGate;
    j["WaveIndi"] = v.WaveIndi;
}

void from_json(const host::JsonValue& j, WaveInfor& v) {
    ReadField(j, "Level", v.Level);
    ReadField(j, "Wave", v.Wave);
    ReadField(j, "MaxEnemy", v.MaxEnemy);
    ReadField(j, "HpGate", v.HpGate);
    ReadField(j, "WaveIndi", v.WaveIndi);
}

void to_json(host::JsonValue& j, const LevelInfor& v) {
    j = host::JsonValue::object();
    j["WaveInfors"] = v.WaveInfors;
}

void from_json(const host::JsonValue& j, LevelInfor& v) { ReadField(j, "WaveInfors", v.WaveInfors); }
