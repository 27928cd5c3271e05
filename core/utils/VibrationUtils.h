#pragma once
// The device's vibrator, through the Android bridge. The handles are fetched on the first call of
// any operation and kept until the process ends.
//
// The vibrator service has no vibrate without arguments: Vibrate() buzzes for
// kDefaultVibrationMilliseconds, a short tap.
#include <cstdint>
#include <span>

#include "core/utils/IAndroidBridge.h"

namespace Kestrel::Core::Runtime::Utils {

class VibrationUtils {
public:
    VibrationUtils() = delete;

    static constexpr int64_t kDefaultVibrationMilliseconds = 200;

    static void Vibrate();
    static void Vibrate(int64_t milliseconds);
    // pattern: alternating off and on durations in milliseconds; repeat: the index to loop from, -1
    // for none.
    static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
    static void Cancel();
    // True without asking the service: every device the game ships to is assumed to have one.
    static bool HasVibrator() { return true; }

    static inline JavaHandle hostPlayer;
    static inline JavaHandle currentActivity;
    static inline JavaHandle vibrator;

private:
    static void SetUp();
    static constexpr bool isAndroid() {
#ifdef __ANDROID__
        return true;
#else
        return false;
#endif
    }
};

}  // namespace Kestrel::Core::Runtime::Utils
