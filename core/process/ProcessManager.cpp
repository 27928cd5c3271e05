#include "core/process/ProcessManager.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

ProcessManager::ProcessManager() {
    processes.reserve(100);
    toRemove.reserve(20);
    toStart.reserve(20);
}

void ProcessManager::LaunchProcess(std::shared_ptr<Process> process) {
    if (!process) {
        host::Log::Error("ProcessManager.LaunchProcess: the process is null; nothing launched");
        return;
    }
    processes.push_back(process);
    process->Start();
}

void ProcessManager::UpdateProcesses(float dt) {
    for (size_t i = 0; i < processes.size(); ++i) {
        // The process stays owned by its list entry while it runs: removal waits for the end of the
        // pass, and a launch that grows the list moves the entry without freeing the process.
        Process* p = processes[i].get();
        p->Update(dt);
        switch (p->State()) {
            case ProcessState::CANCELLED:
                CancelProcess(processes[i]);
                break;
            case ProcessState::TERMINATED: {
                // Its handlers may launch processes and grow the list under the entry.
                const std::shared_ptr<Process> keep = processes[i];
                TerminateProcess(keep);
                break;
            }
            default:
                break;
        }
    }
    UpdateProcessList();
}

void ProcessManager::PauseProcesses(bool isPause) {
    for (size_t i = 0; i < processes.size(); ++i) {
        Process* p = processes[i].get();
        if (p->State() != ProcessState::TERMINATED && p->State() != ProcessState::CANCELLED) p->Pause(isPause);
    }
}

void ProcessManager::TerminateProcess(const std::shared_ptr<Process>& process) {
    process->OnTerminate();
    if (process->State() == ProcessState::CANCELLED) {
        CancelProcess(process);
        return;
    }
    process->InvokeTerminateCallback();
    // A callback that started the process again keeps it scheduled; one that cancelled it retires it.
    if (process->State() != ProcessState::STARTED) toRemove.push_back(process);
    for (const auto& next : process->Attached()) toStart.push_back(next);
}

void ProcessManager::CancelProcess(const std::shared_ptr<Process>& process) { toRemove.push_back(process); }

void ProcessManager::UpdateProcessList() {
    // One sweep drops, for each queued entry, the first remaining occurrence of its process: the same
    // result as erasing them one by one, without a search and a shift per removal.
    if (!toRemove.empty()) {
        for (const auto& p : toRemove) ++p->pendingRemovals_;
        size_t kept = 0;
        for (size_t i = 0; i < processes.size(); ++i) {
            Process& p = *processes[i];
            if (p.pendingRemovals_ > 0) {
                --p.pendingRemovals_;
                continue;
            }
            if (kept != i) processes[kept] = std::move(processes[i]);
            ++kept;
        }
        processes.resize(kept);
        // Queued processes that were not in the list keep a count; it must not reach the next pass.
        for (const auto& p : toRemove) p->pendingRemovals_ = 0;
        toRemove.clear();
    }
    // By index: a process beginning here may launch others, which join the running list directly.
    for (size_t i = 0; i < toStart.size(); ++i) LaunchProcess(toStart[i]);
    toStart.clear();
}

}  // namespace Kestrel::Core::Runtime::Process
