#pragma once
// The run shared by the reusable processes that write a value over a fixed duration after an
// optional delay (SpriteFadeProcess, Vector3InterpolateProcess and its subclasses): each supplies
// SetInfo and TimeUpdated, the value it writes for the current t.
//
// The delay ends in the first tick that reaches it; that tick's excess is dropped and nothing is
// written in it. The delay is armed only by SetInfo, so launching the same object again without a new
// SetInfo runs at once. Termination writes the value at the full duration and then calls the
// completion callback, unless the process was cancelled on the way (its target gone).
#include "core/containers/IPoolable.h"
#include "core/process/Process.h"
#include "core/process/ProcessSupport.h"

namespace Kestrel::Core::Runtime::Process {

class DelayedRunProcess : public Process, public Pool::IPoolable {
public:
    void Update(float dt) override;
    void Pause(bool) override {}
    void OnBegin() override;
    void OnTerminate() override;

    // Rewinds the time.
    void Reset() override;
    virtual void TimeUpdated() = 0;

protected:
    DelayedRunProcess() = default;

    float t() const { return t_; }
    // The part of SetInfo every such process shares: stores the run, arms the delay and drops the
    // chain of the previous use.
    void SetRun(float _duration, float _delay, CompletionCallback _onCompletedAction);

    float duration = 0;
    float delay = 0;
    bool isDelaying = false;
    CompletionCallback onCompletedAction;

private:
    float t_ = 0;
};

}  // namespace Kestrel::Core::Runtime::Process
