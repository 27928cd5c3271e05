#pragma once
// STAND-IN until the real one lands on main.
#include "host/Behaviour.h"
class Monster : public host::Behaviour {
    HOST_COMPONENT(Monster)
public:
    int32_t hp = 10;
};
