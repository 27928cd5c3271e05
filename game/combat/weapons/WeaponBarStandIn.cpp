/*
 * Follows the game's events to keep playing_ true only while a wave is played, and equips weapons
 * straight through WeaponController from the player's stored profiles. The callbacks given to
 * SceneButtons read playing_ and call Equip, so buttons and events share one path.
 */
#include "game/combat/weapons/WeaponBarStandIn.h"

#include "game/combat/weapons/WeaponButtonNames.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/flow/GameManager.h"
#include "game/scene/SceneButtons.h"

void WeaponBarStandIn::OnWake() {
    // The callback holds a reference it can test, not a bare this, since it may be called after
    // this object is gone.
    host::Ref<WeaponBarStandIn> self(this);
    token_ = GameEvents::Raised().Subscribe([self](std::string_view event, const host::JsonValue&) {
        if (!self) return;
        if (event == "play_started") {
            self->playing_ = true;
            self->Equip(0);
        } else if (event == "wave_prepared" || event == "wave_won" || event == "wave_lost") {
            self->playing_ = false;
        }
    });
}

void WeaponBarStandIn::OnDestroyed() {
    if (token_) GameEvents::Raised().Unsubscribe(token_);
    token_ = 0;
}

void WeaponBarStandIn::Equip(size_t index) {
    auto* gm = GameManager::Instance().Get();
    auto* weapons = WeaponController::Instance().Get();
    if (!gm || !weapons || index >= gm->PlayerProfile.WeaponProfiles.size()) return;
    const WeaponProfile& profile = gm->PlayerProfile.WeaponProfiles[index];
    // A weapon without power is not equipped, and the one in hand stays. An index past the
    // profiles was already ignored above.
    if (profile.Power > 0) weapons->SetMonsterIndi(profile);
}

void WeaponBarStandIn::Register(SceneButtons& buttons) {
    host::Ref<WeaponBarStandIn> self(this);
    for (size_t i = 0; i < WeaponButtonNames.size(); ++i)
        buttons.Add(std::string(WeaponButtonNames[i]), [self] { return self && self->playing_; },
                    [self, i] {
                        if (self) self->Equip(i);
                    });
}
