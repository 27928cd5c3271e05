#pragma once
// What the weapons' side reads from the screens' weapon bar: each button's power.
#include <cstdint>
#include <optional>

#include "game/data/WeaponType.h"

class WeaponBarAccess {
public:
    // The power on the bar's button for weapon while the bar is shown; empty otherwise (no bar, no
    // such button, or the in-game screen hidden, when the buttons hold last wave's counts or none).
    static std::optional<int32_t> Power(WeaponType weapon);
};
