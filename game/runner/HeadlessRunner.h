#pragma once
// The game without a window: loads the gameplay scene, runs it for a span of game time with a fixed
// seed and frame step, plays an input script into it and writes the game's timeline as JSON lines.
// The same seed and script give byte-identical output.
//
//   gatekeeper --headless --seconds 60 --seed 7 --dt 0.016667 --screen 1280x720 --level 1 --wave 2
//              --script play.txt --events -
//   gatekeeper --headless --autoplay --seconds 600      (the built-in player plays, see AutoPlayer)
//   gatekeeper --headless --autoplay --waves 1000 --events /dev/null     (a soak, see SoakMeter)
//   gatekeeper --headless --balance --runs 20      (every wave at every skill, see Balance.h)
//
// With --waves the run ends once that many waves have ended (won or lost), or after 600 s of game
// time a wave unless --seconds says otherwise, and reports the live objects and pooled objects after
// the waves; it fails (exit code 3) when they grew after the settling waves (the first 20, or the
// first half of a shorter run), which is when every level has been played once and the pools have
// filled.
//
// Besides the flow's events the timeline carries the weapons': weapon_equipped {weapon},
// shot {weapon, hit} and, with the weapon bar, power {weapon, power}.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    double seconds = 60.0;
    uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    int32_t width = 1280;
    int32_t height = 720;
    std::optional<int32_t> level;  // as the player counts them, from 1
    std::optional<int32_t> wave;
    std::string script;            // empty: no input
    std::string events = "-";      // a file, or "-" for standard output
    std::string dataDir;
    bool autoplay = false;
    std::optional<int32_t> waves;  // end after this many waves, measuring growth
    bool secondsGiven = false;
    // The balance tool (game/runner/Balance.h): --balance, --runs N, --jobs N (0: one a core),
    // --balance-svg FILE, --skills FILE (default data/skills.json).
    bool balance = false;
    int32_t runs = 20;
    int32_t jobs = 0;
    std::string balanceSvg = "build/balance.svg";
    std::string skills;
};

struct ParsedRunnerOptions {
    RunnerOptions options;
    std::string error;
};

ParsedRunnerOptions ParseRunnerOptions(const std::vector<std::string>& args);

class HeadlessRunner {
public:
    // Runs with the timeline written to events and the run's notes and errors to log. The exit code
    // (game/runner/ExitCodes.h): 0 done, 1 the data or the script is wrong, 3 a soak saw objects or
    // pools grow, 4 the events could not be written (the run stops there), 5 a fault was caught:
    // thrown in a handler (logged, play went on) or in the run itself (logged, the run stopped).
    static int Run(const RunnerOptions& options, std::ostream& events, std::ostream& log);
    // The command line's form: options parsed (2 when they are wrong), the timeline to --events.
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    // Run's body; phase says what it was doing when something threw past it.
    static int RunLogged(const RunnerOptions& options, std::ostream& events, std::ostream& log, const char*& phase);
};
