/*
 * Forwards each call to the PhysicsWorld of Host::Current(), looked up anew every time, so nothing
 * is kept here between calls.
 */
#include "host/Physics.h"

#include "host/Host.h"
#include "host/PhysicsWorld.h"

namespace host {

int Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, std::span<RaycastHit> buffer,
                     bool hitTriggers) {
    return Host::Current().GetSystem<PhysicsWorld>().Raycast(ray, maxDistance, layerMask, buffer, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    // The single hit is passed as a buffer of one, so the general ray cast keeps just the nearest;
    // hit is left untouched on a miss.
    return Raycast(ray, maxDistance, layerMask, std::span<RaycastHit>(&hit, 1), hitTriggers) > 0;
}

void Physics::SetLayersCollide(int32_t a, int32_t b, bool collide) {
    Host::Current().GetSystem<PhysicsWorld>().SetLayersCollide(a, b, collide);
}

bool Physics::LayersCollide(int32_t a, int32_t b) { return Host::Current().GetSystem<PhysicsWorld>().LayersCollide(a, b); }

}  // namespace host
