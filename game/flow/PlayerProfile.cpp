/*
 * Moves the progress and the purse with saturating sums and converts the profile to and from JSON.
 */
#include "game/flow/PlayerProfile.h"

#include <algorithm>

#include "game/data/Counters.h"
#include "game/data/JsonFields.h"

void PlayerProfile::NextWave(int32_t countMaxWaveLevel) {
    Wave = AddSaturating(Wave, 1);
    // With 3 waves, Wave 1 becomes 2 and stays in the level; 2 becomes 3, which turns into wave 0
    // of the next level.
    if (Wave >= countMaxWaveLevel) {
        Level = AddSaturating(Level, 1);
        Wave = 0;
    }
}

void PlayerProfile::PreviousWave() {
    Wave = AddSaturating(Wave, -1);
    // Level 2, wave 0 steps back to level 1, wave 0; at level 0 the floor keeps the player on the
    // very first wave.
    if (Wave < 0) {
        Level = std::max(AddSaturating(Level, -1), 0);
        Wave = 0;
    }
}

void PlayerProfile::Earn(int32_t coins) {
    // Zero and negative amounts change nothing, so this cannot be used to spend.
    if (coins > 0) Coins = AddSaturating(Coins, coins);
}

void to_json(host::JsonValue& j, const PlayerProfile& v) {
    j = host::JsonValue::object();
    j["Level"] = v.Level;
    j["Wave"] = v.Wave;
    j["WeaponProfiles"] = v.WeaponProfiles;
    j["GuideSeen"] = v.GuideSeen;
    j["Coins"] = v.Coins;
}

void from_json(const host::JsonValue& j, PlayerProfile& v) {
    json_fields::ReadField(j, "Level", v.Level);
    json_fields::ReadField(j, "Wave", v.Wave);
    json_fields::ReadField(j, "WeaponProfiles", v.WeaponProfiles);
    // Optional: a profile that does not say has not seen the guide.
    if (auto it = j.find("GuideSeen"); it != j.end()) {
        if (!it->is_boolean()) throw DataFormatError("GuideSeen", "expected true or false");
        v.GuideSeen = it->get<bool>();
    }
    // Optional: the purse a new player starts with, none unless it says.
    if (j.contains("Coins")) json_fields::ReadField(j, "Coins", v.Coins);
}
