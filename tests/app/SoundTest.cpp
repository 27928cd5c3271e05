/*
 * Follows a sound from its recipe to mixed samples: a JSON recipe is parsed, Synthesize turns it
 * into floats, Mixer plays named clips as voices, and SoundPlayer starts voices from SoundSource
 * components and game events. The Mixer tests use hand-made clips of known length, so the end of a
 * voice can be worked out in samples. The player tests load the shipped sounds.json, so a sound
 * that is dropped or renamed there fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Mixer.h"
#include "app/SoundPlayer.h"
#include "app/SoundSynth.h"
#include "host/Host.h"
#include "host/Json.h"
#include "host/Log.h"
#include "host/SoundSource.h"

namespace {
// Looks at samples from `from` up to but not including `to`. A range past the end gives 0, the
// same as silence, so a caller has to check the length first.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}
}  // namespace

TEST(SoundTest, EveryRecipeOfTheDataFileIsAudibleAndShort) {
    SoundPlayer player;
    ASSERT_TRUE(player.Load(GK_DATA_DIR "/sounds.json"));
    const char* names[] = {"slash", "pistol", "minigun", "flame", "hit", "monster_death",
                           "gate_hit", "gate_fall", "win", "lose"};
    for (const char* n : names) {
        // Lengths are in samples: at 44100 a second the bounds are 10 milliseconds and 2 seconds.
        const size_t len = player.GetMixer().ClipLength(n);
        EXPECT_GT(len, 441u) << n;
        EXPECT_LT(len, 44100u * 2) << n;
    }
}

TEST(SoundTest, LayersStartOnTimeAndFadeToSilence) {
    SoundRecipe r;
    r.layers.push_back({SoundLayer::Wave::Sine, 0.0f, 0.1f, 0.001f, 2.0f, 440, 440, 0.5f});
    r.layers.push_back({SoundLayer::Wave::Noise, 0.2f, 0.1f, 0.001f, 2.0f, 3000, 3000, 0.5f});
    // At 1000 samples a second one sample is one millisecond. The sine fills 0 to 100, the noise
    // 200 to 300, and the length is where the last layer ends: (0.2 + 0.1) * 1000 = 300.
    const auto s = Synthesize(r, 1000);
    ASSERT_EQ(s.size(), 300u);
    EXPECT_GT(Peak(s, 0, 50), 0.2f);
    EXPECT_EQ(Peak(s, 100, 200), 0.0f);  // the gap between the layers
    EXPECT_GT(Peak(s, 200, 260), 0.05f);
    EXPECT_LT(Peak(s, 295, 300), 0.01f);
    // Equal arguments must give equal samples, noise included, so a clip sounds the same each time
    // it is made.
    EXPECT_EQ(Synthesize(r, 1000, 7), Synthesize(r, 1000, 7));
}

TEST(SoundTest, BadRecipesNameTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({})", "needs a non-empty 'layers' list"},
        {R"({"layers":[{"wave":"buzz"}]})", "layers[0].wave: unknown wave 'buzz'"},
        {R"({"layers":[{"wave":"sine"},{"duration":0}]})", "layers[1]: duration"},
        {R"({"layers":[{"f0":"high"}]})", "layers[0]:"},
    };
    for (const auto& c : cases) {
        SoundRecipe r;
        std::string error;
        EXPECT_FALSE(ParseSoundRecipe(host::JsonValue::parse(c.json), r, error)) << c.json;
        // rfind with position 0 can match only at the start, so the error must begin with the
        // expected text. Layers are counted from zero: "layers[1]" is the second one, after a
        // valid first.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

TEST(SoundTest, MixerMutesKeepsLoopsAndStealsTheOldestOneShot) {
    // Room for two voices, so the third Play below has to push one out.
    Mixer m(2);
    m.AddClip("a", std::vector<float>(100, 0.5f));
    m.AddClip("loop", std::vector<float>(10, 0.25f));
    EXPECT_FALSE(m.Play("missing"));
    // The 7 is the number by which this voice is found again in IsPlaying and Stop.
    ASSERT_TRUE(m.Play("loop", 1.0f, true, 7));
    ASSERT_TRUE(m.Play("a"));
    ASSERT_TRUE(m.Play("a"));  // full: the older "a" goes, the loop stays
    EXPECT_EQ(m.ActiveVoices(), 2u);
    EXPECT_TRUE(m.IsPlaying(7));
    // Two floats for each of the 150 frames; Mix is given the number of frames, not of floats.
    std::vector<float> out(2 * 150);
    m.SetMuted(true);
    // 150 frames outlast the one-shot's 100 samples, while the 10-sample loop starts over many
    // times. Muting silences the output but does not hold the voices back.
    m.Mix(out.data(), 150);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
    // The one-shot ran out while muted; the loop goes on until stopped.
    EXPECT_EQ(m.ActiveVoices(), 1u);
    m.SetMuted(false);
    m.Mix(out.data(), 150);
    EXPECT_GT(out[0], 0.0f);
    m.Stop(7);
    // Stop frees the voice at once, with no further Mix needed.
    EXPECT_EQ(m.ActiveVoices(), 0u);
}

TEST(SoundTest, PlayerStartsAVoiceWhenASourceStartsAndStopsItsLoop) {
    host::LogCapture log;
    host::Host h;
    SoundPlayer player;
    ASSERT_TRUE(player.Load(GK_DATA_DIR "/sounds.json"));
    auto& shot = h.CreateObject("gun").Add<host::SoundSource>();
    shot.clip = "pistol";
    shot.clipDuration = 0.2f;
    auto& flame = h.CreateObject("flamer").Add<host::SoundSource>();
    flame.clip = "flame";
    flame.loop = true;
    // Neither source has been started yet, so this update must not play anything merely because a
    // clip is set.
    player.Update(h);
    EXPECT_EQ(player.Plays(), 0u);
    shot.Play();
    flame.Play();
    player.Update(h);
    EXPECT_EQ(player.Plays(), 2u);
    player.Update(h);  // still playing: no new voice
    EXPECT_EQ(player.Plays(), 2u);
    // The source was still playing and never seen stopped, so the player has to notice the restart
    // itself rather than a change from silent to playing.
    shot.Play();  // a restart is a new shot
    player.Update(h);
    EXPECT_EQ(player.Plays(), 3u);
    // Two pistol shots and the flame. The test never mixes, so the first shot has not run out and
    // is still counted.
    EXPECT_EQ(player.GetMixer().ActiveVoices(), 3u);
    // Switching the owner off ends the loop, which would otherwise go on for ever; both shots
    // stay, giving 2.
    flame.Owner().SetActive(false);
    player.Update(h);
    EXPECT_EQ(player.GetMixer().ActiveVoices(), 2u);
}

// Whatever the player does is heard: each event a player's action raises names a sound the file has.
TEST(SoundTest, EveryPlayerActionHasASound) {
    SoundPlayer player;
    ASSERT_TRUE(player.Load(GK_DATA_DIR "/sounds.json"));
    const std::pair<const char*, host::JsonValue> actions[] = {
        {"play_started", host::JsonValue::object()},
        {"button", {{"name", "next"}}},
        {"weapon_equipped", {{"weapon", "Colt"}}},
        {"shot", {{"weapon", "Army_Knife"}, {"hit", true}}},
        {"swipe", {{"weapon", "Army_Knife"}}},
        {"shot", {{"weapon", "Colt"}, {"hit", false}}},
        {"shot", {{"weapon", "M134"}, {"hit", false}}},
        {"monster_hit", {{"type", "Bat"}, {"damage", 10}, {"hp", 5}}},
        {"bonus_picked", {{"weapon", "M134"}, {"amount", 40}}},
    };
    for (const auto& [event, fields] : actions) EXPECT_TRUE(player.OnGameEvent(event, fields)) << event << " " << fields.dump();
    // The flamethrower's roar comes from its own looping source, named in weapons.json.
    auto weapons = host::Json::ReadFile(GK_DATA_DIR "/weapons.json");
    ASSERT_TRUE(weapons);
    // Index 3 is the fourth entry of the list, so this line depends on the order of weapons.json.
    EXPECT_TRUE(player.Play((*weapons)["Weapons"][3]["FiringSound"].get<std::string>()));
}

TEST(SoundTest, GameEventsPlayTheMostPreciseSoundTheDataNames) {
    SoundPlayer player;
    ASSERT_TRUE(player.Load(GK_DATA_DIR "/sounds.json"));
    EXPECT_TRUE(player.OnGameEvent("end_screen", {{"win", false}}));
    EXPECT_TRUE(player.OnGameEvent("shot", {{"weapon", "Colt"}, {"hit", true}}));
    // No sound has to exist for the monster's type: the search falls back to the one named by the
    // event.
    EXPECT_TRUE(player.OnGameEvent("monster_killed", {{"type", "Zombie"}}));  // the event alone
    EXPECT_FALSE(player.OnGameEvent("row_released", {{"row", 0}}));
    // The event without a sound is not counted, which leaves the three that played.
    EXPECT_EQ(player.Plays(), 3u);
    EXPECT_EQ(player.GetMixer().ActiveVoices(), 3u);
}

// Nothing is synthesised before it is needed: a clip is made once, when first played or asked for,
// and PrepareNext makes the rest one at a time.
TEST(SoundTest, ClipsAreMadeOnceWhenFirstNeeded) {
    Mixer m;
    // Counts how often each clip's maker runs, which is what this test is about.
    int made[2] = {0, 0};
    m.AddClip("a", [&] { ++made[0]; return std::vector<float>(100, 0.5f); });
    m.AddClip("b", [&] { ++made[1]; return std::vector<float>(50, 0.5f); });
    // The name is known as soon as it is added, and asking for it does not run the maker.
    EXPECT_TRUE(m.HasClip("a"));
    EXPECT_EQ(made[0] + made[1], 0);
    ASSERT_TRUE(m.Play("a"));
    ASSERT_TRUE(m.Play("a"));
    // The length comes from the samples made by the first Play, so the count for "a" stays at 1.
    EXPECT_EQ(m.ClipLength("a"), 100u);
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 0);
    EXPECT_TRUE(m.PrepareNext());  // "b", the only one left
    EXPECT_FALSE(m.PrepareNext());
    // An unknown name is answered with false, just as Play does.
    EXPECT_FALSE(m.Prepare("missing"));
    EXPECT_EQ(m.ClipLength("b"), 50u);
    EXPECT_EQ(made[1], 1);
}
