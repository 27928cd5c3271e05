#pragma once
// STAND-IN until the real one lands on main.
#include "game/data/EffectType.h"
class Effect;
class ObjectPool {
public:
    Effect* InstantiateEffect(EffectType effectType);
};
