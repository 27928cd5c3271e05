#pragma once
// Timed routines: C++20 coroutines driven by the host.
//
//   host::Routine Blink() {
//       while (true) { Toggle(); co_await host::WaitForSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once, up to its first wait, when it is started; then the scheduler resumes it:
// - WaitForSeconds{s}: in the first frame (after the current one) in which at least s seconds of
//   scaled game time have passed since the wait began. WaitForSecondsRealtime counts unscaled time.
// - NextFrame{}: in the next frame, after the per-frame handlers.
// - EndOfFrame{}: at the end of this frame, after rendering (or the next one when already there).
// - co_await handle (a RoutineHandle): when that routine ends, however it ends. Several waiters of
//   one routine go on in the order they began waiting; a waiter that is stopped first simply leaves.
// A routine belongs to the behaviour that started it and ends when that behaviour's object is
// deactivated or destroyed, or when it is stopped. Ending an object's routines resumes none of them,
// not even one that waits on another of the same object (it ends with it). Waits allocate nothing: the
// scheduler keeps its waiting lists in reused storage (RoutineScheduler::Reserve readies room ahead).
// An exception escaping a routine ends it and is logged with the owner's object name.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "host/RoutineFrames.h"

namespace host {

class Behaviour;
class RoutineScheduler;

struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t serial = 0;
    bool IsValid() const { return serial != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has not ended.
    bool IsRunning() const;
    auto operator co_await() const;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine };
}  // namespace detail

class Routine {
public:
    // What a resume and a wait touch lives here, in the coroutine's own frame, next to the code that
    // runs; the scheduler's table holds only what the rarer steps need (owner, waiters, serial).
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;  // set when started; waits report to it directly
        uint32_t slot = 0;
        uint32_t place = 0;      // index in the frame or end-of-frame list it waits in
        uint32_t waitFrame = 0;  // the frame in which the current wait began (low bits tell this frame)
        detail::WaitKind wait = detail::WaitKind::None;  // None while it runs (and before it starts)
        bool finished = false;   // ended, or asked to stop while running: the scheduler ends it next
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // At the end the routine marks itself, so a resume checks one flag for "ended or stopped".
        struct Finished {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const noexcept { h.promise().finished = true; }
            void await_resume() const noexcept {}
        };
        Finished final_suspend() noexcept { return {}; }
        void return_void() {}
        // The error is kept by the scheduler (a routine runs only once started), out of the frame.
        void unhandled_exception();
        // Frames are kept and reused by size (see RoutineFrames.h).
        static void* operator new(std::size_t bytes) { return RoutineFrames::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrames::Free(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
void Suspend(Routine::Handle h, WaitKind kind, double seconds, RoutineHandle target = {});
// The waits taken every frame, inline (defined with the scheduler, below).
inline void SuspendNextFrame(Routine::Handle h);
inline void SuspendEndOfFrame(Routine::Handle h);
}  // namespace detail

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Seconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendNextFrame(h); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendEndOfFrame(h); }
    void await_resume() const noexcept {}
};

struct WaitForRoutine {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h) const { detail::Suspend(h, detail::WaitKind::Routine, 0.0, target); }
    void await_resume() const noexcept {}
};

inline auto RoutineHandle::operator co_await() const { return WaitForRoutine{*this}; }

}  // namespace host

// The scheduler's inline waits.
#include "host/RoutineScheduler.h"
