/*
 * Plain row structs that the CSV reader fills cell by cell and the table conversions then walk in
 * order, so the order of each list carries meaning.
 */
#pragma once
// The designers' flat rows, one list per table, exactly as authored (data/raw/*.csv).
#include <cstdint>
#include <string>
#include <vector>

struct RawLevelData {
    int32_t Level = 0;
    int32_t Wave = 0;
    int32_t EnemyCount = 0;
    // Still text here; RowEnum turns it into a MonsterType during conversion.
    std::string Monster;
    int32_t LevelMonster = 0;
    float Time = 0;
    int32_t Lane = 0;
    std::string BonusItem;
    int32_t HpGate = 0;
};

struct RawMonster {
    std::string Type;
    int32_t Level = 0;
    int32_t Hp = 0;
    float Speed = 0;
    float Range = 0;
    int32_t Damage = 0;
    std::string AttackType;
    float AttackSpeed = 0;
    int32_t Gold = 0;
};

struct RawWeapon {
    std::string Type;
    int32_t Level = 0;
    // A number in this table, whereas RawMonster's AttackType is a name.
    int32_t AttackType = 0;
    int32_t Damage = 0;
    float IntervalAttack = 0;
};

struct RawLevelDataData {
    std::vector<RawLevelData> rawLevelDatas;
};

struct RawMonsterData {
    std::vector<RawMonster> rawMonsters;
};

struct RawWeaponData {
    std::vector<RawWeapon> rawWeapons;
};
