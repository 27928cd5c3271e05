/*
 * Collects triangles in pixel coordinates on the CPU and hands them to OpenGL in batches. Rect
 * goes through Image to Quad, which asks Slot for a texture slot and appends six vertices;
 * Triangle appends three directly. Flush uploads the list, draws it with one call and empties both
 * the list and the slot table, which belong together. Init has to succeed on a current GL context
 * first, and drawing goes between Begin and End, since Begin sets the screen size and blending
 * that Flush relies on.
 */
#include "app/Painter2D.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Maps pixels to clip space: on a 1280 x 720 screen, (320, 540) becomes (-0.5, 0.5). Both spaces
// have y up, so nothing is flipped.
const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in float aRadius;
layout(location = 6) in float aTextured;
uniform vec2 uScreen;
out vec2 vUv; out vec4 vColor; out vec2 vLocal; flat out vec2 vHalf; flat out float vRadius; flat out float vTextured;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv; vColor = aColor; vLocal = aLocal; vHalf = aHalf; vRadius = aRadius; vTextured = aTextured;
})";

// Rounded corners come from the signed distance d to the outline, in pixels. With half size 50 x
// 20 and radius 10, the middle of the right edge gives q = (10, -10) and d = 0, so half the alpha;
// the sharp corner gives q = (10, 10) and d of about 4.1, so it is discarded.
const char* kFragment = R"(in vec2 vUv; in vec4 vColor; in vec2 vLocal; flat in vec2 vHalf; flat in float vRadius;
flat in float vTextured;
uniform sampler2D uTex0; uniform sampler2D uTex1; uniform sampler2D uTex2; uniform sampler2D uTex3;
uniform sampler2D uTex4; uniform sampler2D uTex5; uniform sampler2D uTex6; uniform sampler2D uTex7;
out vec4 outColor;
// The batch's textures by slot (1 to 8). The slot is the quad's, not the pixel's neighbours': the
// footprint is taken out here, where every pixel of the block runs.
vec4 Sample(float slot, vec2 uv, vec2 dx, vec2 dy) {
    if (slot < 1.5) return textureGrad(uTex0, uv, dx, dy);
    if (slot < 2.5) return textureGrad(uTex1, uv, dx, dy);
    if (slot < 3.5) return textureGrad(uTex2, uv, dx, dy);
    if (slot < 4.5) return textureGrad(uTex3, uv, dx, dy);
    if (slot < 5.5) return textureGrad(uTex4, uv, dx, dy);
    if (slot < 6.5) return textureGrad(uTex5, uv, dx, dy);
    if (slot < 7.5) return textureGrad(uTex6, uv, dx, dy);
    return textureGrad(uTex7, uv, dx, dy);
}
void main() {
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    // A flat quad (slot 0) is white: flat and textured quads share a batch.
    vec4 c = (vTextured > 0.5 ? Sample(vTextured, vUv, dx, dy) : vec4(1.0)) * vColor;
    if (vRadius > 0.0) {
        vec2 q = abs(vLocal) - vHalf + vRadius;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    outColor = c;
})";

}  // namespace

bool Painter2D::Init() {
    if (!program_.Build("2d", kVertex, kFragment)) return false;
    uScreen_ = program_.Uniform("uScreen");
    program_.Use();
    // Sampler i reads texture unit i, the unit Flush binds slots_[i] to. glUniform1i acts on the
    // current program, hence Use before the loop.
    for (size_t i = 0; i < kSlots; ++i)
        glUniform1i(program_.Uniform(("uTex" + std::to_string(i)).c_str()), static_cast<GLint>(i));
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    // With a buffer bound, the pointer argument is a byte offset into it. The vertex array
    // remembers the layout, so Flush needs only to bind vao_.
    auto attr = [&](GLuint index, GLint n, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    // The indices match the shader's layout locations. Attributes of several floats start at the
    // named field and run on into its neighbours (r, g, b, a), so the field order in Vertex
    // matters.
    attr(0, 2, offsetof(Vertex, x));
    attr(1, 2, offsetof(Vertex, u));
    attr(2, 4, offsetof(Vertex, r));
    attr(3, 2, offsetof(Vertex, lx));
    attr(4, 2, offsetof(Vertex, hx));
    attr(5, 1, offsetof(Vertex, radius));
    attr(6, 1, offsetof(Vertex, textured));
    glBindVertexArray(0);

    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps, which this single-level texture lacks; without
    // this setting it would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// The names stay 0 until Init creates them, so a painter that never got that far makes no GL calls
// here. Otherwise the context must still be current.
Painter2D::~Painter2D() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

void Painter2D::Begin(int32_t width, int32_t height) {
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    // Without depth test or culling, later quads cover earlier ones and either winding is drawn.
    // The state is not put back afterwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    vertices_.clear();
    used_ = 0;
}

void Painter2D::End() { Flush(); }

void Painter2D::Flush() {
    if (vertices_.empty()) return;
    program_.Use();
    // Textures are bound only now, so one passed to Image or Quad must stay alive until its batch
    // is flushed.
    for (size_t i = 0; i < used_; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, slots_[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    // The slot numbers stored in the vertices mean something only with this batch's slots_, so
    // both are reset together.
    vertices_.clear();
    used_ = 0;
}

// Slots count from 1 because 0 tells the shader to skip sampling. The painter's own white texture
// also gives 0, so a Rect never takes up a slot.
float Painter2D::Slot(GLuint texture) {
    if (texture == 0 || texture == white_) return 0.0f;
    for (size_t i = 0; i < used_; ++i)
        if (slots_[i] == texture) return static_cast<float>(i + 1);
    // A ninth distinct texture draws the batch so far, which empties the table, and then gets slot
    // 1.
    if (used_ == kSlots) Flush();
    slots_[used_++] = texture;
    return static_cast<float>(used_);
}

void Painter2D::Rect(const PixelRect& r, const host::Color& c, float radius) {
    Image(r, white_, {0, 0, 1, 1}, c, radius);
}

void Painter2D::Image(const PixelRect& r, GLuint texture, host::Vec4 uv, const host::Color& tint, float radius) {
    const host::Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    Quad(corners, texture, uv, tint, {r.w, r.h}, radius);
}

void Painter2D::Quad(const host::Vec2 corners[4], GLuint texture, host::Vec4 uv, const host::Color& c,
                     host::Vec2 size, float radius) {
    // Leaving before Slot keeps an invisible quad from using a slot or forcing a flush.
    if (c.a <= 0.0f) return;
    // Slot may flush, so it has to run before this quad's vertices are added; otherwise they would
    // be drawn with the old batch's textures.
    const float textured = Slot(texture);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // A radius over half the shorter side is cut to it: a 100 x 40 quad asked for 30 gets 20, and
    // its short ends become half circles.
    radius = std::min(radius, std::min(hx, hy));
    // uv.y (v0) belongs to the top edge, the image's first row.
    const Vertex v[4] = {
        {corners[0].x, corners[0].y, uv.x, uv.w, c.r, c.g, c.b, c.a, -hx, -hy, hx, hy, radius, textured},
        {corners[1].x, corners[1].y, uv.z, uv.w, c.r, c.g, c.b, c.a, hx, -hy, hx, hy, radius, textured},
        {corners[2].x, corners[2].y, uv.z, uv.y, c.r, c.g, c.b, c.a, hx, hy, hx, hy, radius, textured},
        {corners[3].x, corners[3].y, uv.x, uv.y, c.r, c.g, c.b, c.a, -hx, hy, hx, hy, radius, textured},
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2, written out in full because
    // there is no index buffer.
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// Slot 0 and radius 0 make the shader use the interpolated corner colours alone, so no slot is
// needed and the batch is never broken.
void Painter2D::Triangle(const host::Vec2 p[3], const host::Color c[3]) {
    for (int i = 0; i < 3; ++i)
        vertices_.push_back({p[i].x, p[i].y, 0.5f, 0.5f, c[i].r, c[i].g, c[i].b, c[i].a, 0, 0, 0, 0, 0, 0});
}
