#include "app/Frontend.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/LeakCheckSupport.h"
#include "app/Png.h"
#include "app/PreviewScene.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/DebugLines.h"
#include "host/Fingers.h"
#include "host/InputSystem.h"
#include "host/Pointer.h"
#include "host/Screen.h"
#include "host/Sprites.h"
#include "host/Log.h"
#include "host/Random.h"
#include "ui/PlayControls.h"

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;

std::string ReadText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

Frontend::Frontend(AppOptions options) : options_(std::move(options)) {}

Frontend::~Frontend() {
    if (events_) GameEvents::Raised().Unsubscribe(*events_);
    if (save_ && profile_) save_->WriteIfChanged(progress_);
    // GL objects go before their context.
    canvas_.reset();
    text_.reset();
    painter_.reset();
    scene_.reset();
    host_.reset();
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) {
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
}

Frontend::StartResult Frontend::Start(std::string& why) {
    if (!options_.script.empty()) {
        bool ok = false;
        std::string text = ReadText(options_.script, ok);
        if (!ok) {
            why = "cannot read the input script " + options_.script;
            return StartResult::Failed;
        }
        ParsedScript parsed = ParseInputScript(text, options_.script);
        if (!parsed.error.empty()) {
            why = parsed.error;
            return StartResult::Failed;
        }
        script_.emplace(std::move(parsed.actions));
    }

    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return StartResult::NoDisplay;
    }
    sdlStarted_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Gatekeeper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
    if (!window_) {
        why = SDL_GetError();
        return StartResult::NoDisplay;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        why = SDL_GetError();
        return StartResult::NoDisplay;
    }
    LeakCheckSupport::KeepLoadedLibrariesMapped();
    if (epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is needed, this context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10);
        return StartResult::NoDisplay;
    }
    // Fixed-frame runs (screenshots, scripts) go as fast as they can; the player gets vsync.
    SDL_GL_SetSwapInterval(options_.frames > 0 ? 0 : 1);
    SDL_SetWindowMinimumSize(window_, 320, 320);

    painter_ = std::make_unique<Painter2D>();
    text_ = std::make_unique<TextRenderer>();
    if (!painter_->Init() || !text_->Init(GK_FONT_DIR)) {
        why = "the 2-D renderer or the fonts did not start (see the log above)";
        return StartResult::Failed;
    }
    RenderData look;
    std::string lookError;
    if (!LoadRenderData(options_.dataDir + "/render.json", look, lookError))
        host::Log::Error("render: " + lookError + "; drawing with the built-in look");
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(look)) {
        why = "the 3-D renderer did not start (see the log above)";
        return StartResult::Failed;
    }
    canvas_ = std::make_unique<CanvasRenderer>();
    if (auto j = host::Json::ReadFile(options_.dataDir + "/render.json"); j && j->contains("ui"))
        canvas_->Configure((*j)["ui"], options_.dataDir);
    if (host::Sprites::All().empty()) {
        std::string spriteError;
        if (!host::Sprites::LoadFile(options_.dataDir + "/sprites.json", &spriteError))
            host::Log::Warning("ui: " + spriteError);
    }

    // Fixed-frame runs are for pictures and tests: they need no speaker.
    if (sound_.Load(options_.dataDir + "/sounds.json") && options_.frames == 0) sound_.OpenDevice();

    host_ = std::make_unique<host::Host>();
    if (options_.seed) host::Random::InitState(*options_.seed);
    host_->SetRenderCallback([this] { Render(); });
    UpdateLayout();
    if (options_.preview)
        BuildPreviewScene(*host_);
    else if (!LoadGame(why))
        return StartResult::Failed;
    return StartResult::Ok;
}

bool Frontend::LoadGame(std::string& why) {
    if (!options_.noSave) {
        const std::string path = SaveFile::DefaultPath();
        if (path.empty())
            host::Log::Warning("save: this platform gives no user data folder; progress is not saved");
        else
            save_ = std::make_unique<SaveFile>(path);
    }
    if (!options_.events.empty()) {
        eventsOut_.open(options_.events, std::ios::trunc);
        if (!eventsOut_) {
            why = "cannot write the events file " + options_.events;
            return false;
        }
    }
    events_ = GameEvents::Raised().Subscribe(
        [this](std::string_view event, const host::JsonValue& fields) { OnGameEvent(event, fields); });
    const bool loaded = LoadGameplayScene(*host_, options_.dataDir, [&](GameDataSet& data, SceneFiles&) {
        // The saved progress first, then the command line's start, which wins.
        profile_ = &data.PlayerProfile;
        if (save_) {
            std::string message;
            save_->Load(progress_, message);
            if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
        }
        if (options_.level) data.PlayerProfile.Level = *options_.level - 1;
        if (options_.wave) data.PlayerProfile.Wave = *options_.wave - 1;
    });
    profile_ = nullptr;
    if (!loaded) {
        why = "the game's data is wrong (see the errors above); the game does not start on it";
        return false;
    }
    if (auto* manager = host_->FindObjectOfType<GameManager>(true)) profile_ = &manager->PlayerProfile;
    if (options_.autoplay) autoplayer_ = std::make_unique<AutoPlayer>(*host_);
    return true;
}

void Frontend::OnGameEvent(std::string_view event, const host::JsonValue& fields) {
    sound_.OnGameEvent(event, fields);
    if (eventsOut_.is_open()) {
        eventsOut_ << (host_ ? host_->Time() : 0.0) << ' ' << event << ' ' << fields.dump() << '\n';
        eventsOut_.flush();
    }
    // Progress only moves when a wave is prepared (next, previous) or the first-play guide closes;
    // that is when it is worth a write.
    if (event == "wave_prepared" || event == "guide_done") saveDue_ = true;
}

void Frontend::UpdateLayout() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Desktop windows have no notch or system bars: the whole drawable is safe, less what --insets
    // asks for to stand in for a phone's.
    const float* in = options_.insets;
    safeArea_ = {in[0], in[3], std::max(0.0f, static_cast<float>(drawableW_) - in[0] - in[2]),
                 std::max(0.0f, static_cast<float>(drawableH_) - in[1] - in[3])};
    shell_.Layout(safeArea_);
    // The host's cameras and canvas measure the screen in drawable pixels, as the pointer does.
    host::Screen::SetSize(drawableW_, drawableH_);
    host::Screen::SetSafeInsets(in[0], in[1], in[2], in[3]);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        host::Screen::SetDpi(ddpi * static_cast<float>(drawableW_) / static_cast<float>(std::max(ww, 1)));
    }
}

int Frontend::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double scriptTime = 0;
    int64_t frame = 0;
    while (!quit_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_) break;

        const auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        if (options_.frames > 0) real = kFixedFrame;
        frameTimer_.Add(real);

        if (script_) {
            // Script time is real time of the loop, paused or not, so a script can pause and resume.
            scriptTime += real;
            PlayScript(scriptTime);
        }
        painter_->ResetDrawCalls();
        // Before the frame, so the game's pointer rays use the angle the picture is drawn with.
        cameraFit_.Apply(*host_, drawableH_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(drawableH_) : 1.0f);
        renderDelta_ = static_cast<float>(std::min(real, PlayControl::maxFrameSeconds));
        const float dt = control_.GameDelta(real);
        if (!control_.Paused() && dt > 0) {
            if (autoplayer_) autoplayer_->Step();
            host_->RunFrame(dt);  // renders from inside the frame, once the state is complete
            FollowSceneMute();
            sound_.Update(*host_);
            if (saveDue_ && save_ && profile_) save_->WriteIfChanged(progress_);
            saveDue_ = false;
        } else {
            Render();
        }
        ++frame;
        const bool last = options_.frames > 0 && frame >= options_.frames;
        if (last && !options_.screenshot.empty()) pendingShots_.push_back(options_.screenshot);
        // Read back before the swap: the back buffer's content is undefined after it.
        for (const auto& path : pendingShots_)
            if (!SaveScreenshot(path)) exitCode_ = 1;
        pendingShots_.clear();
        SDL_GL_SwapWindow(window_);
        if (last) break;
    }
    return exitCode_;
}

void Frontend::PlayScript(double time) {
    for (const ScriptAction& a : script_->Due(time)) {
        using K = ScriptAction::Kind;
        switch (a.kind) {
            case K::Press: PointerDown(a.x, a.y); break;
            case K::Move: PointerMove(a.x, a.y); break;
            case K::Release: PointerUp(pointerX_, pointerY_); break;
            case K::Key:
                if (!HandleKeyName(a.text)) host::Log::Error("script: unknown key '" + a.text + "'");
                break;
            case K::Screenshot:
                pendingShots_.push_back(a.text);
                break;
            case K::Layout:
                if (!WriteLayout(a.text)) exitCode_ = 1;
                break;
            case K::Button: {
                // The named buttons of the scene, as the headless runner presses them.
                std::string why;
                auto* buttons = host_->FindObjectOfType<SceneButtons>(true);
                if (!buttons) host::Log::Error("script: the scene has no buttons");
                else if (!buttons->Press(a.text, why)) host::Log::Error("script: " + why);
                break;
            }
            case K::Quit: quit_ = true; break;
        }
    }
}

void Frontend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: PauseBySystem(true); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: PauseBySystem(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: PauseBySystem(true); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateLayout(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) HandleKey(e.key.keysym.sym);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const float sx = static_cast<float>(drawableW_) / static_cast<float>(std::max(ww, 1));
            const float sy = static_cast<float>(drawableH_) / static_cast<float>(std::max(wh, 1));
            const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            const float x = static_cast<float>(mx) * sx;
            const float y = static_cast<float>(drawableH_) - static_cast<float>(my) * sy;
            if (e.type == SDL_MOUSEMOTION) PointerMove(x, y);
            else if (e.button.button == SDL_BUTTON_LEFT) (e.type == SDL_MOUSEBUTTONDOWN ? PointerDown(x, y) : PointerUp(x, y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const float x = e.tfinger.x * static_cast<float>(drawableW_);
            const float y = (1.0f - e.tfinger.y) * static_cast<float>(drawableH_);
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            const int32_t index = e.type == SDL_FINGERDOWN ? touches_.Down(id) : touches_.Find(id);
            if (index < 0) break;
            if (e.type == SDL_FINGERUP) touches_.Up(id);
            if (index == 0) {
                if (e.type == SDL_FINGERDOWN) PointerDown(x, y);
                else if (e.type == SDL_FINGERUP) PointerUp(x, y);
                else PointerMove(x, y);
            } else {
                FingerEvent(e.type, index, x, y);
            }
            break;
        }
        default: break;
    }
}

void Frontend::HandleKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_p: TogglePause(); break;
        case SDLK_f: ToggleSpeed(); break;
        case SDLK_m: ToggleMute(); break;
        case SDLK_F3: debugOverlay_ = !debugOverlay_; break;
        case SDLK_F11: ToggleFullscreen(); break;
        default: break;
    }
}

bool Frontend::HandleKeyName(const std::string& name) {
    static const std::pair<const char*, SDL_Keycode> kKeys[] = {
        {"escape", SDLK_ESCAPE}, {"p", SDLK_p}, {"f", SDLK_f}, {"m", SDLK_m}, {"f3", SDLK_F3}, {"f11", SDLK_F11}};
    for (auto& [n, k] : kKeys)
        if (name == n) {
            HandleKey(k);
            return true;
        }
    return false;
}

void Frontend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateLayout();
}

void Frontend::ToggleMute() {
    control_.ToggleMute();
    sound_.SetMuted(control_.Muted());
    if (PlayControls* pc = SceneControls()) pc->SetMuted(control_.Muted());
}

PlayControls* Frontend::SceneControls() {
    if (!host_) return nullptr;
    if (PlayControls* pc = sceneControls_.Get()) return pc;
    // A scene without them keeps the front-end's own buttons.
    sceneControls_.Reset(host_->FindObjectOfType<PlayControls>(true));
    return sceneControls_.Get();
}

PlayControls* Frontend::LiveSceneControls() {
    PlayControls* pc = SceneControls();
    return pc && pc->Owner().ActiveInHierarchy() ? pc : nullptr;
}

void Frontend::TogglePause() {
    // A pause the front-end holds (the window lost its focus away from the in-game screen) goes first.
    if (control_.Paused()) control_.Resume();
    else if (PlayControls* pc = LiveSceneControls()) pc->TogglePause();
    else control_.TogglePause();
}

void Frontend::ToggleSpeed() {
    if (PlayControls* pc = SceneControls()) pc->ToggleSpeed();
    else control_.ToggleSpeed();
}

void Frontend::PauseBySystem(bool background) {
    // In a wave the in-game screen's own pause shows, and its buttons resume; elsewhere the front-end's.
    if (PlayControls* pc = LiveSceneControls(); pc && !control_.Paused()) {
        pc->Pause();
        return;
    }
    if (background) control_.OnBackground();
    else control_.OnFocusLost();
}

void Frontend::FollowSceneMute() {
    PlayControls* pc = SceneControls();
    if (!pc || pc->Muted() == control_.Muted()) return;
    control_.ToggleMute();
    sound_.SetMuted(control_.Muted());
}

void Frontend::PointerDown(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    switch (shell_.HitTest(x, y, control_.Paused(), SceneControls() == nullptr)) {
        case ShellOverlay::Button::Pause: control_.TogglePause(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Resume: control_.Resume(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Speed: control_.ToggleSpeed(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Mute: ToggleMute(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::None: break;
    }
    pointerDown_ = true;
    host::Pointer::FeedDown({x, y});
}

void Frontend::PointerMove(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    // Moves of a press the controls own stay with them; hovering is the host's to know.
    if (!pointerCaptured_) host::Pointer::FeedMove({x, y});
}

void Frontend::FingerEvent(Uint32 type, int32_t index, float x, float y) {
    if (type == SDL_FINGERDOWN) host::Fingers::FeedDown(index, {x, y});
    else if (type == SDL_FINGERUP) host::Fingers::FeedUp(index, {x, y});
    else host::Fingers::FeedMove(index, {x, y});
}

void Frontend::PointerUp(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    if (pointerCaptured_) {
        pointerCaptured_ = false;
        return;
    }
    if (!pointerDown_) return;
    pointerDown_ = false;
    host::Pointer::FeedUp({x, y});
}

void Frontend::Render() {
    scene_->Draw(*host_, drawableW_, drawableH_, control_.Paused() ? 0.0f : renderDelta_, options_.debugLines);

    painter_->Begin(drawableW_, drawableH_);
    canvas_->Draw(*host_, *painter_, *text_, drawableW_, drawableH_);
    if (options_.debugLines) DrawScreenDebugLines();
    stats_.frameMs = frameTimer_.AverageMs();
    stats_.fps = stats_.frameMs > 0 ? static_cast<float>(1000.0 / stats_.frameMs) : 0.0f;
    stats_.liveObjects = host_->LiveObjectCount();
    stats_.width = drawableW_;
    stats_.height = drawableH_;
    shell_.Draw(*painter_, *text_, control_, debugOverlay_, stats_, SceneControls() == nullptr);
    painter_->End();
    // The overlay shows the previous frame's count: this one is still being drawn.
    stats_.drawCalls = painter_->DrawCalls() + scene_->DrawCalls();
}

void Frontend::DrawScreenDebugLines() {
    const host::DebugLines* layer = host_->FindSystem<host::DebugLines>();
    if (!layer) return;
    for (const host::DebugLine& l : layer->ScreenLines()) {
        const host::Vec2 from(l.from), to(l.to);
        const float length = glm::length(to - from);
        if (length <= 0.0f) continue;
        const host::Vec2 dir = (to - from) / length;
        const host::Vec2 side = host::Vec2(-dir.y, dir.x) * (l.width * 0.5f);
        const host::Vec2 corners[4] = {from - side, to - side, to + side, from + side};
        painter_->Quad(corners, painter_->WhiteTexture(), {0, 0, 1, 1}, l.color, {length, l.width});
    }
}

bool Frontend::WriteLayout(const std::string& path) {
    const host::Rect safe = host::Screen::SafeArea();
    const host::JsonValue layout = {{"screen", {drawableW_, drawableH_}},
                                    {"safe", {safe.x, safe.y, safe.width, safe.height}},
                                    {"elements", canvas_ && text_ ? canvas_->Describe(*host_, *text_)
                                                                  : host::JsonValue::array()}};
    std::ofstream out(path, std::ios::trunc);
    out << layout.dump(1) << '\n';
    if (!out) {
        host::Log::Error("layout: cannot write " + path);
        return false;
    }
    return true;
}

bool Frontend::SaveScreenshot(const std::string& path) {
    RgbaImage img;
    img.width = drawableW_;
    img.height = drawableH_;
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    std::vector<uint8_t> rows(img.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; PNG rows go top first. The picture is opaque whatever alpha GL kept.
    const size_t stride = static_cast<size_t>(img.width) * 4;
    for (int32_t y = 0; y < img.height; ++y)
        std::copy_n(&rows[static_cast<size_t>(img.height - 1 - y) * stride], stride, &img.pixels[y * stride]);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    std::string error;
    if (!SavePng(path, img, &error)) {
        host::Log::Error("screenshot: " + error);
        return false;
    }
    host::Log::Info("screenshot: saved " + path + " (" + std::to_string(img.width) + "x" +
                    std::to_string(img.height) + ")");
    return true;
}
