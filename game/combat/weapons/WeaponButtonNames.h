#pragma once
// The weapon bar's buttons as a script or a test names them, in WeaponType order.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 4> WeaponButtonNames{"knife", "pistol", "minigun", "flamethrower"};
