#pragma once
// The castle gate: holds the wave's hit points, reports each blow to the in-game screen, and falls
// (ending the wave lost) when they run out.
#include <cstdint>
#include <vector>

#include "game/combat/GateFeedback.h"
#include "host/Animator.h"
#include "host/Behaviour.h"
#include "host/Collider.h"
#include "host/ParticleSystem.h"
#include "host/Transform.h"
#include "host/Tween.h"

class GateCastle : public host::Behaviour {
    HOST_COMPONENT(GateCastle)
public:
    host::Ref<host::Transform> gate;
    host::Ref<host::Collider> collider;
    std::vector<host::Ref<host::Animator>> animator_cot;
    host::Ref<host::ParticleSystem> fx;
    // The flash and shake of a blow; may be empty.
    host::Ref<GateFeedback> feedback;
    int32_t Hp = 0;
    int32_t HpMax = 0;

    GateCastle() = default;
    GateCastle(const GateCastle& o)
        : host::Behaviour(o), gate(o.gate), collider(o.collider), animator_cot(o.animator_cot), fx(o.fx), feedback(o.feedback), Hp(o.Hp),
          HpMax(o.HpMax) {}

    void SetInfor(int32_t _Hp);
    void TakeDamage(int32_t damage);

    void VisitReferences(host::ReferenceVisitor& visitor) override {
        visitor(gate);
        visitor(collider);
        visitor(animator_cot);
        visitor(fx);
        visitor(feedback);
    }

private:
    host::Tween fall_;  // cancelled when the gate is stood up, so a late fall cannot tip it again
};
