#pragma once
// Builds the hand cursor: its own canvas drawn over everything else, the controller on the canvas
// object, the hand (a rectangle whose anchored position is the hand position) holding its picture and
// drop shadow, and the click particle. The designer values come from data/hand.json:
//   { "FingerUpSprites": [...], "FingerDownSprites": [...], "TapTime": s, "SortingOrder": n,
//     "PictureScale": f, "ShadowColor": [r, g, b, a], "ShadowDistance": [x, y],
//     "Click": { "BurstCount": n, "Lifetime": s, "Speed": px/s, "Size": px, "Color": [r, g, b, a] } }
// The picture never takes the pointer, so the hand does not stand between a finger and a button.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"

namespace host {
class Host;
}
class HandController;

struct HandCursorData {
    static constexpr const char* FileName = "hand.json";
    static const host::Schema& Schema();

    std::vector<std::string> FingerUpSprites;
    std::vector<std::string> FingerDownSprites;
    float TapTime = 0.2f;
    int32_t SortingOrder = 1000;
    float PictureScale = 1.0f;
    host::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    host::Vec2 ShadowDistance{4.0f, -4.0f};
    int32_t ClickBurstCount = 10;
    float ClickLifetime = 0.3f;
    float ClickSpeed = 200.0f;
    float ClickSize = 10.0f;
    host::Color ClickColor{};

    // Reads dataDir/hand.json; empty with a message naming the file and field when it is wrong.
    static std::optional<HandCursorData> Load(const std::string& dataDir, std::string* error = nullptr);
};

void from_json(const host::JsonValue& j, HandCursorData& v);

HandController& BuildHandCursor(host::Host& host, const HandCursorData& data);
