#include "game/scene/StageData.h"

#include "game/data/JsonFields.h"

using json_fields::ReadField;

namespace scene_json {

void ReadVec3(const host::JsonValue& j, const char* name, host::Vec3& out) {
    std::vector<float> v;
    ReadField(j, name, v);
    if (v.size() != 3)
        throw DataFormatError(std::string(".") + name, "expected [x, y, z], found " + std::to_string(v.size()) + " numbers");
    out = {v[0], v[1], v[2]};
}

void ReadColor(const host::JsonValue& j, const char* name, host::Color& out) {
    std::vector<float> v;
    ReadField(j, name, v);
    if (v.size() != 3 && v.size() != 4)
        throw DataFormatError(std::string(".") + name,
                              "expected [r, g, b] or [r, g, b, a], found " + std::to_string(v.size()) + " numbers");
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

}  // namespace scene_json

using scene_json::ReadColor;
using scene_json::ReadVec3;

void from_json(const host::JsonValue& j, ShotPose& v) {
    ReadVec3(j, "Position", v.Position);
    ReadVec3(j, "Euler", v.Euler);
    ReadField(j, "FieldOfView", v.FieldOfView);
}

void from_json(const host::JsonValue& j, CameraShot& v) {
    from_json(j, static_cast<ShotPose&>(v));
    if (j.contains("Portrait")) {
        ShotPose portrait;
        ReadField(j, "Portrait", portrait);
        v.Portrait = portrait;
    }
}

void from_json(const host::JsonValue& j, GateLook& v) {
    ReadVec3(j, "Position", v.Position);
    ReadVec3(j, "Euler", v.Euler);
    ReadVec3(j, "TriggerCenter", v.TriggerCenter);
    ReadVec3(j, "TriggerSize", v.TriggerSize);
    ReadVec3(j, "LeafSize", v.LeafSize);
    ReadColor(j, "LeafColor", v.LeafColor);
    ReadVec3(j, "WallSize", v.WallSize);
    ReadColor(j, "WallColor", v.WallColor);
    std::vector<std::vector<float>> towers;
    ReadField(j, "Towers", towers);
    v.Towers.clear();
    for (size_t i = 0; i < towers.size(); ++i) {
        if (towers[i].size() != 3)
            throw DataFormatError(".Towers[" + std::to_string(i) + "]", "expected [x, y, z]");
        v.Towers.emplace_back(towers[i][0], towers[i][1], towers[i][2]);
    }
    ReadVec3(j, "TowerSize", v.TowerSize);
    ReadColor(j, "TowerColor", v.TowerColor);
    ReadColor(j, "FallColor", v.FallColor);
    if (j.contains("WallPieces")) ReadField(j, "WallPieces", v.WallPieces);
    if (j.contains("TowerPieces")) ReadField(j, "TowerPieces", v.TowerPieces);
    if (j.contains("LeafPieces")) ReadField(j, "LeafPieces", v.LeafPieces);
}

void from_json(const host::JsonValue& j, LaneLook& v) {
    ReadField(j, "Width", v.Width);
    if (j.contains("Height")) ReadField(j, "Height", v.Height);
    ReadField(j, "From", v.From);
    ReadField(j, "Beyond", v.Beyond);
    ReadColor(j, "Color", v.Color);
    if (j.contains("EdgeWidth")) ReadField(j, "EdgeWidth", v.EdgeWidth);
    if (j.contains("EdgeColor")) ReadColor(j, "EdgeColor", v.EdgeColor);
    if (v.Width < 0 || v.EdgeWidth < 0) throw DataFormatError(".Width", "lane widths must not be negative");
}

void from_json(const host::JsonValue& j, SlabLook& v) {
    ReadVec3(j, "Center", v.Center);
    ReadVec3(j, "Size", v.Size);
    ReadColor(j, "Color", v.Color);
}

void from_json(const host::JsonValue& j, EffectLook& v) {
    ReadField(j, "Type", v.Type);
    ReadField(j, "TimeDestroy", v.TimeDestroy);
    if (j.contains("StartDestroy")) {
        if (!j["StartDestroy"].is_boolean()) throw DataFormatError(".StartDestroy", "expected true or false");
        v.StartDestroy = j["StartDestroy"].get<bool>();
    }
    ReadColor(j, "Color", v.Color);
    ReadField(j, "Size", v.Size);
    ReadField(j, "Count", v.Count);
}

void from_json(const host::JsonValue& j, BonusLook& v) {
    ReadField(j, "Type", v.Type);
    ReadField(j, "Weapon", v.Weapon);
    ReadField(j, "Amount", v.Amount);
    ReadColor(j, "Color", v.Color);
    ReadField(j, "Size", v.Size);
    if (j.contains("GlowSize")) ReadField(j, "GlowSize", v.GlowSize);
    if (j.contains("GlowAlpha")) ReadField(j, "GlowAlpha", v.GlowAlpha);
}

void from_json(const host::JsonValue& j, PoolSizes& v) {
    ReadField(j, "Monster", v.Monster);
    ReadField(j, "Effect", v.Effect);
    ReadField(j, "Bonus", v.Bonus);
}

void from_json(const host::JsonValue& j, StageData& v) {
    ReadField(j, "Ready", v.Ready);
    ReadField(j, "Ingame", v.Ingame);
    ReadField(j, "EndFail", v.EndFail);
    ReadField(j, "Gate", v.Gate);
    ReadField(j, "Ground", v.Ground);
    ReadField(j, "HitPlane", v.HitPlane);
    if (j.contains("Lanes")) ReadField(j, "Lanes", v.Lanes);
    ReadVec3(j, "WeaponStart", v.WeaponStart);
    ReadField(j, "Pools", v.Pools);
    ReadField(j, "Effects", v.Effects);
    ReadField(j, "Bonuses", v.Bonuses);
    ReadField(j, "TimeTakeDamage", v.TimeTakeDamage);
}
