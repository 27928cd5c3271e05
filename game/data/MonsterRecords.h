#pragma once
// The converted monster table's records: per type, one stats record per level.
#include <cstdint>
#include <vector>

#include "game/data/AttackType.h"
#include "game/data/MonsterType.h"
#include "host/Json.h"

struct MonsterIndie {
    ::MonsterType MonsterType = ::MonsterType::Zombie;
    int32_t Level = 0;
    int32_t Hp = 0;
    float Speed = 0;        // world units per second
    float Range = 0;
    int32_t Damage = 0;     // per blow on the gate
    ::AttackType AttackType = ::AttackType::meele;
    float AttackSpeed = 0;  // blows per second
    int32_t Gold = 0;

    MonsterIndie() = default;
    MonsterIndie(const MonsterIndie&) = default;
    MonsterIndie& operator=(const MonsterIndie&) = default;
    bool operator==(const MonsterIndie&) const = default;
};

// Position k holds the stats for level k + 1.
struct MonsterInfor {
    std::vector<::MonsterIndie> MonsterIndie;

    bool operator==(const MonsterInfor&) const = default;
};

void to_json(host::JsonValue& j, const MonsterIndie& v);
void from_json(const host::JsonValue& j, MonsterIndie& v);
void to_json(host::JsonValue& j, const MonsterInfor& v);
void from_json(const host::JsonValue& j, MonsterInfor& v);
