#pragma once
// A particle emitter. Designer values say how long it emits, how many particles it makes and how long
// each one lives; the host simulates the particles' ages and positions (world space, no forces) so
// that "alive" means something and the front-end has positions to draw.
//
// Play, Stop, Clear and IsAlive act on this system and, with withChildren, on every particle system
// of the object's descendants (inactive ones included, so a pooled effect can be reset while it is
// switched off). Stop ends the emission; the particles already out live out their lifetime, so the
// system stays alive until the last one has died. Clear removes the particles and leaves the emission
// as it was.
//
// A system only simulates while it is live in the scene. Switching it off (its object deactivated or
// the component disabled) stops it and drops its particles, so a pooled effect never comes back with
// stale particles; with playOnWake it plays again each time it comes alive.
#include <cstdint>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {

class ParticleSystem final : public Component {
    HOST_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0;
        float lifetime = 1;
    };

    // Designer values.
    float duration = 1.0f;        // seconds of emission per cycle
    bool looping = false;         // start a new cycle when one ends, until stopped
    float emissionRate = 10.0f;   // particles per second while emitting
    int32_t burstCount = 0;       // particles emitted at once at the start of each cycle
    float particleLifetime = 1.0f;
    float startSpeed = 1.0f;      // units per second, in a random direction
    float startSize = 1.0f;
    Color color{};
    int32_t maxParticles = 1000;
    bool playOnWake = true;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Seconds since the current cycle began.
    float Time() const { return time_; }
    size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Advances the simulation by dt seconds (the host calls this once a frame for live systems).
    void Simulate(float dt);

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class PlaybackSystem;
    void PlaySelf();
    void StopSelf() { emitting_ = false; }
    void ClearSelf() { particles_.clear(); }
    bool AliveSelf() const { return emitting_ || !particles_.empty(); }
    void Emit(int32_t count);
    float NextUnit();

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;   // between Play and the moment it is no longer alive
    bool emitting_ = false;
    uint64_t rng_ = 0;
    size_t slot_ = SIZE_MAX;
};

}  // namespace host
