#pragma once
// Keeps the designers' shots working on any screen shape. A camera with a shot framing (the
// gameplay scene's shots) takes the pose its framing gives for the screen's aspect; any other
// camera keeps its pose, and on a screen narrower than 16:9 its vertical angle is widened until the
// horizontal view matches the landscape one. The cameras' own pose and angle are changed (not just
// the picture), so pointer rays and the picture agree.
#include <cstdint>
#include <unordered_map>

namespace host {
class Host;
}

class CameraFit {
public:
    // The vertical angle (degrees) that shows on a screen of this aspect what designed shows at 16:9.
    static float FitFieldOfView(float designed, float aspect);
    void Apply(host::Host& host, float aspect);

private:
    std::unordered_map<int32_t, float> designed_;  // camera instance id -> the scene's own angle
};
