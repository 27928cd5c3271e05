#pragma once
// The in-game screen: the weapon bar and the castle gate's health bar, which stays hidden until the
// gate is first hit in a wave.
#include <cstdint>

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/Tween.h"
#include "ui/BaseUI.h"
#include "ui/FirstPlayGuide.h"
#include "ui/PlayControls.h"
#include "ui/WeaponGroup.h"

class InGamePanel : public BaseUI {
    HOST_COMPONENT(InGamePanel)
public:
    static constexpr float FillSeconds = 0.15f;

    host::Ref<WeaponGroup> weaponGroup;
    host::Ref<host::SceneObject> hp;
    // The bar's fill; its x scale is the gate's remaining share of hit points.
    host::Ref<host::Transform> slider;
    // Pause, speed and the wave indicator; the screen may have none.
    host::Ref<PlayControls> controls;
    // Opened at a wave's start for a player who has not seen it; the screen may have none.
    host::Ref<FirstPlayGuide> guide;

    InGamePanel() = default;
    InGamePanel(const InGamePanel&) = default;

    // Fills and shows the screen at the start of a wave.
    void SetInfor();
    void ChangedHP(int32_t hpmax, int32_t hpCurrent);
    void OnHide();

    void VisitReferences(host::ReferenceVisitor& v) override {
        BaseUI::VisitReferences(v);
        v(weaponGroup);
        v(hp);
        v(slider);
        v(controls);
        v(guide);
    }

private:
    host::Tween fill_;
};
