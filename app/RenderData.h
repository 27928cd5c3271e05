#pragma once
// The look of the 3-D scene, from data/render.json: light, sky, fog, the shapes' tessellation and
// proportions, the camera blend, particle looks. Nothing here is game content; monsters and the gate
// are built by the game from its own data.
#include <string>
#include <vector>

#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"

struct RenderData {
    host::Vec3 lightDirection{-0.4f, -1.0f, 0.3f};
    host::Vec3 lightColor{1, 1, 1};
    host::Vec3 ambientSky{0.5f, 0.5f, 0.55f};
    host::Vec3 ambientGround{0.3f, 0.3f, 0.3f};
    host::Color skyTop{0.3f, 0.5f, 0.8f, 1};
    host::Color skyBottom{0.7f, 0.8f, 0.9f, 1};
    bool useCameraBackground = false;  // clear to the camera's colour instead of the sky gradient
    float fogStart = 60, fogEnd = 160;
    host::Color fogColor{0.7f, 0.8f, 0.9f, 1};
    int32_t segments = 24;        // around round shapes
    // A round shape small on screen is drawn with fewer segments (the coarsest of lodSegments, those
    // under segments, whose outline strays from a true circle by at most lodPixelError pixels); an
    // error of 0 draws every round shape at full detail. Counts are even: a mirrored piece is drawn
    // from the same mesh turned round, which needs the shape to be its own mirror image.
    float lodPixelError = 0.5f;
    std::vector<int32_t> lodSegments{16, 12, 8, 6};
    float capsuleRadius = 0.5f, capsuleHeight = 2.0f;
    float cylinderRadius = 0.5f, cylinderHeight = 2.0f;
    float coneRadius = 0.5f, coneHeight = 1.0f;
    float planeSize = 10.0f;
    float cameraBlendSeconds = 0.5f;
    // Degrees a shot switch may turn the view and still glide; a larger turn cuts.
    float cameraBlendMaxTurn = 180.0f;
    float particleShrink = 0.6f;  // fraction of its size a particle loses over its life
    float particleSoftness = 0.5f;
    host::Color debugLineColor{0.2f, 1.0f, 0.4f, 1};
    // Materials whose name holds one of these words glow: drawn at full colour, without light.
    std::vector<std::string> unlitWords{"glow", "unlit"};
    host::JsonValue ui;  // the canvas's own settings, checked with the rest

    static const host::Schema& Schema();
};

// Reads the file over the defaults. A file that fails its check is thrown away whole: false with
// error naming the file and every bad field, and out left as it was.
bool LoadRenderData(const std::string& path, RenderData& out, std::string& error);
// Reads colour / vector fields given as [r, g, b(, a)] arrays.
bool ReadColor(const host::JsonValue& j, host::Color& out);
bool ReadVec3(const host::JsonValue& j, host::Vec3& out);
