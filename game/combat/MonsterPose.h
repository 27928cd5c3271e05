#pragma once
// Poses a monster's primitive model from its animation controller, so the front-end only draws
// meshes: legs swing while it walks, arms strike while it attacks, wings flap, the parts flash on a
// hit, and the body tips over (a flyer drops to the ground) once it has died. The parts' colours are
// their own, tinted by the material the monster gives its skin renderer (living or dead).
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/Animator.h"
#include "host/Behaviour.h"
#include "host/MeshRenderer.h"
#include "host/Transform.h"

class MonsterPose : public host::Behaviour {
    HOST_COMPONENT(MonsterPose)
public:
    enum class Swing : uint8_t { None, Leg, Arm, Wing, Tail };
    struct Part {
        host::Ref<host::Transform> transform;
        host::Ref<host::MeshRenderer> renderer;
        host::Color color{};
        host::Vec3 restEuler{0.0f};
        Swing swing = Swing::None;
        float phase = 0;  // 0 or 1: which side of the stride
        // The rest pose as rotations, kept while restEuler stays put: the rotation is y * x * z, and a
        // swing turns one axis, so it is a single axis turn between two of these.
        host::Vec3 cachedRest{std::nanf("")};
        host::Quat rest{1, 0, 0, 0}, restYX{1, 0, 0, 0}, restZ{1, 0, 0, 0};
    };

    host::Ref<host::Animator> animator;
    host::Ref<host::MeshRenderer> skin;
    host::Ref<host::Transform> pivot;  // carries the parts; tipped over and lowered after death
    float hover = 0;                   // the pivot's resting height (flyers)
    std::vector<Part> parts;

    MonsterPose() = default;
    MonsterPose(const MonsterPose&) = default;

    int ExecutionOrder() const override { return 100; }
    void OnLateUpdate() override;

    void VisitReferences(host::ReferenceVisitor& visitor) override;
};
