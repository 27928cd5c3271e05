#pragma once
// Where routines keep their coroutine frames. A frame that ends is kept, by size (in steps of 64
// bytes, up to 4 KiB), and handed to the next routine of that size made on the same thread, so
// routines started during steady play allocate nothing once one of their size has ended; Reserve
// readies frames ahead of play. Larger frames go to the heap as usual. Kept frames are freed when
// their thread ends.
#include <cstddef>

namespace host::RoutineFrames {

void* Allocate(std::size_t bytes);
void Free(void* frame, std::size_t bytes) noexcept;

// Keeps at least count frames of this size ready on this thread.
void Reserve(std::size_t bytes, std::size_t count);
// Frames of this size kept ready on this thread.
std::size_t Kept(std::size_t bytes);
// The size of the last frame made on this thread: make a routine (it does not run until started)
// and read its size here to reserve its like.
std::size_t LastAllocated();

}  // namespace host::RoutineFrames
