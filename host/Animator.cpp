/*
 * Holds an animator's state between frames: triggers restart the clock, parameters sit in a small
 * list searched by hash, and enabling or disabling in the scene adds the animator to the
 * PlaybackSystem or removes it. The hash-to-name table is shared by all animators and guarded by
 * one lock.
 */
#include "host/Animator.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "host/Host.h"
#include "host/PlaybackSystem.h"
#include "host/SceneObject.h"

namespace host {

namespace {
// The value's bits: writing the same value again (a NaN included) is no change; 0 and -0 differ.
// memcpy rather than std::bit_cast, which the web build's C++ library lacks.
uint32_t Bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
std::unordered_map<int32_t, std::string>& Names() {
    static std::unordered_map<int32_t, std::string> names;
    return names;
}
std::mutex& NamesLock() {
    static std::mutex m;
    return m;
}
}  // namespace

// parameterChanges_ and slot_ are not copied: the copy starts at 0 and SIZE_MAX, so its change
// count says nothing about the source's.
Animator::Animator(const Animator& other)
    : Component(other),
      stateTime_(other.stateTime_),
      lastTrigger_(other.lastTrigger_),
      triggerCount_(other.triggerCount_),
      speed(other.speed),
      controller(other.controller),
      params_(other.params_) {}

int32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Unsigned bytes keep the hash of non-ASCII names the same whether or not plain char is
    // signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    const auto hash = static_cast<int32_t>(h);
    std::lock_guard lock(NamesLock());
    // If two names collide, the first one stays.
    Names().try_emplace(hash, name);
    return hash;
}

std::string Animator::NameOf(int32_t hash) {
    std::lock_guard lock(NamesLock());
    auto it = Names().find(hash);
    return it != Names().end() ? it->second : std::to_string(hash);
}

Animator::Parameter* Animator::Find(int32_t hash) {
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}
const Animator::Parameter* Animator::Find(int32_t hash) const {
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::SetTrigger(int32_t hash) {
    lastTrigger_ = hash;
    // Firing the same trigger again leaves lastTrigger_ as it was; the count still moves.
    ++triggerCount_;
    stateTime_ = 0;
}

void Animator::ResetTrigger(int32_t hash) {
    // Clears only the latest trigger; the count and the clock stay.
    if (lastTrigger_ == hash) lastTrigger_ = 0;
}

void Animator::SetBool(int32_t hash, bool value) { SetFloat(hash, value ? 1.0f : 0.0f); }
bool Animator::GetBool(int32_t hash) const { return GetFloat(hash) != 0.0f; }

void Animator::SetFloat(int32_t hash, float value) {
    if (Parameter* p = Find(hash)) {
        if (Bits(p->value) == Bits(value)) return;
        p->value = value;
    } else {
        // A first write counts as a change even when it is 0, which GetFloat already returned.
        params_.push_back({hash, value});
    }
    ++parameterChanges_;
}

float Animator::GetFloat(int32_t hash) const {
    const Parameter* p = Find(hash);
    return p ? p->value : 0.0f;
}

void Animator::Advance(float dt) {
    // With speed 2, a dt of 0.5 adds 1 second.
    if (dt > 0) stateTime_ += dt * speed;
}

void Animator::OnSceneEnable() { Owner().GetHost().GetSystem<PlaybackSystem>().Add(*this); }

void Animator::OnSceneDisable() {
    if (auto* s = Owner().GetHost().FindSystem<PlaybackSystem>()) s->Remove(*this);
}

}  // namespace host
