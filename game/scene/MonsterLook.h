#pragma once
// How each monster type looks (data/monsters_look.json): the primitives its model is made of, how
// each one moves, how the type walks, strikes, flinches and dies, its hit boxes and its death burst.
// Positions are in the monster's own frame (a part with a parent: in its parent's), +z forward (the
// way it walks) and y up.
#include <map>
#include <string>
#include <vector>

#include "game/combat/MonsterPose.h"
#include "game/data/MonsterType.h"
#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"
#include "host/MeshRenderer.h"

struct MonsterPartLook {
    std::string Name;
    host::MeshShape Shape = host::MeshShape::Box;
    host::Vec3 Position{0.0f};  // the part's joint
    host::Vec3 Euler{0.0f};
    host::Vec3 Size{1.0f};
    host::Vec3 Offset{0.0f};  // the mesh from the joint (a limb hangs below its shoulder or hip)
    host::Color Color{};
    MonsterPose::Swing Swing = MonsterPose::Swing::None;
    float Phase = 0;
    std::string Parent;  // another part it rides on (eyes on the head); none: the body
    bool HasDead = false;
    host::Vec3 Dead{0.0f};  // its rest angles once the monster is dead, when they differ
    bool Unlit = false;     // drawn at full colour (eyes that glow)
};

struct HitBoxLook {
    host::Vec3 Center{0.0f};
    host::Vec3 Size{1.0f};
};

struct MonsterLook {
    float Hover = 0;  // flyers keep their body this high
    MonsterPose::Motion Motion;
    MonsterPose::Death Death;  // its Lift is worked out from the parts, not read
    std::vector<MonsterPartLook> Parts;
    std::vector<HitBoxLook> HitBoxes;
    host::Color BurstColor{};
    int32_t BurstCount = 12;
};

struct MonsterLooks {
    static constexpr const char* FileName = "monsters_look.json";
    static const host::Schema& Schema();
    std::map<MonsterType, MonsterLook> Types;
};

// The lowest point of the model below its body's origin once it lies dead, with the shapes as the
// front-end draws them (unit box and sphere, capsule and cylinder two high, cone one high): the
// body is raised by this much so it rests on the ground instead of sinking into it or floating.
float DeadBodyLift(const MonsterLook& look);

void from_json(const host::JsonValue& j, MonsterPose::Motion& v);
void from_json(const host::JsonValue& j, MonsterPose::Death& v);

// A part's description, shared with the gate's dressing in stage.json.
const host::Schema& MonsterPartLookSchema();

void from_json(const host::JsonValue& j, MonsterPartLook& v);
void from_json(const host::JsonValue& j, HitBoxLook& v);
void from_json(const host::JsonValue& j, MonsterLook& v);
void from_json(const host::JsonValue& j, MonsterLooks& v);
