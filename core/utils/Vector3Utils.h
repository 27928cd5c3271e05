#pragma once
// Named 3-vectors shared by effects and UI code, and a distance and interpolation that take their
// vectors by reference and allocate nothing. The vectors are writable on purpose: a caller may
// retune one for the whole game.
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Utils {

class Vector3Utils {
public:
    Vector3Utils() = delete;

    static float FastDistance(const host::Vec3& start, const host::Vec3& end);
    // result = start + (end - start) * percent for each component; percent is not clamped.
    static void FastLerp(const host::Vec3& start, const host::Vec3& end, float percent, host::Vec3& result);

    static inline host::Vec3 Zero{0.0f, 0.0f, 0.0f};
    static inline host::Vec3 One{1.0f, 1.0f, 1.0f};
    static inline host::Vec3 One1{-1.0f, 1.0f, 1.0f};
    static inline host::Vec3 OneP1{1.1f, 1.1f, 1.0f};
    static inline host::Vec3 One2{1.0f, -1.0f, 1.0f};
    static inline host::Vec3 One3{-1.0f, -1.0f, 1.0f};
    static inline host::Vec3 OneX{1.0f, 0.0f, 0.0f};
    static inline host::Vec3 OneY{0.0f, 1.0f, 0.0f};
    static inline host::Vec3 OneP5Y{0.0f, 1.5f, 0.0f};
    static inline host::Vec3 ZeroYP5{0.0f, 0.5f, 0.0f};
    static inline host::Vec3 OneYP8{1.0f, 1.8f, 1.0f};
    static inline host::Vec3 ZeroYP2{0.0f, 0.2f, 0.0f};
    static inline host::Vec3 ZeroYP3{0.0f, 0.3f, 0.0f};
    static inline host::Vec3 ZeroYP4{0.0f, 0.4f, 0.0f};
    static inline host::Vec3 OneP2{1.2f, 1.2f, 1.0f};
    static inline host::Vec3 OneP25{1.25f, 1.25f, 1.0f};
    static inline host::Vec3 OneP3{1.3f, 1.3f, 1.0f};
    static inline host::Vec3 OneP5{1.5f, 1.5f, 1.0f};
    static inline host::Vec3 OneP6{1.6f, 1.6f, 1.0f};
    static inline host::Vec3 OneP8{1.8f, 1.8f, 1.0f};
    static inline host::Vec3 ZeroP1{0.1f, 0.1f, 1.0f};
    static inline host::Vec3 ZeroP2{0.2f, 0.2f, 1.0f};
    static inline host::Vec3 ZeroP3{0.3f, 0.3f, 1.0f};
    static inline host::Vec3 ZeroP35{0.35f, 0.35f, 1.0f};
    static inline host::Vec3 ZeroP4{0.4f, 0.4f, 1.0f};
    static inline host::Vec3 ZeroP5{0.5f, 0.5f, 1.0f};
    static inline host::Vec3 ZeroP6{0.6f, 0.6f, 1.0f};
    static inline host::Vec3 ZeroP7{0.7f, 0.7f, 1.0f};
    static inline host::Vec3 ZeroP8{0.8f, 0.8f, 1.0f};
    static inline host::Vec3 ZeroP9{0.9f, 0.9f, 1.0f};
    static inline host::Vec3 ZeroP30{0.0f, 0.0f, 30.0f};
    static inline host::Vec3 P360{0.0f, 0.0f, 360.0f};
    static inline host::Vec3 Two{2.0f, 2.0f, 2.0f};
    static inline host::Vec3 TwoP2{2.2f, 2.2f, 1.0f};
    static inline host::Vec3 TwoP5{2.5f, 2.5f, 1.0f};
    static inline host::Vec3 Three{3.0f, 3.0f, 3.0f};
    static inline host::Vec3 Other{-0.15f, 0.0f, 0.0f};
    static inline host::Vec3 Other2{-0.25f, 0.0f, 0.0f};
};

}  // namespace Kestrel::Core::Runtime::Utils
