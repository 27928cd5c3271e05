/*
 * Passes vibration requests to the current Android bridge. Each request first goes through SetUp,
 * which looks up the activity class, the activity and the vibrator service in that order, since
 * each lookup needs the handle before it.
 */
#include "core/utils/VibrationUtils.h"

namespace Kestrel::Core::Runtime::Utils {

void VibrationUtils::SetUp() {
    static bool done = false;
    if (done) return;
    // Set before the lookups, so they run once even if one returns an empty handle.
    done = true;
    IAndroidBridge& bridge = IAndroidBridge::Current();
    hostPlayer = bridge.PlayerActivityClass();
    currentActivity = bridge.CurrentActivity(hostPlayer);
    vibrator = bridge.GetSystemService(currentActivity, "vibrator");
}

void VibrationUtils::Vibrate() { Vibrate(kDefaultVibrationMilliseconds); }

void VibrationUtils::Vibrate(int64_t milliseconds) {
    SetUp();
    IAndroidBridge::Current().Vibrate(vibrator, milliseconds);
}

void VibrationUtils::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
    SetUp();
    IAndroidBridge::Current().Vibrate(vibrator, pattern, repeat);
}

void VibrationUtils::Cancel() {
    SetUp();
    IAndroidBridge::Current().Cancel(vibrator);
}

}  // namespace Kestrel::Core::Runtime::Utils
