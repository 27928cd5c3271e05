#include <gtest/gtest.h>

#include "app/PlayControl.h"

TEST(PlayControlTest, FocusLossPausesAndOnlyThePlayerResumes) {
    PlayControl c;
    c.OnFocusLost();
    EXPECT_TRUE(c.Paused());
    EXPECT_EQ(c.GameDelta(0.016), 0.0f);
    // Focus coming back is not a resume; a second loss or going to the background keeps it paused.
    c.OnFocusLost();
    c.OnBackground();
    EXPECT_TRUE(c.Paused());
    c.TogglePause();
    EXPECT_FALSE(c.Paused());
}

TEST(PlayControlTest, PlayerPauseIsNotOverriddenByBackgroundReasons) {
    PlayControl c;
    c.TogglePause();
    c.OnBackground();
    c.OnFocusLost();
    EXPECT_EQ(c.Reason(), PlayControl::Pause::Player);
    c.TogglePause();
    EXPECT_EQ(c.Reason(), PlayControl::Pause::None);
}

TEST(PlayControlTest, GameDeltaDoublesWhenFastAndNeverJumpsAfterAStall) {
    PlayControl c;
    EXPECT_FLOAT_EQ(c.GameDelta(0.02), 0.02f);
    c.ToggleSpeed();
    EXPECT_FLOAT_EQ(c.GameDelta(0.02), 0.04f);
    EXPECT_FLOAT_EQ(c.GameDelta(5.0), static_cast<float>(PlayControl::maxFrameSeconds * 2));
    EXPECT_EQ(c.GameDelta(-1.0), 0.0f);
    c.ToggleSpeed();
    c.ToggleMute();
    EXPECT_TRUE(c.Muted());
    EXPECT_FLOAT_EQ(c.GameDelta(0.02), 0.02f);
}

#include "app/TouchMap.h"

TEST(TouchMapTest, TheFirstFingerDownIsThePrimaryPointerAndFreedIndicesAreReused) {
    TouchMap m;
    EXPECT_EQ(m.Down(900), 0);
    EXPECT_EQ(m.Down(17), 1);
    EXPECT_EQ(m.Down(900), 0);  // a repeated down is the same finger
    EXPECT_EQ(m.Up(900), 0);
    EXPECT_EQ(m.Find(900), -1);
    EXPECT_EQ(m.Down(5), 0);  // the next finger down becomes primary
    EXPECT_EQ(m.Up(12345), -1);
}
