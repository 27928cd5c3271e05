/*
 * Drives a graphic's alpha along the straight line held by InterpolateProcess, one write per tick.
 * The constructors only settle the two ends of that line. TimeUpdated then writes the value for
 * the time reached.
 */
#include "core/process/FadeInProcess.h"

#include "core/process/GraphicFade.h"

namespace Kestrel::Core::Runtime::Process {

namespace {
constexpr float kStart = 1.0f;
constexpr float kEnd = 0.0f;
constexpr const char* kName = "FadeInProcess";

// The graphic is read only when its current alpha is asked for, so the default start logs no error
// for a graphic that is gone.
float StartOf(const host::Ref<host::Graphic>& graphic, bool fromCurrentAlpha) {
    return fromCurrentAlpha ? detail::GraphicAlpha(graphic, kStart, kName) : kStart;
}
}  // namespace

FadeInProcess::FadeInProcess(float duration, host::Ref<host::Graphic> graphic)
    : InterpolateProcess(duration, kStart, kEnd), graphic(std::move(graphic)) {}

// The base is initialised before the member, so StartOf reads the graphic before it is moved from.
FadeInProcess::FadeInProcess(float duration, host::Ref<host::Graphic> graphic, bool fromCurrentAlpha)
    : InterpolateProcess(duration, StartOf(graphic, fromCurrentAlpha), kEnd), graphic(std::move(graphic)) {}

FadeInProcess::FadeInProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha)
    : InterpolateProcess(duration, kStart, endAlpha), graphic(std::move(graphic)) {}

FadeInProcess::FadeInProcess(float duration, host::Ref<host::Graphic> graphic, float startAlpha, float endAlpha)
    : InterpolateProcess(duration, startAlpha, endAlpha), graphic(std::move(graphic)) {}

FadeInProcess::FadeInProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha,
                                 bool fromCurrentAlpha)
    : InterpolateProcess(duration, StartOf(graphic, fromCurrentAlpha), endAlpha), graphic(std::move(graphic)) {}

void FadeInProcess::TimeUpdated() {
    // This also holds for the last write: the manager looks at the state after OnTerminate() and
    // skips the terminate callback once it is cancelled.
    if (!detail::WriteGraphicAlpha(graphic, CurrentValue(), kName)) Cancel();
}

}  // namespace Kestrel::Core::Runtime::Process
