#pragma once
// Stands in for the weapon bar in a build without the screens: when play starts it equips the
// player's first weapon, and it offers each weapon as a named button while a wave is played. It
// keeps no power count: that is the bar's.
#include "game/flow/GameEvents.h"
#include "host/Behaviour.h"

class SceneButtons;

class WeaponBarStandIn : public host::Behaviour {
    HOST_COMPONENT(WeaponBarStandIn)
public:
    WeaponBarStandIn() = default;
    WeaponBarStandIn(const WeaponBarStandIn&) : host::Behaviour() {}

    void Register(SceneButtons& buttons);
    void OnWake() override;
    void OnDestroyed() override;

private:
    void Equip(size_t index);
    bool playing_ = false;
    GameEvents::Handler::Token token_ = 0;
};
