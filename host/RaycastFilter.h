#pragma once
// Mixed into a component to veto pointer hits on its object's graphics: a graphic is hit only where
// every live filter on its object agrees.
#include "host/Math.h"

namespace host {

class Camera;

class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    // eventCamera is null for a canvas drawn over the screen.
    virtual bool IsRaycastLocationValid(const Vec2& screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace host
