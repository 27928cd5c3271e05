#pragma once
// The headless runner's input script, one action a line:
//   at <seconds> tap X Y | press X Y | move X Y | release | drag X1 Y1 X2 Y2 <seconds>
//   at <seconds> button <name>                 (play, next, retry, the weapon buttons)
//   at <seconds> press-world X Z | move-world X Z   (the pointer over that point of the hit plane)
// Screen coordinates are pixels with y up. Blank lines and lines starting with '#' are skipped.
// Taps and drags become presses, moves and releases one frame step apart, so a script reaches the
// game exactly as a finger would.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Caps both script readers (this one and the window's) hold a script to. Drags expand into one move a
// frame, so a few long drags would otherwise fill memory before the first frame runs.
constexpr std::size_t kMaxScriptBytes = 1u << 20;
constexpr std::size_t kMaxScriptActions = 200000;
std::string ScriptTooLong(std::size_t actions);

struct RunnerAction {
    enum class Kind { Press, Move, Release, Button, PressWorld, MoveWorld };
    double at = 0;
    Kind kind = Kind::Press;
    float x = 0, y = 0;  // pixels, or the hit plane's X and Z
    std::string name;    // the button
    int line = 0;
};

struct RunnerScript {
    std::vector<RunnerAction> actions;  // by time, in line order at equal times
    std::string error;                  // "<name>:<line>: ..." for the first bad line

    // frameStep spaces the presses, moves and releases that taps and drags expand into.
    static RunnerScript Parse(std::string_view text, const std::string& name, float frameStep);
};
