#pragma once
// Shapes shared by the timed and interpolating processes.
#include <functional>

namespace Kestrel::Core::Runtime::Process {

// Maps the run fraction (0 at the start, 1 at the end) to the fraction of the span to apply; it may
// leave [0, 1] to overshoot. An empty curve means a straight run.
using EaseCurve = std::function<float(float)>;
// Called once when a process completes; not called when it is cancelled.
using CompletionCallback = std::function<void()>;

namespace detail {
// The run fraction; a duration that is not positive counts as already over, so the end value is
// written instead of the NaN or infinity that the division would give.
inline float Portion(float t, float duration) { return duration > 0 ? t / duration : 1.0f; }
}  // namespace detail

}  // namespace Kestrel::Core::Runtime::Process
