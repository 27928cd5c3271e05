#pragma once
// The coins of a win and the prices of weapon levels (data/upgrades.json, optional: a folder without
// it pays CoinsPerWin and sells nothing):
//   { "CoinsPerWin": n, "FullGateBonus": n, "Prices": { "<WeaponType>": [price of level 2, of level 3, ...] } }
// A won wave pays CoinsPerWin plus FullGateBonus in proportion to the gate's hit points left (all of
// it for a gate never struck). A weapon can be raised as far as its prices go and the weapon table
// holds stats; a price for a level the table lacks waits for the table.
#include <cstdint>
#include <map>
#include <vector>

#include "game/data/WeaponType.h"
#include "host/Json.h"
#include "host/JsonSchema.h"

struct UpgradeData {
    static constexpr const char* FileName = "upgrades.json";
    static const host::Schema& Schema();

    int32_t CoinsPerWin = 50;
    int32_t FullGateBonus = 0;
    std::map<WeaponType, std::vector<int32_t>> Prices;

    // The coins of a won wave whose gate kept gateLeft (0 to 1) of its hit points.
    int32_t WinCoins(float gateLeft) const;
    // The price of raising weapon from level to level + 1, or -1 when none is set.
    int32_t PriceOf(WeaponType weapon, int32_t level) const;

    bool operator==(const UpgradeData&) const = default;
};

void from_json(const host::JsonValue& j, UpgradeData& v);
