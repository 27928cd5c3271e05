#pragma once
// A destination on another canvas, kept with the attractor's scene data; nothing flies to it yet.
#include "host/Math.h"
#include "host/Object.h"
#include "host/Transform.h"

struct DifferentCanvasTarget {
    host::Ref<host::Transform> TargetTransform;
    host::Vec2 TargetLocalOffset{0.0f};
};
