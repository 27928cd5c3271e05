/*
 * Starts play on a tap and keeps the level and wave text up to date while the screen is visible.
 */
#include "ui/HomePanel.h"

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "ui/InGamePanel.h"
#include "ui/LabelText.h"
#include "ui/UIMainManager.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void HomePanel::Taptoplay() {
    // A second tap during the out-animation would start play twice, with two spawn routines.
    if (!IsVisible()) return;
    Singleton<GameController>::Instance()->TapToPlay();
    // SetInfor also shows the play screen and begins the first-play guide if there is one.
    Singleton<UIMainManager>::Instance()->InGamePanel->SetInfor();
    Hide();
}

void HomePanel::OnUpdate() {
    if (!waveLabel || !IsVisible()) return;
    const GameController* game = Singleton<GameController>::Instance().Get();
    if (!game) return;
    scratch_.assign(waveFormat);
    // Both are counted from 0 in the game, so level 0 and wave 2 read as 1 and 3.
    label_text::Fill(scratch_, "{level}", game->level + 1);
    label_text::Fill(scratch_, "{wave}", game->wave + 1);
    label_text::Set(waveLabel, scratch_);
}
