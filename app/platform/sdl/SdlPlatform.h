#pragma once
// The desktop back-end: an SDL2 window with an OpenGL 3.3 core context, SDL's events and audio device,
// and SDL's per-user data folder for the save file.
#include <SDL.h>

#include "app/platform/Platform.h"

class SdlAudio final : public AudioOut {
public:
    ~SdlAudio() override;
    bool Open(int32_t sampleRate, Fill fill, void* user, std::string& why) override;
    void Lock() override;
    void Unlock() override;

private:
    static void Callback(void* self, Uint8* stream, int len);
    SDL_AudioDeviceID device_ = 0;
    Fill fill_ = nullptr;
    void* user_ = nullptr;
};

class SdlPlatform final : public Platform {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;

    OpenResult Open(const WindowRequest& request, std::string& why) override;
    bool GlEs() const override { return false; }
    ScreenInfo Screen() const override;
    void PollEvents(const std::function<void(const PlatformEvent&)>& sink) override;
    void Present() override;
    void ToggleFullscreen() override;
    AudioOut& Audio() override { return audio_; }
    std::string SaveFolder() override;
    void RunLoop(std::function<bool()> frame) override;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool started_ = false;
    SdlAudio audio_;  // declared after started_, so it closes before SDL quits
};
