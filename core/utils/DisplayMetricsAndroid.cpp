/*
 * Caches one set of metrics for the whole process and serves the getters, setters and IsTablet
 * from it. The first access through Values() runs SetUp, which zeroes the cache and, on Android,
 * fills it through the current bridge. After that the cache changes only through a setter, SetUp
 * or ReadFrom, so replacing the bridge later has no effect by itself.
 */
#include "core/utils/DisplayMetricsAndroid.h"

#include <cmath>

#include "host/Screen.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
AndroidDisplayMetrics gValues;
// Marks that a read was attempted, not that it succeeded: a bridge that returns zeros is not asked
// again by the getters.
bool gSetUp = false;
}  // namespace

AndroidDisplayMetrics& DisplayMetricsAndroid::Values() {
    if (!gSetUp) SetUp();
    return gValues;
}

void DisplayMetricsAndroid::SetUp() {
    // Set here as well as in ReadFrom, because off Android ReadFrom is not called and the next
    // access would zero any values written meanwhile.
    gSetUp = true;
    gValues = {};
    if (host::Screen::CurrentPlatform() == host::Platform::Android) ReadFrom(IAndroidBridge::Current());
}

void DisplayMetricsAndroid::ReadFrom(IAndroidBridge& bridge) {
    // Keeps a direct call from being overwritten by the SetUp that the first getter would
    // otherwise run.
    gSetUp = true;
    // The handles are released when they go out of scope here.
    const JavaHandle playerClass = bridge.PlayerActivityClass();
    const JavaHandle activity = bridge.CurrentActivity(playerClass);
    gValues = bridge.ReadDisplayMetrics(activity);
}

float DisplayMetricsAndroid::Density() { return Values().density; }
int32_t DisplayMetricsAndroid::DensityDPI() { return Values().densityDpi; }
int32_t DisplayMetricsAndroid::HeightPixels() { return Values().heightPixels; }
int32_t DisplayMetricsAndroid::WidthPixels() { return Values().widthPixels; }
float DisplayMetricsAndroid::ScaledDensity() { return Values().scaledDensity; }
float DisplayMetricsAndroid::XDPI() { return Values().xdpi; }
float DisplayMetricsAndroid::YDPI() { return Values().ydpi; }

// Writing through Values() makes the first-use read happen before the write, so it cannot replace
// the written value later.
void DisplayMetricsAndroid::Density(float value) { Values().density = value; }
void DisplayMetricsAndroid::DensityDPI(int32_t value) { Values().densityDpi = value; }
void DisplayMetricsAndroid::HeightPixels(int32_t value) { Values().heightPixels = value; }
void DisplayMetricsAndroid::WidthPixels(int32_t value) { Values().widthPixels = value; }
void DisplayMetricsAndroid::ScaledDensity(float value) { Values().scaledDensity = value; }
void DisplayMetricsAndroid::XDPI(float value) { Values().xdpi = value; }
void DisplayMetricsAndroid::YDPI(float value) { Values().ydpi = value; }

bool DisplayMetricsAndroid::IsTablet() {
    const auto w = static_cast<float>(WidthPixels());
    const auto h = static_cast<float>(HeightPixels());
    const float diagonal = std::sqrt(w * w + h * h);
    const int32_t dpi = DensityDPI();
    // A zero dpi reads as an endless diagonal, or as no screen at all when the pixels are 0 too.
    if (dpi == 0) return diagonal > 0;
    // 2560 x 1600 at 320 dpi gives 3019 / 320 = 9.4, a tablet; 1920 x 1080 at 480 gives 4.6.
    return diagonal / static_cast<float>(dpi) > 6.6f;
}

}  // namespace Kestrel::Core::Runtime::Utils
