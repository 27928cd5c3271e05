#pragma once
// STAND-IN until the real one lands on main.
#include "host/Behaviour.h"
class Effect : public host::Behaviour {
    HOST_COMPONENT(Effect)
public:
    void DestroyNow(float time);
};
