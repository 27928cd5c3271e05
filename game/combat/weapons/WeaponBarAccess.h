#pragma once
// What the weapons' side reads from the screens' weapon bar, in one place so a build without the
// screens still compiles: whether there is a bar, and each button's power.
#include <cstdint>
#include <optional>

#include "game/data/WeaponType.h"

class WeaponBarAccess {
public:
    // True when this build has the screens' weapon bar.
    static bool Built();
    // The power on the bar's button for weapon, or empty when the scene has no bar (or no button).
    static std::optional<int32_t> Power(WeaponType weapon);
};
