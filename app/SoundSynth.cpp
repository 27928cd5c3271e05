/*
 * Reads sound recipes from JSON and renders them to mono samples. ParseSoundRecipe fills a recipe
 * layer by layer with defaults and range checks, and Synthesize adds the layers into one buffer at
 * their start times. Each layer is an oscillator or filtered noise, shaped by a frequency sweep
 * and an envelope. No state outlives a call, so the result depends on the arguments alone.
 */
#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool ParseWave(const std::string& s, SoundLayer::Wave& w) {
    static const std::pair<const char*, SoundLayer::Wave> kWaves[] = {{"sine", SoundLayer::Wave::Sine},
                                                                      {"square", SoundLayer::Wave::Square},
                                                                      {"saw", SoundLayer::Wave::Saw},
                                                                      {"triangle", SoundLayer::Wave::Triangle},
                                                                      {"noise", SoundLayer::Wave::Noise}};
    for (auto& [n, v] : kWaves)
        if (s == n) {
            w = v;
            return true;
        }
    return false;
}

}  // namespace

// Clears out first and appends layers as they pass, so after a failure out may hold the earlier
// ones and should be dropped. The error starts with a path such as "layers[2]", which Load puts
// behind the sound's name.
bool ParseSoundRecipe(const host::JsonValue& j, SoundRecipe& out, std::string& error) {
    out = {};
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = "needs a non-empty 'layers' list";
        return false;
    }
    out.loop = j.value("loop", false);
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        const auto& l = j["layers"][i];
        const std::string where = "layers[" + std::to_string(i) + "]";
        SoundLayer layer;
        try {
            if (!ParseWave(l.value("wave", std::string("sine")), layer.wave)) {
                error = where + ".wave: unknown wave '" + l.value("wave", std::string()) + "'";
                return false;
            }
            layer.start = l.value("start", 0.0f);
            layer.duration = l.value("duration", 0.1f);
            layer.attack = l.value("attack", 0.005f);
            layer.decay = l.value("decay", 2.0f);
            layer.f0 = l.value("f0", 440.0f);
            // Read after f0, so a layer without f1 holds a steady pitch.
            layer.f1 = l.value("f1", layer.f0);
            layer.volume = l.value("volume", 0.5f);
        } catch (const std::exception& e) {
            error = where + ": " + e.what();
            return false;
        }
        // Written as !(x > 0) so that NaN is rejected too.
        if (!(layer.duration > 0) || layer.start < 0 || !(layer.f0 > 0) || !(layer.f1 > 0)) {
            error = where + ": duration and frequencies must be above 0 and start not below 0";
            return false;
        }
        out.layers.push_back(layer);
    }
    return true;
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int32_t sampleRate, uint32_t seed) {
    float total = 0;
    for (const auto& l : recipe.layers) total = std::max(total, l.start + l.duration);
    // Long enough for the layer that ends last: start 0.5 and duration 0.25 at 8000 Hz give 6000
    // samples, with that layer filling 4000 to 5999.
    std::vector<float> out(static_cast<size_t>(std::ceil(total * static_cast<float>(sampleRate))), 0.0f);
    const float rate = static_cast<float>(sampleRate);
    // The xorshift steps below would stay at 0 forever from a zero state. The state runs on from
    // layer to layer, so two noise layers do not repeat each other.
    uint32_t rng = seed ? seed : 1;
    for (const auto& l : recipe.layers) {
        const size_t first = static_cast<size_t>(l.start * rate);
        // Rounds down, so a layer shorter than one sample adds nothing: 0.0001 s at 8000 Hz is 0.8
        // samples.
        const size_t count = static_cast<size_t>(l.duration * rate);
        double phase = 0;
        float lowpass = 0;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float u = t / l.duration;
            // Equal times give equal ratios: from 440 to 110 Hz, the halfway point is 220 Hz.
            const float f = l.f0 * std::pow(l.f1 / l.f0, u);
            float s = 0;
            if (l.wave == SoundLayer::Wave::Noise) {
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                const float white = static_cast<float>(rng) / 2147483648.0f - 1.0f;
                // One-pole low-pass; the cutoff sweep gives the whoosh of a slash or the thud of a blow.
                const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * f / rate);
                lowpass += a * (white - lowpass);
                // The gain can push a sample past 1; the clamp at the end bounds it.
                s = lowpass * 1.6f;
            } else {
                // Phase is accumulated because f changes per sample; computing it from f * t would
                // distort the sweep. Keeping only the fraction holds p in one cycle.
                phase += f / rate;
                phase -= std::floor(phase);
                const float p = static_cast<float>(phase);
                switch (l.wave) {
                    case SoundLayer::Wave::Sine: s = std::sin(2.0f * std::numbers::pi_v<float> * p); break;
                    case SoundLayer::Wave::Square: s = p < 0.5f ? 0.7f : -0.7f; break;
                    case SoundLayer::Wave::Saw: s = (2.0f * p - 1.0f) * 0.8f; break;
                    case SoundLayer::Wave::Triangle: s = 1.0f - 4.0f * std::abs(p - 0.5f); break;
                    case SoundLayer::Wave::Noise: break;
                }
            }
            // An attack of 0 starts at full level and avoids the division.
            const float rise = l.attack > 0 ? std::min(1.0f, t / l.attack) : 1.0f;
            // With decay 2 the level halfway through is 0.25; with decay 0 it does not fall.
            const float fall = std::pow(std::max(0.0f, 1.0f - u), l.decay);
            out[first + i] += s * rise * fall * l.volume;
        }
    }
    // Clamped after all layers are summed, so the limit applies to the mix and not to single
    // layers.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
    return out;
}
