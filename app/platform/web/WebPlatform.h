#pragma once
// The browser back-end: a WebGL 2 context on the page's canvas, the page's pointer, touch, keyboard,
// resize, visibility and focus events, Web Audio fed from the mixer, and a save folder kept in the
// browser's IndexedDB. The page (web/index.html) owns the canvas's layout; this keeps the drawable
// at the canvas's CSS size times the device pixel ratio.
#include <emscripten/html5.h>

#include <vector>

#include "app/platform/Platform.h"

class WebAudio final : public AudioOut {
public:
    bool Open(int32_t sampleRate, Fill fill, void* user, std::string& why) override;
    // One thread runs the page and the audio callback: nothing to hold.
    void Lock() override {}
    void Unlock() override {}
};

class WebPlatform final : public Platform {
public:
    WebPlatform() = default;
    ~WebPlatform() override;

    OpenResult Open(const WindowRequest& request, std::string& why) override;
    bool GlEs() const override { return true; }
    ScreenInfo Screen() const override;
    void PollEvents(const std::function<void(const PlatformEvent&)>& sink) override;
    void Present() override;
    void ToggleFullscreen() override;
    AudioOut& Audio() override { return audio_; }
    std::string SaveFolder() override;
    void SaveWritten() override;
    void RunLoop(std::function<bool()> frame) override;
    void GameEvent(const std::string& line) override;

    // Called from the page's event callbacks.
    void Push(const PlatformEvent& e) { queue_.push_back(e); }
    void FitCanvas();
    // CSS pixels of the canvas to drawable pixels, y up.
    void ToDrawable(double cssX, double cssY, float& x, float& y) const;

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
    std::vector<PlatformEvent> queue_;
    std::function<bool()> frame_;
    int32_t width_ = 0, height_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    float ratio_ = 1;
    bool presented_ = false;
    WebAudio audio_;
};
