/*
 * Paints the UI over the scene and reports the same layout as JSON. Configure and then
 * DecodeSprites must finish before the first Draw or Describe, even when they run on another
 * thread, because the maps they fill have no lock. Draw and Describe both start from
 * ScaledCanvases, which filters, orders and rescales the canvases, and then walk each object tree.
 * Texture makes GL textures on first use and the destructor deletes them, so both need the GL
 * context current.
 */
#include "app/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Png.h"
#include "host/Canvas.h"
#include "host/DropShadow.h"
#include "host/Graphic.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/Screen.h"
#include "host/SceneObject.h"
#include "host/Sprites.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "host/UISystem.h"
#include "ui/ScreensLayout.h"

CanvasRenderer::~CanvasRenderer() {
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
}

void CanvasRenderer::Configure(const host::JsonValue& ui, const std::string& dataDir) {
    // Set before the early return, so pictures still load when render.json has no ui object.
    spriteDir_ = dataDir + "/sprites/";
    if (!ui.is_object()) return;
    // A missing key is accepted silently and leaves the reference at zero, which means no scaling;
    // only a malformed one warns.
    if (ui.contains("reference_size") && ui["reference_size"].is_array() && ui["reference_size"].size() == 2 &&
        ui["reference_size"][0].is_number() && ui["reference_size"][1].is_number()) {
        reference_ = {ui["reference_size"][0].get<float>(), ui["reference_size"][1].get<float>()};
    } else if (ui.contains("reference_size")) {
        host::Log::Warning("render.json: ui.reference_size is not [width, height]; the UI is drawn unscaled");
    }
    if (ui.contains("sprite_looks") && ui["sprite_looks"].is_object()) {
        for (auto& [name, j] : ui["sprite_looks"].items()) {
            SpriteLook look;
            const std::string shape = j.value("shape", std::string("rect"));
            // A shape name not known here falls back to Rect, which ignores the radius.
            look.shape = shape == "rounded" ? SpriteLook::Shape::Rounded
                         : shape == "disc"  ? SpriteLook::Shape::Disc
                                            : SpriteLook::Shape::Rect;
            look.radius = j.value("radius", 0.25f);
            looks_[name] = look;
        }
    }
}

float CanvasRenderer::ScaleFor(int32_t width, int32_t height) const {
    return LimitingScale({static_cast<float>(width), static_cast<float>(height)}, reference_);
}

void CanvasRenderer::DecodeSprites() {
    for (const host::Sprite& s : host::Sprites::All()) {
        const std::string file = s.file.empty() ? std::string() : spriteDir_ + s.file;
        // A name already decoded is skipped, so a repeated entry costs no second read. A failed
        // decode is stored with its error, which Texture logs when the sprite is first drawn.
        if (file.empty() || !std::filesystem::exists(file) || decoded_.count(s.name)) continue;
        Decoded& d = decoded_[s.name];
        d.ok = LoadPng(file, d.image, &d.error);
    }
}

// Looks in textures_, then takes what DecodeSprites left, then reads the file itself. The outcome
// is stored even when it is 0, so a missing or broken picture is tried once and not again on each
// frame.
GLuint CanvasRenderer::Texture(const std::string& sprite) {
    if (auto it = textures_.find(sprite); it != textures_.end()) return it->second;
    GLuint tex = 0;
    const host::Sprite* s = host::Sprites::Find(sprite);
    const std::string file = s && !s->file.empty() ? spriteDir_ + s->file : std::string();
    RgbaImage img;
    std::string error;
    bool decoded = false, tried = true;
    if (auto it = decoded_.find(sprite); it != decoded_.end()) {
        decoded = it->second.ok;
        // Moved out and erased, so the pixels are freed when this call ends instead of staying in
        // memory beside the GL copy.
        img = std::move(it->second.image);
        error = std::move(it->second.error);
        decoded_.erase(it);
    } else if (!file.empty() && std::filesystem::exists(file)) {
        decoded = LoadPng(file, img, &error);
    } else {
        tried = false;
    }
    if (tried) {
        if (decoded) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img.pixels.data());
            // No mipmaps are uploaded, and GL's default minifying filter needs them: without this
            // line the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            host::Log::Warning("ui: sprite " + sprite + ": " + error + "; drawing its shape instead");
        }
    }
    textures_[sprite] = tex;
    return tex;
}

std::vector<host::Canvas*> CanvasRenderer::ScaledCanvases(host::Host& host, int32_t width, int32_t height) {
    auto* ui = host.FindSystem<host::UISystem>();
    if (!ui) return {};
    std::vector<host::Canvas*> canvases = ui->Canvases();
    // Stable, so canvases with an equal sortingOrder keep the order the system lists them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const host::Canvas* a, const host::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::erase_if(canvases, [](const host::Canvas* c) { return !c->ActiveAndEnabled(); });
    // The layout has to fit where it is laid out: the safe area, which is the whole screen unless
    // the front-end reports insets.
    const host::Rect safe = host::Screen::SafeArea();
    // The insets belong to the size Screen holds; for a target of another size the full width and
    // height are used.
    const bool hasSafe = host::Screen::Width() == width && host::Screen::Height() == height;
    const float scale = hasSafe ? LimitingScale(safe.Size(), reference_) : ScaleFor(width, height);
    // A scale of 0 means no reference size, and the canvases keep their own. The tolerance spares
    // a Refresh when nothing really changed: 1.5 against 1.50005 is left alone, 1.5 against 1.501
    // is applied.
    for (host::Canvas* c : canvases)
        if (scale > 0 && std::abs(c->scaleFactor - scale) > 1e-4f) {
            c->scaleFactor = scale;
            c->Refresh();
        }
    return canvases;
}

void CanvasRenderer::Draw(host::Host& host, Painter2D& painter, TextRenderer& text, int32_t width, int32_t height) {
    drawn_ = 0;
    for (host::Canvas* c : ScaledCanvases(host, width, height)) DrawTree(c->GetTransform(), painter, text);
}

namespace {
// A label's pixel size as drawn: its font size on the canvas's scale, shrunk until its widest line
// fits the box, so a long text (a big count, another language) never runs out of its element.
float LabelPixels(const host::TextLabel& label, float boxWidth, TextRenderer& text) {
    // The absolute value keeps the size positive when a negative scale mirrors the label.
    const float px = static_cast<float>(label.fontSize) * std::abs(label.GetTransform().LossyScale().y);
    return text.FitWidth(label.text, boxWidth, px);
}

host::JsonValue RectJson(const PixelRect& r) { return host::JsonValue::array({r.x, r.y, r.w, r.h}); }
}  // namespace

// Needs no Draw before it, but it is not read-only: through ScaledCanvases it can rescale and
// refresh the canvases.
host::JsonValue CanvasRenderer::Describe(host::Host& host, TextRenderer& text) {
    host::JsonValue out = host::JsonValue::array();
    for (host::Canvas* c : ScaledCanvases(host, host::Screen::Width(), host::Screen::Height()))
        DescribeTree(c->GetTransform(), c->Owner().Name(), text, out);
    return out;
}

// Repeats the visibility tests, label size and alignment of DrawTree and DrawGraphic. A change to
// what is drawn has to be made here too, or the report stops matching the picture. Shadows are not
// listed.
void CanvasRenderer::DescribeTree(const host::Transform& t, const std::string& path, TextRenderer& text,
                                  host::JsonValue& out) {
    const host::SceneObject& o = t.Owner();
    if (!o.ActiveInHierarchy()) return;
    std::vector<host::Graphic*> graphics;
    o.GetAll(graphics);
    for (host::Graphic* g : graphics) {
        const host::UIRect* rect = g->Rect();
        if (!g->ActiveAndEnabled() || !rect || g->color.a <= 0.0f) continue;
        const host::Rect r = rect->PixelRect();
        const PixelRect box{r.x, r.y, r.width, r.height};
        host::JsonValue item = {{"path", path}, {"rect", RectJson(box)}};
        if (auto* label = dynamic_cast<const host::TextLabel*>(g)) {
            if (label->text.empty()) continue;
            const int32_t a = static_cast<int32_t>(label->alignment);
            item["text"] = label->text;
            item["ink"] = RectJson(
                text.InkBox(label->text, box, LabelPixels(*label, box.w, text), a % 3 - 1, 1 - a / 3, FontFace::Bold));
        }
        out.push_back(std::move(item));
    }
    for (const host::Transform* child : t.Children())
        DescribeTree(*child, path + "/" + child->Owner().Name(), text, out);
}

void CanvasRenderer::DrawTree(const host::Transform& t, Painter2D& painter, TextRenderer& text) {
    const host::SceneObject& o = t.Owner();
    // An inactive object hides its whole subtree, whereas a disabled graphic hides only itself and
    // the children are still visited.
    if (!o.ActiveInHierarchy()) return;
    std::vector<host::Graphic*> graphics;
    o.GetAll(graphics);
    for (host::Graphic* g : graphics) {
        if (!g->ActiveAndEnabled()) continue;
        if (auto* shadow = o.Get<host::DropShadow>(); shadow && shadow->Enabled()) {
            host::Color c = shadow->effectColor;
            if (shadow->useGraphicAlpha) c.a *= g->color.a;
            // The distance follows the object's scale into pixels: 2 at scale 1.5 shifts the
            // shadow by 3.
            const host::Vec3 s = t.LossyScale();
            DrawGraphic(*g, painter, text, {shadow->effectDistance.x * s.x, shadow->effectDistance.y * s.y}, &c);
        }
        DrawGraphic(*g, painter, text, {0, 0}, nullptr);
    }
    for (const host::Transform* child : t.Children()) DrawTree(*child, painter, text);
}

// Draws one pass of a graphic. With shadow set, that colour replaces the graphic's own and shift
// offsets the shape; null draws the graphic itself. Labels and images are tried first, and
// anything else is drawn from its mesh.
void CanvasRenderer::DrawGraphic(const host::Graphic& g, Painter2D& painter, TextRenderer& text,
                                 const host::Vec2& shift, const host::Color* shadow) {
    const host::UIRect* rect = g.Rect();
    if (!rect) return;
    const host::Color color = shadow ? *shadow : g.color;
    if (color.a <= 0.0f) return;
    const auto corners = rect->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
    // Reordered to run lower-left, lower-right, upper-right, upper-left, so the edges from quad[0]
    // are the width and the height. Taking their lengths keeps size right for a rotated rectangle.
    const host::Vec2 quad[4] = {host::Vec2(corners[0]) + shift, host::Vec2(corners[3]) + shift,
                                host::Vec2(corners[2]) + shift, host::Vec2(corners[1]) + shift};
    const host::Vec2 size(glm::length(quad[1] - quad[0]), glm::length(quad[3] - quad[0]));
    ++drawn_;

    if (auto* label = dynamic_cast<const host::TextLabel*>(&g)) {
        if (label->text.empty()) return;
        const PixelRect box{quad[0].x, quad[0].y, size.x, size.y};
        const float px = LabelPixels(*label, box.w, text);
        const int32_t a = static_cast<int32_t>(label->alignment);
        // The alignment value counts along the rows from the upper left: 5 gives 5 % 3 - 1 = 1 and
        // 1 - 5 / 3 = 0, so right and middle.
        const int32_t alignX = a % 3 - 1;      // left, centre, right
        const int32_t alignY = 1 - a / 3;      // upper, middle, lower
        text.DrawInBox(painter, label->text, box, px, color, alignX, alignY, FontFace::Bold);
        return;
    }
    if (auto* image = dynamic_cast<const host::Image*>(&g)) {
        GLuint tex = image->sprite.empty() ? 0 : Texture(image->sprite);
        auto look = looks_.find(image->sprite);
        float radius = 0;
        // A picture brings its own outline, so the radius stays 0 when there is a texture. On a
        // 200 by 80 rectangle a disc gets radius 40, and a rounded look of 0.25 gets 20.
        if (look != looks_.end() && !tex) {
            const float shortSide = std::min(size.x, size.y);
            radius = look->second.shape == SpriteLook::Shape::Disc      ? shortSide * 0.5f
                     : look->second.shape == SpriteLook::Shape::Rounded ? shortSide * look->second.radius
                                                                        : 0.0f;
        }
        painter.Quad(quad, tex ? tex : painter.WhiteTexture(), {0, 0, 1, 1}, color, size, radius);
        return;
    }
    // A graphic with a mesh of its own: its triangles in their own colours, faded with the graphic.
    const host::MeshBuilder& mesh = g.Mesh();
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    const host::Mat4& m = g.GetTransform().LocalToWorld();
    // DrawTree has already settled a shadow's alpha, so fading it here would apply the graphic's
    // alpha twice.
    const float fade = shadow ? 1.0f : std::clamp(g.color.a, 0.0f, 1.0f);
    // Adding to i avoids the unsigned wrap that size() - 2 would have on an empty mesh. Leftover
    // indices are dropped: 7 of them draw two triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        host::Vec2 p[3];
        host::Color c[3];
        for (int k = 0; k < 3; ++k) {
            // A bad index ends the mesh instead of reading past the vertices; the triangles before
            // it are already handed over.
            if (idx[i + k] >= v.size()) return;
            const host::UIVertex& u = v[idx[i + k]];
            p[k] = host::Vec2(m * host::Vec4(u.position, 1.0f)) + shift;
            c[k] = shadow ? *shadow
                          : host::Color{u.color.r / 255.0f, u.color.g / 255.0f, u.color.b / 255.0f, u.color.a / 255.0f * fade};
        }
        painter.Triangle(p, c);
    }
}
