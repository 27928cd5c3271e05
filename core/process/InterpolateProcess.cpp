/*
 * Keeps the span instead of the end: 1 to 0 stores -1, and a quarter of the way gives 0.75.
 */
#include "core/process/InterpolateProcess.h"

namespace Kestrel::Core::Runtime::Process {

InterpolateProcess::InterpolateProcess(float duration, float startValue, float endValue)
    : TimedProcess(duration), startValue(startValue), difference(endValue - startValue) {}

}  // namespace Kestrel::Core::Runtime::Process
