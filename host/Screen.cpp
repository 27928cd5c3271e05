#include "host/Screen.h"

#include <algorithm>

namespace host {

namespace {
struct State {
    int32_t width = 1920;
    int32_t height = 1080;
    float dpi = 96;
    Platform platform = Platform::Desktop;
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

void Screen::SetSize(int32_t width, int32_t height) {
    S().width = std::max<int32_t>(0, width);
    S().height = std::max<int32_t>(0, height);
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 0; }
void Screen::SetPlatform(Platform platform) { S().platform = platform; }
void Screen::Reset() { S() = State{}; }

}  // namespace host
