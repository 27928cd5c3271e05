#pragma once
#include "host/Math.h"

namespace host {

// A half-line; the direction need not be unit length (casts normalise it).
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};

    Vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace host
