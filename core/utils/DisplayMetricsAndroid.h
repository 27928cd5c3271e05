#pragma once
// The Android display metrics, read once through the Android bridge when the class is first used,
// and only when the host's screen reports that the game runs on Android; elsewhere every value
// stays 0. They are not refreshed after a rotation or resize.
//
// Derived classes may write the values (and read them afresh with SetUp), for platform layers and
// tests.
#include <cstdint>

#include "core/utils/IAndroidBridge.h"

namespace Kestrel::Core::Runtime::Utils {

class DisplayMetricsAndroid {
public:
    static float Density();
    static int32_t DensityDPI();
    static int32_t HeightPixels();
    static int32_t WidthPixels();
    static float ScaledDensity();
    static float XDPI();
    static float YDPI();

    // The pixel diagonal over the density dpi is more than 6.6 inches. False while the metrics are
    // 0 (off Android).
    static bool IsTablet();

protected:
    DisplayMetricsAndroid() = default;

    static void Density(float value);
    static void DensityDPI(int32_t value);
    static void HeightPixels(int32_t value);
    static void WidthPixels(int32_t value);
    static void ScaledDensity(float value);
    static void XDPI(float value);
    static void YDPI(float value);

    // Reads the metrics through the current bridge on Android and sets them all to 0 elsewhere.
    static void SetUp();
    // Reads the metrics through this bridge, whatever the platform.
    static void ReadFrom(IAndroidBridge& bridge);

private:
    static AndroidDisplayMetrics& Values();
};

}  // namespace Kestrel::Core::Runtime::Utils
