#pragma once
// The device's screen as the front-end reports it: size in pixels, dots per inch and the platform the
// game runs on. Process-wide; tests set what they need and Reset() afterwards.
#include <cstdint>

#include "host/Rect.h"

namespace host {

enum class Platform : uint8_t { Desktop, Android, IOS };

class Screen {
public:
    static int32_t Width();
    static int32_t Height();
    static float Dpi();
    static Platform CurrentPlatform();

    // The part of the screen no notch, rounded corner or system bar covers, in pixels (y up, (0, 0)
    // at the bottom-left): the whole screen less the insets the front-end reports.
    static Rect SafeArea();

    static void SetSize(int32_t width, int32_t height);
    // Pixels covered at each edge; negative values count as 0.
    static void SetSafeInsets(float left, float top, float right, float bottom);
    static void SetDpi(float dpi);
    static void SetPlatform(Platform platform);
    // 1920 x 1080 at 96 dpi on the desktop, all of it safe.
    static void Reset();
};

}  // namespace host
