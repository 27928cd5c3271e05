#include "ui/InGamePanel.h"

#include <algorithm>

#include "host/Log.h"
#include "host/Tweens.h"
#include "ui/ScalePulse.h"

void InGamePanel::SetInfor() {
    if (WeaponGroup* group = weaponGroup.Get())
        group->SetInfor();
    else
        host::Log::Error("InGamePanel has no weapon bar to fill");
    if (hp) hp->SetActive(false);
    // A new wave's gate stands at full health, so the fill starts full instead of tweening from
    // where the last wave left it at the first hit.
    fill_.Cancel();
    if (slider) {
        host::Vec3 scale = slider->LocalScale();
        scale.x = 1.0f;
        slider->SetLocalScale(scale);
    }
    Show();
    if (FirstPlayGuide* g = guide.Get()) g->Begin();
}

void InGamePanel::ChangedHP(int32_t hpmax, int32_t hpCurrent) {
    if (hp) {
        hp->SetActive(true);
        if (auto* pulse = hp->Get<ScalePulse>()) pulse->Kick();
    }
    if (!slider) {
        host::Log::Error("InGamePanel has no health bar fill");
        return;
    }
    // The gate reports below 0 on its last hit; a negative scale would draw the fill mirrored.
    const float share =
        hpmax > 0 ? std::clamp(static_cast<float>(hpCurrent) / static_cast<float>(hpmax), 0.0f, 1.0f) : 0.0f;
    // The new tween starts where the last one has got to, so a burst of hits ends at the latest share.
    fill_.Cancel();
    fill_ = host::Tweens::ScaleX(*slider, share, FillSeconds);
}

void InGamePanel::OnHide() {
    if (hp) hp->SetActive(false);
    if (PlayControls* c = controls.Get()) c->ResetPause();
    if (FirstPlayGuide* g = guide.Get()) g->Close();
    Hide();
}
