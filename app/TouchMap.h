#pragma once
// Gives the fingers on the screen small indices, lowest free first, so the first finger down is the
// host's primary pointer (index 0) however SDL numbers its touches.
#include <cstddef>
#include <cstdint>
#include <vector>

class TouchMap {
public:
    // The index of a finger that just touched down.
    int32_t Down(int64_t sdlFinger);
    // The finger's index, or -1 when it is not known (it touched down before we started listening).
    int32_t Find(int64_t sdlFinger) const;
    // Forgets the finger; its index.
    int32_t Up(int64_t sdlFinger);

private:
    std::vector<int64_t> slots_;  // index -> finger id, or -1
};
