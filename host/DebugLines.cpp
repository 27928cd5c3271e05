/*
 * Appends debug lines to the current host's layer; screen points get z = 0 so both lists can hold
 * the same line type.
 */
#include "host/DebugLines.h"

#include "host/Host.h"

namespace host {

void DebugLines::AddScreen(const Vec2& from, const Vec2& to, const Color& color, float width) {
    Host::Current().GetSystem<DebugLines>().screen_.push_back({Vec3(from, 0.0f), Vec3(to, 0.0f), color, width});
}

void DebugLines::AddWorld(const Vec3& from, const Vec3& to, const Color& color, float width) {
    Host::Current().GetSystem<DebugLines>().world_.push_back({from, to, color, width});
}

}  // namespace host
