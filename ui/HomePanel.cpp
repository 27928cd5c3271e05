#include "ui/HomePanel.h"

#include "core/singleton/Singleton.h"
#include "game/flow/GameController.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

void HomePanel::Taptoplay() {
    // A second tap during the out-animation would start play twice, with two spawn routines.
    if (!IsVisible()) return;
    Singleton<GameController>::Instance()->TapToPlay();
    Singleton<UIMainManager>::Instance()->InGamePanel->SetInfor();
    Hide();
}
