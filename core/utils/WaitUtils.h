#pragma once
// Ready-made waits for timed routines, shared by every routine that yields them, so that a routine
// pauses for a common duration without making a wait of its own:
//   co_await WaitUtils::Wait0p1Sec;
// WaitForFrame waits for the end of the current frame; the others wait seconds of scaled game time.
// Two differ from their names, on purpose: Wait0p66Sec is 0.667 s and Wait1p3Sec is 1.333 s; Text
// (0.08 s) paces text that types itself out. They are const because every routine shares them.
#include "host/Routine.h"

namespace Kestrel::Core::Runtime::Utils {

class WaitUtils {
public:
    WaitUtils() = delete;

    static inline const host::EndOfFrame WaitForFrame{};
    static inline const host::WaitForSeconds Wait0Sec{0.0f};
    static inline const host::WaitForSeconds Wait0p001Sec{0.001f};
    static inline const host::WaitForSeconds Wait0p005Sec{0.005f};
    static inline const host::WaitForSeconds Wait0p01Sec{0.01f};
    static inline const host::WaitForSeconds Wait0p02Sec{0.02f};
    static inline const host::WaitForSeconds Wait0p015Sec{0.015f};
    static inline const host::WaitForSeconds Wait0p03Sec{0.03f};
    static inline const host::WaitForSeconds Wait0p05Sec{0.05f};
    static inline const host::WaitForSeconds Wait0p1Sec{0.1f};
    static inline const host::WaitForSeconds Wait0p12Sec{0.12f};
    static inline const host::WaitForSeconds Wait0p15Sec{0.15f};
    static inline const host::WaitForSeconds Wait0p2Sec{0.2f};
    static inline const host::WaitForSeconds Wait0p25Secs{0.25f};
    static inline const host::WaitForSeconds Wait0p3Sec{0.3f};
    static inline const host::WaitForSeconds Wait0p35Sec{0.35f};
    static inline const host::WaitForSeconds Wait0p4Sec{0.4f};
    static inline const host::WaitForSeconds Wait0p5Sec{0.5f};
    static inline const host::WaitForSeconds Wait0p55Sec{0.55f};
    static inline const host::WaitForSeconds Wait0p6Sec{0.6f};
    static inline const host::WaitForSeconds Wait0p66Sec{0.667f};
    static inline const host::WaitForSeconds Wait0p7Sec{0.7f};
    static inline const host::WaitForSeconds Wait0p8Sec{0.8f};
    static inline const host::WaitForSeconds Wait0p9Sec{0.9f};
    static inline const host::WaitForSeconds Wait1Sec{1.0f};
    static inline const host::WaitForSeconds Wait1p1Sec{1.1f};
    static inline const host::WaitForSeconds Wait1p2Sec{1.2f};
    static inline const host::WaitForSeconds Wait1p3Sec{1.333f};
    static inline const host::WaitForSeconds Wait1p4Sec{1.4f};
    static inline const host::WaitForSeconds Wait1p5Sec{1.5f};
    static inline const host::WaitForSeconds Wait1p533Sec{1.533f};
    static inline const host::WaitForSeconds Wait1p6Sec{1.6f};
    static inline const host::WaitForSeconds Wait1p7Sec{1.7f};
    static inline const host::WaitForSeconds Wait1p8Sec{1.8f};
    static inline const host::WaitForSeconds Wait1p9Sec{1.9f};
    static inline const host::WaitForSeconds Wait2Secs{2.0f};
    static inline const host::WaitForSeconds Wait3Secs{3.0f};
    static inline const host::WaitForSeconds Wait3p5Secs{3.5f};
    static inline const host::WaitForSeconds Wait4Secs{4.0f};
    static inline const host::WaitForSeconds Wait4p1Sec{4.1f};
    static inline const host::WaitForSeconds Wait4p65Secs{4.65f};
    static inline const host::WaitForSeconds Wait5Secs{5.0f};
    static inline const host::WaitForSeconds Wait8Secs{8.0f};
    static inline const host::WaitForSeconds Text{0.08f};
};

}  // namespace Kestrel::Core::Runtime::Utils
