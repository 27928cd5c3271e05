#pragma once
// The converted weapon table's records and the player's weapon profile.
#include <cstdint>
#include <vector>

#include "game/data/WeaponType.h"
#include "host/Json.h"

struct WeaponIndi {
    WeaponType Type = WeaponType::Army_Knife;
    int32_t Level = 0;
    int32_t AttackType = 0;  // a plain number in the weapon rows, not the monsters' AttackType
    int32_t Damage = 0;      // per hit
    float IntervalAttack = 0;  // seconds between shots or flame pulses

    bool operator==(const WeaponIndi&) const = default;
};

// Position k holds the stats for level k + 1.
struct WeaponInfor {
    std::vector<WeaponIndi> WeaponIndis;

    bool operator==(const WeaponInfor&) const = default;
};

// One weapon the player owns: which, at what level (from 1), and how many attacks are left.
struct WeaponProfile {
    ::WeaponType WeaponType = ::WeaponType::Army_Knife;
    int32_t Level = 1;
    int32_t Power = 0;

    WeaponProfile() = default;
    WeaponProfile(::WeaponType type, int32_t level, int32_t power) : WeaponType(type), Level(level), Power(power) {}
    WeaponProfile(const WeaponProfile&) = default;
    WeaponProfile& operator=(const WeaponProfile&) = default;
    bool operator==(const WeaponProfile&) const = default;
};

void to_json(host::JsonValue& j, const WeaponIndi& v);
void from_json(const host::JsonValue& j, WeaponIndi& v);
void to_json(host::JsonValue& j, const WeaponInfor& v);
void from_json(const host::JsonValue& j, WeaponInfor& v);
void to_json(host::JsonValue& j, const WeaponProfile& v);
void from_json(const host::JsonValue& j, WeaponProfile& v);
