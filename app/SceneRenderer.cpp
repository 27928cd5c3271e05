/*
 * Turns the host's live objects into OpenGL draws, one frame per Draw call. Init uploads the
 * meshes with their coarser levels and must succeed before the first Draw. Draw settles the camera
 * and fills in the view matrix, frustum planes and pixel scale that Add reads; Add then culls each
 * piece, picks its level and queues it as opaque or transparent. The queues are drawn through
 * DrawBatch, followed by particles, trails and debug lines. The steps share GL state, each
 * starting from what the one before left switched on, so their order matters. Everything here
 * needs the GL context to be current.
 */
#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "game/combat/ScreenShake.h"
#include "game/combat/weapons/SlashTrail.h"
#include "host/Collider.h"
#include "host/DebugLines.h"
#include "host/Host.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"
#include "host/PlaybackSystem.h"
#include "host/SceneObject.h"
#include "host/SpriteRenderer.h"
#include "host/Transform.h"

namespace {

// Locations 0 and 1 come from the mesh's own buffer and 2 to 7 from its instance buffer; Upload
// wires them by number, so both sides must change together. iM0 to iM3 are the columns of the
// model matrix. Colour and lit are the same for a whole instance, hence flat.
const char* kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iLit;
uniform mat4 uViewProj;
out vec3 vNormal; out vec3 vWorld; flat out vec4 vColor; flat out float vLit;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The normal matrix up to a positive scale (pieces come right-handed, see SceneRenderer::Add): the
    // cofactors, the inverse's transpose times the determinant. The fragment stage normalises it.
    vNormal = mat3(cross(iM1.xyz, iM2.xyz), cross(iM2.xyz, iM0.xyz), cross(iM0.xyz, iM1.xyz)) * aNormal;
    vColor = iColor; vLit = iLit;
    gl_Position = uViewProj * w;
})";

// vLit switches between shaded (1) and plain colour (0), and it scales the fog too, so unlit
// pieces are never fogged. uLightDir is the way the light travels, so it is negated to point at
// the light. The ambient goes by the normal's height: ground colour facing down, an even mix
// sideways, sky colour facing up. Fog grows linearly: from 20 to 60, a point 30 away is a quarter
// fogged. The 0.001 floor avoids a division by zero when both distances are equal.
const char* kMeshFragment = R"(in vec3 vNormal; in vec3 vWorld; flat in vec4 vColor; flat in float vLit;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uSky; uniform vec3 uGround;
uniform vec3 uCamPos; uniform vec3 uFogColor; uniform vec2 uFog;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toCam = normalize(uCamPos - vWorld);
    vec3 l = -normalize(uLightDir);
    float diff = max(dot(n, l), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    float specular = pow(max(dot(reflect(-l, n), toCam), 0.0), 24.0) * 0.12;
    // A thin rim keeps dark silhouettes readable against the ground.
    float rim = pow(1.0 - max(dot(n, toCam), 0.0), 3.0) * 0.18;
    vec3 lit = vColor.rgb * (ambient + uLightColor * diff) + vec3(specular + rim);
    vec3 c = mix(vColor.rgb, lit, vLit);
    float f = clamp((length(uCamPos - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(c, uFogColor, f * vLit), vColor.a);
})";

const char* kParticleVertex = R"(layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj; uniform vec3 uRight; uniform vec3 uUp;
out vec2 vCorner; out vec4 vColor;
const vec2 kCorners[6] = vec2[](vec2(-1,-1), vec2(1,-1), vec2(1,1), vec2(-1,-1), vec2(1,1), vec2(-1,1));
void main() {
    vec2 c = kCorners[gl_VertexID];
    vec3 p = iPosSize.xyz + (uRight * c.x + uUp * c.y) * iPosSize.w * 0.5;
    vCorner = c; vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
})";

// d is 0 at the centre and 1 where the disc touches the quad's sides; the corners beyond are
// discarded. uSoftness is the share of the radius that fades: at 0.25 the disc is at full alpha
// out to 0.75. The colour runs from 1.15 times its value at the centre to 0.85 at the rim.
const char* kParticleFragment = R"(in vec2 vCorner; in vec4 vColor;
uniform float uSoftness;
out vec4 outColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    float a = 1.0 - smoothstep(1.0 - uSoftness, 1.0, d);
    outColor = vec4(vColor.rgb * (1.15 - 0.3 * d), vColor.a * a);
})";

// One triangle reaching past the screen covers it without a diagonal seam. vT is 0 at the bottom
// edge (y = -1) and 1 at the top (y = 1); the corner at y = 3 lies outside the view. With z equal
// to w the sky sits on the far plane.
const char* kSkyVertex = R"(out float vT;
const vec2 kCorners[3] = vec2[](vec2(-1,-1), vec2(3,-1), vec2(-1,3));
void main() { vec2 c = kCorners[gl_VertexID]; vT = c.y * 0.5 + 0.5; gl_Position = vec4(c, 1.0, 1.0); })";

const char* kSkyFragment = R"(in float vT; uniform vec4 uTop; uniform vec4 uBottom; out vec4 outColor;
void main() { outColor = mix(uBottom, uTop, clamp(vT, 0.0, 1.0)); })";

const char* kLineVertex = R"(layout(location = 0) in vec3 aPos; uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); })";

const char* kLineFragment = R"(uniform vec4 uColor; out vec4 outColor; void main() { outColor = uColor; })";

// Sets a uniform of the program in use, so the program's Use must come first.
void SetVec3(GLint loc, const host::Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

}  // namespace

// Levels that were never built keep zero names and are skipped; the two array deletes need no
// test, as GL ignores the name 0. That also makes it fine to destroy a renderer whose Init failed
// or never ran.
SceneRenderer::~SceneRenderer() {
    for (auto& g : gpu_) {
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.ebo) glDeleteBuffers(1, &g.ebo);
        if (g.instances) glDeleteBuffers(1, &g.instances);
    }
    GLuint vaos[] = {particleVao_, skyVao_, lineVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[] = {particleVbo_, lineVbo_};
    glDeleteBuffers(2, bufs);
}

// The settings are stored first because Upload reads them from data_. On false no mesh has been
// uploaded, so the renderer must not draw.
bool SceneRenderer::Init(const RenderData& data) {
    data_ = data;
    if (!mesh_.Build("mesh", kMeshVertex, kMeshFragment) || !sky_.Build("sky", kSkyVertex, kSkyFragment)) return false;
    for (size_t k = 0; k < static_cast<size_t>(MeshKind::Count); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        Upload(MeshIndex(kind, 0), BuildMesh(kind, data_), data_.segments);
        // With a pixel error of zero or less, or for a shape that is not round, only level 0
        // exists; Add recognises the missing levels by their zero vao.
        if (!Round(kind) || data_.lodPixelError <= 0) continue;
        // Coarser levels only, each coarser than the last.
        int32_t previous = data_.segments;
        size_t level = 1;
        for (int32_t segments : data_.lodSegments) {
            // Odd counts are rounded up to even ones: 15 becomes 16, 16 stays. With 32 segments at
            // level 0 and a list of 24, 15, 16, 8, the levels become 24, 16 and 8; the second 16
            // is dropped as no coarser than the one before. Entries beyond the last free level are
            // ignored.
            segments = (segments + 1) & ~1;
            if (level == kLevels || segments >= previous) continue;
            Upload(MeshIndex(kind, level++), BuildMesh(kind, data_, segments), segments);
            previous = segments;
        }
    }

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    // Position and size are read as one vec4, which relies on x, y, z and size standing together
    // at the start of Particle.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(0));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(offsetof(Particle, color)));
    glVertexAttribDivisor(1, 1);

    // The sky's vertex array stays empty, since its shader makes its own corners; core profile GL
    // still wants one bound to draw.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

// Builds the particle shader ahead of time, so that the first burst of particles does not stall a
// frame. The line shader is left until debug lines are first asked for.
void SceneRenderer::BuildRemainingPrograms() {
    Ready(particles_, "particles", kParticleVertex, kParticleFragment);
}

// The program's address selects its flag: anything but lines_ counts as the particle program, so a
// third program built this way needs a flag of its own. A failed build is not tried again; later
// calls just see that there is no program id.
bool SceneRenderer::Ready(GlProgram& program, const char* name, const char* vertex, const char* fragment) {
    bool& tried = &program == &lines_ ? linesTried_ : particlesTried_;
    if (!tried) {
        tried = true;
        program.Build(name, vertex, fragment);
    }
    return program.Id() != 0;
}

// Fills one slot of gpu_: first the figures Add uses for culling and for choosing a level, then
// the buffers and the vertex array that ties them together. Meant to run once per slot, since
// bound only grows and the GL names are overwritten.
void SceneRenderer::Upload(size_t index, const MeshData& mesh, int32_t segments) {
    Gpu& g = gpu_[index];
    for (const MeshVertex& v : mesh.vertices) g.bound = std::max(g.bound, glm::length(v.position));
    // The round shapes get their radius around the axis, which is what a coarser polygon visibly
    // flattens; a capsule's bound would also count its length. Add reads ring only for round
    // shapes, so the default merely fills the field.
    switch (KindOfMesh(index)) {
        case MeshKind::Sphere: g.ring = 0.5f; break;
        case MeshKind::Capsule: g.ring = data_.capsuleRadius; break;
        case MeshKind::Cylinder: g.ring = data_.cylinderRadius; break;
        case MeshKind::Cone: g.ring = data_.coneRadius; break;
        default: g.ring = g.bound; break;
    }
    // A polygon of n sides strays from its circle by r (1 - cos(pi / n)) at the middle of a side.
    const float stray = 1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(std::max(3, segments)));
    // The largest ring radius, in pixels, at which the straying stays within lodPixelError. With
    // an error of 0.5, 16 sides stray by 0.0192 of the radius and serve up to about 26 pixels; 8
    // sides stray by 0.0761 and serve up to about 6.6.
    g.largestPx = data_.lodPixelError / stray;
    g.vertexCount = static_cast<GLsizei>(mesh.vertices.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glGenBuffers(1, &g.instances);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The vertex array remembers the index buffer bound while it is itself bound, so this must
    // come after glBindVertexArray. DrawBatch relies on it and binds no index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Each attribute pointer takes the buffer bound at that moment, so the instance buffer has to
    // be bound before the pointers below are set.
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    // A matrix fills four attribute slots, one per column of 16 bytes: locations 2 to 5 at offsets
    // 0, 16, 32 and 48 from model. The divisor of 1 moves them on once per instance instead of
    // once per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + i * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, lit)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

// Expects mesh_ to be in use with its uniforms set, and the blend, depth and cull state chosen by
// the caller.
void SceneRenderer::DrawBatch(size_t mesh, const Instance* data, size_t count) {
    if (!count) return;
    Gpu& g = gpu_[mesh];
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    // The buffer is specified anew on each call, so one mesh can be drawn several times in a
    // frame, as transparent runs and trails do, without disturbing the draws already issued.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), data, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
    instances_ += count;
    vertices_ += count * static_cast<uint64_t>(g.vertexCount);
    triangles_ += count * static_cast<uint64_t>(g.indexCount / 3);
}

// Reads frustum_, viewProj_, pixelsPerUnit_, camPos_ and camForward_, so Draw must have set them
// for this frame. The scale is the length of the longest model axis: axes of 1, 3 and 2 with a
// bound of 0.5 give a sphere of radius 1.5 around the piece's origin.
void SceneRenderer::Add(MeshKind kind, const host::Mat4& model, const host::Color& c, float lit) {
    const host::Vec4 centre = model[3];
    const float scale = std::sqrt(std::max({glm::dot(host::Vec3(model[0]), host::Vec3(model[0])),
                                            glm::dot(host::Vec3(model[1]), host::Vec3(model[1])),
                                            glm::dot(host::Vec3(model[2]), host::Vec3(model[2]))}));
    size_t mesh = MeshIndex(kind, 0);
    const float radius = scale * gpu_[mesh].bound;
    // The planes have unit normals pointing inwards, so the dot product is the centre's distance
    // inside each plane. A piece that merely touches the view is kept.
    for (const host::Vec4& plane : frustum_)
        if (glm::dot(plane, centre) < -radius) return;  // wholly outside one side of the view
    if (Round(kind)) {
        // The clip-space w of the centre. At zero or below, the centre is not in front of a
        // perspective camera and a size in pixels means nothing, so the finest mesh is kept.
        const float w = viewProj_[0][3] * centre.x + viewProj_[1][3] * centre.y + viewProj_[2][3] * centre.z + viewProj_[3][3];
        if (w > 0) {
            const float ringPx = scale * gpu_[mesh].ring * pixelsPerUnit_ / w;
            // Searched from the coarsest level down, so the first that fits is the cheapest
            // allowed. A ring of radius 0.5 at w = 20 with 1000 pixels per unit covers 25 pixels:
            // a limit of 6.6 is refused, one of 26 is taken. If none fits, level 0 stays.
            for (size_t level = kLevels - 1; level > 0; --level) {
                const Gpu& g = gpu_[MeshIndex(kind, level)];
                if (g.vao && ringPx <= g.largestPx) {
                    mesh = MeshIndex(kind, level);
                    break;
                }
            }
        }
    }
    Instance inst;
    // The matrix is stored column after column, the order in which Upload hands the columns to the
    // shader; the first four floats are therefore the x axis, which the mirroring below negates.
    std::copy_n(&model[0][0], 16, inst.model);
    // A mirrored piece (a negative scale turns its faces inside out) is drawn as its mesh's mirror
    // image across x = 0, which is the same mesh: the matrix becomes right-handed, so every piece
    // of a shape shares one batch, one winding and one normal rule.
    if (glm::determinant(glm::mat3(model)) < 0.0f)
        for (size_t i = 0; i < 4; ++i) inst.model[i] = -inst.model[i];
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
    inst.lit = lit;
    // Nearly solid colours count as opaque and are spared the sorting. The sort key is the depth
    // along the view direction, not the distance from the camera. Pending holds the mesh index in
    // one byte, so kMeshes must not grow past 256.
    if (c.a < 0.999f)
        transparent_.push_back({static_cast<uint8_t>(mesh), glm::dot(host::Vec3(centre) - camPos_, camForward_), inst});
    else
        opaque_[mesh].push_back(inst);
}

// Relies on the uniforms Draw has already set on mesh_, which stay with the program. When
// something is drawn, it returns with depth testing and depth writes off and blending on.
void SceneRenderer::DrawTrails(host::Host& host) {
    trailGlow_.clear();
    trailCore_.clear();
    const double now = host.Time();
    auto quad = [](std::vector<Instance>& out, const host::Vec3& a, const host::Vec3& b, float width,
                   const host::Color& c, float alpha) {
        const host::Vec3 along = b - a;
        const float length = glm::length(along);
        // A piece with almost no length has no direction, and dividing by its length would blow
        // up.
        if (length < 1e-4f || width <= 0.0f) return;
        const host::Vec3 x = along / length;
        const host::Vec3 up(0.0f, 1.0f, 0.0f);
        host::Vec3 across = glm::cross(up, x);
        // A piece running straight up is parallel to up, so no sideways direction can be derived
        // from it; it is left out.
        if (glm::dot(across, across) < 1e-8f) return;
        across = glm::normalize(across);
        // Pieces meet end to end: light adds up, so overlapping joints would bead the ribbon.
        host::Mat4 m(1.0f);
        // The quad's own x runs along the piece and its y across it, which lays the ribbon flat,
        // facing up.
        m[0] = host::Vec4(x * length, 0.0f);
        m[1] = host::Vec4(across * width, 0.0f);
        m[2] = host::Vec4(up, 0.0f);
        m[3] = host::Vec4((a + b) * 0.5f, 1.0f);
        Instance inst;
        std::copy_n(&m[0][0], 16, inst.model);
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = c.a * alpha;
        inst.lit = 0.0f;
        out.push_back(inst);
    };
    for (const SlashTrail* t : host.FindObjectsOfType<SlashTrail>()) {
        const auto& pts = t->Points();
        const host::Vec3 lift(0.0f, t->Lift, 0.0f);
        // Each piece joins a point to the one before it, so a trail of fewer than two points draws
        // nothing.
        for (size_t i = 1; i < pts.size(); ++i) {
            // The last point of one stroke must not be joined to the first of the next, or a
            // ribbon would span the gap between them.
            if (pts[i].stroke != pts[i - 1].stroke) continue;
            // Thinning and fading with the older end's age: the tail dies first, the blade's edge last.
            const float age = t->Age(pts[i - 1], now);
            if (age >= 1.0f) continue;
            const float life = 1.0f - age;
            // At half its life a piece has half its width, its glow half its alpha and its core,
            // squared, only a quarter: the core fades ahead of the glow.
            quad(trailGlow_, pts[i - 1].position + lift, pts[i].position + lift, t->Width * life, t->Color, life);
            quad(trailCore_, pts[i - 1].position + lift, pts[i].position + lift, t->CoreWidth * life, t->CoreColor,
                 life * life);
        }
    }
    if (trailGlow_.empty() && trailCore_.empty()) return;
    mesh_.Use();
    // Without the depth test the trails show over everything drawn so far.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light added to the field: a blade's glint, never a dark stripe
    DrawBatch(MeshIndex(MeshKind::Quad, 0), trailGlow_.data(), trailGlow_.size());
    DrawBatch(MeshIndex(MeshKind::Quad, 0), trailCore_.data(), trailCore_.size());
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Has to be the first thing drawn after the clear, since it covers the whole screen without a
// depth test. It leaves depth testing and depth writes off; Draw turns them back on before the
// pieces.
void SceneRenderer::DrawSky(const CameraPose& pose) {
    sky_.Use();
    const host::Color top = data_.useCameraBackground ? pose.background : data_.skyTop;
    const host::Color bottom = data_.useCameraBackground ? pose.background : data_.skyBottom;
    glUniform4f(sky_.Uniform("uTop"), top.r, top.g, top.b, 1);
    glUniform4f(sky_.Uniform("uBottom"), bottom.r, bottom.g, bottom.b, 1);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    vertices_ += 3;
    ++triangles_;
}

void SceneRenderer::Draw(host::Host& host, int32_t width, int32_t height, float dt, bool debugLines) {
    // The counters start again here, so the accessors describe the latest frame only.
    drawCalls_ = 0;
    instances_ = 0;
    vertices_ = triangles_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(data_.skyBottom.r, data_.skyBottom.g, data_.skyBottom.b, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    CameraPose pose = blend_.Update(host::Camera::Main(), dt, data_.cameraBlendSeconds, data_.cameraBlendMaxTurn);
    // The offset is turned by the camera's rotation, so it shakes along the camera's own axes. It
    // goes into this frame's pose alone, after the blend was worked out.
    if (const ScreenShake* shake = host.FindObjectOfType<ScreenShake>()) pose.position += pose.rotation * shake->Offset(host.UnscaledTime());
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    viewProj_ = pose.Projection(aspect) * pose.View();
    DrawSky(pose);

    for (auto& list : opaque_) list.clear();
    transparent_.clear();
    camPos_ = pose.position;
    camForward_ = pose.rotation * host::Vec3(0, 0, 1);
    const host::Mat4& vp = viewProj_;
    // glm indexes by column first, so the rows are gathered by hand for the planes.
    const host::Vec4 row[4] = {{vp[0][0], vp[1][0], vp[2][0], vp[3][0]},
                               {vp[0][1], vp[1][1], vp[2][1], vp[3][1]},
                               {vp[0][2], vp[1][2], vp[2][2], vp[3][2]},
                               {vp[0][3], vp[1][3], vp[2][3], vp[3][3]}};
    // A point is in view when each of its clip x, y and z lies between -w and w. That gives two
    // planes per axis: for x, row 3 plus row 0 is the left side and row 3 minus row 0 the right.
    for (size_t i = 0; i < 3; ++i) {
        frustum_[2 * i] = row[3] + row[i];
        frustum_[2 * i + 1] = row[3] - row[i];
    }
    for (host::Vec4& p : frustum_) {
        // Dividing by the normal's length turns the plane's value into a true distance, which Add
        // compares with a radius.
        const float len = glm::length(host::Vec3(p));
        p = len > 0 ? p / len : host::Vec4(0, 0, 0, 1);  // a degenerate plane keeps everything
    }
    // Half the screen's height corresponds to 1 in clip units at w = 1. With a 60 degree vertical
    // field of view and 1080 rows this is 1.732 * 540, about 935 pixels; Add divides it by the
    // piece's w.
    pixelsPerUnit_ = std::abs(pose.Projection(aspect)[1][1]) * 0.5f * static_cast<float>(height);
    // A material is unlit when its name contains one of the configured words, upper and lower case
    // being told apart.
    auto litOf = [&](const host::Material& m) {
        for (const auto& w : data_.unlitWords)
            if (m.name.find(w) != std::string::npos) return 0.0f;
        return 1.0f;
    };
    for (host::MeshRenderer* r : host.FindObjectsOfType<host::MeshRenderer>()) {
        if (!r->ActiveAndEnabled() || r->material.color.a <= 0.0f) continue;
        // The size is applied before the offset, so the offset is in the object's own units and
        // does not stretch with the size.
        const host::Mat4 model = glm::scale(glm::translate(r->GetTransform().LocalToWorld(), r->offset), r->size);
        Add(KindOf(r->shape), model, r->material.color, litOf(r->material));
    }
    for (host::SpriteRenderer* s : host.FindObjectsOfType<host::SpriteRenderer>()) {
        if (!s->ActiveAndEnabled()) continue;
        host::Color c{s->color.r * s->material.color.r, s->color.g * s->material.color.g,
                      s->color.b * s->material.color.b, s->color.a * s->material.color.a};
        if (c.a <= 0) continue;
        // A flip is a negative scale. One flip mirrors the matrix, which Add makes right-handed
        // again; two flips cancel out and pass as they are.
        const host::Vec3 size(s->size.x * (s->flipX ? -1.0f : 1.0f), s->size.y * (s->flipY ? -1.0f : 1.0f), 1.0f);
        Add(MeshKind::Quad, glm::scale(s->GetTransform().LocalToWorld(), size), c, 0.0f);
    }

    // Set once for the opaque, transparent and trail batches alike, since all three use this
    // program.
    mesh_.Use();
    glUniformMatrix4fv(mesh_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
    SetVec3(mesh_.Uniform("uLightDir"), data_.lightDirection);
    SetVec3(mesh_.Uniform("uLightColor"), data_.lightColor);
    SetVec3(mesh_.Uniform("uSky"), data_.ambientSky);
    SetVec3(mesh_.Uniform("uGround"), data_.ambientGround);
    SetVec3(mesh_.Uniform("uCamPos"), camPos_);
    SetVec3(mesh_.Uniform("uFogColor"), {data_.fogColor.r, data_.fogColor.g, data_.fogColor.b});
    glUniform2f(mesh_.Uniform("uFog"), data_.fogStart, data_.fogEnd);
    // The sky left depth testing and writes off, and the previous frame may have left blending on,
    // so the opaque pass sets all of its state itself.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The closed shapes' back faces are always behind their own front faces: culled, half of the
    // triangles never reach the rasteriser. The meshes' outward faces turn clockwise on screen through
    // the left-handed projection (every piece comes right-handed, see Add).
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (size_t k = 0; k < opaque_.size(); ++k) {
        if (opaque_[k].empty()) continue;
        // Shapes that are not closed can be seen from either side, so their back faces must stay.
        if (Closed(KindOfMesh(k))) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        DrawBatch(k, opaque_[k].data(), opaque_[k].size());
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Transparent pieces far to near, drawn in runs of one shape.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid pieces still hide transparent ones, but without depth
    // writes the transparent ones do not cut holes in each other.
    glDepthMask(GL_FALSE);
    // Pieces at equal depth keep the order in which they were queued.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    std::vector<Instance>& run = opaque_[0];  // reused as scratch: the opaque pass is done
    // Only neighbours in the sorted list are merged: shapes A, A, B, A give three draws, as
    // pulling the last A forward would break the far to near order. The inner loop takes at least
    // the piece at i, so the outer one always moves on.
    for (size_t i = 0; i < transparent_.size();) {
        run.clear();
        size_t j = i;
        while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh) run.push_back(transparent_[j++].instance);
        DrawBatch(transparent_[i].mesh, run.data(), run.size());
        i = j;
    }

    particleData_.clear();
    if (auto* playback = host.FindSystem<host::PlaybackSystem>()) {
        for (host::ParticleSystem* ps : playback->ParticleSystems()) {
            if (!ps->ActiveAndEnabled()) continue;
            for (const auto& p : ps->Particles()) {
                // The share of life used up, with a lifetime of zero or less counting as spent and
                // so fully transparent. At age 0.5 of 2 it is 0.25: alpha is still 0.94 of the
                // start, and a particleShrink of 0.4 leaves 0.9 of the size.
                const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                Particle q{p.position.x, p.position.y, p.position.z, ps->startSize * (1.0f - data_.particleShrink * life),
                           {ps->color.r, ps->color.g, ps->color.b, ps->color.a * (1.0f - life * life)}};
                particleData_.push_back(q);
            }
        }
    }
    // The emptiness test comes first, so the shader is not built here before there is a particle
    // to draw. The blending and depth state carries over from the transparent pass.
    if (!particleData_.empty() && Ready(particles_, "particles", kParticleVertex, kParticleFragment)) {
        particles_.Use();
        glUniformMatrix4fv(particles_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
        // The camera's right and up axes in world space, along which each disc is spread so that
        // it faces the viewer.
        SetVec3(particles_.Uniform("uRight"), pose.rotation * host::Vec3(1, 0, 0));
        SetVec3(particles_.Uniform("uUp"), pose.rotation * host::Vec3(0, 1, 0));
        glUniform1f(particles_.Uniform("uSoftness"), data_.particleSoftness);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(Particle)),
                     particleData_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData_.size()));
        ++drawCalls_;
        vertices_ += 6 * particleData_.size();
        triangles_ += 2 * particleData_.size();
    }

    DrawTrails(host);

    if (debugLines) {
        lineData_.clear();
        for (host::Collider* c : host.FindObjectsOfType<host::Collider>()) {
            if (!c->ActiveAndEnabled()) continue;
            const host::Bounds b = c->WorldBounds();
            // Corners 0 to 3 go round the bottom of the box, and 4 to 7 stand above them in the
            // same order.
            const host::Vec3 p[8] = {{b.min.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.max.z},
                                     {b.min.x, b.min.y, b.max.z}, {b.min.x, b.max.y, b.min.z}, {b.max.x, b.max.y, b.min.z},
                                     {b.max.x, b.max.y, b.max.z}, {b.min.x, b.max.y, b.max.z}};
            // Pairs of corner numbers: four edges round the bottom, four round the top, four
            // uprights. One box adds 24 points, or 72 floats.
            static constexpr int kEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
            for (int e : kEdges) lineData_.insert(lineData_.end(), {p[e].x, p[e].y, p[e].z});
        }
        const bool linesReady = Ready(lines_, "lines", kLineVertex, kLineFragment);
        if (!lineData_.empty() && linesReady) {
            lines_.Use();
            glUniformMatrix4fv(lines_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
            const host::Color& lc = data_.debugLineColor;
            glUniform4f(lines_.Uniform("uColor"), lc.r, lc.g, lc.b, lc.a);
            glDisable(GL_DEPTH_TEST);
            glBindVertexArray(lineVao_);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData_.size() * sizeof(float)), lineData_.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData_.size() / 3));
            ++drawCalls_;
        }
        // The game's own world-space debug lines, one pixel wide whatever width they ask for (core
        // profile GL draws no wider lines); screen-space ones are the front-end's 2-D pass.
        const host::DebugLines* layer = host.FindSystem<host::DebugLines>();
        if (layer && !layer->WorldLines().empty() && linesReady) {
            lineData_.clear();
            for (const host::DebugLine& l : layer->WorldLines())
                lineData_.insert(lineData_.end(), {l.from.x, l.from.y, l.from.z, l.to.x, l.to.y, l.to.z});
            // The program and matrix are set again because the collider block above is skipped
            // when there are no colliders.
            lines_.Use();
            glUniformMatrix4fv(lines_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
            glDisable(GL_DEPTH_TEST);
            glBindVertexArray(lineVao_);
            glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData_.size() * sizeof(float)), lineData_.data(),
                         GL_STREAM_DRAW);
            const auto& lines = layer->WorldLines();
            // The colour is a uniform, so each line needs a draw of its own; line i owns vertices
            // 2i and 2i + 1.
            for (size_t i = 0; i < lines.size(); ++i) {
                const host::Color& c = lines[i].color;
                glUniform4f(lines_.Uniform("uColor"), c.r, c.g, c.b, c.a);
                glDrawArrays(GL_LINES, static_cast<GLint>(2 * i), 2);
                ++drawCalls_;
            }
        }
    }
    glBindVertexArray(0);
    // Depth writes must be back on before the next frame, because glClear leaves the depth buffer
    // untouched while they are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}
