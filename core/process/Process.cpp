#include "core/process/Process.h"

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process {

Process::Process() { attached_.reserve(5); }

void Process::Start() {
    state_ = ProcessState::STARTED;
    OnBegin();
}

void Process::Terminate() { state_ = ProcessState::TERMINATED; }

void Process::Cancel() {
    // The same line for every kind of process: tools that watch the log match on it.
    host::Log::Info("count down Cancel");
    state_ = ProcessState::CANCELLED;
}

void Process::InvokeTerminateCallback() {
    if (TerminateCallback.Count() > 0) TerminateCallback.Raise();
}

void Process::Attach(std::shared_ptr<Process> process) {
    if (!process) {
        host::Log::Error("Process.Attach: the process to chain is null; nothing attached");
        return;
    }
    attached_.push_back(std::move(process));
}

}  // namespace Kestrel::Core::Runtime::Process
