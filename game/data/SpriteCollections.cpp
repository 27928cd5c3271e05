/*
 * Converts the list of monster materials between JSON and SpriteCollections, placing a read
 * problem at the list entry it came from.
 */
#include "game/data/SpriteCollections.h"

#include "game/data/JsonFields.h"

void to_json(host::JsonValue& j, const SpriteCollections& v) {
    host::JsonValue list = host::JsonValue::array();
    for (const auto& m : v.mat_monster) {
        host::JsonValue e = host::JsonValue::object();
        e["name"] = m.name;
        e["color"] = {json_fields::Float(m.color.r), json_fields::Float(m.color.g), json_fields::Float(m.color.b),
                      json_fields::Float(m.color.a)};
        e["texture"] = m.texture;
        list.push_back(std::move(e));
    }
    j = host::JsonValue::object();
    j["mat_monster"] = std::move(list);
}

void from_json(const host::JsonValue& j, SpriteCollections& v) {
    // A missing list and a value of another kind get separate messages; an empty list passes here.
    auto it = j.find("mat_monster");
    if (it == j.end()) throw DataFormatError("mat_monster", "is missing");
    if (!it->is_array()) throw DataFormatError("mat_monster", "expected a list");
    v.mat_monster.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        const std::string at = "mat_monster[" + std::to_string(i) + "]";
        try {
            // The empty path adds no field name of its own; the handler below supplies the entry.
            if (!e.is_object()) throw DataFormatError("", "expected an object");
            host::Material m;
            json_fields::ReadField(e, "name", m.name);
            std::vector<float> c;
            json_fields::ReadField(e, "color", c);
            if (c.size() != 4) throw DataFormatError("color", "expected [r, g, b, a]");
            m.color = host::Color(c[0], c[1], c[2], c[3]);
            // Texture may be left out, and the material then keeps its default; name and color are
            // read unconditionally.
            if (e.contains("texture")) json_fields::ReadField(e, "texture", m.texture);
            v.mat_monster.push_back(std::move(m));
        } catch (const DataFormatError& err) {
            // Field readers know just their own key, so the entry is added here: a bad color in
            // the second material is placed within mat_monster[1].
            throw err.Within(at);
        }
    }
}
