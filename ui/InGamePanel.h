#pragma once
// STAND-IN until the real one lands on main.
#include "ui/WeaponGroup.h"
class InGamePanel : public host::Behaviour {
    HOST_COMPONENT(InGamePanel)
public:
    host::Ref<WeaponGroup> weaponGroup;
};
