/*
 * Swaps the play screen for the end screen with the panel that fits the result, and passes the
 * buttons on to the game controller.
 */
#include "ui/EndGamePanel.h"

#include "game/flow/GameEvents.h"

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void EndGamePanel::EndGame(bool isWin) {
    // OnHide also resets the pause and closes the first-play guide without marking it as seen.
    Singleton<UIMainManager>::Instance()->InGamePanel->OnHide();
    if (winpanel) winpanel->SetActive(isWin);
    if (losepane) losepane->SetActive(!isWin);
    Show();
}

void EndGamePanel::Next() {
    if (!IsVisible()) return;
    GameEvents::RaiseButton("next");
    Singleton<GameController>::Instance()->NextWave();
}

void EndGamePanel::Retry() {
    if (!IsVisible()) return;
    GameEvents::RaiseButton("retry");
    Singleton<GameController>::Instance()->Retry();
}
