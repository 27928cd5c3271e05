#pragma once
// STAND-IN until the real one lands on main.
#include "host/Behaviour.h"
class WeaponGroup : public host::Behaviour {
    HOST_COMPONENT(WeaponGroup)
public:
    int32_t spent = 0;
    void ChangPower() { ++spent; }
};
