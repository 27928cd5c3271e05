#include "ui/WeaponItem.h"

#include "core/singleton/Singleton.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/Counters.h"
#include "host/Log.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "ui/WeaponGroup.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void WeaponItem::ShowPower(const std::string& text) {
    if (host::TextLabel* label = txpower.Get()) label->text = text;
}

void WeaponItem::SetInfor(const WeaponProfile& _weaponProfile, int32_t _index) {
    weaponProfile = WeaponProfile(_weaponProfile.WeaponType, _weaponProfile.Level, _weaponProfile.Power);
    index = _index;
    ShowPower(weaponProfile.WeaponType == WeaponType::Army_Knife ? EndlessText
                                                                  : std::to_string(weaponProfile.Power));
}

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
    ShowPower(std::to_string(weaponProfile.Power));
    return weaponProfile.Power > 0;
}

void WeaponItem::ReciveBonus(int32_t amount) {
    weaponProfile.Power = AddSaturating(weaponProfile.Power, amount);
    ShowPower(std::to_string(weaponProfile.Power));
}

void WeaponItem::OnUser() {
    if (weaponProfile.Power > 0) Singleton<UIMainManager>::Instance()->InGamePanel->weaponGroup->OnSelect(index);
}
