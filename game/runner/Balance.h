#pragma once
// The balance tool: plays every wave of the tables many times with the built-in player at each skill
// preset (data/skills.json) and prints, per level and wave, how each skill fared: win rate, the
// gate's hit points left, time to win or lose, power spent and kills per weapon. The same figures go
// to an SVG chart of win rate against wave, one line per skill.
//
//   gatekeeper --headless --balance --runs 20 --seed 1 --jobs 8 --balance-svg build/balance.svg
//
// Every run is its own game on its own host, seeded from (seed, level, wave, skill, run), and the
// runs are spread over worker processes (the game keeps its generator, screen and singletons per
// process), so the table depends on the seed alone, never on how many workers played it.
//
// Run r of a skill is one player going through the waves in order: the coins of its wins fill its
// purse and between waves it buys weapon levels by BuyUpgradesByRule, so wave n is played with
// what waves 1 to n-1 earned. The waves are played one after another, each wave's runs in parallel.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/runner/HeadlessRunner.h"
#include "game/runner/PlayerModel.h"

struct BalanceJob {
    int32_t level = 0, wave = 0;  // from 0
    int32_t skill = 0, run = 0;
    std::array<int32_t, 4> levels{1, 1, 1, 1};  // the weapons' levels, in WeaponType order
};

// What one run of one wave came to. Plain data: it crosses from a worker process through a pipe.
struct BalanceRun {
    int32_t job = -1;
    int32_t won = 0;
    int32_t ended = 0;        // 0: the wave was still going when the time cap came
    float gateLeft = 0;       // the gate's hit points left over its most, 0 to 1
    float seconds = 0;        // from the tap on play to the wave's end (or the cap)
    std::array<int32_t, 4> power{};  // spent per weapon, in WeaponType order
    std::array<int32_t, 4> kills{};  // monsters that fell with that weapon in hand
    int32_t faults = 0;
    int32_t coins = 0;               // the win's coins
};

uint64_t BalanceSeed(uint64_t seed, const BalanceJob& job);

// One run: the wave from its start screen to its end, or cap seconds after play.
BalanceRun PlayBalanceRun(const RunnerOptions& options, const PlayerModel& model, const BalanceJob& job, double cap);

// The figures of one level's wave for one skill.
struct BalanceRow {
    int32_t level = 0, wave = 0, skill = 0;
    int32_t runs = 0, wins = 0, timeouts = 0, faults = 0;
    double gateLeftWon = 0;   // mean over won runs
    double secondsWon = 0;    // mean over won runs
    double secondsLost = 0;   // mean over lost runs
    double power = 0;         // mean per run, all weapons
    std::array<double, 4> kills{};  // mean per run
    std::array<double, 4> levels{}; // the weapons' mean levels at the wave's start
    double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
};

// Rows in level, wave and skill order; runs[i] is the run of jobs[i].
std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceJob>& jobs, const std::vector<BalanceRun>& runs);
void PrintBalanceTable(std::ostream& out, const std::vector<BalanceRow>& rows, const std::vector<PlayerModel>& skills);
std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::vector<PlayerModel>& skills);

// The command: options as the headless runner parsed them (--balance and its options), the table to
// out, progress and problems to err. Exit codes as the runner's.
int RunBalance(const RunnerOptions& options, std::ostream& out, std::ostream& err);
