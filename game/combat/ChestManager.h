#pragma once
// A behaviour a scene binding may use to hide its own object; nothing in the game places it.
#include "host/Behaviour.h"
#include "host/SceneObject.h"

class ChestManager : public host::Behaviour {
    HOST_COMPONENT(ChestManager)
public:
    ChestManager() = default;
    ChestManager(const ChestManager&) = default;

    void OnSpawn() { Owner().SetActive(false); }
};
