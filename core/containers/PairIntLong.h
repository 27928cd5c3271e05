/*
 * Gives the pair of 32-bit key and 64-bit value its own type, inheriting both fields.
 */
#pragma once
#include <cstdint>

#include "core/containers/Pair.h"

namespace Kestrel::Core::Runtime::Utils {

class PairIntLong : public Pair<int32_t, int64_t> {
public:
    PairIntLong() = default;
    PairIntLong(int32_t _key, int64_t _value) : Pair(_key, _value) {}
};

}  // namespace Kestrel::Core::Runtime::Utils
