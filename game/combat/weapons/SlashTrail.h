#pragma once
// What a swipe leaves on screen: the points of the hit plane the knife crossed, oldest first, each
// with the time it was reached. The front-end draws them as a bright ribbon over everything on the
// field, thinning and fading as the points age. It lives beside the knife, not under it, so a trail
// still fades out when the knife is put away. Nothing in play reads it.
#include <cstdint>
#include <vector>

#include "host/Behaviour.h"
#include "host/Math.h"

class SlashTrail : public host::Behaviour {
    HOST_COMPONENT(SlashTrail)
public:
    struct Point {
        host::Vec3 position{0.0f};
        double time = 0;
        int32_t stroke = 0;  // points of different strokes are never joined
    };

    // Designer values (data/weapons.json, Knife.Trail).
    float Life = 0.3f;         // seconds a point stays on screen
    float Width = 0.6f;        // the glow, in world units
    float CoreWidth = 0.2f;    // the bright edge inside it
    host::Color Color{0.8f, 0.95f, 1.0f, 0.8f};
    host::Color CoreColor{1.0f, 1.0f, 1.0f, 1.0f};
    float Lift = 0.1f;         // above the hit plane
    int32_t MaxPoints = 96;

    SlashTrail() = default;
    SlashTrail(const SlashTrail&) = default;

    void BeginStroke() { ++stroke_; }
    // Points closer than a hair to the stroke's last one add nothing but overdraw.
    void AddPoint(const host::Vec3& position);
    const std::vector<Point>& Points() const { return points_; }
    // 0 for a point reached at now (game time), 1 for one at the end of its life.
    float Age(const Point& p, double now) const;

    void OnUpdate() override;

private:
    std::vector<Point> points_;
    int32_t stroke_ = 0;
};
