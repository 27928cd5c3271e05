#pragma once
// Sound effects made from a few numbers at start-up, so the game ships no audio files. A sound is a
// list of layers mixed together; each layer is a tone (sine, square, saw, triangle) or filtered noise
// with a pitch or cutoff sweep and an attack / decay envelope. The recipes live in data/sounds.json.
#include <cstdint>
#include <string>
#include <vector>

#include "host/Json.h"

struct SoundLayer {
    enum class Wave : uint8_t { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Sine;
    float start = 0;        // seconds into the sound
    float duration = 0.1f;  // seconds
    float attack = 0.005f;  // seconds of linear rise
    float decay = 2.0f;     // power of the fall to silence at the end (1 linear, higher is sharper)
    float f0 = 440, f1 = 440;  // Hz: pitch for tones, low-pass cutoff for noise; swept exponentially
    float volume = 0.5f;
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    bool loop = false;
};

// Reads one recipe; on a bad field returns false with error naming the field.
bool ParseSoundRecipe(const host::JsonValue& j, SoundRecipe& out, std::string& error);

// Mono float samples in [-1, 1] at the given rate; the same recipe and seed give the same samples.
std::vector<float> Synthesize(const SoundRecipe& recipe, int32_t sampleRate, uint32_t seed = 1);
