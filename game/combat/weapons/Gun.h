#pragma once
// The pistol and the minigun: while the pointer is held, a shot every IntervalAttack seconds at the
// spot under the pointer, the first one at the press. A shot strikes the first monster hit box on its
// ray, or leaves a ground-hit mark; only hits cost power.
#include <array>
#include <limits>

#include "game/combat/weapons/Weapon.h"
#include "host/Animator.h"
#include "host/ParticleSystem.h"

class Gun : public Weapon {
    HOST_COMPONENT(Gun)
public:
    host::Ref<host::Animator> animator_gun;
    host::Ref<host::ParticleSystem> fxShotPoint;
    host::Ref<host::ParticleSystem> fxCartouche;  // may be empty

    Gun() = default;
    Gun(const Gun& other);

    void OnUpdate() override;
    void Idle();
    void Attack() override;

    void VisitReferences(host::ReferenceVisitor& v) override {
        Weapon::VisitReferences(v);
        v(animator_gun);
        v(fxShotPoint);
        v(fxCartouche);
    }

private:
    host::Routine IAttack();

    std::array<host::RaycastHit, 1> m_Results{};
    std::array<host::RaycastHit, 1> m_ground{};
    host::RoutineHandle firing;
    double lastShot = -std::numeric_limits<double>::infinity();
};
