#include "app/Headless.h"

#include <cstdio>
#include <cstdlib>

#include "host/Host.h"

// Until the game's own runner is in, run the bare host for a span of game time.
int RunHeadless(const std::vector<std::string>& args) {
    double seconds = 5.0;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--seconds") seconds = std::atof(args[i + 1].c_str());
    host::Host h;
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    while (h.Time() < seconds) {
        h.RunFrame(dt);
        ++frames;
    }
    std::printf("gatekeeper: ran %d frames headless, %.2f s of game time, %zu live objects\n", frames, h.Time(),
                h.LiveObjectCount());
    return 0;
}

int RunHeadlessAutoplay(const std::vector<std::string>& args) {
    std::vector<std::string> a{"--headless", "--autoplay"};
    a.insert(a.end(), args.begin(), args.end());
    return RunHeadless(a);
}
