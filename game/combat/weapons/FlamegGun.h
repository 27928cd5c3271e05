#pragma once
// The flamethrower: aims with no ray. While the pointer is held its flame (a trigger volume in front
// of the model) is on, and every monster hit box that comes into contact with it is struck; the flame
// is switched off and on at each interval boundary so a monster standing in it is struck once per
// interval. The volume is off whenever the flamethrower is not firing, since every contact costs power.
#include <limits>

#include "game/combat/weapons/Weapon.h"
#include "host/Animator.h"
#include "host/ParticleSystem.h"
#include "host/SceneObject.h"
#include "host/SoundSource.h"

class FlamegGun : public Weapon {
    HOST_COMPONENT(FlamegGun)
public:
    host::Ref<host::Animator> animator_gun;
    host::Ref<host::ParticleSystem> fxShotPoint;  // the flame
    host::Ref<host::ParticleSystem> fxCartouche;  // may be empty
    host::Ref<host::SceneObject> colliderfake;
    // The roar held while firing, whether or not the flame meets anything; may be empty.
    host::Ref<host::SoundSource> sfxFiring;

    FlamegGun() = default;
    FlamegGun(const FlamegGun& other);

    void OnActivate() override;
    void OnUpdate() override;
    void OnContactBegin(host::Collider& other) override;
    void Idle();

    void VisitReferences(host::ReferenceVisitor& v) override {
        Weapon::VisitReferences(v);
        v(animator_gun);
        v(fxShotPoint);
        v(fxCartouche);
        v(colliderfake);
        v(sfxFiring);
    }

private:
    host::Routine IAttack();
    void SetFlame(bool on);

    host::RoutineHandle firing;
    double lastPulse = -std::numeric_limits<double>::infinity();
};
