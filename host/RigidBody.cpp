/*
 * Registers the body with the physics world on enable and takes it out on disable.
 */
#include "host/RigidBody.h"

#include "host/Host.h"
#include "host/PhysicsWorld.h"
#include "host/SceneObject.h"

namespace host {

void RigidBody::OnSceneEnable() { Owner().GetHost().GetSystem<PhysicsWorld>().Add(*this); }

void RigidBody::OnSceneDisable() {
    // Without a physics world there is nothing to leave.
    if (auto* w = Owner().GetHost().FindSystem<PhysicsWorld>()) w->Remove(*this);
}

}  // namespace host
