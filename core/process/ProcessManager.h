#pragma once
// Runs processes: one update pass per call, termination of the processes that finished, chained
// processes started behind them.
//
// One pass, UpdateProcesses(dt):
// - Every process in the list is updated, whatever its state, in launch order; the walk reads the
//   count before every step, so a process launched during the pass is updated in the same pass.
// - After its update, a CANCELLED process is queued for removal (no termination), a TERMINATED one is
//   terminated: OnTerminate(), its terminate callback, removal unless the callback started it again,
//   and its attached processes queued to start. Attached is never cleared, so a process that
//   terminates again chains the same processes again.
// - At the end of the pass the queued removals are done (first occurrence of each), then the queued
//   processes are launched: they begin now and get their first update in the next pass.
// Consequently a process terminated from outside with Terminate() gets one more update before its
// termination, and a process launched twice is updated twice per pass.
//
// A process that cancels itself while it is being terminated (its final write found its target gone)
// is treated as cancelled: it is dropped at the end of the pass with no terminate callback and its
// chain does not start. Left in the list it would be terminated again on every later pass.
// A null process is refused with an error line.
#include <memory>
#include <vector>

#include "core/process/Process.h"

namespace Kestrel::Core::Runtime::Process {

class ProcessManager {
public:
    ProcessManager();
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;

    // Appends the process, sets it STARTED and calls its OnBegin(), at once, also during a pass.
    void LaunchProcess(std::shared_ptr<Process> process);
    void UpdateProcesses(float dt);
    // Pause(isPause) on every listed process that is neither TERMINATED nor CANCELLED.
    void PauseProcesses(bool isPause);

    // The running processes, in launch order.
    const std::vector<std::shared_ptr<Process>>& Processes() const { return processes; }

private:
    void TerminateProcess(const std::shared_ptr<Process>& process);
    void CancelProcess(const std::shared_ptr<Process>& process);
    void UpdateProcessList();

    std::vector<std::shared_ptr<Process>> processes;
    std::vector<std::shared_ptr<Process>> toRemove;
    std::vector<std::shared_ptr<Process>> toStart;
};

}  // namespace Kestrel::Core::Runtime::Process
