#pragma once
// A reusable process that fades a sprite renderer's alpha to a target over a duration, after an
// optional delay (the run is DelayedRunProcess's). The alpha is clamped to the run, and the sprite is
// written untinted: its red, green and blue become white.
//
// A renderer that is gone when the process ticks cancels it: nothing is written, the completion
// callback is not called and the chain does not start. SetInfo with a renderer that is already gone
// logs an error and fades from opaque; the first tick then cancels the process.
#include "core/process/DelayedRunProcess.h"
#include "host/Math.h"
#include "host/SpriteRenderer.h"

namespace Kestrel::Core::Runtime::Process {

class SpriteFadeProcess : public DelayedRunProcess {
public:
    SpriteFadeProcess() = default;

    // Fades from the renderer's alpha now; drops the chain of the previous use and arms the delay.
    void SetInfo(host::Ref<host::SpriteRenderer> _spriteRenderer, float _toAlpha, float _duration, float _delay,
                 CompletionCallback _onCompletedAction);

    void TimeUpdated() override;

protected:
    host::Ref<host::SpriteRenderer> spriteRenderer;
    float fromAlpha = 1;
    float toAlpha = 1;

private:
    host::Color curColor{1, 1, 1, 1};
};

}  // namespace Kestrel::Core::Runtime::Process
