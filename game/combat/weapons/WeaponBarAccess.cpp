#include "game/combat/weapons/WeaponBarAccess.h"

#if __has_include("ui/WeaponGroup.h")
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "ui/WeaponGroup.h"
#include "ui/WeaponItem.h"
#define GK_WITH_WEAPON_BAR 1
#endif

bool WeaponBarAccess::Built() {
#ifdef GK_WITH_WEAPON_BAR
    return true;
#else
    return false;
#endif
}

std::optional<int32_t> WeaponBarAccess::Power(WeaponType weapon) {
#ifdef GK_WITH_WEAPON_BAR
    auto* ui = UIMainManager::Instance().Get();
    auto* panel = ui ? ui->InGamePanel.Get() : nullptr;
    auto* bar = panel ? panel->weaponGroup.Get() : nullptr;
    const auto i = static_cast<size_t>(weapon);
    if (!bar || i >= bar->weaponItems.size() || !bar->weaponItems[i]) return std::nullopt;
    return bar->weaponItems[i]->Profile().Power;
#else
    (void)weapon;
    return std::nullopt;
#endif
}
