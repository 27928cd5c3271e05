/*
 * Each late update compares the bar's readable powers with the last ones raised. A power that
 * can't be read leaves its record alone, so hiding and showing the bar again raises nothing unless
 * the count differs.
 */
#include "game/combat/weapons/WeaponPowerWatch.h"

#include <string>

#include "game/combat/weapons/WeaponBarAccess.h"
#include "game/data/EnumText.h"
#include "game/flow/GameEvents.h"

void WeaponPowerWatch::OnLateUpdate() {
    if (!GameEvents::Listening()) return;
    for (size_t i = 0; i < last_.size(); ++i) {
        const auto type = static_cast<WeaponType>(i);
        const auto power = WeaponBarAccess::Power(type);
        if (!power) continue;
        // known_ makes a weapon's first reading count as a change, whatever its value.
        if (known_[i] && last_[i] == *power) continue;
        known_[i] = true;
        last_[i] = *power;
        GameEvents::Raise("power", {{"weapon", std::string(EnumName(type))}, {"power", *power}});
    }
}
