/*
 * Describes stage.json as a schema and reads it into StageData: camera shots, gate, ground, lanes,
 * pools, effects and bonuses. The from_json overload for StageData reads the top-level fields, and
 * those of a struct type go through their own overloads further up. ReadVec3 and ReadColor, shared
 * with the monster looks, turn number lists into vectors and colours and check their length. The
 * readers check mainly form; most numeric limits are held by the schema or by ValidateSceneFiles,
 * so a value that has been read is not yet known to fit the scene.
 */
#include "game/scene/StageData.h"

#include <limits>

#include "game/data/JsonFields.h"

using json_fields::ReadField;

namespace scene_json {

// The list is read whole before its length is checked, and out is written last, so a wrong count
// throws and leaves out as it was.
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
    // Alpha defaults to 1, fully opaque: [1, 0, 0] becomes (1, 0, 0, 1).
    out = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

}  // namespace scene_json

using scene_json::ReadColor;
using scene_json::ReadVec3;

// The static pieces are built on the first call, in order, each before the object that uses it;
// keep a new piece above its first use.
const host::Schema& StageData::Schema() {
    using S = host::Schema;
    using json_fields::EnumSchema;
    // Lower bounds of these are checked against the rest of the scene (ValidateSceneFiles), which says
    // why a value is wrong; the schema holds the shapes and the caps that keep memory bounded.
    const S positive = S::Number(0);
    // Caps the value from above and lets negatives through to the later check. With upTo(1000),
    // 1001 is refused here while -5 passes. The lower end is the smallest int32_t, so a number
    // that passes also fits that type.
    auto upTo = [](int64_t max) { return S::Int(std::numeric_limits<int32_t>::min(), max); };
    static const S pose = S::Object({
        S::Required("Position", S::Vec3()),
        S::Required("Euler", S::Vec3()),
        S::Required("FieldOfView", S::Number()),
    });
    // Portrait takes the plain pose and not another shot, so a portrait framing cannot carry a
    // portrait of its own.
    static const S shot = S::Object({
        S::Required("Position", S::Vec3()),
        S::Required("Euler", S::Vec3()),
        S::Required("FieldOfView", S::Number()),
        S::Optional("Portrait", pose),
    });
    static const S slab = S::Object({
        S::Required("Center", S::Vec3()),
        S::Required("Size", S::Vec3()),
        S::Required("Color", S::Color()),
    });
    // The gate's dressing uses the same part description as the monsters, so a change to
    // MonsterPartLookSchema also changes what stage.json accepts. The lower bound of 0 allows an
    // empty list.
    const S pieces = S::List(MonsterPartLookSchema(), 0, 256);
    static const S gate = S::Object({
        S::Required("Position", S::Vec3()),
        S::Required("Euler", S::Vec3()),
        S::Required("TriggerCenter", S::Vec3()),
        S::Required("TriggerSize", S::Vec3()),
        S::Required("LeafSize", S::Vec3()),
        S::Required("LeafColor", S::Color()),
        S::Required("WallSize", S::Vec3()),
        S::Required("WallColor", S::Color()),
        S::Required("Towers", S::List(S::Vec3(), 0, 64)),
        S::Required("TowerSize", S::Vec3()),
        S::Required("TowerColor", S::Color()),
        S::Required("FallColor", S::Color()),
        S::Optional("WallPieces", pieces),
        S::Optional("TowerPieces", pieces),
        S::Optional("LeafPieces", pieces),
    });
    static const S lanes = S::Object({
        S::Required("Width", positive),
        S::Optional("Height", S::Number()),
        S::Required("From", S::Number()),
        S::Required("Beyond", S::Number()),
        S::Required("Color", S::Color()),
        S::Optional("EdgeWidth", positive),
        S::Optional("EdgeColor", S::Color()),
    });
    static const S effect = S::Object({
        S::Required("Type", EnumSchema<EffectType>()),
        S::Required("TimeDestroy", S::Number()),
        S::Optional("StartDestroy", S::Bool()),
        S::Required("Color", S::Color()),
        S::Required("Size", S::Number()),
        S::Required("Count", upTo(1000)),
    });
    static const S bonus = S::Object({
        S::Required("Type", EnumSchema<BonusType>()),
        S::Required("Weapon", EnumSchema<WeaponType>()),
        S::Required("Amount", S::Int()),
        S::Required("Color", S::Color()),
        S::Required("Size", S::Number()),
        S::Optional("GlowSize", positive),
        S::Optional("GlowAlpha", S::Number(0, 1)),
    });
    // One cap for all three pools, taken from kMaxPool, so a mistyped size cannot make the scene
    // build an unbounded number of objects.
    const S pool = upTo(kMaxPool);
    static const S schema = S::Object({
        S::Required("Ready", shot),
        S::Required("Ingame", shot),
        S::Required("EndFail", shot),
        S::Required("Gate", gate),
        S::Required("Ground", slab),
        S::Required("HitPlane", slab),
        S::Optional("Lanes", lanes),
        S::Required("WeaponStart", S::Vec3()),
        S::Required("Pools", S::Object({S::Required("Monster", pool), S::Required("Effect", pool), S::Required("Bonus", pool)})),
        S::Required("Effects", S::List(effect, 0, 64)),
        S::Required("Bonuses", S::List(bonus, 0, 64)),
        S::Required("TimeTakeDamage", S::Number()),
    });
    return schema;
}

void from_json(const host::JsonValue& j, ShotPose& v) {
    ReadVec3(j, "Position", v.Position);
    ReadVec3(j, "Euler", v.Euler);
    ReadField(j, "FieldOfView", v.FieldOfView);
}

void from_json(const host::JsonValue& j, CameraShot& v) {
    // The cast picks the ShotPose overload for the three shared fields. Without it the call would
    // choose this same function again and recurse without end.
    from_json(j, static_cast<ShotPose&>(v));
    if (j.contains("Portrait")) {
        // Read into a local first, so v.Portrait is assigned only after the whole pose has been
        // read. A shot without the field leaves the optional alone, and ShotFraming then widens
        // the landscape angle instead.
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
    // ReadVec3 needs a field name, which the items of a list do not have, so the towers are read
    // as raw number lists and checked one by one. For [[0, 0, 5], [1, 2]] the error points at
    // .Towers[1].
    std::vector<std::vector<float>> towers;
    ReadField(j, "Towers", towers);
    // Emptied first, so reading into a GateLook that already has towers replaces them instead of
    // adding to them.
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
    // Zero is allowed for both widths. The test also covers an EdgeWidth that was missing from the
    // file and kept its default.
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
        // The type is tested before get, so 0, 1 or a quoted word is reported with the field's
        // name instead of being taken as a flag.
        if (!j["StartDestroy"].is_boolean()) throw DataFormatError(".StartDestroy", "expected true or false");
        v.StartDestroy = j["StartDestroy"].get<bool>();
    }
    ReadColor(j, "Color", v.Color);
    ReadField(j, "Size", v.Size);
    ReadField(j, "Count", v.Count);
}

// Both glow fields are optional and keep their defaults. The 0 to 1 range of GlowAlpha is held by
// the schema alone, so a look read without it is not limited here.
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

// Lanes is the one optional block; any other missing field is left to ReadField. An exception part
// way leaves v partly filled, so the result is usable only when the whole read succeeds.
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
