#pragma once
// A host with one target object and a manager to run processes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/process/ProcessManager.h"
#include "host/Host.h"
#include "host/Log.h"

namespace ProcessTests {

// Counts its begins and updates; chained behind a process under test, it shows whether the chain
// started.
class Marker : public Kestrel::Core::Runtime::Process::Process {
public:
    void Update(float) override { ++updates; }
    void Pause(bool) override {}
    void OnBegin() override { ++begins; }
    void OnTerminate() override {}
    int begins = 0;
    int updates = 0;
};

struct ProcessFixture : ::testing::Test {
    host::Host host;
    host::SceneObject& target = host.CreateObject("target");
    Kestrel::Core::Runtime::Process::ProcessManager manager;

    host::Ref<host::Transform> Target() { return host::Ref<host::Transform>(&target.GetTransform()); }
    void Passes(int n, float dt) {
        for (int i = 0; i < n; ++i) manager.UpdateProcesses(dt);
    }
    static std::vector<std::string> Texts(const host::LogCapture& log) {
        std::vector<std::string> out;
        for (auto& l : log.Lines()) out.push_back(std::string(host::ToString(l.level)) + ": " + l.text);
        return out;
    }
};

}  // namespace ProcessTests
