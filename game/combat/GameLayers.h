#pragma once
// Physics layers and tags of the battlefield, shared by the scene, the monsters and the weapons.
#include <cstdint>

struct GameLayers {
    static constexpr int32_t Monster = 10;
    static constexpr int32_t Castle = 11;
    static constexpr int32_t PlaneHit = 12;
    static constexpr int32_t Bonus = 13;
    static constexpr int32_t Ground = 14;

    static constexpr uint32_t MonsterMask = 1u << Monster;    // 1024
    static constexpr uint32_t PlaneHitMask = 1u << PlaneHit;  // 4096
    static constexpr uint32_t BonusMask = 1u << Bonus;        // 8192
    static constexpr uint32_t GroundMask = 1u << Ground;      // 16384

    static constexpr float RayDistance = 100.0f;

    static constexpr const char* MonsterTag = "Monster";
    static constexpr const char* CastleTag = "Castle";
};
