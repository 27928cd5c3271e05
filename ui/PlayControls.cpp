/*
 * Button taps and outside calls change the pause, speed and mute flags, and Apply then pushes all
 * three out together. The toggles also raise a button event, which Pause, ResetPause and SetMuted
 * do not. The wave and monster labels bypass Apply and are refilled from the GameController on
 * each update.
 */
#include "ui/PlayControls.h"

#include "game/flow/GameEvents.h"

#include <algorithm>

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "host/Host.h"
#include "ui/LabelText.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

using label_text::Fill;

void PlayControls::Apply() {
    // Pause outranks speed: fast and paused gives 0, and unpausing returns to fastTimeScale
    // because fast_ is untouched.
    Owner().GetHost().SetTimeScale(paused_ ? 0.0f : fast_ ? fastTimeScale : 1.0f);
    label_text::Set(pauseLabel, paused_ ? resumeText : pauseText);
    label_text::Set(speedLabel, fast_ ? fastSpeedText : normalSpeedText);
    label_text::Set(muteLabel, muted_ ? mutedText : soundOnText);
    if (pausedBanner) pausedBanner->SetActive(paused_);
}

void PlayControls::TogglePause() {
    GameEvents::RaiseButton("pause");
    paused_ = !paused_;
    Apply();
}

void PlayControls::ToggleSpeed() {
    GameEvents::RaiseButton("speed");
    fast_ = !fast_;
    Apply();
}

void PlayControls::ToggleMute() {
    GameEvents::RaiseButton("mute");
    SetMuted(!muted_);
}

void PlayControls::SetMuted(bool muted) {
    muted_ = muted;
    Apply();
}

void PlayControls::Pause() {
    if (paused_) return;
    paused_ = true;
    Apply();
}

void PlayControls::ResetPause() {
    if (!paused_) return;
    paused_ = false;
    Apply();
}

void PlayControls::OnUpdate() {
    const GameController* game = Singleton<GameController>::Instance().Get();
    if (!game) return;
    std::string& text = scratch_.text;
    text.assign(waveFormat);
    Fill(text, "{level}", game->level + 1);
    Fill(text, "{wave}", game->wave + 1);
    label_text::Set(waveLabel, text);
    // Both labels share one buffer, so the wave text must be set before this overwrites it.
    text.assign(monstersFormat);
    Fill(text, "{left}", std::max(game->countMonster, 0));
    label_text::Set(monstersLabel, text);
}
