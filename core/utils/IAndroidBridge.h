#pragma once
// The calls the device helpers make into the Android Java runtime, behind an interface so that the
// same helpers run (and are tested) off the device. Current() is the platform's bridge: the JNI one
// in Android builds, the desktop one elsewhere; SetCurrent replaces it, for example with a recording
// bridge in tests.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Kestrel::Core::Runtime::Utils {

// A Java object reached through a bridge. In Android builds ref is a JNI global reference, deleted
// when the last handle to it goes; a bridge without Java leaves it null. name says what it stands
// for, for logs and tests.
struct JavaObject {
    void* ref = nullptr;
    std::string name;
};
using JavaHandle = std::shared_ptr<JavaObject>;

// The fields of an android.util.DisplayMetrics.
struct AndroidDisplayMetrics {
    float density = 0;
    int32_t densityDpi = 0;
    int32_t heightPixels = 0;
    int32_t widthPixels = 0;
    float scaledDensity = 0;
    float xdpi = 0;
    float ydpi = 0;
};

class IAndroidBridge {
public:
    virtual ~IAndroidBridge() = default;

    // The host's player activity class, whose static field holds the running activity.
    virtual JavaHandle PlayerActivityClass() = 0;
    virtual JavaHandle CurrentActivity(const JavaHandle& playerActivityClass) = 0;
    // activity.getSystemService(name)
    virtual JavaHandle GetSystemService(const JavaHandle& activity, std::string_view name) = 0;
    // A new DisplayMetrics filled by activity.getWindowManager().getDefaultDisplay().getMetrics(it);
    // every Java reference made on the way is released before returning.
    virtual AndroidDisplayMetrics ReadDisplayMetrics(const JavaHandle& activity) = 0;
    // vibrator.vibrate(milliseconds)
    virtual void Vibrate(const JavaHandle& vibrator, int64_t milliseconds) = 0;
    // vibrator.vibrate(pattern, repeat): alternating off and on milliseconds, looping from index
    // repeat, or once for -1.
    virtual void Vibrate(const JavaHandle& vibrator, std::span<const int64_t> pattern, int32_t repeat) = 0;
    // vibrator.cancel()
    virtual void Cancel(const JavaHandle& vibrator) = 0;

    static IAndroidBridge& Current();
    // Null restores the platform's bridge.
    static void SetCurrent(std::shared_ptr<IAndroidBridge> bridge);
};

}  // namespace Kestrel::Core::Runtime::Utils
