/*
 * Turns monsters_look.json into MonsterLooks and works out how high a dead body must be raised to
 * rest on the ground. The schemas describe the accepted JSON, while the from_json overloads fill
 * the structs from the outside in: all looks, then one look, then its motion, death, parts and hit
 * boxes. Fields that may be missing keep the defaults already in the struct. Order matters inside
 * a look: the parts are read and their parents checked before DeadBodyLift walks them, because
 * that walk relies on every parent coming first. Bad values leave as DataFormatError, carrying the
 * field's path and the reason.
 */
#include "game/scene/MonsterLook.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/data/JsonFields.h"
#include "game/scene/StageData.h"

using json_fields::ReadField;
using scene_json::ReadColor;
using scene_json::ReadVec3;

namespace {

// The match is exact, including case. The names also stand in MonsterPartLookSchema, and LowestY
// has a case for each shape, so a new shape has to be added in all three places.
host::MeshShape ShapeNamed(const std::string& name) {
    static const std::pair<const char*, host::MeshShape> shapes[] = {
        {"Box", host::MeshShape::Box},         {"Sphere", host::MeshShape::Sphere},
        {"Capsule", host::MeshShape::Capsule}, {"Cylinder", host::MeshShape::Cylinder},
        {"Plane", host::MeshShape::Plane},     {"Cone", host::MeshShape::Cone}};
    for (auto& [n, s] : shapes)
        if (name == n) return s;
    throw DataFormatError(".Shape", "'" + name + "' is no shape (Box, Sphere, Capsule, Cylinder, Plane, Cone)");
}

// Like ShapeNamed, this list has a twin in MonsterPartLookSchema; a swing added to one alone is
// either refused by the schema or throws here.
MonsterPose::Swing SwingNamed(const std::string& name) {
    static const std::pair<const char*, MonsterPose::Swing> swings[] = {
        {"None", MonsterPose::Swing::None}, {"Leg", MonsterPose::Swing::Leg}, {"Arm", MonsterPose::Swing::Arm},
        {"Wing", MonsterPose::Swing::Wing}, {"Tail", MonsterPose::Swing::Tail}, {"Head", MonsterPose::Swing::Head}};
    for (auto& [n, s] : swings)
        if (name == n) return s;
    throw DataFormatError(".Swing", "'" + name + "' is no swing (None, Leg, Arm, Wing, Tail, Head)");
}

// A missing field gives the fallback, but a present one must be a real JSON boolean: 1 or "true"
// throws instead of being converted.
bool ReadBool(const host::JsonValue& j, const char* name, bool fallback) {
    auto it = j.find(name);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw DataFormatError(std::string(".") + name, "expected true or false");
    return it->get<bool>();
}

// Leaves out untouched when the field is missing, so the default set in the struct survives. This
// is what lets a Motion block name just the values it changes.
template <class T>
void ReadOptional(const host::JsonValue& j, const char* name, T& out) {
    if (j.contains(name)) ReadField(j, name, out);
}

// How far a shape drawn through m reaches below m's origin height: the lowest y of the unit shape,
// found from the column heights (a box's corners, a sphere's ellipsoid, a capsule's or cylinder's
// axis plus its round section).
float LowestY(const host::Mat4& m, host::MeshShape shape) {
    // Row 1 of the matrix: how much height one unit along each local axis adds, and the height of
    // the origin. Rotation and scale are both already in these numbers, so a box of Size y 2
    // standing upright has ay = 2 and reaches 0.5 * 2 = 1 below its centre.
    const float ax = m[0][1], ay = m[1][1], az = m[2][1], cy = m[3][1];
    const float round = std::sqrt(ax * ax + ay * ay + az * az);  // a unit-diameter sphere: 0.5 * this
    const float disc = std::sqrt(ax * ax + az * az);               // a unit-diameter disc in x-z
    switch (shape) {
        case host::MeshShape::Box: return cy - 0.5f * (std::abs(ax) + std::abs(ay) + std::abs(az));
        case host::MeshShape::Sphere: return cy - 0.5f * round;
        // The axis runs half a unit each way and the round end adds another half. Upright at scale
        // 1 with cy = 1 this gives 1 - 0.5 - 0.5 = 0, so the capsule just touches the ground.
        case host::MeshShape::Capsule: return cy - 0.5f * std::abs(ay) - 0.5f * round;
        // The axis is a full unit each way, hence no 0.5 on ay. Lying on its side ay is 0 and the
        // radius alone counts: cy - 0.5.
        case host::MeshShape::Cylinder: return cy - std::abs(ay) - 0.5f * disc;
        // The base disc sits at -0.5 and the tip at +0.5 along the axis. ay keeps its sign here
        // because the two ends differ: upside down, the tip may be the lowest point.
        case host::MeshShape::Cone: return std::min(cy - 0.5f * ay - 0.5f * disc, cy + 0.5f * ay);
        case host::MeshShape::Plane: return cy - 5.0f * disc;
    }
    return cy;
}

}  // namespace

// Poses the model as it lies dead and returns minus its lowest height. Example: a box of Size (1,
// 2, 0.5) at Position (0, 1, 0), with the body turned 90 degrees about x, has its centre at height
// 0 and its 0.5 side vertical, so the lowest point is -0.25 and the lift 0.25. A look without
// parts gives 0.
float DeadBodyLift(const MonsterLook& look) {
    const host::Mat4 body = glm::mat4_cast(host::FromEulerDegrees(look.Death.euler));
    std::map<std::string, host::Mat4> joints;
    float lowest = 0.0f;
    bool any = false;
    for (const auto& p : look.Parts) {
        auto parent = joints.find(p.Parent);
        // A parent that has not been met yet falls back to the body. The reader of MonsterLook
        // rejects such lists, so this matters for looks put together in code.
        const host::Mat4& base = p.Parent.empty() || parent == joints.end() ? body : parent->second;
        const host::Mat4 joint = glm::translate(base, p.Position) * glm::mat4_cast(host::FromEulerDegrees(p.HasDead ? p.Dead : p.Euler));
        // The joint is stored before Offset and Size are applied, so a child follows its parent's
        // position and rotation but is not stretched by the parent's size.
        joints[p.Name] = joint;
        const float y = LowestY(glm::scale(glm::translate(joint, p.Offset), p.Size), p.Shape);
        // The first part sets the value instead of being compared with 0. A model lying wholly
        // above its origin, say from 0.4 up, then gets a lift of -0.4 and is lowered to the
        // ground.
        lowest = any ? std::min(lowest, y) : y;
        any = true;
    }
    return -lowest;
}

void from_json(const host::JsonValue& j, MonsterPose::Motion& v) {
    ReadOptional(j, "Stride", v.stride);
    ReadOptional(j, "LegSwing", v.legSwing);
    ReadOptional(j, "ArmSwing", v.armSwing);
    ReadOptional(j, "Bob", v.bob);
    ReadOptional(j, "Sway", v.sway);
    ReadOptional(j, "Lean", v.lean);
    ReadOptional(j, "ArmRaise", v.armRaise);
    ReadOptional(j, "Lunge", v.lunge);
    v.alternateArms = ReadBool(j, "AlternateArms", v.alternateArms);
    ReadOptional(j, "Flap", v.flap);
    ReadOptional(j, "FlapRate", v.flapRate);
    ReadOptional(j, "Wag", v.wag);
    ReadOptional(j, "Nod", v.nod);
    ReadOptional(j, "KnockBack", v.knockBack);
    ReadOptional(j, "KnockTilt", v.knockTilt);
    ReadOptional(j, "KnockSeconds", v.knockSeconds);
    // Checked after all the reads, so it covers the default as well as a value from the file.
    if (v.knockSeconds <= 0.1f) throw DataFormatError(".KnockSeconds", "must be more than 0.1 s");
}

void from_json(const host::JsonValue& j, MonsterPose::Death& v) {
    ReadVec3(j, "Euler", v.euler);
    ReadField(j, "Seconds", v.seconds);
    if (v.seconds <= 0.0f) throw DataFormatError(".Seconds", "must be more than 0");
    // Read as a number so that the range can be checked before the cast; a missing Ease keeps the
    // default. The lift is not set here, since it depends on the parts.
    int32_t ease = static_cast<int32_t>(v.ease);
    ReadOptional(j, "Ease", ease);
    if (ease < 0 || ease > static_cast<int32_t>(host::Ease::InOutBounce))
        throw DataFormatError(".Ease", std::to_string(ease) + " is no ease (0 to " +
                                           std::to_string(static_cast<int32_t>(host::Ease::InOutBounce)) + ")");
    v.ease = static_cast<host::Ease>(ease);
}

const host::Schema& MonsterPartLookSchema() {
    using S = host::Schema;
    static const S schema = S::Object({
        S::Required("Name", S::Text()),
        S::Required("Shape", S::Text({"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"})),
        S::Required("Position", S::Vec3()),
        S::Required("Size", S::Vec3()),
        S::Required("Color", S::Color()),
        S::Optional("Euler", S::Vec3()),
        S::Optional("Offset", S::Vec3()),
        S::Optional("Swing", S::Text({"None", "Leg", "Arm", "Wing", "Tail", "Head"})),
        S::Optional("Phase", S::Number()),
        S::Optional("Parent", S::Text()),
        S::Optional("Dead", S::Vec3()),
        S::Optional("Unlit", S::Bool()),
    });
    return schema;
}

const host::Schema& MonsterLooks::Schema() {
    using S = host::Schema;
    static const S look = S::Object({
        S::Required("Hover", S::Number()),
        S::Optional("Motion", S::Object({
            S::Optional("Stride", S::Number()), S::Optional("LegSwing", S::Number()),
            S::Optional("ArmSwing", S::Number()), S::Optional("Bob", S::Number()),
            S::Optional("Sway", S::Number()), S::Optional("Lean", S::Number()),
            S::Optional("ArmRaise", S::Number()), S::Optional("Lunge", S::Number()),
            S::Optional("AlternateArms", S::Bool()), S::Optional("Flap", S::Number()),
            S::Optional("FlapRate", S::Number()), S::Optional("Wag", S::Number()),
            S::Optional("Nod", S::Number()), S::Optional("KnockBack", S::Number()),
            S::Optional("KnockTilt", S::Number()), S::Optional("KnockSeconds", S::Number()),
        })),
        S::Optional("Death", S::Object({
            S::Required("Euler", S::Vec3()), S::Required("Seconds", S::Number()),
            S::Optional("Ease", S::Int()),
        })),
        // Every part is a drawn object of every pooled monster: a few dozen make a model.
        S::Required("Parts", S::List(MonsterPartLookSchema(), 1, 64)),
        S::Required("HitBoxes", S::List(S::Object({S::Required("Center", S::Vec3()), S::Required("Size", S::Vec3())}), 1, 16)),
        S::Required("BurstColor", S::Color()),
        S::Required("BurstCount", S::Int(0, 1000)),
    });
    // Built once, on the first call. The keys are limited to the MonsterType names in any case, so
    // a misspelt monster is reported as an unknown key.
    static const S schema = [] {
        S types = S::Map(look);
        std::vector<std::string> names(EnumNames<MonsterType>::Names.begin(), EnumNames<MonsterType>::Names.end());
        types.KeysFrom(std::move(names)).IgnoringCase();
        return types;
    }();
    return schema;
}

void from_json(const host::JsonValue& j, MonsterPartLook& v) {
    ReadField(j, "Name", v.Name);
    std::string text;
    ReadField(j, "Shape", text);
    v.Shape = ShapeNamed(text);
    ReadVec3(j, "Position", v.Position);
    ReadVec3(j, "Size", v.Size);
    ReadColor(j, "Color", v.Color);
    if (j.contains("Euler")) ReadVec3(j, "Euler", v.Euler);
    if (j.contains("Offset")) ReadVec3(j, "Offset", v.Offset);
    if (j.contains("Swing")) {
        ReadField(j, "Swing", text);
        v.Swing = SwingNamed(text);
    }
    if (j.contains("Phase")) ReadField(j, "Phase", v.Phase);
    ReadOptional(j, "Parent", v.Parent);
    // Presence is kept in its own flag because (0, 0, 0) is a valid dead pose; without the flag,
    // DeadBodyLift could not tell it from "keep Euler".
    v.HasDead = j.contains("Dead");
    if (v.HasDead) ReadVec3(j, "Dead", v.Dead);
    v.Unlit = ReadBool(j, "Unlit", false);
}

void from_json(const host::JsonValue& j, HitBoxLook& v) {
    ReadVec3(j, "Center", v.Center);
    ReadVec3(j, "Size", v.Size);
}

void from_json(const host::JsonValue& j, MonsterLook& v) {
    ReadField(j, "Hover", v.Hover);
    ReadOptional(j, "Motion", v.Motion);
    ReadOptional(j, "Death", v.Death);
    ReadField(j, "Parts", v.Parts);
    // Names seen so far. A part's own name goes in after its check, so a part cannot ride on
    // itself and no cycle can form. With "Eye" at index 1 riding on "Head" at index 2, the error
    // names .Parts[1].Parent.
    std::set<std::string> earlier;
    for (size_t i = 0; i < v.Parts.size(); ++i) {
        const auto& p = v.Parts[i];
        if (!p.Parent.empty() && !earlier.contains(p.Parent))
            throw DataFormatError(".Parts[" + std::to_string(i) + "].Parent",
                                  "'" + p.Parent + "' is no part listed before " + p.Name);
        earlier.insert(p.Name);
    }
    // Needs both Death.euler and the finished Parts, so it must stay below those reads. With no
    // Death in the file it uses the default pose.
    v.Death.lift = DeadBodyLift(v);
    ReadField(j, "HitBoxes", v.HitBoxes);
    ReadColor(j, "BurstColor", v.BurstColor);
    ReadField(j, "BurstCount", v.BurstCount);
    if (v.HitBoxes.empty()) throw DataFormatError(".HitBoxes", "a monster needs at least one hit box");
}

void from_json(const host::JsonValue& j, MonsterLooks& v) {
    json_fields::ReadValue(j, v.Types);
    // Walks the enum values from 0 up, which needs MonsterType to be numbered without gaps. A type
    // added to the enum therefore stops the load until it has a look.
    for (size_t i = 0; i < EnumCount<MonsterType>(); ++i)
        if (!v.Types.contains(static_cast<MonsterType>(i)))
            throw DataFormatError(std::string(EnumName(static_cast<MonsterType>(i))), "the monster type has no look");
}
