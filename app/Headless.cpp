/*
 * Hands a command line to the headless runner, and decides what a window run does when no window
 * opens. PlanNoDisplay starts nothing: the caller acts on the returned kind, arguments and
 * message. Whether window-only options were given is tested first, then whether offscreen drawing
 * has already failed, then the frame count.
 */
#include "app/Headless.h"

#include <iostream>

#include "game/runner/HeadlessRunner.h"

int RunHeadless(const std::vector<std::string>& args) { return HeadlessRunner::Main(args, std::cout, std::cerr); }

namespace {

// Joins names as "a", "a and b" or "a, b and c". An empty list gives an empty text.
std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

}  // namespace

NoDisplayPlan PlanNoDisplay(const AppOptions& o, const std::string& why, bool offscreenTried) {
    NoDisplayPlan plan;
    const std::string lead = "gatekeeper: no display (" + why + ")";
    const std::string given = List(o.windowOnly);
    const char* const needs = o.windowOnly.size() == 1 ? " needs" : " need";
    if (o.windowOnly.empty()) {
        // The headless autoplay plays the same game: seed, start, data and screen size carry over;
        // it never reads nor writes the save, so --no-save holds too.
        plan.kind = NoDisplayPlan::Kind::Headless;
        auto& a = plan.headlessArgs;
        a = {"--headless", "--autoplay"};
        // Unset options are left out, so the runner decides on them itself.
        if (o.seed) a.insert(a.end(), {"--seed", std::to_string(*o.seed)});
        if (o.level) a.insert(a.end(), {"--level", std::to_string(*o.level)});
        if (o.wave) a.insert(a.end(), {"--wave", std::to_string(*o.wave)});
        a.insert(a.end(), {"--data", o.dataDir, "--screen", std::to_string(o.width) + "x" + std::to_string(o.height)});
        plan.message = lead + "; running the headless autoplay instead";
    } else if (offscreenTried) {
        // The kind stays Refuse, its default. This case precedes the frame count test, or a failed
        // offscreen run would be planned again.
        plan.message = "gatekeeper: no window could be opened, not even offscreen (" + why + "), and " + given + needs +
                       " one; run on a display, or use --headless for a run without a window (see --help)";
    } else if (o.frames > 0) {
        plan.kind = NoDisplayPlan::Kind::Offscreen;
        plan.message = lead + "; drawing offscreen for " + given;
    } else {
        plan.message = lead + ", and " + given + needs +
                       " a window: add --frames N to draw offscreen, run on a display, or use --headless (see --help)";
    }
    return plan;
}
