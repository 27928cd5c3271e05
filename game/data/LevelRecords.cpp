/*
 * Defines the JSON form of spawn rows, waves and levels, each through one field list used for both
 * writing and reading. The lists nest: reading a level reads its waves, and each wave its spawn
 * rows, through the from_json functions below. A missing key throws, while keys outside the list
 * are ignored.
 */
#include "game/data/LevelRecords.h"

#include "game/data/JsonFields.h"

namespace {
// v is deduced, so the same list takes a const record when writing and a mutable one when reading.
constexpr auto kWaveIndiFields = [](auto& v, auto&& field) {
    field("MonsterType", v.MonsterType);
    field("Lv_Monster", v.Lv_Monster);
    field("Time", v.Time);
    field("Lane", v.Lane);
    field("EnemyCount", v.EnemyCount);
    field("BonusType", v.BonusType);
};

constexpr auto kWaveInforFields = [](auto& v, auto&& field) {
    field("Level", v.Level);
    field("Wave", v.Wave);
    field("MaxEnemy", v.MaxEnemy);
    field("HpGate", v.HpGate);
    field("WaveIndi", v.WaveIndi);
};

constexpr auto kLevelInforFields = [](auto& v, auto&& field) { field("WaveInfors", v.WaveInfors); };
}  // namespace

void to_json(host::JsonValue& j, const WaveIndi& v) { json_fields::WriteFields(j, v, kWaveIndiFields); }
void from_json(const host::JsonValue& j, WaveIndi& v) { json_fields::ReadFields(j, v, kWaveIndiFields); }
void to_json(host::JsonValue& j, const WaveInfor& v) { json_fields::WriteFields(j, v, kWaveInforFields); }
void from_json(const host::JsonValue& j, WaveInfor& v) { json_fields::ReadFields(j, v, kWaveInforFields); }
void to_json(host::JsonValue& j, const LevelInfor& v) { json_fields::WriteFields(j, v, kLevelInforFields); }
void from_json(const host::JsonValue& j, LevelInfor& v) { json_fields::ReadFields(j, v, kLevelInforFields); }
