#pragma once
// The game's sounds: synthesised from data/sounds.json (each when first needed, never at start-up)
// and played when a host sound
// source starts playing (its play count moves) or when the front-end names an effect itself. Looping
// sources (the flame) keep a voice for as long as they play.
//
// Without an audio device everything still runs and nothing is heard; that is said once in the log.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/Mixer.h"
#include "app/platform/Platform.h"
#include "host/Json.h"
#include "host/JsonSchema.h"

namespace host {
class Host;
}

class SoundPlayer {
public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Reads and checks every recipe of the file (synthesising comes later, see Mixer); false (with a
    // log line per problem) when the file fails its check, in which case nothing of it is kept and
    // the game plays silent.
    bool Load(const std::string& path);
    static const host::Schema& Schema();
    // Starts playing through out (which must outlive this player); false when it has no device.
    bool OpenDevice(AudioOut& out);

    // Starts and stops voices for the host's sound sources; call once a frame.
    void Update(host::Host& host);
    // Plays an effect by its name in the data file (or by a clip name the file maps to one).
    bool Play(const std::string& nameOrClip, float volume = 1.0f);
    void SetMuted(bool muted);
    // Plays what data/sounds.json's "events" table names for a game event. A key may name the event
    // alone ("monster_killed") or the event and one of its text or true/false values ("shot.Colt",
    // "end_screen.true"); the more precise key wins.
    bool OnGameEvent(std::string_view event, const host::JsonValue& fields);

    // The recipe name a host clip plays, empty when none does.
    std::string SoundFor(const std::string& clip) const;
    Mixer& GetMixer() { return mixer_; }
    size_t Plays() const { return plays_; }

private:
    struct Lock {
        AudioOut* out;
        explicit Lock(AudioOut* o) : out(o) {
            if (out) out->Lock();
        }
        ~Lock() {
            if (out) out->Unlock();
        }
    };
    static void Fill(void* self, float* stereo, int32_t frames);

    Mixer mixer_;
    std::map<std::string, std::string> clips_;  // host clip name -> recipe name
    std::map<std::string, bool> loops_;
    std::map<std::string, std::string, std::less<>> events_;  // event key -> recipe name
    std::unordered_map<int32_t, uint64_t> seen_;  // source instance id -> play count last seen
    AudioOut* device_ = nullptr;
    int32_t sampleRate_ = 44100;
    size_t plays_ = 0;
};
