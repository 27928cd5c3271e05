/*
 * Passes the host's frame time to the manager, checking useHostTime each frame so it can be
 * switched mid-run.
 */
#include "core/process/ProcessRythmer.h"

#include "host/Host.h"

namespace Kestrel::Core::Runtime::Process {

// processManager_ is left out here and so default-constructed, which gives the copy its empty
// list.
ProcessRythmer::ProcessRythmer(const ProcessRythmer& other) : host::Behaviour(other), useHostTime(other.useHostTime) {}

void ProcessRythmer::OnUpdate() {
    if (!useHostTime) return;
    processManager_.UpdateProcesses(Owner().GetHost().DeltaTime());
}

}  // namespace Kestrel::Core::Runtime::Process
