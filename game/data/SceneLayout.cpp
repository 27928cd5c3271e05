/*
 * Converts the lane points between JSON and SceneLayout and supplies the schema that bounds them.
 */
#include "game/data/SceneLayout.h"

#include "game/data/JsonFields.h"

void to_json(host::JsonValue& j, const SceneLayout& v) {
    j = host::JsonValue::object();
    host::JsonValue lanes = host::JsonValue::array();
    for (const auto& p : v.Lanes)
        lanes.push_back({json_fields::Float(p.x), json_fields::Float(p.y), json_fields::Float(p.z)});
    j["Lanes"] = std::move(lanes);
}

void from_json(const host::JsonValue& j, SceneLayout& v) {
    std::vector<std::vector<float>> lanes;
    json_fields::ReadField(j, "Lanes", lanes);
    // Cleared after the read, so a throw from ReadField leaves the old lanes; a bad point further
    // on leaves the points before it.
    v.Lanes.clear();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        // ReadField takes inner lists of whatever length, so the count is checked before indexing:
        // [1, 2] as the second point is reported at Lanes[1].
        if (lanes[i].size() != 3)
            throw DataFormatError("Lanes[" + std::to_string(i) + "]",
                                  "expected a point [x, y, z], found " + std::to_string(lanes[i].size()) + " numbers");
        v.Lanes.emplace_back(lanes[i][0], lanes[i][1], lanes[i][2]);
    }
}

const host::Schema& SceneLayout::Schema() {
    using S = host::Schema;
    static const S schema = S::Object({S::Required("Lanes", S::List(S::Vec3(), 0, kMaxLanes))});
    return schema;
}
