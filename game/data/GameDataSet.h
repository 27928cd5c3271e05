#pragma once
// Everything the game reads from data/ at start-up, checked as a whole by GameDataLoader.
#include "game/data/LevelData.h"
#include "game/data/MonsterData.h"
#include "game/data/SceneLayout.h"
#include "game/data/SpriteCollections.h"
#include "game/data/UpgradeData.h"
#include "game/data/WeaponData.h"
#include "game/flow/PlayerProfile.h"

struct GameDataSet {
    ::LevelData LevelData;
    ::MonsterData MonsterData;
    ::WeaponData WeaponData;
    ::PlayerProfile PlayerProfile;  // the starting progress and weapon profiles
    ::SceneLayout SceneLayout;
    ::SpriteCollections SpriteCollections;
    ::UpgradeData Upgrades;  // the coins of a win and the weapon levels' prices; optional file
};
