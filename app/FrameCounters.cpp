/*
 * Splits the main thread's CPU time into game and drawing and prints averages per frame.
 * BeginFrame opens a frame and EndFrame closes it; the BeginDraw and EndDraw pairs between them
 * add up, and the rest of the total counts as the game's.
 */
#include "app/FrameCounters.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "host/Log.h"

double FrameCounters::ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return 0;
}

double FrameCounters::SinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FrameCounters::EndFrame(int32_t drawCalls, uint64_t vertices, uint64_t triangles) {
    vertices_ += vertices;
    triangles_ += triangles;
    // The field starts at -1, so only the first frame sets it.
    if (firstPresent_ < 0) firstPresent_ = SinceStart();
    total_ += ThreadCpuSeconds() - frameStart_;
    ++frames_;
    drawCalls_ += drawCalls;
    drawCallsMax_ = std::max(drawCallsMax_, drawCalls);
}

std::string FrameCounters::Text() const {
    // With no frames yet, dividing by 1 prints zeros instead of dividing by zero.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1.0;
    char buf[512];
    // Game time is what drawing leaves: 8 ms in total with 5 ms of drawing prints 3.000.
    std::snprintf(buf, sizeof buf,
                  "frames %lld\nfirst_present_ms %.1f\ngame_cpu_ms_per_frame %.3f\nrender_cpu_ms_per_frame %.3f\n"
                  "draw_calls_per_frame %.1f\ndraw_calls_max %d\nvertices_per_frame %.0f\ntriangles_per_frame %.0f\n",
                  static_cast<long long>(frames_), std::max(0.0, firstPresent_) * 1e3, (total_ - draw_) * 1e3 / n,
                  draw_ * 1e3 / n, static_cast<double>(drawCalls_) / n, drawCallsMax_,
                  static_cast<double>(vertices_) / n, static_cast<double>(triangles_) / n);
    return buf;
}

bool FrameCounters::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << Text();
    if (!out) {
        host::Log::Error("stats: cannot write " + path);
        return false;
    }
    return true;
}
