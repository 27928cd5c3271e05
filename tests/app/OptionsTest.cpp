/*
 * Feeds command lines to the option parser and checks the values, the defaults and the wording of
 * refusals. Each parse returns options together with an error text that is empty on success, so
 * tests of good lines look at the error before they trust the values. A line with --headless is
 * the exception to the checking: it is handed on whole.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {
ParsedOptions Parse(std::vector<std::string> args) { return ParseOptions(args); }
}  // namespace

TEST(OptionsTest, ReadsEveryOption) {
    auto r = Parse({"--level", "2", "--wave", "3", "--seed", "77", "--data", "/tmp/d", "--hand-cursor", "--autoplay",
                    "--no-save", "--size", "720x1280", "--screenshot", "a.png", "--frames", "5", "--script", "s.txt",
                    "--insets", "10,80.5,0,60"});
    ASSERT_EQ(r.error, "");
    const AppOptions& o = r.options;
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.wave, 3);
    EXPECT_EQ(o.seed, 77u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.handCursor && o.autoplay && o.noSave);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.script, "s.txt");
    // insets is a plain array of four floats in the order left, top, right, bottom. Copying it
    // into a vector makes == compare the numbers and not the addresses.
    EXPECT_EQ(std::vector<float>(o.insets, o.insets + 4), (std::vector<float>{10, 80.5f, 0, 60}));
}

TEST(OptionsTest, ScreenshotWithoutFramesWaitsForTheSceneToSettle) {
    // The 60 is only a default: with --frames 5 beside --screenshot, as in ReadsEveryOption, the
    // count stays 5.
    EXPECT_EQ(Parse({"--screenshot", "a.png"}).options.frames, 60);
    EXPECT_EQ(Parse({}).options.frames, 0);
}

TEST(OptionsTest, AFixedStepIsOffUnlessGivenAndBounded) {
    EXPECT_EQ(Parse({}).options.fixedStep, 0.0);
    auto r = Parse({"--fixed-step", "0.04"});
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(r.options.fixedStep, 0.04);
    // It changes how the game's clock runs: nothing outside what a frame may count, nothing half-read.
    for (const char* bad : {"0", "0.0005", "0.2", "-0.04", "0.04s", "", "nan", "inf"}) {
        // nan compares false with both limits, so a check written as "below 0.001 or above 0.1"
        // would let it through. 0.04s starts with a good number and is refused only if the whole
        // text must be read.
        auto b = Parse({"--fixed-step", bad});
        EXPECT_NE(b.error.find("option --fixed-step needs seconds from 0.001 to 0.1, got '" + std::string(bad) + "'"),
                  std::string::npos)
            << bad << ": " << b.error;
    }
    // A missing value has its own message; the empty string in the list above counts as a value
    // that was given and is out of range.
    EXPECT_NE(Parse({"--fixed-step"}).error.find("option --fixed-step needs a value"), std::string::npos);
}

TEST(OptionsTest, HeadlessPassesTheWholeLineThrough) {
    // The headless runner's own options are not ours to judge.
    auto r = Parse({"--seconds", "10", "--headless", "--events", "-"});
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    // All five words are kept, --headless itself included.
    EXPECT_EQ(r.options.args.size(), 5u);
}

TEST(OptionsTest, BadLinesNameTheOptionAndTheValue) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Some rows guard against lenient number reading: C's strtoul would take -3 and wrap it to a
    // huge seed, and would read 5x as 5. Others fix the count, since three insets and five are
    // both refused, or the range, since 20000 is above 16384.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--level"}, "option --level needs a value"},
        {{"--level", "zero"}, "option --level needs a number from 1, got 'zero'"},
        {{"--wave", "0"}, "option --wave needs a number from 1, got '0'"},
        {{"--seed", "-3"}, "option --seed needs a whole number, got '-3'"},
        {{"--frames", "5x"}, "option --frames needs a number from 1, got '5x'"},
        {{"--size", "720"}, "option --size needs WIDTHxHEIGHT, each from 1 to 16384, got '720'"},
        {{"--size", "20000x100"}, "option --size needs WIDTHxHEIGHT, each from 1 to 16384, got '20000x100'"},
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--insets", "0,80,0"}, "option --insets needs LEFT,TOP,RIGHT,BOTTOM pixels from 0, got '0,80,0'"},
        {{"--insets", "0,-1,0,0"}, "option --insets needs LEFT,TOP,RIGHT,BOTTOM pixels from 0"},
        {{"--insets", "0,1,0,0,5"}, "option --insets needs LEFT,TOP,RIGHT,BOTTOM pixels from 0"},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // The expected text may stand anywhere in the error, so wording around it can change
        // without breaking the rows.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}
