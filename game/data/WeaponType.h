#pragma once
// The four weapons; the value indexes the weapon objects and the weapon bar's buttons.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/EnumText.h"

enum class WeaponType : uint8_t {
    Army_Knife = 0,
    Colt = 1,
    M134 = 2,
    Mini_Flamegun = 3,
};

template <>
struct EnumNames<WeaponType> {
    static constexpr std::string_view TypeName = "WeaponType";
    static constexpr std::array<std::string_view, 4> Names{"Army_Knife", "Colt", "M134", "Mini_Flamegun"};
};
