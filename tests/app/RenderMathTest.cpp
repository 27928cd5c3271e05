#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/CameraBlend.h"
#include "app/MeshFactory.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/SceneObject.h"

TEST(RenderMathTest, EveryShapeHasTheStatedExtentsAndClosedIndices) {
    RenderData d;
    struct Case {
        MeshKind kind;
        // Half the size along each axis around the origin: a capsule of half height 1 is 2 tall,
        // and the 0 for the plane and the quad means they are flat on that axis.
        host::Vec3 half;
    };
    const Case cases[] = {
        {MeshKind::Box, {0.5f, 0.5f, 0.5f}},      {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Capsule, {0.5f, 1.0f, 0.5f}},  {MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}},
        {MeshKind::Cone, {0.5f, 0.5f, 0.5f}},     {MeshKind::Plane, {5.0f, 0.0f, 5.0f}},
        {MeshKind::Quad, {0.5f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        const MeshData m = BuildMesh(c.kind, d);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex sets both corners.
        host::Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // An index at or past the vertex count would make a draw read outside the vertex buffer.
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a], c.half[a], 1e-4f) << static_cast<int>(c.kind) << " axis " << a;
            EXPECT_NEAR(lo[a], -c.half[a], 1e-4f) << static_cast<int>(c.kind) << " axis " << a;
        }
    }
}

// The renderer draws a mirrored piece from the same mesh turned round, and a small round piece from
// a coarser mesh: every shape at every count (odd ones too) must be its own mirror image across x = 0,
// vertex for vertex, and a coarser count must give a smaller mesh of the same extents.
TEST(RenderMathTest, EveryMeshIsItsOwnMirrorImageAtEveryLevelOfDetail) {
    RenderData d;
    for (int kind = 0; kind < static_cast<int>(MeshKind::Count); ++kind) {
        size_t previous = SIZE_MAX;
        for (int32_t segments : {24, 16, 12, 9, 8, 6}) {
            const MeshData m = BuildMesh(static_cast<MeshKind>(kind), d, segments);
            for (const auto& v : m.vertices) {
                const host::Vec3 mirror(-v.position.x, v.position.y, v.position.z);
                const bool found = std::any_of(m.vertices.begin(), m.vertices.end(), [&](const MeshVertex& w) {
                    return glm::length(w.position - mirror) < 1e-5f;
                });
                ASSERT_TRUE(found) << "shape " << kind << " at " << segments << " segments";
            }
            if (Round(static_cast<MeshKind>(kind))) {
                EXPECT_LE(m.vertices.size(), previous) << "shape " << kind << " at " << segments;
                previous = m.vertices.size();
            }
        }
    }
}

TEST(RenderMathTest, ASwitchedShotBlendsInsteadOfCutting) {
    host::Host h;
    auto camera = [&](const char* name, host::Vec3 at) -> host::Camera& {
        auto& o = h.CreateObject(name);
        // Both cameras carry the same tag, so which one Main() returns depends on which object is
        // active.
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition(at);
        return o.Add<host::Camera>();
    };
    auto& a = camera("ready", {0, 0, 0});
    auto& b = camera("ingame", {10, 0, 0});
    b.Owner().SetActive(false);
    CameraBlend blend;
    EXPECT_EQ(blend.Update(host::Camera::Main(), 0.016f, 0.5f).position, host::Vec3(0, 0, 0));
    EXPECT_FALSE(blend.Blending());  // the first shot is taken as it is

    a.Owner().SetActive(false);
    b.Owner().SetActive(true);
    ASSERT_EQ(host::Camera::Main(), &b);
    // 0.25 s of a 0.5 s blend is the halfway point, and half of the way from 0 to 10 is 5.
    const float mid = blend.Update(&b, 0.25f, 0.5f).position.x;
    EXPECT_TRUE(blend.Blending());
    EXPECT_NEAR(mid, 5.0f, 1e-3f);  // half way through, on an ease symmetric about the middle
    // The target moving during the blend is followed; the blend ends on it exactly.
    b.GetTransform().SetPosition({20, 0, 0});
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s length, so the result is the target's present place,
    // 20, and not the 10 it had when the blend began.
    EXPECT_EQ(blend.Update(&b, 0.3f, 0.5f).position, host::Vec3(20, 0, 0));
    EXPECT_FALSE(blend.Blending());
    // No main camera: the last view stays.
    EXPECT_EQ(blend.Update(nullptr, 0.1f, 0.5f).position, host::Vec3(20, 0, 0));
}

#include "app/CameraFit.h"

TEST(RenderMathTest, ATallScreenWidensTheShotToKeepTheLandscapeWidth) {
    EXPECT_FLOAT_EQ(CameraFit::FitFieldOfView(55, 16.0f / 9.0f), 55);
    EXPECT_FLOAT_EQ(CameraFit::FitFieldOfView(55, 2.2f), 55);  // wider screens keep the designed angle
    // Worked through: tan(20°) is 0.364, times 16/9 is 0.647, divided by 9/16 is 1.150, whose
    // arctangent is about 49°, so the angle grows from 40 to about 98. That is just under the
    // limit of 100; starting from 70 the same sum gives about 131 and is cut to 100.
    const float tall = CameraFit::FitFieldOfView(40, 9.0f / 16.0f);
    // Same horizontal half-angle as the landscape shot.
    const float landscapeHalfWidth = std::tan(glm::radians(40.0f) / 2) * 16.0f / 9.0f;
    EXPECT_NEAR(std::tan(glm::radians(tall) / 2) * 9.0f / 16.0f, landscapeHalfWidth, 1e-4f);
    // Past a point the picture would bend more than a shot is worth; the widening stops there.
    EXPECT_FLOAT_EQ(CameraFit::FitFieldOfView(70, 9.0f / 16.0f), 100.0f);
    host::Host h;
    auto& o = h.CreateObject("cam");
    auto& cam = o.Add<host::Camera>();
    cam.fieldOfView = 50;
    CameraFit fit;
    fit.Apply(h, 0.5f);
    fit.Apply(h, 0.5f);  // applying again starts from the scene's angle, not the widened one
    EXPECT_FLOAT_EQ(cam.fieldOfView, CameraFit::FitFieldOfView(50, 0.5f));
    fit.Apply(h, 16.0f / 9.0f);
    // The camera holds the widened angle by now, so getting 50 back needs the scene's own angle to
    // be remembered in fit between calls.
    EXPECT_FLOAT_EQ(cam.fieldOfView, 50);
}

TEST(RenderMathTest, AShotSwitchThatTurnsTheViewRoundCutsInsteadOfSwingingPastTheTowers) {
    host::Host h;
    auto camera = [&](const char* name, host::Vec3 euler) -> host::Camera& {
        auto& o = h.CreateObject(name);
        o.GetTransform().SetEulerDegrees(euler);
        return o.Add<host::Camera>();
    };
    struct Case {
        host::Vec3 from, to;
        bool glides;
    };
    // The first row turns by 20 degrees and the last by 99, just inside the limit of 100 passed to
    // Update; the middle two reverse the heading from 90 to -90 and back.
    const Case cases[] = {
        {{35, 90, 0}, {55, 90, 0}, true},    // home to play: a tilt
        {{55, 90, 0}, {20, -90, 0}, false},  // play to the fallen gate: the view turns round
        {{20, -90, 0}, {35, 90, 0}, false},  // and back for the retry
        {{0, 0, 0}, {0, 99, 0}, true},
    };
    for (const Case& c : cases) {
        // These cameras need no tag and no switching on or off, because they are handed to Update
        // directly and not looked up through Main().
        auto& a = camera("a", c.from);
        auto& b = camera("b", c.to);
        CameraBlend blend;
        blend.Update(&a, 0.016f, 0.5f, 100.0f);
        // Only 0.016 s of a 0.5 s blend has passed, so a glide must still be running, while a cut
        // has already arrived at b within this one call.
        const CameraPose& pose = blend.Update(&b, 0.016f, 0.5f, 100.0f);
        EXPECT_EQ(blend.Blending(), c.glides) << c.to.y;
        if (!c.glides) EXPECT_LT(CameraBlend::TurnDegrees(pose.rotation, b.GetTransform().Rotation()), 1e-2f);
    }
    EXPECT_NEAR(CameraBlend::TurnDegrees(host::FromEulerDegrees({0, 0, 0}), host::FromEulerDegrees({0, 180, 0})), 180.0f,
                1e-3f);
}

#include "game/scene/StageData.h"
#include "host/Json.h"

TEST(RenderMathTest, TheShippedShotsGlideIntoPlayAndCutToTheFallenGate) {
    std::string error;
    auto render = host::Json::ReadFile(std::string(GK_DATA_DIR) + "/render.json", &error);
    auto stageJson = host::Json::ReadFile(std::string(GK_DATA_DIR) + "/stage.json", &error);
    ASSERT_TRUE(render && stageJson) << error;
    // Read from the shipped file, so changing either this limit or a shot's angles can fail the
    // test.
    const float limit = (*render)["camera"]["blend_max_turn"].get<float>();
    const StageData stage = stageJson->get<StageData>();
    auto turn = [](const ShotPose& a, const ShotPose& b) {
        return CameraBlend::TurnDegrees(host::FromEulerDegrees(a.Euler), host::FromEulerDegrees(b.Euler));
    };
    for (bool portrait : {false, true}) {
        // A shot without a portrait pose of its own falls back to its normal one, so the portrait
        // round may compare a mix of both kinds.
        auto pose = [portrait](const CameraShot& s) -> ShotPose { return portrait && s.Portrait ? *s.Portrait : s; };
        // A turn exactly at the limit counts as a glide here; the two checks below need strictly
        // more.
        EXPECT_LE(turn(pose(stage.Ready), pose(stage.Ingame)), limit);
        EXPECT_GT(turn(pose(stage.Ingame), pose(stage.EndFail)), limit);
        EXPECT_GT(turn(pose(stage.EndFail), pose(stage.Ready)), limit);
    }
}
