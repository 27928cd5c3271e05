/*
 * Carries a bonus from its hop out of a monster to its return to the pool. Activation and
 * deactivation keep the shared live_ list matched to the active bonuses. SetInfor starts the hop,
 * whose completion switches the collider on; OnRecive switches it off, pays out the amount and
 * ends in Destroy.
 */
#include "game/combat/BonusItem.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Log.h"
#include "host/Tweens.h"

#include "ui/BonusMarks.h"
#include "ui/UIMainManager.h"

void BonusItem::OnActivate() {
    const int32_t id = Owner().InstanceId();
    // Inserting before the first larger id keeps the list sorted even when pooled objects wake out
    // of order: 7 joining 4 and 9 lands between them.
    auto at = std::find_if(live_.begin(), live_.end(), [id](const BonusItem* b) { return b->Owner().InstanceId() > id; });
    live_.insert(at, this);
}

void BonusItem::OnDeactivate() { std::erase(live_, this); }

void BonusItem::SetInfor() {
    jump_.Cancel();
    const host::Vec3 end = GetTransform().Position() + host::Vec3(0.0f, 3.0f, 0.0f);
    // The callback checks this reference because the bonus may be gone when the hop ends.
    host::Ref<BonusItem> self(this);
    jump_ = host::Tweens::Jump(GetTransform(), end, 3.0f, 1, 1.5f, false).WhenComplete([self] {
        if (auto* b = self.Get(); b && b->collider) b->collider->SetEnabled(true);
    });
}

void BonusItem::OnRecive() {
    if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* ui = UIMainManager::Instance().Get()) ui->InGamePanel->weaponGroup->Recive(weaponType, amount);
    if (auto* marks = BonusMarks::Current()) marks->Picked(weaponType, amount, GetTransform().Position());
    if (GameEvents::Listening())
        GameEvents::Raise("bonus_picked", {{"weapon", std::string(EnumName(weaponType))}, {"amount", amount}});
    if (auto* gc = GameController::Instance().Get()) gc->RemoveBonus(this);
    Destroy();
}

void BonusItem::Destroy() {
    jump_.Cancel();
    if (auto* gm = GameManager::Instance().Get())
        gm->Pool.DestroyBonus(bonusType, &Owner());
    else
        host::Log::Error("BonusItem: there is no GameManager to return " + Owner().Name() + " to");
}
