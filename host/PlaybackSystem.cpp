#include "host/PlaybackSystem.h"

#include "host/Animator.h"
#include "host/Host.h"
#include "host/ParticleSystem.h"
#include "host/SoundSource.h"

namespace host {

template <class T>
void PlaybackSystem::AddTo(std::vector<T*>& list, T& item) {
    if (item.slot_ != SIZE_MAX) return;
    item.slot_ = list.size();
    list.push_back(&item);
}
template <class T>
void PlaybackSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    const size_t i = item.slot_;
    // An unregistered item's SIZE_MAX fails the range check, so removing twice does nothing.
    if (i >= list.size() || list[i] != &item) return;
    list[i] = list.back();
    list[i]->slot_ = i;
    list.pop_back();
    // Must come last: when item was itself at the back, the slot_ write above has just stored its
    // old index again.
    item.slot_ = SIZE_MAX;
}

void PlaybackSystem::Add(ParticleSystem& p) {
    if (p.slot_ != SIZE_MAX) return;
    AddTo(particles_, p);
    particleAwake_.push_back(1);
}
void PlaybackSystem::Remove(ParticleSystem& p) {
    const size_t i = p.slot_;
    if (i >= particles_.size() || particles_[i] != &p) return;
    particleAwake_[i] = particleAwake_.back();
    particleAwake_.pop_back();
    RemoveFrom(particles_, p);
}
void PlaybackSystem::Wake(ParticleSystem& p) {
    if (p.slot_ < particles_.size() && particles_[p.slot_] == &p) particleAwake_[p.slot_] = 1;
}
void PlaybackSystem::Add(SoundSource& s) { AddTo(sounds_, s); }
void PlaybackSystem::Remove(SoundSource& s) { RemoveFrom(sounds_, s); }
void PlaybackSystem::Add(Animator& a) { AddTo(animators_, a); }
void PlaybackSystem::Remove(Animator& a) { RemoveFrom(animators_, a); }

void PlaybackSystem::AfterRoutines(float dt) {
    // Nothing here calls game code, so the lists cannot change while they are walked.
    // A system with no particles that is not emitting and no longer playing has nothing to simulate
    // until it plays again (Wake).
    for (size_t i = 0; i < particles_.size(); ++i) {
        if (!particleAwake_[i]) continue;
        ParticleSystem* p = particles_[i];
        p->Simulate(dt);
        particleAwake_[i] = p->playing_ || p->AliveSelf();
    }
    const float unscaled = host_.UnscaledDeltaTime();
    for (SoundSource* s : sounds_) s->Advance(unscaled);
    constexpr size_t kAhead = 8;  // the controllers lie far apart: their lines are asked for early
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (i + kAhead < animators_.size()) __builtin_prefetch(animators_[i + kAhead]);
        animators_[i]->Advance(dt);
    }
}

}  // namespace host
