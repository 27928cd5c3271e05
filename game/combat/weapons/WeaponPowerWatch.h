#pragma once
// Writes the weapon bar's power counts onto the game's timeline ("power" {weapon, power}) whenever
// one changes, whether by an attack, a bonus or a new wave's fresh copies. Costs nothing while
// nobody listens.
#include <array>
#include <cstdint>

#include "host/Behaviour.h"

class WeaponPowerWatch : public host::Behaviour {
    HOST_COMPONENT(WeaponPowerWatch)
public:
    WeaponPowerWatch() = default;
    WeaponPowerWatch(const WeaponPowerWatch&) = default;
    void OnLateUpdate() override;

private:
    std::array<int32_t, 4> last_{-1, -1, -1, -1};
    std::array<bool, 4> known_{};
};
