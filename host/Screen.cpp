/*
 * Keeps one process-wide record of the screen, which the setters fill and the getters read back.
 * SafeArea is worked out anew on each call, so size and insets may be set in either order.
 */
#include "host/Screen.h"

#include <algorithm>

namespace host {

namespace {
struct State {
    int32_t width = 1920;
    int32_t height = 1080;
    float dpi = 96;
    Platform platform = Platform::Desktop;
    float insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int32_t Screen::Width() { return S().width; }
int32_t Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
Platform Screen::CurrentPlatform() { return S().platform; }

Rect Screen::SafeArea() {
    const State& s = S();
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // Insets larger than the screen leave an empty area at the screen's middle, never a negative one.
    const float left = std::min(s.insets[0], w), bottom = std::min(s.insets[3], h);
    // With a width of 1000 and insets of 100 left and 50 right, the area runs from 100 to 950.
    // With 700 and 600, right becomes max(700, 400) = 700 and the width is 0.
    const float right = std::max(left, w - s.insets[2]), top = std::max(bottom, h - s.insets[1]);
    return {left, bottom, right - left, top - bottom};
}

void Screen::SetSafeInsets(float left, float top, float right, float bottom) {
    const float v[4] = {left, top, right, bottom};
    // Comparing with > 0 turns NaN into 0 as well.
    for (int i = 0; i < 4; ++i) S().insets[i] = v[i] > 0 ? v[i] : 0;
}

void Screen::SetSize(int32_t width, int32_t height) {
    S().width = std::max<int32_t>(0, width);
    S().height = std::max<int32_t>(0, height);
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 0; }
void Screen::SetPlatform(Platform platform) { S().platform = platform; }
void Screen::Reset() { S() = State{}; }

}  // namespace host
