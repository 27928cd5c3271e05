#include "ui/PlayControls.h"

#include "game/flow/GameEvents.h"

#include <algorithm>
#include <charconv>

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "host/Host.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

namespace {

// In place, so the label texts rebuilt every frame reuse one buffer instead of allocating.
void Fill(std::string& text, std::string_view key, int32_t value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + digits.size()))
        text.replace(at, key.size(), digits);
}

void SetText(const host::Ref<host::TextLabel>& label, const std::string& text) {
    if (host::TextLabel* l = label.Get(); l && l->text != text) l->text = text;
}

}  // namespace

void PlayControls::Apply() {
    Owner().GetHost().SetTimeScale(paused_ ? 0.0f : fast_ ? fastTimeScale : 1.0f);
    SetText(pauseLabel, paused_ ? resumeText : pauseText);
    SetText(speedLabel, fast_ ? fastSpeedText : normalSpeedText);
    SetText(muteLabel, muted_ ? mutedText : soundOnText);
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
    scratch_.assign(waveFormat);
    Fill(scratch_, "{level}", game->level + 1);
    Fill(scratch_, "{wave}", game->wave + 1);
    SetText(waveLabel, scratch_);
    scratch_.assign(monstersFormat);
    Fill(scratch_, "{left}", std::max(game->countMonster, 0));
    SetText(monstersLabel, scratch_);
}
