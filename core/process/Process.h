#pragma once
// A small cooperative task run by a ProcessManager: begin, per-frame update, termination and a pause
// hook. A process does not know its manager; it only records its own state, and the manager that
// runs it acts on that state after each update (see ProcessManager.h).
//
// Processes are shared objects: a manager keeps the ones it runs alive, and so does every process
// they are attached to. A chain that loops back on itself (A attached to B and B to A) is legal and
// runs for ever; it also keeps its processes alive for as long as one of them is referenced.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/process/ProcessState.h"
#include "host/Event.h"

namespace Kestrel::Core::Runtime::Process {

class Process {
public:
    using OnTerminateCallback = std::function<void()>;

    Process();
    virtual ~Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Advances by dt seconds; a process that is done calls Terminate() on itself.
    virtual void Update(float dt) = 0;
    virtual void Pause(bool isPause) = 0;
    // Called when the process is launched or started again.
    virtual void OnBegin() = 0;
    // Called by the manager when it performs the termination.
    virtual void OnTerminate() = 0;

    // STARTED, then OnBegin(). Adds the process to no manager: used to restart a process that a
    // manager still holds (for example from its own terminate callback).
    void Start();
    // Marks the process finished; the manager running it performs the termination at its next check.
    void Terminate();
    // Marks the process abandoned: it is dropped without termination and its chain does not start.
    void Cancel();
    void InvokeTerminateCallback();
    // Chains a process to start when this one terminates (each time it terminates).
    void Attach(std::shared_ptr<Process> process);

    ProcessState State() const { return state_; }
    const std::vector<std::shared_ptr<Process>>& Attached() const { return attached_; }

    // Run, in subscription order, when the manager terminates the process.
    host::Event<> TerminateCallback;

protected:
    // For reusable processes that hand over a fresh chain on each use.
    void ClearAttached() { attached_.clear(); }

private:
    friend class ProcessManager;
    ProcessState state_ = ProcessState::CREATED;
    // Entries of this process still to drop in the manager's end-of-pass sweep; zero outside it.
    uint32_t pendingRemovals_ = 0;
    std::vector<std::shared_ptr<Process>> attached_;
};

}  // namespace Kestrel::Core::Runtime::Process
