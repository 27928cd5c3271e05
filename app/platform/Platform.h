#pragma once
// What the front-end needs from the machine it runs on: a window with a GL context, its events, an
// audio output, a folder for the save file and a frame loop. One back-end per platform (sdl/ for the
// desktop, web/ for browsers); everything above this interface is the same on all of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/Screen.h"

// Keys the front-end acts on; every other key is dropped by the back-end.
enum class AppKey : uint8_t { Escape, P, F, M, F3, F11 };

struct PlatformEvent {
    enum class Kind : uint8_t {
        Quit,
        Resized,
        FocusLost,   // the window or tab lost the focus
        Hidden,      // minimised, the tab hidden, the app sent to the background
        Key,
        MouseDown,   // the left button
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
    };
    Kind kind = Kind::Quit;
    AppKey key = AppKey::Escape;
    // Pointer events in drawable pixels, y up from the bottom edge as the host measures.
    float x = 0, y = 0;
    int64_t finger = 0;  // the back-end's id of a touch
};

// The drawable and the parts of it the system's bars and notches leave free.
struct ScreenInfo {
    int32_t width = 0, height = 0;  // drawable pixels
    float pixelRatio = 1;           // drawable pixels per layout pixel
    float dpi = 0;                  // 0 when the system does not say
    // Safe area in drawable pixels, y up; the whole drawable on a desktop window.
    float safeX = 0, safeY = 0, safeW = 0, safeH = 0;
    host::Platform platform = host::Platform::Desktop;
};

struct WindowRequest {
    int32_t width = 720, height = 1280;
    bool fullscreen = false;
    bool vsync = true;
};

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Called from the output (an audio thread on the desktop): fill frames of interleaved stereo.
    using Fill = void (*)(void* user, float* stereo, int32_t frames);
    // Starts the output; false with why when there is none. A browser may hold it silent until the
    // first tap.
    virtual bool Open(int32_t sampleRate, Fill fill, void* user, std::string& why) = 0;
    // Held around changes to what fill reads.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    enum class OpenResult { Ok, NoDisplay, Failed };
    // Opens the window and an OpenGL 3.3 core or OpenGL ES 3.0 context.
    virtual OpenResult Open(const WindowRequest& request, std::string& why) = 0;
    // True while the context speaks OpenGL ES (the shaders need no desktop prelude).
    virtual bool GlEs() const = 0;
    virtual ScreenInfo Screen() const = 0;
    // Hands every pending event to sink.
    virtual void PollEvents(const std::function<void(const PlatformEvent&)>& sink) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    virtual void ToggleFullscreen() = 0;
    virtual AudioOut& Audio() = 0;
    // The folder (ending in '/') the save file lives in; empty when the platform has none.
    virtual std::string SaveFolder() = 0;
    // Called after the save file changed, for platforms that must copy it to lasting storage.
    virtual void SaveWritten() {}
    // Calls frame until it returns false. A browser calls it once per display refresh instead, so
    // this may return before the game ends; the caller must keep what frame uses alive.
    virtual void RunLoop(std::function<bool()> frame) = 0;
    // Lets the page or the shell know about a game event (the web page keeps a timeline of them).
    virtual void GameEvent(const std::string& /*line*/) {}
};

// The back-end this build was made with.
std::unique_ptr<Platform> MakePlatform();
