/*
 * Turns a script's text into a time-ordered list of simple input actions and hands them out as
 * time passes. ParseInputScript expands taps, touches and drags into timed steps, then sorts
 * everything once. ScriptPlayer walks that list with a single forward index, so it relies on the
 * order.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/runner/RunnerScript.h"

namespace {

constexpr double kStep = 1.0 / 60.0;  // drags move once per frame of the fixed-frame mode
constexpr double kTapHold = 2.0 / 60.0;
// A drag expands into one move a frame; longer than this it would only exhaust memory.
constexpr double kLongestDrag = 3600.0;

}  // namespace

// The first bad line fails the whole script: the result then holds the error and no actions.
ParsedScript ParseInputScript(std::string_view text, const std::string& name) {
    ParsedScript r;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        auto bad = [&](const std::string& why) {
            r.error = name + ":" + std::to_string(number) + ": " + why + ": '" + line + "'";
            r.actions.clear();
            return r;
        };
        // A tap or touch adds two actions, so room for two is checked up front. A drag checks its
        // own larger count below.
        if (r.actions.size() + 2 > kMaxScriptActions) return bad(ScriptTooLong(r.actions.size() + 2));
        std::istringstream words(line);
        std::string first;
        // An indented '#' line is skipped too, but a '#' after an action is refused as an extra
        // word.
        if (!(words >> first) || first[0] == '#') continue;
        double at = 0;
        std::string action;
        if (first != "at" || !(words >> at) || !(words >> action) || at < 0)
            return bad("expected 'at <seconds> <action>'");
        using K = ScriptAction::Kind;
        auto push = [&](double t, K k, float x = 0, float y = 0, std::string s = {}) {
            r.actions.push_back({t, k, x, y, std::move(s)});
        };
        float x = 0, y = 0;
        if (action == "tap" || action == "press" || action == "move") {
            if (!(words >> x >> y)) return bad(action + " needs X Y");
            push(at, action == "move" ? K::Move : K::Press, x, y);
            if (action == "tap") push(at + kTapHold, K::Release, x, y);
        } else if (action == "touch") {
            if (!(words >> x >> y)) return bad(action + " needs X Y");
            push(at, K::FingerDown, x, y);
            push(at + kTapHold, K::FingerUp, x, y);
        } else if (action == "release") {
            push(at, K::Release);
        } else if (action == "drag") {
            float x2 = 0, y2 = 0;
            double duration = 0;
            if (!(words >> x >> y >> x2 >> y2 >> duration) || duration <= 0 || duration > kLongestDrag)
                return bad("drag needs X1 Y1 X2 Y2 and a duration above 0, at most 3600 seconds");
            push(at, K::Press, x, y);
            // A drag of 0.5 seconds gets 30 moves. One shorter than half a step would round to 0,
            // so the minimum of 1 avoids a division by zero and still reaches the end point.
            const auto steps = std::max<int64_t>(1, std::llround(duration / kStep));
            if (r.actions.size() + static_cast<size_t>(steps) + 2 > kMaxScriptActions)
                return bad(ScriptTooLong(r.actions.size() + static_cast<size_t>(steps) + 2));
            for (int64_t i = 1; i <= steps; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(steps);
                // For "at 1 drag 0 0 60 0 0.5", move 15 has f = 0.5 and lands at x = 30 at 1.25
                // seconds.
                push(at + duration * f, K::Move, x + (x2 - x) * f, y + (y2 - y) * f);
            }
            // The last move is already at the end point; releasing one step later gives it a frame
            // of its own in fixed-frame mode.
            push(at + duration + kStep, K::Release, x2, y2);
        } else if (action == "key" || action == "screenshot" || action == "button" || action == "layout") {
            std::string arg;
            if (!(words >> arg)) return bad(action + " needs a value");
            push(at,
                 action == "key"      ? K::Key
                 : action == "button" ? K::Button
                 : action == "layout" ? K::Layout
                                      : K::Screenshot,
                 0, 0, arg);
        } else if (action == "quit") {
            push(at, K::Quit);
        } else {
            return bad("unknown action '" + action + "'");
        }
        std::string extra;
        if (words >> extra) return bad("unexpected '" + extra + "'");
    }
    // Expanded actions can overlap later lines: a tap at 1 is released at about 1.033, after a key
    // at 1.01. Due stops at the first action not yet due, so an unsorted list would delay those
    // behind it.
    std::stable_sort(r.actions.begin(), r.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
    return r;
}

// Each action is handed out once. After a long gap between calls, everything overdue comes back
// together, in order.
std::vector<ScriptAction> ScriptPlayer::Due(double time) {
    std::vector<ScriptAction> out;
    // A small tolerance: times accumulated from 1/60 steps drift below the exact value.
    while (next_ < actions_.size() && actions_[next_].at <= time + 1e-6) out.push_back(actions_[next_++]);
    return out;
}
