#pragma once
// Plays a random sequence of lifecycle operations on a host and checks the rules host/Host.h and
// host/Routine.h state, after every operation that can break them and after every frame.
//
// The sequence comes from a byte string (a libFuzzer input, or bytes drawn from a fixed seed): each
// operation takes the bytes it needs, and running out of bytes ends the play, which then unloads the
// scene and checks that only what was kept across loads is left. Operations: create objects (some
// inactive, some under a parent, some with a trigger collider, holding references to other objects),
// clone them (references inside the clone follow it), activate, deactivate, enable and disable, destroy
// now or at the end of the frame, keep across loads, move; start, stop and nest routines that wait
// seconds (scaled and real), frames, the end of the frame and other routines; change the time scale;
// run short and long frames; load and unload scenes (with templates of their own); create engine
// systems. Any of these may also be planted on an object to run inside one of its handlers (wake,
// activate, start, physics step, update, late update, contact, deactivate, destroyed) or inside a
// routine step.
//
// What is checked:
// - No handler after OnDestroyed; OnWake once, before OnActivate; OnActivate and OnDeactivate paired;
//   OnStart once, while live; per-step and per-frame handlers only on live, started behaviours, in
//   execution order, and never in the pass during which the behaviour became live.
// - OnDestroyed once for each woken behaviour, after its OnDeactivate.
// - Every Ref to a destroyed object is null, and no object dies that was not destroyed; a clone's
//   references into the cloned hierarchy point at the copies.
// - A routine resumes only while its object is active, never before its wait is over, and never late:
//   after each frame no routine is still waiting on a wait that has ended (a finished routine's
//   waiters, a frame, the end of the frame, seconds that have passed). Deactivation ends them all.
// - After a frame with physics steps, the physics clock agrees with frame time.
// - Engine systems see each frame step once; a system made mid-walk joins from the next phase.
// - After an unload, the live objects are those kept across loads, and the scene's templates are gone.
// - The host logs no error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lifecycle {

class Driver {
public:
    struct Stats {
        int64_t frames = 0;
        int64_t objects = 0;
        int64_t routines = 0;
        int64_t handlerActions = 0;
    };

    explicit Driver(std::span<const uint8_t> bytes);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Plays the whole input. Problems() is empty when every rule held.
    void Run();
    const std::vector<std::string>& Problems() const;
    const Stats& GetStats() const;

    // The bytes of a fixed seed, for tests that do not come from the fuzzer.
    static std::vector<uint8_t> BytesFromSeed(uint32_t seed, size_t count);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace lifecycle
