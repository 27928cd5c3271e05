#pragma once
// Draws the host's scene: every live mesh renderer through the main camera, lit by one directional
// light and a sky / ground ambient, batched by shape into one instanced draw per shape (transparent
// ones after, far to near). Pieces wholly outside the view are left out, and a round shape small on
// screen is drawn from a coarser mesh of the same shape (RenderData::lodPixelError); sprite renderers as quads; the live particles of particle systems as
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

    // Builds what the first frame needs (the meshes, the sky's and the pieces' shaders); the rest
    // waits for BuildRemainingPrograms, or for the first frame that needs it.
    bool Init(const RenderData& data);
    void BuildRemainingPrograms();
    // Draws into the current framebuffer; dt (real seconds) moves camera blends on.
    void Draw(host::Host& host, int32_t width, int32_t height, float dt, bool debugLines);

    int32_t DrawCalls() const { return drawCalls_; }
    size_t Instances() const { return instances_; }
    // What the last Draw handed the driver: vertices (each instance's mesh counted whole) and triangles.
    uint64_t Vertices() const { return vertices_; }
    uint64_t Triangles() const { return triangles_; }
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
        GLsizei indexCount = 0, vertexCount = 0;
        float bound = 0;        // the unit mesh's farthest vertex from its centre
        float ring = 0;         // a round shape's radius around its axis
        float largestPx = 0;    // a coarser level stands in up to this on-screen ring radius (pixels)
    };
    struct Pending {
        uint8_t mesh;
        float depth;
        Instance instance;
    };
    // Levels of detail of a round shape: the finest first; other shapes have only level 0.
    static constexpr size_t kLevels = 5;
    static constexpr size_t kMeshes = static_cast<size_t>(MeshKind::Count) * kLevels;
    static constexpr size_t MeshIndex(MeshKind kind, size_t level) { return static_cast<size_t>(kind) * kLevels + level; }
    static MeshKind KindOfMesh(size_t mesh) { return static_cast<MeshKind>(mesh / kLevels); }
    void Upload(size_t mesh, const MeshData& data, int32_t segments);
    void DrawBatch(size_t mesh, const Instance* data, size_t count);
    // Queues one piece unless it lies wholly outside the view; picks its level of detail.
    void Add(MeshKind kind, const host::Mat4& model, const host::Color& c, float lit);
    void DrawSky(const CameraPose& pose);
    // False (logged) when the shader does not build; tried once.
    bool Ready(GlProgram& program, const char* name, const char* vertex, const char* fragment);
    // The knife's swipe ribbons, over everything on the field.
    void DrawTrails(host::Host& host);

    RenderData data_;
    GlProgram mesh_, particles_, sky_, lines_;
    bool particlesTried_ = false, linesTried_ = false;
    std::array<Gpu, kMeshes> gpu_{};
    GLuint particleVao_ = 0, particleVbo_ = 0, skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::array<std::vector<Instance>, kMeshes> opaque_;  // by mesh
    std::vector<Pending> transparent_;
    std::vector<Particle> particleData_;
    std::vector<Instance> trailGlow_, trailCore_;
    std::vector<float> lineData_;
    CameraBlend blend_;
    host::Mat4 viewProj_{1.0f};
    std::array<host::Vec4, 6> frustum_{};  // the view's planes, normals in, unit length
    host::Vec3 camPos_{0.0f}, camForward_{0, 0, 1};
    float pixelsPerUnit_ = 0;              // on-screen pixels of a unit length at clip w = 1
    int32_t drawCalls_ = 0;
    size_t instances_ = 0;
    uint64_t vertices_ = 0, triangles_ = 0;
};
