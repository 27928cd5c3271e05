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
    duration = _duration;
    delay = _delay;
    onCompletedAction = std::move(_onCompletedAction);
    isDelaying = _delay > 0;
    ClearAttached();
}

void SpriteFadeProcess::Update(float dt) {
    t_ += dt;
    if (isDelaying) {
        if (t_ >= delay) {
            t_ = 0;
            isDelaying = false;
        }
        return;
    }
    if (t_ >= duration) {
        Terminate();
        return;
    }
    TimeUpdated();
}

void SpriteFadeProcess::OnBegin() { t_ = 0; }

void SpriteFadeProcess::OnTerminate() {
    t_ = duration;
    TimeUpdated();
    if (State() == ProcessState::CANCELLED) return;
    if (onCompletedAction) onCompletedAction();
}

void SpriteFadeProcess::Reset() { t_ = 0; }

void SpriteFadeProcess::TimeUpdated() {
    if (!spriteRenderer) {
        Cancel();
        return;
    }
    const float p = std::clamp(detail::Portion(t_, duration), 0.0f, 1.0f);
    curColor.a = fromAlpha + (toAlpha - fromAlpha) * p;
    spriteRenderer->color = curColor;
}

}  // namespace Kestrel::Core::Runtime::Process
