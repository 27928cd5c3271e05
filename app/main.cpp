// Gatekeeper's entry point: reads the command line and hands over to the window front-end or to the
// headless runner. Nothing escapes it: a fault no layer below caught is logged and ends the run with
// its own exit code.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameCounters.h"
#include "app/Frontend.h"
#include "app/Headless.h"
#include "app/Options.h"
#include "game/runner/ExitCodes.h"

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool Offscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

int RunWindow(const AppOptions& o);

// No window to be had: keep every option the player gave, or refuse in one line.
int WithoutWindow(const AppOptions& o, const std::string& why) {
    const NoDisplayPlan plan = PlanNoDisplay(o, why, Offscreen());
    switch (plan.kind) {
        case NoDisplayPlan::Kind::Headless:
            std::printf("%s\n", plan.message.c_str());
            std::fflush(stdout);
            return RunHeadless(plan.headlessArgs);
        case NoDisplayPlan::Kind::Offscreen:
            std::printf("%s\n", plan.message.c_str());
            std::fflush(stdout);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            return RunWindow(o);
        case NoDisplayPlan::Kind::Refuse: break;
    }
    std::fprintf(stderr, "%s\n", plan.message.c_str());
    return exit_code::kBadInput;
}

int RunWindow(const AppOptions& o) {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!Offscreen() && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return WithoutWindow(o, "DISPLAY and WAYLAND_DISPLAY are unset");
#endif
    // On the heap: in a browser Run() hands the frames to the page and never comes back here, so
    // nothing on this stack may be needed after it.
    auto frontend = std::make_unique<Frontend>(o);
    std::string why;
    switch (frontend->Start(why)) {
        case Frontend::StartResult::Ok: return frontend->Run();
        case Frontend::StartResult::Failed:
            std::fprintf(stderr, "gatekeeper: %s\n", why.c_str());
            return exit_code::kBadInput;
        case Frontend::StartResult::NoDisplay: break;
    }
    // The refused window's platform is shut down before anything else starts.
    frontend.reset();
    return WithoutWindow(o, why);
}

int Main(const std::vector<std::string>& args) {
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return exit_code::kBadOptions;
    }
    const AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(OptionsHelp(), stdout);
        return exit_code::kDone;
    }
    if (o.headless) return RunHeadless(o.args);
    o.hand.ApplyOptions();
    // Screenshots never need a screen: SDL's offscreen driver gives a real GL context without one.
    if (!o.screenshot.empty() && !EnvSet("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return RunWindow(o);
}

}  // namespace

int main(int argc, char** argv) {
    FrameCounters::SinceStart();  // the clock of the time to the first frame starts here
    try {
        return Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gatekeeper: stopped by a fault nothing else caught: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gatekeeper: stopped by a fault nothing else caught (not a standard exception)\n");
    }
    return exit_code::kFault;
}
