#pragma once
// How a monster attacks; carried in the monster table, not read in play.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/EnumText.h"

enum class AttackType : uint8_t {
    meele = 0,
    aoe = 1,
};

template <>
struct EnumNames<AttackType> {
    static constexpr std::string_view TypeName = "AttackType";
    static constexpr std::array<std::string_view, 2> Names{"meele", "aoe"};
};
