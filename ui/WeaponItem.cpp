/*
 * Runs one weapon button on its own copy of a profile, so power spent or gained here leaves the
 * player's profile untouched. SetInfor must come first, as it gives the button its weapon and
 * index. Each change of power redraws the button through ShowPower, while ChangState equips the
 * weapon and toggles the highlight.
 */
#include "ui/WeaponItem.h"

#include "core/singleton/Singleton.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/Counters.h"
#include "host/Log.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "ui/WeaponGroup.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

bool WeaponItem::Empty() const {
    return weaponProfile.WeaponType != WeaponType::Army_Knife && weaponProfile.Power <= 0;
}

void WeaponItem::ShowPower(bool endless) {
    const bool none = Empty();
    const Look& look = none ? empty : ready;
    if (host::TextLabel* label = txpower.Get()) {
        // Endless wins over empty, and empty over the number.
        label->text = endless                      ? EndlessText
                      : none && !emptyText.empty() ? emptyText
                                                   : std::to_string(weaponProfile.Power);
        label->color = look.caption;
        label->fontSize = look.fontSize;
    }
    if (host::Image* f = face.Get()) f->color = look.face;
    if (host::Image* i = icon.Get()) i->color = look.icon;
}

void WeaponItem::SetInfor(const WeaponProfile& _weaponProfile, int32_t _index) {
    weaponProfile = WeaponProfile(_weaponProfile.WeaponType, _weaponProfile.Level, _weaponProfile.Power);
    index = _index;
    ShowPower(weaponProfile.WeaponType == WeaponType::Army_Knife);
}

// Turning off only hides the highlight; the weapon in hand is replaced by the button that is
// turned on.
void WeaponItem::ChangState(bool isOn) {
    if (isOn) {
        if (WeaponController* controller = Singleton<WeaponController>::Instance().Get())
            controller->SetMonsterIndi(weaponProfile);
        else
            host::Log::Error("No WeaponController to equip the selected weapon");
    }
    if (bg) bg->SetActive(isOn);
}

bool WeaponItem::IsChangedPower() {
    if (weaponProfile.WeaponType == WeaponType::Army_Knife) return true;
    weaponProfile.Power = AddSaturating(weaponProfile.Power, -1);
    ShowPower(false);
    // The unit is already spent here: going from 1 to 0 returns false, which tells WeaponGroup to
    // change weapon.
    return weaponProfile.Power > 0;
}

void WeaponItem::ReciveBonus(int32_t amount) {
    weaponProfile.Power = AddSaturating(weaponProfile.Power, amount);
    // Redrawing lets an emptied button regain its ready look once its power is above 0.
    ShowPower(false);
}

void WeaponItem::OnUser() {
    // Goes through the group rather than ChangState so that the other buttons are turned off and
    // the group's index follows.
    if (weaponProfile.Power > 0) Singleton<UIMainManager>::Instance()->InGamePanel->weaponGroup->OnSelect(index);
}
