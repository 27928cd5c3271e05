// A run that gets no window keeps every option it was given, or refuses in one line.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Headless.h"

namespace {

struct Case {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique among the rows and hold no spaces or dashes.
    const char* name;
    std::vector<std::string> args;
    // The same two options, --frames and --events, give Offscreen when this is false and Refuse
    // when it is true.
    bool offscreenTried;
    NoDisplayPlan::Kind kind;
    std::string says;
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failure would print
// the row as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class NoDisplay : public testing::TestWithParam<Case> {};

TEST_P(NoDisplay, KeepsEveryOptionOrRefusesInOneLine) {
    const Case& c = GetParam();
    const ParsedOptions parsed = ParseOptions(c.args);
    // An ASSERT, since a plan made from a line that failed to parse would prove nothing about the
    // plan.
    ASSERT_EQ(parsed.error, "");
    const NoDisplayPlan plan = PlanNoDisplay(parsed.options, "no video device", c.offscreenTried);
    EXPECT_EQ(plan.kind, c.kind);
    // Only a part of the message is compared, but that part fixes the order of the options: they
    // are named as the line gave them, --events first in one row and --frames first in another.
    EXPECT_NE(plan.message.find(c.says), std::string::npos) << plan.message;
    EXPECT_EQ(plan.message.find('\n'), std::string::npos);
}

using K = NoDisplayPlan::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    testing::Values(
        Case{"NothingWindowOnly", {"--level", "3"}, false, K::Headless, "running the headless autoplay instead"},
        Case{"EventsAndFramesDrawOffscreen", {"--events", "e.txt", "--frames", "10"}, false, K::Offscreen,
             "drawing offscreen for --events and --frames"},
        Case{"AScreenshotDrawsOffscreen", {"--screenshot", "a.png"}, false, K::Offscreen, "for --screenshot"},
        Case{"AScriptWithoutFramesWouldNeverEnd", {"--script", "s.txt"}, false, K::Refuse,
             "and --script needs a window: add --frames N to draw offscreen"},
        Case{"FullscreenAndTheHandCursor", {"--fullscreen", "--hand-cursor"}, false, K::Refuse,
             "--fullscreen and --hand-cursor need a window"},
        Case{"OffscreenRefusedToo", {"--frames", "5", "--events", "e.txt"}, true, K::Refuse,
             "not even offscreen (no video device), and --frames and --events need one"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoDisplay, TheHeadlessAutoplayGetsTheSameGame) {
    const ParsedOptions parsed =
        ParseOptions({"--level", "3", "--wave", "2", "--seed", "9", "--data", "/d", "--size", "720x1280", "--no-save", "--autoplay"});
    const NoDisplayPlan plan = PlanNoDisplay(parsed.options, "unset", false);
    ASSERT_EQ(plan.kind, K::Headless);
    // Vector equality checks order too: --seed comes before --level although the line gave them
    // the other way round. --size turns into --screen, and --no-save is not passed on.
    EXPECT_EQ(plan.headlessArgs, (std::vector<std::string>{"--headless", "--autoplay", "--seed", "9", "--level", "3", "--wave",
                                                           "2", "--data", "/d", "--screen", "720x1280"}));
}

}  // namespace
