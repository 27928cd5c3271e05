#pragma once
// The weapon bar: decides which weapon the player holds and keeps each weapon's power for the
// length of a wave. Button i stands for the player's weapon profile i and for the weapon type whose
// value is i, so button 0 is the knife the bar falls back to when a power runs out.
#include <cstdint>
#include <vector>

#include "game/data/WeaponType.h"
#include "host/Behaviour.h"
#include "ui/WeaponItem.h"

class WeaponGroup : public host::Behaviour {
    HOST_COMPONENT(WeaponGroup)
public:
    std::vector<host::Ref<WeaponItem>> weaponItems;

    WeaponGroup() = default;
    WeaponGroup(const WeaponGroup&) = default;

    // Fresh copies of the player's profiles on every button, then the knife selected.
    void SetInfor();
    void OnSelect(int32_t index);
    // One unit of the selected weapon's power spent; back to the knife when it runs out.
    void ChangPower();
    // Bonus power for one weapon; the selection stays as it is.
    void Recive(WeaponType weaponType, int32_t amount);

    int32_t IndexSelect() const { return indexSelect; }

    void VisitReferences(host::ReferenceVisitor& v) override { v(weaponItems); }

private:
    WeaponItem* ItemAt(int32_t index, const char* action) const;

    int32_t indexSelect = 0;
};
