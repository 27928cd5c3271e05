#pragma once
// STAND-IN until the real one lands on main.
#include "host/Behaviour.h"
class BonusItem : public host::Behaviour {
    HOST_COMPONENT(BonusItem)
public:
    void OnRecive();
};
