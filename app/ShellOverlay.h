#pragma once
// The front-end's own controls drawn over the game: the pause, speed and mute buttons in the top right
// corner of the safe area, the pause screen, and the F3 debug overlay. Taps on these never reach the
// game. A scene with controls of its own on its canvas keeps the corner: the buttons step aside
// (buttons false) and only the pause screen and the debug overlay remain.
#include <cstdint>
#include <deque>

#include "app/Painter2D.h"
#include "app/PlayControl.h"
#include "app/TextRenderer.h"

struct ShellTheme {
    host::Color button{0.10f, 0.11f, 0.16f, 0.78f};
    host::Color buttonOn{0.95f, 0.72f, 0.18f, 0.95f};
    host::Color icon{1, 1, 1, 1};
    host::Color dim{0.02f, 0.02f, 0.05f, 0.62f};
    host::Color text{1, 1, 1, 1};
    host::Color overlayBack{0, 0, 0, 0.6f};
    host::Color overlayText{0.75f, 1.0f, 0.75f, 1};
};

struct FrameStats {
    double frameMs = 0;  // averaged over the last second or so
    int32_t drawCalls = 0;
    size_t liveObjects = 0;
    int32_t width = 0, height = 0;
    float fps = 0;
};

class ShellOverlay {
public:
    enum class Button : uint8_t { None, Pause, Speed, Mute, Resume };

    void Layout(const PixelRect& safeArea);
    // The control under a point; while paused the whole screen resumes.
    Button HitTest(float x, float y, bool paused, bool buttons = true) const;
    void Draw(Painter2D& painter, TextRenderer& text, const PlayControl& control, bool debug, const FrameStats& stats,
              bool buttons = true);
    void SetTheme(const ShellTheme& theme) { theme_ = theme; }

    const PixelRect& PauseRect() const { return pause_; }
    float ButtonSize() const { return size_; }

private:
    ShellTheme theme_;
    PixelRect safe_{}, pause_{}, speed_{}, mute_{};
    float size_ = 64;
};

// Frame times over a sliding window of about a second.
class FrameTimer {
public:
    void Add(double seconds);
    double AverageMs() const;

private:
    std::deque<double> samples_;
    double sum_ = 0;
};
