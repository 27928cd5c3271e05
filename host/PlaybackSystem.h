#pragma once
// Advances everything that plays over time on its own: particle systems, sound sources and animation
// controllers. Each registers while it is live in the scene; the host calls AfterRoutines once a frame,
// after the routines, with the frame's scaled delta (sounds use the unscaled one: audio is not slowed
// down by the game's time scale).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/System.h"

namespace host {

class ParticleSystem;
class SoundSource;
class Animator;

class PlaybackSystem final : public System {
public:
    explicit PlaybackSystem(Host& host) : System(host) {}

    void AfterRoutines(float dt) override;

    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    // A particle system that plays is simulated again; one that has nothing left is passed over,
    // so a wave's idle death bursts cost nothing a frame.
    void Wake(ParticleSystem& p);
    void Add(SoundSource& s);
    void Remove(SoundSource& s);
    void Add(Animator& a);
    void Remove(Animator& a);

    size_t ParticleSystemCount() const { return particles_.size(); }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
    const std::vector<SoundSource*>& SoundSources() const { return sounds_; }
    const std::vector<Animator*>& Animators() const { return animators_; }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    std::vector<ParticleSystem*> particles_;
    std::vector<uint8_t> particleAwake_;  // beside particles_: simulated this frame
    std::vector<SoundSource*> sounds_;
    std::vector<Animator*> animators_;
};

}  // namespace host
