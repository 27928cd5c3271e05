#pragma once
#include "host/Math.h"

namespace host {

class Collider;

// One hit of a ray cast. The collider pointer is only meant to be used in the step that cast the ray:
// it is not kept alive by the hit.
struct RaycastHit {
    Vec3 point{0.0f};
    float distance = 0;
    Vec3 normal{0.0f};
    Collider* collider = nullptr;
};

}  // namespace host
