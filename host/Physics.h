#pragma once
// The physics of the current host, for game code.
#include <cstdint>
#include <span>

#include "host/Ray.h"
#include "host/RaycastHit.h"

namespace host {

class Physics {
public:
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    // Hits of live colliders on the layers of layerMask within maxDistance, nearest first, into the
    // caller's buffer (the nearest buffer.size() when there are more). Nothing is allocated. A ray
    // that starts inside a collider does not hit it. Returns the number of hits written. Colliders
    // moved, switched on or off, or reshaped through their setters (SetCenter, SetSize, SetRadius...)
    // are seen at once; a size or centre written straight into the field only from the next physics
    // step on.
    static int Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, std::span<RaycastHit> buffer,
                       bool hitTriggers = true);
    // The nearest hit only.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask = AllLayers,
                        bool hitTriggers = true);

    static void SetLayersCollide(int32_t a, int32_t b, bool collide);
    static bool LayersCollide(int32_t a, int32_t b);
};

}  // namespace host
