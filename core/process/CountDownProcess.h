#pragma once
// Counts an integer down by one each second of update time, reporting every value, and catches up
// after a pause of the game by the trusted clock.
//
// Begin reports the start number. Each update that completes a second steps once (the excess over
// the second is dropped, so at most one step a tick) and reports the new value; the step that
// reaches the end number terminates the process. Pause(true) stamps the trusted clock in whole
// seconds since the time epoch (1 January 2015, local time); Pause(false) takes the whole seconds
// since the stamp off the count at once, never below the end number, without a report, and
// terminates the process if that reaches the end. Frames that keep running during a pause count as
// well. Termination leaves Current on the end number without a report.
//
// Choices: the stamp and the paused duration are 64-bit whole seconds (a 32-bit float cannot hold
// today's count of seconds to the second). A resume consumes its stamp, so a second Pause(false)
// without a Pause(true) between changes nothing instead of counting the same pause twice; and a
// clock that went backwards during the pause catches up nothing rather than counting up. Once the
// count stands on the end number, the next completed second terminates without stepping below it
// (after a catch-up that reached the end, or for a count that starts on its end).
#include <cstdint>
#include <functional>

#include "core/process/CountDownBase.h"

namespace Kestrel::Core::Runtime::Process {

class CountDownProcess : public CountDownBase {
public:
    using OnTimeUpdate = std::function<void(int32_t _current)>;
    using CountDownBase::CountDownBase;

    void Pause(bool isPause) override;
};

}  // namespace Kestrel::Core::Runtime::Process
