#pragma once
// How well the built-in player plays, as a person would: it sees the monsters where the screen shows
// them, acts on what it saw a reaction time ago, lands its finger off the mark by up to an aim error,
// drags at a limited speed, taps no faster than a rate and takes a while to reach for another weapon.
// The presets a designer balances against live in data/skills.json.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/data/UpgradeData.h"
#include "game/data/WeaponData.h"
#include "game/flow/PlayerProfile.h"
#include "host/Math.h"

struct PlayerModel {
    std::string Name;
    double ReactionDelay = 0;      // seconds from seeing to acting
    float AimErrorPixels = 0;      // a press or a new target lands this far off at most
    float SwipeSpeed = 0;          // pixels a second a held finger moves; 0: at once
    double WeaponChangeDelay = 0;  // seconds between wanting another weapon and tapping its button
    float TapsPerSecond = 0;       // presses a second at most; 0: no limit
};

// Between waves the modelled player spends its purse by one simple rule: the next levels of the
// weapon it has killed most with (so far, ties to the earlier weapon) that still has a level for
// sale, as long as the purse affords them; short of coins it saves for that weapon. The number bought.
int32_t BuyUpgradesByRule(PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table,
                          const std::array<int32_t, 4>& kills);

// Reads the presets; on failure returns none and sets error to a line naming the file and the field.
std::vector<PlayerModel> LoadPlayerModels(const std::string& path, std::string& error);

// A small generator of the hand's own, so its draws neither take from nor depend on the game's.
class HandRandom {
public:
    explicit HandRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    float Unit();  // [0, 1)

private:
    uint64_t state_;
};

// The finger of a modelled player. Each frame the player says what it would aim at on the screen
// now; the hand acts on what was said a reaction time ago, and says what the finger does.
class PlayerHand {
public:
    PlayerHand(const PlayerModel& model, uint64_t seed);

    struct Aim {
        int64_t target = -1;  // what is aimed at (an object's id); -1: nothing to aim at
        host::Vec2 screen{0.0f};
        bool drag = false;    // the weapon works by dragging over targets (knife, flame)
    };
    void See(double now, const Aim& aim);

    struct Finger {
        enum class Kind { Stay, Press, Move, Lift } kind = Kind::Stay;
        host::Vec2 at{0.0f};
    };
    // down and pointer: the finger as it is.
    Finger Act(double now, bool down, host::Vec2 pointer);

    // A weapon button wanted since `since`: true once the player would have reached for it.
    bool ReadyToChange(double now, double since) const { return now - since >= model_.WeaponChangeDelay; }

    const PlayerModel& Model() const { return model_; }

private:
    host::Vec2 Offset();

    PlayerModel model_;
    HandRandom random_;
    std::deque<std::pair<double, Aim>> seen_;
    int64_t aimed_ = -1;         // the target the offset was drawn for
    host::Vec2 offset_{0.0f};
    double lastPress_ = -1e9;
    double lastAct_ = -1;
};
