#pragma once
// Draws the host's UI canvases over the scene: canvases in sorting order, each in hierarchy order
// (later siblings on top). Images are their sprite's picture when data/sprites/ has the file, else a
// shape the data names for the sprite (rounded button, disc, plain); text labels go through the glyph
// cache; drop shadows are drawn under their graphic; custom-mesh graphics draw their own triangles.
#include "app/platform/Gl.h"

#include <map>
#include <string>
#include <vector>

#include "app/Painter2D.h"
#include "app/Png.h"
#include "app/TextRenderer.h"
#include "host/Json.h"

namespace host {
class Host;
class Canvas;
class Graphic;
class Transform;
}  // namespace host

struct SpriteLook {
    enum class Shape : uint8_t { Rect, Rounded, Disc };
    Shape shape = Shape::Rect;
    float radius = 0.25f;  // of the shorter side, for rounded corners
};

class CanvasRenderer {
public:
    CanvasRenderer() = default;
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Sprite looks from the "ui" section of render.json; pictures from <dataDir>/sprites/.
    void Configure(const host::JsonValue& ui, const std::string& dataDir);
    // Reads every known sprite's picture from file ahead of its first use (files only, no GL: it may
    // run on another thread before the window opens, after Configure).
    void DecodeSprites();
    // Canvas scale for a screen: the UI is laid out for at least the reference size in canvas units
    // (render.json's "reference_size", [width, height]) whatever the aspect (LimitingScale); 0 when
    // no reference is set. Drawing fits the reference into the screen's safe area instead.
    float ScaleFor(int32_t width, int32_t height) const;
    // What the canvases show as drawn: every visible graphic's object path and pixel rectangle (y up),
    // and for a label the box its text fills. A test reads this to check the layout.
    host::JsonValue Describe(host::Host& host, TextRenderer& text);
    void Draw(host::Host& host, Painter2D& painter, TextRenderer& text, int32_t width, int32_t height);

    size_t GraphicsDrawn() const { return drawn_; }

private:
    void DrawTree(const host::Transform& t, Painter2D& painter, TextRenderer& text);
    void DescribeTree(const host::Transform& t, const std::string& path, TextRenderer& text, host::JsonValue& out);
    // Canvases in drawing order, scaled for the screen.
    std::vector<host::Canvas*> ScaledCanvases(host::Host& host, int32_t width, int32_t height);
    void DrawGraphic(const host::Graphic& g, Painter2D& painter, TextRenderer& text, const host::Vec2& shift,
                     const host::Color* shadow);
    GLuint Texture(const std::string& sprite);

    std::map<std::string, SpriteLook> looks_;
    std::map<std::string, GLuint> textures_;  // 0: no picture, draw the look
    struct Decoded {
        bool ok = false;
        RgbaImage image;
        std::string error;
    };
    std::map<std::string, Decoded> decoded_;  // by sprite, until its texture is made
    std::string spriteDir_;
    host::Vec2 reference_{0.0f};  // 0: leave the canvases' scale alone
    size_t drawn_ = 0;
};
