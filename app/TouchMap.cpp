/*
 * A finger keeps its index while it is down: lifting another only leaves -1 in that slot, which
 * the next new finger reuses.
 */
#include "app/TouchMap.h"

int32_t TouchMap::Down(int64_t f) {
    // A repeated touch-down returns the existing index, not a second slot.
    if (int32_t known = Find(f); known >= 0) return known;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] < 0) {
            slots_[i] = f;
            return static_cast<int32_t>(i);
        }
    slots_.push_back(f);
    return static_cast<int32_t>(slots_.size() - 1);
}

int32_t TouchMap::Find(int64_t f) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i] == f) return static_cast<int32_t>(i);
    return -1;
}

int32_t TouchMap::Up(int64_t f) {
    const int32_t i = Find(f);
    if (i >= 0) slots_[static_cast<size_t>(i)] = -1;
    return i;
}
