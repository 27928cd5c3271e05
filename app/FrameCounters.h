#pragma once
// Where the main thread's time goes: each frame's thread CPU split into the game (input, the host's
// update, sound) and the drawing (the scene and 2-D passes and the present), its draw calls, and the
// wall time from the start of the process to the first presented frame, and the scene's vertices and
// triangles. --stats FILE writes the
// totals when the run ends (scripts/bench_frontend.py reads them).
#include <cstdint>
#include <string>

class FrameCounters {
public:
    // Thread CPU seconds of the calling thread; 0 where the platform cannot tell.
    static double ThreadCpuSeconds();
    // Wall seconds since the process started (its first call, made as main begins, is the start).
    static double SinceStart();

    void BeginFrame() { frameStart_ = ThreadCpuSeconds(); }
    void BeginDraw() { drawStart_ = ThreadCpuSeconds(); }
    void EndDraw() { draw_ += ThreadCpuSeconds() - drawStart_; }
    // After the present; drawCalls, and the vertices and triangles the scene handed the driver, are the frame's.
    void EndFrame(int32_t drawCalls, uint64_t vertices = 0, uint64_t triangles = 0);

    int64_t Frames() const { return frames_; }
    double FirstPresentSeconds() const { return firstPresent_; }
    // "key value" lines: frames, first_present_ms, game_cpu_ms_per_frame, render_cpu_ms_per_frame,
    // draw_calls_per_frame, draw_calls_max, vertices_per_frame, triangles_per_frame.
    std::string Text() const;
    bool Write(const std::string& path) const;

private:
    double frameStart_ = 0, drawStart_ = 0;
    double draw_ = 0, total_ = 0;
    double firstPresent_ = -1;
    int64_t frames_ = 0, drawCalls_ = 0;
    uint64_t vertices_ = 0, triangles_ = 0;
    int32_t drawCallsMax_ = 0;
};
