// Gatekeeper's entry point: reads the command line and hands over to the window front-end or to the
// headless runner.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Frontend.h"
#include "app/Headless.h"
#include "app/Options.h"

namespace {

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Arguments that only mean something to a window are dropped before falling back to headless.
std::vector<std::string> HeadlessArgs(const AppOptions& o) {
    std::vector<std::string> a;
    if (o.seed) a.insert(a.end(), {"--seed", std::to_string(*o.seed)});
    if (o.level) a.insert(a.end(), {"--level", std::to_string(*o.level)});
    if (o.wave) a.insert(a.end(), {"--wave", std::to_string(*o.wave)});
    a.insert(a.end(), {"--data", o.dataDir});
    return a;
}

int NoDisplay(const AppOptions& o, const std::string& why) {
    std::printf("gatekeeper: no display (%s); running the headless autoplay instead\n", why.c_str());
    std::fflush(stdout);
    return RunHeadlessAutoplay(HeadlessArgs(o));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedOptions parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const AppOptions& o = parsed.options;
    if (o.help) {
        std::fputs(OptionsHelp(), stdout);
        return 0;
    }
    if (o.headless) return RunHeadless(o.args);
    o.hand.ApplyOptions();

    // Screenshots never need a screen: SDL's offscreen driver gives a real GL context without one.
    if (!o.screenshot.empty() && !EnvSet("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
#if defined(__linux__) && !defined(__ANDROID__)
    if (!offscreen && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return NoDisplay(o, "DISPLAY and WAYLAND_DISPLAY are unset");
#endif

    // On the heap: in a browser Run() hands the frames to the page and never comes back here, so
    // nothing on this stack may be needed after it.
    auto frontend = std::make_unique<Frontend>(o);
    std::string why;
    switch (frontend->Start(why)) {
        case Frontend::StartResult::Ok: return frontend->Run();
        case Frontend::StartResult::NoDisplay: return NoDisplay(o, why);
        case Frontend::StartResult::Failed:
            std::fprintf(stderr, "gatekeeper: %s\n", why.c_str());
            return 1;
    }
    return 1;
}
