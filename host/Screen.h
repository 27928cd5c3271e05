#pragma once
// The device's screen as the front-end reports it: size in pixels, dots per inch and the platform the
// game runs on. Process-wide; tests set what they need and Reset() afterwards.
#include <cstdint>

namespace host {

enum class Platform : uint8_t { Desktop, Android, IOS };

class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    static float Dpi();
    static Platform CurrentPlatform();

    static void SetSize(int32_t width, int32_t height);
    static void SetDpi(float dpi);
    static void SetPlatform(Platform platform);
    // 1920 x 1080 at 96 dpi on the desktop.
    static void Reset();
};

}  // namespace host
