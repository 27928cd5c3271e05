#pragma once
// The host's scheduler of timed routines (see Routine.h for the rules a routine sees).
//
// Waiting routines sit in one of three lists: a frame list, an end-of-frame list and a time-ordered
// heap, so a frame costs in proportion to the routines that are due, not to those alive.
#include <cstdint>
#include <vector>

#include "host/Routine.h"

namespace host {

class Host;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Host& host);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return running_; }

    // Frame steps, called by the host.
    void ResumeFrameWaiters();
    void ResumeEndOfFrameWaiters();

    void Suspend(Routine::Handle h, detail::WaitKind kind, double seconds, RoutineHandle target);
    // The two waits taken every frame, kept inline: a routine waiting a frame costs a few stores.
    void SuspendNextFrame(Routine::Handle h) { SuspendOn(frameList_, h, detail::WaitKind::NextFrame); }
    void SuspendEndOfFrame(Routine::Handle h) { SuspendOn(endList_, h, detail::WaitKind::EndOfFrame); }

private:
    struct Entry {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        uint32_t serial = 0;
        uint32_t prevOfOwner = 0, nextOfOwner = 0;
        // The routines waiting on this one, oldest first, and this one's place in its target's list.
        // Doubly linked so a waiter that is stopped leaves the list at once and its slot can be reused.
        uint32_t firstWaiter = 0, lastWaiter = 0;
        uint32_t waitTarget = 0, prevWaiter = 0, nextWaiter = 0;
        int64_t waitFrame = 0;
        detail::WaitKind wait = detail::WaitKind::None;
        bool running = false;
        bool stopRequested = false;
        bool ending = false;  // among the routines StopAll is ending: never resumed again
    };
    struct Timed {
        double due;
        uint64_t order;
        uint32_t slot;
        uint32_t serial;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct Waiting {
        uint32_t slot;
        uint32_t serial;
    };

    void SuspendOn(std::vector<Waiting>& list, Routine::Handle h, detail::WaitKind kind);
    static void Grow(std::vector<Waiting>& list, Waiting w);  // out of line: keeps the wait small
    void Resume(uint32_t slot);
    void Ended(uint32_t slot);  // after a resume that ended it or was asked to stop
    void Finish(uint32_t slot);
    void LeaveTarget(Entry& e);
    bool MayResume(const Entry& e) const;
    void PushTimed(std::vector<Timed>& heap, double due, uint32_t slot);
    void DrainTimed(std::vector<Timed>& heap, double now, int64_t frame);
    bool Current(const Waiting& w, detail::WaitKind kind) const;

    Host& host_;
    const int64_t& frame_;  // the host's frame count
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<Waiting> frameList_, frameSwap_;
    std::vector<Waiting> endList_, endSwap_;
    std::vector<Timed> timed_, realTimed_;
    std::vector<Waiting> waiterStack_;  // see Finish
    uint64_t timedOrder_ = 0;
    uint32_t nextSerial_ = 0;
    size_t running_ = 0;
};

inline void RoutineScheduler::SuspendOn(std::vector<Waiting>& list, Routine::Handle h, detail::WaitKind kind) {
    const uint32_t slot = h.promise().slot;
    Entry& e = entries_[slot];
    e.wait = kind;
    e.waitFrame = frame_;
    if (list.size() == list.capacity()) [[unlikely]]
        return Grow(list, {slot, e.serial});
    list.push_back({slot, e.serial});
}

namespace detail {
inline void SuspendNextFrame(Routine::Handle h) {
    if (RoutineScheduler* s = h.promise().scheduler)
        s->SuspendNextFrame(h);
    else
        Suspend(h, WaitKind::NextFrame, 0.0);
}
inline void SuspendEndOfFrame(Routine::Handle h) {
    if (RoutineScheduler* s = h.promise().scheduler)
        s->SuspendEndOfFrame(h);
    else
        Suspend(h, WaitKind::EndOfFrame, 0.0);
}
}  // namespace detail

}  // namespace host
