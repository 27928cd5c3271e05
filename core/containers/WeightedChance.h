#pragma once
#include <cstdint>
#include <utility>

namespace Kestrel::Core::Runtime::WeightedRandomization {

// One candidate of a WeightedRandomizer. AdjustedWeight is the running total of the weights up to and
// including this candidate, kept by the randomizer.
template <class T>
class WeightedChance {
public:
    WeightedChance(T value, int32_t weight) : Value(std::move(value)), Weight(weight) {}

    T Value;
    int32_t Weight;
    float AdjustedWeight = 0.0f;
};

}  // namespace Kestrel::Core::Runtime::WeightedRandomization
