/*
 * Keeps one weapon selected on the bar and passes power changes to the buttons, which hold the
 * counts themselves. SetInfor deals out the profiles and selects button 0; from then on OnSelect
 * moves the selection, ChangPower spends from the selected button and Recive adds to one by weapon
 * type.
 */
#include "ui/WeaponGroup.h"

#include <string>

#include "core/singleton/Singleton.h"
#include "game/flow/GameManager.h"
#include "host/Log.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

WeaponItem* WeaponGroup::ItemAt(int32_t index, const char* action) const {
    WeaponItem* item = index >= 0 && static_cast<size_t>(index) < weaponItems.size() ? weaponItems[index].Get()
                                                                                        : nullptr;
    if (!item) host::Log::Error("The weapon bar has no button " + std::to_string(index) + " to " + action);
    return item;
}

void WeaponGroup::SetInfor() {
    const std::vector<WeaponProfile>& profiles = Singleton<GameManager>::Instance()->PlayerProfile.WeaponProfiles;
    for (size_t i = 0; i < weaponItems.size(); ++i) {
        WeaponItem* item = weaponItems[i].Get();
        if (!item) continue;
        // A button without a profile holds no power, so it cannot be taken up.
        const WeaponProfile profile =
            i < profiles.size() ? profiles[i] : WeaponProfile(static_cast<WeaponType>(i), 1, 0);
        if (i >= profiles.size())
            host::Log::Error("The player has no weapon profile for weapon bar button " + std::to_string(i));
        item->SetInfor(profile, static_cast<int32_t>(i));
    }
    // Comes after the copying because selecting equips the button's own profile, which must
    // already be the fresh one.
    OnSelect(0);
}

void WeaponGroup::OnSelect(int32_t index) {
    // A bad index leaves the current selection as it was.
    if (!ItemAt(index, "select")) return;
    indexSelect = index;
    for (size_t i = 0; i < weaponItems.size(); ++i)
        if (WeaponItem* item = weaponItems[i].Get()) item->ChangState(static_cast<int32_t>(i) == index);
}

void WeaponGroup::ChangPower() {
    WeaponItem* item = ItemAt(indexSelect, "spend power on");
    // With 2 units left one is spent and the weapon stays; with 1 left the count reaches 0 and
    // button 0 takes over.
    if (item && !item->IsChangedPower()) OnSelect(0);
}

void WeaponGroup::Recive(WeaponType weaponType, int32_t amount) {
    if (WeaponItem* item = ItemAt(static_cast<int32_t>(weaponType), "add bonus power to")) item->ReciveBonus(amount);
}
