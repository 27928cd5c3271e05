#include "ui/PlayControls.h"

#include <algorithm>

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "host/Host.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

namespace {

std::string Fill(std::string text, std::string_view key, int32_t value) {
    const std::string digits = std::to_string(value);
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + digits.size()))
        text.replace(at, key.size(), digits);
    return text;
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
    paused_ = !paused_;
    Apply();
}

void PlayControls::ToggleSpeed() {
    fast_ = !fast_;
    Apply();
}

void PlayControls::ToggleMute() { SetMuted(!muted_); }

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
    SetText(waveLabel, Fill(Fill(waveFormat, "{level}", game->level + 1), "{wave}", game->wave + 1));
    SetText(monstersLabel, Fill(monstersFormat, "{left}", std::max(game->countMonster, 0)));
}
