#include "app/platform/web/WebPlatform.h"

#include <emscripten.h>

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSaveFolder = "/save/";

AudioOut::Fill gFill = nullptr;
void* gFillUser = nullptr;
std::vector<float> gAudioBuffer;
std::function<std::string()> gScenePoints;

// clang-format off
EM_JS(int, gk_audio_open, (int sampleRate), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    let ctx;
    try { ctx = new Ctx({ sampleRate: sampleRate }); } catch (e) { ctx = new Ctx(); }
    const frames = 1024;
    const node = ctx.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (ev) => {
        const out = ev.outputBuffer;
        const ptr = Module._gk_audio_fill(out.length);
        const left = out.getChannelData(0), right = out.getChannelData(1);
        const mixed = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + out.length * 2);
        for (let i = 0; i < out.length; ++i) { left[i] = mixed[2 * i]; right[i] = mixed[2 * i + 1]; }
    };
    node.connect(ctx.destination);
    // Browsers start sound only from a user gesture: the page resumes this on the first tap or key.
    Module.gkAudio = ctx;
    if (Module.gkAudioReady) Module.gkAudioReady(ctx);
    return ctx.sampleRate | 0;
});

EM_JS(void, gk_safe_area, (double* out), {
    // The page's probe element carries env(safe-area-inset-*) as its padding.
    const probe = document.getElementById('safe-area-probe');
    const s = probe ? getComputedStyle(probe) : null;
    const v = (name) => (s ? parseFloat(s[name]) || 0 : 0);
    HEAPF64[(out >> 3) + 0] = v('paddingTop');
    HEAPF64[(out >> 3) + 1] = v('paddingRight');
    HEAPF64[(out >> 3) + 2] = v('paddingBottom');
    HEAPF64[(out >> 3) + 3] = v('paddingLeft');
});

EM_JS(void, gk_sync_save, (), {
    FS.syncfs(false, (err) => {
        if (err) console.error('gatekeeper: the progress could not be stored in the browser: ' + err);
        else if (Module.gkSaved) Module.gkSaved();
    });
});

EM_JS(void, gk_game_event, (const char* line), {
    if (Module.gkEvent) Module.gkEvent(UTF8ToString(line));
});

EM_JS(void, gk_toggle_fullscreen, (), {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
});
// clang-format on

WebPlatform* Self(void* user) { return static_cast<WebPlatform*>(user); }

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    Self(user)->FitCanvas();
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    Self(user)->FitCanvas();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) Self(user)->Push({PlatformEvent::Kind::Hidden});
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    Self(user)->Push({PlatformEvent::Kind::FocusLost});
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat) return EM_FALSE;
    static const std::pair<const char*, AppKey> kKeys[] = {{"Escape", AppKey::Escape}, {"p", AppKey::P},
                                                           {"f", AppKey::F},           {"m", AppKey::M},
                                                           {"F3", AppKey::F3},         {"F11", AppKey::F11}};
    for (auto& [name, key] : kKeys)
        if (std::strcmp(e->key, name) == 0) {
            PlatformEvent out{PlatformEvent::Kind::Key};
            out.key = key;
            Self(user)->Push(out);
            return EM_TRUE;
        }
    return EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    using K = PlatformEvent::Kind;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    PlatformEvent out;
    out.kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? K::MouseDown : type == EMSCRIPTEN_EVENT_MOUSEUP ? K::MouseUp : K::MouseMove;
    Self(user)->ToDrawable(e->targetX, e->targetY, out.x, out.y);
    Self(user)->Push(out);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    using K = PlatformEvent::Kind;
    const K kind = type == EMSCRIPTEN_EVENT_TOUCHSTART ? K::FingerDown
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? K::FingerMove
                                                        : K::FingerUp;  // end and cancel
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        PlatformEvent out{kind};
        out.finger = t.identifier;
        Self(user)->ToDrawable(t.targetX, t.targetY, out.x, out.y);
        Self(user)->Push(out);
    }
    // Handled here: no scrolling, no zoom, no mouse events copied from the touch.
    return EM_TRUE;
}

// clang-format off
EM_JS(void, gk_loop_started, (), { Module.gkLoopStarted = true; });
EM_JS(void, gk_first_frame, (), { if (Module.gkFirstFrame) Module.gkFirstFrame(); });
// clang-format on

void MainLoopStep(void* user) {
    auto* frame = static_cast<std::function<bool()>*>(user);
    if (!(*frame)()) emscripten_cancel_main_loop();
}

}  // namespace

// The page's audio callback asks for frames of interleaved stereo and reads them from the returned
// buffer.
extern "C" EMSCRIPTEN_KEEPALIVE float* gk_audio_fill(int frames) {
    gAudioBuffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (gFill) gFill(gFillUser, gAudioBuffer.data(), frames);
    return gAudioBuffer.data();
}

// The page's window.gk.scenePoints() reads the scene's aim points through this; the text lives until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gk_scene_points() {
    static std::string text;
    text = gScenePoints ? gScenePoints() : std::string();
    if (text.empty()) text = "{}";
    return text.c_str();
}

std::unique_ptr<Platform> MakePlatform() { return std::make_unique<WebPlatform>(); }

bool WebAudio::Open(int32_t sampleRate, Fill fill, void* user, std::string& why) {
    gFill = fill;
    gFillUser = user;
    const int rate = gk_audio_open(sampleRate);
    if (rate == 0) {
        gFill = nullptr;
        why = "this browser has no Web Audio";
        return false;
    }
    // A browser that insists on its own rate plays the clips (made at the data's rate) at a slightly
    // different pitch rather than not at all.
    return true;
}

WebPlatform::~WebPlatform() {
    gFill = nullptr;
    gScenePoints = nullptr;
    emscripten_html5_remove_all_event_listeners();
    if (gl_) emscripten_webgl_destroy_context(gl_);
}

Platform::OpenResult WebPlatform::Open(const WindowRequest&, std::string& why) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    // Screenshots are taken from the composited page, so the canvas need not keep a frame's pixels.
    attrs.preserveDrawingBuffer = EM_FALSE;
    gl_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (gl_ <= 0) {
        why = "this browser offers no WebGL 2, which the game draws with";
        return OpenResult::Failed;
    }
    emscripten_webgl_make_context_current(gl_);
    FitCanvas();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    return OpenResult::Ok;
}

void WebPlatform::FitCanvas() {
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    cssWidth_ = std::max(cssWidth_, 1.0);
    cssHeight_ = std::max(cssHeight_, 1.0);
    ratio_ = static_cast<float>(std::max(emscripten_get_device_pixel_ratio(), 0.5));
    width_ = std::max(1, static_cast<int32_t>(std::lround(cssWidth_ * ratio_)));
    height_ = std::max(1, static_cast<int32_t>(std::lround(cssHeight_ * ratio_)));
    int32_t w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w != width_ || h != height_) emscripten_set_canvas_element_size(kCanvas, width_, height_);
    Push({PlatformEvent::Kind::Resized});
}

void WebPlatform::ToDrawable(double cssX, double cssY, float& x, float& y) const {
    x = static_cast<float>(cssX * static_cast<double>(width_) / cssWidth_);
    y = static_cast<float>(height_) - static_cast<float>(cssY * static_cast<double>(height_) / cssHeight_);
}

ScreenInfo WebPlatform::Screen() const {
    ScreenInfo s;
    s.width = width_;
    s.height = height_;
    s.pixelRatio = ratio_;
    // Browsers do not tell the physical density; 96 CSS pixels make an inch by definition.
    s.dpi = 96.0f * ratio_;
    double inset[4] = {0, 0, 0, 0};  // top, right, bottom, left in CSS pixels
    gk_safe_area(inset);
    const float kx = static_cast<float>(width_ / cssWidth_), ky = static_cast<float>(height_ / cssHeight_);
    s.safeX = static_cast<float>(inset[3]) * kx;
    s.safeY = static_cast<float>(inset[2]) * ky;
    s.safeW = std::max(1.0f, static_cast<float>(width_) - static_cast<float>(inset[1] + inset[3]) * kx);
    s.safeH = std::max(1.0f, static_cast<float>(height_) - static_cast<float>(inset[0] + inset[2]) * ky);
    // The host knows desktops and phone apps; a browser is neither, and the phone app's platform would
    // send the game to ask an app bridge that is not there. The touch path is the same either way.
    s.platform = host::Platform::Desktop;
    return s;
}

void WebPlatform::PollEvents(const std::function<void(const PlatformEvent&)>& sink) {
    // A handler may push more (a resize while laying out): take the batch first.
    std::vector<PlatformEvent> batch;
    batch.swap(queue_);
    for (const PlatformEvent& e : batch) sink(e);
}

void WebPlatform::Present() {
    // The browser shows the frame when the callback returns; the page only needs to hear of the first.
    if (presented_) return;
    presented_ = true;
    gk_first_frame();
}

void WebPlatform::ToggleFullscreen() { gk_toggle_fullscreen(); }

std::string WebPlatform::SaveFolder() { return kSaveFolder; }

void WebPlatform::SaveWritten() { gk_sync_save(); }

void WebPlatform::GameEvent(const std::string& line) { gk_game_event(line.c_str()); }

void WebPlatform::ServeScenePoints(std::function<std::string()> points) { gScenePoints = std::move(points); }

void WebPlatform::RunLoop(std::function<bool()> frame) {
    frame_ = std::move(frame);
    gk_loop_started();
    // The browser calls the frame once per display refresh. This does not return: the caller's stack
    // is left as it is and the game lives on in the page.
    emscripten_set_main_loop_arg(&MainLoopStep, &frame_, 0, EM_TRUE);
}
