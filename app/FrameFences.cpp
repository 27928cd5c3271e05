#include "app/FrameFences.h"

namespace {
// A frame the GPU has not finished after this long is not waited for any more (a lost context, a
// stalled driver): the game goes on, as it did before there were fences.
constexpr GLuint64 kWaitNanoseconds = 1'000'000'000;
}  // namespace

FrameFences::~FrameFences() {
    for (GLsync f : pending_) glDeleteSync(f);
}

void FrameFences::EndFrame(size_t framesAhead) {
#ifdef __EMSCRIPTEN__
    (void)framesAhead;
#else
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) pending_.push_back(f);
    while (pending_.size() > framesAhead) {
        glClientWaitSync(pending_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        glDeleteSync(pending_.front());
        pending_.pop_front();
    }
#endif
}
