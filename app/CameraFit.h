#pragma once
// Keeps the designers' shots working on a tall screen. A shot's field of view is set for a landscape
// screen (16:9); on a narrower screen the same vertical angle would cut the lanes off at the sides, so
// the vertical angle is widened until the horizontal view matches the landscape one. The cameras'
// own field of view is changed (not just the picture), so pointer rays and the picture agree.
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
