#include "host/Math.h"

#include <cmath>

namespace host {

Quat FromEulerDegrees(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(d.y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(d.z), Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

Vec3 ToEulerDegrees(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of R = Ry * Rx * Rz; read the angles back from its elements.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace host
