#pragma once
// Frames a camera shot for the screen's aspect. A shot is designed for a 16:9 landscape screen and
// may carry a second framing for a 9:16 portrait one: between the two aspects the camera glides
// from one pose to the other (by the aspect's logarithm, so 1:1 sits halfway), and past them the
// nearer pose is kept with its vertical angle widened just enough to keep its designed width on a
// narrower screen. A shot without a portrait framing widens its landscape angle instead, which keeps
// the lanes in view but shows them small on a tall screen.
//
// The pose is written to the camera object's local transform and the camera's angle, so pointer
// rays and the picture agree; the front-end applies it before each frame.
#include <optional>

#include "game/scene/StageData.h"
#include "host/Behaviour.h"

class ShotFraming : public host::Behaviour {
    HOST_COMPONENT(ShotFraming)
public:
    static constexpr float LandscapeAspect = 16.0f / 9.0f;
    static constexpr float PortraitAspect = 9.0f / 16.0f;
    // The widest vertical angle a fitted shot gets: past it the picture bends more than it is worth.
    static constexpr float MaxFieldOfView = 100.0f;

    ShotPose landscape;
    std::optional<ShotPose> portrait;

    ShotFraming() = default;
    ShotFraming(const ShotFraming&) = default;

    // The vertical angle that shows on a screen of this aspect the width designed shows at
    // designAspect; screens at least that wide keep designed.
    static float FitFieldOfView(float designed, float aspect, float designAspect);
    // The pose for a screen of this aspect (width over height).
    ShotPose For(float aspect) const;
    void Apply(float aspect);
};
