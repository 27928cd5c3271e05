/*
 * Moves a profile's level and wave by one step and compares both counters afterwards. Each case
 * sets a start position and steps forward or back, and the last cases start at the int limits,
 * where plain arithmetic would overflow.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/flow/PlayerProfile.h"

namespace {

constexpr int kMax = std::numeric_limits<int32_t>::max();
constexpr int kMin = std::numeric_limits<int32_t>::min();

struct Step {
    const char* name;
    int level, wave;
    int waveCount;  // > 0: NextWave(waveCount); 0: PreviousWave()
    int levelAfter, waveAfter;
};
void PrintTo(const Step& c, std::ostream* os) { *os << c.name; }

class PlayerProfileProgress : public testing::TestWithParam<Step> {};

TEST_P(PlayerProfileProgress, MovesLevelAndWave) {
    const auto& s = GetParam();
    PlayerProfile p;
    p.Level = s.level;
    p.Wave = s.wave;
    // Zero is taken as the sign to go back, so a case cannot try NextWave with a count of 0.
    if (s.waveCount > 0)
        p.NextWave(s.waveCount);
    else
        p.PreviousWave();
    EXPECT_EQ(p.Level, s.levelAfter);
    EXPECT_EQ(p.Wave, s.waveAfter);
}

// Waves count from 0: with 3 waves, wave 2 is the last, so the next step gives level 2, wave 0.
// Going back from level 2, wave 0 lands on wave 0 of level 1, as PreviousWave is not told how many
// waves that level has. From kMin a step back ends at 0, 0.
INSTANTIATE_TEST_SUITE_P(Steps, PlayerProfileProgress,
                         testing::Values(Step{"NextWithinLevel", 1, 0, 3, 1, 1},
                                         Step{"NextPastLastWave", 1, 2, 3, 2, 0},
                                         // Progress is never wrapped; the game wraps when it picks the wave.
                                         Step{"NextPastLastLevelKeepsCounting", 2, 4, 5, 3, 0},
                                         Step{"PreviousWithinLevel", 1, 2, 0, 1, 1},
                                         Step{"PreviousFromFirstWaveGoesToFirstWaveOfLevelBefore", 2, 0, 0, 1, 0},
                                         Step{"PreviousAtStartStays", 0, 0, 0, 0, 0},
                                         // The counters stop at the largest int instead of wrapping negative.
                                         Step{"NextPastTheLastLevelThereIs", kMax, 2, 3, kMax, 0},
                                         Step{"NextAtTheLargestWave", 1, kMax, kMax, 2, 0},
                                         Step{"PreviousFromTheSmallestLevel", kMin, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
