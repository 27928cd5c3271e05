/*
 * Hands freed heap pages back every kFrames-th frame, where glibc is used.
 */
#include "app/FreeHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void FreeHeap::AfterFrame(int64_t frame) {
    if (frame > 0 && frame % kFrames == 0) Release();
}

void FreeHeap::Release() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
