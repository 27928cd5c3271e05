/*
 * Supplies the schema for upgrade data, reads it from JSON and works out win payments and upgrade
 * prices.
 */
#include "game/data/UpgradeData.h"

#include <algorithm>
#include <cmath>

#include "game/data/Counters.h"
#include "game/data/JsonFields.h"

namespace {
constexpr int64_t kMaxCoins = 1000000;
}

const host::Schema& UpgradeData::Schema() {
    using S = host::Schema;
    static const S schema = S::Object({
        S::Optional("CoinsPerWin", S::Int(0, kMaxCoins)),
        S::Optional("FullGateBonus", S::Int(0, kMaxCoins)),
        S::Optional("Prices", S::Map(S::List(S::Int(0, kMaxCoins), 0, 100), 16)),
    });
    return schema;
}

int32_t UpgradeData::WinCoins(float gateLeft) const {
    // NaN would pass through clamp unchanged, so it is caught first; infinities count as 0 too.
    const float share = std::isfinite(gateLeft) ? std::clamp(gateLeft, 0.0f, 1.0f) : 0.0f;
    // Halves round away from zero: CoinsPerWin 50, FullGateBonus 25 and share 0.5 give 50 + 13 =
    // 63.
    return AddSaturating(CoinsPerWin, static_cast<int32_t>(std::lround(static_cast<double>(FullGateBonus) * share)));
}

int32_t UpgradeData::PriceOf(WeaponType weapon, int32_t level) const {
    const auto it = Prices.find(weapon);
    // Levels below 1 must stop here, as level - 1 could wrap to a huge index. Level 1 reads entry
    // 0, the price of level 2.
    if (it == Prices.end() || level < 1) return -1;
    const auto k = static_cast<size_t>(level - 1);
    return k < it->second.size() ? it->second[k] : -1;
}

// Keys left out keep the values v already holds.
void from_json(const host::JsonValue& j, UpgradeData& v) {
    if (j.contains("CoinsPerWin")) json_fields::ReadField(j, "CoinsPerWin", v.CoinsPerWin);
    if (j.contains("FullGateBonus")) json_fields::ReadField(j, "FullGateBonus", v.FullGateBonus);
    if (j.contains("Prices")) json_fields::ReadField(j, "Prices", v.Prices);
}
