#pragma once
// Mixes the playing sound effects into the audio device's buffer. Clips are synthesised once, on
// their first use, and shared; a voice is one playing copy of a clip. When every voice is busy the oldest one-shot voice
// makes room, so a burst of minigun hits never silences the sting at the end of the wave.
//
// Not thread-safe on its own: the device wrapper locks the audio thread around every call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Mixer {
public:
    // At least one voice: a mixer with none would have nowhere to put the first sound.
    explicit Mixer(int32_t maxVoices = 24) : maxVoices_(maxVoices < 1 ? 1 : maxVoices) {}

    void AddClip(const std::string& name, std::vector<float> samples);
    // A clip made by make on its first use (Prepare, Play or ClipLength), not before.
    void AddClip(const std::string& name, std::function<std::vector<float>()> make);
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    size_t ClipLength(const std::string& name);
    // Makes the clip now if it is still to be made (the audio thread never reads the clips, only
    // the voices, so this needs no lock); false for an unknown name.
    bool Prepare(const std::string& name);
    // Makes one clip still to be made; false when none is left.
    bool PrepareNext();

    // key identifies a voice to stop later (0: not needed). Returns false for an unknown clip.
    bool Play(const std::string& name, float volume = 1.0f, bool loop = false, uint64_t key = 0);
    void Stop(uint64_t key);
    bool IsPlaying(uint64_t key) const;
    size_t ActiveVoices() const { return voices_.size(); }

    void SetMuted(bool muted) { muted_ = muted; }
    bool Muted() const { return muted_; }
    void SetMasterVolume(float v) { master_ = v; }

    // Adds nothing, it overwrites: interleaved stereo float frames. Voices keep running while muted,
    // so unmuting mid-sound picks up where the sound would be.
    void Mix(float* out, int32_t frames);

private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> clip;
        size_t position = 0;
        float volume = 1;
        bool loop = false;
        uint64_t key = 0;
        uint64_t started = 0;
    };
    struct Clip {
        std::shared_ptr<const std::vector<float>> samples;  // empty until made
        std::function<std::vector<float>()> make;
    };
    const std::shared_ptr<const std::vector<float>>* Made(const std::string& name);
    std::map<std::string, Clip> clips_;
    std::vector<Voice> voices_;
    int32_t maxVoices_;
    uint64_t counter_ = 0;
    bool muted_ = false;
    float master_ = 0.8f;
};
