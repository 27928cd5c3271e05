/*
 * Holds one shared, writable zero vector; changing it affects every reader.
 */
#pragma once
#include "host/Math.h"

namespace Kestrel::Core::Runtime::Utils {

class Vector2Utils {
public:
    Vector2Utils() = delete;
    static inline host::Vec2 Zero{0.0f, 0.0f};
};

}  // namespace Kestrel::Core::Runtime::Utils
