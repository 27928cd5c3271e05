#pragma once
// The player's progress and weapons, held in memory for the session; starts from data/player.json.
#include <cstdint>
#include <vector>

#include "game/data/WeaponRecords.h"
#include "host/Json.h"

struct PlayerProfile {
    int32_t Level = 0;  // index into the level table before wrapping, from 0
    int32_t Wave = 0;   // wave within that level, from 0
    std::vector<WeaponProfile> WeaponProfiles;  // one per weapon bar button, in WeaponType order
    bool GuideSeen = false;  // the first-play guide has been shown (and closed) once
    int32_t Coins = 0;       // the purse: every win's coins, less what weapon levels cost

    // Adds a win's coins; the purse stops at the largest int32 instead of wrapping.
    void Earn(int32_t coins);

    // Steps to the next wave; past the level's last wave (countMaxWaveLevel waves) to the next level.
    void NextWave(int32_t countMaxWaveLevel);
    // Steps back one wave; from a level's first wave to the first wave of the level before.
    void PreviousWave();

    bool operator==(const PlayerProfile&) const = default;
};

void to_json(host::JsonValue& j, const PlayerProfile& v);
void from_json(const host::JsonValue& j, PlayerProfile& v);
