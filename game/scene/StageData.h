#pragma once
// Values of the gameplay scene beside the tables (data/stage.json): camera shots, the gate, the
// ground and the hit plane, the weapons' start point, pool sizes, and the effect and bonus kinds.
#include <cstdint>
#include <vector>

#include "game/data/BonusType.h"
#include "game/data/EffectType.h"
#include "game/data/WeaponType.h"
#include "game/scene/MonsterLook.h"
#include <optional>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"

// Where a camera stands and looks, and its vertical angle in degrees.
struct ShotPose {
    host::Vec3 Position{0.0f};
    host::Vec3 Euler{0.0f};
    float FieldOfView = 60.0f;
};

// A camera shot as designed for a 16:9 landscape screen, with an optional framing of the same shot
// for a 9:16 portrait one (screens in between glide from one to the other; see ShotFraming).
struct CameraShot : ShotPose {
    std::optional<ShotPose> Portrait;
};

struct GateLook {
    host::Vec3 Position{0.0f};
    host::Vec3 Euler{0.0f};  // the gate's frame: its leaf falls about its local x axis
    host::Vec3 TriggerCenter{0.0f};
    host::Vec3 TriggerSize{1.0f};
    host::Vec3 LeafSize{1.0f};
    host::Color LeafColor{};
    host::Vec3 WallSize{1.0f};
    host::Color WallColor{};
    std::vector<host::Vec3> Towers;  // local positions of the side towers (each animates)
    host::Vec3 TowerSize{1.0f};
    host::Color TowerColor{};
    host::Color FallColor{};
    // Dressing, drawn only: stone pieces in the gate's frame (side walls, battlements), pieces on
    // every tower (its roof; they sway with it) and on the leaf (planks, bands; they fall with it).
    std::vector<MonsterPartLook> WallPieces, TowerPieces, LeafPieces;
};

// The strips of trodden ground the lanes are drawn as, from the gate out past each lane's start.
struct LaneLook {
    float Width = 0.0f;  // 0 draws no lanes
    float Height = 0.02f;
    float From = 0.0f;    // where the strips begin, along the lanes (x) on the gate's side
    float Beyond = 0.0f;  // how far past the lane's start point they run
    host::Color Color{};
    float EdgeWidth = 0.0f;  // a darker border on either side
    host::Color EdgeColor{};
};

struct SlabLook {
    host::Vec3 Center{0.0f};
    host::Vec3 Size{1.0f};
    host::Color Color{};
};

struct EffectLook {
    EffectType Type = EffectType::Vetchem;
    float TimeDestroy = 1.0f;
    bool StartDestroy = true;
    host::Color Color{};
    float Size = 1.0f;
    int32_t Count = 8;  // particles of a burst (the slash mark is a sprite instead)
};

struct BonusLook {
    BonusType Type = BonusType::Handgun;
    WeaponType Weapon = WeaponType::Colt;
    int32_t Amount = 10;
    host::Color Color{};
    float Size = 0.8f;
    float GlowSize = 0.0f;  // a soft unlit halo around the box so a bonus on the field catches the eye
    float GlowAlpha = 0.35f;
};

struct PoolSizes {
    int32_t Monster = 0;  // preloaded per monster type
    int32_t Effect = 0;   // per effect type
    int32_t Bonus = 0;    // per bonus type
};

struct StageData {
    static constexpr const char* FileName = "stage.json";
    // Objects made at start-up per pooled kind: enough for any wave, far from exhausting memory.
    static constexpr int32_t kMaxPool = 1000;
    static const host::Schema& Schema();

    CameraShot Ready, Ingame, EndFail;
    GateLook Gate;
    SlabLook Ground;
    SlabLook HitPlane;
    LaneLook Lanes;
    host::Vec3 WeaponStart{0.0f};
    PoolSizes Pools;
    std::vector<EffectLook> Effects;  // one per effect type
    std::vector<BonusLook> Bonuses;   // one per bonus type that drops
    float TimeTakeDamage = 4.0f;
};

void from_json(const host::JsonValue& j, ShotPose& v);
void from_json(const host::JsonValue& j, CameraShot& v);
void from_json(const host::JsonValue& j, GateLook& v);
void from_json(const host::JsonValue& j, SlabLook& v);
void from_json(const host::JsonValue& j, LaneLook& v);
void from_json(const host::JsonValue& j, EffectLook& v);
void from_json(const host::JsonValue& j, BonusLook& v);
void from_json(const host::JsonValue& j, PoolSizes& v);
void from_json(const host::JsonValue& j, StageData& v);

// Readers for the scene files' points and colours, [x, y, z] and [r, g, b] or [r, g, b, a].
namespace scene_json {
void ReadVec3(const host::JsonValue& j, const char* name, host::Vec3& out);
void ReadColor(const host::JsonValue& j, const char* name, host::Color& out);
}  // namespace scene_json
