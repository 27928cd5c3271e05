#pragma once
// A simple player for unattended runs (a demo, a soak): from the home screen on it taps play, next
// or retry; in a wave it goes for the monster nearest the gate, slashing across it with the knife or
// holding a firearm on it while the firearm has power, and it sweeps over bonuses lying on the field.
// It plays only through the pointer and the scene's named buttons, as a finger would. Given a
// PlayerModel it plays as a person of that skill: late, off the mark and no faster than a hand.
#include <cstdint>
#include <memory>

#include "game/flow/GameEvents.h"
#include "host/Host.h"
#include "host/Math.h"
#include "host/Object.h"

class Monster;
class BonusItem;
class SceneButtons;
class PlayerHand;
struct PlayerModel;

class AutoPlayer {
public:
    explicit AutoPlayer(host::Host& host);
    // Plays as the model says; seed draws its aim errors.
    AutoPlayer(host::Host& host, const PlayerModel& model, uint64_t seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Before each frame.
    void Step();

    int32_t WavesWon() const { return won_; }
    int32_t WavesLost() const { return lost_; }

private:
    void PlayWave();
    bool PressButton(const char* name);
    // The scene's buttons, looked up once per scene rather than by a walk over every object a frame.
    SceneButtons* Buttons();
    void PointAt(const host::Vec3& world);
    void Lift();
    // Points at world (target: an object's id, -1 for nothing to aim at) through the model's hand,
    // or straight away without one.
    void Aim(const host::Vec3& world, int64_t target, bool drag);
    // Without a model, at once; with one, once the model's weapon-change delay has passed.
    bool ChangeDue(int32_t wanted);
    Monster* Target() const;
    BonusItem* PickableBonus() const;
    // The weapon the bar should hold now: a firearm with power left, else the knife.
    int32_t WantedWeapon() const;
    int32_t PowerOf(int32_t weapon) const;

    host::Host& host_;
    host::Ref<SceneButtons> buttons_;
    GameEvents::Handler::Token token_ = 0;
    bool lastWon_ = false;
    bool ended_ = false;
    int32_t won_ = 0, lost_ = 0;
    double shownAt_ = -1;  // when a screen with a button to press came up
    bool down_ = false;
    host::Vec2 pointer_{0.0f};
    float sweep_, sweepStep_;  // the knife's side-to-side pass over its target
    int32_t bonusFrames_ = 0;
    int32_t liftFrames_ = 0;
    std::unique_ptr<PlayerHand> hand_;
    int32_t changeTo_ = -1;  // the weapon the modelled player has been wanting since changeSince_
    double changeSince_ = 0;
};
