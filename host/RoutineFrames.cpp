#include "host/RoutineFrames.h"

#include <new>

// Under the address sanitizer a kept frame is poisoned until it is handed out again, so a routine
// touched after it ended is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define GK_FRAMES_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_FRAMES_POISON 1
#endif
#endif
#ifdef GK_FRAMES_POISON
#include <sanitizer/asan_interface.h>
#define GK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define GK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define GK_POISON(p, n) ((void)(p), (void)(n))
#define GK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace host::RoutineFrames {

namespace {

constexpr std::size_t kStep = 64, kClasses = 64;  // up to 4 KiB

// A kept frame's first bytes link it to the next kept frame of its size.
struct Link {
    Link* next;
};

// Plain data, so it is usable at any point of the thread's life; the closer below frees what is kept
// when the thread ends, and frames freed after that go straight back to the heap.
struct Lists {
    Link* head[kClasses];
    std::size_t count[kClasses];
    std::size_t last;
    bool closed;
};
thread_local Lists t_lists{};

struct Closer {
    bool armed = false;
    ~Closer() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (Link* k = t_lists.head[c]) {
                GK_UNPOISON(k, (c + 1) * kStep);
                t_lists.head[c] = k->next;
                ::operator delete(k);
            }
        t_lists.closed = true;
    }
};
thread_local Closer t_closer;

// The size class of a frame (its bytes rounded up to the step), or kClasses when it is too large.
std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

}  // namespace

void* Allocate(std::size_t bytes) {
    t_lists.last = bytes;
    const std::size_t c = ClassOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    if (Link* k = t_lists.head[c]) {
        GK_UNPOISON(k, (c + 1) * kStep);
        t_lists.head[c] = k->next;
        --t_lists.count[c];
        return k;
    }
    t_closer.armed = true;  // the first frame of a thread sets up its closer
    return ::operator new((c + 1) * kStep);
}

void Free(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(bytes);
    if (c >= kClasses || t_lists.closed) {
        ::operator delete(frame);
        return;
    }
    auto* k = static_cast<Link*>(frame);
    k->next = t_lists.head[c];
    t_lists.head[c] = k;
    ++t_lists.count[c];
    GK_POISON(k, (c + 1) * kStep);
}

void Reserve(std::size_t bytes, std::size_t count) {
    const std::size_t c = ClassOf(bytes);
    if (c >= kClasses || t_lists.closed) return;
    t_closer.armed = true;
    while (t_lists.count[c] < count) Free(::operator new((c + 1) * kStep), bytes);
}

std::size_t Kept(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    return c < kClasses ? t_lists.count[c] : 0;
}

std::size_t LastAllocated() { return t_lists.last; }

}  // namespace host::RoutineFrames
