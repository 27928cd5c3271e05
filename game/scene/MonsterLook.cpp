#include "game/scene/MonsterLook.h"

#include "game/data/JsonFields.h"
#include "game/scene/StageData.h"

using json_fields::ReadField;
using scene_json::ReadColor;
using scene_json::ReadVec3;

namespace {

host::MeshShape ShapeNamed(const std::string& name) {
    static const std::pair<const char*, host::MeshShape> shapes[] = {
        {"Box", host::MeshShape::Box},         {"Sphere", host::MeshShape::Sphere},
        {"Capsule", host::MeshShape::Capsule}, {"Cylinder", host::MeshShape::Cylinder},
        {"Plane", host::MeshShape::Plane},     {"Cone", host::MeshShape::Cone}};
    for (auto& [n, s] : shapes)
        if (name == n) return s;
    throw DataFormatError(".Shape", "'" + name + "' is no shape (Box, Sphere, Capsule, Cylinder, Plane, Cone)");
}

MonsterPose::Swing SwingNamed(const std::string& name) {
    static const std::pair<const char*, MonsterPose::Swing> swings[] = {
        {"None", MonsterPose::Swing::None}, {"Leg", MonsterPose::Swing::Leg}, {"Arm", MonsterPose::Swing::Arm},
        {"Wing", MonsterPose::Swing::Wing}, {"Tail", MonsterPose::Swing::Tail}};
    for (auto& [n, s] : swings)
        if (name == n) return s;
    throw DataFormatError(".Swing", "'" + name + "' is no swing (None, Leg, Arm, Wing, Tail)");
}

}  // namespace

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
        S::Optional("Swing", S::Text({"None", "Leg", "Arm", "Wing", "Tail"})),
        S::Optional("Phase", S::Number()),
    });
    return schema;
}

const host::Schema& MonsterLooks::Schema() {
    using S = host::Schema;
    static const S look = S::Object({
        S::Required("Hover", S::Number()),
        // Every part is a drawn object of every pooled monster: a few dozen make a model.
        S::Required("Parts", S::List(MonsterPartLookSchema(), 1, 64)),
        S::Required("HitBoxes", S::List(S::Object({S::Required("Center", S::Vec3()), S::Required("Size", S::Vec3())}), 1, 16)),
        S::Required("BurstColor", S::Color()),
        S::Required("BurstCount", S::Int(0, 1000)),
    });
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
}

void from_json(const host::JsonValue& j, HitBoxLook& v) {
    ReadVec3(j, "Center", v.Center);
    ReadVec3(j, "Size", v.Size);
}

void from_json(const host::JsonValue& j, MonsterLook& v) {
    ReadField(j, "Hover", v.Hover);
    ReadField(j, "Parts", v.Parts);
    ReadField(j, "HitBoxes", v.HitBoxes);
    ReadColor(j, "BurstColor", v.BurstColor);
    ReadField(j, "BurstCount", v.BurstCount);
    if (v.HitBoxes.empty()) throw DataFormatError(".HitBoxes", "a monster needs at least one hit box");
}

void from_json(const host::JsonValue& j, MonsterLooks& v) {
    json_fields::ReadValue(j, v.Types);
    for (size_t i = 0; i < EnumCount<MonsterType>(); ++i)
        if (!v.Types.contains(static_cast<MonsterType>(i)))
            throw DataFormatError(std::string(EnumName(static_cast<MonsterType>(i))), "the monster type has no look");
}
