/*
 * Plays the game by itself, feeding the pointer and pressing scene buttons on each Step. During a
 * wave PlayWave chooses the weapon, reaches for bonuses and aims at a monster; between waves Step
 * taps play, next or retry after a pause. Wave results come from GameEvents, while the phase,
 * monsters and bonuses are read from GameController. The finger's state is kept in pointer_ and
 * down_. With a PlayerHand, the hand decides when and where the finger acts; without one it goes
 * straight to the target.
 */
#include "game/runner/AutoPlayer.h"

#include <string>

#include "game/combat/BonusItem.h"
#include "game/combat/Monster.h"
#include "game/combat/weapons/FlamegGun.h"
#include "game/combat/weapons/WeaponBarAccess.h"
#include "game/combat/weapons/WeaponButtonNames.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/runner/PlayerModel.h"
#include "game/flow/GameController.h"
#include "game/flow/GameManager.h"
#include "game/runner/ScenePoints.h"
#include "game/scene/SceneButtons.h"
#include "host/Camera.h"
#include "host/Pointer.h"

namespace {
constexpr double kScreenPause = 0.75;   // seconds a screen is shown before its button is tapped
constexpr int32_t kBonusFrames = 30;    // frames spent reaching for one bonus before giving up on it
constexpr float kSweep = 1.5f;          // the knife's sweep to either side of its target
constexpr float kSweepStep = 0.3f;      // shorter than a hit box, so no crossing is skipped
}  // namespace

// The sweep starts at one end and steps inward: 1.5, 1.2, 0.9 and so on.
AutoPlayer::AutoPlayer(host::Host& host) : host_(host), sweep_(kSweep), sweepStep_(-kSweepStep) {
    token_ = GameEvents::Raised().Subscribe([this](std::string_view event, const host::JsonValue& fields) {
        if (event == "play_started") {
            ended_ = false;
        } else if (event == "wave_won" || event == "wave_lost") {
            // Stays set while the next wave is prepared, until play_started clears it.
            ended_ = true;
            lastWon_ = event == "wave_won";
            ++(lastWon_ ? won_ : lost_);
        }
        (void)fields;
    });
}

// Delegates first, so the subscription is made either way; having a hand_ is what switches Aim and
// ChangeDue to the player model.
AutoPlayer::AutoPlayer(host::Host& host, const PlayerModel& model, uint64_t seed) : AutoPlayer(host) {
    hand_ = std::make_unique<PlayerHand>(model, seed);
}

// The handler captured this object, so it must not outlive it.
AutoPlayer::~AutoPlayer() { GameEvents::Raised().Unsubscribe(token_); }

SceneButtons* AutoPlayer::Buttons() {
    if (SceneButtons* b = buttons_.Get()) return b;
    buttons_ = host_.FindObjectOfType<SceneButtons>(true);
    return buttons_.Get();
}

bool AutoPlayer::PressButton(const char* name) {
    auto* buttons = Buttons();
    std::string why;
    return buttons && buttons->Press(name, why);
}

void AutoPlayer::PointAt(const host::Vec3& world) {
    host::Camera* cam = host::Camera::Main();
    if (!cam) return;
    const host::Vec3 p = cam->WorldToScreenPoint(world);
    pointer_ = {p.x, p.y};
    // The first point presses and later ones drag, until Lift.
    if (down_) {
        host::Pointer::FeedMove(pointer_);
    } else {
        host::Pointer::FeedDown(pointer_);
        down_ = true;
    }
}

void AutoPlayer::Lift() {
    // Lets callers lift on every step without feeding a second release.
    if (!down_) return;
    host::Pointer::FeedUp(pointer_);
    down_ = false;
}

void AutoPlayer::Aim(const host::Vec3& world, int64_t target, bool drag) {
    if (!hand_) {
        if (target < 0)
            Lift();
        else
            PointAt(world);
        return;
    }
    // Stays empty without a target or camera; the hand is still shown it, so it learns that the
    // target is gone.
    PlayerHand::Aim aim;
    host::Camera* cam = host::Camera::Main();
    if (target >= 0 && cam) {
        const host::Vec3 p = cam->WorldToScreenPoint(world);
        aim = {target, {p.x, p.y}, drag};
    }
    const double now = host_.Time();
    hand_->See(now, aim);
    const PlayerHand::Finger f = hand_->Act(now, down_, pointer_);
    using K = PlayerHand::Finger::Kind;
    if (f.kind == K::Lift) {
        Lift();
    } else if (f.kind == K::Press) {
        // Ends a press still held, so that each press starts from a raised finger.
        Lift();
        pointer_ = f.at;
        host::Pointer::FeedDown(pointer_);
        down_ = true;
    } else if (f.kind == K::Move && down_) {
        pointer_ = f.at;
        host::Pointer::FeedMove(pointer_);
    }
}

bool AutoPlayer::ChangeDue(int32_t wanted) {
    if (!hand_) return true;
    const double now = host_.Time();
    // A new wish restarts the clock. PlayWave sets changeTo_ to -1 once the wanted weapon is in
    // use, so wanting the same one again later also starts afresh.
    if (wanted != changeTo_) {
        changeTo_ = wanted;
        changeSince_ = now;
    }
    return hand_->ReadyToChange(now, changeSince_);
}

void AutoPlayer::Step() {
    auto* gc = GameController::Instance().Get();
    if (!gc) return;
    // The phase alone is not enough, since preparing a wave already sets Ingame; an available play
    // button means the wave still waits for its tap.
    if (gc->GameState == GameState::Ingame && !ended_) {
        auto* buttons = Buttons();
        if (!buttons || !buttons->Available("play")) {
            shownAt_ = -1;
            PlayWave();
            return;
        }
    }
    Lift();
    auto* buttons = Buttons();
    if (!buttons) return;
    const char* next = nullptr;
    if (buttons->Available("play"))
        next = "play";
    else if (buttons->Available(lastWon_ ? "next" : "retry"))
        next = lastWon_ ? "next" : "retry";
    if (!next) {
        shownAt_ = -1;
        return;
    }
    // A negative shownAt_ means no button is being timed. One first seen at 10.0 seconds is tapped
    // on the first step at 10.75 or later.
    if (shownAt_ < 0) shownAt_ = host_.Time();
    if (host_.Time() - shownAt_ >= kScreenPause) {
        PressButton(next);
        // Cleared even if the press failed, so another try waits a full pause.
        shownAt_ = -1;
    }
}

// Picks the living, active monster with the smallest x. Relies on Step having checked that the
// controller exists, as PickableBonus does.
Monster* AutoPlayer::Target() const {
    auto* gc = GameController::Instance().Get();
    Monster* best = nullptr;
    for (auto& ref : gc->monsters) {
        Monster* m = ref.Get();
        if (!m || m->die || !m->Owner().ActiveInHierarchy()) continue;
        if (!best || m->GetTransform().Position().x < best->GetTransform().Position().x) best = m;
    }
    return best;
}

// Takes the first match in list order, which is the earliest dropped, as CreateBonus appends.
BonusItem* AutoPlayer::PickableBonus() const {
    auto* gc = GameController::Instance().Get();
    for (auto& ref : gc->bonusItems) {
        BonusItem* b = ref.Get();
        if (b && b->Owner().ActiveInHierarchy() && b->collider && b->collider->Enabled()) return b;
    }
    return nullptr;
}

int32_t AutoPlayer::PowerOf(int32_t weapon) const {
    if (auto power = WeaponBarAccess::Power(static_cast<WeaponType>(weapon))) return *power;
    // No bar to count power: the player's profile says what the weapon starts a wave with.
    auto* gm = GameManager::Instance().Get();
    if (!gm || static_cast<size_t>(weapon) >= gm->PlayerProfile.WeaponProfiles.size()) return 0;
    return gm->PlayerProfile.WeaponProfiles[static_cast<size_t>(weapon)].Power;
}

// The order of the list is the preference; the knife is the fallback whatever its power.
int32_t AutoPlayer::WantedWeapon() const {
    for (WeaponType w : {WeaponType::M134, WeaponType::Colt, WeaponType::Mini_Flamegun})
        if (PowerOf(static_cast<int32_t>(w)) > 0) return static_cast<int32_t>(w);
    return static_cast<int32_t>(WeaponType::Army_Knife);
}

void AutoPlayer::PlayWave() {
    auto* weapons = WeaponController::Instance().Get();
    if (!weapons) return;
    // Sits out the step after a weapon tap, keeping the finger up between the tap and the new
    // weapon's press.
    if (liftFrames_ > 0) {
        --liftFrames_;
        return;
    }
    // Another weapon wanted: lift the finger and tap its button; the new weapon needs its own press.
    const int32_t wanted = WantedWeapon();
    const int32_t current = static_cast<int32_t>(weapons->weaponCurrent);
    if (wanted == current) changeTo_ = -1;
    // The power test matters for the knife, which WantedWeapon returns even at zero power. If the
    // button press fails, the step goes on with the current weapon.
    if (wanted != current && PowerOf(wanted) > 0 && ChangeDue(wanted)) {
        Lift();
        if (PressButton(std::string(WeaponButtonNames[static_cast<size_t>(wanted)]).c_str())) {
            liftFrames_ = 1;
            return;
        }
    }

    // Reaches only with the finger already down. After 30 steps the monsters get their turn again,
    // and the count restarts only when no bonus can be picked up.
    if (BonusItem* bonus = PickableBonus(); bonus && down_ && bonusFrames_ < kBonusFrames) {
        ++bonusFrames_;
        Aim(bonus->GetTransform().Position(), bonus->Owner().InstanceId(), true);
        return;
    }
    if (!PickableBonus()) bonusFrames_ = 0;

    Monster* target = Target();
    if (!target) {
        Aim({}, -1, false);
        return;
    }
    host::Vec3 at = MonsterAimPoint(*target);
    switch (weapons->weaponCurrent) {
        case WeaponType::Army_Knife:
            at.z += sweep_;
            sweep_ += sweepStep_;
            // Turns round once past an end, so the knife keeps crossing the target along z.
            if (sweep_ < -kSweep || sweep_ > kSweep) sweepStep_ = -sweepStep_;
            break;
        case WeaponType::Mini_Flamegun:
            // The flame reaches ahead of the model, which sits under the pointer.
            if (auto* flame = dynamic_cast<FlamegGun*>(weapons->WeaponOf(WeaponType::Mini_Flamegun)); flame && flame->colliderfake)
                at.x -= flame->colliderfake->GetTransform().LocalPosition().x;
            at.y = 0.0f;  // the model stands on the hit plane under the pointer
            break;
        default: break;
    }
    Aim(at, target->Owner().InstanceId(), weapons->weaponCurrent == WeaponType::Army_Knife ||
                                               weapons->weaponCurrent == WeaponType::Mini_Flamegun);
}
