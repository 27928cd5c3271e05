// Gatekeeper's entry point. Until the front-end lands this runs the headless host and says so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Host.h"
#include "host/Log.h"

int main(int argc, char** argv) {
    double seconds = 5.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("gatekeeper [--seconds S]   (headless host; the window arrives with the front-end)");
            return 0;
        }
    }
    std::puts("gatekeeper: no front-end yet, running the headless host");
    host::Host h;
    h.LoadScene("Gameplay", [](host::Host& hh) { hh.CreateObject("Gate"); });
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    while (h.Time() < seconds) {
        h.RunFrame(dt);
        ++frames;
    }
    std::printf("gatekeeper: ran %d frames, %.2f s of game time, %zu live objects\n", frames, h.Time(),
                h.LiveObjectCount());
    return 0;
}
