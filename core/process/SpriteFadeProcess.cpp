/*
 * Takes the start alpha once in SetInfo and computes each later alpha from it and the run time, so
 * alpha changes made elsewhere during the fade are overwritten, not built on.
 */
#include "core/process/SpriteFadeProcess.h"

#include <algorithm>

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

void SpriteFadeProcess::SetInfo(host::Ref<host::SpriteRenderer> _spriteRenderer, float _toAlpha, float _duration,
                                float _delay, CompletionCallback _onCompletedAction) {
    spriteRenderer = std::move(_spriteRenderer);
    if (spriteRenderer) {
        fromAlpha = spriteRenderer->color.a;
    } else {
        host::Log::Error("SpriteFadeProcess.SetInfo: the sprite renderer is gone; fading from opaque");
        fromAlpha = 1;
    }
    toAlpha = _toAlpha;
    SetRun(_duration, _delay, std::move(_onCompletedAction));
}

void SpriteFadeProcess::TimeUpdated() {
    if (!spriteRenderer) {
        Cancel();
        return;
    }
    // From 1 to 0 over 2 seconds, a t() of 0.5 gives 0.25 and an alpha of 0.75; a duration of zero
    // gives the target alpha at once.
    const float p = std::clamp(detail::Portion(t(), duration), 0.0f, 1.0f);
    curColor.a = fromAlpha + (toAlpha - fromAlpha) * p;
    spriteRenderer->color = curColor;
}

}  // namespace Kestrel::Core::Runtime::Process
