#include "host/Random.h"

namespace host {
namespace {
// xoshiro256** seeded through splitmix64: fast, small state, and well distributed.
struct Generator {
    uint64_t s[4];
    Generator() { Seed(0x5eedULL); }
    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        for (auto& v : s) v = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};
Generator& Gen() {
    static Generator g;
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
uint64_t Random::NextBits() { return Gen().Next(); }

int32_t Random::Range(int32_t low, int32_t high) {
    // Drawn before the bound check: every call advances the sequence once, empty range or not, so
    // seeded runs stay in step whatever the ranges were.
    const uint64_t r = Gen().Next() >> 32;
    if (high <= low) return low;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // Multiply-shift mapping: unbiased enough for game use and identical everywhere.
    return static_cast<int32_t>(low + static_cast<int64_t>((r * span) >> 32));
}

float Random::Value() { return static_cast<float>(Gen().Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float low, float high) { return low + (high - low) * Value(); }

}  // namespace host
