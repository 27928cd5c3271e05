#pragma once
// The window front-end: the frame loop that drives the host with real elapsed time, the input feed,
// and the front-end's own controls (pause, 2x speed, mute, F3 debug overlay, F11 fullscreen). The
// window, its events, the sound output and the save folder come from the platform back-end.
#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/CameraFit.h"
#include "app/CanvasRenderer.h"
#include "app/FrameCounters.h"
#include "app/FrameFences.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Painter2D.h"
#include "app/SceneRenderer.h"
#include "game/runner/AutoPlayer.h"
#include "app/PlayControl.h"
#include "app/ProfileProgress.h"
#include "app/SaveFile.h"
#include "app/ShellOverlay.h"
#include "app/platform/Platform.h"
#include "app/SoundPlayer.h"
#include "app/TextRenderer.h"
#include "app/TouchMap.h"
#include "game/flow/GameEvents.h"
#include "host/Host.h"
#include "host/Object.h"

class PlayControls;

class Frontend {
public:
    explicit Frontend(AppOptions options);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    enum class StartResult { Ok, NoDisplay, Failed };
    // Opens the window and the GL context; why says what went wrong otherwise.
    StartResult Start(std::string& why);
    // Runs until the window closes, the frame count is reached or the script quits; the exit code
    // (game/runner/ExitCodes.h): 4 when a screenshot or the events could not be written, 5 when a
    // fault was caught in play (logged with its phase or object; the game went on).
    // In a browser the page runs the frames, and this returns at once (the game lives on).
    int Run();

private:
    // One pass of the frame loop; false once the run is over.
    bool Frame();
    // Runs one phase of the front-end's frame; a fault in it is logged with the phase and counted,
    // and the game goes on.
    template <class F>
    void Guard(const char* phase, F&& fn) noexcept {
        try {
            fn();
        } catch (...) {
            ++faults_;
            LogFault(phase, std::current_exception());
        }
    }
    static void LogFault(const char* phase, std::exception_ptr error) noexcept;
    // The front-end's faults and the host's.
    uint64_t Faults() const;
    void Save();
    void HandleEvent(const PlatformEvent& e);
    // The screen-space lines of the host's debug line layer, over the scene.
    void DrawScreenDebugLines();
    void HandleKey(AppKey key);
    bool HandleKeyName(const std::string& name);
    // The primary pointer (mouse, the first finger, scripts): the front-end's controls first, then the host.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    // Further fingers go to the host's touch input only.
    void FingerEvent(PlatformEvent::Kind kind, int32_t index, float x, float y);
    void PlayScript(double time);
    void UpdateLayout();
    void Render();
    bool SaveScreenshot(const std::string& path);
    // The canvases' layout as drawn, as JSON (the script's "layout" action).
    bool WriteLayout(const std::string& path);
    void ToggleFullscreen();
    void ToggleMute();
    void TogglePause();
    void ToggleSpeed();
    void PauseBySystem(bool background);
    // The scene's own pause, speed and mute buttons (the in-game screen's), when it has them.
    PlayControls* SceneControls();
    // The scene's controls while their screen is up: keys and system pauses go to them.
    PlayControls* LiveSceneControls();
    // A tap on the scene's mute button changes the sound as the M key does.
    void FollowSceneMute();
    // Loads the gameplay scene with the saved progress (or the command line's level and wave).
    bool LoadGame(std::string& why);
    void OnGameEvent(std::string_view event, const host::JsonValue& fields);

    AppOptions options_;
    std::unique_ptr<Platform> platform_;
    bool quit_ = false;
    int exitCode_ = 0;
    uint64_t faults_ = 0;
    int faultyFrames_ = 0;  // frames in a row with a fault

    std::unique_ptr<host::Host> host_;
    std::unique_ptr<AutoPlayer> autoplayer_;  // with --autoplay
    std::unique_ptr<Painter2D> painter_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<CanvasRenderer> canvas_;
    float renderDelta_ = 0;
    SoundPlayer sound_;
    ShellOverlay shell_;
    CameraFit cameraFit_;
    PlayControl control_;
    host::Ref<PlayControls> sceneControls_;
    FrameTimer frameTimer_;
    FrameStats stats_;
    FrameCounters counters_;
    std::unique_ptr<FrameFences> fences_;
    bool debugOverlay_ = false;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<SaveFile> save_;
    PlayerProfile* profile_ = nullptr;
    ProfileProgress progress_{[this] { return profile_; }};
    bool saveDue_ = false;
    std::optional<GameEvents::Handler::Token> events_;
    std::vector<std::string> pendingShots_;
    std::ofstream eventsOut_;
    std::chrono::steady_clock::time_point lastFrame_{};
    double scriptTime_ = 0;
    int64_t frame_ = 0;
    std::vector<float> workMs_;  // with --frame-stats
    void PrintFrameStats();

    int32_t drawableW_ = 0, drawableH_ = 0;
    PixelRect safeArea_{};
    // A press that began on the front-end's controls belongs to them until it is released.
    bool pointerCaptured_ = false;
    bool pointerDown_ = false;
    TouchMap touches_;
    float pointerX_ = 0, pointerY_ = 0;
};
