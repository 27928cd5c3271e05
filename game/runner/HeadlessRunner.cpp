/*
 * Turns command-line arguments into checked options and plays the game for a bounded span of game
 * time, writing the events it raises as JSON lines. Main parses the options, hands balance runs
 * over and chooses where the timeline goes; Run adds the log sink and the last catch; RunLogged
 * sets the scene up and loops. In the loop, input is fed before the frame that should see it, and
 * the clock that ends the run is the host's game time, not real time. Results travel back as exit
 * codes, with the explanations going to the log stream, so they don't mix with the timeline.
 */
#include "game/runner/HeadlessRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "game/flow/GameEvents.h"
#include "game/runner/ExitCodes.h"
#include "game/runner/AutoPlayer.h"
#include "game/runner/Balance.h"
#include "game/runner/RunnerScript.h"
#include "game/runner/SoakMeter.h"
#include "game/runner/TextParse.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/JsonSchema.h"
#include "host/Log.h"
#include "host/Pointer.h"
#include "host/Random.h"
#include "host/Screen.h"

namespace {

// Pushes a log sink for the run and pops it however the run ends.
class LogTo {
public:
    // The sink keeps a reference to the stream, so the stream must outlive this object.
    explicit LogTo(std::ostream& out) {
        host::Log::PushSink([&out](const host::LogLine& line) {
            out << "[" << host::ToString(line.level) << "] " << line.text << "\n";
        });
    }
    ~LogTo() { host::Log::PopSink(); }
    // A copy would pop a second sink, one it had not pushed, when it was destroyed.
    LogTo(const LogTo&) = delete;
    LogTo& operator=(const LogTo&) = delete;
};

// Ties an event handler to a scope: the token from subscribing is handed back on destruction, also
// when an exception unwinds the run. The handler may therefore capture locals by reference,
// provided they are declared before the Subscription and so outlive it.
class Subscription {
public:
    explicit Subscription(GameEvents::Handler::Handler handler) : token_(GameEvents::Raised().Subscribe(std::move(handler))) {}
    ~Subscription() { GameEvents::Raised().Unsubscribe(token_); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    GameEvents::Handler::Token token_;
};

// Bounds of a run. A frame step far below a millisecond stops game time from moving on at all once
// it is added to a large clock, and a run of more frames than this is a typo, not a soak.
constexpr double kMaxSeconds = 1e6;
constexpr float kMinDt = 1e-4f;
// Needed beside the two limits above, which can both hold while the product is far too large: 1e6
// s at a step of 1e-4 s would be 1e10 frames.
constexpr double kMaxFrames = 1e8;
constexpr int32_t kMaxWaves = 100000;

}  // namespace

// Stops at the first bad argument and returns its message in error; the options then hold whatever
// was read before it, so callers must test error first. An option given twice keeps the later
// value.
ParsedRunnerOptions ParseRunnerOptions(const std::vector<std::string>& args) {
    ParsedRunnerOptions r;
    RunnerOptions& o = r.options;
#ifdef GK_DATA_DIR
    o.dataDir = GK_DATA_DIR;
#endif
    auto fail = [&](std::string message) {
        r.error = "gatekeeper --headless: " + std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Moves i onto the value, so the loop does not read it again as an option. A word starting
        // with dashes is taken as a value too: "--script --autoplay" names a script called
        // "--autoplay".
        auto value = [&]() {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--headless") continue;
        if (a == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (a == "--balance") {
            o.balance = true;
            continue;
        }
        static const char* const kWithValue[] = {"--seconds", "--seed",   "--dt",     "--screen", "--level",
                                                 "--wave",    "--script", "--events", "--data",  "--waves",
                                                 "--runs",    "--jobs",   "--balance-svg", "--skills"};
        // Tested before a value is fetched, so an unknown option at the end of the line is
        // reported as unknown rather than as lacking a value.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), a) == std::end(kWithValue))
            return fail("unknown option '" + a + "'");
        if (!value() || v.empty()) return fail("option " + a + " needs a value");
        if (a == "--seconds") {
            // The negated comparisons also refuse NaN, which would slip through a plain "seconds
            // <= 0" because comparisons with NaN are false.
            if (!ParseNumber(v, o.seconds) || !(o.seconds > 0) || !(o.seconds <= kMaxSeconds))
                return fail("--seconds needs a time above 0, got '" + v + "' (at most 1000000)");
            o.secondsGiven = true;
        } else if (a == "--seed") {
            if (!ParseNumber(v, o.seed)) return fail("--seed needs a whole number, got '" + v + "'");
        } else if (a == "--dt") {
            if (!ParseNumber(v, o.dt) || !(o.dt >= kMinDt) || o.dt > 1)
                return fail("--dt needs a frame step from 0.0001 to 1 seconds, got '" + v + "'");
        } else if (a == "--screen") {
            if (!ParseSize(v, o.width, o.height)) return fail("--screen needs WIDTHxHEIGHT, each from 1 to 16384, got '" + v + "'");
        } else if (a == "--runs" || a == "--jobs") {
            int32_t n = 0;
            // Zero runs would measure nothing, but zero jobs has a meaning of its own, so the two
            // options differ in their lower bound.
            const int32_t least = a == "--runs" ? 1 : 0;
            if (!ParseNumber(v, n) || n < least || n > 100000)
                return fail(a + " needs a number from " + std::to_string(least) + " to 100000, got '" + v + "'");
            (a == "--runs" ? o.runs : o.jobs) = n;
        } else if (a == "--balance-svg") {
            o.balanceSvg = v;
        } else if (a == "--skills") {
            o.skills = v;
        } else if (a == "--waves") {
            int32_t n = 0;
            if (!ParseNumber(v, n) || n < 1 || n > kMaxWaves)
                return fail("--waves needs a number from 1 to 100000, got '" + v + "'");
            o.waves = n;
        } else if (a == "--level" || a == "--wave") {
            int32_t n = 0;
            if (!ParseNumber(v, n) || n < 1) return fail(a + " needs a number from 1, got '" + v + "'");
            (a == "--level" ? o.level : o.wave) = n;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--events") {
            o.events = v;
        } else if (a == "--data") {
            o.dataDir = v;
        }
    }
    // Checked after the loop because the limit depends on several options that may come in either
    // order. At the default step of 1/60 s, --waves 2777 allows 1666200 s, or about 99.97 million
    // frames, and passes; 2778 needs --seconds or a larger --dt. RunLogged works out the same 600
    // s a wave, and the two must agree for this bound to hold.
    const double seconds = o.waves && !o.secondsGiven ? 600.0 * *o.waves : o.seconds;
    if (seconds / o.dt > kMaxFrames)
        return fail("a run of " + std::to_string(static_cast<int64_t>(seconds)) + " s at --dt " + std::to_string(o.dt) +
                    " would take more than 100000000 frames: raise --dt or shorten the run");
    return r;
}

namespace {

std::string EventsName(const RunnerOptions& options) {
    return options.events == "-" ? "standard output" : options.events;
}

}  // namespace

// RunLogged changes phase through a reference, so after a throw it still names the step that was
// under way. It points at string literals, which stay valid once RunLogged's locals have been
// unwound.
int HeadlessRunner::Run(const RunnerOptions& options, std::ostream& events, std::ostream& log) {
    LogTo logTo(log);
    // What the run was doing, for the line that reports a fault nothing below caught.
    const char* phase = "at start-up";
    try {
        return RunLogged(options, events, log, phase);
    } catch (...) {
        log << "gatekeeper --headless: a fault " << phase << ": " << host::Host::ExceptionText(std::current_exception())
            << "; the run stops\n";
        return exit_code::kFault;
    }
}

// The order of the locals matters: they are destroyed in reverse, so the meter, the player and the
// recorder go before the host they refer to.
int HeadlessRunner::RunLogged(const RunnerOptions& options, std::ostream& events, std::ostream& log, const char*& phase) {
    RunnerScript script;
    // The script is read and parsed before the host exists, so a bad script ends the run without
    // loading the scene. It gets the run's own frame step, which keeps its expanded taps and drags
    // in pace with the loop.
    if (!options.script.empty()) {
        std::string text, error;
        if (!host::ReadTextFile(options.script, text, error, kMaxScriptBytes)) {
            log << "gatekeeper --headless: cannot read the script " << error << "\n";
            return exit_code::kBadInput;
        }
        script = RunnerScript::Parse(text, options.script, options.dt);
        if (!script.error.empty()) {
            log << "gatekeeper --headless: " << script.error << "\n";
            return exit_code::kBadInput;
        }
    }

    // Size and seed are set before the host is made and the scene loaded, so that whatever reads
    // them during loading already gets this run's values.
    host::Screen::SetSize(options.width, options.height);
    host::Random::InitState(options.seed);
    host::Host h;

    // Subscribed before the scene loads, so events raised while loading are recorded as well. Time
    // is rounded to the millisecond, 1.23456 becoming 1.235. The event's own fields are copied
    // last, so a field named "t" or "event" would replace the one set here.
    Subscription record([&events, &h](std::string_view event, const host::JsonValue& fields) {
        host::JsonValue line = host::JsonValue::object();
        line["t"] = std::round(h.Time() * 1000.0) / 1000.0;
        line["event"] = event;
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
        events << line.dump() << "\n";
    });

    // The options count levels and waves from 1 and the profile from 0, so --wave 2 stores 1. An
    // option left out keeps what the data says.
    const bool loaded = LoadGameplayScene(h, options.dataDir, [&](GameDataSet& data, SceneFiles&) {
        if (options.level) data.PlayerProfile.Level = *options.level - 1;
        if (options.wave) data.PlayerProfile.Wave = *options.wave - 1;
    });
    if (!loaded) return exit_code::kBadInput;
    std::unique_ptr<AutoPlayer> player;
    if (options.autoplay) player = std::make_unique<AutoPlayer>(h);
    std::unique_ptr<SoakMeter> soak;
    double seconds = options.seconds;
    if (options.waves) {
        soak = std::make_unique<SoakMeter>(h);
        if (!options.secondsGiven) seconds = 600.0 * *options.waves;
    }

    // May be null; a script's button action then logs a line and the run goes on. The plane's
    // height is read once here, with 0 standing in when there is no HitPlane.
    SceneButtons* buttons = h.FindObjectOfType<SceneButtons>(true);
    const host::SceneObject* plane = h.FindObject("HitPlane");
    const float planeY = plane ? plane->GetTransform().Position().y : 0.0f;
    // The last position fed by the script. A release carries no position of its own and lifts the
    // finger here.
    host::Vec2 pointer{0.0f};
    // Projects at the moment the action runs, so the result follows the camera as it stands then.
    // Without a main camera it returns false and leaves out untouched.
    auto worldToScreen = [&](float x, float z, host::Vec2& out) {
        host::Camera* cam = host::Camera::Main();
        if (!cam) return false;
        const host::Vec3 p = cam->WorldToScreenPoint({x, planeY, z});
        out = {p.x, p.y};
        return true;
    };
    auto perform = [&](const RunnerAction& a) {
        using K = RunnerAction::Kind;
        switch (a.kind) {
            case K::Press: pointer = {a.x, a.y}; host::Pointer::FeedDown(pointer); break;
            case K::Move: pointer = {a.x, a.y}; host::Pointer::FeedMove(pointer); break;
            case K::Release: host::Pointer::FeedUp(pointer); break;
            case K::PressWorld:
            case K::MoveWorld:
                if (!worldToScreen(a.x, a.y, pointer)) {
                    log << options.script << ":" << a.line << ": there is no main camera to aim through\n";
                    break;
                }
                if (a.kind == K::PressWorld)
                    host::Pointer::FeedDown(pointer);
                else
                    host::Pointer::FeedMove(pointer);
                break;
            case K::Button: {
                std::string why;
                if (!buttons)
                    log << options.script << ":" << a.line << ": the scene has no buttons\n";
                else if (!buttons->Press(a.name, why))
                    log << options.script << ":" << a.line << ": " << why << "\n";
                break;
            }
        }
    };

    size_t next = 0;
    int64_t frames = 0;
    constexpr double kEpsilon = 1e-9;
    bool written = true;
    // The tolerance keeps rounding in the summed clock from adding a frame: a clock that is 1e-10
    // short of the limit counts as having reached it.
    while (h.Time() + kEpsilon < seconds) {
        // Performs the actions that have come due since the last frame, in order, before the frame
        // runs. A tap at 0 s is pressed before the first frame and released one step later, before
        // the second, so the game sees the finger down for a frame.
        phase = "in the script's actions";
        while (next < script.actions.size() && script.actions[next].at <= h.Time() + kEpsilon) perform(script.actions[next++]);
        phase = "in the built-in player's turn";
        if (player) player->Step();
        phase = "in a frame";
        h.RunFrame(options.dt);
        ++frames;
        if (soak) {
            phase = "in the soak's count";
            soak->AfterFrame();
            // Leaving here skips the stream test below, which is why the stream is tested again
            // after the loop.
            if (soak->WavesEnded() >= *options.waves) break;
        }
        // A full disk ends the run at once: a timeline with a hole in it is worth nothing.
        if (!events) {
            written = false;
            break;
        }
    }
    phase = "in the report";
    // Flushed before the test because a write still held in the buffer can fail as late as this.
    events.flush();
    if (!written || !events) {
        log << "gatekeeper --headless: the events could not be written to " << EventsName(options) << " (after "
            << h.Time() << " s of game time); the run stops\n";
        return exit_code::kWriteFailed;
    }
    if (player)
        log << "gatekeeper --headless: the auto player won " << player->WavesWon() << " and lost " << player->WavesLost()
            << " waves\n";
    log << "gatekeeper --headless: ran " << frames << " frames, " << h.Time() << " s of game time, "
        << h.LiveObjectCount() << " live objects\n";
    int code = exit_code::kDone;
    if (soak) {
        // The waves left out of the growth check while things settle: 20 of 1000, 5 of 10, and
        // none of a single wave.
        const int32_t settle = std::min(20, *options.waves / 2);
        soak->Report(log, settle);
        // Running out of game time fails the soak with the same code as growth. Growth is judged
        // just when the asked number of waves has ended, since a shorter run would not have
        // measured what was asked.
        if (soak->WavesEnded() < *options.waves) {
            log << "gatekeeper --headless: only " << soak->WavesEnded() << " of " << *options.waves
                << " waves ended in " << seconds << " s of game time\n";
            code = exit_code::kSoakGrew;
        } else if (soak->Grew(settle)) {
            code = exit_code::kSoakGrew;
        }
    }
    // Comes last so that a caught fault outranks the soak's result.
    if (h.Faults() > 0) {
        log << "gatekeeper --headless: " << h.Faults() << " fault(s) were caught and logged during the run (see above)\n";
        code = exit_code::kFault;
    }
    return code;
}

int HeadlessRunner::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParsedRunnerOptions parsed = ParseRunnerOptions(args);
    if (!parsed.error.empty()) {
        err << parsed.error << "\n";
        return exit_code::kBadOptions;
    }
    const RunnerOptions& o = parsed.options;
    // Branches off before the events file is opened, so a balance run does not create or empty it.
    if (o.balance) return RunBalance(o, out, err);
    if (o.events == "-") return Run(o, out, err);
    // Opened before the run, so a path that can't be written fails before the first frame; an
    // existing file is emptied even if the script then turns out to be bad. Binary mode keeps "\n"
    // as one byte on every platform.
    std::ofstream file(o.events, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "gatekeeper --headless: cannot write the events to " << o.events << "\n";
        return exit_code::kWriteFailed;
    }
    const int code = Run(o, file, err);
    // Closing writes out what is still buffered and sets the stream's fail state if that goes
    // wrong. The state matters just for a run that was done; otherwise the earlier code already
    // tells why the run failed.
    file.close();
    if (code == exit_code::kDone && !file) {
        err << "gatekeeper --headless: the events could not be written to " << o.events << " in full\n";
        return exit_code::kWriteFailed;
    }
    return code;
}
