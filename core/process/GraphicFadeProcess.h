#pragma once
// The body of FadeInProcess and FadeOutProcess, which differ only in their default alphas and the
// name in their error lines. Direction supplies those: static constexpr float start and end, and a
// static constexpr const char* name.
//
// The red, green and blue of the graphic are kept and the alpha is not clamped. "Current alpha" is
// the graphic's alpha when the fade is made; a graphic that is gone then logs an error and counts as
// the default start. One that is gone when the fade ticks cancels it with an error line, and its
// chain does not start.
#include <utility>

#include "core/process/GraphicFade.h"
#include "core/process/InterpolateProcess.h"
#include "host/Graphic.h"

namespace Kestrel::Core::Runtime::Process {

template <class Direction>
class GraphicFadeProcess : public InterpolateProcess {
public:
    // start → end.
    GraphicFadeProcess(float duration, host::Ref<host::Graphic> graphic)
        : InterpolateProcess(duration, Direction::start, Direction::end), graphic(std::move(graphic)) {}
    // (current alpha, or start) → end.
    GraphicFadeProcess(float duration, host::Ref<host::Graphic> graphic, bool fromCurrentAlpha)
        : InterpolateProcess(duration, StartOf(graphic, fromCurrentAlpha), Direction::end),
          graphic(std::move(graphic)) {}
    // start → endAlpha.
    GraphicFadeProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha)
        : InterpolateProcess(duration, Direction::start, endAlpha), graphic(std::move(graphic)) {}
    // startAlpha → endAlpha.
    GraphicFadeProcess(float duration, host::Ref<host::Graphic> graphic, float startAlpha, float endAlpha)
        : InterpolateProcess(duration, startAlpha, endAlpha), graphic(std::move(graphic)) {}
    // (current alpha, or start) → endAlpha.
    GraphicFadeProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha, bool fromCurrentAlpha)
        : InterpolateProcess(duration, StartOf(graphic, fromCurrentAlpha), endAlpha), graphic(std::move(graphic)) {}

    void TimeUpdated() override {
        if (!detail::WriteGraphicAlpha(graphic, CurrentValue(), Direction::name)) Cancel();
    }

private:
    static float StartOf(const host::Ref<host::Graphic>& graphic, bool fromCurrentAlpha) {
        return fromCurrentAlpha ? detail::GraphicAlpha(graphic, Direction::start, Direction::name) : Direction::start;
    }

    host::Ref<host::Graphic> graphic;
};

}  // namespace Kestrel::Core::Runtime::Process
