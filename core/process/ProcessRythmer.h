#pragma once
// A behaviour that owns one ProcessManager and gives it one update pass per frame with the host's
// scaled frame time. With useHostTime off the manager is left alone and its owner drives it.
//
// A clone of the behaviour gets a manager of its own, empty: processes belong to the manager they
// were launched on, and sharing them between two rythmers would update them twice a frame.
#include "core/process/ProcessManager.h"
#include "host/Behaviour.h"

namespace Kestrel::Core::Runtime::Process {

class ProcessRythmer : public host::Behaviour {
    HOST_COMPONENT(ProcessRythmer)
public:
    ProcessRythmer() = default;
    ProcessRythmer(const ProcessRythmer& other);

    bool useHostTime = true;

    class ProcessManager& ProcessManager() { return processManager_; }
    const class ProcessManager& ProcessManager() const { return processManager_; }

    void OnUpdate() override;

private:
    class ProcessManager processManager_;
};

}  // namespace Kestrel::Core::Runtime::Process
