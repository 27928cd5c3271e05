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

void Routine::promise_type::unhandled_exception() {
    if (!scheduler) throw;  // resumed outside a scheduler: the caller sees it
    scheduler->Failed(slot, std::current_exception());
}

void detail::Suspend(Routine::Handle h, WaitKind kind, double seconds, RoutineHandle target) {
    if (RoutineScheduler* s = h.promise().scheduler)
        s->Suspend(h, kind, seconds, target);
    else
        Host::Current().Routines().Suspend(h, kind, seconds, target);
}

RoutineScheduler::RoutineScheduler(Host& host) : host_(host), frame_(host.frame_) {
    entries_.emplace_back();  // slot 0 means "none" in the intrusive lists
    Reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
    for (size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].handle) entries_[i].handle.destroy();
}

void RoutineScheduler::Reserve(size_t routines) {
    entries_.reserve(routines + 1);
    MatchCapacity();
}

void RoutineScheduler::MatchCapacity() {
    // No list holds more than one place for each routine that can run at once: the wait lists drop
    // their empty places and the timer heaps their stale entries before they would grow (see Append
    // and PushTimed), so with this room none of them grows while the table does not.
    const size_t n = entries_.capacity();
    free_.reserve(n);
    // The list a pass is walking keeps its storage until the pass ends (see Walk).
    for (WaitList* l : {&frameList_, &endList_}) {
        if (l->incoming.room < n) l->incoming.Grow(static_cast<uint32_t>(n));
        if (!l->inWalk && l->walking.room < n) l->walking.Grow(static_cast<uint32_t>(n));
    }
    timed_.reserve(n);
    realTimed_.reserve(n);
    waiterStack_.reserve(n);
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
        const size_t room = entries_.capacity();
        entries_.emplace_back();
        if (entries_.capacity() != room) MatchCapacity();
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
    Resume(h);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot > 0 && handle.slot < entries_.size() && entries_[handle.slot].serial == handle.serial &&
           entries_[handle.slot].handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Routine::promise_type& p = entries_[handle.slot].handle.promise();
    if (p.wait == detail::WaitKind::None) {
        p.finished = true;  // running: ends as soon as it next suspends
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
        while (slot) {
            Entry& e = entries_[slot];
            if (e.ending) {
                Routine::promise_type& p = e.handle.promise();
                if (p.wait != detail::WaitKind::None) break;
                p.finished = true;  // running: ends as soon as it suspends
            }
            slot = e.nextOfOwner;
        }
        if (!slot) return;
        Finish(slot);
    }
}

void RoutineScheduler::Suspend(Routine::Handle h, detail::WaitKind kind, double seconds, RoutineHandle target) {
    Routine::promise_type& p = h.promise();
    const uint32_t slot = p.slot;
    switch (kind) {
        case detail::WaitKind::NextFrame: return SuspendNextFrame(h);
        case detail::WaitKind::EndOfFrame: return SuspendEndOfFrame(h);
        case detail::WaitKind::Seconds:
        case detail::WaitKind::RealSeconds:
            p.wait = kind;
            p.waitFrame = frame_;
            if (kind == detail::WaitKind::Seconds)
                PushTimed(timed_, host_.Time() + seconds, slot);
            else
                PushTimed(realTimed_, host_.UnscaledTime() + seconds, slot);
            return;
        case detail::WaitKind::Routine: {
            if (!IsRunning(target)) return SuspendNextFrame(h);  // ended between await_ready and here
            p.wait = kind;
            p.waitFrame = frame_;
            Entry& e = entries_[slot];
            Entry& t = entries_[target.slot];
            e.waitTarget = target.slot;
            e.prevWaiter = t.lastWaiter;
            e.nextWaiter = 0;
            if (t.lastWaiter)
                entries_[t.lastWaiter].nextWaiter = slot;
            else
                t.firstWaiter = slot;
            t.lastWaiter = slot;
            return;
        }
        case detail::WaitKind::None: return;
    }
}

void RoutineScheduler::Handles::Grow(uint32_t atLeast) {
    auto grown = std::make_unique<Routine::Handle[]>(atLeast);
    std::copy(data.get(), data.get() + size, grown.get());
    data = std::move(grown);
    room = atLeast;
}

void RoutineScheduler::Append(WaitList& list, Routine::Handle h) {
    // Full: first close up the places of routines that ended while listed (keeping the order), and
    // grow only if that frees none.
    Handles& in = list.incoming;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < in.size; ++i) {
        const Routine::Handle waiting = in.data[i];
        if (!waiting) continue;
        waiting.promise().place = kept;
        in.data[kept++] = waiting;
    }
    in.size = kept;
    if (in.size == in.room) in.Grow(std::max<uint32_t>(64, 2 * in.room));
    h.promise().place = in.size;
    in.data[in.size++] = h;
}

void RoutineScheduler::Unlist(Routine::Handle h) {
    const Routine::promise_type& p = h.promise();
    WaitList* list = p.wait == detail::WaitKind::NextFrame    ? &frameList_
                     : p.wait == detail::WaitKind::EndOfFrame ? &endList_
                                                              : nullptr;
    if (!list) return;
    // Listed once: in the incoming list if it waited since the last pass began, else in the walked
    // one (whose places past the walk may still show it, but only where it waits is it unwalked).
    Handles& in = p.place < list->incoming.size && list->incoming.data[p.place] == h ? list->incoming : list->walking;
    in.data[p.place] = nullptr;
}

// Swaps the lists and resumes (through each) every routine listed before the swap, in order. Nothing
// is added to the walked list meanwhile (new waits go to the other) and its storage stays put (only
// the other grows), so its pointer and length hold for the whole walk.
template <class Each>
void RoutineScheduler::Walk(WaitList& list, Each each) {
    std::swap(list.incoming, list.walking);
    list.inWalk = true;
    Handles& walked = list.walking;
    Routine::Handle* const items = walked.data.get();
    const uint32_t n = walked.size;
    uint32_t i = 0;
    try {
        for (; i < n; ++i)
            if (const Routine::Handle h = items[i]) each(h);
    } catch (...) {
        // Whatever was not reached waits on, for the next pass.
        for (++i; i < n; ++i)
            if (const Routine::Handle h = items[i]) SuspendOn(list, h, h.promise().wait);
        walked.size = 0;
        list.inWalk = false;
        throw;
    }
    walked.size = 0;
    list.inWalk = false;
    if (walked.room < list.incoming.room) walked.Grow(list.incoming.room);
}

bool RoutineScheduler::Stale(const Timed& t) const {
    const Entry& e = entries_[t.slot];
    if (e.serial != t.serial || !e.handle) return true;
    const detail::WaitKind w = e.handle.promise().wait;
    return w != detail::WaitKind::Seconds && w != detail::WaitKind::RealSeconds;
}

void RoutineScheduler::PushTimed(std::vector<Timed>& heap, double due, uint32_t slot) {
    if (heap.size() == heap.capacity()) [[unlikely]] {
        // Full: drop the entries of routines that ended or stopped waiting first (their order numbers
        // keep the rest in the same order).
        std::erase_if(heap, [this](const Timed& t) { return Stale(t); });
        std::make_heap(heap.begin(), heap.end(), std::greater<>{});
    }
    heap.push_back({due, ++timedOrder_, slot, entries_[slot].serial});
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

// Inline in the frame passes: a resume is a few stores around the coroutine's own code. The frame is
// not freed while its routine runs (a stop then only asks), so the promise is still there after.
inline void RoutineScheduler::Resume(Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    p.wait = detail::WaitKind::None;
    h.resume();
    if (p.finished) [[unlikely]]
        Ended(p.slot);
}

void RoutineScheduler::Ended(uint32_t slot) {
    Entry& e = entries_[slot];
    const std::exception_ptr error = std::move(e.error);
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
    Unlist(h);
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
        if (w.serial != waiter.serial || !w.handle || w.handle.promise().wait != detail::WaitKind::Routine) continue;
        if (MayResume(w))
            Resume(w.handle);
        else
            Finish(waiter.slot);
    }
    waiterStack_.resize(base);
}

void RoutineScheduler::DrainTimed(std::vector<Timed>& heap, double now, int64_t frame) {
    while (!heap.empty()) {
        const Timed top = heap.front();
        const bool stale = Stale(top);
        if (!stale && top.due > now + kTimeSlack) break;
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        heap.pop_back();
        if (stale) continue;
        const Routine::Handle h = entries_[top.slot].handle;
        if (h.promise().waitFrame == static_cast<uint32_t>(frame)) {
            // Began waiting in this very frame: never resume in the frame the wait began.
            SuspendOn(frameList_, h, detail::WaitKind::NextFrame);
            continue;
        }
        Resume(h);
    }
}

void RoutineScheduler::ResumeFrameWaiters() {
    const int64_t frame = frame_;
    Walk(frameList_, [&](Routine::Handle h) {
        if (h.promise().waitFrame == static_cast<uint32_t>(frame)) [[unlikely]]
            return SuspendOn(frameList_, h, detail::WaitKind::NextFrame);  // began waiting in this frame
        Resume(h);
    });
    DrainTimed(timed_, host_.Time(), frame);
    DrainTimed(realTimed_, host_.UnscaledTime(), frame);
}

void RoutineScheduler::ResumeEndOfFrameWaiters() {
    Walk(endList_, [&](Routine::Handle h) { Resume(h); });
}

}  // namespace host
