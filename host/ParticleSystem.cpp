/*
 * Emits particles, moves them and retires them, driven by two flags: emitting_ while a cycle runs,
 * and playing_ until the last particle has also died. The public calls fan out through ForEach to
 * the per-system methods. Play starts a cycle with a burst; Simulate then ages particles, adds new
 * ones at the emission rate and drops playing_ once nothing is left. Entering the scene registers
 * the system with PlaybackSystem, and leaving it unregisters and resets it.
 */
#include "host/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "host/Host.h"
#include "host/PlaybackSystem.h"
#include "host/SceneObject.h"

namespace host {

// Copies the designer values only, so a copy starts idle, without particles, and seeds its own
// random stream. A new designer field must be added to this list by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      looping(other.looping),
      emissionRate(other.emissionRate),
      burstCount(other.burstCount),
      particleLifetime(other.particleLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      color(other.color),
      maxParticles(other.maxParticles),
      playOnWake(other.playOnWake) {}

namespace {
template <class F>
void ForEach(const ParticleSystem& self, bool withChildren, F&& fn) {
    if (!withChildren || !self.Attached()) {
        fn(const_cast<ParticleSystem&>(self));
        return;
    }
    std::vector<ParticleSystem*> all;
    self.Owner().GetAllInChildren(all, true);
    // The system asked comes first even if its object carries several.
    fn(const_cast<ParticleSystem&>(self));
    for (ParticleSystem* p : all)
        if (p != &self) fn(*p);
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) { p.StopSelf(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(*this, withChildren, [](ParticleSystem& p) {
        p.ClearSelf();
        // A system still emitting stays playing, since it will make more particles.
        if (!p.emitting_) p.playing_ = false;
    });
}
bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = false;
    ForEach(*this, withChildren, [&](ParticleSystem& p) { alive = alive || p.AliveSelf(); });
    return alive;
}

void ParticleSystem::PlaySelf() {
    // After Stop this no longer holds, so Play begins a new cycle while the old particles live on
    // and still count towards maxParticles.
    if (emitting_) return;  // already running its cycle
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
    if (Attached())
        if (auto* s = Owner().GetHost().FindSystem<PlaybackSystem>()) s->Wake(*this);
}

float ParticleSystem::NextUnit() {
    // splitmix64: each system has its own stream so effects never disturb the game's shared generator.
    if (rng_ == 0) rng_ = 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(InstanceId() + 1);
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int32_t count) {
    if (count <= 0 || !(particleLifetime > 0)) return;
    const Vec3 origin = Attached() ? GetTransform().Position() : Vec3(0.0f);
    const int32_t room = std::max<int32_t>(0, maxParticles - static_cast<int32_t>(particles_.size()));
    // Particles beyond the room are dropped, not postponed: with 995 of 1000 out, a burst of 20
    // adds 5.
    count = std::min(count, room);
    for (int32_t i = 0; i < count; ++i) {
        // A uniform direction on the sphere.
        const float z = 2.0f * NextUnit() - 1.0f;
        const float a = 6.2831853f * NextUnit();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Particle p;
        p.position = origin;
        p.velocity = Vec3(r * std::cos(a), r * std::sin(a), z) * startSpeed;
        p.lifetime = particleLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    // Ageing comes before emission, so particles made in this step start at age 0 and first move
    // in the next.
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emission through the cycle(s) this step covers; a long step of a looping system restarts the
    // cycle at most a few times rather than spinning.
    float left = dt;
    for (int cycles = 0; emitting_ && left > 0 && cycles < 16; ++cycles) {
        const float inCycle = duration > 0 ? std::min(left, duration - time_) : 0.0f;
        if (inCycle > 0) {
            // The fraction carries over: at 10 per second and steps of 0.016 s each adds 0.16, so
            // the seventh reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += emissionRate * inCycle;
            const float whole = std::floor(emitCarry_);
            emitCarry_ -= whole;
            Emit(static_cast<int32_t>(whole));
            time_ += inCycle;
            left -= inCycle;
        }
        if (time_ + 1e-6f < duration) break;
        if (looping && duration > 0) {
            time_ = 0;
            Emit(burstCount);
        } else {
            // A duration of zero ends here on the first step, even when looping.
            emitting_ = false;
        }
    }
    if (!AliveSelf()) playing_ = false;
}

void ParticleSystem::OnSceneEnable() {
    Owner().GetHost().GetSystem<PlaybackSystem>().Add(*this);
    if (playOnWake) PlaySelf();
}

void ParticleSystem::OnSceneDisable() {
    if (auto* s = Owner().GetHost().FindSystem<PlaybackSystem>()) s->Remove(*this);
    particles_.clear();
    // PlaySelf returns early while emitting_ is set, so without this reset playOnWake could not
    // start a new cycle.
    emitting_ = playing_ = false;
    time_ = 0;
}

}  // namespace host
