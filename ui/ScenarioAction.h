#pragma once
// One step of a flying icon's flight (see ParticleAttractor): which scenario operation it runs and
// that operation's arguments. Designer data; from_json reads the value fields (TransformParam is a
// scene reference and is set by whoever builds the attractor).
#include <cstdint>

#include "host/Ease.h"
#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Transform.h"

struct ScenarioAction {
    int32_t ActionID = 0;
    host::Ease TweenEase = host::Ease::Default;
    host::Vec3 VectorParam_1{0.0f};
    host::Vec3 VectorParam_2{0.0f};
    host::Ref<host::Transform> TransformParam;
    float FloatParam = 0.0f;
    bool BoolParam = false;
    float DurationFloatParam = 0.0f;
    host::Vec2 RangeFloatParam{0.0f};
};

// Fields by name; eases by number, as designer data stores them. Unknown fields are an error.
void from_json(const host::JsonValue& j, ScenarioAction& v);
// One step as a data file holds it, for the schemas of the files with flights in them.
const host::Schema& ScenarioActionSchema();
