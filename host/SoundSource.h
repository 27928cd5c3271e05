#pragma once
// A sound source: plays a named clip of known length. The host only keeps time; the front-end
// synthesises or plays the sound from the clip name and reacts to PlayCount changing.
// Playing ends once the clip's duration has passed, unless the source loops. Switching the source
// off stops it; with playOnWake it starts again each time it comes alive.
#include <cstdint>
#include <string>

#include "host/Component.h"

namespace host {

class SoundSource final : public Component {
    HOST_COMPONENT(SoundSource)
public:
    std::string clip;
    float clipDuration = 1.0f;  // seconds
    bool loop = false;
    bool playOnWake = false;
    float volume = 1.0f;

    SoundSource() = default;
    SoundSource(const SoundSource& other);

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float Time() const { return time_; }
    // Increases at every Play, so the front-end can tell a restart from a sound still playing.
    uint64_t PlayCount() const { return playCount_; }

    void Advance(float dt);

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class PlaybackSystem;
    float time_ = 0;
    bool playing_ = false;
    uint64_t playCount_ = 0;
    size_t slot_ = SIZE_MAX;
};

}  // namespace host
