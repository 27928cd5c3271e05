/*
 * Reads a weapon's power by walking from the main UI to the in-game panel, its bar and the button
 * at the weapon type's index, stopping with an empty result at the first missing link.
 */
#include "game/combat/weapons/WeaponBarAccess.h"

#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "ui/WeaponGroup.h"
#include "ui/WeaponItem.h"

std::optional<int32_t> WeaponBarAccess::Power(WeaponType weapon) {
    auto* ui = UIMainManager::Instance().Get();
    auto* panel = ui ? ui->InGamePanel.Get() : nullptr;
    auto* bar = panel ? panel->weaponGroup.Get() : nullptr;
    const auto i = static_cast<size_t>(weapon);
    if (!bar || !bar->Owner().ActiveInHierarchy() || i >= bar->weaponItems.size() || !bar->weaponItems[i])
        return std::nullopt;
    return bar->weaponItems[i]->Profile().Power;
}
