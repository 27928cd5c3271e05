#pragma once
// An engine system of the host (physics, input, tweens, animation...). The host creates each on first
// request (Host::GetSystem) and calls it at fixed points of the frame, in ascending Order(). One made
// while the host is calling its systems at a point is called from the next point on.
namespace host {

class Host;

class System {
public:
    explicit System(Host& host) : host_(host) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}                 // step 1: input latch
    virtual void PhysicsStep(float /*dt*/) {}    // step 3, after the per-physics-step handlers
    virtual void AfterRoutines(float /*dt*/) {}  // step 6: tweens, animation, particles
    virtual void AfterLateUpdate() {}            // just before rendering
    virtual void EndFrame() {}                   // after the end-of-frame routines
    virtual void OnSceneUnloaded() {}

protected:
    Host& host_;
};

}  // namespace host
