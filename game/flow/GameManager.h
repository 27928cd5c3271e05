#pragma once
// STAND-IN until the real one lands on main.
#include "core/singleton/Singleton.h"
#include "game/combat/ObjectPool.h"
#include "game/data/WeaponData.h"
class GameManager : public Kestrel::Core::Runtime::Singleton::Singleton<GameManager> {
    HOST_COMPONENT(GameManager)
public:
    ::ObjectPool Pool;
    ::WeaponData WeaponData;
    void Init() override {}
};
