#pragma once
// Keeps the CPU at most a couple of frames ahead of the GPU. Without it nothing waits for a frame
// to be finished: a driver that queues the work (a software one above all) keeps every queued
// frame's uploads and binned triangles alive, and its memory grows for as long as the CPU is faster.
// A fence marks the end of each frame's commands; before the next frame starts, the CPU waits for
// the fence of the frame that many frames back. A browser paces frames itself and may not block,
// so there this does nothing.
#include "app/platform/Gl.h"

#include <deque>

class FrameFences {
public:
    FrameFences() = default;
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Marks the end of the frame just submitted, then waits until at most framesAhead submitted
    // frames are unfinished.
    void EndFrame(size_t framesAhead = 2);

private:
    std::deque<GLsync> pending_;
};
