#pragma once
// Layout values of the gameplay scene that the tables depend on (data/scene.json): the lanes'
// start points, on which the j-th monster of every spawn row stands. Rows behind the first step
// back along world +x, monsters walk along world -x towards the gate.
#include <vector>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"

struct SceneLayout {
    static constexpr const char* FileName = "scene.json";
    // Lanes are capped: every lane is a column of monsters the built-in player and the pools serve.
    static constexpr std::size_t kMaxLanes = 1000;
    static const host::Schema& Schema();

    std::vector<host::Vec3> Lanes;

    bool operator==(const SceneLayout&) const = default;
};

void to_json(host::JsonValue& j, const SceneLayout& v);
void from_json(const host::JsonValue& j, SceneLayout& v);
