#pragma once
// Small maths for the flying icons.
class ParticleAttractorHelper {
public:
    ParticleAttractorHelper() = delete;
    // Maps value from the range [from1, to1] onto [from2, to2] (linearly, without clamping).
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};
