#pragma once
// Draws the host's scene: every live mesh renderer through the main camera, lit by one directional
// light and a sky / ground ambient, batched by shape into one instanced draw per shape (transparent
// ones after, far to near); sprite renderers as quads; the live particles of particle systems as
// soft camera-facing discs; the knife's swipe trails over all of it; the debug line layer (collider
// bounds) when asked.
#include "app/platform/Gl.h"

#include <array>
#include <string>
#include <vector>

#include "app/CameraBlend.h"
#include "app/GlProgram.h"
#include "app/MeshFactory.h"
#include "app/RenderData.h"

namespace host {
class Host;
}

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(const RenderData& data);
    // Draws into the current framebuffer; dt (real seconds) moves camera blends on.
    void Draw(host::Host& host, int32_t width, int32_t height, float dt, bool debugLines);

    int32_t DrawCalls() const { return drawCalls_; }
    size_t Instances() const { return instances_; }
    const CameraBlend& Blend() const { return blend_; }
    const host::Mat4& ViewProjection() const { return viewProj_; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float lit;
    };
    struct Particle {
        float x, y, z, size;
        float color[4];
    };
    struct Gpu {
        GLuint vao = 0, vbo = 0, ebo = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    struct Pending {
        MeshKind kind;
        float depth;
        Instance instance;
    };
    void Upload(MeshKind kind, const MeshData& mesh);
    void DrawBatch(MeshKind kind, const Instance* data, size_t count);
    void DrawSky(const CameraPose& pose);
    // The knife's swipe ribbons, over everything on the field.
    void DrawTrails(host::Host& host);

    RenderData data_;
    GlProgram mesh_, particles_, sky_, lines_;
    std::array<Gpu, static_cast<size_t>(MeshKind::Count)> gpu_{};
    GLuint particleVao_ = 0, particleVbo_ = 0, skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    // Two batches per shape: as modelled, and mirrored (a negative scale turns its faces inside out).
    std::array<std::vector<Instance>, 2 * static_cast<size_t>(MeshKind::Count)> opaque_;
    std::vector<Pending> transparent_;
    std::vector<Particle> particleData_;
    std::vector<Instance> trailGlow_, trailCore_;
    std::vector<float> lineData_;
    CameraBlend blend_;
    host::Mat4 viewProj_{1.0f};
    int32_t drawCalls_ = 0;
    size_t instances_ = 0;
};
