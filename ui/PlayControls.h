#pragma once
// The in-game screen's own controls beside the weapon bar: a pause button, a fast-speed toggle, a
// mute toggle and the wave indicator (level, wave, monsters still to kill). The game has no sound of
// its own: the mute choice is kept here for whoever plays the sounds (the front-end reads Muted()).
#include <string>

#include "host/Behaviour.h"
#include "host/SceneObject.h"
#include "host/TextLabel.h"
#include "ui/LabelText.h"

class PlayControls : public host::Behaviour {
    HOST_COMPONENT(PlayControls)
public:
    host::Ref<host::TextLabel> pauseLabel;
    host::Ref<host::TextLabel> speedLabel;
    host::Ref<host::TextLabel> muteLabel;
    host::Ref<host::SceneObject> pausedBanner;
    host::Ref<host::TextLabel> waveLabel;     // "{level}" and "{wave}" in waveFormat, counted from 1
    host::Ref<host::TextLabel> monstersLabel;  // "{left}" in monstersFormat
    std::string pauseText, resumeText, normalSpeedText, fastSpeedText, soundOnText, mutedText;
    std::string waveFormat, monstersFormat;
    float fastTimeScale = 2.0f;

    PlayControls() = default;
    PlayControls(const PlayControls&) = default;

    // Button handlers.
    void TogglePause();
    void ToggleSpeed();
    void ToggleMute();
    // Pauses unless already paused (the window losing focus, the app going to the background).
    void Pause();
    void SetMuted(bool muted);
    // Leaves the pause (the speed choice stays); the screen does it whenever it hides, so no menu is
    // ever left frozen.
    void ResetPause();

    bool Paused() const { return paused_; }
    bool Fast() const { return fast_; }
    bool Muted() const { return muted_; }

    void OnUpdate() override;

    void VisitReferences(host::ReferenceVisitor& v) override {
        v(pauseLabel);
        v(speedLabel);
        v(muteLabel);
        v(pausedBanner);
        v(waveLabel);
        v(monstersLabel);
    }

private:
    void Apply();

    bool paused_ = false;
    bool fast_ = false;
    bool muted_ = false;
    label_text::Buffer scratch_;  // the label text being filled in
};
