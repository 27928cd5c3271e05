#pragma once
// Animation parameter hashes shared by the monsters, the gate and the guns. Hashed once, before
// first use, so per-frame code never hashes a name.
#include <cstdint>

#include "host/Animator.h"

class AnimatorParamater {
public:
    static inline const int32_t Idle = host::Animator::StringToHash("Idle");  // trigger
    static inline const int32_t Hit = host::Animator::StringToHash("Hit");    // boolean of the monsters
    static inline const int32_t Atk = host::Animator::StringToHash("Atk");    // trigger
    static inline const int32_t Die = host::Animator::StringToHash("Die");    // trigger
    static inline const int32_t Move = host::Animator::StringToHash("Move");  // trigger
    static inline const int32_t Shot = host::Animator::StringToHash("Shot");  // boolean of the guns
};
