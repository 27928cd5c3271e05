#pragma once
// The hand cursor's process-wide settings as the front-end's command line gives them. ParseOption
// takes the options below out of a command line; ApplyOptions writes what was given into
// HandController's settings (anything not given keeps its value), before the scene starts.
//   --hand-cursor          show the hand around each touch
//   --hand-follow          the hand always shows and follows the pointer (implies --hand-cursor)
//   --hand-shadow          a drop shadow under the hand
//   --hand-type N          which hand picture, from 1
//   --hand-offset X,Y      added to the hand's position, canvas units
//   --hand-rotation DEG    turns the hand picture
//   --frame-aid            draw the edges of a portrait frame (with --debug-lines)
//   --frame-size WxH       that frame's aspect, default 9x16
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Math.h"

struct HandCursorSettings {
    bool isShowHand = false;
    bool isHandFollowMouse = false;
    bool isHandShadow = false;
    bool isFrame16x9 = false;
    std::optional<int32_t> handType;
    std::optional<host::Vec2> handOffset;
    std::optional<float> handRotation;
    std::optional<glm::ivec2> frameSize;

    enum class Parse { NotOurs, Taken, Error };
    // Looks at args[i]; when it is one of ours, takes it (and its value, moving i on) into settings.
    // Error leaves a message naming the option and what was wrong.
    static Parse ParseOption(const std::vector<std::string>& args, size_t& i, HandCursorSettings& settings,
                             std::string& error);
    void ApplyOptions() const;
    // Lines for the front-end's --help.
    static const char* Help();

    bool operator==(const HandCursorSettings&) const = default;
};
