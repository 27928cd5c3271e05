#pragma once
// The sprites the game knows by name: their size in pixels and their pivot (in pixels from the
// lower-left corner). The host keeps only this metadata; the front-end loads the pixels from file.
//
// The list is process-wide, read from data/sprites.json by the scene or the front-end:
//   { "sprites": [ { "name": "hand_up_1", "file": "hand_up_1.png", "width": 128, "height": 160,
//                    "pivot": [40, 150] }, ... ] }
// A missing pivot is the centre.
#include <string>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace host {

struct Sprite {
    std::string name;
    std::string file;
    Vec2 size{0.0f};   // pixels
    Vec2 pivot{0.0f};  // pixels from the lower-left corner

    // The pivot as a fraction of the size (what a UI rectangle's pivot wants).
    Vec2 NormalizedPivot() const {
        return {size.x != 0 ? pivot.x / size.x : 0.5f, size.y != 0 ? pivot.y / size.y : 0.5f};
    }
};

class Sprites {
public:
    // Adds a sprite, or replaces the one of the same name.
    static void Register(Sprite sprite);
    static const Sprite* Find(std::string_view name);
    static const std::vector<Sprite>& All();
    static void Clear();

    // Reads a sprite list (see above) and registers every entry. On a bad file or entry: false, the
    // good entries kept, and error says what was wrong and where.
    static bool LoadFile(const std::string& path, std::string* error = nullptr);
    static bool LoadText(std::string_view json, const std::string& where, std::string* error = nullptr);
};

}  // namespace host
