/*
 * Builds the vertex and index lists of the basic shapes, centred on the origin. BuildMesh picks
 * the dimensions for a kind and calls the helpers, which append to the same MeshData. Each helper
 * offsets its indices by the number of vertices already there, so a cylinder can be one side plus
 * two caps. The triangles wind counter-clockwise seen from the side their normal points to, in
 * right-handed axes.
 */
#include "app/MeshFactory.h"

#include <cmath>
#include <numbers>

namespace {

using host::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

// Appends a square of side 2 * half, pushed out along n by half. u cross v must equal n, otherwise
// the winding disagrees with the normal.
void Face(MeshData& m, Vec3 n, Vec3 u, Vec3 v, float half) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vec3 c = n * half;
    m.vertices.push_back({c - u * half - v * half, n});
    m.vertices.push_back({c + u * half - v * half, n});
    m.vertices.push_back({c + u * half + v * half, n});
    m.vertices.push_back({c - u * half + v * half, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A surface of revolution around y: profile points (radius, y) with their normals in the (r, y) plane.
void Lathe(MeshData& m, const std::vector<host::Vec2>& profile, const std::vector<host::Vec2>& normals,
           int32_t segments) {
    // The profile must run from low y to high y, because the index order below makes the triangles
    // face outward only then.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const auto rings = static_cast<uint32_t>(profile.size());
    for (uint32_t i = 0; i < rings; ++i) {
        // The column at angle 0 is repeated at the full turn, so a ring has segments + 1 vertices,
        // which is the stride used for the indices.
        for (int32_t s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            Vec3 n(normals[i].x * ca, normals[i].y, normals[i].x * sa);
            const float len = glm::length(n);
            // A zero normal becomes straight up instead of being divided by zero.
            m.vertices.push_back({{profile[i].x * ca, profile[i].y, profile[i].x * sa}, len > 0 ? n / len : Vec3(0, 1, 0)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rings; ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = base + i * stride + s, b = a + stride;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// The rim has its own vertices with a flat normal, so a cap meets the side of a cylinder or cone
// in a hard edge. up also flips the winding.
void Disc(MeshData& m, float y, float r, bool up, int32_t segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.vertices.push_back({{0, y, 0}, n});
    for (int32_t s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{r * std::cos(a), y, r * std::sin(a)}, n});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        m.indices.insert(m.indices.end(), up ? std::initializer_list<uint32_t>{base, base + 2 + s, base + 1 + s}
                                              : std::initializer_list<uint32_t>{base, base + 1 + s, base + 2 + s});
}

// Profile of a sphere of radius r whose upper half is lifted by lift and lower half lowered by lift.
void Capsule(MeshData& m, float r, float lift, int32_t segments) {
    std::vector<host::Vec2> p, n;
    const int32_t half = std::max(3, segments / 4);
    // Two rings at the equator (one per hemisphere) make the straight middle section; a sphere has none.
    const int32_t equator = lift > 0.0f ? 1 : 0;
    // With 16 segments half is 4: a sphere gets 9 rings, a capsule 10. There i = 4 and i = 5 both
    // give k = 4, the equator, once at -lift and once at +lift.
    for (int32_t i = 0; i <= 2 * half + equator; ++i) {
        const int32_t k = i <= half ? i : i - equator;
        const float a = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(2 * half);
        const float y = std::sin(a) * r + (i <= half ? -lift : lift);
        p.push_back({std::cos(a) * r, y});
        n.push_back({std::cos(a), std::sin(a)});
    }
    Lathe(m, p, n, segments);
}

}  // namespace

MeshKind KindOf(host::MeshShape shape) {
    switch (shape) {
        case host::MeshShape::Box: return MeshKind::Box;
        case host::MeshShape::Sphere: return MeshKind::Sphere;
        case host::MeshShape::Capsule: return MeshKind::Capsule;
        case host::MeshShape::Cylinder: return MeshKind::Cylinder;
        case host::MeshShape::Plane: return MeshKind::Plane;
        case host::MeshShape::Cone: return MeshKind::Cone;
    }
    // Reached only by a value outside the enumerators.
    return MeshKind::Box;
}

MeshData BuildMesh(MeshKind kind, const RenderData& d, int32_t segments) {
    MeshData m;
    // Even, so that every round shape is its own mirror image across x = 0 (the renderer counts on it).
    const int32_t seg = ((segments > 0 ? segments : d.segments) + 1) & ~1;
    switch (kind) {
        case MeshKind::Box:
            Face(m, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f);
            Face(m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f);
            Face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.5f);
            Face(m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
            Face(m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
            Face(m, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 0.5f);
            break;
        case MeshKind::Sphere: Capsule(m, 0.5f, 0.0f, seg); break;
        case MeshKind::Capsule:
            // capsuleHeight includes the caps: height 2 and radius 0.5 give a lift of 0.5 and ends
            // at y = -1 and 1. A height below twice the radius leaves a plain sphere of that
            // radius.
            Capsule(m, d.capsuleRadius, std::max(0.0f, d.capsuleHeight * 0.5f - d.capsuleRadius), seg);
            break;
        case MeshKind::Cylinder: {
            const float r = d.cylinderRadius, h = d.cylinderHeight * 0.5f;
            Lathe(m, {{r, -h}, {r, h}}, {{1, 0}, {1, 0}}, seg);
            Disc(m, h, r, true, seg);
            Disc(m, -h, r, false, seg);
            break;
        }
        case MeshKind::Cone: {
            const float r = d.coneRadius, h = d.coneHeight * 0.5f;
            // The side's normal leans up by the slope.
            const host::Vec2 n = glm::normalize(host::Vec2(2 * h, r));
            // The tip is a full ring of coincident vertices, so each keeps the normal of its own
            // direction. For radius 3 and height 4 that normal is (0.8, 0.6) in the (r, y) plane.
            Lathe(m, {{r, -h}, {0, h}}, {n, n}, seg);
            Disc(m, -h, r, false, seg);
            break;
        }
        case MeshKind::Plane: Face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.5f); 
            // Face put the square at y = 0.5; this drops it to y = 0 and stretches its sides to
            // planeSize.
            for (auto& v : m.vertices) v.position = {v.position.x * d.planeSize, 0, v.position.z * d.planeSize};
            break;
        case MeshKind::Quad:
            Face(m, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, 0.5f);
            // Brings the unit square back from z = -0.5 to the origin; it still faces -z.
            for (auto& v : m.vertices) v.position.z = 0;
            break;
        case MeshKind::Count: break;
    }
    return m;
}
