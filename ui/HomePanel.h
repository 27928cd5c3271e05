#pragma once
// The home screen: a full-screen tap target that starts the prepared wave.
#include "ui/BaseUI.h"

class HomePanel : public BaseUI {
    HOST_COMPONENT(HomePanel)
public:
    HomePanel() = default;
    HomePanel(const HomePanel&) = default;

    // The screen's tap handler.
    void Taptoplay();
};
