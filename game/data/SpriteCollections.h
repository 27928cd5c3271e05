#pragma once
// The monsters' materials (data/SpriteCollection.json): entry 0 for the living, entry 1 for the dead.
#include <string_view>
#include <vector>

#include "host/Json.h"
#include "host/Material.h"

struct SpriteCollections {
    static constexpr std::string_view DefaultName = "SpriteCollection";
    static constexpr std::string_view MenuPath = "GameData/SpriteCollection";

    std::vector<host::Material> mat_monster;

    bool operator==(const SpriteCollections&) const = default;
};

void to_json(host::JsonValue& j, const SpriteCollections& v);
void from_json(const host::JsonValue& j, SpriteCollections& v);
