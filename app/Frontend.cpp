#include "app/Frontend.h"

#include "app/platform/Gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "app/FreeHeap.h"
#include "app/LeakCheckSupport.h"
#include "app/Png.h"
#include "app/PreviewScene.h"
#include "game/runner/ExitCodes.h"
#include "game/flow/GameManager.h"
#include "game/runner/RunnerScript.h"
#include "game/runner/ScenePoints.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/DebugLines.h"
#include "host/Fingers.h"
#include "host/InputSystem.h"
#include "host/JsonSchema.h"
#include "host/Pointer.h"
#include "host/Screen.h"
#include "host/Sprites.h"
#include "host/Log.h"
#include "host/Random.h"
#include "ui/PlayControls.h"

namespace {

// The step of a run with a frame count but no fixedStep: 60 frames advance the loop's time by one
// second, however long they take to draw.
constexpr double kFixedFrame = 1.0 / 60.0;
// Frames in a row with a fault in them after which the game stops (progress saved) instead of
// going on broken.
constexpr int kFaultyFramesToStop = 120;

}  // namespace

Frontend::Frontend(AppOptions options) : options_(std::move(options)) {}

Frontend::~Frontend() {
    // First of all, because the handler holds this object and uses sound_, host_ and platform_,
    // which are about to go.
    if (events_) GameEvents::Raised().Unsubscribe(*events_);
    // Has to come before host_ is reset: profile_ points into the scene's GameManager. Save also
    // tells platform_ about the write.
    Guard("the last save", [&] { Save(); });
    // GL objects go before their context.
    canvas_.reset();
    fences_.reset();
    text_.reset();
    painter_.reset();
    scene_.reset();
    host_.reset();
    // The sound output stops before the mixer it reads goes.
    platform_.reset();
}

Frontend::StartResult Frontend::Start(std::string& why) {
    if (!options_.script.empty()) {
        std::string text, error;
        if (!host::ReadTextFile(options_.script, text, error, kMaxScriptBytes)) {
            why = "cannot read the input script " + error;
            return StartResult::Failed;
        }
        ParsedScript parsed = ParseInputScript(text, options_.script);
        if (!parsed.error.empty()) {
            why = parsed.error;
            return StartResult::Failed;
        }
        script_.emplace(std::move(parsed.actions));
    }

    // What needs no window is read while the window and its GL context are made: the fonts, the
    // scene's look and the sprites' pictures.
    text_ = std::make_unique<TextRenderer>();
    RenderData look;
    std::string lookError;
    bool lookRead = false;
    // Joined before Start returns, whichever way it does (the future's end waits for it). A browser
    // build without threads reads them in turn.
#ifdef __EMSCRIPTEN__
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    canvas_ = std::make_unique<CanvasRenderer>();
    auto prepared = std::async(kPolicy, [&] {
        lookRead = LoadRenderData(options_.dataDir + "/render.json", look, lookError);
        canvas_->Configure(look.ui, options_.dataDir);
        if (host::Sprites::All().empty()) {
            std::string spriteError;
            if (!host::Sprites::LoadFile(options_.dataDir + "/sprites.json", &spriteError))
                host::Log::Warning("ui: " + spriteError);
        }
        canvas_->DecodeSprites();
        return text_->Init(GK_FONT_DIR);
    });
    platform_ = MakePlatform();
    WindowRequest request;
    request.width = options_.width;
    request.height = options_.height;
    request.fullscreen = options_.fullscreen;
    // Fixed-frame runs (screenshots, scripts) go as fast as they can; the player gets vsync.
    request.vsync = options_.frames == 0;
    switch (platform_->Open(request, why)) {
        case Platform::OpenResult::Ok: break;
        case Platform::OpenResult::NoDisplay: return StartResult::NoDisplay;
        case Platform::OpenResult::Failed: return StartResult::Failed;
    }
    GlProgram::ChooseDialect(platform_->GlEs());

    fences_ = std::make_unique<FrameFences>();
    painter_ = std::make_unique<Painter2D>();
    const bool painted = painter_->Init();
    if (!prepared.get() || !painted) {
        why = "the 2-D renderer or the fonts did not start (see the log above)";
        return StartResult::Failed;
    }
    if (!lookRead) host::Log::Error("render: " + lookError + "; drawing with the built-in look");
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(look)) {
        why = "the 3-D renderer did not start (see the log above)";
        return StartResult::Failed;
    }

    // Fixed-frame runs are for pictures and tests: they need no speaker.
    if (sound_.Load(options_.dataDir + "/sounds.json") && options_.frames == 0) sound_.OpenDevice(platform_->Audio());

    host_ = std::make_unique<host::Host>();
    host_->SetRenderCallback([this] { Render(); });
    if (options_.seed) host::Random::InitState(*options_.seed);
    UpdateLayout();
    if (options_.preview)
        BuildPreviewScene(*host_);
    else if (!LoadGame(why))
        return StartResult::Failed;
    platform_->ServeScenePoints([this] {
        std::string text;
        if (host_) Guard("reading the scene's aim points", [&] { text = ScenePoints(*host_).dump(); });
        return text;
    });
    return StartResult::Ok;
}

bool Frontend::LoadGame(std::string& why) {
    // With noSave, or without a user data folder, save_ stays null and Save does nothing.
    if (!options_.noSave) {
        const std::string folder = platform_->SaveFolder();
        if (folder.empty())
            host::Log::Warning("save: this platform gives no user data folder; progress is not saved");
        else
            save_ = std::make_unique<SaveFile>(folder + SaveFile::kFileName);
    }
    if (!options_.events.empty()) {
        eventsOut_.open(options_.events, std::ios::trunc);
        if (!eventsOut_) {
            why = "cannot write the events file " + options_.events;
            return false;
        }
    }
    // Subscribed before loading, so events raised while the scene is built reach the sound and the
    // events file too.
    events_ = GameEvents::Raised().Subscribe(
        [this](std::string_view event, const host::JsonValue& fields) { OnGameEvent(event, fields); });
    // The callback gets the data set before the scene is complete. profile_ points at the data's
    // own profile meanwhile, so that the saved progress is loaded into what the game starts from.
    const bool loaded = LoadGameplayScene(*host_, options_.dataDir, [&](GameDataSet& data, SceneFiles&) {
        // The saved progress first, then the command line's start, which wins.
        profile_ = &data.PlayerProfile;
        if (save_) {
            std::string message;
            save_->Load(progress_, message);
            if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
        }
        // Levels and waves count from 1 on the command line and from 0 in the profile: level 3 is
        // stored as 2.
        if (options_.level) data.PlayerProfile.Level = *options_.level - 1;
        if (options_.wave) data.PlayerProfile.Wave = *options_.wave - 1;
    });
    // The data set's profile is the right target just during loading; the pointer is dropped
    // before anything else can use it.
    profile_ = nullptr;
    if (!loaded) {
        why = "the game's data is wrong (see the errors above); the game does not start on it";
        return false;
    }
    // From here on the manager's profile is the one that play changes. Without a manager profile_
    // stays null, which turns saving off.
    if (auto* manager = host_->FindObjectOfType<GameManager>(true)) profile_ = &manager->PlayerProfile;
    if (options_.autoplay) autoplayer_ = std::make_unique<AutoPlayer>(*host_);
    return true;
}

void Frontend::OnGameEvent(std::string_view event, const host::JsonValue& fields) {
    sound_.OnGameEvent(event, fields);
    std::ostringstream line;
    // One event per line: the host's time, the name and the fields as JSON. Time is 0 while there
    // is no host.
    line << (host_ ? host_->Time() : 0.0) << ' ' << event << ' ' << fields.dump();
    if (eventsOut_.is_open()) {
        eventsOut_ << line.str() << '\n';
        // Flushing each line brings a write error out at the event that met it, and leaves
        // complete lines behind if the run ends abruptly.
        eventsOut_.flush();
        if (!eventsOut_) {
            // Said once; the game goes on, and the exit code tells the run's caller.
            host::Log::Error("gatekeeper: the events could not be written to " + options_.events +
                             " (the disk may be full); no more are written");
            eventsOut_.close();
            // The first failure keeps its code; a later one does not replace it.
            if (exitCode_ == exit_code::kDone) exitCode_ = exit_code::kWriteFailed;
        }
    }
    platform_->GameEvent(line.str());
    // Progress only moves when a wave is prepared (next, previous), the first-play guide closes or a
    // weapon level is bought;
    // that is when it is worth a write.
    if (event == "wave_prepared" || event == "guide_done" || event == "upgrade_bought") saveDue_ = true;
}

void Frontend::UpdateLayout() {
    const ScreenInfo screen = platform_->Screen();
    drawableW_ = screen.width;
    drawableH_ = screen.height;
    // The platform's safe area, less what --insets asks for to stand in for a phone's notch and bars.
    const float* in = options_.insets;
    // insets_ order is left, top, right, bottom, while y runs upwards. On a 2000 pixel high screen
    // with a full safe area, a top inset of 100 puts the upper edge at 1900. The max calls below
    // stop large insets from giving a negative width or height.
    const float left = screen.safeX + in[0], bottom = screen.safeY + in[3];
    const float right = std::max(left, screen.safeX + screen.safeW - in[2]);
    const float top = std::max(bottom, screen.safeY + screen.safeH - in[1]);
    safeArea_ = {left, bottom, right - left, top - bottom};
    shell_.Layout(safeArea_);
    // The host's cameras and canvas measure the screen in drawable pixels, as the pointer does.
    host::Screen::SetSize(drawableW_, drawableH_);
    // The host wants distances from the screen's edges, not positions: an upper edge at 1900 of
    // 2000 is passed as 100.
    host::Screen::SetSafeInsets(left, static_cast<float>(drawableH_) - top, static_cast<float>(drawableW_) - right,
                                bottom);
    // An unknown density, reported as 0 or less, leaves the host's value as it is.
    if (screen.dpi > 0) host::Screen::SetDpi(screen.dpi);
    host::Screen::SetPlatform(screen.platform);
}

int Frontend::Run() {
    // Restarted here so that the loading time does not count as the first frame's length.
    lastFrame_ = std::chrono::steady_clock::now();
    platform_->RunLoop([this] { return Frame(); });
    // Write failures are entered before faults, and each step replaces just kDone, so a run with
    // both reports the write failure.
    if (!options_.stats.empty() && !counters_.Write(options_.stats) && exitCode_ == exit_code::kDone)
        exitCode_ = exit_code::kWriteFailed;
    if (Faults() > 0 && exitCode_ == exit_code::kDone) exitCode_ = exit_code::kFault;
    return exitCode_;
}

bool Frontend::Frame() {
    const auto start = std::chrono::steady_clock::now();
    counters_.BeginFrame();
    platform_->PollEvents([this](const PlatformEvent& e) { Guard("handling a window event", [&] { HandleEvent(e); }); });
    if (quit_) return false;

    const auto now = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options_.fixedStep > 0)
        real = options_.fixedStep;
    else if (options_.frames > 0)
        real = kFixedFrame;
    frameTimer_.Add(real);

    const uint64_t faultsBefore = Faults();
    if (script_) {
        // Script time is real time of the loop, paused or not, so a script can pause and resume.
        scriptTime_ += real;
        Guard("the input script", [&] { PlayScript(scriptTime_); });
    }
    painter_->ResetDrawCalls();
    // Before the frame, so the game's pointer rays use the angle the picture is drawn with.
    cameraFit_.Apply(*host_, drawableH_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(drawableH_) : 1.0f);
    renderDelta_ = static_cast<float>(std::min(real, PlayControl::maxFrameSeconds));
    const float dt = control_.GameDelta(real);
    if (!control_.Paused() && dt > 0) {
        if (autoplayer_) Guard("the built-in player", [&] { autoplayer_->Step(); });
        host_->RunFrame(dt);  // renders from inside the frame, once the state is complete
        Guard("the frame's sound and controls", [&] {
            FollowSceneMute();
            sound_.Update(*host_);
        });
        if (saveDue_) Guard("saving the progress", [&] { Save(); });
        saveDue_ = false;
    } else {
        Guard("drawing the paused frame", [&] { Render(); });
    }
    ++frame_;
    const bool last = options_.frames > 0 && frame_ >= options_.frames;
    if (last && !options_.screenshot.empty()) pendingShots_.push_back(options_.screenshot);
    // Read back before the swap: the back buffer's content is undefined after it.
    for (const auto& path : pendingShots_)
        if (!SaveScreenshot(path) && exitCode_ == exit_code::kDone) exitCode_ = exit_code::kWriteFailed;
    pendingShots_.clear();
    if (options_.frameStats) {
        // GL calls only queue work; waiting for it makes the figure the frame's whole cost. A pixel read
        // back waits for the drawing on every back-end (a browser's finish returns before its GPU
        // process has drawn), so the desktop and web figures measure the same thing.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        workMs_.push_back(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    counters_.BeginDraw();
    platform_->Present();
    fences_->EndFrame();
    counters_.EndDraw();
    counters_.EndFrame(stats_.drawCalls, scene_->Vertices(), scene_->Triangles());
    FreeHeap::AfterFrame(frame_);
    // The shaders the first frame did not need are built once it is on the screen.
    if (frame_ == 1) Guard("building the remaining shaders", [&] { scene_->BuildRemainingPrograms(); });
    if (Faults() > faultsBefore) {
        // Whatever the fault broke, what the player earned so far is kept.
        if (faultyFrames_++ == 0) Guard("saving the progress after a fault", [&] { Save(); });
        if (faultyFrames_ >= kFaultyFramesToStop) {
            host::Log::Error("gatekeeper: " + std::to_string(kFaultyFramesToStop) +
                             " frames in a row had a fault (see above); the progress is saved and the game stops");
            return false;
        }
    } else {
        faultyFrames_ = 0;
    }
    const bool more = !last && !quit_;
    if (!more && options_.frameStats) PrintFrameStats();
    return more;
}

void Frontend::PrintFrameStats() {
    if (workMs_.empty()) return;
    std::vector<float> sorted = workMs_;
    std::sort(sorted.begin(), sorted.end());
    // Takes the entry at q times the count, held to the last one. Of 10 frames the median is entry
    // 5 and the 95th percentile entry 9, counted from 0.
    const auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
    std::printf("frame-stats: %zu frames at %dx%d, median %.2f ms, p95 %.2f ms\n", sorted.size(), drawableW_, drawableH_,
                at(0.5), at(0.95));
    std::fflush(stdout);
}

void Frontend::LogFault(const char* phase, std::exception_ptr error) noexcept {
    // Building the message can itself throw, and an exception leaving a noexcept function would
    // end the program.
    try {
        host::Log::Error(std::string("gatekeeper: a fault in ") + phase + ": " + host::Host::ExceptionText(error));
    } catch (...) {
        // Out of memory for the very message: nothing more can be said.
    }
}

// Faults caught here and faults caught inside the host add up, so callers compare one number.
uint64_t Frontend::Faults() const { return faults_ + (host_ ? host_->Faults() : 0); }

void Frontend::Save() {
    // The platform is told just when WriteIfChanged reports true; without a save file or a profile
    // nothing is tried.
    if (save_ && profile_ && save_->WriteIfChanged(progress_)) platform_->SaveWritten();
}

void Frontend::PlayScript(double time) {
    for (const ScriptAction& a : script_->Due(time)) {
        using K = ScriptAction::Kind;
        switch (a.kind) {
            case K::Press: PointerDown(a.x, a.y); break;
            case K::Move: PointerMove(a.x, a.y); break;
            // The release happens where the pointer last was, as the press or the latest move left
            // it.
            case K::Release: PointerUp(pointerX_, pointerY_); break;
            case K::FingerDown:
            case K::FingerUp: {
                PlatformEvent e;
                // Scripted fingers go through HandleEvent like real ones, so they get their index
                // from the same touch map.
                e.kind = a.kind == K::FingerDown ? PlatformEvent::Kind::FingerDown : PlatformEvent::Kind::FingerUp;
                e.x = a.x;
                e.y = a.y;
                e.finger = 7;  // any id: the touch map numbers it
                HandleEvent(e);
                break;
            }
            case K::Key:
                if (!HandleKeyName(a.text)) host::Log::Error("script: unknown key '" + a.text + "'");
                break;
            case K::Screenshot:
                // Queued, not taken now: Frame saves it after this frame is drawn, so the picture
                // includes the effects of the script's earlier actions.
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

void Frontend::HandleEvent(const PlatformEvent& e) {
    using K = PlatformEvent::Kind;
    switch (e.kind) {
        case K::Quit: quit_ = true; break;
        case K::Hidden: PauseBySystem(true); break;
        case K::FocusLost: PauseBySystem(false); break;
        case K::Resized: UpdateLayout(); break;
        case K::Key: HandleKey(e.key); break;
        case K::MouseDown: PointerDown(e.x, e.y); break;
        case K::MouseMove: PointerMove(e.x, e.y); break;
        case K::MouseUp: PointerUp(e.x, e.y); break;
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp: {
            // A new finger gets an index and a known one is looked up. A negative answer means the
            // finger is not tracked, and its event is dropped.
            const int32_t index = e.kind == K::FingerDown ? touches_.Down(e.finger) : touches_.Find(e.finger);
            if (index < 0) break;
            // The index was read above, so the finger can be freed before its release is passed
            // on.
            if (e.kind == K::FingerUp) touches_.Up(e.finger);
            // Finger 0 acts as the mouse pointer and can press the overlay's buttons; the others
            // go straight to the host's finger input.
            if (index == 0) {
                if (e.kind == K::FingerDown) PointerDown(e.x, e.y);
                else if (e.kind == K::FingerUp) PointerUp(e.x, e.y);
                else PointerMove(e.x, e.y);
            } else {
                FingerEvent(e.kind, index, e.x, e.y);
            }
            break;
        }
    }
}

void Frontend::HandleKey(AppKey key) {
    switch (key) {
        case AppKey::Escape:
        case AppKey::P: TogglePause(); break;
        case AppKey::F: ToggleSpeed(); break;
        case AppKey::M: ToggleMute(); break;
        case AppKey::F3: debugOverlay_ = !debugOverlay_; break;
        case AppKey::F11: ToggleFullscreen(); break;
    }
}

bool Frontend::HandleKeyName(const std::string& name) {
    static const std::pair<const char*, AppKey> kKeys[] = {{"escape", AppKey::Escape}, {"p", AppKey::P},
                                                           {"f", AppKey::F},           {"m", AppKey::M},
                                                           {"f3", AppKey::F3},         {"f11", AppKey::F11}};
    // The comparison is exact, so names must be in lower case. False lets the script player log
    // the unknown name.
    for (auto& [n, k] : kKeys)
        if (name == n) {
            HandleKey(k);
            return true;
        }
    return false;
}

void Frontend::ToggleFullscreen() {
    platform_->ToggleFullscreen();
    // Measured again at once, so the next frame does not depend on a resize event coming first.
    UpdateLayout();
}

void Frontend::ToggleMute() {
    control_.ToggleMute();
    // control_ holds the setting; the mixer and the scene's button are set from it, so the three
    // agree.
    sound_.SetMuted(control_.Muted());
    if (PlayControls* pc = SceneControls()) pc->SetMuted(control_.Muted());
}

PlayControls* Frontend::SceneControls() {
    if (!host_) return nullptr;
    // The search runs again while the reference is empty, so controls that appear later are found.
    if (PlayControls* pc = sceneControls_.Get()) return pc;
    // A scene without them keeps the front-end's own buttons.
    sceneControls_.Reset(host_->FindObjectOfType<PlayControls>(true));
    return sceneControls_.Get();
}

PlayControls* Frontend::LiveSceneControls() {
    PlayControls* pc = SceneControls();
    // Controls that exist but are hidden do not count, so a pause then goes to the front-end's
    // own.
    return pc && pc->Owner().ActiveInHierarchy() ? pc : nullptr;
}

void Frontend::TogglePause() {
    // A pause the front-end holds (the window lost its focus away from the in-game screen) goes first.
    if (control_.Paused()) control_.Resume();
    else if (PlayControls* pc = LiveSceneControls()) pc->TogglePause();
    else control_.TogglePause();
}

void Frontend::ToggleSpeed() {
    // Unlike pausing, this reaches the scene's controls even while they are hidden.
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
    // The scene's button can change the mute by itself, and this carries the change back. As the
    // two values differ here, one toggle makes them equal.
    if (!pc || pc->Muted() == control_.Muted()) return;
    control_.ToggleMute();
    sound_.SetMuted(control_.Muted());
}

void Frontend::PointerDown(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    // The last argument offers the overlay's own buttons just when the scene has none. A hit
    // captures the whole press, so the host sees neither its moves nor its release.
    switch (shell_.HitTest(x, y, control_.Paused(), SceneControls() == nullptr)) {
        case ShellOverlay::Button::Pause: control_.TogglePause(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Resume: control_.Resume(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Speed: control_.ToggleSpeed(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::Mute: ToggleMute(); pointerCaptured_ = true; return;
        case ShellOverlay::Button::None: break;
    }
    // Remembers that the host got a press, so that PointerUp sends the matching release.
    pointerDown_ = true;
    host::Pointer::FeedDown({x, y});
}

void Frontend::PointerMove(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    // Moves of a press the controls own stay with them; hovering is the host's to know.
    if (!pointerCaptured_) host::Pointer::FeedMove({x, y});
}

void Frontend::FingerEvent(PlatformEvent::Kind kind, int32_t index, float x, float y) {
    if (kind == PlatformEvent::Kind::FingerDown) host::Fingers::FeedDown(index, {x, y});
    else if (kind == PlatformEvent::Kind::FingerUp) host::Fingers::FeedUp(index, {x, y});
    else host::Fingers::FeedMove(index, {x, y});
}

void Frontend::PointerUp(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
    // The end of a captured press clears the capture; without this all later moves would be kept
    // from the host.
    if (pointerCaptured_) {
        pointerCaptured_ = false;
        return;
    }
    // A release whose press the host did not get is dropped, such as one that began outside the
    // window.
    if (!pointerDown_) return;
    pointerDown_ = false;
    host::Pointer::FeedUp({x, y});
}


void Frontend::Render() {
    counters_.BeginDraw();
    // A time step of 0 while paused by control_ holds the scene's time-driven drawing still,
    // though the picture is still redrawn.
    scene_->Draw(*host_, drawableW_, drawableH_, control_.Paused() ? 0.0f : renderDelta_, options_.debugLines);

    // Between Begin and End the order of calls is the order on screen: canvases, then debug lines,
    // then the overlay on top.
    painter_->Begin(drawableW_, drawableH_);
    canvas_->Draw(*host_, *painter_, *text_, drawableW_, drawableH_);
    if (options_.debugLines) DrawScreenDebugLines();
    stats_.frameMs = frameTimer_.AverageMs();
    // An average of 20 ms shows as 50 frames per second; before any time is measured it shows 0.
    stats_.fps = stats_.frameMs > 0 ? static_cast<float>(1000.0 / stats_.frameMs) : 0.0f;
    if (debugOverlay_) stats_.liveObjects = host_->LiveObjectCount();  // a walk over every object: only when shown
    stats_.width = drawableW_;
    stats_.height = drawableH_;
    shell_.Draw(*painter_, *text_, control_, debugOverlay_, stats_, SceneControls() == nullptr);
    painter_->End();
    // The overlay shows the previous frame's count: this one is still being drawn.
    stats_.drawCalls = painter_->DrawCalls() + scene_->DrawCalls();
    counters_.EndDraw();
}

void Frontend::DrawScreenDebugLines() {
    const host::DebugLines* layer = host_->FindSystem<host::DebugLines>();
    if (!layer) return;
    for (const host::DebugLine& l : layer->ScreenLines()) {
        const host::Vec2 from(l.from), to(l.to);
        const float length = glm::length(to - from);
        // A line without length has no direction, and the division below would be by zero.
        if (length <= 0.0f) continue;
        const host::Vec2 dir = (to - from) / length;
        // Half the width to either side, at right angles to the line. From (0, 0) to (10, 0) with
        // width 2, side is (0, 1) and the corners run (0, -1), (10, -1), (10, 1), (0, 1).
        const host::Vec2 side = host::Vec2(-dir.y, dir.x) * (l.width * 0.5f);
        const host::Vec2 corners[4] = {from - side, to - side, to + side, from + side};
        painter_->Quad(corners, painter_->WhiteTexture(), {0, 0, 1, 1}, l.color, {length, l.width});
    }
}

bool Frontend::WriteLayout(const std::string& path) {
    const host::Rect safe = host::Screen::SafeArea();
    // Sizes are in drawable pixels, as in the canvas description. Without the renderers the
    // element list is empty, and the file is still valid JSON.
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
    // Four bytes per pixel; the cast comes first so that the product is not worked out in 32 bits.
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    std::vector<uint8_t> rows(img.pixels.size());
    // Packs rows without padding, which the stride below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; PNG rows go top first. The picture is opaque whatever alpha GL kept.
    const size_t stride = static_cast<size_t>(img.width) * 4;
    // With a height of 1080, row 0 of the picture comes from row 1079 of the read-back.
    for (int32_t y = 0; y < img.height; ++y)
        std::copy_n(&rows[static_cast<size_t>(img.height - 1 - y) * stride], stride, &img.pixels[y * stride]);
    // Alpha is each pixel's fourth byte: 3, 7, 11 and so on.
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
