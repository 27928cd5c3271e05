#pragma once
// A body the physics moves by its velocity at each physics step (unless it is kinematic, when only
// the game moves it). The colliders on its object and below it belong to it: their contacts are also
// reported to its object. There is no gravity and no collision response: the game's bodies walk on
// designer-laid lanes and only need to be moved and to hear their contacts.
#include <cstddef>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

class RigidBody final : public Component {
    HOST_COMPONENT(RigidBody)
public:
    Vec3 velocity{0.0f};  // world units per second
    bool isKinematic = false;

    RigidBody() = default;
    RigidBody(const RigidBody& other) : Component(other), velocity(other.velocity), isKinematic(other.isKinematic) {}

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class PhysicsWorld;
    size_t slot_ = SIZE_MAX;
};

}  // namespace host
