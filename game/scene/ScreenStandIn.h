#pragma once
// Stands in for the screens in a build without them: follows the wave's phases from the game's
// timeline and offers the home screen's "play" and the end screen's "next" and "retry" as named
// buttons while the screen that holds them would be shown.
#include "game/flow/GameEvents.h"
#include "host/Behaviour.h"

class SceneButtons;

class ScreenStandIn : public host::Behaviour {
    HOST_COMPONENT(ScreenStandIn)
public:
    enum class Shown { None, Home, InGame, End };

    ScreenStandIn() = default;
    ScreenStandIn(const ScreenStandIn&) : host::Behaviour() {}

    void Register(SceneButtons& buttons);
    Shown Current() const { return shown_; }

    void OnWake() override;
    void OnDestroyed() override;

private:
    Shown shown_ = Shown::None;
    GameEvents::Handler::Token token_ = 0;
};
