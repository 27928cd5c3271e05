#pragma once
// Builds the weapon objects of the gameplay scene from their designer values: the four weapons (all
// inactive) and the weapon controller that owns them and equips them at the start point.
#include "game/combat/weapons/WeaponVisuals.h"
#include "host/Host.h"
#include "host/ParticleSystem.h"

class WeaponController;

// The weapons go under parent, the controller under managers (either may be null: the scene root).
WeaponController& BuildWeaponObjects(host::Host& host, const WeaponVisuals& visuals, host::Transform* parent,
                                     host::Transform* managers, host::Transform* start);

// A particle system from its designer values, not playing until asked.
void ApplyParticles(host::ParticleSystem& ps, const WeaponVisuals::Particles& p);
