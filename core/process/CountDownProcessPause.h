#pragma once
// Counts an integer down by one each second of update time, like CountDownProcess, but without the
// clock catch-up: a pause flag halts the count instead, on iOS only, where the game keeps receiving
// frames while it is paused. Elsewhere the flag is stored and the count runs on.
#include <cstdint>
#include <functional>

#include "core/process/CountDownBase.h"

namespace Kestrel::Core::Runtime::Process {

class CountDownProcessPause : public CountDownBase {
public:
    using OnTimeUpdate = std::function<void(int32_t _current)>;
    using CountDownBase::CountDownBase;

    void Update(float dt) override;
    // Only stores the flag; no clock is read.
    void Pause(bool isPause) override;

private:
    bool isPause = false;
};

}  // namespace Kestrel::Core::Runtime::Process
