/*
 * Keeps playback time for one source: Play restarts the clock, Advance moves it on, and scene
 * enable and disable join and leave PlaybackSystem.
 */
#include "host/SoundSource.h"

#include "host/Host.h"
#include "host/PlaybackSystem.h"
#include "host/SceneObject.h"

namespace host {

// Playback state and slot_ stay at their defaults, so a copy starts silent.
SoundSource::SoundSource(const SoundSource& other)
    : Component(other),
      clip(other.clip),
      clipDuration(other.clipDuration),
      loop(other.loop),
      playOnWake(other.playOnWake),
      volume(other.volume) {}

void SoundSource::Play() {
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void SoundSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void SoundSource::Advance(float dt) {
    if (!playing_ || !(dt > 0)) return;
    time_ += dt;
    if (time_ < clipDuration) return;
    // A 1 s loop reaching 2.3 s carries on at 0.3 s; a zero-length one stops instead.
    if (loop && clipDuration > 0) {
        while (time_ >= clipDuration) time_ -= clipDuration;
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void SoundSource::OnSceneEnable() {
    Owner().GetHost().GetSystem<PlaybackSystem>().Add(*this);
    if (playOnWake) Play();
}

void SoundSource::OnSceneDisable() {
    if (auto* s = Owner().GetHost().FindSystem<PlaybackSystem>()) s->Remove(*this);
    playing_ = false;
    time_ = 0;
}

}  // namespace host
