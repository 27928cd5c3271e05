#include "app/SoundPlayer.h"

#include <algorithm>

#include "app/SoundSynth.h"
#include "host/Host.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/PlaybackSystem.h"
#include "host/SoundSource.h"

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Load(const std::string& path) {
    std::string error;
    auto j = host::Json::ReadFile(path, &error);
    if (!j || !j->is_object() || !(*j)["sounds"].is_object()) {
        host::Log::Error("sound: " + (error.empty() ? path + ": needs a 'sounds' object" : error));
        return false;
    }
    sampleRate_ = j->value("sample_rate", 44100);
    mixer_ = Mixer(j->value("max_voices", 24));
    mixer_.SetMasterVolume(j->value("master_volume", 0.8f));
    uint32_t seed = 1;
    for (auto& [name, recipeJson] : (*j)["sounds"].items()) {
        SoundRecipe recipe;
        if (!ParseSoundRecipe(recipeJson, recipe, error)) {
            host::Log::Error("sound: " + path + ": sounds." + name + "." + error);
            continue;
        }
        mixer_.AddClip(name, Synthesize(recipe, sampleRate_, seed++));
        loops_[name] = recipe.loop;
    }
    if (j->contains("clips") && (*j)["clips"].is_object())
        for (auto& [clip, sound] : (*j)["clips"].items())
            if (sound.is_string()) clips_[clip] = sound.get<std::string>();
    if (j->contains("events") && (*j)["events"].is_object())
        for (auto& [key, sound] : (*j)["events"].items())
            if (sound.is_string()) events_[key] = sound.get<std::string>();
    return true;
}

bool SoundPlayer::OnGameEvent(std::string_view event, const host::JsonValue& fields) {
    if (events_.empty()) return false;
    std::string key;
    if (fields.is_object()) {
        for (auto& [name, value] : fields.items()) {
            std::string v = value.is_string() ? value.get<std::string>()
                            : value.is_boolean() ? (value.get<bool>() ? "true" : "false")
                                                 : std::string();
            if (v.empty()) continue;
            key.assign(event).append(".").append(v);
            if (auto it = events_.find(key); it != events_.end()) return Play(it->second);
        }
    }
    if (auto it = events_.find(event); it != events_.end()) return Play(it->second);
    return false;
}

void SoundPlayer::Fill(void* self, float* stereo, int32_t frames) {
    static_cast<SoundPlayer*>(self)->mixer_.Mix(stereo, frames);
}

bool SoundPlayer::OpenDevice(AudioOut& out) {
    std::string why;
    if (!out.Open(sampleRate_, &SoundPlayer::Fill, this, why)) {
        host::Log::Warning("sound: " + why + "; playing silently");
        return false;
    }
    device_ = &out;
    return true;
}

std::string SoundPlayer::SoundFor(const std::string& clip) const {
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    return mixer_.HasClip(clip) ? clip : std::string();
}

bool SoundPlayer::Play(const std::string& nameOrClip, float volume) {
    const std::string name = SoundFor(nameOrClip);
    if (name.empty()) return false;
    Lock lock(device_);
    ++plays_;
    return mixer_.Play(name, volume);
}

void SoundPlayer::SetMuted(bool muted) {
    Lock lock(device_);
    mixer_.SetMuted(muted);
}

void SoundPlayer::Update(host::Host& host) {
    auto* playback = host.FindSystem<host::PlaybackSystem>();
    std::unordered_map<int32_t, uint64_t> now;
    Lock lock(device_);
    if (playback) {
        for (host::SoundSource* s : playback->SoundSources()) {
            const int32_t id = s->InstanceId();
            const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(id)) + 1;
            const uint64_t count = s->PlayCount();
            now[id] = count;
            auto it = seen_.find(id);
            const bool started = it == seen_.end() ? (s->IsPlaying() && s->Time() < 0.05f) : count > it->second;
            const std::string name = SoundFor(s->clip);
            if (name.empty()) continue;
            const bool loop = s->loop || loops_[name];
            if (started && s->IsPlaying()) {
                ++plays_;
                mixer_.Play(name, s->volume, loop, loop ? key : 0);
            } else if (loop && !s->IsPlaying()) {
                mixer_.Stop(key);
            }
        }
    }
    // Loop voices whose source went away (switched off, destroyed) stop with it.
    for (auto& [id, count] : seen_)
        if (!now.count(id)) mixer_.Stop(static_cast<uint64_t>(static_cast<uint32_t>(id)) + 1);
    seen_ = std::move(now);
}
