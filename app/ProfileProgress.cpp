#include "app/ProfileProgress.h"

#include <cstdint>
#include <limits>

#include "game/data/EnumText.h"

namespace {

// Any value the profile's counters can reach is a value a save may hold: they saturate at the
// largest int32 instead of wrapping, so that is the top of the range.
bool Counter(const host::JsonValue& saved, const char* field, int32_t& out, std::string& error) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (!saved.contains(field) || !saved[field].is_number_integer()) {
        error = std::string("'") + field + "' is missing or not a whole number";
        return false;
    }
    const host::JsonValue& v = saved[field];
    const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                                : v.get<int64_t>() >= 0 && v.get<int64_t>() <= kMax;
    if (!inRange) {
        error = std::string("'") + field + "' is " + v.dump() + ", outside 0 to " + std::to_string(kMax);
        return false;
    }
    out = static_cast<int32_t>(v.get<int64_t>());
    return true;
}

// A field that older saves do not have: absent is fine, present must be a counter.
bool OptionalCounter(const host::JsonValue& saved, const char* field, std::string& error) {
    int32_t ignored = 0;
    return !saved.contains(field) || Counter(saved, field, ignored, error);
}

// The weapons' levels by weapon name; names this build does not know are no error.
bool WeaponLevels(const host::JsonValue& saved, std::string& error) {
    if (!saved.contains("WeaponLevels")) return true;
    const host::JsonValue& levels = saved["WeaponLevels"];
    if (!levels.is_object()) {
        error = "'WeaponLevels' is not an object of weapon names";
        return false;
    }
    for (const auto& [name, level] : levels.items()) {
        int32_t value = 0;
        if (!Counter(levels, name.c_str(), value, error)) {
            error = "in 'WeaponLevels', " + error;
            return false;
        }
        if (value < 1) {
            error = "in 'WeaponLevels', '" + name + "' is 0; weapon levels count from 1";
            return false;
        }
    }
    return true;
}

}  // namespace

host::JsonValue ProfileProgress::Capture() const {
    const PlayerProfile* p = profile_();
    if (!p) return host::JsonValue::object();
    host::JsonValue levels = host::JsonValue::object();
    for (const WeaponProfile& w : p->WeaponProfiles) levels[std::string(EnumName(w.WeaponType))] = w.Level;
    return {{"Level", p->Level},     {"Wave", p->Wave},           {"GuideSeen", p->GuideSeen},
            {"Coins", p->Coins},     {"WeaponLevels", levels}};
}

bool ProfileProgress::Check(const host::JsonValue& saved, std::string& error) const {
    if (!saved.is_object()) {
        error = "the progress is not an object";
        return false;
    }
    int32_t ignored = 0;
    if (!Counter(saved, "Level", ignored, error) || !Counter(saved, "Wave", ignored, error)) return false;
    // Saves from before the guide have no flag: their players have not seen it.
    if (saved.contains("GuideSeen") && !saved["GuideSeen"].is_boolean()) {
        error = "'GuideSeen' is not true or false";
        return false;
    }
    // Saves from before the purse have neither: no coins, and the weapons at their starting levels.
    return OptionalCounter(saved, "Coins", error) && WeaponLevels(saved, error);
}

void ProfileProgress::Restore(const host::JsonValue& saved) {
    PlayerProfile* p = profile_();
    if (!p) return;
    std::string unused;
    Counter(saved, "Level", p->Level, unused);
    Counter(saved, "Wave", p->Wave, unused);
    p->GuideSeen = saved.contains("GuideSeen") && saved["GuideSeen"].is_boolean() && saved["GuideSeen"].get<bool>();
    p->Coins = 0;
    if (saved.contains("Coins")) Counter(saved, "Coins", p->Coins, unused);
    if (saved.contains("WeaponLevels") && saved["WeaponLevels"].is_object()) {
        const host::JsonValue& levels = saved["WeaponLevels"];
        for (WeaponProfile& w : p->WeaponProfiles) {
            const std::string name(EnumName(w.WeaponType));
            if (levels.contains(name)) Counter(levels, name.c_str(), w.Level, unused);
        }
    }
}
