#pragma once
// Vector, quaternion and matrix types of the host (glm). The world is y-up with +z forward and
// +x right (left-handed); Euler angles are in degrees and apply z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

inline constexpr Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Euler degrees (x pitch, y yaw, z roll) to a rotation: roll first, then pitch, then yaw.
Quat FromEulerDegrees(const Vec3& degrees);
// The inverse of FromEulerDegrees; each angle in [0, 360).
Vec3 ToEulerDegrees(const Quat& q);

}  // namespace host
