#pragma once
// Batched 2-D quads in pixels (origin at the bottom left, y up, as the host's pointer and canvas
// count): flat or textured, tinted, optionally with rounded corners. Quads are drawn in the order
// given; a batch holds up to kSlots textures and is flushed when a quad needs one more, or at End
// (flat quads and triangles join any batch).
#include "app/platform/Gl.h"

#include <vector>

#include "app/GlProgram.h"
#include "host/Math.h"

struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Painter2D {
public:
    bool Init();
    ~Painter2D();

    void Begin(int32_t width, int32_t height);
    void End();

    void Rect(const PixelRect& r, const host::Color& c, float radius = 0);
    // A texture region (u0,v0)-(u1,v1) with v0 at the top of the rectangle.
    void Image(const PixelRect& r, GLuint texture, host::Vec4 uv, const host::Color& tint, float radius = 0);
    // Four corners in order bottom-left, bottom-right, top-right, top-left (for rotated UI); size is the
    // quad's own width and height, used for rounded corners.
    void Quad(const host::Vec2 corners[4], GLuint texture, host::Vec4 uv, const host::Color& tint,
              host::Vec2 size, float radius = 0);

    // One flat-shaded triangle with a colour at each corner (custom UI meshes).
    void Triangle(const host::Vec2 p[3], const host::Color c[3]);

    GLuint WhiteTexture() const { return white_; }
    int32_t DrawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, lx, ly, hx, hy, radius;
        float textured;  // 0: flat colour; 1 to kSlots: the batch's texture slot sampled
    };
    static constexpr size_t kSlots = 8;
    void Flush();
    // The texture's slot in the batch (1 up), flushing the batch when it is full; 0 for flat quads.
    float Slot(GLuint texture);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLint uScreen_ = -1;
    GLuint slots_[kSlots] = {};
    size_t used_ = 0;
    std::vector<Vertex> vertices_;
    int32_t drawCalls_ = 0;
};
