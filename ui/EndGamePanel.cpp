#include "ui/EndGamePanel.h"

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void EndGamePanel::EndGame(bool isWin) {
    Singleton<UIMainManager>::Instance()->InGamePanel->OnHide();
    if (winpanel) winpanel->SetActive(isWin);
    if (losepane) losepane->SetActive(!isWin);
    Show();
}

void EndGamePanel::Next() {
    if (IsVisible()) Singleton<GameController>::Instance()->NextWave();
}

void EndGamePanel::Retry() {
    if (IsVisible()) Singleton<GameController>::Instance()->Retry();
}
