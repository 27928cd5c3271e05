#pragma once
// Builds the one gameplay scene from data/: the map with its lanes and gate, the monster, effect and
// bonus templates and their pools, the three camera shots, the hit plane and the ground, the
// managers, and then the screens and the weapons through their own builders.
#include <functional>
#include <string>
#include <vector>

#include "game/combat/weapons/WeaponVisuals.h"
#include "game/data/GameDataLoader.h"
#include "game/scene/MonsterLook.h"
#include "game/scene/SceneContext.h"
#include "game/scene/StageData.h"
#include "ui/CoinReward.h"
#include "ui/ScreensLayout.h"

struct SceneFiles {
    StageData Stage;
    MonsterLooks Looks;
    // Read by LoadGameplayScene with the rest, before anything is built.
    ScreensLayout Screens;
    WeaponVisuals Weapons;
    CoinRewardData Coins;
};

// Reads stage.json and monsters_look.json from dataDir; false with the problems appended.
bool LoadSceneFiles(const std::string& dataDir, SceneFiles& out, std::vector<DataProblem>& problems);
// The checks of scene files against the tables (an effect and a bonus look for every kind used...).
std::vector<DataProblem> ValidateSceneFiles(const SceneFiles& files, const std::string& dataDir = "data");

// Builds the scene into host; call it from inside Host::LoadScene.
void BuildGameplayScene(host::Host& host, const GameDataSet& data, const SceneFiles& files,
                        const std::string& dataDir = "");

// Reads and checks everything under dataDir, lets adjust change the data (a start level, a
// test's own waves), then loads the scene as "Gameplay". False, with every problem logged as an
// error, when the data is wrong: the game does not start on it.
bool LoadGameplayScene(host::Host& host, const std::string& dataDir,
                       const std::function<void(GameDataSet&, SceneFiles&)>& adjust = {});
