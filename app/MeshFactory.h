#pragma once
// The unit meshes the renderer draws every mesh renderer with, one per shape, centred on the origin:
// box 1 x 1 x 1, sphere 1 across, capsule, cylinder and cone upright along y with the proportions of
// data/render.json (the capsule matches the capsule collider's defaults), plane flat in x-z with
// normal +y, and a quad in x-y facing -z for sprites.
#include <cstdint>
#include <vector>

#include "app/RenderData.h"
#include "host/Math.h"
#include "host/MeshRenderer.h"

struct MeshVertex {
    host::Vec3 position;
    host::Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad, Count };

MeshKind KindOf(host::MeshShape shape);
// A shape whose mesh encloses its volume, every face wound outwards (the plane and the quad are open).
constexpr bool Closed(MeshKind kind) { return kind != MeshKind::Plane && kind != MeshKind::Quad && kind != MeshKind::Count; }
// A shape drawn with fewer segments when small on screen (the sphere, capsule, cylinder and cone).
constexpr bool Round(MeshKind kind) {
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder || kind == MeshKind::Cone;
}
// segments = 0: the data's own count; an odd count is rounded up to even. Every mesh is its own
// mirror image across x = 0.
MeshData BuildMesh(MeshKind kind, const RenderData& data, int32_t segments = 0);
