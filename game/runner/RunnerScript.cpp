/*
 * Turns script text into a flat list of timed pointer and button actions for the runner to play in
 * order. Parse splits each line into words, checks them against the action's number count, and
 * expands taps and drags into single presses, moves and releases. The expanded actions can overlap
 * those of later lines, so the list is sorted at the end. The first bad line stops the parse,
 * leaving an error and no actions.
 */
#include "game/runner/RunnerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

// The whole word must be a number, so "1.5s" is refused. from_chars also reads "inf" and "nan",
// which the finite test turns away.
bool Number(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

struct Arity {
    const char* action;
    size_t numbers;
};
// The count for button is a placeholder: it takes a name, so Parse checks its words separately.
constexpr Arity kArities[] = {{"tap", 2},     {"press", 2}, {"move", 2},        {"release", 0},
                              {"drag", 5},    {"button", 0}, {"press-world", 2}, {"move-world", 2}};

}  // namespace

std::string ScriptTooLong(std::size_t actions) {
    return "the script expands into " + std::to_string(actions) + " actions, more than the " +
           std::to_string(kMaxScriptActions) + " a script may hold (a drag makes one a frame: shorten the drags)";
}

RunnerScript RunnerScript::Parse(std::string_view text, const std::string& name, float frameStep) {
    RunnerScript s;
    // Gives a positive divisor for the drag's move count even when no usable step is passed.
    const double step = frameStep > 0 ? frameStep : 1.0 / 60.0;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        s.error = name + ":" + std::to_string(lineNo) + ": " + why;
        s.actions.clear();
        return s;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Leaves room for the two actions of a tap, the most a line other than a drag can add, so
        // just the drag needs a check of its own. With 199999 actions held, a further line is
        // refused.
        if (s.actions.size() + 2 > kMaxScriptActions) return fail(ScriptTooLong(s.actions.size() + 2));
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Splitting on whitespace lets a comment or an action be indented, and the words it yields
        // are not empty, so w[0][0] exists.
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] != "at") return fail("expected 'at <seconds> <action> ...', found '" + w[0] + "'");
        double at = 0;
        if (w.size() < 3) return fail("expected 'at <seconds> <action> ...'");
        if (!Number(w[1], at) || at < 0) return fail("'" + w[1] + "' is not a time in seconds from 0");
        const std::string& action = w[2];
        const Arity* arity = nullptr;
        for (const auto& a : kArities)
            if (action == a.action) arity = &a;
        if (!arity)
            return fail("unknown action '" + action +
                        "' (tap, press, move, release, drag, button, press-world, move-world)");
        // The words left after "at", the time and the action.
        const size_t given = w.size() - 3;
        if (action == "button") {
            if (given != 1) return fail("button takes one name");
        } else if (given != arity->numbers) {
            return fail(action + " takes " + std::to_string(arity->numbers) + " number(s), found " +
                        std::to_string(given));
        }
        std::vector<double> n;
        if (action != "button")
            for (size_t i = 3; i < w.size(); ++i) {
                // Words 3 to 6 are coordinates. Word 7 is a drag's duration, which stays a double
                // and has its own limit further down.
                double v = 0;
                if (!Number(w[i], v)) return fail("'" + w[i] + "' is not a number");
                // Coordinates are kept as floats: a larger one would turn into an infinite point.
                if (i < 7 && std::abs(v) > std::numeric_limits<float>::max())
                    return fail("'" + w[i] + "' is out of range for a coordinate");
                n.push_back(v);
            }
        // Stamps the action with the current line number, so a problem met while playing can still
        // point at the script's line.
        auto add = [&](double t, RunnerAction::Kind k, double x = 0, double y = 0, std::string nm = {}) {
            s.actions.push_back({t, k, static_cast<float>(x), static_cast<float>(y), std::move(nm), lineNo});
        };
        using K = RunnerAction::Kind;
        if (action == "tap") {
            add(at, K::Press, n[0], n[1]);
            add(at + step, K::Release, n[0], n[1]);
        } else if (action == "press") {
            add(at, K::Press, n[0], n[1]);
        } else if (action == "move") {
            add(at, K::Move, n[0], n[1]);
        } else if (action == "release") {
            add(at, K::Release);
        } else if (action == "drag") {
            const double duration = n[4];
            // One move a frame step: a longer drag would only exhaust memory (or overflow the count).
            if (duration < 0 || duration > 3600) return fail("a drag cannot last less than 0 seconds or more than 3600");
            // At least one move, so a drag of 0 seconds still reaches its end. The small
            // subtraction keeps rounding from adding a move: a ratio of 30.0000000001 gives 30,
            // not 31.
            const double wanted = std::max(1.0, std::ceil(duration / step - 1e-9));
            // Compared as doubles, before the count becomes an int, so a huge count is refused
            // rather than overflowing. The 2 are the press and the release.
            if (wanted + 2 + static_cast<double>(s.actions.size()) > static_cast<double>(kMaxScriptActions))
                return fail(ScriptTooLong(s.actions.size() + static_cast<std::size_t>(std::min(wanted, 1e15)) + 2));
            const int steps = static_cast<int>(wanted);
            add(at, K::Press, n[0], n[1]);
            // Starts at 1 because the press already stands at the starting point. A 1 s drag from
            // x 100 to 200 with a step of 0.25 s moves to 125, 150, 175 and 200, and releases at
            // 1.25 s.
            for (int k = 1; k <= steps; ++k) {
                const double f = static_cast<double>(k) / steps;
                add(at + duration * f, K::Move, n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f);
            }
            // One step after the last move, so the game gets a frame with the finger held at the
            // end point.
            add(at + duration + step, K::Release, n[2], n[3]);
        } else if (action == "button") {
            add(at, K::Button, 0, 0, w[3]);
        } else if (action == "press-world") {
            add(at, K::PressWorld, n[0], n[1]);
        } else if (action == "move-world") {
            add(at, K::MoveWorld, n[0], n[1]);
        }
    }
    // The runner stops at the first action not yet due, so the list must be in time order.
    // Stability matters at equal times: a drag of 0 seconds has its press and move at the same
    // moment, and the press must stay first.
    std::stable_sort(s.actions.begin(), s.actions.end(),
                     [](const RunnerAction& a, const RunnerAction& b) { return a.at < b.at; });
    return s;
}
