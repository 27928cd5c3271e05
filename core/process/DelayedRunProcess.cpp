/*
 * Runs one timer through two phases, delay then duration, handing each running tick to
 * TimeUpdated.
 */
#include "core/process/DelayedRunProcess.h"

#include <utility>

namespace Kestrel::Core::Runtime::Process {

void DelayedRunProcess::Update(float dt) {
    t_ += dt;
    if (isDelaying) {
        // With a delay of 0.5 and ticks of 0.3, the second tick ends the delay and the run starts
        // from 0.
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

void DelayedRunProcess::OnBegin() { t_ = 0; }

void DelayedRunProcess::OnTerminate() {
    // Pinned to the duration so an overshooting tick still writes the exact final value.
    t_ = duration;
    TimeUpdated();
    if (State() == ProcessState::CANCELLED) return;
    if (onCompletedAction) onCompletedAction();
}

void DelayedRunProcess::Reset() { t_ = 0; }

void DelayedRunProcess::SetRun(float _duration, float _delay, CompletionCallback _onCompletedAction) {
    duration = _duration;
    delay = _delay;
    onCompletedAction = std::move(_onCompletedAction);
    isDelaying = _delay > 0;
    ClearAttached();
}

}  // namespace Kestrel::Core::Runtime::Process
