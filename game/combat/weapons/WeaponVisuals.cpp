/*
 * Describes the weapon data twice: as a schema that states the permitted shape and ranges, and as
 * from_json readers that fill the structs. The top reader takes the weapons and the knife, and the
 * nested blocks go through the readers of their own types. Required fields are read outright,
 * while an absent optional one keeps the default from its struct. A few rules are checked again in
 * the readers, with an error naming the field, because the code that builds the weapons depends on
 * them.
 */
#include "game/combat/weapons/WeaponVisuals.h"

#include <string>

#include "game/data/JsonFields.h"
#include "game/scene/StageData.h"

namespace {

// Reads into a list of any length first, so a wrong count can be reported with the number found:
// [1, 2] fails with "found 2 numbers".
host::Vec3 ReadVec3(const host::JsonValue& j, std::string_view name) {
    std::vector<float> xyz;
    json_fields::ReadField(j, name, xyz);
    if (xyz.size() != 3)
        throw DataFormatError(std::string(name), "expected [x, y, z], found " + std::to_string(xyz.size()) + " numbers");
    return {xyz[0], xyz[1], xyz[2]};
}

host::Color ReadColor(const host::JsonValue& j, std::string_view name) {
    std::vector<float> c;
    json_fields::ReadField(j, name, c);
    if (c.size() != 3 && c.size() != 4)
        throw DataFormatError(std::string(name), "expected [r, g, b] or [r, g, b, a], found " +
                                                     std::to_string(c.size()) + " numbers");
    // Alpha may be left out and then means opaque: [1, 0.5, 0] reads as (1, 0.5, 0, 1).
    return {c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

// Leaves out untouched when the field is absent, so callers pass a member that already holds its
// default; a knife without Preload keeps 8.
template <class T>
void Optional(const host::JsonValue& j, std::string_view name, T& out) {
    if (j.contains(name)) json_fields::ReadField(j, name, out);
}

}  // namespace

// The nested schemas are built first because the later ones are composed from them. They are
// function statics, so they are made on the first call and the returned reference stays valid. A
// field added here needs a matching read in from_json, and the reverse.
const host::Schema& WeaponVisuals::Schema() {
    using S = host::Schema;
    // The bound here is 0. Fields that must stay clear of zero, such as Deltx and TimeDestroy, use
    // a minimum of 0.001 instead.
    const S positive = S::Number(0);
    static const S part = S::Object({
        S::Required("Shape", S::Text({"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"})),
        S::Required("Size", S::Vec3()),
        S::Optional("Offset", S::Vec3()),
        S::Required("Color", S::Color()),
    });
    static const S particles = S::Object({
        S::Required("Duration", positive),
        S::Optional("Looping", S::Bool()),
        S::Optional("EmissionRate", S::Number(0, 10000)),
        S::Optional("BurstCount", S::Int(0, 1000)),
        S::Required("Lifetime", positive),
        S::Required("Speed", S::Number()),
        S::Required("Size", positive),
        S::Required("Color", S::Color()),
        S::Optional("Offset", S::Vec3()),
    });
    // One schema serves all four weapons, so FlameSize has to be optional here even though the
    // flamethrower can't do without it. That rule is enforced in the reader of the whole file,
    // which knows each weapon's position.
    static const S weapon = S::Object({
        S::Required("Name", S::Text()),
        S::Required("Model", S::Text()),
        S::Required("Parts", S::List(part, 0, 64)),
        S::Optional("Muzzle", particles),
        S::Optional("Cartridges", particles),
        S::Optional("FlameSize", S::Vec3()),
        S::Optional("FlameOffset", S::Vec3()),
        S::Optional("FiringSound", S::Text()),
    });
    // Exactly four weapons, one for each WeaponType.
    static const S schema = S::Object({
        S::Required("Weapons", S::List(weapon, 4, 4)),
        S::Required("Knife", S::Object({
                                 S::Required("Deltx", S::Number(0.001)),
                                 S::Required("Width", positive),
                                 S::Required("Sprite", S::Text()),
                                 S::Required("Color", S::Color()),
                                 S::Required("TimeDestroy", S::Number(0.001)),
                                 S::Optional("Preload", S::Int(0, StageData::kMaxPool)),
                                 S::Optional("SwipeEvery", S::Number(0.001)),
                                 // The trail keeps its points in one buffer reserved up front.
                                 S::Optional("Trail", S::Object({
                                                          S::Required("Life", S::Number(0.001, 60)),
                                                          S::Required("Width", positive),
                                                          S::Required("CoreWidth", positive),
                                                          S::Required("Color", S::Color()),
                                                          S::Required("CoreColor", S::Color()),
                                                          S::Optional("Lift", S::Number()),
                                                          S::Optional("MaxPoints", S::Int(0, 4096)),
                                                      })),
                             })),
    });
    return schema;
}

void from_json(const host::JsonValue& j, WeaponVisuals::Part& v) {
    json_fields::ReadField(j, "Shape", v.Shape);
    v.Size = ReadVec3(j, "Size");
    // ReadVec3 refuses a missing field, so optional vectors are tested for first.
    if (j.contains("Offset")) v.Offset = ReadVec3(j, "Offset");
    v.Color = ReadColor(j, "Color");
}

void from_json(const host::JsonValue& j, WeaponVisuals::Particles& v) {
    json_fields::ReadField(j, "Duration", v.Duration);
    if (j.contains("Looping")) {
        // The type is tested before the conversion, so a number or a text here gives an error that
        // names the field.
        if (!j["Looping"].is_boolean()) throw DataFormatError(".Looping", "expected true or false");
        v.Looping = j["Looping"].get<bool>();
    }
    Optional(j, "EmissionRate", v.EmissionRate);
    Optional(j, "BurstCount", v.BurstCount);
    json_fields::ReadField(j, "Lifetime", v.Lifetime);
    json_fields::ReadField(j, "Speed", v.Speed);
    json_fields::ReadField(j, "Size", v.Size);
    v.Color = ReadColor(j, "Color");
    if (j.contains("Offset")) v.Offset = ReadVec3(j, "Offset");
}

void from_json(const host::JsonValue& j, WeaponVisuals::Weapon& v) {
    json_fields::ReadField(j, "Name", v.Name);
    json_fields::ReadField(j, "Model", v.Model);
    json_fields::ReadField(j, "Parts", v.Parts);
    // The flag tells an absent block from one that merely repeats the defaults; AddFirearmParts
    // creates a particle system only when it is set.
    v.HasMuzzle = j.contains("Muzzle");
    if (v.HasMuzzle) json_fields::ReadField(j, "Muzzle", v.Muzzle);
    v.HasCartridges = j.contains("Cartridges");
    if (v.HasCartridges) json_fields::ReadField(j, "Cartridges", v.Cartridges);
    Optional(j, "FiringSound", v.FiringSound);
    if (j.contains("FlameSize")) v.FlameSize = ReadVec3(j, "FlameSize");
    if (j.contains("FlameOffset")) v.FlameOffset = ReadVec3(j, "FlameOffset");
}

void from_json(const host::JsonValue& j, WeaponVisuals::TrailLook& v) {
    json_fields::ReadField(j, "Life", v.Life);
    // A point ages from 0 to 1 over Life, so a life of zero has no meaning. The negated test also
    // turns away a NaN.
    if (!(v.Life > 0)) throw DataFormatError("Life", "must be above 0");
    json_fields::ReadField(j, "Width", v.Width);
    json_fields::ReadField(j, "CoreWidth", v.CoreWidth);
    v.Color = ReadColor(j, "Color");
    v.CoreColor = ReadColor(j, "CoreColor");
    Optional(j, "Lift", v.Lift);
    Optional(j, "MaxPoints", v.MaxPoints);
}

void from_json(const host::JsonValue& j, WeaponVisuals::Slash& v) {
    json_fields::ReadField(j, "Deltx", v.Deltx);
    json_fields::ReadField(j, "Width", v.Width);
    json_fields::ReadField(j, "Sprite", v.Sprite);
    v.Color = ReadColor(j, "Color");
    json_fields::ReadField(j, "TimeDestroy", v.TimeDestroy);
    Optional(j, "Preload", v.Preload);
    Optional(j, "SwipeEvery", v.SwipeEvery);
    // Without a Trail block the ribbon keeps the TrailLook defaults, a life of 0.3 s and a width
    // of 0.6 among them.
    if (j.contains("Trail")) json_fields::ReadField(j, "Trail", v.Trail);
}

void from_json(const host::JsonValue& j, WeaponVisuals& v) {
    json_fields::ReadField(j, "Weapons", v.Weapons);
    // Has to come before the flamethrower is read by index below, which would run past the end of
    // a shorter list.
    if (v.Weapons.size() != 4)
        throw DataFormatError("Weapons", "expected 4 weapons (knife, pistol, minigun, flamethrower), found " +
                                             std::to_string(v.Weapons.size()));
    json_fields::ReadField(j, "Knife", v.Knife);
    if (!(v.Knife.Deltx > 0)) throw DataFormatError("Knife.Deltx", "must be above 0");
    // Index 3 is the flamethrower in WeaponType order.
    const auto& flame = v.Weapons[3];
    // An omitted FlameSize is still (0, 0, 0) and fails here, as does a flat volume such as (1, 0,
    // 2). With no thickness on an axis the flame would have no volume to touch monsters with.
    if (!(flame.FlameSize.x > 0 && flame.FlameSize.y > 0 && flame.FlameSize.z > 0))
        throw DataFormatError("Weapons[3].FlameSize", "the flamethrower needs a flame volume of positive size");
}
