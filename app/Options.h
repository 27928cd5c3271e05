#pragma once
// Command-line options of the gatekeeper binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/HandCursorSettings.h"

struct AppOptions {
    bool help = false;
    // Hand the whole command line to the headless runner instead of opening a window.
    bool headless = false;
    // Level and wave as the player counts them (from 1); empty keeps the saved progress.
    std::optional<int32_t> level;
    std::optional<int32_t> wave;
    std::optional<uint64_t> seed;
    std::string dataDir;
    bool handCursor = false;
    // --hand-cursor and the hand cursor's other settings, applied before the scene starts.
    HandCursorSettings hand;
    bool autoplay = false;
    bool noSave = false;
    bool fullscreen = false;
    bool debugLines = false;
    // Print the frames' work times at the end: the same figure on the desktop and in a browser.
    bool frameStats = false;
    // The renderer's own test scene (every shape, particles, a canvas button) instead of the game.
    bool preview = false;
    // Window size in screen coordinates; portrait sizes (taller than wide) are fine.
    int32_t width = 1280;
    int32_t height = 720;
    // Pixels of the drawable a phone's notch, corners or system bars would cover (left, top, right,
    // bottom): the UI keeps clear of them, as it does on a phone.
    float insets[4] = {0, 0, 0, 0};
    // Render offscreen, save the last frame as a PNG and quit.
    std::string screenshot;
    // Frames to run before quitting (0 = until the window closes). Frames in this mode advance a
    // fixed 1/60 s each, so a run is the same every time.
    int32_t frames = 0;
    // Game seconds each frame advances however long it took (0: the real time, as a player has it).
    // A slow renderer, such as a browser test's software GL, then slows the game with it instead of
    // letting the game run ahead of whoever is playing.
    double fixedStep = 0;
    static constexpr double kMinFixedStep = 0.001, kMaxFixedStep = 0.1;
    // Timed input lines played into the window ("at <seconds> <action> ...").
    std::string script;
    std::string events;  // the game's events, one "<seconds> <name> <fields>" line each
    std::string stats;   // where the main thread's time per frame and the draw calls are written at the end
    // Everything as given, for the headless runner.
    std::vector<std::string> args;
    // The options given that only a window can honour (drawing, input, frame counts, the game's
    // events as the window plays them), so a run without a display can keep them or refuse.
    std::vector<std::string> windowOnly;
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the command line was fine
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
const char* OptionsHelp();
