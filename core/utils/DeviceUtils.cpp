/*
 * Classifies the screen by shape first and then by physical size, reading the host's screen afresh
 * on each call.
 */
#include "core/utils/DeviceUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Screen.h"

namespace Kestrel::Core::Runtime::Utils {

DeviceType DeviceUtils::GetDeviceType() {
    const int32_t w = host::Screen::Width();
    const int32_t h = host::Screen::Height();
    const auto longSide = static_cast<float>(std::max(w, h));
    const auto shortSide = static_cast<float>(std::min(w, h));
    if (shortSide <= 0) return DeviceType::Phone;  // no screen has no shape
    const float aspect = longSide / shortSide;
    // 2048 x 1536 at 264 dpi has aspect 1.33 and diagonal 9.7 inches, so Tablet; 1920 x 1080 has
    // aspect 1.78 and is Phone at any size.
    return aspect < 1.6f && DeviceDiagonalSizeInInches() > 6.5f ? DeviceType::Tablet : DeviceType::Phone;
}

float DeviceUtils::DeviceDiagonalSizeInInches() {
    const float dpi = host::Screen::Dpi();
    // Infinity passes the size test, leaving the shape to decide.
    if (dpi <= 0) return std::numeric_limits<float>::infinity();
    const float w = static_cast<float>(host::Screen::Width()) / dpi;
    const float h = static_cast<float>(host::Screen::Height()) / dpi;
    return std::sqrt(w * w + h * h);
}

}  // namespace Kestrel::Core::Runtime::Utils
