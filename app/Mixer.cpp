/*
 * Keeps named clips and a list of voices that read them. Play turns a clip into a voice, Mix
 * advances the voices and drops the one-shots that have ended, and Stop removes voices by key. A
 * voice shares ownership of its samples, so replacing a clip under the same name leaves a sound
 * already playing intact.
 */
#include "app/Mixer.h"

#include <algorithm>
#include <cmath>

void Mixer::AddClip(const std::string& name, std::vector<float> samples) {
    clips_[name] = {std::make_shared<const std::vector<float>>(std::move(samples)), {}};
}

void Mixer::AddClip(const std::string& name, std::function<std::vector<float>()> make) {
    clips_[name] = {nullptr, std::move(make)};
}

const std::shared_ptr<const std::vector<float>>* Mixer::Made(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    Clip& c = it->second;
    // A null pointer means not made yet, while a clip that came out empty still gets a vector.
    // That keeps make from running twice and lets repeated PrepareNext calls come to an end.
    if (!c.samples) {
        c.samples = std::make_shared<const std::vector<float>>(c.make ? c.make() : std::vector<float>());
        c.make = nullptr;
    }
    return &c.samples;
}

bool Mixer::Prepare(const std::string& name) { return Made(name) != nullptr; }

bool Mixer::PrepareNext() {
    for (auto& [name, clip] : clips_)
        if (!clip.samples) return Prepare(name);
    return false;
}

size_t Mixer::ClipLength(const std::string& name) {
    const auto* clip = Made(name);
    return clip ? (*clip)->size() : 0;
}

bool Mixer::Play(const std::string& name, float volume, bool loop, uint64_t key) {
    const auto* clip = Made(name);
    // An empty clip must never become a voice: a looping one would rewind in Mix and read past its
    // end.
    if (!clip || (*clip)->empty()) return false;
    // Stopping first keeps a key to one voice and frees its slot before the limit is checked, so a
    // restart does not push out another sound.
    if (key) Stop(key);
    if (static_cast<int32_t>(voices_.size()) >= maxVoices_) {
        auto victim = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            // Loops (the flame) outlive one-shots; among equals the oldest goes.
            if (a.loop != b.loop) return !a.loop;
            return a.started < b.started;
        });
        voices_.erase(victim);
    }
    voices_.push_back({*clip, 0, volume, loop, key, ++counter_});
    return true;
}

void Mixer::Stop(uint64_t key) {
    if (!key) return;
    std::erase_if(voices_, [key](const Voice& v) { return v.key == key; });
}

bool Mixer::IsPlaying(uint64_t key) const {
    return key && std::any_of(voices_.begin(), voices_.end(), [key](const Voice& v) { return v.key == key; });
}

void Mixer::Mix(float* out, int32_t frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& v : voices_) {
        const auto& s = *v.clip;
        // Muting only zeroes the gain, so the positions below still advance.
        const float gain = muted_ ? 0.0f : v.volume * master_;
        for (int32_t i = 0; i < frames; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            const float x = s[v.position++] * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->size(); });
    // A soft knee instead of a hard clip when many voices pile up.
    for (int32_t i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}
