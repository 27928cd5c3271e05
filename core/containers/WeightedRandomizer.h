#pragma once
// WeightedRandomizer<T>: picks one of several values with probability proportional to its integer
// weight, using the host's shared generator.
//
// A non-zero seed given to the constructor reseeds the shared generator, which moves every later draw
// in the program, not only this randomizer's. Values are compared with ==; the first match in list
// order is the one updated. Weights of 0 are never chosen. GetRandom always draws first, against the
// total as last computed (a cleared list keeps its old total until the next AddOrUpdateValue), so the
// shared sequence advances the same whatever the list holds; it returns T{} when the list is empty or
// the weights add up to 0 or less.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/WeightedChance.h"
#include "host/Random.h"

namespace Kestrel::Core::Runtime::WeightedRandomization {

template <class T>
class WeightedRandomizer {
public:
    WeightedRandomizer(int32_t maxValue, int32_t _seed) {
        if (maxValue > 0) elementList.reserve(static_cast<size_t>(maxValue));
        if (_seed != 0) host::Random::InitState(static_cast<uint64_t>(static_cast<int64_t>(_seed)));
    }

    const std::vector<WeightedChance<T>>& ElementList() const { return elementList; }

    void AddOrUpdateValue(const T& value, int32_t weight) {
        if (WeightedChance<T>* chance = TryGetValue(value))
            chance->Weight = weight;
        else
            elementList.emplace_back(value, weight);
        AdjustWeight();
    }

    int32_t GetWeight(const T& value) const {
        const WeightedChance<T>* chance = TryGetValue(value);
        return chance ? chance->Weight : 0;
    }

    T GetRandom() const {
        const auto r = static_cast<float>(host::Random::Range(0, totalWeight));
        if (totalWeight <= 0) return T{};
        for (const auto& chance : elementList)
            if (chance.AdjustedWeight > r) return chance.Value;
        return T{};
    }

    void ClearElementList() { elementList.clear(); }

private:
    void AdjustWeight() {
        totalWeight = 0;
        for (auto& chance : elementList) {
            totalWeight += chance.Weight;
            chance.AdjustedWeight = static_cast<float>(totalWeight);
        }
    }

    WeightedChance<T>* TryGetValue(const T& value) { return Find(elementList, value); }
    const WeightedChance<T>* TryGetValue(const T& value) const { return Find(elementList, value); }

    template <class List>
    static auto Find(List& list, const T& value) -> decltype(&list.front()) {
        for (auto& chance : list)
            if (chance.Value == value) return &chance;
        return nullptr;
    }

    std::vector<WeightedChance<T>> elementList;
    int32_t totalWeight = 0;
};

}  // namespace Kestrel::Core::Runtime::WeightedRandomization
