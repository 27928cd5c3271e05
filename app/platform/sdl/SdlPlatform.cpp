/*
 * Runs the program on a desktop through SDL2: it makes the window and GL context, turns SDL's
 * events into PlatformEvents and plays sound through a callback. Open must succeed before Screen,
 * PollEvents, Present or ToggleFullscreen, which all work on window_. Pointer positions and Screen
 * share one space, drawable pixels with y counted upwards. Sound runs beside the frame loop: SDL
 * calls SdlAudio::Callback on a thread of its own, and Lock and Unlock hold that call off.
 */
#include "app/platform/sdl/SdlPlatform.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "app/LeakCheckSupport.h"

namespace {
constexpr int kMinimumSide = 320;  // pixels: the narrowest phone held upright
}  // namespace

std::unique_ptr<Platform> MakePlatform() { return std::make_unique<SdlPlatform>(); }

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

// SDL gives len in bytes, while fill_ takes frames. A frame is two floats, 8 bytes, so a 4096-byte
// request asks for 512 frames.
void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    a->fill_(a->user_, reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2));
}

bool SdlAudio::Open(int32_t sampleRate, Fill fill, void* user, std::string& why) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no audio (") + SDL_GetError() + ")";
        return false;
    }
    // Set before the device exists, because the callback reads both from the audio thread as soon
    // as the device is unpaused.
    fill_ = fill;
    user_ = user;
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a slash must be heard with the swipe
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    // The final 0 allows no change of format, so SDL converts to the hardware's own and Callback
    // can count on interleaved stereo floats at sampleRate. That is why have is not read
    // afterwards.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        why = std::string("no audio device (") + SDL_GetError() + ")";
        return false;
    }
    // SDL opens devices paused; without this call the callback would never run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Between Lock and Unlock the callback does not run, so state shared with fill_ can be changed.
// The audio thread waits meanwhile, so keep the held stretch short. With no device open there is
// no callback to hold off.
void SdlAudio::Lock() {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudio::Unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

// The context goes before its window, and both before SDL_Quit. Each is tested because Open can
// stop at any step and leave the later ones unset.
SdlPlatform::~SdlPlatform() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_Quit();
}

Platform::OpenResult SdlPlatform::Open(const WindowRequest& request, std::string& why) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return OpenResult::NoDisplay;
    }
    started_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window is made at least as large as it may be resized to: a smaller size asked for would be
    // grown by the minimum below, and some video drivers would go on reporting the size first asked.
    window_ = SDL_CreateWindow("Gatekeeper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(request.width, kMinimumSide), std::max(request.height, kMinimumSide), flags);
    if (!window_) {
        why = SDL_GetError();
        return OpenResult::NoDisplay;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        why = SDL_GetError();
        return OpenResult::NoDisplay;
    }
    LeakCheckSupport::KeepLoadedLibrariesMapped();
    // epoxy packs the version as major times ten plus minor: 3.1 gives 31, which is refused and
    // reported as "3.1". The query needs a current context, which SDL_GL_CreateContext has just
    // provided.
    if (epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is needed, this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10);
        return OpenResult::NoDisplay;
    }
    SDL_GL_SetSwapInterval(request.vsync ? 1 : 0);
    SDL_SetWindowMinimumSize(window_, kMinimumSide, kMinimumSide);
    return OpenResult::Ok;
}

ScreenInfo SdlPlatform::Screen() const {
    ScreenInfo s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Window units can be larger than pixels on a high-density display: a 1280-wide window with a
    // 2560-wide drawable gives 2. The max keeps a zero width from dividing.
    s.pixelRatio = static_cast<float>(s.width) / static_cast<float>(std::max(ww, 1));
    float ddpi = 0;
    // A failed display lookup is negative and falls back to display 0. If no density is reported,
    // dpi keeps ScreenInfo's default.
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        s.dpi = ddpi * s.pixelRatio;
    // Desktop windows have no notch or system bars; the whole drawable is safe.
    s.safeW = static_cast<float>(s.width);
    s.safeH = static_cast<float>(s.height);
    s.platform = host::Platform::Desktop;
    return s;
}

// Drains SDL's queue in order, calling sink before the next event is taken. In the switches, break
// leads to sink and continue drops the event.
void SdlPlatform::PollEvents(const std::function<void(const PlatformEvent&)>& sink) {
    using K = PlatformEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        PlatformEvent out;
        switch (e.type) {
            case SDL_QUIT: out.kind = K::Quit; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: out.kind = K::Hidden; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = K::FocusLost; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: out.kind = K::Hidden; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // SDL can send both events for one resize, so sink may hear Resized twice in a
                    // row.
                    case SDL_WINDOWEVENT_RESIZED: out.kind = K::Resized; break;
                    default: continue;
                }
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) continue;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE: out.key = AppKey::Escape; break;
                    case SDLK_p: out.key = AppKey::P; break;
                    case SDLK_f: out.key = AppKey::F; break;
                    case SDLK_m: out.key = AppKey::M; break;
                    case SDLK_F3: out.key = AppKey::F3; break;
                    case SDLK_F11: out.key = AppKey::F11; break;
                    default: continue;
                }
                out.kind = K::Key;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Touches arrive as finger events; SDL's mouse copies of them would count twice.
                if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) continue;
                // Motion events carry no single button, so they pass whether or not one is held.
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) continue;
                const ScreenInfo s = Screen();
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                const float sx = static_cast<float>(s.width) / static_cast<float>(std::max(ww, 1));
                const float sy = static_cast<float>(s.height) / static_cast<float>(std::max(wh, 1));
                const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
                out.x = static_cast<float>(mx) * sx;
                // SDL counts y down from the top in window units. With a 1280x720 window and a
                // 2560x1440 drawable, the mouse at (100, 50) becomes (200, 1340).
                out.y = static_cast<float>(s.height) - static_cast<float>(my) * sy;
                out.kind = e.type == SDL_MOUSEMOTION ? K::MouseMove : e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int32_t w = 0, h = 0;
                SDL_GL_GetDrawableSize(window_, &w, &h);
                // Finger positions come as fractions of the window, so they scale by the drawable
                // size alone: (0.25, 0.25) on 2560x1440 becomes (640, 1080).
                out.x = e.tfinger.x * static_cast<float>(w);
                out.y = (1.0f - e.tfinger.y) * static_cast<float>(h);
                out.finger = static_cast<int64_t>(e.tfinger.fingerId);
                out.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
                break;
            }
            default: continue;
        }
        sink(out);
    }
}

void SdlPlatform::Present() { SDL_GL_SwapWindow(window_); }

void SdlPlatform::ToggleFullscreen() {
    // The desktop flag includes the plain fullscreen bit, so a nonzero result covers both kinds of
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::string SdlPlatform::SaveFolder() {
    // SDL creates the folder if needed and hands over a string that must go back through SDL_free,
    // hence the copy first. An empty result means no folder could be had.
    char* dir = SDL_GetPrefPath("Kestrel", "Gatekeeper");
    if (!dir) return {};
    std::string folder(dir);
    SDL_free(dir);
    return folder;
}

// Blocks until frame returns false. Nothing here waits between frames; with vsync on, the buffer
// swap in Present can set the pace.
void SdlPlatform::RunLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}
