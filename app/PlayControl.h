#pragma once
// What the player controls around the game itself: pause, the 2x speed toggle and mute.
//
// The game pauses by itself when the window loses focus or the app goes to the background, and stays
// paused when the focus comes back: only the player resumes, so nobody loses a wave to a stray
// notification.
#include <cstdint>

class PlayControl {
public:
    enum class Pause : uint8_t { None, Player, FocusLost, Background };

    bool Paused() const { return pause_ != Pause::None; }
    Pause Reason() const { return pause_; }
    void TogglePause() { pause_ = Paused() ? Pause::None : Pause::Player; }
    void Resume() { pause_ = Pause::None; }
    void OnFocusLost() {
        if (!Paused()) pause_ = Pause::FocusLost;
    }
    void OnBackground() {
        if (pause_ == Pause::None || pause_ == Pause::FocusLost) pause_ = Pause::Background;
    }

    float Speed() const { return fast_ ? 2.0f : 1.0f; }
    bool Fast() const { return fast_; }
    void ToggleSpeed() { fast_ = !fast_; }

    bool Muted() const { return muted_; }
    void ToggleMute() { muted_ = !muted_; }

    // Game seconds to run for a frame that took realSeconds. A long stall (a debugger, a dragged
    // window) must not fast-forward the game, so a frame never counts for more than maxFrameSeconds.
    float GameDelta(double realSeconds) const;

    static constexpr double maxFrameSeconds = 0.1;

private:
    Pause pause_ = Pause::None;
    bool fast_ = false;
    bool muted_ = false;
};
