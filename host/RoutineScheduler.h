#pragma once
// The host's scheduler of timed routines (see Routine.h for the rules a routine sees).
//
// Waiting routines sit in one of three lists: a frame list, an end-of-frame list and a time-ordered
// heap, so a frame costs in proportion to the routines that are due, not to those alive.
#include <cstdint>
#include <exception>
#include <memory>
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
    // Keeps room for this many routines running at once: until more run, starting, waiting and
    // ending allocate nothing here (their frames are RoutineFrames' to keep).
    void Reserve(size_t routines);
    size_t Capacity() const { return entries_.capacity() - 1; }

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
        std::exception_ptr error;  // what escaped the routine, reported when it is ended
        uint32_t serial = 0;
        uint32_t prevOfOwner = 0, nextOfOwner = 0;
        // The routines waiting on this one, oldest first, and this one's place in its target's list.
        // Doubly linked so a waiter that is stopped leaves the list at once and its slot can be reused.
        uint32_t firstWaiter = 0, lastWaiter = 0;
        uint32_t waitTarget = 0, prevWaiter = 0, nextWaiter = 0;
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
    struct Handles {
        std::unique_ptr<Routine::Handle[]> data;
        uint32_t size = 0, room = 0;
        void Grow(uint32_t atLeast);
    };
    // The routines waiting for the next frame (or for the end of one), in the order they began
    // waiting. Two lists take turns: a pass walks the one filled so far while new waits fill the
    // other. A routine that ends while listed empties its place (it knows its index; the list is the
    // one holding it there), so a pass never looks at an ended routine's frame.
    struct WaitList {
        Handles incoming, walking;
        bool inWalk = false;
    };

    void SuspendOn(WaitList& list, Routine::Handle h, detail::WaitKind kind);
    void Append(WaitList& list, Routine::Handle h);  // out of line, when the list is full
    void Unlist(Routine::Handle h);
    template <class Each>
    void Walk(WaitList& list, Each each);
    void Resume(Routine::Handle h);
    void Ended(uint32_t slot);  // after a resume that ended it or was asked to stop
    void Finish(uint32_t slot);
    void LeaveTarget(Entry& e);
    bool MayResume(const Entry& e) const;
    void PushTimed(std::vector<Timed>& heap, double due, uint32_t slot);
    void DrainTimed(std::vector<Timed>& heap, double now, int64_t frame);
    bool Stale(const Timed& t) const;
    void MatchCapacity();  // the side lists' room to the table's
    friend struct Routine::promise_type;
    void Failed(uint32_t slot, std::exception_ptr error) { entries_[slot].error = std::move(error); }

    Host& host_;
    const int64_t& frame_;  // the host's frame count
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    WaitList frameList_, endList_;
    std::vector<Timed> timed_, realTimed_;
    std::vector<Waiting> waiterStack_;  // see Finish
    uint64_t timedOrder_ = 0;
    uint32_t nextSerial_ = 0;
    size_t running_ = 0;
};

inline void RoutineScheduler::SuspendOn(WaitList& list, Routine::Handle h, detail::WaitKind kind) {
    Routine::promise_type& p = h.promise();
    p.wait = kind;
    p.waitFrame = static_cast<uint32_t>(frame_);
    Handles& in = list.incoming;
    const uint32_t n = in.size;
    if (n == in.room) [[unlikely]]
        return Append(list, h);
    p.place = n;
    in.data[n] = h;
    in.size = n + 1;
}

namespace detail {
// Only a scheduler resumes a routine (Start sets it before the first resume), so a wait always has one.
inline void SuspendNextFrame(Routine::Handle h) { h.promise().scheduler->SuspendNextFrame(h); }
inline void SuspendEndOfFrame(Routine::Handle h) { h.promise().scheduler->SuspendEndOfFrame(h); }
}  // namespace detail

}  // namespace host
