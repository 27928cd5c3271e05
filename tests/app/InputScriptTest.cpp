/*
 * Checks how a text script becomes a list of timed pointer, key and layout actions, and how that
 * list is played back. Parsing either yields the whole list sorted by time, or an error with file
 * and line and no actions. The player then takes the list and is asked with a rising clock for
 * what has come due.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

using K = ScriptAction::Kind;

TEST(InputScriptTest, TapsAndDragsExpandIntoPointerActionsInTimeOrder) {
    // The drag is written first but starts later than the tap, so the result shows sorting by time
    // and not by line. The comment and the blank line add no action.
    auto r = ParseInputScript("# play\nat 1 drag 0 0 100 50 0.5\nat 0.5 tap 10 20\n\nat 2 key escape\n", "s.txt");
    ASSERT_EQ(r.error, "");
    const auto& a = r.actions;
    ASSERT_GE(a.size(), 5u);
    EXPECT_EQ(a[0].kind, K::Press);
    EXPECT_DOUBLE_EQ(a[0].at, 0.5);
    EXPECT_EQ(a[1].kind, K::Release);
    EXPECT_GT(a[1].at, 0.5);
    EXPECT_EQ(a[2].kind, K::Press);
    EXPECT_DOUBLE_EQ(a[2].at, 1.0);
    // The drag moves once a frame and ends exactly on its end point before releasing.
    const ScriptAction& lastMove = a[a.size() - 3];
    EXPECT_EQ(lastMove.kind, K::Move);
    EXPECT_FLOAT_EQ(lastMove.x, 100);
    EXPECT_FLOAT_EQ(lastMove.y, 50);
    EXPECT_EQ(a[a.size() - 2].kind, K::Release);
    EXPECT_EQ(a.back().kind, K::Key);
    EXPECT_EQ(a.back().text, "escape");
    // Tap gives press and release (2), the drag a press, 30 moves (0.5 s at 60 a second) and a
    // release, the key one more: 35. The last move is therefore at index 32, ahead of the release
    // and the key.
    EXPECT_EQ(a.size(), 2u + 1u + 30u + 1u + 1u);
}

TEST(InputScriptTest, ABadLineIsNamedWithItsNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"at 1 tap 5\n", "s.txt:1: tap needs X Y"},
        {"\nat x tap 1 2\n", "s.txt:2: expected 'at <seconds> <action>'"},
        {"at 1 jump\n", "s.txt:1: unknown action 'jump'"},
        {"at 1 drag 0 0 1 1 0\n", "s.txt:1: drag needs X1 Y1 X2 Y2 and a duration above 0"},
        {"at 1 drag 0 0 1 1 1e300\n", "s.txt:1: drag needs X1 Y1 X2 Y2 and a duration above 0, at most 3600"},
        {"at 1 release now\n", "s.txt:1: unexpected 'now'"},
    };
    for (const auto& c : cases) {
        auto r = ParseInputScript(c.text, "s.txt");
        // rfind from position 0 equals 0 only when the error starts with the expected text, so a
        // row may leave out the tail, as the zero duration row leaves out the upper limit.
        EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
        EXPECT_TRUE(r.actions.empty());
    }
    // Each drag is allowed alone; together they would expand into hundreds of millions of moves.
    std::string drags;
    // At the 30 moves per half second seen above, 3600 s is 216,000 moves, and the thousand drags
    // ask for 216 million.
    for (int i = 0; i < 1000; ++i) drags += "at " + std::to_string(i) + " drag 0 0 100 100 3600\n";
    auto r = ParseInputScript(drags, "s.txt");
    EXPECT_EQ(r.error.rfind("s.txt:1: the script expands into ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("more than the 200000 a script may hold"), std::string::npos)
        << r.error;
    EXPECT_TRUE(r.actions.empty());
}

TEST(InputScriptTest, PlayerHandsOutEachActionOnceWhenDue) {
    ScriptPlayer p(ParseInputScript("at 0.1 press 1 1\nat 0.2 release\n", "s").actions);
    EXPECT_TRUE(p.Due(0.05).empty());
    // Six frames of 1/60 s add up to a hair under 0.1.
    double t = 0;
    for (int i = 0; i < 6; ++i) t += 1.0 / 60.0;
    // A plain comparison of 0.1 with the summed time would hold the press back one more frame, so
    // Due has to allow for rounding.
    EXPECT_EQ(p.Due(t).size(), 1u);
    EXPECT_TRUE(p.Due(t).empty());
    // The release was due at 0.2; a clock that leaps past an action still delivers it.
    EXPECT_EQ(p.Due(1.0).size(), 1u);
    EXPECT_TRUE(p.Done());
}

TEST(InputScriptTest, ALayoutLineNamesItsFile) {
    const ParsedScript s = ParseInputScript("at 2 layout /tmp/l.json\n", "s");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.actions.size(), 1u);
    EXPECT_EQ(s.actions[0].kind, ScriptAction::Kind::Layout);
    EXPECT_EQ(s.actions[0].text, "/tmp/l.json");
    EXPECT_NE(ParseInputScript("at 2 layout\n", "s").error.find("layout needs a value"), std::string::npos);
}
