#pragma once
// The converted level table's records: a level is a list of waves, a wave a list of spawn rows.
#include <cstdint>
#include <vector>

#include "game/data/BonusType.h"
#include "game/data/MonsterType.h"
#include "host/Json.h"

// One spawn row: EnemyCount monsters of one type that start walking Time seconds after the row before.
struct WaveIndi {
    ::MonsterType MonsterType = ::MonsterType::Zombie;
    int32_t Lv_Monster = 0;
    float Time = 0;
    int32_t Lane = 0;
    int32_t EnemyCount = 0;
    ::BonusType BonusType = ::BonusType::None;

    bool operator==(const WaveIndi&) const = default;
};

struct WaveInfor {
    int32_t Level = 0;     // the level number of the rows; picks the monsters' stats
    int32_t Wave = 0;
    int32_t MaxEnemy = 0;  // kills that win the wave
    int32_t HpGate = 0;
    std::vector<::WaveIndi> WaveIndi;

    bool operator==(const WaveInfor&) const = default;
};

struct LevelInfor {
    std::vector<WaveInfor> WaveInfors;

    bool operator==(const LevelInfor&) const = default;
};

void to_json(host::JsonValue& j, const WaveIndi& v);
void from_json(const host::JsonValue& j, WaveIndi& v);
void to_json(host::JsonValue& j, const WaveInfor& v);
void from_json(const host::JsonValue& j, WaveInfor& v);
void to_json(host::JsonValue& j, const LevelInfor& v);
void from_json(const host::JsonValue& j, LevelInfor& v);
