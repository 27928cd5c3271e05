#pragma once
// Holds the game's data assets for everyone else: the pool facade, the tables, the monster
// materials and the player's progress. The scene builder fills it; play only reads it, except the
// progress, which the flow controller moves on.
#include "core/singleton/Singleton.h"
#include "game/combat/ObjectPool.h"
#include "game/data/LevelData.h"
#include "game/data/MonsterData.h"
#include "game/data/SpriteCollections.h"
#include "game/data/UpgradeData.h"
#include "game/data/WeaponData.h"
#include "game/flow/PlayerProfile.h"

class GameManager : public Kestrel::Core::Runtime::Singleton::Singleton<GameManager> {
    HOST_COMPONENT(GameManager)
public:
    ::ObjectPool Pool;
    ::LevelData LevelData;
    ::MonsterData MonsterData;
    ::WeaponData WeaponData;
    ::SpriteCollections SpriteCollections;
    ::PlayerProfile PlayerProfile;
    ::UpgradeData Upgrades;

    GameManager() = default;
    GameManager(const GameManager&) = default;

    void Init() override {}
    void VisitReferences(host::ReferenceVisitor& visitor) override { Pool.VisitReferences(visitor); }
};
