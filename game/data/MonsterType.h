#pragma once
// The four kinds of monster; the value indexes the monster templates of the pool facade.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/EnumText.h"

enum class MonsterType : uint8_t {
    Zombie = 0,
    Wolf_Boy = 1,
    Frankenstein = 2,
    Bat = 3,
};

template <>
struct EnumNames<MonsterType> {
    static constexpr std::string_view TypeName = "MonsterType";
    static constexpr std::array<std::string_view, 4> Names{"Zombie", "Wolf_Boy", "Frankenstein", "Bat"};
};
