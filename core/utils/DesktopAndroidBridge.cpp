/*
 * Stands in for the Java side with named placeholder handles, screen readings and log lines. The
 * handles passed in are ignored, so a null one works as well as one made here. Nothing is stored
 * between calls, so the methods can be called in any order.
 */
#include "core/utils/DesktopAndroidBridge.h"

#include <cmath>

#include "host/Log.h"
#include "host/Screen.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
// ref stays null because there is no Java object behind the handle; only the name tells handles
// apart.
JavaHandle Named(std::string name) { return std::make_shared<JavaObject>(JavaObject{nullptr, std::move(name)}); }
}  // namespace

JavaHandle DesktopAndroidBridge::PlayerActivityClass() { return Named("player activity class"); }

JavaHandle DesktopAndroidBridge::CurrentActivity(const JavaHandle&) { return Named("current activity"); }

JavaHandle DesktopAndroidBridge::GetSystemService(const JavaHandle&, std::string_view name) {
    return Named(std::string(name));
}

AndroidDisplayMetrics DesktopAndroidBridge::ReadDisplayMetrics(const JavaHandle&) {
    const float dpi = host::Screen::Dpi();
    AndroidDisplayMetrics m;
    // A 320 dpi screen gives density 2, and 0 dpi gives density 0.
    m.density = dpi / 160.0f;
    // The integer field is rounded to nearest, so 159.6 becomes 160 where a plain cast would give
    // 159.
    m.densityDpi = static_cast<int32_t>(std::lround(dpi));
    m.heightPixels = host::Screen::Height();
    m.widthPixels = host::Screen::Width();
    m.scaledDensity = m.density;
    m.xdpi = dpi;
    m.ydpi = dpi;
    return m;
}

void DesktopAndroidBridge::Vibrate(const JavaHandle&, int64_t milliseconds) {
    host::Log::Info("Vibrator: vibrate " + std::to_string(milliseconds) + " ms");
}

void DesktopAndroidBridge::Vibrate(const JavaHandle&, std::span<const int64_t> pattern, int32_t repeat) {
    std::string text = "Vibrator: vibrate pattern [";
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i) text += ", ";
        text += std::to_string(pattern[i]);
    }
    text += "] repeat " + std::to_string(repeat);
    host::Log::Info(text);
}

void DesktopAndroidBridge::Cancel(const JavaHandle&) { host::Log::Info("Vibrator: cancel"); }

}  // namespace Kestrel::Core::Runtime::Utils
