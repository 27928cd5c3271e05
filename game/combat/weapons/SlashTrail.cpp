/*
 * Holds the swipe's points, oldest first, each with its time and stroke, and drops them as they
 * age or when the list is full.
 */
#include "game/combat/weapons/SlashTrail.h"

#include <algorithm>

#include "host/Host.h"

void SlashTrail::AddPoint(const host::Vec3& position) {
    // Nearly still input adds nothing within a stroke, but a new stroke gets its first point even
    // at the same spot.
    if (!points_.empty() && points_.back().stroke == stroke_ && glm::distance(points_.back().position, position) < 0.02f)
        return;
    if (MaxPoints > 0 && static_cast<int32_t>(points_.size()) >= MaxPoints) points_.erase(points_.begin());
    // Reserved once, so a long swipe allocates nothing after its first points.
    if (points_.capacity() < static_cast<size_t>(std::max(MaxPoints, 1))) points_.reserve(static_cast<size_t>(std::max(MaxPoints, 1)));
    points_.push_back({position, host::Time::Now(), stroke_});
}

float SlashTrail::Age(const Point& p, double now) const {
    // Avoids dividing by zero: with no lifetime, a point counts as fully aged.
    if (!(Life > 0)) return 1.0f;
    return std::clamp(static_cast<float>((now - p.time) / Life), 0.0f, 1.0f);
}

void SlashTrail::OnUpdate() {
    const double now = host::Time::Now();
    // Points are appended in time order, so everything before the first young one has expired.
    auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.time < Life; });
    points_.erase(points_.begin(), alive);
}
