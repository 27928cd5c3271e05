/*
 * Places the shell's buttons, works out which one a tap means, and draws them along with the pause
 * screen and the debug figures. Layout must run before HitTest and Draw, since both use the
 * rectangles and sizes it stores. Coordinates grow upward, so the top edge of a rectangle is y +
 * h. FrameTimer stands apart and averages frame times.
 */
#include "app/ShellOverlay.h"

#include <algorithm>
#include <cstdio>

void ShellOverlay::Layout(const PixelRect& safe) {
    safe_ = safe;
    // Large enough for a thumb on a phone, never a quarter of a small window.
    size_ = std::clamp(std::min(safe.w, safe.h) * 0.085f, 44.0f, 120.0f);
    const float gap = size_ * 0.22f;
    const float top = safe.y + safe.h - gap - size_;
    // Buttons are laid out leftwards from the right edge. A 1000 by 600 safe area at the origin
    // gives size 51 and gap 11.22, so pause starts at x 937.78 and speed at 875.56.
    pause_ = {safe.x + safe.w - gap - size_, top, size_, size_};
    speed_ = {pause_.x - gap - size_, top, size_, size_};
    mute_ = {speed_.x - gap - size_, top, size_, size_};
}

// The order of the tests matters: mute comes first so that it still works while paused, when a tap
// anywhere else, even on pause or speed, means Resume.
ShellOverlay::Button ShellOverlay::HitTest(float x, float y, bool paused, bool buttons) const {
    if (buttons && mute_.Contains(x, y)) return Button::Mute;
    if (paused) return Button::Resume;
    if (!buttons) return Button::None;
    if (pause_.Contains(x, y)) return Button::Pause;
    if (speed_.Contains(x, y)) return Button::Speed;
    return Button::None;
}

void ShellOverlay::Draw(Painter2D& p, TextRenderer& text, const PlayControl& control, bool debug,
                        const FrameStats& stats, bool buttons) {
    const float radius = size_ * 0.28f;
    const float iconSize = size_ * 0.42f;
    if (control.Paused()) {
        // Dims the full frame, not just the safe area. The buttons are drawn afterwards and so
        // stay bright.
        p.Rect({0, 0, static_cast<float>(stats.width), static_cast<float>(stats.height)}, theme_.dim);
        const float big = std::clamp(std::min(safe_.w, safe_.h) * 0.11f, 28.0f, 140.0f);
        PixelRect mid{safe_.x, safe_.y + safe_.h * 0.5f, safe_.w, big * 1.3f};
        text.DrawInBox(p, "Paused", mid, big, theme_.text, 0, 0, FontFace::Bold, true);
        PixelRect sub{safe_.x, mid.y - big * 1.1f, safe_.w, big};
        text.DrawInBox(p, "tap or press Escape to resume", sub, big * 0.38f, theme_.text, 0, 0, FontFace::Regular,
                       true);
    }
    auto button = [&](const PixelRect& r, bool on, const char* label) {
        p.Rect(r, on ? theme_.buttonOn : theme_.button, radius);
        text.DrawInBox(p, label, r, iconSize, theme_.icon, 0, 0, FontFace::Bold, true);
    };
    // U+25B6 (play) and U+266A (a note) are in the bundled face; a struck-out note needs no extra glyph.
    if (buttons) {
        button(pause_, control.Paused(), control.Paused() ? "\u25B6" : "II");
        button(speed_, control.Fast(), "2\u00D7");
        button(mute_, control.Muted(), control.Muted() ? "\u00D7" : "\u266A");
    }

    if (debug) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "frame %.2f ms (%.0f fps)\ndraw calls %d\nlive objects %zu\n%dx%d",
                      stats.frameMs, stats.fps, stats.drawCalls, stats.liveObjects, stats.width, stats.height);
        const float px = std::clamp(std::min(safe_.w, safe_.h) * 0.028f, 13.0f, 30.0f);
        PixelRect box{safe_.x + px * 0.6f, safe_.y + safe_.h - px * 6.4f, px * 15.0f, px * 5.8f};
        p.Rect(box, theme_.overlayBack, px * 0.4f);
        PixelRect inner{box.x + px * 0.6f, box.y, box.w - px, box.h - px * 0.4f};
        text.DrawInBox(p, buf, inner, px, theme_.overlayText, -1, 1, FontFace::Regular);
    }
}

void FrameTimer::Add(double seconds) {
    samples_.push_back(seconds);
    sum_ += seconds;
    // Drops the oldest samples while the rest still cover a second, and keeps at least one. Four
    // frames of 0.4 s sum to 1.6; dropping one leaves 1.2, and dropping another would leave 0.8,
    // so three stay.
    while (samples_.size() > 1 && sum_ - samples_.front() >= 1.0) {
        sum_ -= samples_.front();
        samples_.pop_front();
    }
}

double FrameTimer::AverageMs() const {
    return samples_.empty() ? 0.0 : sum_ / static_cast<double>(samples_.size()) * 1000.0;
}
