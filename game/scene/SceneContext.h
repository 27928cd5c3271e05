#pragma once
// What the builders of the gameplay scene share while it is built: the host, the data, and the
// objects one builder makes and another needs. The screens' builder (BuildScreens, ui/) and the
// weapons' builder (BuildWeapons, game/combat/weapons/) receive it once the map, the templates, the
// pools, the cameras and the managers exist; they add their own objects under the given roots.
#include <string>

#include "game/data/GameDataSet.h"
#include "game/scene/MonsterLook.h"
#include "game/scene/StageData.h"
#include "host/Host.h"

class GameManager;
class GameController;
class CameraController;
class MapController;
class SceneButtons;
struct ScreensLayout;
struct WeaponVisuals;

struct SceneContext {
    host::Host& Host;
    const GameDataSet& Data;
    const StageData& Stage;
    const MonsterLooks& Looks;
    // Read and checked with the other files before the build began: no builder reads them again.
    const ScreensLayout& Screens;
    const WeaponVisuals& Weapons;
    std::string DataDir;  // where data/ was read from, for builders with files of their own

    host::Transform* SceneRoot = nullptr;   // parent of everything the builders make
    host::Transform* Managers = nullptr;    // the managers' objects live under it
    host::Transform* CanvasRoot = nullptr;  // the UI canvas root: the screens go under it
    host::Transform* WeaponRoot = nullptr;  // the weapon objects go under it
    host::Transform* WeaponStart = nullptr; // where a newly equipped weapon's model is placed
    host::SceneObject* HitPlane = nullptr;  // layer PlaneHit: weapon rays land on it
    host::SceneObject* Ground = nullptr;    // layer Ground

    GameManager* gameManager = nullptr;
    GameController* gameController = nullptr;
    CameraController* cameraController = nullptr;
    MapController* mapController = nullptr;
    // Named buttons for scripted play ("play", "next", "retry", weapon buttons): screens register theirs.
    SceneButtons* Buttons = nullptr;
};
