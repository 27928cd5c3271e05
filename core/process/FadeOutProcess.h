#pragma once
// Fades a UI graphic's alpha over a duration, by default from 0 to 1; red, green and blue are kept
// and the alpha is not clamped. "Current alpha" below is the graphic's alpha when the fade is made.
//
// A graphic that is gone when the fade is made logs an error and counts as alpha 0; one that is gone
// when the fade ticks cancels it with an error line, and its chain does not start.
// Pass alphas as floats: an integer literal matches the bool and the float overloads alike.
#include "core/process/InterpolateProcess.h"
#include "host/Graphic.h"

namespace Kestrel::Core::Runtime::Process {

class FadeOutProcess : public InterpolateProcess {
public:
    // 0 → 1.
    FadeOutProcess(float duration, host::Ref<host::Graphic> graphic);
    // (current alpha, or 0) → 1.
    FadeOutProcess(float duration, host::Ref<host::Graphic> graphic, bool fromCurrentAlpha);
    // 0 → endAlpha.
    FadeOutProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha);
    // startAlpha → endAlpha.
    FadeOutProcess(float duration, host::Ref<host::Graphic> graphic, float startAlpha, float endAlpha);
    // (current alpha, or 0) → endAlpha.
    FadeOutProcess(float duration, host::Ref<host::Graphic> graphic, float endAlpha, bool fromCurrentAlpha);

    void TimeUpdated() override;

private:
    host::Ref<host::Graphic> graphic;
};

}  // namespace Kestrel::Core::Runtime::Process
