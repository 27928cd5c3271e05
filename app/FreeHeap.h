#pragma once
// Gives the heap's free pages back to the system. The software GL driver bins every frame's
// triangles into blocks it frees once the frame is drawn; the C library keeps such freed pages
// resident where they lie between live blocks, so without this the resident size climbs to the
// busiest frame's and stays there. The frames after a release fault the pages they reuse back in
// (a few microseconds a frame, averaged). A no-op where the C library has no such call.
#include <cstdint>

class FreeHeap {
public:
    // Frames between two releases: about two seconds at 60 frames a second.
    static constexpr int64_t kFrames = 120;
    // Releases on every kFrames-th frame; frame counts from 1.
    static void AfterFrame(int64_t frame);
    static void Release();
};
