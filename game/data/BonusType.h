#pragma once
// Bonus pick-ups; the value indexes the bonus templates (None has none and never drops).
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/EnumText.h"

enum class BonusType : uint8_t {
    None = 0,
    Handgun = 1,
    Bullet = 2,
    Gas = 3,
};

template <>
struct EnumNames<BonusType> {
    static constexpr std::string_view TypeName = "BonusType";
    static constexpr std::array<std::string_view, 4> Names{"None", "Handgun", "Bullet", "Gas"};
};
