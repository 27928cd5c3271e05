/*
 * Runs the hand cursor's command-line options and its shipped data file through the public parsing
 * and loading calls. ParseAll walks an argument list and gathers what it recognises into one
 * settings value; ApplyOptions then puts that value onto the static fields of HandController,
 * which the checks read back. Those fields belong to the whole process, so they are reset before
 * each use and once more at the end. The bad-value cases stop at parsing and apply nothing.
 */
#include "input/HandCursorSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Sprites.h"
#include "input/HandController.h"
#include "input/HandCursorBuilder.h"

namespace {

struct Parsed {
    HandCursorSettings settings;
    std::vector<std::string> rest;  // what was not ours
    std::string error;
};

// ParseOption moves i past an option's value itself, since the loop adds one per turn:
// "--hand-type", "2" is used up in one turn and "2" does not end up in rest.
Parsed ParseAll(std::vector<std::string> args) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        switch (HandCursorSettings::ParseOption(args, i, p.settings, p.error)) {
            case HandCursorSettings::Parse::NotOurs: p.rest.push_back(args[i]); break;
            case HandCursorSettings::Parse::Taken: break;
            // The first error ends the walk, so later arguments are neither parsed nor listed in
            // rest.
            case HandCursorSettings::Parse::Error: return p;
        }
    }
    return p;
}

TEST(HandCursorSettings, CommandLineSwitchesTheProcessWideSettingsOn) {
    HandController::ResetSettings();
    const Parsed p = ParseAll({"--level", "--hand-follow", "--hand-type", "2", "--hand-offset", "-12.5,30",
                               "--hand-rotation", "15", "--hand-shadow", "--frame-aid", "--frame-size", "3x4"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.rest, std::vector<std::string>{"--level"});
    p.settings.ApplyOptions();
    EXPECT_TRUE(HandController::isShowHand);  // following implies showing
    EXPECT_TRUE(HandController::isHandFollowMouse);
    EXPECT_TRUE(HandController::isHandShadow);
    EXPECT_TRUE(HandController::isFrame16x9);
    EXPECT_EQ(HandController::handTypeIndex, 2);
    // The leading minus of "-12.5,30" must not make the value look like another option.
    EXPECT_EQ(HandController::handOffset, host::Vec2(-12.5f, 30));
    EXPECT_EQ(HandController::handRotation, 15);
    EXPECT_EQ(HandController::frameSize, glm::ivec2(3, 4));

    // Options not given leave the settings alone.
    HandController::ResetSettings();
    ParseAll({"--hand-cursor"}).settings.ApplyOptions();
    EXPECT_TRUE(HandController::isShowHand);
    EXPECT_FALSE(HandController::isHandFollowMouse);
    EXPECT_EQ(HandController::handTypeIndex, 1);
    EXPECT_EQ(HandController::frameSize, glm::ivec2(9, 16));
    // Leaves no settings behind for tests that run later in the same process.
    HandController::ResetSettings();
}

TEST(HandCursorSettings, BadValuesAreRefusedWithTheOptionNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"--hand-type"}, "option --hand-type needs a value"},
             {{"--hand-type", "0"}, "option --hand-type needs a number from 1, got '0'"},
             {{"--hand-offset", "3"}, "option --hand-offset needs X,Y, got '3'"},
             {{"--hand-rotation", "nan"}, "option --hand-rotation needs degrees, got 'nan'"},
             {{"--frame-size", "9x0"}, "option --frame-size needs WxH with both from 1, got '9x0'"},
         })
        EXPECT_EQ(ParseAll(c.args).error, c.error);
}

TEST(HandCursorData, TheShippedFileLoadsAndNamesKnownSprites) {
    std::string error;
    auto data = HandCursorData::Load(GK_DATA_DIR, &error);
    ASSERT_TRUE(data) << error;
    // The sprite table has to be loaded first, because Find looks the names up in it.
    ASSERT_TRUE(host::Sprites::LoadFile(std::string(GK_DATA_DIR) + "/sprites.json", &error)) << error;
    for (const auto* list : {&data->FingerUpSprites, &data->FingerDownSprites})
        for (const std::string& name : *list) EXPECT_NE(host::Sprites::Find(name), nullptr) << name;
    EXPECT_GT(data->TapTime, 0.0f);
}

}  // namespace
