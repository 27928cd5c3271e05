#pragma once
#include <cstdint>
#include <string>

#include "host/Renderer.h"

namespace host {

enum class MeshShape : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone };

// A simple solid of unit size (scaled by size and the object), or a named model the front-end knows.
class MeshRenderer final : public Renderer {
    HOST_COMPONENT(MeshRenderer)
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    std::string model;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
};

}  // namespace host
