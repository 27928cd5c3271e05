#pragma once
// The seam to the headless runner: the whole command line goes to it unchanged.
#include <string>
#include <vector>

#include "app/Options.h"

int RunHeadless(const std::vector<std::string>& args);

// What a window run does when no window can be had (no display, or SDL refused one): every option
// the player gave is kept, or the run is refused in one line that says what to do. Nothing is
// dropped without a word.
struct NoDisplayPlan {
    enum class Kind {
        Headless,   // nothing asked for a window: the headless autoplay with the same game options
        Offscreen,  // window-only options with a frame count: the same run through the offscreen driver
        Refuse,     // window-only options that cannot be kept: message says what to do instead
    };
    Kind kind = Kind::Refuse;
    std::vector<std::string> headlessArgs;  // for Headless: the runner's command line
    std::string message;                    // one line for the player
};
// why: what refused the window; offscreenTried: the offscreen driver was the one that failed.
NoDisplayPlan PlanNoDisplay(const AppOptions& options, const std::string& why, bool offscreenTried);
