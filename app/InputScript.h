#pragma once
// Timed input for the window, one action a line:
//   at <seconds> tap X Y | press X Y | move X Y | release | drag X1 Y1 X2 Y2 <seconds> | touch X Y
//   at <seconds> key <escape|f|m|f3|f11> | button <name> | screenshot FILE | layout FILE | quit
// "layout" writes what the canvases show as drawn (each visible element's path and pixel rectangle,
// the screen and its safe area) as JSON, for a test to check the layout against.
// Coordinates are pixels of the drawable with y up, as the host's pointer counts them. Blank lines and
// lines starting with '#' are skipped. Taps and drags expand into presses, moves and releases, so a
// script goes through exactly the path a mouse does; "touch" is a tap of one finger instead, through
// the path a touch screen's events take.
#include <string>
#include <string_view>
#include <vector>

struct ScriptAction {
    enum class Kind { Press, Move, Release, Key, Button, Screenshot, Layout, Quit, FingerDown, FingerUp };
    double at = 0;
    Kind kind = Kind::Press;
    float x = 0, y = 0;
    std::string text;  // key name, button name (play, next, retry, weapons) or file
};

struct ParsedScript {
    std::vector<ScriptAction> actions;  // ordered by time, in line order at equal times
    std::string error;                  // "<name>:<line>: ..." when a line is bad
};

ParsedScript ParseInputScript(std::string_view text, const std::string& name);

// Hands out the actions that are due as time goes on.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    // Actions with at <= time not handed out yet.
    std::vector<ScriptAction> Due(double time);
    bool Done() const { return next_ >= actions_.size(); }
    double LastTime() const { return actions_.empty() ? 0.0 : actions_.back().at; }

private:
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
};
