#pragma once
// A reusable process that fades a sprite renderer's alpha to a target over a duration, after an
// optional delay (the delay works as in Vector3InterpolateProcess). The alpha is clamped to the run,
// and the sprite is written untinted: its red, green and blue become white.
//
// A renderer that is gone when the process ticks cancels it: nothing is written, the completion
// callback is not called and the chain does not start. SetInfo with a renderer that is already gone
// logs an error and fades from opaque; the first tick then cancels the process.
#include "core/containers/IPoolable.h"
#include "core/process/Process.h"
#include "core/process/ProcessSupport.h"
#include "host/Math.h"
#include "host/SpriteRenderer.h"

namespace Kestrel::Core::Runtime::Process {

class SpriteFadeProcess : public Process, public Pool::IPoolable {
public:
    SpriteFadeProcess() = default;

    // Fades from the renderer's alpha now; drops the chain of the previous use and arms the delay.
    void SetInfo(host::Ref<host::SpriteRenderer> _spriteRenderer, float _toAlpha, float _duration, float _delay,
                 CompletionCallback _onCompletedAction);

    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override;
    void OnTerminate() override;

    // Rewinds the time.
    void Reset() override;
    virtual void TimeUpdated();

protected:
    float t() const { return t_; }

    host::Ref<host::SpriteRenderer> spriteRenderer;
    float fromAlpha = 1;
    float toAlpha = 1;
    float duration = 0;
    float delay = 0;
    bool isDelaying = false;
    CompletionCallback onCompletedAction;

private:
    float t_ = 0;
    host::Color curColor{1, 1, 1, 1};
};

}  // namespace Kestrel::Core::Runtime::Process
