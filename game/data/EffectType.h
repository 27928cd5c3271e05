#pragma once
// Short-lived visual effects; the value indexes the effect templates of the pool facade.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/data/EnumText.h"

enum class EffectType : uint8_t {
    Vetchem = 0,
    HitZombie = 1,
    HitWolfBoy = 2,
    HitFrankenstein = 3,
    Bat = 4,
    HitGround = 5,
};

template <>
struct EnumNames<EffectType> {
    static constexpr std::string_view TypeName = "EffectType";
    static constexpr std::array<std::string_view, 6> Names{"Vetchem", "HitZombie", "HitWolfBoy", "HitFrankenstein", "Bat", "HitGround"};
};
