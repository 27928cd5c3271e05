/*
 * Turns a checked JSON file of sound recipes into mixer clips and starts voices for them. Load
 * fills the tables that map clip names and event keys to recipes; OpenDevice then hands the audio
 * output a callback that pulls samples from the mixer at the loaded rate. Play and OnGameEvent
 * start single effects by name, while Update compares the host's sound sources with what it saw a
 * frame earlier. Synthesis is asked for before the device lock is taken; voices are started,
 * stopped or muted while it is held.
 */
#include "app/SoundPlayer.h"

#include <algorithm>

#include "app/SoundSynth.h"
#include "host/Host.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/PlaybackSystem.h"
#include "host/SoundSource.h"

SoundPlayer::~SoundPlayer() = default;

namespace {
// Limits the sum of start plus duration over every layer of every sound, not the length of the
// finished clips.
constexpr double kMaxSoundSeconds = 120.0;
}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Defaults for the optional fields are given where Load and ParseSoundRecipe read them.
const host::Schema& SoundPlayer::Schema() {
    using S = host::Schema;
    // A sound is synthesised whole at start-up: its length and rate bound the memory it takes.
    const S seconds = S::Number(0, 10);
    // The lower bound of 1 keeps the f1 / f0 ratio in Synthesize defined.
    const S hertz = S::Number(1, 96000);
    static const S layer = S::Object({
        S::Optional("wave", S::Text({"sine", "square", "saw", "triangle", "noise"})),
        S::Optional("start", seconds),
        S::Optional("duration", S::Number(0.0001, 10)),
        S::Optional("attack", seconds),
        S::Optional("decay", S::Number(0, 100)),
        S::Optional("f0", hertz),
        S::Optional("f1", hertz),
        S::Optional("volume", S::Number(0, 1)),
    });
    static const S schema = S::Object({
        S::Optional("sample_rate", S::Int(8000, 192000)),
        S::Optional("master_volume", S::Number(0, 1)),
        S::Optional("max_voices", S::Int(1, 256)),
        S::Optional("clips", S::Map(S::Text(), 1000)),
        S::Optional("events", S::Map(S::Text(), 1000)),
        S::Required("sounds", S::Map(S::Object({
                                         S::Optional("loop", S::Bool()),
                                         S::Required("layers", S::List(layer, 1, 32)),
                                     }),
                                     256)),
    });
    return schema;
}

// Works on locals and assigns the members only after the last check, so a failed load leaves the
// player as it was. Call it before OpenDevice: the device is opened at sampleRate_, and mixer_ is
// replaced here without the lock.
bool SoundPlayer::Load(const std::string& path) {
    std::vector<host::SchemaIssue> issues;
    auto j = host::ReadCheckedJson(path, Schema(), issues);
    for (const auto& i : issues) host::Log::Write(i.warning ? host::LogLevel::Warning : host::LogLevel::Error, "sound: " + host::Describe(path, i));
    if (!j) {
        host::Log::Error("sound: " + path + " is not used; the game plays without sound");
        return false;
    }
    const int32_t rate = j->value("sample_rate", 44100);
    Mixer mixer(j->value("max_voices", 24));
    mixer.SetMasterVolume(j->value("master_volume", 0.8f));
    std::vector<std::pair<std::string, SoundRecipe>> recipes;
    double seconds = 0;
    for (auto& [name, recipeJson] : (*j)["sounds"].items()) {
        SoundRecipe recipe;
        std::string error;
        if (!ParseSoundRecipe(recipeJson, recipe, error)) {
            host::Log::Error("sound: " + path + ": sounds." + name + "." + error + "; the game plays without sound");
            return false;
        }
        // Overlapping layers count separately: layers of 0 + 1 s and 0.5 + 1 s add 2.5 s here,
        // though the sound lasts 1.5 s.
        for (const auto& l : recipe.layers) seconds += static_cast<double>(l.start) + l.duration;
        recipes.emplace_back(name, std::move(recipe));
    }
    // Every sound is synthesised into memory at start-up; a minute of them is far more than a game's.
    if (seconds > kMaxSoundSeconds) {
        host::Log::Error("sound: " + path + ": sounds: the layers add up to " + std::to_string(static_cast<int64_t>(seconds)) +
                         " s, more than the " + std::to_string(static_cast<int64_t>(kMaxSoundSeconds)) +
                         " s the game synthesises; the game plays without sound");
        return false;
    }
    std::map<std::string, bool> loops;
    // Sounds get the seeds 1, 2, 3 and so on in reading order, so their noise differs from one
    // another but repeats on the next run.
    uint32_t seed = 1;
    for (auto& [name, recipe] : recipes) {
        loops[name] = recipe.loop;
        // Synthesised when first needed: a run without a device may never need them, and one with a
        // device makes them a frame at a time once it plays (see Update).
        mixer.AddClip(name, [recipe = std::move(recipe), rate, s = seed++] { return Synthesize(recipe, rate, s); });
    }
    std::map<std::string, std::string> clips;
    if (auto c = j->find("clips"); c != j->end()) clips = c->get<std::map<std::string, std::string>>();
    std::map<std::string, std::string, std::less<>> events;
    if (auto e = j->find("events"); e != j->end())
        for (auto& [key, sound] : e->items()) events[key] = sound.get<std::string>();
    sampleRate_ = rate;
    mixer_ = std::move(mixer);
    loops_ = std::move(loops);
    clips_ = std::move(clips);
    events_ = std::move(events);
    return true;
}

// Tries "event.value" for the fields in their iteration order, then the bare event. Numbers and
// empty texts are skipped. The first key found decides: its Play result is returned even when that
// is false, with no fallback to a less precise key.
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

// Static so that it can be passed as a plain function pointer; self is the player that OpenDevice
// registered.
void SoundPlayer::Fill(void* self, float* stereo, int32_t frames) {
    static_cast<SoundPlayer*>(self)->mixer_.Mix(stereo, frames);
}

bool SoundPlayer::OpenDevice(AudioOut& out) {
    std::string why;
    if (!out.Open(sampleRate_, &SoundPlayer::Fill, this, why)) {
        host::Log::Warning("sound: " + why + "; playing silently");
        return false;
    }
    // Set only once the device is open. While it is null, Lock does nothing and Update makes no
    // clips ahead of need.
    device_ = &out;
    return true;
}

// A mapping in clips_ wins over a recipe of the same name, and its target is not checked against
// the mixer here.
std::string SoundPlayer::SoundFor(const std::string& clip) const {
    if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
    return mixer_.HasClip(clip) ? clip : std::string();
}

bool SoundPlayer::Play(const std::string& nameOrClip, float volume) {
    const std::string name = SoundFor(nameOrClip);
    if (name.empty()) return false;
    mixer_.Prepare(name);  // outside the lock: the audio thread never waits for a synthesis
    Lock lock(device_);
    // Counts the request under the lock, whether or not the mixer then starts a voice.
    ++plays_;
    return mixer_.Play(name, volume);
}

void SoundPlayer::SetMuted(bool muted) {
    Lock lock(device_);
    mixer_.SetMuted(muted);
}

void SoundPlayer::Update(host::Host& host) {
    auto* playback = host.FindSystem<host::PlaybackSystem>();
    // Clips are made outside the lock: one a frame while a device plays, and any a source needs now.
    if (device_) mixer_.PrepareNext();
    if (playback)
        for (host::SoundSource* s : playback->SoundSources())
            if (s->IsPlaying()) mixer_.Prepare(SoundFor(s->clip));
    std::unordered_map<int32_t, uint64_t> now;
    Lock lock(device_);
    // Without a playback system now stays empty, so the loop at the end stops the voice of each
    // source seen last frame.
    if (playback) {
        for (host::SoundSource* s : playback->SoundSources()) {
            const int32_t id = s->InstanceId();
            // Going through uint32_t keeps negative ids in 32 bits, and the + 1 keeps 0 free for
            // voices that do not loop: id 0 gives 1, id -1 gives 4294967296.
            const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(id)) + 1;
            const uint64_t count = s->PlayCount();
            // Recorded before the name check, so a source without a sound still counts as seen.
            now[id] = count;
            auto it = seen_.find(id);
            // A source seen for the first time has no earlier count to compare, so it must be
            // playing and less than 0.05 s in. After that a higher count means a start, and
            // several starts between two frames give one voice.
            const bool started = it == seen_.end() ? (s->IsPlaying() && s->Time() < 0.05f) : count > it->second;
            const std::string name = SoundFor(s->clip);
            if (name.empty()) continue;
            const bool loop = s->loop || loops_[name];
            if (started && s->IsPlaying()) {
                ++plays_;
                mixer_.Play(name, s->volume, loop, loop ? key : 0);
            } else if (loop && !s->IsPlaying()) {
                // Repeated each frame while a looping source is idle, not just when it stops.
                mixer_.Stop(key);
            }
        }
    }
    // Loop voices whose source went away (switched off, destroyed) stop with it.
    for (auto& [id, count] : seen_)
        if (!now.count(id)) mixer_.Stop(static_cast<uint64_t>(static_cast<uint32_t>(id)) + 1);
    // Replacing the whole map forgets sources that are gone; one that comes back is judged as new.
    seen_ = std::move(now);
}
