#include "host/RoutineScheduler.h"

#include <algorithm>
#include <functional>

#include "host/Host.h"

namespace host {

namespace {
// A wait counts as done this little before its exact time, so that sums of frame steps that land on
// the target up to rounding (5 x 0.4 s against 2 s) resume in the frame that reaches it.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::IsRunning() const {
    Host* h = Host::CurrentOrNull();
    return h && h->Routines().IsRunning(*this);
}

void detail::Suspend(Routine::Handle h, WaitKind kind, double seconds, RoutineHandle target) {
    if (RoutineScheduler* s = h.promise().scheduler)
        s->Suspend(h, kind, seconds, target);
    else
        Host::Current().Routines().Suspend(h, kind, seconds, target);
}

RoutineScheduler::RoutineScheduler(Host& host) : host_(host), frame_(host.frame_) {
    entries_.emplace_back();  // slot 0 means "none" in the intrusive lists
    frameList_.reserve(64);
    frameSwap_.reserve(64);
    endList_.reserve(16);
    endSwap_.reserve(16);
    free_.reserve(64);
    waiterStack_.reserve(16);
}

RoutineScheduler::~RoutineScheduler() {
    for (size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].handle) entries_[i].handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e = Entry{};
    e.handle = h;
    e.owner = &owner;
    e.serial = ++nextSerial_;
    if (nextSerial_ == 0) e.serial = ++nextSerial_;
    e.nextOfOwner = owner.firstRoutine_;
    if (owner.firstRoutine_) entries_[owner.firstRoutine_].prevOfOwner = slot;
    owner.firstRoutine_ = slot;
    h.promise().slot = slot;
    h.promise().scheduler = this;
    ++running_;
    const RoutineHandle handle{slot, e.serial};
    Resume(slot);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot > 0 && handle.slot < entries_.size() && entries_[handle.slot].serial == handle.serial &&
           entries_[handle.slot].handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = entries_[handle.slot];
    if (e.running) {
        e.stopRequested = true;  // ends as soon as it next suspends
        return;
    }
    Finish(handle.slot);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    // Mark them all first: ending one must not resume another of them that waits on it, even for a
    // moment (an outer routine awaiting its own inner one would run on an object being switched off).
    for (uint32_t slot = owner.firstRoutine_; slot; slot = entries_[slot].nextOfOwner) entries_[slot].ending = true;
    // Then end them from the head each time: ending one may end others, or resume routines elsewhere
    // that start or stop routines of this owner, so a saved next link could be stale.
    for (;;) {
        uint32_t slot = owner.firstRoutine_;
        while (slot && (!entries_[slot].ending || entries_[slot].running)) {
            if (entries_[slot].ending) entries_[slot].stopRequested = true;  // ends as soon as it suspends
            slot = entries_[slot].nextOfOwner;
        }
        if (!slot) return;
        Finish(slot);
    }
}

void RoutineScheduler::Suspend(Routine::Handle h, detail::WaitKind kind, double seconds, RoutineHandle target) {
    const uint32_t slot = h.promise().slot;
    Entry& e = entries_[slot];
    e.wait = kind;
    e.waitFrame = frame_;
    switch (kind) {
        case detail::WaitKind::NextFrame: frameList_.push_back({slot, e.serial}); break;
        case detail::WaitKind::EndOfFrame: endList_.push_back({slot, e.serial}); break;
        case detail::WaitKind::Seconds: PushTimed(timed_, host_.Time() + seconds, slot); break;
        case detail::WaitKind::RealSeconds: PushTimed(realTimed_, host_.UnscaledTime() + seconds, slot); break;
        case detail::WaitKind::Routine: {
            if (!IsRunning(target)) {
                // Ended between await_ready and here: go on next frame.
                e.wait = detail::WaitKind::NextFrame;
                frameList_.push_back({slot, e.serial});
                break;
            }
            Entry& t = entries_[target.slot];
            e.waitTarget = target.slot;
            e.prevWaiter = t.lastWaiter;
            e.nextWaiter = 0;
            if (t.lastWaiter)
                entries_[t.lastWaiter].nextWaiter = slot;
            else
                t.firstWaiter = slot;
            t.lastWaiter = slot;
            break;
        }
        case detail::WaitKind::None: break;
    }
}

void RoutineScheduler::Grow(std::vector<Waiting>& list, Waiting w) { list.push_back(w); }

void RoutineScheduler::PushTimed(std::vector<Timed>& heap, double due, uint32_t slot) {
    heap.push_back({due, ++timedOrder_, slot, entries_[slot].serial});
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

bool RoutineScheduler::Current(const Waiting& w, detail::WaitKind kind) const {
    const Entry& e = entries_[w.slot];
    return e.serial == w.serial && e.handle && e.wait == kind;
}

// Inline in the frame passes: a resume is a few stores around the coroutine's own code.
inline void RoutineScheduler::Resume(uint32_t slot) {
    Routine::Handle h;
    {
        Entry& e = entries_[slot];
        e.running = true;
        e.wait = detail::WaitKind::None;
        h = e.handle;
    }
    h.resume();  // may start other routines: entries_ can move, so re-read by index below
    Entry& e = entries_[slot];
    e.running = false;
    if (h.done() || e.stopRequested) [[unlikely]]
        Ended(slot);
}

void RoutineScheduler::Ended(uint32_t slot) {
    Entry& e = entries_[slot];
    std::exception_ptr error = e.handle.promise().error;
    Behaviour* owner = e.owner;
    Finish(slot);
    if (error) Host::ReportException(owner, error);
}

void RoutineScheduler::LeaveTarget(Entry& e) {
    if (!e.waitTarget) return;
    Entry& t = entries_[e.waitTarget];
    if (e.prevWaiter)
        entries_[e.prevWaiter].nextWaiter = e.nextWaiter;
    else
        t.firstWaiter = e.nextWaiter;
    if (e.nextWaiter)
        entries_[e.nextWaiter].prevWaiter = e.prevWaiter;
    else
        t.lastWaiter = e.prevWaiter;
    e.waitTarget = e.prevWaiter = e.nextWaiter = 0;
}

bool RoutineScheduler::MayResume(const Entry& e) const {
    // Deactivation ends routines rather than resuming them; one whose object is already off (another
    // behaviour of it is being stopped first) or that is itself being ended is ended too.
    return !e.ending && e.owner && e.owner->IsAlive() && e.owner->Attached() && e.owner->Owner().ActiveInHierarchy();
}

void RoutineScheduler::Finish(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.handle) return;
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    if (Behaviour* owner = e.owner) {
        if (e.prevOfOwner)
            entries_[e.prevOfOwner].nextOfOwner = e.nextOfOwner;
        else
            owner->firstRoutine_ = e.nextOfOwner;
        if (e.nextOfOwner) entries_[e.nextOfOwner].prevOfOwner = e.prevOfOwner;
    }
    LeaveTarget(e);
    // Routines waiting for this one go on now, in the order they began waiting. The list is copied
    // (with serials: a resumed waiter may stop a later one, whose slot may then be reused) onto a
    // shared stack, where nested finishes push above this one's part and cut back to it, so that
    // steady play does not allocate.
    const size_t base = waiterStack_.size();
    for (uint32_t waiter = e.firstWaiter; waiter;) {
        Entry& w = entries_[waiter];
        waiterStack_.push_back({waiter, w.serial});
        const uint32_t next = w.nextWaiter;
        w.waitTarget = w.prevWaiter = w.nextWaiter = 0;
        waiter = next;
    }
    e = Entry{};
    free_.push_back(slot);
    --running_;
    h.destroy();
    for (size_t i = base; i < waiterStack_.size(); ++i) {
        const Waiting waiter = waiterStack_[i];
        const Entry& w = entries_[waiter.slot];
        if (w.serial != waiter.serial || !w.handle || w.wait != detail::WaitKind::Routine) continue;
        if (MayResume(w))
            Resume(waiter.slot);
        else
            Finish(waiter.slot);
    }
    waiterStack_.resize(base);
}

void RoutineScheduler::DrainTimed(std::vector<Timed>& heap, double now, int64_t frame) {
    while (!heap.empty()) {
        const Timed top = heap.front();
        const Entry& e = entries_[top.slot];
        const bool stale = e.serial != top.serial || !e.handle ||
                           (e.wait != detail::WaitKind::Seconds && e.wait != detail::WaitKind::RealSeconds);
        if (!stale && top.due > now + kTimeSlack) break;
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        heap.pop_back();
        if (stale) continue;
        if (e.waitFrame >= frame) {
            // Began waiting in this very frame: never resume in the frame the wait began.
            entries_[top.slot].wait = detail::WaitKind::NextFrame;
            frameList_.push_back({top.slot, top.serial});
            continue;
        }
        Resume(top.slot);
    }
}

void RoutineScheduler::ResumeFrameWaiters() {
    const int64_t frame = frame_;
    frameSwap_.clear();
    std::swap(frameSwap_, frameList_);
    for (const Waiting& w : frameSwap_) {
        // An ended routine's entry is cleared (serial 0), a reused one has a new serial.
        const Entry& e = entries_[w.slot];
        if (e.serial != w.serial || e.wait != detail::WaitKind::NextFrame) [[unlikely]]
            continue;
        if (e.waitFrame >= frame) [[unlikely]] {
            frameList_.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    DrainTimed(timed_, host_.Time(), frame);
    DrainTimed(realTimed_, host_.UnscaledTime(), frame);
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
    endSwap_.clear();
    std::swap(endSwap_, endList_);
    for (const Waiting& w : endSwap_) {
        if (!Current(w, detail::WaitKind::EndOfFrame)) continue;
        Resume(w.slot);
    }
}

}  // namespace host
