#pragma once
// List helpers: appending ranges, drawing a random element, the emptiness test, shuffling and a
// bounded history of integers.
//
// Each helper is a free function taking the list first, and the same function is reachable as
// IListExtensions::Name(...). A list that may be absent is passed by pointer; the reference overloads
// are for lists that are always there. Random draws use the host's shared generator.
//
// Choices: an absent list given to the AddRange helpers throws std::invalid_argument naming the
// argument, as a null argument does elsewhere in the library. AddValueToList on a list that must stay
// empty (a bound of 0 or less) drops nothing from an empty list rather than failing, and still
// appends the value.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/Random.h"

namespace Kestrel::Core::Runtime::Extensions {

template <class T>
void AddRangeNoDuplicate(std::vector<T>* itemList, const std::vector<T>* addedList) {
    if (!itemList) throw std::invalid_argument("AddRangeNoDuplicate: itemList is null");
    if (!addedList) throw std::invalid_argument("AddRangeNoDuplicate: addedList is null");
    // Copy first: the two may be the same list, and appending would invalidate its iterators.
    const std::vector<T> added = *addedList;
    itemList->insert(itemList->end(), added.begin(), added.end());
}
template <class T>
void AddRangeNoDuplicate(std::vector<T>& itemList, const std::vector<T>& addedList) {
    AddRangeNoDuplicate(&itemList, &addedList);
}

template <class T>
void AddRangeNoDuplicate2(std::vector<T>* itemList, const std::vector<T>* addedList) {
    if (!itemList) throw std::invalid_argument("AddRangeNoDuplicate2: itemList is null");
    if (!addedList) throw std::invalid_argument("AddRangeNoDuplicate2: addedList is null");
    const std::vector<T> added = *addedList;
    for (const T& item : added)
        if (std::find(itemList->begin(), itemList->end(), item) == itemList->end()) itemList->push_back(item);
}
template <class T>
void AddRangeNoDuplicate2(std::vector<T>& itemList, const std::vector<T>& addedList) {
    AddRangeNoDuplicate2(&itemList, &addedList);
}

// Draws up to randomCountMax times until an element satisfies selectCondition, and returns the last
// element drawn even when none did. Always draws once when the list has elements.
template <class T, class Condition>
T GetRandomItemInList(const std::vector<T>* itemList, int32_t randomCountMax, Condition&& selectCondition) {
    if (!itemList || itemList->empty()) return T{};
    const auto count = static_cast<int32_t>(itemList->size());
    int32_t attempts = 0;
    for (;;) {
        const T& item = (*itemList)[static_cast<size_t>(host::Random::Range(0, count))];
        ++attempts;
        if (selectCondition(item) || attempts >= randomCountMax) return item;
    }
}
template <class T, class Condition>
T GetRandomItemInList(const std::vector<T>& itemList, int32_t randomCountMax, Condition&& selectCondition) {
    return GetRandomItemInList(&itemList, randomCountMax, std::forward<Condition>(selectCondition));
}

template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
}

// Forward Fisher-Yates over the shared generator, so a seeded run shuffles the same way everywhere.
template <class T>
void Shuffle(std::vector<T>& ts) {
    const auto n = static_cast<int32_t>(ts.size());
    for (int32_t i = 0; i + 1 < n; ++i) {
        const int32_t j = host::Random::Range(i, n);
        std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(j)]);
    }
}

// Keeps a bounded history: when the list is full the oldest value goes, one per call.
void AddValueToList(std::vector<int32_t>* itemList, int32_t maximumListCount, bool isAddList, int32_t value);
inline void AddValueToList(std::vector<int32_t>& itemList, int32_t maximumListCount, bool isAddList, int32_t value) {
    AddValueToList(&itemList, maximumListCount, isAddList, value);
}

// The static-class spelling of the helpers above.
struct IListExtensions {
    template <class... A>
    static decltype(auto) AddRangeNoDuplicate(A&&... a) {
        return Extensions::AddRangeNoDuplicate(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) AddRangeNoDuplicate2(A&&... a) {
        return Extensions::AddRangeNoDuplicate2(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) GetRandomItemInList(A&&... a) {
        return Extensions::GetRandomItemInList(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) IsNullOrEmpty(A&&... a) {
        return Extensions::IsNullOrEmpty(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) Shuffle(A&&... a) {
        return Extensions::Shuffle(std::forward<A>(a)...);
    }
    template <class... A>
    static decltype(auto) AddValueToList(A&&... a) {
        return Extensions::AddValueToList(std::forward<A>(a)...);
    }
};

}  // namespace Kestrel::Core::Runtime::Extensions
