/*
 * Keeps the gate's hit points through a wave: SetInfor stands the gate up with full points, and
 * TakeDamage passes each blow to the event listeners, screen and feedback, then on the last one
 * drops the gate and ends the game.
 */
#include "game/combat/GateCastle.h"

#include "game/combat/GateFeedback.h"
#include "game/data/AnimatorParamater.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "host/Log.h"
#include "host/Tweens.h"

#include "ui/UIMainManager.h"

void GateCastle::SetInfor(int32_t _Hp) {
    Hp = HpMax = _Hp;
    if (auto* c = collider.Get()) c->SetEnabled(true);
    fall_.Cancel();
    if (auto* g = gate.Get()) g->SetLocalEulerDegrees({0.0f, 0.0f, 0.0f});
    for (auto& a : animator_cot)
        if (auto* anim = a.Get()) anim->SetTrigger(AnimatorParamater::Idle);
}

void GateCastle::TakeDamage(int32_t damage) {
    // A fallen gate ignores further blows, so monsters still striking cannot end the game twice.
    if (Hp < 1) return;
    // Not clamped: 5 points less a blow of 8 leaves -3, and listeners receive that value.
    Hp = Hp - damage;
    if (GameEvents::Listening()) GameEvents::Raise("gate_hit", {{"hp", Hp}, {"hp_max", HpMax}});
    if (auto* ui = UIMainManager::Instance().Get()) ui->InGamePanel->ChangedHP(HpMax, Hp);
    if (auto* f = feedback.Get()) f->Struck(Hp <= 0);
    if (Hp > 0) return;
    if (auto* g = gate.Get())
        fall_ = host::Tweens::LocalRotate(*g, {90.0f, 0.0f, 0.0f}, 0.3f).WithEase(host::Ease::OutBack);
    if (auto* f = fx.Get()) f->Play();
    if (auto* c = collider.Get()) c->SetEnabled(false);
    if (auto* gc = GameController::Instance().Get())
        gc->EndGame(false);
    else
        host::Log::Error("GateCastle: there is no GameController to end the wave");
    for (auto& a : animator_cot)
        if (auto* anim = a.Get()) anim->SetTrigger(AnimatorParamater::Die);
}
