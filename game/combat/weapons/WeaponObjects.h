#pragma once
// Builds the weapon objects of the gameplay scene from their designer values: the four weapons (all
// inactive), the weapon start point and the weapon controller that owns them.
#include "game/combat/weapons/WeaponVisuals.h"
#include "host/Host.h"
#include "host/ParticleSystem.h"

class WeaponController;

struct WeaponObjects {
    WeaponController* controller = nullptr;
    host::SceneObject* startPoint = nullptr;
};

WeaponObjects BuildWeaponObjects(host::Host& host, const WeaponVisuals& visuals);

// A particle system from its designer values, not playing until asked.
void ApplyParticles(host::ParticleSystem& ps, const WeaponVisuals::Particles& p);
