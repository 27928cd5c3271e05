/*
 * Turns the command line into AppOptions, or into an error message at the first argument it cannot
 * accept. A first pass looks only for --headless, because the runner's own options would be
 * refused as unknown here. Otherwise a single loop takes the arguments from left to right, and an
 * option with a value moves the index past it. The frame count for a screenshot is settled after
 * the loop, so it does not matter whether --frames comes before or after --screenshot.
 */
#include "app/Options.h"

#include <sstream>

#include "game/runner/TextParse.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    AppOptions& o = r.options;
#ifdef GK_DATA_DIR
    // Set ahead of the headless return, so that path carries the default folder too; --data
    // replaces it later on the window path.
    o.dataDir = GK_DATA_DIR;
#endif
    o.args = args;
    for (const auto& a : args)
        if (a == "--headless") o.headless = true;
    // The headless runner owns its own options; we only route the command line to it.
    if (o.headless) return r;

    // Returns a copy of r with the options read so far, so a caller has to look at error before it
    // uses them.
    auto fail = [&](std::string message) {
        r.error = "gatekeeper: " + std::move(message) + " (try --help)";
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value, whatever it looks like: in "--seed --autoplay" the
        // seed's value is "--autoplay", which then fails as a number. The reference a stays on the
        // option itself, so messages and windowOnly still name it after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Records the option's name without its value, and once even if the option is repeated.
        const auto windowOnly = [&] {
            if (std::find(o.windowOnly.begin(), o.windowOnly.end(), a) == o.windowOnly.end()) o.windowOnly.push_back(a);
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still gives an error
            // along with help.
            o.help = true;
        } else if (auto taken = HandCursorSettings::ParseOption(args, i, o.hand, v);
                   taken != HandCursorSettings::Parse::NotOurs) {
            // On an error v holds the message to show, not an option's value.
            if (taken == HandCursorSettings::Parse::Error) return fail(v);
            o.handCursor = o.hand.isShowHand;
            windowOnly();
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--no-save") {
            o.noSave = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            windowOnly();
        } else if (a == "--preview") {
            o.preview = true;
            windowOnly();
        } else if (a == "--debug-lines") {
            o.debugLines = true;
            windowOnly();
        } else if (a == "--frame-stats") {
            o.frameStats = true;
            windowOnly();
        } else if (a == "--level" || a == "--wave") {
            // Parsed into a local first, so the optional is filled only by a number that passed
            // the check.
            int32_t n = 0;
            if (!value(v)) return fail("option " + a + " needs a value");
            if (!ParseNumber(v, n) || n < 1) return fail("option " + a + " needs a number from 1, got '" + v + "'");
            (a == "--level" ? o.level : o.wave) = n;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return fail("option --seed needs a value");
            // Any number the type can hold is accepted, 0 included, because the optional tells "no
            // seed" apart from a seed of 0.
            if (!ParseNumber(v, n)) return fail("option --seed needs a whole number, got '" + v + "'");
            o.seed = n;
        } else if (a == "--frames") {
            if (!value(v)) return fail("option --frames needs a value");
            // 0 is refused because it already stands for running until the window closes.
            if (!ParseNumber(v, o.frames) || o.frames < 1)
                return fail("option --frames needs a number from 1, got '" + v + "'");
            windowOnly();
        } else if (a == "--fixed-step") {
            if (!value(v)) return fail("option --fixed-step needs a value");
            // strtod, not from_chars: not every standard library here reads floating point with it.
            char* end = nullptr;
            const double step = std::strtod(v.c_str(), &end);
            // The end check refuses trailing text such as "0.02s". The range is tested as !(step
            // >= min) rather than step < min, so that NaN, which fails every comparison, is
            // refused too. The message and the help text spell out the limits by hand and have to
            // change with the constants.
            if (v.empty() || end != v.c_str() + v.size() || !(step >= AppOptions::kMinFixedStep) ||
                !(step <= AppOptions::kMaxFixedStep))
                return fail("option --fixed-step needs seconds from 0.001 to 0.1, got '" + v + "'");
            o.fixedStep = step;
            windowOnly();
        } else if (a == "--size") {
            if (!value(v)) return fail("option --size needs a value");
            if (!ParseSize(v, o.width, o.height)) return fail("option --size needs WIDTHxHEIGHT, each from 1 to 16384, got '" + v + "'");
        } else if (a == "--insets") {
            if (!value(v)) return fail("option --insets needs a value");
            std::istringstream in(v);
            char c1 = 0, c2 = 0, c3 = 0;
            // This i is the inset array and hides the loop's index, which value() has already
            // advanced.
            float* i = o.insets;
            // "0,44,0,34" fills left 0, top 44, right 0 and bottom 34. Reading the last number up
            // to the end of the text sets eof, so anything left after it, even a space, is
            // refused.
            if (!(in >> i[0] >> c1 >> i[1] >> c2 >> i[2] >> c3 >> i[3]) || c1 != ',' || c2 != ',' || c3 != ',' ||
                !in.eof() || i[0] < 0 || i[1] < 0 || i[2] < 0 || i[3] < 0)
                return fail("option --insets needs LEFT,TOP,RIGHT,BOTTOM pixels from 0, got '" + v + "'");
        } else if (a == "--data" || a == "--screenshot" || a == "--script" || a == "--events" || a == "--stats") {
            // An empty value is refused because an empty string in the options means that the
            // option was not given, as the screenshot test after the loop relies on.
            if (!value(v) || v.empty()) return fail("option " + a + " needs a value");
            (a == "--data"         ? o.dataDir
             : a == "--screenshot" ? o.screenshot
             : a == "--script"     ? o.script
             : a == "--events"     ? o.events
                                   : o.stats) = v;
            // The data folder matters to a run without a window as well, so it is the one option
            // of this group left out of the list.
            if (a != "--data") windowOnly();
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // A screenshot of the very first frame shows nothing settled yet; give the scene a second.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    return r;
}

// The text is put together on the first call, since the hand cursor's part comes from a function,
// and is static so that the returned pointer stays valid. Nothing ties it to ParseOptions: an
// option added there needs its line here.
const char* OptionsHelp() {
    static const std::string text = std::string("usage: gatekeeper [options]\n"
           "  --level N           start at level N (from 1) instead of the saved progress\n"
           "  --wave N            start at wave N (from 1) of that level\n"
           "  --seed N            seed the shared random generator\n"
           "  --data DIR          designer data folder (default: the source tree's data/)\n"
           "  --hand-cursor       show the hand cursor that mirrors the finger\n") +
                                    HandCursorSettings::Help() + std::string(
           "  --autoplay          let the built-in player play\n"
           "  --no-save           neither read nor write the progress file\n"
           "  --size WxH          window size (portrait sizes work too), default 1280x720\n"
           "  --insets L,T,R,B    pixels at each edge the UI keeps clear of, as a phone's notch and bars\n"
           "  --fullscreen        start fullscreen (F11 toggles)\n"
           "  --debug-lines       draw the debug line layer\n"
           "  --frame-stats       at the end, print the median and 95th percentile of the time each\n"
           "                      frame took to update and draw (the wait for the display left out)\n"
           "  --preview           show the renderer's test scene instead of the game\n"
           "  --screenshot FILE   render offscreen, save the last frame as a PNG and quit\n"
           "  --frames N          run N frames of 1/60 s, then quit (default 60 with --screenshot)\n"
           "  --fixed-step S      every frame advances the game S seconds (0.001 to 0.1), however\n"
           "                      long it took: a slow machine slows the game instead of skipping\n"
           "  --script FILE       play timed input lines: at <s> tap|press|move X Y, release,\n"
           "                      drag X1 Y1 X2 Y2 <s>, key <name>, button <name>, screenshot FILE\n"
           "                      (pixels, y up)\n"
           "  --events FILE       write the game's events there, one line each: <game seconds> <name> <fields>\n"
           "  --stats FILE        at the end, write the main thread's CPU per frame (game, drawing), the draw\n"
           "                      calls per frame and the time to the first presented frame there\n"
           "  --headless ...      run without a window (the headless runner's own options follow)\n"
           "  --headless --balance [--runs N --jobs N --balance-svg FILE --skills FILE]\n"
           "                      play every wave at each skill preset; print win rates (see README)\n"
           "  --help              this text\n"
           "keys: Escape pause, F 2x speed, M mute, F3 debug overlay, F11 fullscreen\n");
    return text.c_str();
}
